// TAgendaForm vu sans boîte à outils : les contrôles de ses trois pages,
// le remplissage depuis un événement, l'écriture dans l'événement, les
// vérifications de « Ok » et les boutons des programmes d'archivage.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "dialogs/CheminsChoisis.h"
#include "dialogs/ValeursOptions.h"
#include "plateforme/Plateforme.h"

struct TConfig;
struct TContexte;
struct TEvenement;

inline constexpr const char* TitreEditeur = "Agenda - programmateur";
inline constexpr const char* TexteMessageVide = "Veuillez remplir le message d'avertissement.";
inline constexpr const char* TexteTacheIncomplete =
    "Veuillez remplir la ligne de commande ainsi que le répertoire par défaut.";
inline constexpr const char* TexteSauvegardeIncomplete =
    "Veuillez remplir les répertoires de sauvegarde.";

namespace Limite {
constexpr int Message = 250;
constexpr int NomTache = 50;
constexpr int LigneTache = 100;
constexpr int ParamTache = 50;
constexpr int RepTache = 100;
constexpr int Repertoire = 255;
}   // namespace Limite

// Pages du carnet, une par genre d'événement.
enum class PageEditeur { Messages = 0, Taches = 1, Backup = 2 };

struct TValeursEditeur {
    PageEditeur Page = PageEditeur::Messages;
    TZone AvertissementBox;
    TZone NomTacheBox, LigneTacheBox, ParamTacheBox, RepTacheBox;
    TListe LancementCombo{{"Normal", "Icone", "Agrandi"}, 0};
    TZone SourceBox, DestBox;
    TCase LectureCheck{true}, ArchiveCheck{true}, CacherCheck, SystemeCheck;
    TOption ModifOption{true}, TotalOption;
    TOption AucunOption{true}, LhaOption, ArjOption, ZipOption, RarOption;
    // Longueur gardée des chemins (commande, paramètres, répertoire, source,
    // destination) : celle que la machine permet, 255 au moins.
    std::size_t LongueurChemins = Limite::Repertoire;
};

// Les contrôles depuis l'événement (page de son genre) ; un événement
// sans genre garde les valeurs de départ, page « Messages ».
void RemplirEditeur(TValeursEditeur& v, const TEvenement& e);
// « Ok » : genre de la page montrée, loquet effacé, champs de ce genre
// seulement ; ceux des autres genres restent.
void AppliquerEditeur(const TValeursEditeur& v, TEvenement& e);

// Sortie de SourceBox ou DestBox : un texte non vide finit par le séparateur.
void BoxExit(TZone& zone, char separateur);
// Vérification de la page montrée : le message du refus, nullptr sinon.
const char* VerifierEditeur(const TValeursEditeur& v);

// Le dialogue des fichiers : le fichier choisi, rien si l'on annule.
using ChoixFichier = std::function<std::optional<std::string>(const TDemandeFichier&)>;

// Pour ces deux boutons, le dialogue passe au plus u.LongueurCheminMax
// caractères (coupé au-delà) ; un nom à saut de ligne est refusé : le texte
// du refus est rendu et rien ne change ; nullptr sinon.

// « Chercher le programme » : commande, nom et, s'il est vide, répertoire.
const char* ParcourirTacheCmdClick(TValeursEditeur& v, const ChoixFichier& choisir, char separateur,
                                   const Usages& u = Usages::Windows());

// Une application du bureau choisie : sa commande, ses paramètres, son nom
// et, s'il est vide, son répertoire.
void ApplicationTacheChoisie(TValeursEditeur& v, const std::string& programme,
                             const std::string& parametres, const std::string& nom,
                             const std::string& repertoire, const Usages& u);

// Boutons « ... » : 1 Lha, 2 Arj, 3 PkZip, 4 Rar ; le réglage change
// aussitôt dans TConfig, quel que soit le bouton qui fermera les dialogues.
const char* ArchiveurCmdClick(TConfig& config, int archiveur, const ChoixFichier& choisir,
                              char separateur, const Usages& u = Usages::Windows());
