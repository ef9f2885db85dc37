// Chargement de toute la configuration au démarrage (et conversion des
// fichiers d'avant la version 4.30).
#pragma once

struct TEtat;

void ChargerConfiguration(TEtat& etat);
