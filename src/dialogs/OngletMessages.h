// Onglet « Messages » : les avertissements de ressources faibles.
#pragma once

#include <string>

// Ligne d'un avertissement dans AvertirList : « Système < 10% »,
// « Disque D < 50 Mo »...
std::string DescriptionAvertissement(int ressource, const std::string& disque, int seuil,
                                     int unite);
