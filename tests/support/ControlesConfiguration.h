// Ce que doit respecter toute configuration chargée, quel que soit le
// Moniplex.ini lu : les boîtes qu'un chargement peut montrer, les bornes de
// chaque réglage, et l'égalité de deux états relus. Pour les tests de
// robustesse et la cible de fuzz de la configuration.
#pragma once

#include <algorithm>
#include <string>

#include "config/Etat.h"

inline constexpr const char* TexteConversion =
    "Moniplex a détecté un ancien fichier de configuration (< V4.30). Il a été traduit.";

// Boîte d'une valeur entière fautive (ou hors de son étendue).
bool EstErreurEntier(const std::string& texte);
// Boîtes du chargement : la conversion d'abord, les alertes inconnues, au
// plus une erreur d'entier et rien après elle.
bool BoitePrevue(const std::string& texte, bool premiere, bool derniere);

// Bornes de chaque réglage et de chaque enregistrement ; vide si tout va,
// sinon les noms de ce qui en sort.
std::string HorsBornes(const TEtat& e);

// Les textes absents que la sauvegarde n'écrit pas se relisent à leur défaut.
void AvecDefautsRelus(TEtat& e);

template <typename Liste>
bool MemesListes(const Liste& a, const Liste& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return *x == *y; });
}
