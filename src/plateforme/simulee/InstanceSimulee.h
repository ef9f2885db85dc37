// Instance unique de la machine simulée : le test dit si une autre copie
// du programme tourne déjà.
#pragma once

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

class InstanceSimulee : public IInstance {
public:
    explicit InstanceSimulee(PlateformeSimulee&) {}

    bool AcquerirInstanceUnique() override {
        ++Demandes;
        return !AutreInstanceLancee;
    }

    bool AutreInstanceLancee = false;
    int Demandes = 0;
};
