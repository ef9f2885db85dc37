// Conversions entre l'UTF-8 de la mémoire et le Windows-1252 des fichiers.
#pragma once

#include <cstddef>
#include <string>

// Un texte ASCII est le même en UTF-8 et en 1252 : pas de conversion à faire.
bool EstAscii(const std::string& texte);
// UTF-8 valide avec au moins une suite de plusieurs octets : ce qu'écrit un
// éditeur réglé en UTF-8. Un texte ASCII est des deux codages : faux.
bool EstUtf8Etendu(const std::string& octets);

// Point de code UTF-8 qui commence en `i` ; rend le nombre d'octets lus,
// 0 pour une suite invalide (tronquée, trop longue, substitut, > U+10FFFF).
std::size_t DecoderUtf8(const std::string& s, std::size_t i, char32_t& c);
void AjouterUtf8(std::string& s, char32_t c);

// Un caractère que le 1252 ne peut tenir (ou une suite UTF-8 invalide)
// devient '?'.
std::string Utf8VersCp1252(const std::string& texte);
// Vrai si Utf8VersCp1252 garde chaque caractère du texte (UTF-8 valide).
bool TientEnCp1252(const std::string& utf8);
// Texte UTF-8 valide : chaque octet qui ne forme pas une suite UTF-8 valide
// est pris pour le caractère 1252 qu'il est ailleurs (« caf\xE9 » : « café ») ;
// un texte déjà valide est rendu tel quel.
std::string Utf8Repare(const std::string& texte);
// Les cinq octets sans caractère (0x81, 0x8D, 0x8F, 0x90, 0x9D) deviennent
// les contrôles U+0081... pour que l'aller-retour les garde.
std::string Cp1252VersUtf8(const std::string& octets);

// Au plus `n` caractères (points de code) d'un texte UTF-8.
std::string TronquerUtf8(const std::string& texte, std::size_t n);

// Minuscule d'un octet 1252 : A-Z et les lettres latines accentuées
// (À..Þ sauf ×, Š Œ Ž Ÿ), comme le fait Windows pour les noms de profil.
// constexpr : la table qu'on en tire est prête avant tout constructeur global.
constexpr unsigned char MinusculeCp1252(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A: return 0x9A;   // Š
    case 0x8C: return 0x9C;   // Œ
    case 0x8E: return 0x9E;   // Ž
    case 0x9F: return 0xFF;   // Ÿ
    default: return c;
    }
}
