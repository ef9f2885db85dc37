// Le tableau de bord montre les icônes dont le fichier d'image est abîmé
// (tests/support/IconesAbimees.h) avec une image de repli, sans attendre.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <memory>

#include "dashboard/Monifrm.h"

#include "support/IconesAbimees.h"

namespace {

namespace fs = std::filesystem;

// Le tableau de bord se montre avec toutes ses icônes, chacune avec une
// image de 32 pixels, et sans attendre le tube ni /dev/zero.
TEST_F(IconesAbimees, LeTableauDeBordLesMontreSansAttendre) {
    p.disquesSimules.DisqueDur('C', 300 * 1024 * 1024, 500 * 1024 * 1024);
    p.profilsSimules.PoserFichierUtf8("Moniplex.ini", Configuration());
    GardeTube garde(Chemin("tube.png"));
    QElapsedTimer duree;
    duree.start();
    auto tableau = std::make_unique<TMoniplexForm>(etat);
    tableau->show();
    QCoreApplication::processEvents();
    EXPECT_LT(duree.elapsed(), 1500);
    ASSERT_EQ(etat.Icones.size(), fichiers.size());
    for (std::size_t i = 0; i < fichiers.size(); ++i) {
        auto* f = dynamic_cast<TIconeForm*>(etat.Icones[i]->Fenetre.get());
        ASSERT_NE(f, nullptr) << fichiers[i];
        EXPECT_TRUE(f->isVisible()) << fichiers[i];
        EXPECT_EQ(f->Apercu().deviceIndependentSize().toSize(), QSize(32, 32)) << fichiers[i];
    }
    // Le fichier absent et le lien en boucle : l'image du programme.
    const QImage programme = IconeDuProgramme().pixmap(QSize(32, 32), 1.0).toImage();
    for (std::size_t i : {5u, 6u})
        EXPECT_EQ(dynamic_cast<TIconeForm*>(etat.Icones[i]->Fenetre.get())
                      ->Image()
                      .pixmap(QSize(32, 32), 1.0)
                      .toImage(),
                  programme)
            << fichiers[i];
    EXPECT_TRUE(iu.TextesBoites().empty());
    tableau.reset();
}

}   // namespace
