// Sauvegardes de l'agenda : nom d'archive, création des répertoires de
// destination, ligne de commande de l'archiveur ou du copieur, lancement
// sans attendre la fin, refus noté au journal ; la fin en échec du
// programme est relevée au battement suivant et notée au journal aussi,
// avec les raisons qu'il a écrites.
#pragma once

#include <string>
#include <vector>

#include "plateforme/Plateforme.h"

struct TEtat;
struct TEvenement;

// Le copieur, à côté du programme (la plate-forme Linux le nomme
// « moniplex-copie »).
inline constexpr const char* NomCopieur = "BACKUP.EXE";

// Totale : jour, mois, heures, minutes sur deux chiffres (« 21111430 ») ;
// sinon « Moniplex ».
std::string NomArchive(bool totale, const DateHeure& moment);

// Crée chaque répertoire du chemin, du premier après le lecteur jusqu'au
// dernier ; tout échec (existe déjà, parent absent) est ignoré.
void CreerRepertoires(IFichiers& fichiers, const std::string& chemin);

struct CommandeSauvegarde {
    std::string Programme;
    std::string Parametres;
    bool Valide = false;   // faux : compresseur inconnu, rien à lancer
};
CommandeSauvegarde ComposerSauvegarde(TEtat& etat, const TEvenement& evenement,
                                      const std::string& nomArchive);

// Répertoire de l'exécutable du programme : répertoire de travail des
// sauvegardes.
std::string RepertoireExecutable(TEtat& etat);

void LancerSauvegarde(TEtat& etat, TEvenement& evenement);

// Note au journal chaque copieur ou archiveur de sauvegarde terminé en
// échec (code non nul, ou arrêté par un signal) depuis l'appel précédent,
// suivi de ses propres raisons (sa sortie d'erreur) : RaisonsNotees lignes
// au plus, puis le compte des autres. Appelé à chaque passe de l'agenda.
void NoterSauvegardesTerminees(TEtat& etat);
inline constexpr std::size_t RaisonsNotees = 10;

// Les `nombre` premières lignes non vides d'une sortie d'erreur, sans
// caractère de contrôle ni blancs autour.
std::vector<std::string> LignesRaisons(const std::string& texte, std::size_t nombre);

// Une sauvegarde surveillée tourne encore : l'horloge passe chaque seconde
// pour noter sa fin dès qu'elle vient, pas à la minute suivante.
bool SauvegardeSurveillee(TEtat& etat);
