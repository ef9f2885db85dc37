// La session de l'hôte Linux par D-Bus, sur deux bus privés lancés par le
// test (l'un tient lieu de bus de session, l'autre de bus système), où de
// faux gestionnaires de session et un faux logind notent ce qu'on leur
// demande : le gestionnaire du bureau d'abord, logind seulement quand aucun
// n'est là ; un refus ne change rien ; un bus muet ou absent est un échec
// dit, sans jamais arrêter la boucle d'événements.
#include <gtest/gtest.h>

#include <QDBusError>
#include <QElapsedTimer>
#include <QTimer>
#include <optional>

#include "BusPrives.h"
#include "plateforme/linux/SessionLinuxQt.h"

namespace {

constexpr int Delai = 1000;   // ms ; le programme en prend 5000

class SessionLinux : public ::testing::Test {
protected:
    BusPrive session{QStringLiteral("essai-session-")};
    BusPrive systeme{QStringLiteral("essai-systeme-")};

    void SetUp() override {
        if (session.Adresse.isEmpty() || systeme.Adresse.isEmpty())
            GTEST_SKIP() << "dbus-daemon absent ou bus privé impossible";
    }

    ReglagesSessionLinux Reglages(const QString& bureau = {}) const {
        ReglagesSessionLinux r;
        r.AdresseSession = session.Adresse;
        r.AdresseSysteme = systeme.Adresse;
        r.IdSession = QStringLiteral("c7");
        r.Bureau = bureau;
        r.DelaiMs = Delai;
        return r;
    }

    // La demande, puis sa réponse ; l'appel lui-même rend la main aussitôt.
    static std::optional<ResultatSession> Demander(SessionLinuxQt& s, unsigned code,
                                                   int attente = 4 * Delai + 2000) {
        std::optional<ResultatSession> r;
        int rappels = 0;
        QElapsedTimer chrono;
        chrono.start();
        s.ExitWindows(code, [&](ResultatSession x) {
            r = x;
            ++rappels;
        });
        EXPECT_LT(chrono.elapsed(), 100) << "ExitWindows a attendu";
        TournerJusqua([&] { return r.has_value(); }, attente);
        // Une seule réponse, même quand la garde expire ensuite.
        TournerJusqua([] { return false; }, 50);
        EXPECT_LE(rappels, 1);
        return r;
    }
};

struct CasGestionnaire {
    const char* service;
    const char* chemin;
    unsigned code;
    const char* attendu;   // chemin interface.méthode(arguments)
    bool sansReponse;
};

// Chaque gestionnaire de session, seul sur le bus : la bonne méthode, les
// bons arguments ; logind n'est pas dérangé.
TEST_F(SessionLinux, ChaqueGestionnaireDeSession) {
    const CasGestionnaire cas[] = {
        {"org.gnome.SessionManager", "/org/gnome/SessionManager", 0x42,
         "/org/gnome/SessionManager org.gnome.SessionManager.Logout(1)", false},
        {"org.gnome.SessionManager", "/org/gnome/SessionManager", 0x43,
         "/org/gnome/SessionManager org.gnome.SessionManager.Reboot()", false},
        {"org.kde.Shutdown", "/Shutdown", 0x42, "/Shutdown org.kde.Shutdown.logout()", false},
        {"org.kde.Shutdown", "/Shutdown", 0x43, "/Shutdown org.kde.Shutdown.logoutAndReboot()",
         false},
        {"org.kde.LogoutPrompt", "/LogoutPrompt", 0x42, "/LogoutPrompt .promptLogout()", false},
        {"org.kde.LogoutPrompt", "/LogoutPrompt", 0x43, "/LogoutPrompt .promptReboot()", false},
        {"org.xfce.SessionManager", "/org/xfce/SessionManager", 0x42,
         "/org/xfce/SessionManager org.xfce.Session.Manager.Logout(false,true)", false},
        {"org.xfce.SessionManager", "/org/xfce/SessionManager", 0x43,
         "/org/xfce/SessionManager org.xfce.Session.Manager.Restart(true)", false},
        {"org.lxqt.session", "/LXQtSession", 0x42, "/LXQtSession org.lxqt.session.logout()", true},
        {"org.lxqt.session", "/LXQtSession", 0x43, "/LXQtSession org.lxqt.session.reboot()", true},
        {"org.mate.SessionManager", "/org/mate/SessionManager", 0x42,
         "/org/mate/SessionManager org.mate.SessionManager.Logout(1)", false},
        {"org.mate.SessionManager", "/org/mate/SessionManager", 0x43,
         "/org/mate/SessionManager org.mate.SessionManager.RequestReboot()", false},
    };
    FauxService logind;
    ASSERT_TRUE(logind.Publier(systeme.Connexion(), QStringLiteral("org.freedesktop.login1"),
                               QStringLiteral("/org/freedesktop/login1")));
    for (const CasGestionnaire& c : cas) {
        FauxService gestionnaire;
        gestionnaire.Muet = c.sansReponse;   // LXQt ne répond jamais
        QDBusConnection connexion = session.Connexion();
        ASSERT_TRUE(gestionnaire.Publier(connexion, QString::fromLatin1(c.service),
                                         QString::fromLatin1(c.chemin)));
        SessionLinuxQt s(Reglages());
        const auto r = Demander(s, c.code);
        ASSERT_TRUE(r) << c.attendu;
        EXPECT_EQ(r->Issue, IssueSession::Acceptee) << c.attendu << " : " << r->Raison;
        EXPECT_EQ(gestionnaire.Appels, QStringList{QString::fromLatin1(c.attendu)});
        connexion.unregisterService(QString::fromLatin1(c.service));
        connexion.unregisterObject(QString::fromLatin1(c.chemin));
    }
    EXPECT_TRUE(logind.Appels.isEmpty());
}

// Plusieurs gestionnaires : celui du bureau courant (XDG_CURRENT_DESKTOP),
// sinon le premier de la table.
TEST_F(SessionLinux, LeGestionnaireDuBureauCourant) {
    FauxService gnome, kde;
    ASSERT_TRUE(gnome.Publier(session.Connexion(), QStringLiteral("org.gnome.SessionManager"),
                              QStringLiteral("/org/gnome/SessionManager")));
    ASSERT_TRUE(kde.Publier(session.Connexion(), QStringLiteral("org.kde.Shutdown"),
                            QStringLiteral("/Shutdown")));
    {
        SessionLinuxQt s(Reglages(QStringLiteral("KDE")));
        ASSERT_TRUE(Demander(s, 0x42));
    }
    {
        SessionLinuxQt s(Reglages(QStringLiteral("ubuntu:GNOME")));
        ASSERT_TRUE(Demander(s, 0x43));
    }
    {
        SessionLinuxQt s(Reglages());
        ASSERT_TRUE(Demander(s, 0x42));
    }
    EXPECT_EQ(kde.Appels, QStringList{QStringLiteral("/Shutdown org.kde.Shutdown.logout()")});
    EXPECT_EQ(gnome.Appels,
              (QStringList{
                  QStringLiteral("/org/gnome/SessionManager org.gnome.SessionManager.Reboot()"),
                  QStringLiteral("/org/gnome/SessionManager org.gnome.SessionManager.Logout(1)")}));
}

// Aucun gestionnaire sur le bus de session : logind, sur le bus système.
TEST_F(SessionLinux, LogindQuandAucunGestionnaire) {
    FauxService logind;
    ASSERT_TRUE(logind.Publier(systeme.Connexion(), QStringLiteral("org.freedesktop.login1"),
                               QStringLiteral("/org/freedesktop/login1")));
    SessionLinuxQt s(Reglages());
    EXPECT_EQ(Demander(s, 0x42)->Issue, IssueSession::Acceptee);
    EXPECT_EQ(Demander(s, 0x43)->Issue, IssueSession::Acceptee);
    // Sans identifiant de session : celle de l'appelant.
    ReglagesSessionLinux r = Reglages();
    r.IdSession.clear();
    SessionLinuxQt sansId(r);
    EXPECT_EQ(Demander(sansId, 0x42)->Issue, IssueSession::Acceptee);
    EXPECT_EQ(
        logind.Appels,
        (QStringList{
            QStringLiteral(
                "/org/freedesktop/login1 org.freedesktop.login1.Manager.TerminateSession(c7)"),
            QStringLiteral("/org/freedesktop/login1 org.freedesktop.login1.Manager.Reboot(true)"),
            QStringLiteral("/org/freedesktop/login1/session/auto "
                           "org.freedesktop.login1.Session.Terminate()")}));

    // Pas de bus de session du tout : logind aussi.
    r = Reglages();
    r.AdresseSession.clear();
    SessionLinuxQt sansBus(r);
    EXPECT_EQ(Demander(sansBus, 0x43)->Issue, IssueSession::Acceptee);
    EXPECT_EQ(logind.Appels.size(), 4);
}

// Un refus (accès refusé, authentification abandonnée) ne change rien ;
// une autre erreur est un échec qui nomme qui l'a dite.
TEST_F(SessionLinux, RefusEtErreurs) {
    FauxService gnome;
    ASSERT_TRUE(gnome.Publier(session.Connexion(), QStringLiteral("org.gnome.SessionManager"),
                              QStringLiteral("/org/gnome/SessionManager")));
    SessionLinuxQt s(Reglages());
    gnome.Erreur = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
    EXPECT_EQ(Demander(s, 0x42)->Issue, IssueSession::Refusee);
    gnome.Erreur = QStringLiteral("org.gnome.SessionManager.NotInRunning");
    auto r = Demander(s, 0x42);
    EXPECT_EQ(r->Issue, IssueSession::Echec);
    EXPECT_NE(r->Raison.find("GNOME"), std::string::npos) << r->Raison;
    EXPECT_NE(r->Raison.find("NotInRunning"), std::string::npos) << r->Raison;
    // Un gestionnaire qui ne répond pas : échec au bout du délai.
    gnome.Erreur.clear();
    gnome.Muet = true;
    r = Demander(s, 0x43);
    EXPECT_EQ(r->Issue, IssueSession::Echec);
    EXPECT_NE(r->Raison.find("ne répond pas"), std::string::npos) << r->Raison;

    // Un code inconnu : rien ne part.
    const int avant = gnome.Appels.size();
    EXPECT_EQ(Demander(s, 0x44)->Issue, IssueSession::Echec);
    EXPECT_EQ(gnome.Appels.size(), avant);
}

// Personne à prier : aucun gestionnaire, logind absent ; puis plus de bus du
// tout. L'échec dit pourquoi, pour les deux bus.
TEST_F(SessionLinux, PersonneAPrier) {
    SessionLinuxQt s(Reglages());
    auto r = Demander(s, 0x42);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Issue, IssueSession::Echec);
    EXPECT_NE(r->Raison.find("aucun gestionnaire de session"), std::string::npos) << r->Raison;
    EXPECT_NE(r->Raison.find("logind n'est pas sur le bus système"), std::string::npos)
        << r->Raison;

    ReglagesSessionLinux rien = Reglages();
    rien.AdresseSession = QStringLiteral("unix:path=/nonexistent/bus");
    rien.AdresseSysteme = QStringLiteral("unix:abstract=/moniplex/inexistant");
    SessionLinuxQt sansBus(rien);
    r = Demander(sansBus, 0x43);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Issue, IssueSession::Echec);
    EXPECT_NE(r->Raison.find("pas de bus de session"), std::string::npos) << r->Raison;
    EXPECT_NE(r->Raison.find("bus système"), std::string::npos) << r->Raison;
}

// Bus muets (ils acceptent et ne parlent jamais) : la boucle d'événements
// tourne pendant toute l'attente (une vraie minuterie le montre), l'échec
// arrive après le délai et le dit ; ensuite un bon bus sert toujours (le
// module D-Bus de Qt n'a pas été retenu par le bus muet).
TEST_F(SessionLinux, BusMuets) {
    SocketMuette muette;
    ASSERT_TRUE(muette.Prete());
    int tops = 0;
    QTimer minuterie;
    QObject::connect(&minuterie, &QTimer::timeout, [&] { ++tops; });
    minuterie.start(50);

    struct Cas {
        bool sessionMuette;
        const char* raison;
    };
    for (const Cas c : {Cas{true, "Bus de session : le bus ne répond pas"},
                        Cas{false, "bus système : le bus ne répond pas"}}) {
        ReglagesSessionLinux r = Reglages();
        if (c.sessionMuette) r.AdresseSession = muette.Adresse();
        else r.AdresseSession.clear();
        r.AdresseSysteme = muette.Adresse();
        SessionLinuxQt s(r);
        tops = 0;
        QElapsedTimer chrono;
        chrono.start();
        const auto fin = Demander(s, 0x42);
        const qint64 duree = chrono.elapsed();
        ASSERT_TRUE(fin) << c.raison;
        EXPECT_EQ(fin->Issue, IssueSession::Echec);
        EXPECT_NE(fin->Raison.find(c.raison), std::string::npos) << fin->Raison;
        EXPECT_GE(duree, Delai - 50);
        EXPECT_LT(duree, 2 * Delai + 500);
        // 50 ms par top : la boucle n'a jamais été arrêtée (la moitié des
        // tops suffit, sur une machine chargée).
        EXPECT_GE(tops, duree / 100) << duree << " ms";
    }

    FauxService gnome;
    ASSERT_TRUE(gnome.Publier(session.Connexion(), QStringLiteral("org.gnome.SessionManager"),
                              QStringLiteral("/org/gnome/SessionManager")));
    SessionLinuxQt s(Reglages());
    EXPECT_EQ(Demander(s, 0x42)->Issue, IssueSession::Acceptee);
    EXPECT_EQ(gnome.Appels.size(), 1);
}

// Détruite avant la réponse, la session ne rappelle plus personne.
TEST_F(SessionLinux, DetruiteAvantLaReponse) {
    SocketMuette muette;
    ASSERT_TRUE(muette.Prete());
    ReglagesSessionLinux r = Reglages();
    r.AdresseSession = muette.Adresse();
    bool rappelee = false;
    {
        SessionLinuxQt s(r);
        s.ExitWindows(0x42, [&](ResultatSession) { rappelee = true; });
    }
    TournerJusqua([] { return false; }, 2 * Delai + 200);
    EXPECT_FALSE(rappelee);
}

}   // namespace
