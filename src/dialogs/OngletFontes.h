// Onglet « Fontes » : police, taille et style de l'exemple, couleurs du
// texte des jauges.
#pragma once

#include <string>
#include <vector>

#include "dialogs/OngletGeneral.h"
#include "dialogs/ValeursOptions.h"

struct TEtat;

inline constexpr const char* TexteExemple = "AaBbCcDd%0123456789";
inline constexpr int TailleMinimale = 4;
inline constexpr int TailleMaximale = 24;
// Lignes de StyleList, dans l'ordre des lignes 0 à 3.
extern const char* const LignesStyles[4];
// Exemples de jauge : largeur et part remplie (pixels logiques).
inline constexpr int LargeurExempleJauge = 65;
inline constexpr int Rempli49 = 32;
inline constexpr int Rempli51 = 33;

// Noms des polices triés sans tenir compte de la casse, sans doublon.
std::vector<std::string> TrierPolices(std::vector<std::string> polices);
// « 4 » à « 24 ».
std::vector<std::string> LignesTailles();

// Ligne de StyleList d'un ensemble de styles, -1 pour un autre ensemble
// (souligné, barré).
int LigneStyle(unsigned style);

void RemplirFontes(TValeursOptions& c, const TEtat& etat);
void AppliquerFontes(const TValeursOptions& c, TEtat& etat);

// Une liste sans sélection laisse la propriété de l'exemple telle quelle.
void FontListClick(TValeursOptions& c);
void TailleListClick(TValeursOptions& c);
void StyleListClick(TValeursOptions& c);

void Jauge49LabelClick(TValeursOptions& c, const ChoixCouleur& choisir);
void Jauge51LabelClick(TValeursOptions& c, const ChoixCouleur& choisir);
