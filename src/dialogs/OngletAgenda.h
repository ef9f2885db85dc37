// Onglet « Agenda » : les événements et leur moment.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "dialogs/ValeursOptions.h"

struct TContexte;
struct TValeursEditeur;

inline constexpr const char* TexteMaximumEvenements =
    "Vous êtes arrivé au nombre maximum d'événements.";
inline constexpr const char* TexteMinutesInvalides =
    "Donnez un nombre de minutes compris entre 0 et 59.";
inline constexpr int MaximumEvenements = 200;

namespace Limite {
constexpr int EvenementHeure = 5;
constexpr int EvenementRepeter = 2;
}   // namespace Limite

// Lignes de JourList (codes 0 à 40) et de MoisList (0 à 12), première
// ligne choisie : ce que fait l'ouverture du dialogue.
void RemplirJoursMois(TValeursOptions& c);

// « Heure incorrecte. L'heure doit être au format "hh:mm". » avec le
// séparateur des heures.
std::string TexteHeureIncorrecte(const std::string& separateur);

// Heure du jour lue (heures, séparateur, minutes, et secondes permises),
// récrite « hh:mm » ; absente si elle ne se lit pas.
std::optional<std::string> LireHeureDuJour(const std::string& texte, const std::string& separateur);

// Listes des jours et des mois, trois options et deux zones, d'un bloc.
void ActiverDateHeure(TValeursOptions& c, bool actif);

// Mise à jour de l'événement choisi depuis la date et le moment (EvenementClick).
void EvenementClick(TDialogueOptions& d);
void EvenementListClick(TDialogueOptions& d);

void LancementOptionEnter(TDialogueOptions& d);
void EvenementHeureBoxEnter(TDialogueOptions& d, const std::string& separateur);
void EvenementRepeterBoxEnter(TDialogueOptions& d);
// Sorties des zones : le message à montrer si la valeur est refusée (la
// zone est alors vidée et doit reprendre le focus).
std::optional<std::string> EvenementHeureBoxExit(TDialogueOptions& d,
                                                 const std::string& separateur);
std::optional<std::string> EvenementRepeterBoxExit(TDialogueOptions& d);

void AjouterEvenementCmdClick(TDialogueOptions& d, TContexte& contexte);
void EffacerEvenementCmdClick(TDialogueOptions& d);

// L'éditeur d'événement, modal : vrai s'il est fermé par « Ok », les
// valeurs de ses contrôles alors lues dans `valeurs`.
using ExecutionEditeur = std::function<bool(TValeursEditeur& valeurs)>;
// Propriétés (bouton et double clic) : remplit l'éditeur depuis
// l'événement choisi, l'exécute et, sur « Ok », y écrit le genre choisi.
void ProprietesEvenementCmdClick(TDialogueOptions& d, const ExecutionEditeur& executer);
