// Les lignes fixes du tableau de bord, chacune une seule fois : ses
// contrôles, sa bulle, son aide, ses réglages, sa lecture et son genre
// d'alerte. La fenêtre (création, mise en page, aide), le rafraîchissement
// et l'onglet « Afficher » parcourent cette table, comme le chargement et la
// sauvegarde parcourent celle des clés : une ligne ajoutée est une entrée
// de plus (avec sa lecture et ses clés).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/Configuration.h"
#include "config/Genres.h"

struct TEtat;
class Plateforme;

// Dans l'ordre du tableau de bord.
enum class LigneFixe : std::uint8_t { DateHeure, Mem, MemPhysique, Sys, Gdi, User };
inline constexpr std::size_t NombreLignesFixes = 6;

// Un réglage qui montre la ligne, et sa case dans l'onglet « Afficher ».
struct TReglageMontre {
    bool TConfig::*Reglage = nullptr;
    const char* Case = nullptr;      // nom de la case
    const char* Legende = nullptr;   // son texte
};
// Une ligne est montrée dès qu'un de ses réglages l'est (date ou heure).
inline constexpr std::size_t ReglagesMontresParLigne = 2;

// Case d'une ligne dans la grille de l'onglet « Afficher » ; sa case
// « Avec jauge » est juste dessous, ses autres cases à sa droite.
struct TPlaceOnglet {
    int Ligne, Colonne;
};

struct TDescriptionLigne {
    LigneFixe Ligne;
    // Préfixe des contrôles : Bevel, Image (ligne à jauge), Label ; Info
    // (le nom peint à gauche de la valeur) quand la ligne a un Nom ;
    // JaugeCheck pour sa case « Avec jauge ».
    const char* Controles;
    const char* Nom;     // texte du nom de la ligne, nul sans nom
    const char* Bulle;   // bulle d'aide du libellé
    int Aide;            // rubrique d'aide du clic droit (libellé et nom)
    std::array<TReglageMontre, ReglagesMontresParLigne> Montree;
    bool TConfig::*Jauge;   // nul : ligne sans jauge
    // Lecture du rafraîchissement (nulle : écrite par l'horloge) : range la
    // mesure dans DernieresMesures et dit si elle a changé ; puis le texte
    // et le pourcentage de la jauge de la mesure rangée.
    bool (*Lire)(TEtat& etat);
    std::string (*Texte)(TEtat& etat);
    int (*Pourcentage)(TEtat& etat);
    GenreAlerte Genre;   // genre d'alerte de la mesure (Ressource) ; Aucun : sans alerte
    TPlaceOnglet Onglet;
    // Nulle : la ligne existe sur toute machine.
    bool (*Disponible)(Plateforme& p) = nullptr;
};

// La table, dans l'ordre de LigneFixe (LignesFixes.cpp, avec les lectures).
extern const std::array<TDescriptionLigne, NombreLignesFixes> LignesFixes;

// En ligne : le rafraîchissement les demande à chaque ligne.
// Un de ses réglages la montre (la disponibilité à part).
inline bool LigneMontree(const TDescriptionLigne& d, const TConfig& c) {
    for (const TReglageMontre& r : d.Montree)
        if (r.Reglage && c.*r.Reglage) return true;
    return false;
}
// Tous ses réglages la montrent (la date et l'heure ensemble).
inline bool LigneEntiere(const TDescriptionLigne& d, const TConfig& c) {
    for (const TReglageMontre& r : d.Montree)
        if (r.Reglage && !(c.*r.Reglage)) return false;
    return true;
}
inline bool LigneDisponible(const TDescriptionLigne& d, Plateforme& p) {
    return !d.Disponible || d.Disponible(p);
}
