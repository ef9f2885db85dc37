// Accès à Moniplex.ini : les six opérations, les formes de valeurs et les
// tables de mots, sur la machine simulée.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "config/Profil.h"
#include "plateforme/simulee/PlateformeSimulee.h"

namespace {
// Gives each test its own simulated machine, so a file laid down by one test cannot be seen by
// another.
class ProfilTest : public ::testing::Test {
protected:
    PlateformeSimulee machine;
    // Bound to the machine declared just above. Members are initialised in declaration order, so
    // this reference must stay after it.
    IProfils& p = machine.Profils();

    // Pose une seule clé dans la section Config.
    void Poser(const std::string& cle, const std::string& valeur) {
        // The text passed is a complete file with one section and one key, which lets the loops
        // below call this for case after case without leftovers from the previous one.
        machine.profilsSimules.PoserFichierUtf8(FichierConfiguration,
                                                "[Config]\r\n" + cle + "=" + valeur + "\r\n");
    }
    std::string Fichier() {
        // The marker keeps a file that does not exist distinct from one that exists and is empty.
        return machine.profilsSimules.FichierUtf8(FichierConfiguration).value_or("<absent>");
    }
    // Turns the outcome into a text, so one comparison checks both that the read failed and what
    // the error says. A read that succeeds gives the marker at the end, which matches no expected
    // message; an exception of another type goes through and fails the test.
    std::string MessageEntier(const std::string& cle, std::int32_t defaut) {
        try {
            LireEntier(p, "Config", cle, defaut);
        } catch (const ErreurConfiguration& e) {
            return e.what();
        }
        return "<pas d'erreur>";
    }
};
}   // namespace

TEST_F(ProfilTest, SansFichierToutPrendSonDefautEtRienNEstEcrit) {
    EXPECT_TRUE(LireOuiNon(p, "Config", "Date", "Oui"));
    EXPECT_FALSE(LireOuiNon(p, "Config", "TotalDisque", "Non"));
    EXPECT_EQ(LireEntier(p, "Config", "Rafraichissement", 1000), 1000);
    EXPECT_EQ(LireEntier(p, "Icone_0", "X", -1), -1);
    EXPECT_EQ(LireTexte(p, "Config", "Viewer", "NotePad.exe"), "NotePad.exe");
    EXPECT_EQ(LireMot(p, MotsAffichageMemoire, "Config", "ModeAffichageMémoire", "1"), 1);
    // Reading with a default must not create the file or store the default in it.
    EXPECT_FALSE(machine.profilsSimules.Fichier(FichierConfiguration));
}

TEST_F(ProfilTest, OuiNon) {
    struct Cas {
        const char* valeur;
        bool attendu;
    };
    // The default is "Oui" throughout, so each false shows that a present value wins over the
    // default, even when it is empty or unknown. Case is ignored, but the whole word must match:
    // "ouii" is false.
    for (const Cas& c : std::vector<Cas>{{"oui", true},
                                         {"TRUE", true},
                                         {"true", true},
                                         {"Oui", true},
                                         {"1", false},
                                         {"Yes", false},
                                         {"", false},
                                         {"ouii", false},
                                         {"Non", false}}) {
        Poser("Date", c.valeur);
        EXPECT_EQ(LireOuiNon(p, "Config", "Date", "Oui"), c.attendu) << c.valeur;
    }
    // Seuls les 19 premiers caractères comptent.
    EXPECT_TRUE(InterpreterOuiNon("OUI"));
    // The first 19 characters are "Oui" and 16 blanks. The final "x" keeps those blanks from being
    // at the end of the stored value, and they are not removed after the cut, so the text compared
    // is not "Oui".
    Poser("Date", "Oui" + std::string(30, ' ') + "x");   // blancs retirés : pas "Oui"
    EXPECT_FALSE(LireOuiNon(p, "Config", "Date", "Oui"));
}

TEST_F(ProfilTest, EntiersValides) {
    struct Cas {
        const char* valeur;
        std::int32_t attendu;
    };
    // A "$" announces hexadecimal and the sign comes before it: "-$10" is -16. Eight hexadecimal
    // digits fill the 32 bits, so "$FFFFFFFF" reads as -1. In the last case the cut drops the
    // digits 123 and leaves only zeros.
    const std::vector<Cas> cas = {
        {"", 0},   // clé présente et vide : 0, pas le défaut
        {"42", 42},
        {"+42", 42},
        {"-17", -17},
        {"$008000", 32768},
        {"$ff", 255},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"0000000000000000000123", 0},   // 19 caractères lus
    };
    for (const Cas& c : cas) {
        Poser("Rafraichissement", c.valeur);
        EXPECT_EQ(LireEntier(p, "Config", "Rafraichissement", 1000), c.attendu) << c.valeur;
    }
}

TEST_F(ProfilTest, EntiersIncorrects) {
    // Near misses of the accepted forms: a sign or "$" with no digit, a blank inside the number,
    // the "0x" prefix, and values one step outside 32 bits. 2147483648 is INT32_MAX + 1 and
    // "$100000000" needs a 33rd bit.
    for (const char* valeur : {"abc", "32768px", "12 3", "$", "-", "$1G", "0x10", "2147483648",
                               "-2147483649", "$100000000", "1.5"}) {
        Poser("Couleur61To100", valeur);
        // The message quotes the value found in the file. The default of 32768 must not hide a bad
        // value: it serves only when the key is missing.
        EXPECT_EQ(MessageEntier("Couleur61To100", 32768),
                  "'" + std::string(valeur) + "' n'est pas une valeur entière correcte")
            << valeur;
    }
}

TEST_F(ProfilTest, VerificationDEtendue) {
    Poser("Rafraichissement", "65536");
    // EXPECT_THROW checks the type but not the text. The inner catch therefore compares the
    // message, then rethrows so that the outer macro still sees the exception.
    EXPECT_THROW(
        {
            try {
                LireEntierBorne(p, "Config", "Rafraichissement", 1000, 0, 65535);
            } catch (const ErreurConfiguration& e) {
                EXPECT_STREQ(e.what(), "Erreur de vérification d'étendue");
                throw;
            }
        },
        ErreurConfiguration);
    // Both bounds belong to the range: 65535 passes where 65536 failed. The -1 that follows is a
    // valid integer, so its failure comes from the range check and not from the parsing.
    Poser("Rafraichissement", "65535");
    EXPECT_EQ(LireEntierBorne(p, "Config", "Rafraichissement", 1000, 0, 65535), 65535);
    Poser("Rafraichissement", "-1");
    EXPECT_THROW(LireEntierBorne(p, "Config", "Rafraichissement", 1000, 0, 65535),
                 ErreurConfiguration);
    // Le défaut passe par la même vérification.
    EXPECT_EQ(LireEntierBorne(p, "Config", "NombreIcones", 0, 0, 255), 0);
}

TEST_F(ProfilTest, TextesCoupesA249) {
    const std::string long300(300, 'm');
    Poser("Message", long300);
    EXPECT_EQ(LireTexte(p, "Config", "Message", "Message."), long300.substr(0, 249));
    std::string accents;
    for (int i = 0; i < 260; ++i) accents += "é";
    Poser("Message", accents);   // caractères, pas octets UTF-8
    // size() counts bytes: 260 characters are stored, 249 are kept, and each "é" takes two bytes
    // in UTF-8, hence 498.
    EXPECT_EQ(LireTexte(p, "Config", "Message", "").size(), 249u * 2);
    // The default is cut to the same length as a value read from the file, so callers never get
    // more than 249 characters.
    EXPECT_EQ(LireTexte(p, "Config", "Absent", long300).size(), 249u);
}

TEST_F(ProfilTest, Ecritures) {
    // The order of these calls matters: keys and sections are appended in the order they are first
    // written, and the comparison below covers the whole file, including the blank line before a
    // new section.
    EcrireOuiNon(p, "Config", "Date", true);
    EcrireOuiNon(p, "Config", "Sons", false);
    EcrireEntier(p, "Config", "Plus", INT32_MIN);
    EcrireTexte(p, "Icone_0", "Paramètres", "");
    EcrireTexte(p, "Icone_0", "Nom", "Édition");
    EXPECT_EQ(Fichier(),
              "[Config]\r\nDate=Oui\r\nSons=Non\r\nPlus=-2147483648\r\n\r\n"
              "[Icone_0]\r\nParamètres=\r\nNom=Édition\r\n");
    // INT32_MIN is the delicate value to write and read back, because its absolute value does not
    // fit in 32 bits.
    EXPECT_EQ(LireEntier(p, "Config", "Plus", 0), INT32_MIN);
    // An empty text is stored as a key with nothing after "=", so reading it back gives the empty
    // text and not the default.
    EXPECT_EQ(LireTexte(p, "Icone_0", "Paramètres", "défaut"), "");
    // Remplacement sur place.
    EcrireOuiNon(p, "Config", "Date", false);
    EXPECT_FALSE(LireOuiNon(p, "Config", "Date", "Oui"));
}

TEST_F(ProfilTest, CleVideSupprimeLaSection) {
    machine.profilsSimules.PoserFichierUtf8(
        FichierConfiguration,
        "[Avertissement_2]\r\nRessource=Système\r\n[Avertissement_3]\r\nRessource=Disque\r\n"
        "Disque=D\r\n[Avertissement_4]\r\nRessource=Mémoire\r\n");
    // An empty value under a named key is kept as "Disque=" at the end of its section; the default
    // "C" is not used on reading.
    EcrireTexte(p, "Avertissement_4", "Disque", "");
    EXPECT_EQ(LireTexte(p, "Avertissement_4", "Disque", "C"), "");
    // With an empty key name the header and both lines of Avertissement_3 go, while the sections
    // before and after keep their place.
    EcrireTexte(p, "Avertissement_3", "", "");
    EXPECT_EQ(Fichier(),
              "[Avertissement_2]\r\nRessource=Système\r\n"
              "[Avertissement_4]\r\nRessource=Mémoire\r\nDisque=\r\n");
}

// --- Tables de mots -----------------------------------------------------------

TEST(Mots, Lecture) {
    struct Cas {
        const TableMots* table;
        const char* valeur;
        int attendu;
    };
    // Case folding covers ASCII letters only, so "Tâche" matches but "TÂCHE" does not, while
    // "tache" is accepted as a spelling of its own. The result for an odd word depends on the
    // table: "Mega" gives 0 in MotsUnite, yet "Go" gives 1 in MotsAffichageMemoire.
    const std::vector<Cas> cas = {
        {&MotsStyleFonte, "GRAS ITALIQUE", 3},
        {&MotsStyleFonte, "italique gras", 3},
        {&MotsStyleFonte, "Gras souligné", 0},
        {&MotsStyleFonte, "gras", 1},
        {&MotsRessource, "Système", 1},
        {&MotsRessource, "SYSTÈME", 0},   // È n'est pas une lettre ASCII
        {&MotsRessource, "sys", 1},
        {&MotsRessource, "GDI", 2},
        {&MotsRessource, "Mémoire physique", 5},
        {&MotsRessource, "5", 6},   // le chiffre 5 est le disque
        {&MotsRessource, "6", 0},
        {&MotsUnite, "Kilo Octets", 2},
        {&MotsUnite, "%", 1},
        {&MotsUnite, "ko", 3},
        {&MotsUnite, "Mega", 0},
        {&MotsAffichageMemoire, "Mo", 3},
        {&MotsAffichageMemoire, "kilo octets", 1},
        {&MotsAffichageMemoire, "Go", 1},
        {&MotsModeHorloge, "SECONDES", 2},
        {&MotsModeHorloge, "heure", 1},
        {&MotsModeMoniplex, "ligne", 2},
        {&MotsModeMoniplex, "3", 1},
        {&MotsTypeEvenement, "Tâche", 2},
        {&MotsTypeEvenement, "tache", 2},
        {&MotsTypeEvenement, "TÂCHE", 0},
        {&MotsTypeEvenement, "backup", 3},
        {&MotsTypeEvenement, "alarme", 0},
        {&MotsModeLancement, "AGRANDI", 2},
        {&MotsModeLancement, "réduit", 0},
        {&MotsCompresseur, "zip", 3},
        {&MotsCompresseur, "RAR", 4},
        {&MotsCompresseur, "7z", 0},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(CodeDuMot(*c.table, c.valeur), c.attendu) << c.table->Nom << " " << c.valeur;
}

TEST(Mots, ChaqueMotEcritSeRelitEnSonCode) {
    for (const TableMots* t :
         {&MotsStyleFonte, &MotsRessource, &MotsUnite, &MotsAffichageMemoire, &MotsModeHorloge,
          &MotsModeMoniplex, &MotsTypeEvenement, &MotsModeLancement, &MotsCompresseur})
        for (const LigneMot& l : t->Lignes) {
            // The trip goes from code to word to code, so several accepted spellings may share a
            // code as long as the written one leads back to it.
            EXPECT_EQ(CodeDuMot(*t, MotDuCode(*t, l.Code)), l.Code) << t->Nom << " " << l.Code;
            EXPECT_TRUE(MotConnu(*t, l.Ecrit));
        }
    EXPECT_EQ(MotDuCode(MotsStyleFonte, 4), "");   // souligné : pas de ligne
    EXPECT_EQ(MotDuCode(MotsRessource, 0), "");
}

// "non_trouve" is the default handed to LireMot when the key is missing, so it is not reported. An
// empty value that is present counts as an unknown word and is reported.
TEST(Mots, RessourceASignaler) {
    EXPECT_FALSE(RessourceASignaler("non_trouve"));
    EXPECT_FALSE(RessourceASignaler("Système"));
    EXPECT_TRUE(RessourceASignaler("cpu"));
    EXPECT_TRUE(RessourceASignaler("SYSTÈME"));
    EXPECT_TRUE(RessourceASignaler(""));
}

TEST_F(ProfilTest, LireEtEcrireUnMot) {
    // The key does not exist yet: the default word itself goes through the table, which does not
    // know it, and gives 0.
    EXPECT_EQ(LireMot(p, MotsRessource, "Avertissement_0", "Ressource", "non_trouve"), 0);
    EcrireMot(p, MotsRessource, "Avertissement_0", "Ressource", 5);
    // Style 7 has no word in the table, so the key is written with an empty value. The read below
    // uses "absent" as default to prove that the key exists.
    EcrireMot(p, MotsStyleFonte, "Fonte", "Style", 7);
    EXPECT_EQ(LireTexte(p, "Avertissement_0", "Ressource", ""), "Mémoire physique");
    EXPECT_EQ(LireMot(p, MotsRessource, "Avertissement_0", "Ressource", "non_trouve"), 5);
    EXPECT_EQ(LireTexte(p, "Fonte", "Style", "absent"), "");   // écrit vide
}

TEST(Mots, JoursEtMois) {
    struct Cas {
        const char* valeur;
        JourEvenement attendu;
    };
    // Text that is not recognised falls back to Tous. The day number must be written exactly: "015
    // du mois" is refused although 15 is valid, and 32 is beyond the last day.
    for (const Cas& c : std::vector<Cas>{{"LUNDI", JourEvenement::Lundi},
                                         {"lundi", JourEvenement::Lundi},
                                         {"Dimanche", JourEvenement::Dimanche},
                                         {"samedi", JourEvenement::Samedi},
                                         {"Semaine", JourEvenement::Semaine},
                                         {"WEEK-END", JourEvenement::WeekEnd},
                                         {"Tous", JourEvenement::Tous},
                                         {"xyz", JourEvenement::Tous},
                                         {"1 du mois", JourDuMois(1)},
                                         {"15 du mois", JourDuMois(15)},
                                         {"31 DU MOIS", JourDuMois(31)},
                                         {"015 du mois", JourEvenement::Tous},
                                         {"32 du mois", JourEvenement::Tous},
                                         {"", JourEvenement::Tous}})
        EXPECT_EQ(CodeJour(c.valeur), c.attendu) << c.valeur;
    // Any code in this range without a text would be written empty, read back as Tous and fail the
    // comparison, so the loop also proves that the range has no hole.
    for (int code = 0; code <= DernierCodeDuMois; ++code) {
        const auto jour = GenreDuCode<JourEvenement>(code);
        EXPECT_EQ(CodeJour(TexteJour(jour)), jour);
    }
    EXPECT_EQ(TexteJour(JourDuMois(15)), "15 du mois");
    // Un code sans ligne s'écrit vide (et se relit « Tous »).
    EXPECT_EQ(TexteJour(GenreDuCode<JourEvenement>(41)), "");
    EXPECT_EQ(TexteMois(GenreDuCode<MoisEvenement>(13)), "");

    for (int code = 0; code <= 12; ++code) {
        const auto mois = GenreDuCode<MoisEvenement>(code);
        EXPECT_EQ(CodeMois(TexteMois(mois)), mois);
    }
    EXPECT_EQ(TexteMois(MoisEvenement::Fevrier), "Février");
    EXPECT_EQ(CodeMois("AOÛT"), MoisEvenement::Tous);   // Û reste majuscule
    EXPECT_EQ(CodeMois("AOûT"), MoisEvenement::Aout);
    EXPECT_EQ(CodeMois("décembre"), MoisEvenement::Decembre);
}

TEST(Disques, ListeDeLettres) {
    struct Cas {
        const char* valeur;
        std::string attendu;
    };
    // Only the capitals from A to Z are kept and the other characters are skipped, so "CD" and "C,
    // D" give the same list. The order of the text is preserved: "Z,A" gives ZA, not AZ.
    for (const Cas& c : std::vector<Cas>{
             {"c,d", ""}, {"CD", "CD"}, {"C, D", "CD"}, {"C", "C"}, {"", ""}, {"Z,A,é,É", "ZA"}}) {
        auto l = LireListeDisques(c.valeur);
        EXPECT_EQ(std::string(l.begin(), l.end()), c.attendu) << c.valeur;
    }
}
