// La machine simulée, l'interface qui enregistre et l'état du processus qui
// les relie : pour les tests de la configuration et du dessus (l'état est
// dans config).
#pragma once

#include <gtest/gtest.h>

#include "config/Etat.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "support/InterfaceEnregistreuse.h"

struct MachineSimulee {
    PlateformeSimulee p;
    InterfaceEnregistreuse iu;
    TEtat etat{p, iu};

    MachineSimulee() = default;
    // L'état tient la machine et l'interface par référence.
    MachineSimulee(const MachineSimulee&) = delete;
    MachineSimulee& operator=(const MachineSimulee&) = delete;
};

// Banc GoogleTest sur une machine neuve à chaque test.
class SurMachineSimulee : public ::testing::Test, protected MachineSimulee {};
