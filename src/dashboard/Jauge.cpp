#include "dashboard/Jauge.h"

#include <algorithm>

TraceJauge CalculerJauge(const TConfig& config, int pourcentage, int largeur) {
    TraceJauge t;
    // CouleursJauge : 0 pour 61 à 100 %, 1 pour 41 à 60, 2 pour 21 à 40, 3 pour 0 à 20.
    if (pourcentage > 100) t.BarreFaceBouton = true;
    else if (pourcentage > 60) t.CouleurBarre = config.CouleursJauge[0];
    else if (pourcentage > 40) t.CouleurBarre = config.CouleursJauge[1];
    else if (pourcentage > 20) t.CouleurBarre = config.CouleursJauge[2];
    else t.CouleurBarre = config.CouleursJauge[3];
    // La barre ne sort jamais de l'image (ce qui dépasse serait rogné).
    largeur = std::max(largeur, 0);
    long long l = static_cast<long long>(std::max(pourcentage, 0)) * largeur / 100;
    t.Longueur = static_cast<int>(std::min<long long>(l, largeur));
    t.CouleurTexte = pourcentage > 50 ? config.CouleurSuperieure : config.CouleurInferieure;
    return t;
}
