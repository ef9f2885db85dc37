// Service ISession de la machine simulée : note chaque demande d'ExitWindows
// et répond comme le test l'a réglé (un programme qui s'y oppose : refus).
#pragma once

#include <vector>

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

class SessionSimulee : public ISession {
public:
    explicit SessionSimulee(PlateformeSimulee&) {}

    bool ExitWindows(unsigned code) override {
        Demandes.push_back(code);
        return !Refuser;
    }

    std::vector<unsigned> Demandes;
    bool Refuser = false;
};
