// Outils des cibles de fuzz : la vérification qui arrête la cible (une
// trouvaille pour libFuzzer), et l'UTF-8 vu indépendamment du code éprouvé.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

[[noreturn]] inline void Faute(const std::string& quoi) {
    std::fprintf(stderr, "Faute : %s\n", quoi.c_str());
    std::abort();
}

// Longueur de la suite UTF-8 valide qui commence en i (0 : invalide).
inline std::size_t SuiteUtf8(const std::string& s, std::size_t i, std::uint32_t& c) {
    const unsigned char o = static_cast<unsigned char>(s[i]);
    std::size_t n;
    std::uint32_t min;
    if (o < 0x80) {
        c = o;
        return 1;
    }
    if ((o & 0xE0) == 0xC0) {
        n = 2;
        c = o & 0x1F;
        min = 0x80;
    } else if ((o & 0xF0) == 0xE0) {
        n = 3;
        c = o & 0x0F;
        min = 0x800;
    } else if ((o & 0xF8) == 0xF0) {
        n = 4;
        c = o & 0x07;
        min = 0x10000;
    } else return 0;
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned char suite = static_cast<unsigned char>(s[i + k]);
        if ((suite & 0xC0) != 0x80) return 0;
        c = (c << 6) | (suite & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

inline bool Utf8Valide(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        std::uint32_t c;
        const std::size_t n = SuiteUtf8(s, i, c);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Le texte, chaque octet d'une suite invalide remplacé par U+FFFD : ce
// qu'un texte de la mémoire (UTF-8) peut être.
inline std::string Utf8Nettoye(const std::string& s) {
    std::string r;
    for (std::size_t i = 0; i < s.size();) {
        std::uint32_t c;
        const std::size_t n = SuiteUtf8(s, i, c);
        if (n == 0) {
            r += "\xEF\xBF\xBD";
            ++i;
        } else {
            r.append(s, i, n);
            i += n;
        }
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
