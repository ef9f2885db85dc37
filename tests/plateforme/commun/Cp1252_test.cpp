// Conversions entre UTF-8 et Windows-1252.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plateforme/commun/Cp1252.h"

// Checks the conversions between UTF-8 and Windows-1252, then the helpers that cut, recognise and
// repair UTF-8 text. Most tests walk a table of named cases and compare exact bytes. The two
// conversions are not symmetric: 1252 to UTF-8 and back loses nothing, while the other way puts a
// question mark for what 1252 cannot hold.
TEST(Cp1252, ChaqueOctetFaitLAllerRetour) {
    std::string tous;
    // The counter is an int because an 8-bit one would wrap before reaching 256; byte 0 is
    // appended like the others.
    for (int i = 0; i < 256; ++i) tous += static_cast<char>(i);
    EXPECT_EQ(Utf8VersCp1252(Cp1252VersUtf8(tous)), tous);
}

TEST(Cp1252, CaracteresHorsDuJeuEtUtf8InvalideDeviennentInterrogation) {
    struct Cas {
        const char* nom;
        std::string utf8, cp1252;
    };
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

// The limit counts characters, not bytes: "ééé" is six bytes, and a limit of 2 keeps four.
TEST(Cp1252, TroncatureParCaracteres) {
    EXPECT_EQ(TronquerUtf8("ééé", 2), "éé");
    EXPECT_EQ(TronquerUtf8("abc", 10), "abc");
    EXPECT_EQ(TronquerUtf8("abc", 0), "");
}

// Le codage d'un fichier lu : UTF-8 seulement s'il est valide et tient au
// moins une suite de plusieurs octets.
TEST(Cp1252, Utf8Etendu) {
    struct Cas {
        const char* nom;
        std::string octets;
        bool attendu;
    };
    // The BOM is itself a three-byte sequence, so it is enough to make otherwise ASCII text count
    // as UTF-8.
    const std::vector<Cas> cas = {
        {"vide", "", false},
        {"ASCII : des deux codages", "[Config]\r\nDate=Oui\r\n", false},
        {"accent UTF-8", "ModeAffichageMémoire=3", true},
        {"accent 1252", "ModeAffichageM\xE9moire=3", false},
        {"UTF-8 puis un octet 1252", "é \xE9", false},
        {"suite tronquée en fin", "é\xC3", false},
        {"forme trop longue", "\xC0\xAF", false},
        {"BOM seul", "\xEF\xBB\xBF[S]", true},
        // Choix assumé : ces deux octets 1252 (« Ã© ») forment un « é » UTF-8.
        {"1252 qui se lit en UTF-8", "\xC3\xA9", true},
    };
    for (const auto& c : cas) EXPECT_EQ(EstUtf8Etendu(c.octets), c.attendu) << c.nom;
}

// Repair rewrites only invalid bytes, each as its 1252 character; valid sequences stay, even those
// 1252 cannot hold.
TEST(Cp1252, TenueEtReparation) {
    struct Cas {
        std::string texte;
        bool tient;
        std::string repare;
    };
    const std::vector<Cas> cas = {
        {"abc", true, "abc"},
        {"é œ € \xC2\x81", true, "é œ € \xC2\x81"},
        {"☕", false, "☕"},
        {"?", true, "?"},
        {"\xC2\x80", false, "\xC2\x80"},             // U+0080 : 0x80 est €
        {"caf\xE9", true, "café"},                   // octet 1252 isolé
        {"\x80\x81 a\xC3", true, "€\xC2\x81 aÃ"},    // suites invalides
        {"\xED\xA0\x80", true, "í\xC2\xA0€"},        // substitut : trois octets 1252
        {"\xF4\x90\x80\x80", true, "ô\xC2\x90€€"},   // au-delà de U+10FFFF
    };
    for (const auto& c : cas) {
        // The fit is asked of the repaired text: a lone E9 has become é and fits, while a valid
        // U+0080 is left as is and does not.
        EXPECT_EQ(TientEnCp1252(Utf8Repare(c.texte)), c.tient) << c.texte;
        EXPECT_EQ(Utf8Repare(c.texte), c.repare) << c.texte;
    }
}
