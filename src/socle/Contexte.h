// Le contexte que voient les couches du bas : la machine, l'interface
// utilisateur et le titre des boîtes. Le pont y ajoute son état
// (pont/Pont32.h), et l'état entier du processus (config/Etat.h) en dérive.
#pragma once

#include <string>

#include "plateforme/Plateforme.h"
#include "socle/InterfaceUtilisateur.h"

struct TContexte {
    TContexte(Plateforme& plateforme, IInterfaceUtilisateur& interface)
        : P(plateforme), IU(interface) {}

    Plateforme& P;
    IInterfaceUtilisateur& IU;

    std::string TitreProgramme = "Moniplex";
    std::string TexteAPropos;
};
