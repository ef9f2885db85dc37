// Les fenêtres des icônes de lancement avec le vrai tableau de bord, hors
// écran : à leur place et dans la grille, les articles du menu d'outils,
// les montrées successives, le clavier rendu au tableau, le nouveau shell.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <memory>
#include <string>

#include "config/Profil.h"
#include "dashboard/Monifrm.h"
#include "icons/Icone.h"
#include "support/MachineSimulee.h"
#include "support/TableauIconesEssai.h"

namespace {

// Drives a real dashboard form over a simulated machine and checks its launch icon windows. Each
// test passes an INI text to Demarrer, which fills the simulated disk and profile, builds the form
// and shows it. The tests then act through mouse events and menu actions, and read results from
// the windows, from etat and from the simulated profile. In this text only Icone_0 has X and Y, so
// one start covers both a stored place and a computed one.
constexpr const char* DeuxIcones =
    "[Config]\nListeDisques=C\nNombreIcones=2\n"
    "[Icone_0]\nNom=Bloc-notes\nCommande=notepad.exe\nX=300\nY=200\n"
    "[Icone_1]\nNom=Calculatrice\nCommande=calc.exe\n";

class IconesDuTableau : public SurMachineSimulee {
protected:
    // Built on the inherited etat and released in TearDown, so the final window check runs while
    // the fixture is still alive.
    std::unique_ptr<TMoniplexForm> tableau;

    // The disk and profile are set before the form is constructed. A test that needs another
    // system version must choose it before this call.
    void Demarrer(const char* ini) {
        p.disquesSimules.DisqueDur('C', 300 * 1024 * 1024, 500 * 1024 * 1024);
        p.profilsSimules.PoserFichierUtf8("Moniplex.ini", ini);
        tableau = std::make_unique<TMoniplexForm>(etat);
        Montrer();
    }
    void Montrer() {
        tableau->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The pointer is still null if a test ends before Demarrer.
        if (tableau && tableau->OutilsMenu->isVisible()) tableau->OutilsMenu->hide();
        tableau.reset();
        EXPECT_TRUE(Fenetres().empty());   // parties avec le tableau
    }
    // Gives nullptr when the window is not a TIconeForm. The index is not checked here, so it must
    // be below the icon count.
    TIconeForm* Fenetre(int i) { return dynamic_cast<TIconeForm*>(etat.Icones[i]->Fenetre.get()); }
    QAction* Article(const char* nom) { return tableau->OutilsMenu->findChild<QAction*>(nom); }
    // The "<absente>" fallback keeps a missing key distinct from an empty value.
    std::string Valeur(const char* section, const char* cle) {
        return LireTexte(p.Profils(), section, cle, "<absente>");
    }
};

TEST_F(IconesDuTableau, DeuxIconesASaPlaceEtDansLaGrille) {
    Demarrer(DeuxIcones);
    ASSERT_EQ(Fenetres().size(), 2u);
    ASSERT_NE(Fenetre(0), nullptr);
    EXPECT_TRUE(Fenetre(0)->isVisible());
    EXPECT_EQ(Fenetre(0)->pos(), QPoint(300, 200));
    EXPECT_EQ(Fenetre(0)->Legende(), QStringLiteral("Bloc-notes"));
    // Sans place enregistrée : la première case du bas de l'écran (768).
    EXPECT_EQ(Fenetre(1)->pos(), QPoint(21, 768 - 72));
    EXPECT_TRUE(Fenetre(1)->isVisible());
    EXPECT_EQ(Fenetre(1)->Index(), 1);
    for (const char* nom : {"PositionnerMenu", "AlignerMenu", "EnregistrerMenu", "N1"}) {
        EXPECT_TRUE(Article(nom)->isVisible()) << nom;
        EXPECT_TRUE(Article(nom)->isEnabled()) << nom;
    }

    QTest::mouseDClick(Fenetre(1), Qt::LeftButton, Qt::NoModifier, QPoint(36, 20));
    ASSERT_EQ(p.lanceurSimule.Lancements.size(), 1u);
    EXPECT_EQ(p.lanceurSimule.Lancements[0].Fichier, "calc.exe");

    // Tirée, alignée, enregistrée.
    Fenetre(0)->move(160, 700);
    // Aligning moves the window from (160, 700) to (171, 696) and updates etat, while the profile
    // still holds 300.
    Article("AlignerMenu")->trigger();
    EXPECT_EQ(Fenetre(0)->pos(), QPoint(171, 768 - 72));
    EXPECT_EQ(etat.Icones[0]->X, 171);
    EXPECT_EQ(Valeur("Icone_0", "X"), "300");   // pas encore écrit
    // Moved after the alignment, so the save must record (500, 100) as it stands, off the grid.
    Fenetre(1)->move(500, 100);
    Article("EnregistrerMenu")->trigger();
    EXPECT_EQ(Valeur("Icone_0", "X"), "171");
    EXPECT_EQ(Valeur("Icone_0", "Y"), "696");
    EXPECT_EQ(Valeur("Icone_1", "X"), "500");
    EXPECT_EQ(Valeur("Icone_1", "Y"), "100");
    EXPECT_EQ(Valeur("Config", "NombreIcones"), "2");

    // Repositionner : chacune à sa place enregistrée.
    Fenetre(1)->move(10, 10);
    // Relies on the save above: (500, 100) is now the stored place.
    Article("PositionnerMenu")->trigger();
    EXPECT_EQ(Fenetre(1)->pos(), QPoint(500, 100));
    EXPECT_TRUE(iu.TextesBoites().empty());
}

TEST_F(IconesDuTableau, UneAutreMontreeNeDoublePasLesFenetres) {
    Demarrer(DeuxIcones);
    // Hiding first matters, since show() on a visible widget triggers no new showing.
    tableau->hide();
    Montrer();   // IconesModifiees toujours vrai : reconstruites
    EXPECT_EQ(Fenetres().size(), 2u);

    // Fenêtres faites inactives (dialogue des options), puis la montrée les rend actives.
    etat.IconesModifiees = false;
    tableau->hide();
    TIconeForm* avant = Fenetre(0);
    for (auto* f : Fenetres()) f->Activer(false);
    Montrer();
    // The same pointer shows that the window was kept, not rebuilt.
    EXPECT_EQ(Fenetre(0), avant);
    for (auto* f : Fenetres()) {
        EXPECT_TRUE(f->isEnabled());
    }
}

TEST_F(IconesDuTableau, UnClicRendLeClavierAuTableau) {
    Demarrer(DeuxIcones);
    TIconeForm* f = Fenetre(0);
    f->activateWindow();
    if (!QTest::qWaitForWindowActive(f)) GTEST_SKIP() << "activation indisponible hors écran";
    QTest::mouseClick(f, Qt::LeftButton, Qt::NoModifier, QPoint(36, 20));
    EXPECT_TRUE(QTest::qWaitForWindowActive(tableau.get()));
    EXPECT_TRUE(f->Selectionnee());
    // A single click selects without launching; the double click in the first test launches.
    EXPECT_TRUE(p.lanceurSimule.Lancements.empty());
}

TEST_F(IconesDuTableau, AucuneFenetreSousLeNouveauShell) {
    p.systemeSimule.Choisir(VersionSimulee::Windows95);
    Demarrer(DeuxIcones);
    // Empty even though the profile declares two icons.
    EXPECT_TRUE(etat.Icones.empty());
    EXPECT_TRUE(Fenetres().empty());
    for (const char* nom : {"PositionnerMenu", "AlignerMenu", "EnregistrerMenu", "N1"})
        EXPECT_FALSE(Article(nom)->isVisible()) << nom;
}

}   // namespace
