// Onglet « Général » : espacement des icônes, modes, formats, couleurs des
// jauges, rafraîchissement et répétition des avertissements.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "dialogs/ValeursOptions.h"

struct TContexte;
struct TEtat;

inline constexpr const char* TexteEspacementInvalide = "Valeur invalide (1 à 99).";
inline constexpr const char* TexteEntierIncorrect = "Valeur entière incorrecte.";
inline constexpr const char* TexteRafraichissementInvalide =
    "Valeur de rafraîchissement invalide (1 à 65535).";
inline constexpr const char* RafraichissementParDefaut = "1000";

// Dialogue des couleurs : ouvert sur une couleur, il rend celle choisie,
// ou la couleur de départ quand l'utilisateur annule.
using ChoixCouleur = std::function<TCouleur(TCouleur initiale)>;

void RemplirGeneral(TValeursOptions& c, TEtat& etat);
void AppliquerGeneral(const TValeursOptions& c, TConfig& config);

// Le texte lu comme un entier (blancs en tête, signe, décimal ou $hexa),
// absent s'il ne se lit pas.
std::optional<std::int32_t> LireNombre(const std::string& texte);

// Espacements du bureau (win.ini [Desktop], 75 et 72 par défaut).
int EspacementBureauHorizontal(TContexte& contexte);
int EspacementBureauVertical(TContexte& contexte);

// Décocher redonne l'espacement du bureau à la zone.
void HorizontalCheckClick(TValeursOptions& c, TContexte& contexte);
void VerticalCheckClick(TValeursOptions& c, TContexte& contexte);

// Vérifications à la sortie d'une zone : nullptr si la valeur est
// acceptée ; sinon la zone est déjà remise, doit garder le focus, et le
// texte rendu est à montrer par AvertirOptions.
const char* VerifierEspacement(TZone& zone);
const char* VerifierRafraichissement(TZone& zone);
// Boîte des vérifications : avertissement, titre du programme, sans son ;
// la fenêtre la montre une fois le focus rendu à la zone.
void AvertirOptions(TContexte& contexte, const char* texte);

void NiceAvertissementBoxEnter(TValeursOptions& c);
void NiceAvertissementBoxExit(TValeursOptions& c);

// Pastilles Shape1 à Shape4 (indice 1 à 4) ; Shape2 colore aussi les
// exemples de jauge de l'onglet « Fontes ».
void ShapeMouseDown(TValeursOptions& c, int pastille, const ChoixCouleur& choisir);
