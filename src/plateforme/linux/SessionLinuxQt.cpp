#include "plateforme/linux/SessionLinuxQt.h"

#include <QDBusMessage>
#include <QVariant>

namespace {
const QString Service = QStringLiteral("org.freedesktop.login1");
const QString Gestionnaire = QStringLiteral("org.freedesktop.login1.Manager");
const QString CheminGestionnaire = QStringLiteral("/org/freedesktop/login1");
}   // namespace

bool SessionLinuxQt::ExitWindows(unsigned code) {
    if (!bus_) bus_ = QDBusConnection::systemBus();
    if (!bus_->isConnected()) return false;
    QDBusMessage message;
    if (code == 0x42) {
        // Notre session ; sans identifiant connu, celle de l'appelant.
        if (!idSession_.isEmpty()) {
            message = QDBusMessage::createMethodCall(Service, CheminGestionnaire, Gestionnaire,
                                                     QStringLiteral("TerminateSession"));
            message << idSession_;
        } else {
            message = QDBusMessage::createMethodCall(
                Service, QStringLiteral("/org/freedesktop/login1/session/auto"),
                QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Terminate"));
        }
    } else if (code == 0x43) {
        message = QDBusMessage::createMethodCall(Service, CheminGestionnaire, Gestionnaire,
                                                 QStringLiteral("Reboot"));
        message << QVariant(true);   // interactif : polkit peut demander
    } else {
        return false;
    }
    // Sans attendre : polkit peut laisser la question ouverte longtemps, et
    // la fenêtre ne doit pas se figer.
    message.setInteractiveAuthorizationAllowed(true);
    return bus_->send(message);
}
