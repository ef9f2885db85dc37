// Une passe de l'agenda, à chaque battement de l'horloge : les événements
// échus (une fois par période de concordance, grâce au loquet Declenche),
// puis le message d'anniversaire.
#pragma once

#include <string>

#include "config/Enregistrements.h"
#include "plateforme/Plateforme.h"

struct TEtat;
struct TAAfficher;

// Le message échu ou l'anniversaire s'ajoute à a (MessageOuvert levé) ; un
// message retenu par un message ouvert est retenté à une passe suivante.
void ExecuterAgenda(TEtat& etat, TAAfficher& a);

// L'horloge concorde-t-elle avec le mois, le jour et l'heure d'un événement ?
bool EvenementEchu(const DateHeure& maintenant, const std::string& separateurHeure,
                   MoisEvenement mois, JourEvenement jour, const std::string& heure);
// Même question avec l'horloge et le séparateur d'heure de la plate-forme.
bool EvenementEchu(TEtat& etat, MoisEvenement mois, JourEvenement jour, const std::string& heure);

// « Message tous les jours à 12:00 », « Rapport tous les lundis »...
// (255 caractères au plus) : titre des messages, liste des options.
std::string DescriptionEvenement(GenreEvenement type, JourEvenement jour, MoisEvenement mois,
                                 const TexteOuAucun& nom, const std::string& heure);

struct TDateAnniversaire {
    int Jour;
    int Mois;
    int AnneeNaissance;
};
inline constexpr TDateAnniversaire DateAnniversaire = {12, 3, 1971};
inline constexpr const char* TitreAnniversaire = "Joyeux Anniversaire !";
std::string TexteAnniversaire(int annee);
