// Le cadre du dialogue des options : ouverture, remplissage, application,
// boutons et fermeture, sur les valeurs des contrôles (ValeursOptions.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dialogs/ValeursOptions.h"

struct TEtat;

inline constexpr const char* DebutTitreOptions = "Configuration de ";
inline constexpr int RubriqueOptions = 6;     // bouton « Aide »
inline constexpr int RubriqueFormats = 10;    // F1 dans les zones des formats
inline constexpr int RubriqueMessages = 11;   // « Aide » sur les onglets qui ont leur rubrique
inline constexpr int RubriqueAgenda = 12;
inline constexpr int RubriqueIcones = 13;
// Places des onglets (celui des icônes, le dernier, manque sous le nouveau shell).
inline constexpr int OngletMessages = 3;
inline constexpr int OngletAgenda = 4;
inline constexpr int OngletIcones = 5;

// Ouverture (FormCreate) : titre, listes des jours et des mois, polices
// triées et tailles, choix des unités, copies de travail, drapeaux,
// remplissage, onglet des icônes sous le nouveau shell, pointeur normal.
void CreerOptions(TDialogueOptions& d, TEtat& etat, const std::vector<std::string>& polices);

// Chaque onglet se remplit et s'applique seul ; l'ensemble suit les pas
// du dialogue (les onglets touchent des réglages distincts).
void RemplirOptions(TDialogueOptions& d, TEtat& etat);
// Lignes des listes des autres onglets, depuis les copies de travail.
void RemplirListes(TDialogueOptions& d);
void AppliquerOptions(TDialogueOptions& d, TEtat& etat);
// Les listes vivantes prennent les copies de travail.
void AppliquerListes(TDialogueOptions& d, TEtat& etat);

// « Ok » et « Sauver », une fois la zone qui a le focus complétée.
void OKCmdClick(TDialogueOptions& d, TEtat& etat);
void SauverCmdClick(TDialogueOptions& d, TEtat& etat);

// Fermeture (FormClose), quel que soit le bouton : copies de travail
// détruites ; avec elles les fenêtres des icônes de travail quand l'onglet
// des icônes les a touchées sans qu'une application les ait reprises,
// sinon rendues aux icônes vivantes.
void FermerOptions(TDialogueOptions& d, TEtat& etat);

void AideCmdClick(TEtat& etat, int onglet = -1);
void AProposCmdClick(TEtat& etat);
