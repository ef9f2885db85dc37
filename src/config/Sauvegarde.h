// Écriture de toute la configuration (bouton « Sauver » des options).
#pragma once

#include <optional>
#include <string>

#include "config/Configuration.h"
#include "config/Genres.h"
#include "config/Profil.h"
#include "plateforme/Plateforme.h"
#include "probes/Disques.h"

struct TEtat;

// Tout Moniplex.ini en un seul remplacement atomique du fichier : une
// écriture impossible laisse le fichier sur disque tel qu'il était, et
// rend son échec (le fichier et la raison) ; absent : le fichier est écrit.
std::optional<EchecProfil> SauverConfiguration(TEtat& etat);

// « Impossible d'enregistrer les réglages dans <fichier> : <raison>. », et
// que les réglages restent appliqués.
std::string TexteEchecEnregistrement(const EchecProfil& echec);

// Ce que fait « Sauver » : SauverConfiguration, puis, si le fichier n'a pu
// être écrit et que la machine le signale (Usages), la boîte qui le dit.
// Vrai si le fichier est écrit. Les réglages en mémoire restent appliqués.
bool EnregistrerConfiguration(TEtat& etat);

// Sections Icone_N puis NombreIcones, comme la sauvegarde les écrit (aussi
// pour la commande qui garde les icônes). À appeler sous l'ancien shell.
void EcrireIcones(TEtat& etat);

// Lettres des cases 1 à NombreDisques (la ligne du total exclue), « C,D ».
std::string TexteListeDisques(const TConfig& config, const TLignesDisques& lignes);

// Écrivains des mots, un par table : le mot écrit du code, vide si le
// code n'a pas de ligne.
void EcrireStyle(IProfils& p, unsigned style);
void EcrireRessource(IProfils& p, const std::string& section, GenreAlerte genre);
void EcrireUnite(IProfils& p, const std::string& section, UniteAlerte unite);
void EcrireModeMemoire(IProfils& p, int code);
void EcrireModeHorloge(IProfils& p, int code);
void EcrireModeMoniplex(IProfils& p, int code);
void EcrireModeLancement(IProfils& p, const std::string& section, int code);
void EcrireCompresseur(IProfils& p, const std::string& section, int code);
