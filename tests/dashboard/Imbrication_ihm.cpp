// Pour de vrai, hors écran : le tableau de bord rafraîchi chaque milliseconde
// lève une alarme qui reste ouverte ; les rafraîchissements continuent dans
// la boucle de la fenêtre modale, les compteurs comptent, et aucune seconde
// fenêtre ne s'ouvre.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <set>

#include "alerts/InterfaceQt.h"
#include "alerts/Message.h"
#include "config/Etat.h"
#include "dashboard/Monifrm.h"
#include "plateforme/simulee/PlateformeSimulee.h"

namespace {
std::vector<TMessageForm*> FenetresOuvertes() {
    std::vector<TMessageForm*> ouvertes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<TMessageForm*>(w); m && m->isVisible()) ouvertes.push_back(m);
    return ouvertes;
}
}   // namespace

TEST(Imbrication, UneSeuleAlarmePendantQueLesRafraichissementsContinuent) {
    PlateformeSimulee machine;
    machine.profilsSimules.PoserFichierUtf8(
        "Moniplex.ini",
        "[Config]\r\nRafraichissement=1\r\nRepeterAvertir=9999\r\nListeDisques=C\r\n"
        "NombreAvertissements=1\r\n[Avertissement_0]\r\nRessource=Système\r\nSeuil=10\r\n");
    machine.memoireSimulee.Ressources[0] = 5;   // sous le seuil dès le départ
    TInterfaceQt interface;
    TEtat etat(machine, interface);
    TMoniplexForm MoniplexForm(etat);

    std::set<TMessageForm*> vues;
    std::size_t auPlus = 0;
    QTimer sonde;
    sonde.setInterval(10);
    QObject::connect(&sonde, &QTimer::timeout, [&] {
        auto ouvertes = FenetresOuvertes();
        auPlus = std::max(auPlus, ouvertes.size());
        vues.insert(ouvertes.begin(), ouvertes.end());
    });
    sonde.start();

    int appels1 = 0, appels2 = 0;
    std::int32_t compteur1 = 0, compteur2 = 0;
    bool ouverteA2500 = false;
    QTimer::singleShot(1500, [&] {
        appels1 = machine.memoireSimulee.AppelsGetFreeSpace;
        compteur1 = etat.Avertissement.at(0)->Compteur;
    });
    QTimer::singleShot(2500, [&] {
        appels2 = machine.memoireSimulee.AppelsGetFreeSpace;
        compteur2 = etat.Avertissement.at(0)->Compteur;
        auto ouvertes = FenetresOuvertes();
        ouverteA2500 = ouvertes.size() == 1 && etat.MessageOuvert;
        machine.memoireSimulee.Ressources[0] = 90;   // la condition cesse
        for (TMessageForm* m : ouvertes) m->accept();
    });

    // L'alarme s'ouvre pendant la montre : show() rend la main à sa fermeture.
    MoniplexForm.show();
    QEventLoop boucle;
    QTimer::singleShot(300, &boucle, &QEventLoop::quit);
    boucle.exec();
    sonde.stop();
    MoniplexForm.close();

    EXPECT_TRUE(ouverteA2500);
    EXPECT_EQ(auPlus, 1u);
    EXPECT_EQ(vues.size(), 1u);
    // Au moins une centaine de rafraîchissements par seconde, fenêtre ouverte.
    EXPECT_GT(appels2 - appels1, 100);
    EXPECT_LT(compteur2, compteur1);
    EXPECT_FALSE(etat.MessageOuvert);
    ASSERT_FALSE(machine.sonsSimules.Joues.empty());
    EXPECT_EQ(machine.sonsSimules.Joues.size(), 1u);
}
