// Jauges : ce que le dessin peint (longueur, bande, couleurs) est calculé
// ici ; le dessin lui-même est dans la fenêtre.
#pragma once

#include "config/Configuration.h"
#include "socle/Pourcentage.h"

struct TraceJauge {
    int Longueur = 0;               // pixels de barre depuis x 0
    bool BarreFaceBouton = false;   // au-delà de 100 % : couleur de face de bouton
    TCouleur CouleurBarre = 0;
    TCouleur CouleurTexte = 0;   // couleur de la fonte du libellé
};

// Ce que DessinerJauge peint pour ce pourcentage sur une image de cette largeur.
TraceJauge CalculerJauge(const TConfig& config, int pourcentage, int largeur);
