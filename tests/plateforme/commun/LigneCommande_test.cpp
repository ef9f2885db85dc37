// Paramètres découpés comme une ligne de commande Windows, et mots cités
// pour revenir entiers.
#include "plateforme/commun/LigneCommande.h"

#include <gtest/gtest.h>

namespace {

using Mots = std::vector<std::string>;

TEST(DecouperParametres, CommeUneLigneDeCommandeWindows) {
    struct Cas {
        const char* texte;
        Mots mots;
    } cas[] = {
        {"", Mots{}},
        {" \t ", Mots{}},
        {"  a   b\tc ", Mots{"a", "b", "c"}},
        // L'apostrophe est une lettre.
        {"Bonjour de l'icône", Mots{"Bonjour", "de", "l'icône"}},
        {"'un mot'", Mots{"'un", "mot'"}},
        {"\"deux mots\" x\"y z\"w", Mots{"deux mots", "xy zw"}},
        {"\"\" a", Mots{"", "a"}},
        {"\"non fermé", Mots{"non fermé"}},
        // \" est un guillemet ; « "" » dans un passage cité aussi, qui continue.
        {"\\\"oui\\\"", Mots{"\"oui\""}},
        {"\"dit \"\"oui\"\" là\" b", Mots{"dit \"oui\" là", "b"}},
        // Barres inverses : littérales hors d'un guillemet ; 2n -> n et le
        // guillemet délimite ; 2n+1 -> n et un guillemet.
        {"C:\\DOCS\\ D:\\SAUVE\\", Mots{"C:\\DOCS\\", "D:\\SAUVE\\"}},
        {"a\\\\\\b", Mots{"a\\\\\\b"}},
        {"\"a\\\\\" b", Mots{"a\\", "b"}},
        {"a\\\\\\\"b", Mots{"a\\\"b"}},
        {"\"c:\\fin\\\\\"", Mots{"c:\\fin\\"}},
        // Rien n'est interprété.
        {"a; rm -rf ~ $(id) `id` *.* %PATH% | &&",
         Mots{"a;", "rm", "-rf", "~", "$(id)", "`id`", "*.*", "%PATH%", "|", "&&"}},
        {"a\nb", Mots{"a\nb"}},   // seuls espace et tabulation séparent
    };
    for (const auto& c : cas) EXPECT_EQ(DecouperParametres(c.texte), c.mots) << c.texte;
}

TEST(CiterParametre, RevientEntierParLeDecoupage) {
    const char* mots[] = {"simple", "/home/moi/Mes documents/l'été/",
                          "",       "a\"b",
                          "fin\\",  "\\\\serveur\\part\\ x\\",
                          "\\\"",   "\t",
                          "\"\"",   "a\\\\\"b c"};
    for (const char* m : mots) {
        EXPECT_EQ(DecouperParametres(CiterParametre(m)), Mots{m}) << m;
        EXPECT_EQ(DecouperParametres("x " + CiterParametre(m) + " y"), (Mots{"x", m, "y"})) << m;
    }
    // Sans blanc ni guillemet, le mot reste tel quel (la ligne de la table).
    EXPECT_EQ(CiterParametre("/sauve/Moniplex"), "/sauve/Moniplex");
    EXPECT_EQ(CiterParametre("C:\\DOCS\\"), "C:\\DOCS\\");
}

}   // namespace
