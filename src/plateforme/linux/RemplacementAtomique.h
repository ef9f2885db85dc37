// Remplacement atomique d'un fichier, seul chemin d'écriture entière de
// l'hôte Linux (profils, fichiers du programme) : le fichier est à tout
// instant l'ancien ou le nouveau, jamais un mélange.
//
// Règles communes :
// - le contenu s'écrit dans un fichier sans nom (O_TMPFILE) du même
//   répertoire, synchronisé, puis lié sous un nom temporaire et renommé
//   par-dessus ; le répertoire est ensuite synchronisé. Sans O_TMPFILE, un
//   fichier nommé (mkstemp) en tient lieu (ecriture/EcritureSure, commune
//   avec le copieur) ;
// - un lien symbolique est suivi : on remplace le fichier qu'il désigne et
//   le lien reste (fichier partagé) ; un lien brisé est remplacé lui-même ;
// - une cible sans aucun droit d'écriture est laissée intacte, même pour
//   root (comme un fichier en lecture seule sous Windows) ;
// - le remplaçant garde les droits, et si possible le propriétaire, de
//   l'ancien ; un fichier neuf a les droits ordinaires (0666 moins umask).
#pragma once

#include <ctime>
#include <string>

#include "ecriture/EcritureSure.h"   // EstNomTemporaire

// Anonyme : O_TMPFILE quand le système de fichiers le permet ; Nommee :
// toujours le fichier nommé de repli (pour l'éprouver).
enum class VoieTemporaire { Anonyme, Nommee };

// Faux en cas d'échec, errno posé : EACCES pour une cible sans droit
// d'écriture, EISDIR pour un répertoire, EINVAL pour un autre genre de
// fichier, sinon l'erreur de l'appel qui a échoué.
bool RemplacerAtomiquement(const std::string& chemin, const std::string& octets,
                           VoieTemporaire voie = VoieTemporaire::Anonyme);

// Raison en français d'une erreur d'écriture de fichier (la glibc ne parle
// français qu'avec une locale française installée) : « permission refusée ».
std::string TexteErreurFichier(int erreur);

// Supprime du répertoire les temporaires laissés par un remplacement
// interrompu : seulement nos noms, fichiers ordinaires de l'utilisateur,
// modifiés avant `avant`. Rend le nombre de fichiers supprimés.
int NettoyerTemporaires(const std::string& repertoire, const struct timespec& avant);
