// Un moment du calendrier, jour de la semaine compris, pour les tests qui
// formatent ou comparent des dates.
#pragma once

#include "plateforme/Plateforme.h"
#include "plateforme/simulee/HorlogeSimulee.h"

// Midi par défaut : loin des changements de jour.
inline DateHeure Le(int annee, int mois, int jour, int heure = 12, int minute = 0,
                    int seconde = 0) {
    DateHeure d;
    d.Annee = annee;
    d.Mois = mois;
    d.Jour = jour;
    d.Heure = heure;
    d.Minute = minute;
    d.Seconde = seconde;
    d.JourSemaine = JourDeLaSemaine(annee, mois, jour);
    return d;
}
