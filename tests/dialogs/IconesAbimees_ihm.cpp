// L'onglet « Icones » montre puis garde l'image des icônes dont le fichier
// est abîmé (tests/support/IconesAbimees.h), sans attendre.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "dialogs/Options.h"

#include "support/IconesAbimees.h"

namespace {

namespace fs = std::filesystem;

// L'onglet « Icones » : chaque icône choisie montre son image (ou rien),
// et « Garder l'image de l'icone » écrit un fichier .ICO de l'image
// montrée ou répond « Image de l'icone indéfinie. », sans attendre.
TEST_F(IconesAbimees, LOngletLesMontreEtLesGarde) {
    TableauEssai tableau;
    for (std::size_t i = 0; i < fichiers.size(); ++i) {
        auto icone = std::make_unique<TIcone>();
        AffecterTexte(*icone, ChampTexte::Nom, "Icone " + std::to_string(i));
        AffecterTexte(*icone, ChampTexte::Ligne, "prog");
        AffecterTexte(*icone, ChampTexte::FichierIcone, fichiers[i]);
        etat.Icones.push_back(std::move(icone));
    }
    TCouturesOptions k;
    k.Polices = [] { return std::vector<std::string>{"DejaVu Sans"}; };
    k.Tableau = &tableau;
    GardeTube garde(Chemin("tube.png"));
    TOptionsForm f(etat, k);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.PageControl->setCurrentIndex(5);
    QCoreApplication::processEvents();
    for (std::size_t i = 0; i < fichiers.size(); ++i) {
        SCOPED_TRACE(fichiers[i]);
        iu.Effacer();
        QElapsedTimer duree;
        duree.start();
        QListWidget* liste = f.IconList;
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualItemRect(liste->item(int(i))).center());
        QTest::mouseClick(f.GarderCmd, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_LT(duree.elapsed(), 1000);
        const std::string garde = *(*f.Dialogue().TempIcone)[i]->FichierIcone;
        if (iu.TextesBoites().empty()) {
            EXPECT_EQ(fs::path(garde).extension(), ".ICO");
            EXPECT_TRUE(p.fichiersSimules.LireFichier(garde).has_value());
        } else {
            EXPECT_EQ(iu.TextesBoites(), std::vector<std::string>{"Image de l'icone indéfinie."});
            EXPECT_EQ(garde, fichiers[i]);
        }
    }
    f.reject();
}

}   // namespace
