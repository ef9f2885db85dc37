// Moteur INI commun et service de profils de la machine simulée.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plateforme/commun/Cp1252.h"
#include "plateforme/commun/FichierIni.h"
#include "plateforme/simulee/PlateformeSimulee.h"

namespace {
// Fixes the behaviour of INI handling at three levels: conversion between UTF-8 and Windows-1252,
// the FichierIni engine, and the profile service of the simulated machine that relies on both.
// Engine tests analyse a text, apply writes or deletions, then compare the whole serialised
// result, so a change to an unrelated byte shows up. Service tests act through p and look at the
// disk through disque, which shows what was stored, in how many writes, and what remains after a
// refusal, a failure or a batch. Ini is the file name those service tests share.
const std::string Ini = "Moniplex.ini";

class ProfilsSimulesTest : public ::testing::Test {
protected:
    PlateformeSimulee machine;
    // disque and p are two views of the same machine, the raw disk and the service calls. Both are
    // initialised from machine, so they must stay declared after it.
    ProfilsSimules& disque = machine.profilsSimules;
    IProfils& p = machine.Profils();

    // taille is the size of a receiving buffer, terminator included: the default 250 returns at
    // most 249 characters. The default text marks an absent key, which an empty string could not
    // do.
    std::string Lire(const std::string& s, const std::string& c, std::size_t taille = 250,
                     const std::string& defaut = "<défaut>") {
        return p.GetPrivateProfileString(s, c, defaut, taille, Ini);
    }
    // Gives the stored Windows-1252 bytes without passing through the service, so a test sees the
    // disk and not what the service remembers.
    std::string Octets() { return disque.Fichier(Ini).value_or("<absent>"); }
};
}  // namespace

// --- Conversions ------------------------------------------------------------

TEST(Cp1252, ChaqueOctetFaitLAllerRetour) {
    std::string tous;
    // Goes through all 256 values, NUL included; appending char by char keeps that NUL, where a C
    // string would stop at it.
    for (int i = 0; i < 256; ++i) tous += static_cast<char>(i);
    EXPECT_EQ(Utf8VersCp1252(Cp1252VersUtf8(tous)), tous);
}

TEST(Cp1252, CaracteresHorsDuJeuEtUtf8InvalideDeviennentInterrogation) {
    struct Cas { const char* nom; std::string utf8, cp1252; };
    // A valid character outside the set costs one question mark, while invalid UTF-8 costs one per
    // byte: the two overlong forms, 2 + 3 bytes, give five. U+0080 becomes a question mark because
    // byte 80 is the euro sign, but U+0081 and U+009D keep their value since Windows-1252 assigns
    // no character to those bytes; the round trip above depends on it.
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
    // The limit counts characters, not bytes: two letters here are four bytes of UTF-8, and a cut
    // never falls inside one.
    EXPECT_EQ(TronquerUtf8("ééé", 2), "éé");
    EXPECT_EQ(TronquerUtf8("abc", 10), "abc");
    EXPECT_EQ(TronquerUtf8("abc", 0), "");
}

// --- Moteur : aller-retour et lecture -----------------------------------------

TEST(FichierIni, AllerRetourGardeChaqueOctet) {
    const std::string brut =
        "; entête\r\n\r\n[Config]\r\nDate=Oui\nHeure = Non \r\n"
        "ligne sans egal\r\n\x01\x02\xFF\x00zz\r\n[Config]\r\nDate=Non\r\n[x\r\n=vide\n"
        "\r\r\n[Autre]\r\nK=V";
    // Analysis has to keep line endings, blank lines and lines without an equals sign, not only
    // the keys, for the text to come back identical.
    EXPECT_EQ(FichierIni::Analyser(brut).Serialiser(), brut);

    // Une modification ne touche que sa ligne.
    FichierIni ini = FichierIni::Analyser(brut);
    // Section and key are found whatever their case, and the file's own spelling is kept.
    ASSERT_TRUE(ini.Ecrire("config", "HEURE", "Oui"));
    std::string attendu = brut;
    // Both texts are 12 characters long: only the value changes, and the spaces around the equals
    // sign and after the value remain.
    attendu.replace(attendu.find("Heure = Non "), 12, "Heure = Oui ");
    EXPECT_EQ(ini.Serialiser(), attendu);
}

TEST(FichierIni, Lecture) {
    // Lookup stops at the first section of a name and at the first key inside it. Spaces around a
    // value are dropped unless a pair of quotes protects them, and a lone quote is kept as text. A
    // key placed before the first header cannot be reached.
    const FichierIni ini = FichierIni::Analyser(
        "avant=section\r\n"
        "[Config]\r\n"
        "  Date  =  oui  \r\n"
        "Cite=\"  entre guillemets \"\r\n"
        "Seul=\"\r\n"
        "; Note=commentaire\r\n"
        "sans egal\r\n"
        "Vide=\r\n"
        "Double=premier\r\n"
        "Double=second\r\n"
        "[Param\xC8TRES]\r\n"      // È majuscule 1252
        "CL\xC9=\xE9t\xE9\n"
        "[config]\r\n"
        "Date=non\r\n"
        "Ajout=ignoré\r\n"
        "[crochet ouvert\r\n"
        "Apres=oui");
    struct Cas { const char* section; const char* cle; std::optional<std::string> attendu; };
    // An empty optional means the key was not found, which differs from Vide, found with an empty
    // value. The last two rows show that a header without its closing bracket does not open a
    // section under that name.
    const std::vector<Cas> cas = {
        {"Config", "Date", "oui"},
        {"CONFIG", "date", "oui"},                     // casse ASCII, première section
        {"Config", "Cite", "  entre guillemets "},
        {"Config", "Seul", "\""},
        {"Config", "; Note", std::nullopt},
        {"Config", "sans egal", std::nullopt},
        {"Config", "Vide", ""},
        {"Config", "Double", "premier"},
        {"Config", "Ajout", std::nullopt},             // seulement dans le doublon
        {"Config", "avant", std::nullopt},
        {"param\xE8tres", "cl\xE9", "\xE9t\xE9"},      // casse des lettres latines
        {"Autre", "Date", std::nullopt},
        {"config", "Apres", std::nullopt},
        {"crochet ouvert", "Apres", std::nullopt},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ini.Lire(c.section, c.cle), c.attendu) << c.section << "/" << c.cle;
}

// --- Moteur : écritures --------------------------------------------------------

TEST(FichierIni, Ecritures) {
    enum Op { Ecrire, SupprimerCle, SupprimerSection };
    // valeur stays null for the deletions, and so does cle when a whole section goes.
    struct Cas {
        const char* nom;
        std::string avant;
        Op op;
        const char* section;
        const char* cle;
        const char* valeur;
        std::string apres;
    };
    // A new key goes right after the last key of its section, before the comments and blank lines
    // that follow it. A new section goes at the end, after a blank line. Added lines take the line
    // ending used by the file, or CRLF when there is none to copy. Quotes are added when reading
    // would otherwise lose something: a value with outer spaces, or one already in quotes, since
    // reading removes one pair.
    const std::vector<Cas> cas = {
        {"fichier neuf en CRLF", "", Ecrire, "S", "K", "V", "[S]\r\nK=V\r\n"},
        {"remplace en gardant la mise en forme", "[S]\nK = a ; b  \n", Ecrire, "s", "k", "c",
         "[S]\nK = c  \n"},
        {"clé neuve après la dernière clé", "[S]\nA=1\n; note\n\n[T]\nX=1\n", Ecrire, "S", "B",
         "2", "[S]\nA=1\nB=2\n; note\n\n[T]\nX=1\n"},
        {"section sans clé", "[S]\n[T]\n", Ecrire, "S", "B", "2", "[S]\nB=2\n[T]\n"},
        {"sans fin de ligne finale", "[S]\r\nA=1", Ecrire, "S", "B", "2",
         "[S]\r\nA=1\r\nB=2\r\n"},
        {"section neuve en fin, fin de ligne du fichier", "[S]\nA=1", Ecrire, "T", "K", "V",
         "[S]\nA=1\n\n[T]\nK=V\n"},
        // Un CR seul en fin ne finit plus la ligne dès qu'une autre la suit :
        // relue, « [S]\rK=V » n'était plus qu'un en-tête.
        {"CR seul en fin d'un en-tête", "[S]\r", Ecrire, "S", "K", "V", "[S]\r\nK=V\r\n"},
        {"CR seul en fin d'une clé", "[S]\nA=1\r", Ecrire, "S", "B", "2",
         "[S]\nA=1\r\nB=2\r\n"},
        {"CR seul en fin, section neuve", "[S]\nA=1\r", Ecrire, "T", "K", "V",
         "[S]\nA=1\r\n\r\n[T]\r\nK=V\r\n"},
        {"doublon de section : la première", "[S]\nA=1\n[S]\nA=2\n", Ecrire, "S", "A", "3",
         "[S]\nA=3\n[S]\nA=2\n"},
        {"valeur à protéger", "", Ecrire, "S", "K", " a ", "[S]\r\nK=\" a \"\r\n"},
        {"valeur entre guillemets", "", Ecrire, "S", "K", "\"x\"", "[S]\r\nK=\"\"x\"\"\r\n"},
        {"valeur vide", "[S]\nK=1\n", Ecrire, "S", "K", "", "[S]\nK=\n"},
        {"supprime la clé et ses doublons", "[S]\nA=1\nB=2\nA=3\n[T]\nA=4\n", SupprimerCle,
         "S", "a", nullptr, "[S]\nB=2\n[T]\nA=4\n"},
        {"supprime toutes les sections du nom",
         "; tête\n[S]\nA=1\n; dans S\n[T]\nB=2\n[s]\nC=3\n", SupprimerSection, "S", nullptr,
         nullptr, "; tête\n[T]\nB=2\n"},
    };
    for (const auto& c : cas) {
        FichierIni ini = FichierIni::Analyser(c.avant);
        // Only the chosen branch is evaluated, so the null key and value of the deletion rows are
        // not turned into strings.
        bool change = c.op == Ecrire         ? ini.Ecrire(c.section, c.cle, c.valeur)
                      : c.op == SupprimerCle ? ini.SupprimerCle(c.section, c.cle)
                                             : ini.SupprimerSection(c.section);
        EXPECT_TRUE(change) << c.nom;
        EXPECT_EQ(ini.Serialiser(), c.apres) << c.nom;
        // Ce qui est écrit se relit tel quel, en mémoire comme sur le disque.
        if (c.op == Ecrire) {
            EXPECT_EQ(ini.Lire(c.section, c.cle), c.valeur) << c.nom;
            // Analysing the output again proves that the text carries the value, and not just the
            // object in memory.
            EXPECT_EQ(FichierIni::Analyser(ini.Serialiser()).Lire(c.section, c.cle), c.valeur)
                << c.nom;
        }
    }
}

// Suites d'opérations : une section supprimée puis réécrite, des doublons
// épars, la dernière section ôtée, le tout relu en cours de route.
TEST(FichierIni, SuppressionsPuisReecritures) {
    enum Op { Ecrire, SupprimerCle, SupprimerSection, Lire };
    // One step of a sequence. The default null members let a step give only what its operation
    // needs, such as a section name alone.
    struct Pas {
        Op op;
        const char* section;
        const char* cle = nullptr;
        const char* valeur = nullptr;   // Lire : attendu, nul si absent
    };
    struct Cas {
        const char* nom;
        std::string avant;
        std::vector<Pas> pas;
        std::string apres;
    };
    // A deleted section takes its comments and trailing blank lines with it, and writing it again
    // puts it at the end with the spelling of that write, [s] in the first case. In the third case
    // the blank line before [T] belongs to [S] and stays, so adding [U] must not insert a second
    // one. In the last case nothing is left to copy an ending from, hence CRLF although the file
    // used LF.
    const std::vector<Cas> cas = {
        {"réécrite en fin, sans ses anciennes clés", "[S]\nA=1\n[T]\nB=2\n",
         {{SupprimerSection, "S"}, {Lire, "S", "A"}, {Ecrire, "s", "C", "3"}, {Lire, "S", "A"},
          {Lire, "S", "C", "3"}, {Ecrire, "S", "D", "4"}},
         "[T]\nB=2\n\n[s]\nC=3\nD=4\n"},
        {"doublons épars supprimés ensemble", "[S]\nA=1\n[T]\nB=2\n[s]\nA=2\nZ=9\n[U]\n",
         {{SupprimerSection, "S"}, {Lire, "S", "Z"}, {Ecrire, "S", "A", "5"}, {Lire, "S", "A", "5"}},
         "[T]\nB=2\n[U]\n\n[S]\nA=5\n"},
        {"dernière section ôtée : pas de seconde ligne vide", "[S]\nA=1\n\n[T]\nB=2",
         {{SupprimerSection, "T"}, {Ecrire, "U", "K", "V"}, {SupprimerSection, "U"},
          {Ecrire, "U", "K", "W"}, {Lire, "S", "A", "1"}},
         "[S]\nA=1\n\n[U]\nK=W\n"},
        {"toutes ôtées, la tête reste", "; tête\r\n[S]\r\nA=1\r\n[S]\r\n",
         {{SupprimerSection, "S"}, {Lire, "S", "A"}, {Ecrire, "T", "K", "V"}},
         "; tête\r\n\r\n[T]\r\nK=V\r\n"},
        {"clé ôtée puis remise, section vide gardée", "[S]\nA=1\nB=2\n[T]\n",
         {{SupprimerCle, "S", "A"}, {SupprimerCle, "S", "B"}, {Lire, "S", "B"},
          {Ecrire, "S", "A", "3"}, {Lire, "S", "A", "3"}},
         "[S]\nA=3\n[T]\n"},
        {"fichier vidé : il reprend les fins CRLF", "[S]\nA=1\n",
         {{SupprimerSection, "S"}, {Ecrire, "S", "A", "2"}}, "[S]\r\nA=2\r\n"},
    };
    for (const auto& c : cas) {
        FichierIni ini = FichierIni::Analyser(c.avant);
        for (const Pas& p : c.pas) {
            switch (p.op) {
                // Each step must report a change; a write or a deletion that did nothing would
                // return false and fail here.
                case Ecrire: EXPECT_TRUE(ini.Ecrire(p.section, p.cle, p.valeur)) << c.nom; break;
                case SupprimerCle: EXPECT_TRUE(ini.SupprimerCle(p.section, p.cle)) << c.nom; break;
                case SupprimerSection: EXPECT_TRUE(ini.SupprimerSection(p.section)) << c.nom; break;
                case Lire:
                    EXPECT_EQ(ini.Lire(p.section, p.cle),
                              p.valeur ? std::optional<std::string>(p.valeur) : std::nullopt)
                        << c.nom << " : " << p.section << "/" << p.cle;
                    break;
            }
        }
        EXPECT_EQ(ini.Serialiser(), c.apres) << c.nom;
        // A second analysis and serialisation must not alter the text any further.
        EXPECT_EQ(FichierIni::Analyser(ini.Serialiser()).Serialiser(), c.apres) << c.nom;
    }
}

// Le motif de la sauvegarde sur assez de sections pour que les tombes
// soient tassées en route : chaque section reste lisible et à sa place.
TEST(FichierIni, SauvegardeRepeteeSurBeaucoupDeSections) {
    const int n = 300;
    // The count is written as 300 from the start, so that writing the same value later can be
    // checked as no change.
    std::string avant = "[Config]\r\nNombre=300\r\n";
    for (int i = 0; i < n; ++i)
        avant += "\r\n[E_" + std::to_string(i) + "]\r\nK=" + std::to_string(i) + "\r\n";
    FichierIni ini = FichierIni::Analyser(avant);
    // Les paires sont réécrites, les impaires seulement supprimées ; la
    // dernière réécrite est ôtée puis remise.
    for (int i = 0; i < n; ++i) {
        const std::string s = "E_" + std::to_string(i);
        // Deleting then rewriting moves a section to the end, so by the end of the loop the even
        // ones stand after [Config] in the order 0, 2, 4 up to 298.
        ASSERT_TRUE(ini.SupprimerSection(s));
        if (i % 2 == 0) {
            ASSERT_TRUE(ini.Ecrire(s, "K", "n" + std::to_string(i)));
        }
        // Reads the last section at each turn, while those before it disappear or move, to catch a
        // lookup left pointing at an old place. On the last turn, i = 299 is odd: it has just been
        // deleted and not rewritten, so nothing is found.
        ASSERT_EQ(ini.Lire("E_" + std::to_string(n - 1), "K"),
                  i < n - 1 ? std::optional<std::string>(std::to_string(n - 1)) : std::nullopt);
    }
    // E_298 is already the last section, so removing it and writing it again gives the same text.
    ASSERT_TRUE(ini.SupprimerSection("E_298"));
    ASSERT_TRUE(ini.Ecrire("E_298", "K", "n298"));
    // Writing the value already present returns false: the result means that something changed,
    // not that the call succeeded.
    EXPECT_FALSE(ini.Ecrire("Config", "Nombre", "300"));
    std::string apres = "[Config]\r\nNombre=300\r\n";
    for (int i = 0; i < n; i += 2)
        apres += "\r\n[E_" + std::to_string(i) + "]\r\nK=n" + std::to_string(i) + "\r\n";
    EXPECT_TRUE(ini.Serialiser() == apres);   // pas de comparaison affichée : 8 ko
    // Asks in lower case for names written in upper case, and checks that no odd section has come
    // back.
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(ini.Lire("e_" + std::to_string(i), "k"),
                  i % 2 ? std::nullopt : std::optional<std::string>("n" + std::to_string(i)))
            << i;
}

TEST(FichierIni, EntierDeProfil) {
    struct Cas { const char* valeur; std::uint32_t attendu; };
    // Leading blanks and a plus sign are accepted, and reading stops at the first character that
    // is not a digit: 12abc gives 12. A negative number or a text without leading digits gives 0.
    // Too large a number stops at 4294967295, the 32-bit maximum, instead of wrapping round.
    for (const Cas& c : std::vector<Cas>{{"42", 42}, {"  +7", 7}, {"\t12abc", 12}, {"-5", 0},
                                         {"abc", 0}, {"- 5", 0}, {"99999999999", 4294967295u},
                                         {"4294967295", 4294967295u}})
        EXPECT_EQ(EntierDeProfil(c.valeur), c.attendu) << c.valeur;
}

// --- Service simulé --------------------------------------------------------------

TEST_F(ProfilsSimulesTest, FichierAbsentDonneLesDefautsSansRienCreer) {
    EXPECT_EQ(Lire("Config", "Date"), "<défaut>");
    EXPECT_EQ(p.GetPrivateProfileInt("MoniplexWindow", "Top", 7, Ini), 7u);
    EXPECT_EQ(p.GetProfileInt("Desktop", "IconSpacing", 75), 75u);
    // Supprimer ce qui n'existe pas ne crée pas le fichier.
    EXPECT_TRUE(p.WritePrivateProfileString("S", std::nullopt, std::nullopt, Ini));
    // A null value deletes the key, and a null key in the call above deletes the section. Having
    // nothing to delete counts as success.
    EXPECT_TRUE(p.WritePrivateProfileString("S", std::string("K"), std::nullopt, Ini));
    EXPECT_FALSE(disque.Fichier(Ini));
    // The counter also rules out a file that was written and then removed.
    EXPECT_EQ(disque.NombreEcritures, 0);
}

TEST_F(ProfilsSimulesTest, TailleDuTampon) {
    disque.PoserFichierUtf8(Ini, "[S]\r\nK=abcdef\r\nE=ééé\r\n");
    // One place is kept for the terminator, so sizes 0 and 1 both give an empty text, 4 gives
    // three characters and 7 is the first size that holds all six.
    EXPECT_EQ(Lire("S", "K", 0), "");
    EXPECT_EQ(Lire("S", "K", 1), "");
    EXPECT_EQ(Lire("S", "K", 4), "abc");
    EXPECT_EQ(Lire("S", "K", 7), "abcdef");
    EXPECT_EQ(Lire("S", "E", 3), "éé");                 // caractères, pas octets UTF-8
    // The default goes through the same cut as a value read from the file.
    EXPECT_EQ(Lire("S", "absente", 4, "défaut"), "déf");
}

TEST_F(ProfilsSimulesTest, UnicodeEnMemoireWindows1252SurDisque) {
    ASSERT_TRUE(p.WritePrivateProfileString("Icone_0", std::string("Paramètres"),
                                            std::string("€ été 日"), Ini));
    // The euro sign is byte 80 and the accented letters take one byte each. The Japanese character
    // has no byte and is stored as a question mark.
    EXPECT_EQ(Octets(), "[Icone_0]\r\nParam\xE8tres=\x80 \xE9t\xE9 ?\r\n");
    // The loss shows on reading back at once: the service returns what the disk can hold, not the
    // text it was given. The key is found again in capitals, accent included.
    EXPECT_EQ(Lire("ICONE_0", "PARAMÈTRES"), "€ été ?");
}

TEST_F(ProfilsSimulesTest, EntiersDuProfil) {
    disque.PoserFichier(Ini, "[W]\nTop=  120\nLeft=-3\nVide=\nMot=abc\nCite=\"5\"\n");
    disque.PoserFichier("win.ini", "[Desktop]\nIconSpacing=90\n");
    EXPECT_EQ(p.GetPrivateProfileInt("W", "Top", 0, Ini), 120u);
    // The key exists, so the default 9 is not used: -3 gives 0, as does the word below. Only an
    // absent or empty value brings the default.
    EXPECT_EQ(p.GetPrivateProfileInt("W", "Left", 9, Ini), 0u);
    EXPECT_EQ(p.GetPrivateProfileInt("W", "Vide", 9, Ini), 9u);   // vide : comme absente
    EXPECT_EQ(p.GetPrivateProfileInt("W", "Mot", 9, Ini), 0u);
    // The quotes are removed before the number is read.
    EXPECT_EQ(p.GetPrivateProfileInt("W", "Cite", 9, Ini), 5u);
    EXPECT_EQ(p.GetProfileInt("desktop", "iconspacing", 75), 90u);
    EXPECT_EQ(p.GetProfileInt("Desktop", "IconVerticalSpacing", 72), 72u);
}

TEST_F(ProfilsSimulesTest, NomsEtValeursQuiCasseraientLeFichierSontRefuses) {
    disque.PoserFichier(Ini, "[S]\r\nK=1\r\n");
    const std::string avant = Octets();
    // A line feed inside the value would end the line and let the rest be read as a section and a
    // key of its own.
    EXPECT_FALSE(p.WritePrivateProfileString("S", std::string("K"),
                                             std::string("x\n[Config]\nDate=Non"), Ini));
    // The same applies to names: a bracket or line break would close the header early, an equals
    // sign would cut the key short, and a leading semicolon would make the line a comment. An
    // empty section name is refused even for a deletion.
    EXPECT_FALSE(p.WritePrivateProfileString("S]\r\n[T", std::string("K"), std::string("v"), Ini));
    EXPECT_FALSE(p.WritePrivateProfileString("S", std::string("A=B"), std::string("v"), Ini));
    EXPECT_FALSE(p.WritePrivateProfileString("S", std::string(""), std::string("v"), Ini));
    EXPECT_FALSE(p.WritePrivateProfileString("S", std::string(";K"), std::string("v"), Ini));
    EXPECT_FALSE(p.WritePrivateProfileString("", std::nullopt, std::nullopt, Ini));
    // None of the refusals above may leave a trace in the file.
    EXPECT_EQ(Octets(), avant);
    // Un CR seul (séparateur de lignes des messages) reste une valeur.
    EXPECT_TRUE(p.WritePrivateProfileString("S", std::string("M"), std::string("a\rb"), Ini));
    EXPECT_EQ(Lire("S", "M"), "a\rb");
}

TEST_F(ProfilsSimulesTest, EchecDEcritureLaisseDisqueEtImageIntacts) {
    disque.PoserFichier(Ini, "[S]\nK=1\n");
    // Reads once before the failure, so that anything the service keeps in memory is already
    // loaded.
    EXPECT_EQ(Lire("S", "K"), "1");
    disque.LectureSeule = true;
    EXPECT_FALSE(p.WritePrivateProfileString("S", std::string("K"), std::string("2"), Ini));
    // Deleting a section also rewrites the file, so it fails in the same way.
    EXPECT_FALSE(p.WritePrivateProfileString("S", std::nullopt, std::nullopt, Ini));
    EXPECT_EQ(Octets(), "[S]\nK=1\n");
    // If the refused 2 stayed in memory, this read would return it although the disk still holds
    // 1.
    EXPECT_EQ(Lire("S", "K"), "1");
    EXPECT_FALSE(disque.Fichier("autre.ini"));
    EXPECT_FALSE(p.WritePrivateProfileString("S", std::string("K"), std::string("2"), "autre.ini"));
    EXPECT_FALSE(disque.Fichier("autre.ini"));
}

TEST_F(ProfilsSimulesTest, ImageRelueQuandLeDisqueChange) {
    disque.PoserFichier(Ini, "[S]\nK=1\n");
    EXPECT_EQ(Lire("S", "K"), "1");
    // Since the size does not change, comparing sizes would not be enough to notice the new
    // content.
    disque.PoserFichier(Ini, "[S]\nK=2\n");       // même taille
    EXPECT_EQ(Lire("S", "K"), "2");
    // Une écriture part du disque actuel, pas d'une image périmée.
    disque.PoserFichier(Ini, "[S]\nK=2\nJ=9\n");
    ASSERT_TRUE(p.WritePrivateProfileString("S", std::string("K"), std::string("3"), Ini));
    // J=9, added behind the service's back, survives the write.
    EXPECT_EQ(Octets(), "[S]\nK=3\nJ=9\n");
    disque.SupprimerFichier(Ini);
    EXPECT_EQ(Lire("S", "K"), "<défaut>");
}

TEST_F(ProfilsSimulesTest, LotsImbriquesUnSeulRemplacementParFichier) {
    p.DebuterLot();
    p.WritePrivateProfileString("A", std::string("K"), std::string("1"), Ini);
    // Batches nest: this second opening must be matched by its own TerminerLot before the outer
    // one can write.
    p.DebuterLot();
    p.WritePrivateProfileString("B", std::string("K"), std::string("2"), Ini);
    // Section A is created and removed inside the batch, so it must not appear on disk.
    p.WritePrivateProfileString("A", std::nullopt, std::nullopt, Ini);
    p.WritePrivateProfileString("W", std::string("K"), std::string("3"), "win.ini");
    // Closing the inner batch succeeds without writing; the zero count below confirms it.
    EXPECT_TRUE(p.TerminerLot());
    EXPECT_EQ(Lire("B", "K"), "2");                // le lot se lit lui-même
    EXPECT_EQ(disque.NombreEcritures, 0);
    EXPECT_FALSE(disque.Fichier(Ini));
    EXPECT_TRUE(p.TerminerLot());
    // Five calls end in two writes, one for Ini and one for win.ini.
    EXPECT_EQ(disque.NombreEcritures, 2);
    EXPECT_EQ(Octets(), "[B]\r\nK=2\r\n");
    EXPECT_TRUE(p.TerminerLot());                  // Terminer en trop : sans effet
}

TEST_F(ProfilsSimulesTest, LotEchoueRevientAuDisque) {
    disque.PoserFichier(Ini, "[S]\nK=1\n");
    p.DebuterLot();
    p.WritePrivateProfileString("S", std::string("K"), std::string("2"), Ini);
    // The disk is locked after the change is accepted, so the failure can only come out when the
    // batch closes. A caller has to check that result, not just the one from each write.
    disque.LectureSeule = true;
    EXPECT_FALSE(p.TerminerLot());
    EXPECT_EQ(Octets(), "[S]\nK=1\n");
    // The pending 2 is dropped, and reads return to what the disk holds.
    EXPECT_EQ(Lire("S", "K"), "1");
}

TEST_F(ProfilsSimulesTest, EntreesHostilesSansPerte) {
    std::string poubelle;
    // 37 is odd, so multiplying by it modulo 256 passes through each byte value before repeating:
    // 512 turns give every byte twice, control characters included.
    for (int i = 0; i < 512; ++i) poubelle += static_cast<char>((i * 37) % 256);
    const std::string grande(100 * 1024, 'x');
    const std::string brut = poubelle + "\n[S]\r\nGrande=" + grande + "\r\n=\r\n[[S]]\r\n[S]\r\nK=0";
    disque.PoserFichier(Ini, brut);
    // 249 is the default buffer of 250 less the terminator; the long value is cut on reading only.
    EXPECT_EQ(Lire("S", "Grande").size(), 249u);
    // K exists only under the second [S], and lookup stops at the first.
    EXPECT_EQ(Lire("S", "K"), "<défaut>");
    ASSERT_TRUE(p.WritePrivateProfileString("S", std::string("K"), std::string("1"), Ini));
    // Tout le reste est gardé ; la clé va dans la première section S.
    std::string attendu = brut;
    // The + 2 steps over the CRLF that ends the Grande line, so K=1 lands just before the line
    // holding a lone equals sign. That line has no key name and does not count as the last key of
    // the section.
    attendu.insert(attendu.find("\r\n=\r\n") + 2, "K=1\r\n");
    EXPECT_TRUE(Octets() == attendu);   // pas de comparaison affichée : 100 ko
    EXPECT_EQ(Lire("S", "K"), "1");
}
