// Lancement des tâches de l'agenda et journal des lancements refusés
// « Taches.err » (lignes CR LF en Windows-1252, dans le répertoire du
// programme), avec les deux commandes du menu d'outils qui l'ouvrent ou
// l'effacent.
#pragma once

#include <cstdint>
#include <string>

#include "plateforme/Plateforme.h"
#include "socle/TextesLancement.h"

struct TEtat;
struct TEvenement;

inline constexpr const char* NomJournal = "Taches.err";

// ModeLancement 0 normal, 1 réduit, 2 agrandi (autre : normal).
ModeFenetre ModeDeLancement(std::uint8_t mode);

void LancerTache(TEtat& etat, const TEvenement& evenement);

// « (date heure) » : date courte et heure longue des paramètres régionaux
// (heure omise à minuit pile).
std::string HorodatageErreur(TEtat& etat);
// Chemin du journal : répertoire du programme + « Taches.err ».
std::string CheminJournal(TEtat& etat);
// Ajoute une ligne, donnée en UTF-8 : la plate-forme l'écrit en
// Windows-1252 avec CR LF. Tout échec est ignoré.
void NoterErreurLancement(TEtat& etat, const std::string& ligne);

// Commandes du menu d'outils.
void ErreursLancementMenuClick(TEtat& etat);
void EffacerErreurMenuClick(TEtat& etat);

inline constexpr const char* TexteAucuneErreur =
    "Aucune erreur de lancement de tâche n'a été rencontrée.";
// Sur un bureau Linux, devant la raison d'un visualiseur qui ne part pas.
inline constexpr const char* TexteJournalNonMontre =
    "Le fichier des erreurs de lancement ne peut pas être montré : ";
inline constexpr const char* QuestionEffacerJournal =
    "Voulez-vous effacer le fichier des erreurs de lancement?";
inline constexpr const char* TexteJournalEfface =
    "Fichier des erreurs de lancement de tâche effacé.";
