// Fermer la session et redémarrer depuis le menu d'outils du tableau de bord,
// avec la session de l'hôte Linux sur des bus privés : la confirmation, la
// demande au gestionnaire de session, et la boîte quand personne n'a pu être
// prié, les rafraîchissements continuant pendant l'attente.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <memory>

#include "BusPrives.h"
#include "config/Etat.h"
#include "dashboard/Monifrm.h"
#include "dashboard/Outils.h"
#include "plateforme/linux/SessionLinuxQt.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "support/InterfaceEnregistreuse.h"

namespace {

constexpr int Delai = 1000;

// La machine simulée, la session de l'hôte branchée à la place de la sienne.
class PlateformeEssai : public PlateformeSimulee {
public:
    void BrancherSession(ISession& s) { session_ = &s; }
};

class SessionTableau : public ::testing::Test {
protected:
    PlateformeEssai p;
    InterfaceEnregistreuse iu;
    TEtat etat{p, iu};
    std::unique_ptr<TMoniplexForm> fenetre;

    void SetUp() override {
        p.disquesSimules.DisqueDur('C', 300 * 1024 * 1024, 500 * 1024 * 1024);
        p.profilsSimules.PoserFichierUtf8("Moniplex.ini",
                                          "[Config]\r\nListeDisques=C\r\nRafraichissement=50\r\n");
        fenetre = std::make_unique<TMoniplexForm>(etat);
        fenetre->show();
        QCoreApplication::sendPostedEvents();
        iu.Effacer();
    }
    void Declencher(const char* article) {
        iu.Reponses.push_back(Bouton::OK);
        QAction* a = fenetre->OutilsMenu->findChild<QAction*>(QString::fromLatin1(article));
        ASSERT_NE(a, nullptr) << article;
        QElapsedTimer chrono;
        chrono.start();
        a->trigger();
        EXPECT_LT(chrono.elapsed(), 100) << "la commande a attendu le bus";
    }
};

// Bus de session et bus système muets : la boîte vient après le délai, et
// le tableau de bord s'est rafraîchi tout du long.
TEST_F(SessionTableau, BusMuetsBoiteApresLeDelai) {
    SocketMuette muette;
    ASSERT_TRUE(muette.Prete());
    ReglagesSessionLinux r;
    r.AdresseSession = r.AdresseSysteme = muette.Adresse();
    r.DelaiMs = Delai;
    SessionLinuxQt session(r);
    p.BrancherSession(session);

    QElapsedTimer chrono;
    chrono.start();
    Declencher("QuitterWindowsMenu");
    const int avant = p.memoireSimulee.AppelsGetFreeSpace;
    ASSERT_TRUE(TournerJusqua([&] { return iu.Appels.size() >= 2; }, 4 * Delai + 2000));
    const qint64 duree = chrono.elapsed();
    EXPECT_GE(duree, Delai - 50);
    EXPECT_GE(p.memoireSimulee.AppelsGetFreeSpace - avant, duree / 50 / 2) << duree << " ms";
    const AppelIU& boite = iu.Appels[1];
    EXPECT_EQ(boite.Genre, GenreAppel::BoiteMessage);
    EXPECT_EQ(boite.Titre, etat.TitreProgramme);
    EXPECT_EQ(boite.Drapeaux, Boite::OK | Boite::IconeExclamation);
    EXPECT_EQ(boite.Texte.rfind(std::string(EchecRedemarrer) + "\r", 0), 0u) << boite.Texte;
    EXPECT_NE(boite.Texte.find("ne répond pas"), std::string::npos) << boite.Texte;
    EXPECT_TRUE(fenetre->isVisible());
}

// Le gestionnaire de session est prié, aucune boîte de plus ; annulé,
// personne ne l'est.
TEST_F(SessionTableau, GestionnairePrieApresConfirmation) {
    BusPrive bus(QStringLiteral("essai-tableau-"));
    if (bus.Adresse.isEmpty()) GTEST_SKIP() << "dbus-daemon absent";
    FauxService gnome;
    ASSERT_TRUE(gnome.Publier(bus.Connexion(), QStringLiteral("org.gnome.SessionManager"),
                              QStringLiteral("/org/gnome/SessionManager")));
    ReglagesSessionLinux r;
    r.AdresseSession = bus.Adresse;
    r.DelaiMs = Delai;
    SessionLinuxQt session(r);
    p.BrancherSession(session);

    Declencher("RelancerWindowsMenu");
    ASSERT_TRUE(TournerJusqua([&] { return !gnome.Appels.isEmpty(); }, 2 * Delai));
    TournerJusqua([] { return false; }, 200);
    EXPECT_EQ(gnome.Appels, QStringList{QStringLiteral(
                                "/org/gnome/SessionManager org.gnome.SessionManager.Logout(1)")});
    EXPECT_EQ(iu.Appels.size(), 1u);

    iu.Effacer();
    iu.Reponses.push_back(Bouton::Annuler);
    fenetre->OutilsMenu->findChild<QAction*>(QStringLiteral("QuitterWindowsMenu"))->trigger();
    TournerJusqua([] { return false; }, 200);
    EXPECT_EQ(gnome.Appels.size(), 1);
}

// La machine simulée qui ne peut prier personne : la même boîte, sa raison.
TEST_F(SessionTableau, EchecDeLaMachineSimulee) {
    p.sessionSimulee.Echec = "Aucun bus.";
    Declencher("RelancerWindowsMenu");
    ASSERT_EQ(iu.Appels.size(), 2u);
    EXPECT_EQ(iu.Appels[1].Texte, std::string(EchecFermerSession) + "\rAucun bus.");
    EXPECT_EQ(p.sessionSimulee.Demandes, std::vector<unsigned>{0x42});
}

}   // namespace
