// Le contexte que voient les couches du bas : la machine, l'interface
// utilisateur, le titre des boîtes et l'état du pont 32 bits. L'état
// entier du processus (config/Etat.h) en dérive.
#pragma once

#include <memory>
#include <string>

#include "plateforme/Plateforme.h"
#include "socle/InterfaceUtilisateur.h"

struct TPont32;

struct TContexte {
    TContexte(Plateforme& plateforme, IInterfaceUtilisateur& interface)
        : P(plateforme), IU(interface) {}

    Plateforme& P;
    IInterfaceUtilisateur& IU;

    // Décidé au démarrage, pour toute la durée du programme.
    bool Pont32Indisponible = false;
    // Le pont 32 bits (pont/Pont32.h), créé par InitialiserPont32 ; un
    // pointeur partagé se contente ici d'un type incomplet.
    std::shared_ptr<TPont32> Pont32;

    std::string TitreProgramme = "Moniplex";
    std::string TexteAPropos;
};
