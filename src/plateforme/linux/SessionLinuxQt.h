// ExitWindows de l'hôte Linux, par logind sur le bus système : 0x42 termine
// la session du bureau (« relancer Windows »), 0x43 redémarre l'ordinateur.
// Les demandes sont interactives, pour que polkit puisse demander un mot
// de passe ; un refus ou une erreur ne change rien.
#pragma once

#include <QDBusConnection>
#include <QString>
#include <optional>

#include "plateforme/Plateforme.h"

class SessionLinuxQt : public ISession {
public:
    // Le bus système, joint à la première demande seulement (rien au
    // démarrage) ; les tests passent un bus à eux.
    SessionLinuxQt() : idSession_(QString::fromLocal8Bit(qgetenv("XDG_SESSION_ID"))) {}
    SessionLinuxQt(QDBusConnection bus, QString idSession)
        : bus_(std::move(bus)), idSession_(std::move(idSession)) {}

    // Vrai quand la demande est partie ; la réponse (accord, refus de polkit
    // ou d'un autre programme) vient plus tard et n'est pas attendue.
    bool ExitWindows(unsigned code) override;

private:
    std::optional<QDBusConnection> bus_;
    QString idSession_;
};
