// Onglet « Afficher » : cases des jauges, choix et texte des unités.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "MachineOptions.h"
#include "dialogs/OngletAfficher.h"

namespace {

using Afficher = SurOptions;

// Checks the display tab's logic without any window, through the values object c and the settings
// etat. Ouvrir and RemplirAfficher fill c from the settings, the handlers act on c as the controls
// would, and AppliquerAfficher writes c back to etat. The tests cover the gauge boxes of the fixed
// lines, the trip of each setting to its box and back, and the drive letters with their total
// line.
TEST_F(Afficher, JaugeInactiveGardeSaCocheEtEstAppliquee) {
    etat.Config.Gdi = false;
    Ouvrir();
    const TCasesLigne& gdi = c.CasesLigne(LigneFixe::Gdi);
    TCasesLigne& sys = c.CasesLigne(LigneFixe::Sys);
    EXPECT_FALSE(gdi.Jauge.Actif);
    EXPECT_TRUE(gdi.Jauge.Coche);
    ASSERT_TRUE(sys.Montree[0].Coche && sys.Jauge.Actif && sys.Jauge.Coche);
    sys.Montree[0].Coche = false;
    ActiverJauge(sys.Montree[0], sys.Jauge);
    EXPECT_FALSE(sys.Jauge.Actif);
    EXPECT_TRUE(sys.Jauge.Coche);
    AppliquerAfficher(c, etat);
    EXPECT_FALSE(etat.Config.Sys);
    EXPECT_TRUE(etat.Config.JaugeSys);
    EXPECT_TRUE(etat.Config.JaugeGdi);
}

// Chaque réglage d'une ligne fixe (montrée, jauge) va à sa propre case au
// remplissage et en revient à l'application, sans toucher aux autres.
TEST_F(Afficher, ChaqueReglageDeLigneVaASaCaseEtEnRevient) {
    // Goes through the table of fixed lines, so a line added there is covered without changing
    // this test. Settings are member pointers, each paired with the box that must hold it; entries
    // without a setting are skipped.
    for (const TDescriptionLigne& d : LignesFixes) {
        TCasesLigne& cases = c.CasesLigne(d.Ligne);
        std::vector<std::pair<bool TConfig::*, TCase*>> reglages;
        for (std::size_t i = 0; i < d.Montree.size(); ++i)
            if (d.Montree[i].Reglage)
                reglages.emplace_back(d.Montree[i].Reglage, &cases.Montree[i]);
        if (d.Jauge) reglages.emplace_back(d.Jauge, &cases.Jauge);
        for (const auto& [reglage, laCase] : reglages) {
            const TConfig depart;
            etat.Config = depart;
            // Flips one setting away from its default, so a box wired to another setting would be
            // found still at its default value.
            etat.Config.*reglage = !(depart.*reglage);
            c = TValeursOptions();
            RemplirAfficher(c, etat);
            EXPECT_EQ(laCase->Coche, !(depart.*reglage)) << d.Controles;
            // The settings go back to their defaults before applying, so the flipped value can
            // only come from the box.
            etat.Config = depart;
            AppliquerAfficher(c, etat);
            TConfig attendu = depart;
            attendu.*reglage = !(depart.*reglage);
            // Applying also recomputes these two disk fields, so they are taken from the result
            // and left out of the comparison.
            attendu.AfficherDisques = etat.Config.AfficherDisques;
            attendu.NombreDisques = etat.Config.NombreDisques;
            EXPECT_EQ(etat.Config, attendu) << d.Controles;
        }
    }
}

// Le texte des unités appliqué : majuscules rendues à la zone, une case
// par lettre, le total en tête, et plus de total sans lettre.
TEST_F(Afficher, TexteDesDisquesAppliqueEnCases) {
    struct Cas {
        const char* texte;
        bool total;
        const char* texteApres;
        std::vector<int> lecteurs;
        bool afficher;
        bool totalApres;
    };
    // Drives are numbered from A = 1, with 0 for the total: « c d » with the total gives 0, 3, 4.
    // In the fifth case the digit, the accented letter and the punctuation stay in the text but
    // give no line, so 26 for Z is alone.
    const Cas cas[] = {
        {"c d ", true, "C D ", {0, 3, 4}, true, true},
        {"c d ", false, "C D ", {3, 4}, true, false},
        {"C C ", false, "C C ", {3, 3}, true, false},   // deux fois la même : deux lignes
        {"", true, "", {0}, false, false},              // le total reste compté
        {"1,é;z", false, "1,é;Z", {26}, true, false},
        {"", false, "", {}, false, false},
    };
    for (const Cas& k : cas) {
        c.DisqueBox.Texte = k.texte;
        c.TotalCheck.Coche = k.total;
        AppliquerAfficher(c, etat);
        EXPECT_EQ(c.DisqueBox.Texte, k.texteApres) << k.texte;
        EXPECT_EQ(Lecteurs(), k.lecteurs) << k.texte;
        EXPECT_EQ(etat.Config.AfficherDisques, k.afficher) << k.texte;
        EXPECT_EQ(etat.Config.TotalDisque, k.totalApres) << k.texte;
        EXPECT_EQ(etat.LignesDisques[27].Lecteur, 0);
    }
}

TEST_F(Afficher, LecteursDuChoixAvecLeurGenre) {
    p.disquesSimules.LecteurCederom('E', 600 * 1024 * 1024);
    p.disquesSimules.DisqueMemoire('F', 1024, 2048);
    Ouvrir();
    EXPECT_EQ(c.DriveBox.Lignes,
              (std::vector<std::string>{"A: Disque amovible", "C: Disque dur", "D: Disque réseau",
                                        "E: Cédérom", "F: Disque mémoire"}));
    // The selection counts from 0, so 1 is drive C, although A comes first in the list.
    EXPECT_EQ(c.DriveBox.Selection, 1);
}

TEST_F(Afficher, AjouterEtSupprimerUnDisque) {
    Disques("C");
    Ouvrir();
    ASSERT_EQ(c.DisqueBox.Texte, "C ");
    ChoisirLecteur('C');
    AjouterDisqueCmdClick(c, etat);
    EXPECT_EQ(iu.TextesBoites(), std::vector<std::string>{"Ce disque est déjà définit."});
    EXPECT_EQ(iu.Appels.back().Drapeaux, Boite::OK | Boite::IconeExclamation);
    EXPECT_EQ(c.DisqueBox.Texte, "C ");
    ChoisirLecteur('D');
    SupprimerDisqueCmdClick(c);   // absent : rien
    EXPECT_EQ(c.DisqueBox.Texte, "C ");
    AjouterDisqueCmdClick(c, etat);
    EXPECT_EQ(c.DisqueBox.Texte, "C D ");
    ChoisirLecteur('C');
    SupprimerDisqueCmdClick(c);
    EXPECT_EQ(c.DisqueBox.Texte, "D ");
    // One message in all: the duplicate C was announced, while removing the absent D said nothing.
    EXPECT_EQ(iu.TextesBoites().size(), 1u);
}

// Vidé par le bouton, le total coché : « Ok » n'en garde que la ligne.
TEST_F(Afficher, DisquesVidesParLeBoutonAvecLeTotal) {
    etat.Config.TotalDisque = true;
    Disques("C");
    Ouvrir();
    ASSERT_TRUE(c.TotalCheck.Coche);
    // No drive is chosen beforehand: the removal relies on the selection made when the tab was
    // filled.
    SupprimerDisqueCmdClick(c);
    EXPECT_EQ(c.DisqueBox.Texte, "");
    EXPECT_TRUE(c.TotalCheck.Actif);   // les boutons n'y touchent pas
    AppliquerAfficher(c, etat);
    EXPECT_FALSE(etat.Config.TotalDisque);
    // The count is 1 and not 0 because the total line is still counted, even though the total
    // setting itself has been turned off.
    EXPECT_EQ(etat.Config.NombreDisques, 1);
}

TEST_F(Afficher, QuitterLaZoneVideFermeLeTotal) {
    Ouvrir();
    c.TotalCheck.Coche = true;
    c.DisqueBox.Texte = "";
    DisqueBoxExit(c);
    EXPECT_FALSE(c.TotalCheck.Coche);
    EXPECT_FALSE(c.TotalCheck.Actif);
    // Any text opens the total box again, but its check mark does not come back: the earlier state
    // is lost when the box is left empty.
    c.DisqueBox.Texte = "x";
    DisqueBoxExit(c);
    EXPECT_TRUE(c.TotalCheck.Actif);
    EXPECT_FALSE(c.TotalCheck.Coche);
}

}   // namespace
