// Mise en forme des nombres et des dates, avec les paramètres régionaux
// de la plate-forme et les noms français fixes des jours et des mois.
#pragma once

#include <cstdint>
#include <string>

#include "plateforme/Plateforme.h"

// Noms français fixes des dates (jamais ceux de la locale) ; le fichier de
// configuration les emploie aussi pour les jours et les mois de l'agenda.
extern const char* const NomsJours[7];   // "Dimanche" .. "Samedi"
extern const char* const NomsMois[12];   // "Janvier" .. "Décembre"

// Deux chiffres, zéro en tête (heures, minutes, jours des noms d'archives).
inline void AjouterDeuxChiffres(std::string& s, int n) {
    s += static_cast<char>('0' + (n / 10) % 10);
    s += static_cast<char>('0' + n % 10);
}

// Nombre entier avec séparateur de milliers, sans décimales (« 1 234 567 »).
std::string FormaterEntier(std::int64_t n, const ParametresRegionaux& regional);
// Réel arrondi à 7 chiffres significatifs, séparateur de milliers et
// exactement `decimales` décimales (« 15 625,00 »).
std::string FormaterReel(double v, int decimales, const ParametresRegionaux& regional,
                         int significatifs = 7);

// Spécificateurs d .. dddddd, m .. mmmm, yy/yyyy, h/hh, n/nn, s/ss, t/tt, c,
// am/pm, a/p, ampm, / et :, texte entre guillemets ; une suite de la même
// lettre, quelle qu'en soit la casse, est un seul spécificateur ; tout
// autre caractère est recopié. m et mm donnent les minutes quand le dernier
// spécificateur lettre avant eux est une heure (ni le texte entre guillemets
// ni une lettre recopiée ne comptent). Noms des jours et des mois en français fixe.
std::string FormaterDateHeure(const std::string& format, const DateHeure& moment,
                              const ParametresRegionaux& regional);
