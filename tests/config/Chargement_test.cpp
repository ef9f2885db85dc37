/*
 * Checks how Moniplex.ini is turned into the program's state, and when loading may write the file
 * back. A test places a text in the simulated profile store, calls ChargerConfiguration on a
 * TEtat, then compares the fields, the recorded message boxes and the count of file writes.
 * Reading is expected to leave the file alone; writes come from removing unrecognised alert
 * sections or converting an old file, and are grouped into one replacement. A bad integer
 * interrupts the loading, so what was read before is kept and the rest stays at its defaults.
 * Tables of cases mostly use a fresh machine and state per case, so that one result cannot hide
 * another.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "config/Chargement.h"
#include "config/Etat.h"
#include "config/Profil.h"
#include "config/Sauvegarde.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "support/InterfaceEnregistreuse.h"

namespace {

// Given as the default when reading a key, it separates a missing key from one that is present but
// empty, which would both look like "" otherwise.
const char* const Absente = "<absente>";

// etat is built from machine and iu, so they have to be declared before it. Tests that load twice
// or walk through a table create further objects of the same kinds rather than reuse these.
class Chargement : public ::testing::Test {
protected:
    PlateformeSimulee machine;
    InterfaceEnregistreuse iu;
    TEtat etat{machine, iu};

    // Takes UTF-8 text. Tests that care about the exact bytes of the file go through PoserFichier
    // and Fichier instead.
    void Poser(const std::string& ini) {
        machine.profilsSimules.PoserFichierUtf8("Moniplex.ini", ini);
    }
    // A missing file reads as "", which suits searches for a section but does not tell missing
    // from empty; the test without a file asks the store directly.
    std::string Fichier() const {
        return machine.profilsSimules.FichierUtf8("Moniplex.ini").value_or("");
    }
    std::string Valeur(const std::string& section, const std::string& cle) {
        return LireTexte(machine.Profils(), section, cle, Absente);
    }
    std::vector<std::string> Boites() const { return iu.TextesBoites(); }
    // The disk lines are numbered from 1 to NombreDisques. A drive is its rank in the alphabet, so
    // C is 3, and 0 stands for the total line or an unused slot.
    std::vector<int> Lecteurs() const {
        std::vector<int> l;
        for (int c = 1; c <= etat.Config.NombreDisques; ++c)
            l.push_back(etat.LignesDisques[c].Lecteur);
        return l;
    }
};

}   // namespace

TEST_F(Chargement, SansFichierToutPrendSaValeurParDefautEtRienNestEcrit) {
    etat.Config.Date = false;   // un reste d'un chargement précédent
    ChargerConfiguration(etat);
    // The comparison covers the whole structure: the loading has to put back the default of each
    // setting, not merely overwrite those it finds in the file.
    EXPECT_EQ(etat.Config, TConfig{});
    EXPECT_EQ(etat.Fonte, TFonte{});
    EXPECT_TRUE(etat.Avertissement.empty());
    EXPECT_TRUE(etat.Icones.empty());
    EXPECT_TRUE(etat.Evenement.empty());
    EXPECT_EQ(Lecteurs(), std::vector<int>{3});
    EXPECT_EQ(etat.LignesDisques[2].Lecteur, 0);
    EXPECT_TRUE(iu.Appels.empty());
    // Loading with no file must not create one, which a count of writes alone would not say as
    // directly.
    EXPECT_FALSE(machine.profilsSimules.Fichier("Moniplex.ini"));
    EXPECT_EQ(machine.profilsSimules.NombreEcritures, 0);
}

// Chaque forme relue : oui/non, entier, texte, mots des tables.
TEST_F(Chargement, FormesEtTablesDeMots) {
    // champ returns a long so that one table can hold booleans, numbers, colours and even a text
    // length or comparison, with true read as 1.
    struct Cas {
        const char* section;
        const char* ligne;
        std::function<long(const TEtat&)> champ;
        long attendu;
    };
    // "Oui" and "true" count as yes in any letter case; "1", "Yes" and an empty value count as no.
    // An empty integer gives 0, not the default, and "$" introduces hexadecimal: $008000 is 32768.
    // An unknown word such as "giga" falls back to a fixed choice without complaint. The date
    // format has 25 characters and is cut to 20, ending at "hh:".
    const std::vector<Cas> cas = {
        {"Config", "Date=oui", [](const TEtat& e) { return e.Config.Date; }, 1},
        {"Config", "Date=TRUE", [](const TEtat& e) { return e.Config.Date; }, 1},
        {"Config", "Date=1", [](const TEtat& e) { return e.Config.Date; }, 0},
        {"Config", "Date=Yes", [](const TEtat& e) { return e.Config.Date; }, 0},
        {"Config", "Date=", [](const TEtat& e) { return e.Config.Date; }, 0},
        {"Config", "TotalDisque=Oui", [](const TEtat& e) { return e.Config.TotalDisque; }, 1},
        {"Config", "JaugeDisque=non", [](const TEtat& e) { return e.Config.JaugeDisque; }, 0},
        {"Config", "AuDessus=OUI", [](const TEtat& e) { return e.Config.AuDessus; }, 1},
        {"Config", "Sons=Non", [](const TEtat& e) { return e.Config.Sons; }, 0},
        {"Config", "Rafraichissement=", [](const TEtat& e) { return e.Config.Rafraichissement; },
         0},
        {"Config", "Rafraichissement=$FFFF",
         [](const TEtat& e) { return e.Config.Rafraichissement; }, 65535},
        {"Config", "RepeterAvertir=-1", [](const TEtat& e) { return e.Config.RepeterAvertir; }, -1},
        {"Config", "EspacementVertical=255",
         [](const TEtat& e) { return e.Config.EspacementVertical; }, 255},
        {"Config", "Couleur61To100=$008000",
         [](const TEtat& e) { return e.Config.CouleursJauge[0]; }, 32768},
        {"Config", "Couleur0To20=-1", [](const TEtat& e) { return e.Config.CouleursJauge[3]; },
         0xFFFFFFFFL},
        {"Config", "CouleurSupérieure=255",
         [](const TEtat& e) { return e.Config.CouleurSuperieure; }, 255},
        {"Config", "CouleurInférieure=65280",
         [](const TEtat& e) { return e.Config.CouleurInferieure; }, 65280},
        {"Config", "ChaineDate=dddd d mmmm yyyy hh:nn:ss",
         [](const TEtat& e) { return (long)e.Config.ChaineDate.size(); }, 20},
        {"Config", "ModeAffichageMémoire=Kilo Octets",
         [](const TEtat& e) { return e.Config.ModeAffichageMemoire; }, 1},
        {"Config", "ModeAffichageMémoire=MO",
         [](const TEtat& e) { return e.Config.ModeAffichageMemoire; }, 3},
        {"Config", "ModeAffichageMémoire=giga",
         [](const TEtat& e) { return e.Config.ModeAffichageMemoire; }, 1},
        {"Config", "ModeRafraichissementHorloge=Secondes",
         [](const TEtat& e) { return e.Config.ModeRafraichissementHorloge; }, 2},
        {"Config", "ModeRafraichissementHorloge=heure",
         [](const TEtat& e) { return e.Config.ModeRafraichissementHorloge; }, 1},
        {"Config", "ModeMoniplex=LIGNE", [](const TEtat& e) { return e.Config.ModeMoniplex; }, 2},
        {"Fonte", "Style=GRAS ITALIQUE", [](const TEtat& e) { return e.Fonte.Style; }, 3},
        {"Fonte", "Style=italique gras", [](const TEtat& e) { return e.Fonte.Style; }, 3},
        {"Fonte", "Style=Gras souligné", [](const TEtat& e) { return e.Fonte.Style; }, 0},
        {"Fonte", "Taille=-32768", [](const TEtat& e) { return e.Fonte.Taille; }, -32768},
        {"Compresseurs", "Rar=C:\\OUTILS\\RAR.EXE",
         [](const TEtat& e) { return e.Config.Rar == "C:\\OUTILS\\RAR.EXE"; }, 1},
    };
    // A new machine and state for each line: the single key given is then the sole difference from
    // the defaults, and a box shown for one case is not blamed on another.
    for (const Cas& c : cas) {
        PlateformeSimulee m;
        InterfaceEnregistreuse i;
        TEtat e(m, i);
        m.profilsSimules.PoserFichierUtf8("Moniplex.ini",
                                          std::string("[") + c.section + "]\n" + c.ligne + "\n");
        ChargerConfiguration(e);
        EXPECT_EQ(c.champ(e), c.attendu) << c.ligne;
        EXPECT_TRUE(i.Appels.empty()) << c.ligne;
    }
}

// Une valeur entière fautive : sa boîte, les réglages lus avant gardés,
// les suivants à leur défaut, les listes vides ; rien n'est écrit.
TEST_F(Chargement, EntierFautifMontreSonErreurEtLaSuiteGardeSesDefauts) {
    struct Cas {
        const char* ligne;
        const char* message;
    };
    // Two kinds of refusal have their own message. 65536 and -1 are numbers outside 0 to 65535,
    // while "abc" and "1000ms" are not numbers; the digits that begin "1000ms" are not accepted on
    // their own.
    const std::vector<Cas> cas = {
        {"Rafraichissement=65536", "Erreur de vérification d'étendue"},
        {"Rafraichissement=-1", "Erreur de vérification d'étendue"},
        {"Rafraichissement=abc", "'abc' n'est pas une valeur entière correcte"},
        {"Rafraichissement=1000ms", "'1000ms' n'est pas une valeur entière correcte"},
    };
    for (const Cas& c : cas) {
        PlateformeSimulee m;
        InterfaceEnregistreuse i;
        TEtat e(m, i);
        // The values around the faulty one all differ from their defaults, so each shows whether
        // it was read: Sons would be false, the drive would be 4 for D, and one event would be
        // present.
        const std::string ini = std::string("[Config]\nDate=Non\nAuDessus=Oui\n") + c.ligne +
                                "\nSons=Non\nModeMoniplex=Ligne\nListeDisques=D\n"
                                "NombreEvenements=1\n[Evenement_0]\nType=Message\n";
        m.profilsSimules.PoserFichierUtf8("Moniplex.ini", ini);
        ChargerConfiguration(e);
        // One box, not one per remaining key: the first bad integer ends the reading.
        ASSERT_EQ(i.Nombre(GenreAppel::BoiteMessage), 1) << c.ligne;
        EXPECT_EQ(i.Appels[0].Texte, c.message);
        EXPECT_EQ(i.Appels[0].Titre, "Moniplex");
        EXPECT_EQ(i.Appels[0].Drapeaux, Boite::OK | Boite::IconeArret);
        EXPECT_FALSE(e.Config.Date);   // lu avant
        EXPECT_TRUE(e.Config.AuDessus);
        // The rejected value is neither clamped to the limit nor replaced by 0; the setting keeps
        // its default.
        EXPECT_EQ(e.Config.Rafraichissement, 1000);
        EXPECT_TRUE(e.Config.Sons);   // pas encore lu : défaut
        EXPECT_EQ(e.Config.ModeMoniplex, 1);
        // The disk list is filled even though the loading was interrupted, with the default C and
        // not the D written in the file.
        EXPECT_EQ(e.Config.NombreDisques, 1);
        EXPECT_EQ(e.LignesDisques[1].Lecteur, 3);   // liste par défaut « C »
        EXPECT_TRUE(e.Evenement.empty());
        // A mistake typed by hand stays in the file for the user to correct.
        EXPECT_EQ(m.profilsSimules.FichierUtf8("Moniplex.ini"), ini);
    }
}

TEST_F(Chargement, BornesDesEntiers) {
    struct Cas {
        const char* ini;
        bool accepte;
    };
    // The pairs sit on either side of the limits. Spacings and counts go from 0 to 255;
    // RepeterAvertir, the font size, thresholds and icon positions are signed 16-bit values;
    // Attributs goes up to 65535; a colour must fit a signed 32-bit integer, so 2147483648 is one
    // too many. The old count NombreTâches is checked too. A count of 255 with no section behind
    // it is accepted silently.
    const std::vector<Cas> cas = {
        {"[Config]\nEspacementHorizontal=255", true},
        {"[Config]\nEspacementHorizontal=256", false},
        {"[Config]\nEspacementVertical=-1", false},
        {"[Config]\nRepeterAvertir=32767", true},
        {"[Config]\nRepeterAvertir=32768", false},
        {"[Fonte]\nTaille=-32769", false},
        {"[Config]\nCouleur21To40=2147483648", false},
        {"[Config]\nNombreAvertissements=255", true},
        {"[Config]\nNombreAvertissements=256", false},
        {"[Config]\nNombreIcones=-1", false},
        {"[Config]\nNombreEvenements=100000", false},
        {"[Config]\nNombreTâches=999", false},
        {"[Config]\nNombreAvertissements=1\n[Avertissement_0]\nRessource=sys\nSeuil=40000", false},
        {"[Config]\nNombreIcones=1\n[Icone_0]\nX=32767\nY=-32768", true},
        {"[Config]\nNombreIcones=1\n[Icone_0]\nX=32768", false},
        {"[Config]\nNombreEvenements=1\n[Evenement_0]\nType=backup\nAttributs=65535", true},
        {"[Config]\nNombreEvenements=1\n[Evenement_0]\nType=backup\nAttributs=65536", false},
        {"[Config]\nNombreEvenements=1\n[Evenement_0]\nType=backup\nAttributs=trente", false},
    };
    for (const Cas& c : cas) {
        PlateformeSimulee m;
        InterfaceEnregistreuse i;
        TEtat e(m, i);
        m.profilsSimules.PoserFichierUtf8("Moniplex.ini", std::string(c.ini) + "\n");
        ChargerConfiguration(e);
        EXPECT_EQ(i.Nombre(GenreAppel::BoiteMessage), c.accepte ? 0 : 1) << c.ini;
    }
}

TEST_F(Chargement, ListeDesUnites) {
    struct Cas {
        const char* lignes;
        std::vector<int> lecteurs;
        bool afficher;
        bool total;
    };
    // Expected results for a list that is too long. The total takes the first slot as drive 0,
    // leaving room for the 26 letters; without it a 27th letter fits, and since the list starts
    // again at A after Z, that one is drive 1.
    std::vector<int> total26 = {0};
    std::vector<int> sans26;
    for (int l = 1; l <= 26; ++l) total26.push_back(l), sans26.push_back(l);
    std::vector<int> sans27 = sans26;
    sans27.push_back(1);
    const std::string trente = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD";
    // Commas and spaces between letters do not matter, but lower-case letters are not taken as
    // drives. A missing key gives the default C, whereas a key left empty gives no drive and turns
    // off the display of disks.
    const std::vector<Cas> cas = {
        {"", {3}, true, false},
        {"ListeDisques=C,D", {3, 4}, true, false},
        {"ListeDisques=CD", {3, 4}, true, false},
        {"ListeDisques=C, D", {3, 4}, true, false},
        {"ListeDisques=c,d", {}, false, false},
        {"ListeDisques=", {}, false, false},
        // Aucune ligne montrée (AfficherDisques) ; la case du total reste comptée.
        {"TotalDisque=Oui\nListeDisques=", {0}, false, false},
        {"TotalDisque=Oui\nListeDisques=C,D", {0, 3, 4}, true, true},
        {"TotalDisque=Oui", {0, 3}, true, true},
    };
    auto verifier = [&](const std::string& lignes, const std::vector<int>& lecteurs, bool afficher,
                        bool total) {
        PlateformeSimulee m;
        InterfaceEnregistreuse i;
        TEtat e(m, i);
        m.profilsSimules.PoserFichierUtf8("Moniplex.ini", "[Config]\n" + lignes + "\n");
        ChargerConfiguration(e);
        std::vector<int> lus;
        for (int c = 1; c <= e.Config.NombreDisques; ++c) lus.push_back(e.LignesDisques[c].Lecteur);
        EXPECT_EQ(lus, lecteurs) << lignes;
        EXPECT_EQ(e.Config.AfficherDisques, afficher) << lignes;
        EXPECT_EQ(e.Config.TotalDisque, total) << lignes;
        // Slots beyond the count must be cleared, up to and including the last one, so that no
        // drive lingers past the end of the list.
        for (int c = e.Config.NombreDisques + 1; c <= NombreCasesDisques; ++c)
            EXPECT_EQ(e.LignesDisques[c].Lecteur, 0) << lignes << " case " << c;
        // Le fichier garde sa valeur : le chargement n'écrit pas.
        EXPECT_EQ(m.profilsSimules.NombreEcritures, 0);
    };
    for (const Cas& c : cas) verifier(c.lignes, c.lecteurs, c.afficher, c.total);
    // Thirty letters for fewer slots: the surplus is dropped without a message and without writing
    // past the array.
    verifier("TotalDisque=Oui\nListeDisques=" + trente, total26, true, true);
    verifier("ListeDisques=" + trente, sans27, true, false);
}

TEST_F(Chargement, AvertissementsEtSectionsInvalides) {
    // Nine sections for a count of eight, so the last is never read. Sections 1, 2 and 5 are
    // rejected: "cpu" is unknown, section 2 names no resource, and "SYSTÈME" fails because
    // lowering the case touches plain ASCII letters alone and leaves "systÈme".
    Poser(
        "[Config]\nNombreAvertissements=8\n"
        "[Avertissement_0]\nRessource=Système\nSeuil=15\nUnité=Ko\nDisque=D\n"
        "[Avertissement_1]\nRessource=cpu\nSeuil=5\n"
        "[Avertissement_2]\nSeuil=5\n"
        "[Avertissement_3]\nRessource=Mémoire physique\nUnité=Kilo Octets\nDisque=D\n"
        "[Avertissement_4]\nRessource=5\nSeuil=-200\nUnité=%\nDisque=Dz\n"
        "[Avertissement_5]\nRessource=SYSTÈME\n"
        "[Avertissement_6]\nRessource=disk\nUnité=litres\n"
        "[Avertissement_7]\nRessource=mem\n"
        "[Avertissement_8]\nRessource=gdi\n");
    ChargerConfiguration(etat);
    // The survivors are packed together in memory: positions 0 to 4 come from sections 0, 3, 4, 6
    // and 7.
    ASSERT_EQ(etat.Avertissement.size(), 5u);
    // For a system alert the unit and the drive written in the file, Ko and D, are set aside in
    // favour of percent and C.
    EXPECT_EQ(*etat.Avertissement[0],
              (TAvertissement{GenreAlerte::Systeme, 15, UniteAlerte::Pourcent, "C", 0}));
    EXPECT_EQ(*etat.Avertissement[1],
              (TAvertissement{GenreAlerte::MemoirePhysique, 10, UniteAlerte::Octet, "C", 0}));
    // The number 5 is accepted as a resource in place of a word, and of "Dz" the first letter is
    // kept. The negative threshold passes as it stands.
    EXPECT_EQ(*etat.Avertissement[2],
              (TAvertissement{GenreAlerte::Disque, -200, UniteAlerte::Pourcent, "D", 0}));
    // An unknown unit gives Aucune, unlike a missing one, which takes a default as the last alert
    // shows.
    EXPECT_EQ(*etat.Avertissement[3],
              (TAvertissement{GenreAlerte::Disque, 10, UniteAlerte::Aucune, "C", 0}));
    EXPECT_EQ(*etat.Avertissement[4], (TAvertissement{GenreAlerte::Memoire, 10, UniteAlerte::Mo,
                                                      "C", 0}));   // défauts : 10 Mo
    // Deux mots inconnus signalés ; la clé absente se tait.
    EXPECT_EQ(Boites(), (std::vector<std::string>{
                            "L'avertissement \"cpu\" n'est pas reconnu par Moniplex.",
                            "L'avertissement \"systÈme\" n'est pas reconnu par Moniplex."}));
    EXPECT_EQ(iu.Appels[0].Drapeaux, Boite::OK | Boite::IconeInformation);
    const std::string f = Fichier();
    for (const char* s : {"[Avertissement_1]", "[Avertissement_2]", "[Avertissement_5]"})
        EXPECT_EQ(f.find(s), std::string::npos) << s;
    EXPECT_NE(f.find("[Avertissement_0]"), std::string::npos);
    EXPECT_NE(f.find("[Avertissement_8]"), std::string::npos);   // au-delà du nombre : pas lue
    // The count stays at 8 although five alerts remain. The sections keep their numbers, so
    // lowering it to 5 would make sections 6 and 7 unreachable at the next loading.
    EXPECT_EQ(Valeur("Config", "NombreAvertissements"), "8");
    EXPECT_EQ(machine.profilsSimules.NombreEcritures, 1);   // un seul remplacement
}

// Un entier fautif au milieu des alertes : les sections invalides déjà
// supprimées partent quand même, et les écritures suivantes ne restent pas
// retenues dans un lot jamais terminé.
TEST_F(Chargement, EntierFautifParmiLesAlertes) {
    // Section 0 is unknown and gets removed, section 1 loads with 20, and section 2 stops
    // everything with "abc" while the removal is still pending. The event behind it must therefore
    // not be read.
    Poser(
        "[Config]\nNombreAvertissements=3\nNombreEvenements=1\n"
        "[Avertissement_0]\nRessource=cpu\n"
        "[Avertissement_1]\nRessource=sys\nSeuil=20\n"
        "[Avertissement_2]\nRessource=mem\nSeuil=abc\n"
        "[Evenement_0]\nType=Message\n");
    ChargerConfiguration(etat);
    EXPECT_EQ(Boites(),
              (std::vector<std::string>{"L'avertissement \"cpu\" n'est pas reconnu par Moniplex.",
                                        "'abc' n'est pas une valeur entière correcte"}));
    ASSERT_EQ(etat.Avertissement.size(), 1u);
    EXPECT_EQ(etat.Avertissement[0]->Seuil, 20);
    EXPECT_TRUE(etat.Evenement.empty());
    EXPECT_EQ(Fichier().find("[Avertissement_0]"), std::string::npos);
    // The count is taken as a base because the removal has already written once. The next ordinary
    // write has to reach the file at once; in a batch left open it would be held back and the
    // count would not move.
    const int ecritures = machine.profilsSimules.NombreEcritures;
    EcrireTexte(machine.Profils(), "Config", "Date", "Non");
    EXPECT_EQ(machine.profilsSimules.NombreEcritures, ecritures + 1);
}

TEST_F(Chargement, IconesSousLAncienShellSeulement) {
    // The first icon gives its keys, two of them empty, and the second is a bare section, which
    // separates the treatment of an empty value from that of a missing one.
    const std::string ini =
        "[Config]\nNombreIcones=2\n"
        "[Icone_0]\nNom=Calculatrice\nCommande=CALC.EXE\nParamètres=\nRépertoire=C:\\WINDOWS\n"
        "Icone=\nX=12\nY=-5\n"
        "[Icone_1]\n";
    Poser(ini);
    ChargerConfiguration(etat);
    ASSERT_EQ(etat.Icones.size(), 2u);
    const TIcone& a = *etat.Icones[0];
    EXPECT_EQ(a.Nom, "Calculatrice");
    EXPECT_EQ(a.Ligne, "CALC.EXE");
    EXPECT_FALSE(a.Param);   // vide : aucun
    EXPECT_EQ(a.Rep, "C:\\WINDOWS");
    EXPECT_EQ(a.FichierIcone, "");   // vide, pas le défaut
    EXPECT_EQ(a.X, 12);
    EXPECT_EQ(a.Y, -5);
    // With no key at all, the name, command and icon file take their default texts, the optional
    // parameters and directory stay unset, and the position is -1 on both axes.
    const TIcone& b = *etat.Icones[1];
    EXPECT_EQ(b.Nom, "Icone indéfini");
    EXPECT_EQ(b.Ligne, "Moniplex.exe");
    EXPECT_FALSE(b.Param);
    EXPECT_FALSE(b.Rep);
    EXPECT_EQ(b.FichierIcone, "Moniplex.exe");
    EXPECT_EQ(b.X, -1);
    EXPECT_EQ(b.Y, -1);

    PlateformeSimulee m95;
    // Windows 95 has the new shell, under which the icons are not loaded. Their sections must stay
    // in the file all the same, so that a later start under the old shell finds them again.
    m95.systemeSimule.Choisir(VersionSimulee::Windows95);
    InterfaceEnregistreuse i95;
    TEtat e95(m95, i95);
    m95.profilsSimules.PoserFichierUtf8("Moniplex.ini", ini);
    ChargerConfiguration(e95);
    EXPECT_TRUE(e95.Icones.empty());
    EXPECT_EQ(m95.profilsSimules.FichierUtf8("Moniplex.ini"), ini);
}

TEST_F(Chargement, EvenementsDeChaqueGenre) {
    // An unusual separator makes its use visible: it appears in the default time "00.00", while a
    // time written in the file keeps its own ":".
    machine.regionalSimule.Valeurs.SeparateurHeure = ".";
    // Each section mixes valid keys with a trap: mixed letter case, keys that belong to another
    // kind of event, an empty value against a missing one, an unknown type, and a last section
    // with nothing in it.
    Poser(
        "[Config]\nNombreEvenements=5\n"
        "[Evenement_0]\nType=msg\nJour=Week-end\nMois=AOûT\nHeure=7\n"
        "[Evenement_1]\nType=Tâche\nJour=LUNDI\nMois=décembre\nHeure=08:30:15\nNom=\n"
        "Commande=C:\\COMPTA.EXE\nParamètres=/a\nModeLancement=Icone\nSource=ignorée\n"
        "[Evenement_2]\nType=backup\nJour=15 du mois\nSource=C:\\DOCS\nDestination=A:\\\n"
        "Totale=Oui\nCompresseur=zip\nMessage=ignoré\n"
        "[Evenement_3]\nType=xyz\nJour=015 du mois\nMois=Tous\nHeure=\n"
        "[Evenement_4]\n");
    ChargerConfiguration(etat);
    ASSERT_EQ(etat.Evenement.size(), 5u);
    EXPECT_TRUE(iu.Appels.empty());

    const TEvenement& m = *etat.Evenement[0];
    EXPECT_EQ(m.Type, GenreEvenement::Message);
    EXPECT_EQ(m.Jour, JourEvenement::WeekEnd);
    EXPECT_EQ(m.Mois, MoisEvenement::Aout);
    // The time is kept as typed, without being completed to hours and minutes.
    EXPECT_EQ(m.Heure, "7");
    EXPECT_EQ(m.Message, "Message.");

    const TEvenement& t = *etat.Evenement[1];
    EXPECT_EQ(t.Type, GenreEvenement::Tache);
    EXPECT_EQ(t.Jour, JourEvenement::Lundi);
    EXPECT_EQ(t.Mois, MoisEvenement::Decembre);
    // Five characters are kept: the seconds of "08:30:15" are dropped.
    EXPECT_EQ(t.Heure, "08:30");
    EXPECT_FALSE(t.Nom);   // vide : aucun, pas le défaut
    EXPECT_EQ(t.Ligne, "C:\\COMPTA.EXE");
    EXPECT_EQ(t.Param, "/a");
    EXPECT_FALSE(t.Rep);
    EXPECT_EQ(t.ModeLancement, 1);
    EXPECT_EQ(t.Source, "");   // clé d'un autre genre : pas lue

    const TEvenement& s = *etat.Evenement[2];
    EXPECT_EQ(s.Type, GenreEvenement::Sauvegarde);
    EXPECT_EQ(s.Jour, JourDuMois(15));
    EXPECT_EQ(s.Source, "C:\\DOCS");
    EXPECT_EQ(s.Destination, "A:\\");
    EXPECT_EQ(s.Attributs, 33);
    EXPECT_TRUE(s.Totale);
    EXPECT_EQ(s.Compresseur, 3);
    EXPECT_EQ(s.Message, "");
    EXPECT_EQ(s.Heure, "00.00");   // séparateur du système

    const TEvenement& x = *etat.Evenement[3];
    EXPECT_EQ(x.Type, GenreEvenement::Aucun);
    // "015 du mois" is not accepted as day 15, because of its leading zero, and falls back to
    // every day without a message.
    EXPECT_EQ(x.Jour, JourEvenement::Tous);
    EXPECT_EQ(x.Heure, "");   // vide : au démarrage

    const TEvenement& d = *etat.Evenement[4];
    EXPECT_EQ(d.Type, GenreEvenement::Aucun);
    EXPECT_EQ(d.Jour, JourEvenement::Tous);
    EXPECT_EQ(d.Mois, MoisEvenement::Tous);
    // Here the key is missing and the default time applies, whereas the empty key of the previous
    // event stays empty and means something else.
    EXPECT_EQ(d.Heure, "00.00");
}

TEST_F(Chargement, TextesLongsCoupes) {
    // A text longer than its field is cut without a message: 300 letters become 249.
    const std::string long300(300, 'm');
    Poser("[Config]\nNombreEvenements=1\n[Evenement_0]\nType=Message\nMessage=" + long300 + "\n");
    ChargerConfiguration(etat);
    ASSERT_EQ(etat.Evenement.size(), 1u);
    EXPECT_EQ(etat.Evenement[0]->Message, std::string(249, 'm'));
}

TEST_F(Chargement, ConversionDUnAncienFichier) {
    // Opened in binary so that the old file reaches the store byte for byte, line ends and
    // accented letters included.
    std::ifstream in(std::string(MPX_FIXTURES) + "/configuration/ancienne.ini", std::ios::binary);
    ASSERT_TRUE(in);
    machine.profilsSimules.PoserFichier("Moniplex.ini",
                                        std::string(std::istreambuf_iterator<char>(in), {}));
    ChargerConfiguration(etat);

    EXPECT_EQ(Boites(), std::vector<std::string>{"Moniplex a détecté un ancien fichier de "
                                                 "configuration (< V4.30). Il a été traduit."});
    EXPECT_EQ(iu.Appels[0].Drapeaux, Boite::OK | Boite::IconeExclamation);
    EXPECT_EQ(machine.profilsSimules.NombreEcritures, 1);   // un seul remplacement
    // Setting the old count to 0 marks the work as done: a later loading has no tasks left to
    // convert.
    EXPECT_EQ(Valeur("Config", "NombreTâches"), "0");
    EXPECT_EQ(Valeur("Config", "NombreEvenements"), "2");
    const std::string f = Fichier();
    EXPECT_EQ(f.find("[Tâche_"), std::string::npos);
    EXPECT_EQ(Valeur("Evenement_0", "Type"), "Tâche");
    EXPECT_EQ(Valeur("Evenement_0", "Message"), "Ancien message");   // pas vidée d'abord
    EXPECT_EQ(Valeur("Evenement_0", "Paramètres"), "/année 1996");
    // An empty result here means the key exists with no value; had it not been written, the
    // "<absente>" default would come back instead.
    EXPECT_EQ(Valeur("Evenement_1", "Paramètres"), "");   // clé absente : écrite vide
    EXPECT_EQ(Valeur("Evenement_1", "ModeLancement"), "");
    // Le fichier reste en Windows-1252.
    const std::string octets = *machine.profilsSimules.Fichier("Moniplex.ini");
    // The byte E2 is "â" in Windows-1252. The literal is split in two because "c" is a hexadecimal
    // digit and would otherwise be swallowed by the escape.
    EXPECT_NE(octets.find("Type=T\xE2"
                          "che"),
              std::string::npos);

    ASSERT_EQ(etat.Evenement.size(), 2u);
    // The same loading that converts must also read the result: the state already holds the two
    // former tasks as events, without a restart.
    const TEvenement& a = *etat.Evenement[0];
    EXPECT_EQ(a.Type, GenreEvenement::Tache);
    EXPECT_EQ(a.Nom, "Compta");
    EXPECT_EQ(a.Ligne, "C:\\COMPTA\\COMPTA.EXE");
    EXPECT_EQ(a.Param, "/année 1996");
    EXPECT_EQ(a.Rep, "C:\\COMPTA");
    EXPECT_EQ(a.Jour, JourEvenement::Lundi);
    EXPECT_EQ(a.Mois, MoisEvenement::Fevrier);
    EXPECT_EQ(a.Heure, "08:30");
    EXPECT_EQ(a.ModeLancement, 2);
    const TEvenement& b = *etat.Evenement[1];
    EXPECT_EQ(b.Type, GenreEvenement::Tache);
    EXPECT_EQ(b.Nom, "Sauvegarde rapide");
    // The empty Paramètres written by the conversion is read back as no parameter, and the empty
    // ModeLancement as 0.
    EXPECT_FALSE(b.Param);
    EXPECT_EQ(b.Jour, JourEvenement::Semaine);
    EXPECT_EQ(b.Mois, MoisEvenement::Tous);
    EXPECT_EQ(b.ModeLancement, 0);
    EXPECT_FALSE(etat.Config.Date);
    EXPECT_EQ(etat.Config.NombreDisques, 2);

    // Un second démarrage ne convertit plus rien.
    InterfaceEnregistreuse iu2;
    // A new state and a new recorder on the same machine: what they see can come only from the
    // file, as at a real restart. The write count is still 1, the one made by the conversion.
    TEtat etat2(machine, iu2);
    ChargerConfiguration(etat2);
    EXPECT_TRUE(iu2.Appels.empty());
    EXPECT_EQ(etat2.Evenement.size(), 2u);
    EXPECT_EQ(machine.profilsSimules.NombreEcritures, 1);
}

// 255 sections de chaque sorte : chargé en quelques millisecondes ;
// 255 alertes inconnues : 255 messages et un seul remplacement du fichier.
TEST_F(Chargement, FichierPlein) {
    std::ostringstream ini;
    ini << "[Config]\nNombreAvertissements=255\nNombreIcones=255\nNombreEvenements=255\n";
    // The number n runs through the values as well as the section names, so that checking the last
    // entry also proves that it was filled from its own section.
    for (int n = 0; n < 255; ++n) {
        ini << "[Avertissement_" << n << "]\nRessource=Disque\nSeuil=" << n
            << "\nUnité=Ko\nDisque=D\n";
        ini << "[Icone_" << n << "]\nNom=Icône " << n << "\nCommande=prog" << n << ".exe\nX=" << n
            << "\nY=" << n << "\n";
        // The remainder keeps the day between 1 and 31. For n = 254 the remainder of the division
        // by 31 is 6, hence day 7.
        ini << "[Evenement_" << n << "]\nType=Sauvegarde\nJour=" << (n % 31 + 1)
            << " du mois\nMois=Mars\nHeure=12:00\nSource=C:\\S" << n << "\nDestination=D:\\\n";
    }
    Poser(ini.str());
    const auto debut = std::chrono::steady_clock::now();
    ChargerConfiguration(etat);
    const auto duree = std::chrono::steady_clock::now() - debut;
    // This is elapsed time, not processor time, so the limit is set far above the few milliseconds
    // expected.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(duree).count(), 250);
    ASSERT_EQ(etat.Avertissement.size(), 255u);
    ASSERT_EQ(etat.Icones.size(), 255u);
    ASSERT_EQ(etat.Evenement.size(), 255u);
    EXPECT_EQ(etat.Avertissement[254]->Seuil, 254);
    EXPECT_EQ(etat.Icones[254]->Nom, "Icône 254");
    EXPECT_EQ(etat.Evenement[254]->Jour, JourDuMois(254 % 31 + 1));
    EXPECT_EQ(machine.profilsSimules.NombreEcritures, 0);

    // The worst case for removal: 255 sections to take out. The boxes are shown one by one, but
    // the file must be rewritten once and not 255 times.
    std::ostringstream inconnues;
    inconnues << "[Config]\nNombreAvertissements=255\n";
    for (int n = 0; n < 255; ++n) inconnues << "[Avertissement_" << n << "]\nRessource=cpu\n";
    PlateformeSimulee m;
    InterfaceEnregistreuse i;
    TEtat e(m, i);
    m.profilsSimules.PoserFichierUtf8("Moniplex.ini", inconnues.str());
    ChargerConfiguration(e);
    EXPECT_TRUE(e.Avertissement.empty());
    EXPECT_EQ(i.Nombre(GenreAppel::BoiteMessage), 255);
    EXPECT_EQ(m.profilsSimules.NombreEcritures, 1);
    EXPECT_EQ(m.profilsSimules.FichierUtf8("Moniplex.ini")->find("[Avertissement_"),
              std::string::npos);
}

// Conversion impossible à écrire : rien n'est annoncé comme traduit, le
// fichier reste entier, le reste se charge et le prochain essai reconvertit.
TEST_F(Chargement, ConversionEnLectureSeule) {
    std::ifstream in(std::string(MPX_FIXTURES) + "/configuration/ancienne.ini", std::ios::binary);
    ASSERT_TRUE(in);
    // A copy of the exact bytes, to be compared after the failed conversion.
    const std::string octets(std::istreambuf_iterator<char>(in), {});
    machine.profilsSimules.PoserFichier("Moniplex.ini", octets);
    // From here on the simulated store refuses to write, so the conversion can be worked out but
    // not saved.
    machine.profilsSimules.LectureSeule = true;
    ChargerConfiguration(etat);
    // The message that the file was translated depends on the write succeeding, and the failure
    // itself shows no box either.
    EXPECT_TRUE(iu.Appels.empty());
    EXPECT_EQ(machine.profilsSimules.Fichier("Moniplex.ini"), octets);
    // The ordinary settings do not depend on the conversion and must load even though it failed.
    EXPECT_FALSE(etat.Config.Date);
    EXPECT_EQ(etat.Config.NombreDisques, 2);

    // The same untouched file, now writable: the old count is still in it, so this attempt
    // converts, announces it and yields both events.
    machine.profilsSimules.LectureSeule = false;
    InterfaceEnregistreuse iu2;
    TEtat etat2(machine, iu2);
    ChargerConfiguration(etat2);
    EXPECT_EQ(iu2.Nombre(GenreAppel::BoiteMessage), 1);
    EXPECT_EQ(etat2.Evenement.size(), 2u);
}

// Les archiveurs par défaut sont ceux de la machine : « lha.exe »… sous
// Windows, les commandes du système sur un bureau Linux ; ce que l'une écrit
// avec son défaut, elle le relit tel quel, et un chemin donné reste.
TEST_F(Chargement, ArchiveursParDefautDeLaMachine) {
    // The four expected names follow the order Lha, Arj, PkZip, Rar, the same as in the comparison
    // below.
    struct Cas {
        bool linux;
        const char* ini;
        std::array<const char*, 4> attendus;
    };
    // PkZip is the one whose name changes altogether, from "pkzip.exe" to "zip". A value given in
    // the file wins even when it looks like the default of the other system: "rar.exe" stays on
    // Linux. With 99999, beyond the 65535 limit, the loading stops before the archivers are read,
    // yet they must still suit the machine.
    const Cas cas[] = {
        {false, "", {"lha.exe", "arj.exe", "pkzip.exe", "rar.exe"}},
        {true, "", {"lha", "arj", "zip", "rar"}},
        {true,
         "[Compresseurs]\nLha=/opt/lha/lha\nRar=rar.exe\n",
         {"/opt/lha/lha", "arj", "zip", "rar.exe"}},
        // Un entier fautif avant eux : ils gardent le défaut de la machine.
        {true, "[Config]\nRafraichissement=99999\n", {"lha", "arj", "zip", "rar"}},
        {false,
         "[Config]\nRafraichissement=99999\n",
         {"lha.exe", "arj.exe", "pkzip.exe", "rar.exe"}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(std::string(k.linux ? "Linux " : "Windows ") + k.ini);
        // Unlike the other tables, the same machine and state serve for all cases. The usages are
        // therefore set and the file removed before each loading, which must itself replace the
        // archivers left by the previous case.
        machine.Usages() = k.linux ? Usages::Linux() : Usages::Windows();
        machine.profilsSimules.SupprimerFichier("Moniplex.ini");
        // An empty text means no file at all, not an empty file.
        if (*k.ini) Poser(k.ini);
        ChargerConfiguration(etat);
        const TConfig& c = etat.Config;
        EXPECT_EQ((std::array<std::string, 4>{c.Lha, c.Arj, c.PkZip, c.Rar}),
                  (std::array<std::string, 4>{k.attendus[0], k.attendus[1], k.attendus[2],
                                              k.attendus[3]}));
        // Saving turns the default into an ordinary value in the file. Reading it again must give
        // the same text, neither adapted nor replaced a second time.
        SauverConfiguration(etat);
        EXPECT_EQ(Valeur("Compresseurs", "PkZip"), k.attendus[2]);
        ChargerConfiguration(etat);
        EXPECT_EQ(etat.Config.PkZip, k.attendus[2]);
        EXPECT_EQ(etat.Config.Lha, k.attendus[0]);
    }
}
