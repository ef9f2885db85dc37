// Service ISession de la machine simulée : note chaque demande d'ExitWindows
// et répond aussitôt comme le test l'a réglé (un programme qui s'y oppose :
// refus ; une raison d'échec : personne n'a pu être prié).
#pragma once

#include <string>
#include <vector>

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

class SessionSimulee : public ISession {
public:
    explicit SessionSimulee(PlateformeSimulee&) {}

    void ExitWindows(unsigned code, std::function<void(ResultatSession)> fin) override {
        Demandes.push_back(code);
        ResultatSession r;
        if (!Echec.empty()) r = {IssueSession::Echec, Echec};
        else if (Refuser) r.Issue = IssueSession::Refusee;
        fin(r);
    }

    std::vector<unsigned> Demandes;
    bool Refuser = false;
    std::string Echec;
};
