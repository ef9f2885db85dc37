// La conversion Windows-1252 comparée à celle de la glibc (iconv) sur des
// octets quelconques, dans les deux sens.
//
// - 1252 vers UTF-8 : comme iconv, sauf les cinq octets sans caractère
//   (0x81, 0x8D, 0x8F, 0x90, 0x9D) que la glibc refuse et que nous gardons
//   en U+0081... ; l'aller-retour rend toujours les octets de départ.
// - UTF-8 vers 1252 : chaque caractère que iconv décode est converti comme
//   iconv le convertit, « ? » quand le 1252 ne le tient pas ; chaque octet
//   qu'il refuse de décoder donne un « ? ».
// - TronquerUtf8 rend un début du texte d'au plus n caractères.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Commun.h"
#include "plateforme/commun/Cp1252.h"

namespace {

using fuzz::Convertisseur;

bool SansCaractere(unsigned char o) {
    return o == 0x81 || o == 0x8D || o == 0x8F || o == 0x90 || o == 0x9D;
}

void DepuisCp1252(const std::string& octets) {
    static Convertisseur glibc("UTF-8", "CP1252");
    const std::string nous = Cp1252VersUtf8(octets);
    EXIGER(Utf8VersCp1252(nous) == octets);
    std::string attendu;
    for (std::size_t i = 0; i < octets.size();) {
        const std::size_t lu = glibc.Convertir(octets.data() + i, octets.size() - i, attendu);
        i += lu;
        if (i == octets.size()) break;
        const unsigned char o = static_cast<unsigned char>(octets[i]);
        EXIGER(SansCaractere(o));   // la glibc ne refuse que ces cinq-là
        attendu += static_cast<char>(0xC2);
        attendu += static_cast<char>(o);
        ++i;
    }
    EXIGER(nous == attendu);
    bool ascii = true;
    for (char c : octets) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    EXIGER(EstAscii(octets) == ascii);
    // Le codage d'un fichier de profil : UTF-8 valide avec un caractère non ASCII.
    EXIGER(EstUtf8Etendu(octets) == (!ascii && fuzz::Utf8Valide(octets)));
}

void DepuisUtf8(const std::string& texte) {
    static Convertisseur decodeur("UTF-32LE", "UTF-8");
    static Convertisseur glibc("CP1252", "UTF-32LE");
    std::string attendu;
    for (std::size_t i = 0; i < texte.size();) {
        std::string points;
        const std::size_t lu = decodeur.Convertir(texte.data() + i, texte.size() - i, points);
        for (std::size_t k = 0; k + 4 <= points.size(); k += 4) {
            std::uint32_t c = static_cast<unsigned char>(points[k]) |
                              static_cast<unsigned char>(points[k + 1]) << 8 |
                              static_cast<unsigned char>(points[k + 2]) << 16 |
                              static_cast<std::uint32_t>(static_cast<unsigned char>(points[k + 3]))
                                  << 24;
            if (c >= 0x80 && c <= 0x9F && SansCaractere(static_cast<unsigned char>(c))) {
                attendu += static_cast<char>(c);   // nos cinq contrôles gardés
                continue;
            }
            std::string octet;
            if (glibc.Convertir(points.data() + k, 4, octet) == 4 && octet.size() == 1)
                attendu += octet;
            else attendu += '?';
        }
        i += lu;
        if (i < texte.size()) {
            attendu += '?';   // octet que la glibc refuse de décoder
            ++i;
        }
    }
    EXIGER(Utf8VersCp1252(texte) == attendu);
}

void Tronquer(const std::string& texte, std::size_t n) {
    const std::string t = TronquerUtf8(texte, n);
    EXIGER(texte.compare(0, t.size(), t) == 0);
    EXIGER(t.size() <= texte.size());
    // Un texte valide coupé reste valide et garde au plus n caractères.
    static Convertisseur decodeur("UTF-32LE", "UTF-8");
    std::string points;
    if (decodeur.Convertir(texte.data(), texte.size(), points) == texte.size()) {
        std::string coupe;
        EXIGER(decodeur.Convertir(t.data(), t.size(), coupe) == t.size());
        EXIGER(coupe.size() / 4 == std::min(n, points.size() / 4));
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string octets(reinterpret_cast<const char*>(donnees), taille);
    DepuisCp1252(octets);
    DepuisUtf8(octets);
    Tronquer(octets, taille ? donnees[0] % 64 : 0);
    return 0;
}
