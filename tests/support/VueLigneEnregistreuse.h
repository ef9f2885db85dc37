// Une ligne du tableau de bord vue du cœur, qui note chaque écriture (texte,
// bulle, jauge) pour les tests des sondes et des battements.
#pragma once

#include <string>
#include <vector>

#include "socle/Vues.h"

struct VueLigneEnregistreuse : IVueLigne {
    std::vector<std::string> Textes, Bulles;
    std::vector<int> Jauges;
    void EcrireTexte(const std::string& t) override { Textes.push_back(t); }
    void EcrireBulle(const std::string& b) override { Bulles.push_back(b); }
    void DessinerJauge(int p) override { Jauges.push_back(p); }
    bool Touchee() const { return !Textes.empty() || !Bulles.empty() || !Jauges.empty(); }
    bool Intacte() const { return !Touchee(); }
    void Effacer() { Textes.clear(), Bulles.clear(), Jauges.clear(); }
};
