// Conversions entre UTF-8 et Windows-1252.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plateforme/commun/Cp1252.h"

TEST(Cp1252, ChaqueOctetFaitLAllerRetour) {
    std::string tous;
    for (int i = 0; i < 256; ++i) tous += static_cast<char>(i);
    EXPECT_EQ(Utf8VersCp1252(Cp1252VersUtf8(tous)), tous);
}

TEST(Cp1252, CaracteresHorsDuJeuEtUtf8InvalideDeviennentInterrogation) {
    struct Cas { const char* nom; std::string utf8, cp1252; };
    const std::vector<Cas> cas = {
        {"lettres du jeu", "€ œ è Ÿ", "\x80 \x9C \xE8 \x9F"},
        {"hors du jeu", "日本 😀", "?? ?"},
        {"contrôle C1 sans caractère 1252", "\xC2\x80\xC2\x81\xC2\x9D", "?\x81\x9D"},
        {"suite tronquée", "a\xC3", "a?"},
        {"forme trop longue", "\xC0\xAF\xE0\x80\xAF", "?????"},
        {"moitié de paire de substitution", "\xED\xA0\x80", "???"},
        {"au-delà de U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"suite isolée", "\x80x", "?x"},
        // Suites ASCII de part et d'autre d'un mot de huit octets.
        {"suites ASCII longues", "abcdefgh\xC3\xA9ijklmnopq\xC3\xA9", "abcdefgh\xE9ijklmnopq\xE9"},
    };
    for (const auto& c : cas) EXPECT_EQ(Utf8VersCp1252(c.utf8), c.cp1252) << c.nom;
    EXPECT_EQ(Cp1252VersUtf8("Param\xE8tres \x80"), "Paramètres €");
    EXPECT_EQ(Cp1252VersUtf8("abcdefgh\xE9ijklmnopq\x9C"), "abcdefghéijklmnopqœ");
}

TEST(Cp1252, TroncatureParCaracteres) {
    EXPECT_EQ(TronquerUtf8("ééé", 2), "éé");
    EXPECT_EQ(TronquerUtf8("abc", 10), "abc");
    EXPECT_EQ(TronquerUtf8("abc", 0), "");
}
