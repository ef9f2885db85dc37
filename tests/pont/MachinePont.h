// Une machine simulée et le contexte que le pont reçoit.
#pragma once

#include "plateforme/simulee/PlateformeSimulee.h"
#include "pont/Pont32.h"
#include "support/InterfaceEnregistreuse.h"

struct MachinePont {
    explicit MachinePont(VersionSimulee v = VersionSimulee::Windows95) { s.Choisir(v); }
    // Le démarrage du programme : pont neuf, puis les quatre déclarations.
    void Demarrer() {
        InitialiserPont32(contexte);
        PreparerFonctions32(contexte);
    }

    PlateformeSimulee p;
    SystemeSimule& s = p.systemeSimule;
    InterfaceEnregistreuse iu;
    TContextePont contexte{p, iu};
};
