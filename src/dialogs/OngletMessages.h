// Onglet « Messages » : les avertissements de ressources faibles.
#pragma once

#include <optional>
#include <string>

#include "config/Genres.h"
#include "dialogs/ValeursOptions.h"

struct TContexte;
class Plateforme;

inline constexpr const char* TexteMaximumAvertissements =
    "Vous êtes arrivé au nombre maximum d'avertissements.";
inline constexpr int MaximumAvertissements = 200;

// Ligne d'un avertissement dans AvertirList : « Système < 10% »,
// « Disque D < 50 Mo », « Température > 80 °C »...
std::string DescriptionAvertissement(GenreAlerte ressource, const std::string& disque, int seuil,
                                     UniteAlerte unite);

inline constexpr const char* TexteSeuilInvalide = "Seuil invalide (0 à 32767).";
inline constexpr const char* TexteSeuilPourcentInvalide = "Seuil invalide (0 à 100).";

// Ouverture : le choix d'unité de l'éditeur reprend les lignes de DriveBox ;
// `etendus` (bureau Linux) : la mémoire et les disques prennent 5 chiffres
// et « % » (la part libre du total).
void PreparerMessages(TValeursOptions& c, bool etendus = false);
// Ouverture sur cette machine : seuils étendus d'un bureau Linux et, s'il
// a ses capteurs, leurs quatre genres (ouverts selon ce qu'il possède).
void PreparerMessages(TValeursOptions& c, Plateforme& p);
// Les genres des capteurs sont offerts : bureau Linux qui a ses capteurs.
bool OffreCapteurs(const Plateforme& p);

// L'éditeur (genres, unités, seuil) ouvert ou fermé d'un bloc ; ouvert,
// les unités et le choix d'unité suivent le genre choisi.
void ActiverEditeurAvertissement(TValeursOptions& c, bool actif);

// Genre choisi : les trois ressources par RessourceOptionClick, les
// mémoires et le disque par MemoireOptionClick ; l'option est choisie, ses
// règles appliquées, puis l'avertissement choisi mis à jour (sauf pendant
// le remplissage).
void RessourceOptionClick(TDialogueOptions& d, GenreAlerte genre);
void MemoireOptionClick(TDialogueOptions& d, GenreAlerte genre);
// Un capteur offert que la machine possède (son option est ouverte).
void CapteurOptionClick(TDialogueOptions& d, GenreAlerte genre);
// Une unité choisie met à jour l'avertissement aussitôt.
void UniteOptionClick(TDialogueOptions& d);

// Mise à jour de l'avertissement choisi depuis l'éditeur.
void MettreAJourAvertissement(TDialogueOptions& d);

void AvertirListClick(TDialogueOptions& d);
void AjouterAvertissementCmdClick(TDialogueOptions& d, TContexte& contexte);
void EffacerAvertissementCmdClick(TDialogueOptions& d);
// Sortie du seuil : le message à montrer si le nombre ne tient pas dans
// le fichier (la zone est alors vidée et doit reprendre le focus).
std::optional<std::string> SeuilBoxExit(TDialogueOptions& d);
// Le seuil tapé dépasse ce que permet le genre choisi (100 pour un pour
// cent de capteur) : la sortie de la zone le refusera.
bool SeuilTropGrand(const TValeursOptions& c);
void EspaceDisqueComboChange(TDialogueOptions& d);

// Lettre de l'unité choisie dans EspaceDisqueCombo, vide sans choix.
std::string LettreChoisie(const TListe& choix);
