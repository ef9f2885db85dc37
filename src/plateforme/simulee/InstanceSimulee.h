// Instance unique de la machine simulée : le test dit si une autre copie
// du programme tourne déjà, ou pourquoi le verrou est inutilisable.
#pragma once

#include <string>

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

class InstanceSimulee : public IInstance {
public:
    explicit InstanceSimulee(PlateformeSimulee&) {}

    ResultatInstance AcquerirInstanceUnique() override {
        ++Demandes;
        if (!VerrouImpossible.empty()) return {IssueInstance::Impossible, VerrouImpossible};
        if (AutreInstanceLancee) return {IssueInstance::DejaLancee, {}};
        return {};
    }

    bool AutreInstanceLancee = false;
    std::string VerrouImpossible;   // non vide : raison rendue avec Impossible
    int Demandes = 0;
};
