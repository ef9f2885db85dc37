// La session de l'hôte Linux par D-Bus, sur un bus privé lancé par le test
// où un faux logind note les demandes : 0x42 termine la session, 0x43
// redémarre (interactif), un autre code n'envoie rien, un refus ne change
// rien.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "plateforme/linux/SessionLinuxQt.h"

namespace {

// Le faux logind : les deux méthodes que Moniplex appelle.
class FauxLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    // Calls in arrival order, refused ones included, since Noter adds the entry before it looks at
    // Refuser.
    QStringList Appels;
    bool Refuser = false;

public slots:
    void TerminateSession(const QString& id) { Noter(QStringLiteral("TerminateSession ") + id); }
    void Reboot(bool interactif) {
        Noter(QStringLiteral("Reboot ") +
              (interactif ? QStringLiteral("oui") : QStringLiteral("non")));
    }

private:
    // sendErrorReply comes from QDBusContext and has meaning only while a D-Bus call is being
    // served, so this must be reached from a slot the bus invoked.
    void Noter(const QString& appel) {
        Appels << appel;
        if (Refuser) sendErrorReply(QDBusError::AccessDenied, QStringLiteral("refusé"));
    }
};

// Runs a private dbus-daemon for each test and publishes the fake on the connection named
// "serveur"; the tested session uses a second one, "client". The fake lives in the test's own
// thread, so its slots run only while that thread processes events.
class SessionLinux : public ::testing::Test {
protected:
    QProcess demon;
    QString adresse;
    FauxLogind logind;

    void SetUp() override {
        const QString programme = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (programme.isEmpty()) GTEST_SKIP() << "dbus-daemon absent";
        // --nofork keeps the daemon as our direct child, so that kill() in TearDown reaches it.
        // --print-address makes it write its address on standard output, where the first line is
        // read below.
        demon.start(programme, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address")});
        if (!demon.waitForStarted(5000) || !demon.waitForReadyRead(5000))
            GTEST_SKIP() << "bus privé impossible";
        adresse = QString::fromLocal8Bit(demon.readLine()).trimmed();
        QDBusConnection serveur = QDBusConnection::connectToBus(adresse, QStringLiteral("serveur"));
        ASSERT_TRUE(serveur.isConnected());
        ASSERT_TRUE(serveur.registerService(QStringLiteral("org.freedesktop.login1")));
        ASSERT_TRUE(serveur.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind,
                                           QDBusConnection::ExportAllSlots));
    }
    void TearDown() override {
        // Qt keeps connections by name for the whole process: left in place, "client" and
        // "serveur" would be handed back to a later test still tied to this dead bus.
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("serveur"));
        demon.kill();
        demon.waitForFinished(5000);
    }
    // Serves the fake until n calls have arrived or 5 s have passed. A timeout is not reported
    // here; the caller's comparison of Appels shows it.
    void AttendreAppels(int n) {
        QElapsedTimer chrono;
        chrono.start();
        while (logind.Appels.size() < n && chrono.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

TEST_F(SessionLinux, DemandesALogind) {
    SessionLinuxQt session(QDBusConnection::connectToBus(adresse, QStringLiteral("client")),
                           QStringLiteral("c7"));
    EXPECT_TRUE(session.ExitWindows(0x42));
    EXPECT_TRUE(session.ExitWindows(0x43));
    EXPECT_FALSE(session.ExitWindows(0x44));
    AttendreAppels(2);
    EXPECT_EQ(logind.Appels,
              (QStringList{QStringLiteral("TerminateSession c7"), QStringLiteral("Reboot oui")}));

    // Refusé (polkit, un autre programme) : la demande part, rien ne casse.
    logind.Refuser = true;
    // Still true although logind refuses: the result does not carry logind's answer.
    EXPECT_TRUE(session.ExitWindows(0x43));
    AttendreAppels(3);
    EXPECT_EQ(logind.Appels.size(), 3);
}

TEST(SessionLinuxSansBus, RienNePart) {
    SessionLinuxQt session(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"),
                                                         QStringLiteral("aucun")),
                           QString());
    // 0x42 is a known code, so the false result comes from the connection that could not be
    // opened.
    EXPECT_FALSE(session.ExitWindows(0x42));
    QDBusConnection::disconnectFromBus(QStringLiteral("aucun"));
}

}   // namespace

#include "SessionLinux_ihm.moc"
