// Chaque réglage loin de son défaut, tiré de la table des clés (Reglages) :
// un réglage ajouté à la table y passe sans qu'on l'écrive ici, si bien
// qu'un aller-retour qui l'oublierait échoue.
#pragma once

#include <string>
#include <vector>

#include "config/Configuration.h"

// Un oui/non inversé, un entier ou une couleur à un pas de son défaut (dans
// ses bornes), un mot autre que le sien, un texte autre (dans sa largeur).
void EloignerReglages(TConfig& config, TFonte& fonte);
// Les clés de la table (« Config/Date ») dont le réglage vaut leur défaut.
std::vector<std::string> ReglagesAuDefaut(const TConfig& config, const TFonte& fonte);
