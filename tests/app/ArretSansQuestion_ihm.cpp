// SIGTERM (et la fin de session, qui passe par le même signal ArretDemande)
// ferme le tableau de bord sans question et n'écrit que la position, même
// quand « Ok » a laissé des réglages qui ne sont pas dans Moniplex.ini : le
// vrai signal, par le vrai gestionnaire du programme.
#include <csignal>

#include "app/SignauxArretQt.h"
#include "dashboard/BancQuitter.h"

namespace {

TEST_F(Quitter, SignalDArretNeDemandeRienNiNEcritLesReglages) {
    Ouvrir(true);
    Options("OkCmd", Ligne);
    TSignauxArret arret;
    QObject::connect(&arret, &TSignauxArret::ArretDemande, fenetre.get(),
                     [this] { fenetre->close(); });
    std::raise(SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !fenetre->isVisible(); }, 2000));
    EXPECT_TRUE(iu.DuGenre(GenreAppel::BoiteMessage).empty());
    EXPECT_EQ(Fichier().find("ModeMoniplex=Ligne"), std::string::npos);
    EXPECT_NE(Fichier().find("[MoniplexWindow]"), std::string::npos);
    EXPECT_EQ(iu.Terminaisons, 1);
}

}   // namespace
