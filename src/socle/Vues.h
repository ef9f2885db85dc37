// Ce que le cœur sait d'une ligne du tableau de bord : son libellé (texte
// et bulle) et sa jauge. La fenêtre Qt réalise ces vues ; les tests les
// enregistrent.
#pragma once

#include <string>

class IVueLigne {
public:
    virtual ~IVueLigne() = default;
    virtual void EcrireTexte(const std::string& texte) = 0;   // légende du libellé
    virtual void EcrireBulle(const std::string& bulle) = 0;   // bulle d'aide du libellé
    // DessinerJauge(Image, Libelle, Pourcentage) de la ligne.
    virtual void DessinerJauge(int pourcentage) = 0;
};
