// Pourcentages et jauges : le calcul est ici, le dessin dans la fenêtre.
#pragma once

#include <cstdint>

#include "config/Configuration.h"

// Partie / Tout x 100, arrondi ; 0 pour 0,5 % ou moins, au-delà de 100 %,
// ou quand Tout vaut 0.
std::uint8_t CalculerPourcentage(std::int64_t partie, std::int64_t tout);

struct TraceJauge {
    int Longueur = 0;            // pixels de barre depuis x 0
    bool BarreFaceBouton = false; // au-delà de 100 % : couleur de face de bouton
    TCouleur CouleurBarre = 0;
    TCouleur CouleurTexte = 0;   // couleur de la fonte du libellé
};

// Ce que DessinerJauge peint pour ce pourcentage sur une image de cette largeur.
TraceJauge CalculerJauge(const TConfig& config, int pourcentage, int largeur);
