// Écriture d'un fichier entier sans jamais laisser paraître un fichier
// partiel, commune à l'hôte Linux (RemplacementAtomique) et au copieur des
// sauvegardes, qui ne lie pas la plate-forme : le contenu va dans un fichier
// sans nom (O_TMPFILE) du répertoire, qui ne reçoit un nom temporaire caché
// qu'une fois complet, ou à défaut dans un fichier temporaire nommé créé
// exclusivement ; puis le renommage le met à la place du nom d'un coup.
// Une écriture interrompue, même tuée, ne laisse qu'un temporaire au plus,
// reconnaissable à son nom.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

// Où l'écriture a échoué : chacun dit l'échec à sa façon.
enum class EtapeEcriture { Creation, Remplissage, Nommage, Fermeture, Remplacement };

struct OptionsEcriture {
    bool Anonyme = true;         // essayer d'abord le fichier sans nom
    mode_t ModeAnonyme = 0600;   // droits demandés à sa création
    // Un fichier sans nom rempli qui ne peut être nommé (sans /proc) : tout
    // est réécrit dans un temporaire nommé (vrai), ou l'écriture échoue.
    bool RepliApresRemplissage = true;
    // Le renommage lui-même doit survivre à une coupure.
    bool SynchroniserRepertoire = false;
};

// remplir(fd, nomme) écrit le contenu (et ses droits, ses dates, fsync) ;
// il rend 0 ou l'errno de son échec. `nomme` : le temporaire nommé, créé en
// 0600. Rend 0, ou l'errno de l'échec (avec son étape) ; après un échec
// aucun temporaire ne reste et `nom` est intact.
int EcrireParTemporaire(int repertoire, const std::string& nom,
                        const std::function<int(int fd, bool nomme)>& remplir,
                        const OptionsEcriture& options = {}, EtapeEcriture* etape = nullptr);

// Nom temporaire de `nom` : « .nom.mpx-XXXXXX » (nom coupé à 200 octets).
bool EstNomTemporaire(const std::string& nom);
