// Outils des cibles de fuzz : la vérification qui arrête la cible (une
// trouvaille pour libFuzzer), et l'UTF-8 vu par iconv, indépendamment du
// code éprouvé.
#pragma once

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

[[noreturn]] inline void Faute(const std::string& quoi) {
    std::fprintf(stderr, "Faute : %s\n", quoi.c_str());
    std::abort();
}

// Conversion de la glibc (iconv), l'oracle indépendant du code éprouvé.
class Convertisseur {
public:
    Convertisseur(const char* vers, const char* depuis) : cd_(iconv_open(vers, depuis)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) Faute("iconv_open");
    }
    ~Convertisseur() { iconv_close(cd_); }
    Convertisseur(const Convertisseur&) = delete;
    Convertisseur& operator=(const Convertisseur&) = delete;

    // Convertit depuis `entree` ; rend le nombre d'octets consommés avant
    // le premier refus (tout : réussite). `sortie` reçoit ce qui a été converti.
    std::size_t Convertir(const char* entree, std::size_t n, std::string& sortie) {
        return Passer(entree, n, &sortie);
    }
    // Le nombre d'octets consommés seulement, la conversion jetée.
    std::size_t Lisibles(const char* entree, std::size_t n) { return Passer(entree, n, nullptr); }

private:
    std::size_t Passer(const char* entree, std::size_t n, std::string* sortie) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char tampon[1024];
        char* in = const_cast<char*>(entree);
        std::size_t reste = n;
        for (;;) {
            char* out = tampon;
            std::size_t place = sizeof tampon;
            std::size_t r = iconv(cd_, &in, &reste, &out, &place);
            if (sortie) sortie->append(tampon, static_cast<std::size_t>(out - tampon));
            if (r != static_cast<std::size_t>(-1)) break;
            if (errno != E2BIG) break;
        }
        return n - reste;
    }

    iconv_t cd_;
};

// Longueur du plus long début UTF-8 valide de s à partir de i, selon le
// décodeur de la glibc (qui refuse, comme il se doit, les formes trop
// longues, les substituts et ce qui passe U+10FFFF).
inline std::size_t DebutUtf8Valide(const std::string& s, std::size_t i = 0) {
    std::size_t j = i;
    while (j < s.size() && static_cast<unsigned char>(s[j]) < 0x80) ++j;   // ASCII : sans iconv
    if (j == s.size()) return j - i;
    static Convertisseur decodeur("UTF-32LE", "UTF-8");
    return j - i + decodeur.Lisibles(s.data() + j, s.size() - j);
}

inline bool Utf8Valide(const std::string& s) { return DebutUtf8Valide(s) == s.size(); }

// Le texte, chaque octet d'une suite invalide remplacé par U+FFFD : ce
// qu'un texte de la mémoire (UTF-8) peut être.
inline std::string Utf8Nettoye(const std::string& s) {
    std::string r;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = DebutUtf8Valide(s, i);
        r.append(s, i, n);
        i += n;
        if (i < s.size()) {
            r += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return r;
}

// Le texte, chaque octet d'une suite invalide pris pour son caractère
// Windows-1252 (iconv ; les cinq octets sans caractère deviennent les
// contrôles U+0081...) : ce que le moteur INI fait d'un texte reçu.
inline std::string Utf8Repare(const std::string& s) {
    static Convertisseur depuis1252("UTF-8", "CP1252");
    std::string r;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = DebutUtf8Valide(s, i);
        r.append(s, i, n);
        i += n;
        if (i == s.size()) break;
        const unsigned char o = static_cast<unsigned char>(s[i]);
        if (o == 0x81 || o == 0x8D || o == 0x8F || o == 0x90 || o == 0x9D) {
            r += '\xC2';
            r += static_cast<char>(o);
        } else {
            depuis1252.Convertir(s.data() + i, 1, r);
        }
        ++i;
    }
    return r;
}

// Octets lisibles (pour les messages des trouvailles).
inline std::string Montrer(const std::string& octets) {
    std::string r;
    for (unsigned char c : octets) {
        if (c == '\n') {
            r += "\\n\n";
        } else if (c < 0x20 || c >= 0x7F || c == '\\') {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            r += b;
        } else {
            r += static_cast<char>(c);
        }
    }
    return r;
}

}   // namespace fuzz

#define EXIGER(c)                                \
    do {                                         \
        if (!(c)) ::fuzz::Faute("échec de " #c); \
    } while (0)
// Même chose, avec ce qui aide à comprendre la trouvaille.
#define EXIGER_VU(c, vu)                                                \
    do {                                                                \
        if (!(c)) ::fuzz::Faute("échec de " #c "\n" + std::string(vu)); \
    } while (0)
