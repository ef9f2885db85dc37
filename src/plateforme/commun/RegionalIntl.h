// Paramètres régionaux tirés de la section [intl] de win.ini, commun aux
// deux machines.
#pragma once

#include <optional>

#include "plateforme/Plateforme.h"

// Absent si win.ini n'a aucune clé connue de [intl]. Une clé absente garde
// la valeur de `base` ; iTime (0 : 12 heures) et iTLZero (zéro de tête des
// heures) rebâtissent les formats d'heure quand l'un d'eux est donné.
std::optional<ParametresRegionaux> LireIntl(IProfils& profils, const ParametresRegionaux& base);

bool MemesParametres(const ParametresRegionaux& a, const ParametresRegionaux& b);
