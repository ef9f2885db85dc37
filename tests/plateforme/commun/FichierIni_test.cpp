// Moteur INI commun : aller-retour, lecture, écritures.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plateforme/commun/FichierIni.h"

TEST(FichierIni, AllerRetourGardeChaqueOctet) {
    const std::string brut =
        "; entête\r\n\r\n[Config]\r\nDate=Oui\nHeure = Non \r\n"
        "ligne sans egal\r\n\x01\x02\xFF\x00zz\r\n[Config]\r\nDate=Non\r\n[x\r\n=vide\n"
        "\r\r\n[Autre]\r\nK=V";
    EXPECT_EQ(FichierIni::Analyser(brut).Serialiser(), brut);

    // Une modification ne touche que sa ligne.
    FichierIni ini = FichierIni::Analyser(brut);
    // The name is found whatever its case, but the line keeps its own spelling, "Heure".
    ASSERT_TRUE(ini.Ecrire("config", "HEURE", "Oui"));
    std::string attendu = brut;
    // The 12 characters include the space after Non: the spaces around the = and at the end of the
    // line must survive the new value.
    attendu.replace(attendu.find("Heure = Non "), 12, "Heure = Oui ");
    EXPECT_EQ(ini.Serialiser(), attendu);
}

TEST(FichierIni, Lecture) {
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
        "[Param\xC8TRES]\r\n"   // È majuscule 1252
        "CL\xC9=\xE9t\xE9\n"
        "[config]\r\n"
        "Date=non\r\n"
        "Ajout=ignoré\r\n"
        "[crochet ouvert\r\n"
        "Apres=oui");
    struct Cas {
        const char* section;
        const char* cle;
        std::optional<std::string> attendu;
    };
    const std::vector<Cas> cas = {
        {"Config", "Date", "oui"},
        {"CONFIG", "date", "oui"},   // casse ASCII, première section
        {"Config", "Cite", "  entre guillemets "},
        {"Config", "Seul", "\""},
        {"Config", "; Note", std::nullopt},
        {"Config", "sans egal", std::nullopt},
        {"Config", "Vide", ""},
        {"Config", "Double", "premier"},
        {"Config", "Ajout", std::nullopt},   // seulement dans le doublon
        {"Config", "avant", std::nullopt},
        {"PARAMÈTRES", "clé", "été"},         // casse des lettres latines, rendu en UTF-8
        {"param\xE8tres", "cl\xE9", "été"},   // un octet 1252 isolé vaut son caractère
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
    // cle and valeur are null in the rows whose operation does not use them.
    struct Cas {
        const char* nom;
        std::string avant;
        Op op;
        const char* section;
        const char* cle;
        const char* valeur;
        std::string apres;
    };
    // A new key goes right after the last key of the section, before notes and blank lines, and a
    // new section goes at the end behind a blank line. Quotes are added where reading would strip
    // something: " a " would lose its spaces, and "x" its own quotes, hence ""x"". After "A=1\r"
    // the lone CR becomes CRLF and the added lines use CRLF too, although the header ends in LF.
    const std::vector<Cas> cas = {
        {"fichier neuf en CRLF", "", Ecrire, "S", "K", "V", "[S]\r\nK=V\r\n"},
        {"remplace en gardant la mise en forme", "[S]\nK = a ; b  \n", Ecrire, "s", "k", "c",
         "[S]\nK = c  \n"},
        {"clé neuve après la dernière clé", "[S]\nA=1\n; note\n\n[T]\nX=1\n", Ecrire, "S", "B", "2",
         "[S]\nA=1\nB=2\n; note\n\n[T]\nX=1\n"},
        {"section sans clé", "[S]\n[T]\n", Ecrire, "S", "B", "2", "[S]\nB=2\n[T]\n"},
        {"sans fin de ligne finale", "[S]\r\nA=1", Ecrire, "S", "B", "2", "[S]\r\nA=1\r\nB=2\r\n"},
        {"section neuve en fin, fin de ligne du fichier", "[S]\nA=1", Ecrire, "T", "K", "V",
         "[S]\nA=1\n\n[T]\nK=V\n"},
        // Un CR seul en fin ne finit plus la ligne dès qu'une autre la suit :
        // relue, « [S]\rK=V » n'était plus qu'un en-tête.
        {"CR seul en fin d'un en-tête", "[S]\r", Ecrire, "S", "K", "V", "[S]\r\nK=V\r\n"},
        {"CR seul en fin d'une clé", "[S]\nA=1\r", Ecrire, "S", "B", "2", "[S]\nA=1\r\nB=2\r\n"},
        {"CR seul en fin, section neuve", "[S]\nA=1\r", Ecrire, "T", "K", "V",
         "[S]\nA=1\r\n\r\n[T]\r\nK=V\r\n"},
        {"doublon de section : la première", "[S]\nA=1\n[S]\nA=2\n", Ecrire, "S", "A", "3",
         "[S]\nA=3\n[S]\nA=2\n"},
        {"valeur à protéger", "", Ecrire, "S", "K", " a ", "[S]\r\nK=\" a \"\r\n"},
        {"valeur entre guillemets", "", Ecrire, "S", "K", "\"x\"", "[S]\r\nK=\"\"x\"\"\r\n"},
        {"valeur vide", "[S]\nK=1\n", Ecrire, "S", "K", "", "[S]\nK=\n"},
        {"supprime la clé et ses doublons", "[S]\nA=1\nB=2\nA=3\n[T]\nA=4\n", SupprimerCle, "S",
         "a", nullptr, "[S]\nB=2\n[T]\nA=4\n"},
        {"supprime toutes les sections du nom", "; tête\n[S]\nA=1\n; dans S\n[T]\nB=2\n[s]\nC=3\n",
         SupprimerSection, "S", nullptr, nullptr, "; tête\n[T]\nB=2\n"},
    };
    for (const auto& c : cas) {
        FichierIni ini = FichierIni::Analyser(c.avant);
        // Only the arguments meant for the chosen operation are passed, so the null fields of the
        // deletion rows go nowhere.
        bool change = c.op == Ecrire         ? ini.Ecrire(c.section, c.cle, c.valeur)
                      : c.op == SupprimerCle ? ini.SupprimerCle(c.section, c.cle)
                                             : ini.SupprimerSection(c.section);
        // No row is a no-op, so each call must report a change.
        EXPECT_TRUE(change) << c.nom;
        EXPECT_EQ(ini.Serialiser(), c.apres) << c.nom;
        // Ce qui est écrit se relit tel quel, en mémoire comme sur le disque.
        if (c.op == Ecrire) {
            // An absent key gives an empty optional, which differs from any text: this also fails
            // when the key is not found.
            EXPECT_EQ(ini.Lire(c.section, c.cle), c.valeur) << c.nom;
            // Reading from memory can succeed while the text is wrong, as with a lone CR that
            // merges two lines once parsed again. Only a fresh parse shows it.
            EXPECT_EQ(FichierIni::Analyser(ini.Serialiser()).Lire(c.section, c.cle), c.valeur)
                << c.nom;
        }
    }
}

// Suites d'opérations : une section supprimée puis réécrite, des doublons
// épars, la dernière section ôtée, le tout relu en cours de route.
TEST(FichierIni, SuppressionsPuisReecritures) {
    enum Op { Ecrire, SupprimerCle, SupprimerSection, Lire };
    // The null defaults let a step list just the arguments its operation needs.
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
    // A removed section comes back at the end, under the spelling used to write it again: "s",
    // then D joins it through "S". Removing T leaves the blank line above it, which counts with S,
    // so writing U adds no second one. Removing the keys of a section keeps its header, so A
    // returns to its old place. An emptied file has no line end left to imitate and gets CRLF,
    // like a new one.
    const std::vector<Cas> cas = {
        {"réécrite en fin, sans ses anciennes clés",
         "[S]\nA=1\n[T]\nB=2\n",
         {{SupprimerSection, "S"},
          {Lire, "S", "A"},
          {Ecrire, "s", "C", "3"},
          {Lire, "S", "A"},
          {Lire, "S", "C", "3"},
          {Ecrire, "S", "D", "4"}},
         "[T]\nB=2\n\n[s]\nC=3\nD=4\n"},
        {"doublons épars supprimés ensemble",
         "[S]\nA=1\n[T]\nB=2\n[s]\nA=2\nZ=9\n[U]\n",
         {{SupprimerSection, "S"},
          {Lire, "S", "Z"},
          {Ecrire, "S", "A", "5"},
          {Lire, "S", "A", "5"}},
         "[T]\nB=2\n[U]\n\n[S]\nA=5\n"},
        {"dernière section ôtée : pas de seconde ligne vide",
         "[S]\nA=1\n\n[T]\nB=2",
         {{SupprimerSection, "T"},
          {Ecrire, "U", "K", "V"},
          {SupprimerSection, "U"},
          {Ecrire, "U", "K", "W"},
          {Lire, "S", "A", "1"}},
         "[S]\nA=1\n\n[U]\nK=W\n"},
        {"toutes ôtées, la tête reste",
         "; tête\r\n[S]\r\nA=1\r\n[S]\r\n",
         {{SupprimerSection, "S"}, {Lire, "S", "A"}, {Ecrire, "T", "K", "V"}},
         "; tête\r\n\r\n[T]\r\nK=V\r\n"},
        {"clé ôtée puis remise, section vide gardée",
         "[S]\nA=1\nB=2\n[T]\n",
         {{SupprimerCle, "S", "A"},
          {SupprimerCle, "S", "B"},
          {Lire, "S", "B"},
          {Ecrire, "S", "A", "3"},
          {Lire, "S", "A", "3"}},
         "[S]\nA=3\n[T]\n"},
        {"fichier vidé : il reprend les fins CRLF",
         "[S]\nA=1\n",
         {{SupprimerSection, "S"}, {Ecrire, "S", "A", "2"}},
         "[S]\r\nA=2\r\n"},
    };
    for (const auto& c : cas) {
        // A single engine lives through all the steps of a case, so each step works on the index
        // and the groups left by the previous ones.
        FichierIni ini = FichierIni::Analyser(c.avant);
        for (const Pas& p : c.pas) {
            switch (p.op) {
            case Ecrire: EXPECT_TRUE(ini.Ecrire(p.section, p.cle, p.valeur)) << c.nom; break;
            case SupprimerCle: EXPECT_TRUE(ini.SupprimerCle(p.section, p.cle)) << c.nom; break;
            case SupprimerSection: EXPECT_TRUE(ini.SupprimerSection(p.section)) << c.nom; break;
            case Lire:
                // The null test comes first because building a std::string from a null pointer is
                // undefined.
                EXPECT_EQ(ini.Lire(p.section, p.cle),
                          p.valeur ? std::optional<std::string>(p.valeur) : std::nullopt)
                    << c.nom << " : " << p.section << "/" << p.cle;
                break;
            }
        }
        EXPECT_EQ(ini.Serialiser(), c.apres) << c.nom;
        // The final text must also pass through a fresh parse unchanged.
        EXPECT_EQ(FichierIni::Analyser(ini.Serialiser()).Serialiser(), c.apres) << c.nom;
    }
}

// Le motif de la sauvegarde sur assez de sections pour que les tombes
// soient tassées en route : chaque section reste lisible et à sa place.
TEST(FichierIni, SauvegardeRepeteeSurBeaucoupDeSections) {
    // The count must stay even: the test relies on E_299 being odd, thus only removed, and on
    // E_298 being the last one rewritten. The texts "300" and "E_298" are written out below and
    // must follow any change of n.
    const int n = 300;
    std::string avant = "[Config]\r\nNombre=300\r\n";
    // The blank line before a header counts with the section above it. Removing E_0 takes the one
    // that precedes E_1, which keeps a single blank line between the sections that remain.
    for (int i = 0; i < n; ++i)
        avant += "\r\n[E_" + std::to_string(i) + "]\r\nK=" + std::to_string(i) + "\r\n";
    FichierIni ini = FichierIni::Analyser(avant);
    // Les paires sont réécrites, les impaires seulement supprimées ; la
    // dernière réécrite est ôtée puis remise.
    for (int i = 0; i < n; ++i) {
        const std::string s = "E_" + std::to_string(i);
        ASSERT_TRUE(ini.SupprimerSection(s));
        if (i % 2 == 0) {
            // A rewritten section goes to the end, so the even ones finish in the order 0, 2, 4...
            // behind Config.
            ASSERT_TRUE(ini.Ecrire(s, "K", "n" + std::to_string(i)));
        }
        // The last original section is read at each turn while those before it disappear, so a
        // position that did not follow the moves would show at once. It reads "299" until i
        // reaches 299, when it is removed itself.
        ASSERT_EQ(ini.Lire("E_" + std::to_string(n - 1), "K"),
                  i < n - 1 ? std::optional<std::string>(std::to_string(n - 1)) : std::nullopt);
    }
    // E_298 is now the last section. Once it is gone the text ends on a blank line, which the new
    // write must reuse.
    ASSERT_TRUE(ini.SupprimerSection("E_298"));
    ASSERT_TRUE(ini.Ecrire("E_298", "K", "n298"));
    // The same value again: nothing to change, so the result is false.
    EXPECT_FALSE(ini.Ecrire("Config", "Nombre", "300"));
    std::string apres = "[Config]\r\nNombre=300\r\n";
    for (int i = 0; i < n; i += 2)
        apres += "\r\n[E_" + std::to_string(i) + "]\r\nK=n" + std::to_string(i) + "\r\n";
    EXPECT_TRUE(ini.Serialiser() == apres);   // pas de comparaison affichée : 8 ko
    // Read with lower-case names, to check that the index still folds case after all these moves.
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(ini.Lire("e_" + std::to_string(i), "k"),
                  i % 2 ? std::nullopt : std::optional<std::string>("n" + std::to_string(i)))
            << i;
}

// Leading spaces and tabs are skipped, a + is accepted, and digits are read up to the first other
// character: "12abc" gives 12. Without a digit the result is 0. A negative number also gives 0 and
// does not wrap around, and too large a number stops at 4294967295, the largest uint32_t.
TEST(FichierIni, EntierDeProfil) {
    struct Cas {
        const char* valeur;
        std::uint32_t attendu;
    };
    for (const Cas& c : std::vector<Cas>{{"42", 42},
                                         {"  +7", 7},
                                         {"\t12abc", 12},
                                         {"-5", 0},
                                         {"abc", 0},
                                         {"- 5", 0},
                                         {"99999999999", 4294967295u},
                                         {"4294967295", 4294967295u}})
        EXPECT_EQ(EntierDeProfil(c.valeur), c.attendu) << c.valeur;
}

// Un fichier tenu par un éditeur UTF-8 : noms et valeurs en UTF-8, casse
// des lettres latines comme en 1252, chaque octet gardé.
TEST(FichierIni, FichierUtf8) {
    const std::string brut =
        "\xEF\xBB\xBF[Config]\r\nModeAffichageMémoire=3\r\nÊ=circonflexe\r\nÚ=aigu\r\n"
        "[Paramètres]\r\nClé=été 日本\r\n";
    FichierIni ini = FichierIni::Analyser(brut);
    EXPECT_EQ(ini.Codage(), CodageIni::Utf8);
    EXPECT_EQ(ini.Serialiser(), brut);
    struct Cas {
        const char* section;
        const char* cle;
        std::optional<std::string> attendu;
    };
    const std::vector<Cas> cas = {
        {"Config", "ModeAffichageMémoire", "3"},   // la première section, malgré le BOM
        {"CONFIG", "MODEAFFICHAGEMÉMOIRE", "3"},
        {"Config", "ê", "circonflexe"},
        {"Config", "ú", "aigu"},   // même second octet que Ê une fois plié en 1252
        {"PARAMÈTRES", "CLÉ", "été 日本"},
        // Un octet 1252 isolé vaut son caractère, même dans un fichier UTF-8.
        {"Config", "ModeAffichageM\xE9moire", "3"},
        {"Config", "ModeAffichageMemoire", std::nullopt},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ini.Lire(c.section, c.cle), c.attendu) << c.section << "/" << c.cle;

    ASSERT_TRUE(ini.Ecrire("Config", "modeaffichagemémoire", "Ko"));
    ASSERT_TRUE(ini.Ecrire("Paramètres", "Œuvre", "€"));
    std::string attendu = brut;
    attendu.replace(attendu.find("=3"), 2, "=Ko");
    attendu += "Œuvre=€\r\n";
    EXPECT_EQ(ini.Serialiser(), attendu);
    EXPECT_EQ(FichierIni::Analyser(ini.Serialiser()).Lire("paramètres", "œuvre"), "€");

    // Sans suite de plusieurs octets, c'est du 1252 comme avant.
    EXPECT_EQ(FichierIni::Analyser("[S]\r\nK=V\r\n").Codage(), CodageIni::Cp1252);
    EXPECT_EQ(FichierIni::Analyser("[S]\r\nCl\xE9=\xE9t\xE9\r\n").Codage(), CodageIni::Cp1252);
}

// Contrat de codage : du texte UTF-8 entre et sort, le fichier garde son
// codage, et ce qui est écrit se relit des octets sérialisés.
TEST(FichierIni, CeQuiEstEcritSeRelitDansLeCodageDuFichier) {
    struct Cas {
        const char* nom;
        std::string depart;
        std::string cle, valeur;   // écrite dans [Config]
        std::string relue;
        CodageIni codageRelu;
    };
    const std::vector<Cas> cas = {
        // Un BOM seul : UTF-8 ; l'octet 1252 isolé y devient « é ».
        {"BOM seul, octet 1252", "\xEF\xBB\xBF", "Nom", "caf\xE9", "café", CodageIni::Utf8},
        {"UTF-8, hors du 1252", "[Config]\nClé=été\n", "Nom", "☕", "☕", CodageIni::Utf8},
        {"1252, lettre du jeu", "[Config]\nCl\xE9=\xE9t\xE9\n", "Nom", "œ €", "œ €",
         CodageIni::Cp1252},
        // Le moteur garde le 1252 : le caractère qu'il ne tient pas devient « ? ».
        {"1252, hors du jeu", "[Config]\nCl\xE9=\xE9t\xE9\n", "Nom", "café ☕", "café ?",
         CodageIni::Cp1252},
        // Des octets 1252 qui formeraient de l'UTF-8 valide sont rendus en UTF-8.
        {"1252 qui se lirait en UTF-8", "[Config]\r\nK=v\r\n", "Nom", "Ã©", "Ã©", CodageIni::Utf8},
    };
    for (const auto& c : cas) {
        FichierIni ini = FichierIni::Analyser(c.depart);
        ini.Ecrire("Config", c.cle, c.valeur);
        EXPECT_EQ(ini.Lire("config", c.cle), c.relue) << c.nom;
        const FichierIni relu = FichierIni::Analyser(ini.Serialiser());
        EXPECT_EQ(relu.Codage(), c.codageRelu) << c.nom;
        EXPECT_EQ(relu.Lire("CONFIG", c.cle), c.relue) << c.nom;
        EXPECT_EQ(relu.Serialiser(), ini.Serialiser()) << c.nom;
    }
    EXPECT_EQ(FichierIni::Analyser("\xEF\xBB\xBF").Serialiser(), "\xEF\xBB\xBF");

    // Supprimer le seul octet qui n'était pas de l'UTF-8 : l'autre valeur se relit.
    FichierIni ini = FichierIni::Analyser("[S]\r\nA=\xC3\xA9\r\nB=\xE9\r\n");
    ASSERT_EQ(ini.Codage(), CodageIni::Cp1252);
    ASSERT_TRUE(ini.SupprimerCle("S", "B"));
    EXPECT_EQ(FichierIni::Analyser(ini.Serialiser()).Lire("S", "A"), "Ã©");
}

// Un fichier 1252 passé en UTF-8 garde chaque ligne, caractère pour caractère.
TEST(FichierIni, PasserEnUtf8GardeTout) {
    const std::string brut = "; not\xE9\r\n[Param\xE8tres]\r\nCl\xE9 = \x80 \x81\r\n[T]\r\nK=v";
    FichierIni ini = FichierIni::Analyser(brut);
    EXPECT_TRUE(ini.PeutTenir("œ é"));
    EXPECT_FALSE(ini.PeutTenir("☕"));
    ASSERT_TRUE(ini.PasserEnUtf8());
    EXPECT_FALSE(ini.PasserEnUtf8());
    EXPECT_EQ(ini.Codage(), CodageIni::Utf8);
    EXPECT_TRUE(ini.PeutTenir("☕"));
    EXPECT_EQ(ini.Serialiser(), "; noté\r\n[Paramètres]\r\nClé = € \xC2\x81\r\n[T]\r\nK=v");
    ASSERT_TRUE(ini.Ecrire("PARAMÈTRES", "CLÉ", "☕"));
    EXPECT_EQ(FichierIni::Analyser(ini.Serialiser()).Lire("paramètres", "clé"), "☕");
}
