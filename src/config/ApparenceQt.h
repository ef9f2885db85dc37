// Apparence des réglages en Qt : couleurs Windows et fonte d'affichage,
// partagées par le tableau de bord et la fenêtre de message.
#pragma once

#include <QColor>
#include <QFont>

#include "config/Configuration.h"

// Couleur Windows 0x00BBGGRR.
QColor CouleurQt(TCouleur couleur);
// Fonte d'affichage : « MS Sans Serif » (absente de Linux) devient une
// sans empattement aux chasses d'Arial resserrée à 90 % ; la hauteur en
// pixels est celle de Windows à 96 points par pouce (8 points : 11 pixels).
QFont FonteQt(const TFonte& fonte);
