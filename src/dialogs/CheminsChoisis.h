// Ce que les dialogues des fichiers demandent et ce qu'ils acceptent d'un
// chemin choisi : longueurs, filtres et dossiers de départ, selon la machine
// (Windows 3.1 simulé ou bureau Linux).
#pragma once

#include <optional>
#include <string>

struct Usages;

inline constexpr const char* TitreParcourir = "Parcourir";
inline constexpr const char* FiltreExecutables =
    "Exécutables|*.exe;*.pif;*.com|Tous fichiers (*.*)|*.*";
// Sur Linux : les programmes se reconnaissent à leur droit d'exécution, pas
// à leur nom (le premier filtre est choisi par permission).
inline constexpr const char* FiltreProgrammesLinux = "Programmes|*|Tous les fichiers (*)|*";
inline constexpr const char* FiltreImagesLinux =
    "Images|*.png;*.svg;*.ico;*.xpm;*.bmp;*.jpg;*.jpeg|Tous les fichiers (*)|*";
// Là où vivent les programmes d'un système Linux.
inline constexpr const char* RepertoireProgrammesLinux = "/usr/bin";
inline constexpr const char* TexteNomAvecSautDeLigne =
    "Ce nom de fichier contient un saut de ligne : Moniplex.ini ne peut pas le garder. "
    "Renommez le fichier.";

// Le dialogue des fichiers : ce qu'on lui demande ; il rend le fichier
// choisi (chemin entier), ou rien si l'on annule.
struct TDemandeFichier {
    std::string Titre;
    std::string Filtre;   // « libellé|motifs|libellé|motifs »
    std::string RepertoireInitial;
    std::string NomFichier;
    int FiltreChoisi = 0;
    // Filtre qui montre les fichiers exécutables quel que soit leur nom
    // (-1 : aucun) ; les répertoires restent parcourables.
    int FiltreParPermission = -1;
    // Dossier de départ quand RepertoireInitial n'existe pas (vide : aucun).
    std::string RepertoireRepli;
};

// Les zones de chemins prennent la plus grande des deux longueurs : celle
// du dialogue et celle que la machine permet à un chemin.
int LimiteChemin(int limite, const Usages& u);

// Moniplex.ini garde une valeur par ligne : un nom à saut de ligne (ou
// retour chariot) ne pourrait pas y revenir.
bool NomAvecSautDeLigne(const std::string& chemin);

// Le répertoire d'un chemin, séparateur final compris (vide sans séparateur).
std::string RepertoireDe(const std::string& chemin, char separateur);

// Le dialogue des programmes : sous Windows les exécutables par extension ;
// sous Linux par permission, ouvert dans le répertoire de `actuel` (ou là
// où vivent les programmes).
TDemandeFichier DemandeProgramme(const std::string& titre, const std::string& actuel,
                                 char separateur, const Usages& u);
// Le dialogue « Parcourir » des icônes, sur son filtre 0 (programmes) ou 1
// (images).
TDemandeFichier DemandeIcones(int filtre, const std::string& programmeActuel, char separateur,
                              const Usages& u);
