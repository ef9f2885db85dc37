// Bus D-Bus des tests : un démon privé (dbus-daemon --session), de faux
// services qui notent chaque appel reçu, et une socket muette (elle accepte
// les connexions et ne dit jamais rien).
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "support/RepertoireTemporaire.h"

// Un démon privé ; Adresse vide s'il n'a pu démarrer.
class BusPrive {
public:
    explicit BusPrive(const QString& nom) : nom_(nom) {
        const QString programme = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (programme.isEmpty()) return;
        demon_.start(programme, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                 QStringLiteral("--print-address")});
        if (!demon_.waitForStarted(5000) || !demon_.waitForReadyRead(5000)) return;
        Adresse = QString::fromLocal8Bit(demon_.readLine()).trimmed();
    }
    ~BusPrive() {
        for (const QString& c : connexions_) QDBusConnection::disconnectFromBus(c);
        demon_.kill();
        demon_.waitForFinished(5000);
    }

    // Une connexion du test à ce bus (côté services).
    QDBusConnection Connexion() {
        const QString nom = nom_ + QString::number(connexions_.size());
        connexions_ << nom;
        return QDBusConnection::connectToBus(Adresse, nom);
    }

    QString Adresse;

private:
    QString nom_;
    QProcess demon_;
    QStringList connexions_;
};

// Un faux service : chaque appel noté « chemin interface.méthode(arguments) » ;
// il répond, répond par une erreur, ou se tait.
class FauxService : public QDBusVirtualObject {
public:
    QStringList Appels;
    QString Erreur;      // nom d'erreur D-Bus à rendre
    bool Muet = false;   // aucune réponse (méthodes déclarées sans réponse)

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
        QStringList arguments;
        for (const QVariant& v : m.arguments()) arguments << v.toString();
        Appels << m.path() + u' ' + m.interface() + u'.' + m.member() + u'(' +
                      arguments.join(u',') + u')';
        if (Muet) return true;
        c.send(Erreur.isEmpty() ? m.createReply()
                                : m.createErrorReply(Erreur, QStringLiteral("refusé")));
        return true;
    }

    // Le nom pris sur une connexion à lui, l'objet à ce chemin.
    bool Publier(QDBusConnection c, const QString& nom, const QString& chemin) {
        return c.registerService(nom) &&
               c.registerVirtualObject(chemin, this, QDBusConnection::SubPath);
    }
};

// Socket Unix qui écoute sans jamais accepter ni parler : le noyau établit
// la connexion, personne ne répond.
class SocketMuette {
public:
    SocketMuette() : repertoire_("moniplex-bus-muet") {
        chemin_ = (repertoire_ / "muet").string();
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, chemin_.c_str(), sizeof a.sun_path - 1);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 64) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~SocketMuette() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Prete() const { return fd_ >= 0; }
    QString Adresse() const {
        return QStringLiteral("unix:path=") + QString::fromStdString(chemin_);
    }

private:
    RepertoireTemporaire repertoire_;
    std::string chemin_;
    int fd_ = -1;
};

// Fait tourner la boucle d'événements jusqu'à la condition, `ms` au plus.
inline bool TournerJusqua(const std::function<bool()>& condition, int ms) {
    QElapsedTimer chrono;
    chrono.start();
    while (!condition()) {
        if (chrono.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
