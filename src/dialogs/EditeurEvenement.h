// TAgendaForm vu sans boîte à outils : les contrôles de ses trois pages,
// le remplissage depuis un événement, l'écriture dans l'événement, les
// vérifications de « Ok » et les boutons des programmes d'archivage.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "dialogs/ValeursOptions.h"

struct TConfig;
struct TContexte;
struct TEvenement;

inline constexpr const char* TitreEditeur = "Agenda - programmateur";
inline constexpr const char* TexteMessageVide = "Veuillez remplir le message d'avertissement.";
inline constexpr const char* TexteTacheIncomplete =
    "Veuillez remplir la ligne de commande ainsi que le répertoire par défaut.";
inline constexpr const char* TexteSauvegardeIncomplete =
    "Veuillez remplir les répertoires de sauvegarde.";
inline constexpr const char* TitreParcourir = "Parcourir";
inline constexpr const char* FiltreExecutables =
    "Exécutables|*.exe;*.pif;*.com|Tous fichiers (*.*)|*.*";
inline constexpr int LongueurNomFichier = 79;   // nom passé par le dialogue des fichiers

namespace Limite {
constexpr int Message = 250;
constexpr int NomTache = 50;
constexpr int LigneTache = 100;
constexpr int ParamTache = 50;
constexpr int RepTache = 100;
constexpr int Repertoire = 255;
}   // namespace Limite

// Pages du carnet : leur numéro + 1 est le genre de l'événement.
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

// Le dialogue des fichiers : ce qu'on lui demande ; il rend le fichier
// choisi (chemin entier), ou rien si l'on annule.
struct TDemandeFichier {
    std::string Titre;
    std::string Filtre;
    std::string RepertoireInitial;
    std::string NomFichier;
};
using ChoixFichier = std::function<std::optional<std::string>(const TDemandeFichier&)>;

// « Chercher le programme » : commande, nom et, s'il est vide, répertoire.
void ParcourirTacheCmdClick(TValeursEditeur& v, const ChoixFichier& choisir, char separateur);

// Boutons « ... » : 1 Lha, 2 Arj, 3 PkZip, 4 Rar ; le réglage change
// aussitôt dans TConfig, quel que soit le bouton qui fermera les dialogues.
void ArchiveurCmdClick(TConfig& config, int archiveur, const ChoixFichier& choisir,
                       char separateur);
