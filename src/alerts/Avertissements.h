// Évaluation des alertes à la fin de chaque rafraîchissement.
#pragma once

struct TEtat;

void EvaluerAvertissements(TEtat& etat);
