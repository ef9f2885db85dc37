// ExitWindows de l'hôte Linux, par D-Bus : d'abord le gestionnaire de session
// du bureau sur le bus de session (GNOME, KDE Plasma, Xfce, LXQt, MATE), pour
// que les programmes puissent enregistrer et s'y opposer comme à une
// déconnexion depuis le menu du bureau ; logind sur le bus système seulement
// quand aucun gestionnaire n'est là. 0x42 ferme la session, 0x43 redémarre.
//
// Rien n'attend sur le fil de la fenêtre : la conversation tient sur un fil
// à elle, jamais attendu (un bus muet peut la retenir sans fin, et le
// programme doit pouvoir finir quand même). Un bus n'est confié au module
// D-Bus de Qt qu'après avoir répondu à une première question, posée ici
// avec un délai : un bus muet figerait à jamais le fil unique de Qt qui
// ouvre toutes les connexions.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "plateforme/Plateforme.h"

struct ReglagesSessionLinux {
    QString AdresseSession;   // vide : aucun bus de session
    QString AdresseSysteme;
    QString IdSession;    // XDG_SESSION_ID ; vide : la session de l'appelant
    QString Bureau;       // XDG_CURRENT_DESKTOP, pour choisir parmi plusieurs
    int DelaiMs = 5000;   // par bus, pour répondre

    // Depuis l'environnement, avec les adresses par défaut de libdbus.
    static ReglagesSessionLinux DeLEnvironnement();
};

// Le bus (une adresse D-Bus, ses entrées séparées par « ; ») répond-il à
// une première question dans le délai ? Pour ne confier à Qt qu'un bus vivant.
bool BusRepond(const QString& adresses, int delaiMs);

class SessionLinuxQt : public ISession {
public:
    SessionLinuxQt() : SessionLinuxQt(ReglagesSessionLinux::DeLEnvironnement()) {}
    explicit SessionLinuxQt(ReglagesSessionLinux reglages);
    // Les demandes en cours ne rappellent plus personne.
    ~SessionLinuxQt() override;

    void ExitWindows(unsigned code, std::function<void(ResultatSession)> fin) override;

    struct Demande;

private:
    ReglagesSessionLinux reglages_;
    QObject contexte_;   // minuteries de garde, sur le fil de la fenêtre
    std::vector<std::shared_ptr<Demande>> enCours_;
};
