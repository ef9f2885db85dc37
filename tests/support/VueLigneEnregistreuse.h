// Une ligne du tableau de bord vue du cœur, qui note chaque écriture (texte,
// bulle, jauge) pour les tests des sondes et des battements.
#pragma once

#include <array>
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

// Les vues des 27 cases d'unités, comme la fenêtre les donne à chaque
// battement ; une case marquée absente n'a pas de contrôles (nul).
struct VuesDisquesEnregistreuses : IVuesDisques {
    // absentes : aucune case n'a encore de contrôles.
    explicit VuesDisquesEnregistreuses(bool absentes = false) { Absentes.fill(absentes); }
    std::array<VueLigneEnregistreuse, 28> Cases;
    std::array<bool, 28> Absentes;
    IVueLigne* Disque(int casier) override {
        if (casier < 1 || casier > 27 || Absentes[std::size_t(casier)]) return nullptr;
        return &Cases[std::size_t(casier)];
    }
};
