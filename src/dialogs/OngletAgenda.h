// Onglet « Agenda » : les événements et leur moment.
#pragma once

#include "dialogs/ValeursOptions.h"

// Lignes de JourList (codes 0 à 40) et de MoisList (0 à 12), première
// ligne choisie : ce que fait l'ouverture du dialogue.
void RemplirJoursMois(TValeursOptions& c);
