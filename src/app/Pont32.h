// Version de Windows et pont vers les fonctions 32 bits. Sur l'hôte Linux,
// le pont est réalisé par des appels directs : il est disponible.
#pragma once

#include <string>

struct TEtat;

void InitialiserPont32(TEtat& etat);
// Décide Pont32Indisponible pour toute la durée du programme.
void PreparerFonctions32(TEtat& etat);
std::string TexteVersionWindows(TEtat& etat);
// Vrai sous le nouveau shell (Windows 95, NT 4) : pas d'icônes de lancement.
bool NouveauShell(TEtat& etat);
