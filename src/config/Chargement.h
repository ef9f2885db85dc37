// Chargement de toute la configuration au démarrage (et conversion des
// fichiers d'avant la version 4.30).
#pragma once

#include <string>

#include "config/Configuration.h"
#include "config/Genres.h"
#include "config/Profil.h"
#include "probes/Disques.h"

struct TEtat;

// Remplit Config, Fonte, LignesDisques et les trois listes. Un entier
// illisible est montré dans une boîte ; ce qui n'a pas encore été lu garde
// sa valeur par défaut (listes vides) et le démarrage continue.
void ChargerConfiguration(TEtat& etat);

// Règle de la liste d'unités (aussi pour les options) : ligne du total si
// TotalDisque, puis une case par lettre majuscule, 27 cases au plus ;
// met à jour AfficherDisques et NombreDisques, et efface TotalDisque quand
// aucune unité n'est nommée.
void AppliquerListeDisques(TConfig& config, TLignesDisques& lignes, const std::string& liste);

// Type d'alerte de la section Avertissement_N ; un mot inconnu (autre que
// la clé absente ou « non_trouve ») est signalé par une boîte. Aucun : invalide.
GenreAlerte LireRessource(TEtat& etat, const std::string& section);

// Lecteurs des mots, un par table : la valeur (ou le défaut de la clé), en
// minuscules ASCII, rapportée à sa table ; un mot inconnu donne le code
// « non trouvé » de la table.
int LireStyle(IProfils& p);   // 0..3
UniteAlerte LireUnite(IProfils& p, const std::string& section);
int LireModeMemoire(IProfils& p);    // 1..3
int LireModeHorloge(IProfils& p);    // 1..2
int LireModeMoniplex(IProfils& p);   // 1..2
GenreEvenement LireTypeEvenement(IProfils& p, const std::string& section);
JourEvenement LireJour(IProfils& p, const std::string& section);   // codes 0..40
MoisEvenement LireMois(IProfils& p, const std::string& section);
int LireModeLancement(IProfils& p, const std::string& section);   // 0..2
int LireCompresseur(IProfils& p, const std::string& section);     // 0..4
