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
#include <optional>
#include <string>

#include "config/Configuration.h"
#include "config/Genres.h"
#include "plateforme/Plateforme.h"

struct TEtat;
struct TAvertissement;
struct ReglageLinux;

// Dans l'ordre du tableau de bord (en colonne comme en ligne) ; les
// capteurs n'existent que sur un bureau Linux.
enum class LigneFixe : std::uint8_t {
    DateHeure,
    Mem,
    MemPhysique,
    Echange,
    Processeur,
    Sys,
    Gdi,
    User,
    Temperature,
    Batterie,
    Reseau,
};
inline constexpr std::size_t NombreLignesFixes = 11;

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

// Ce que l'alarme dit d'une ligne. Les genres de l'ancien programme (et la
// mémoire d'échange, une mémoire de plus) font une seule phrase, dans leur
// ordre à elle (Rang) ; un capteur a sa phrase à part. Les phrases viennent
// dans l'ordre du tableau de bord, la commune à la place de sa première ligne.
struct TPhraseLigne {
    const char* Element = nullptr;   // dans la phrase commune, après « L » ; nul : phrase à part
    bool Pluriel = false;
    bool Feminin = false;
    bool Ressource = false;        // « épuisés » plutôt que « remplis »
    int Rang = 0;                  // place dans la phrase commune
    const char* Seule = nullptr;   // phrase à part
};

// L'alerte d'une ligne : sa valeur dans l'unité de l'alerte (faux : rien à
// comparer, l'alerte est passée) et le sens du seuil.
struct TAlerteLigne {
    bool (*Valeur)(TEtat& etat, const TAvertissement& a, std::int64_t& v) = nullptr;
    bool AuDessus = false;   // levée au-dessus du seuil (sinon en dessous)
    TPhraseLigne Phrase;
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
    TAlerteLigne Alerte = {};
    // Bulle qui suit la mesure (nulle : Bulle, fixe), bâtie quand la mesure change.
    std::string (*BulleLue)(TEtat& etat) = nullptr;
    // Ligne d'un capteur : absente d'une machine sans capteurs (la simulée),
    // et sur une machine qui n'a pas celui-ci, sa case grisée, Absente en bulle.
    std::optional<Capteur> Sonde = std::nullopt;
    const char* Absente = nullptr;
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
// La ligne existe sur cette sorte de machine (ses cases, ses clés).
inline bool LigneExiste(const TDescriptionLigne& d, const Plateforme& p) {
    return !d.Sonde || p.ACapteurs();
}
// Et la machine a sa mesure.
inline bool LigneDisponible(const TDescriptionLigne& d, Plateforme& p) {
    return !d.Sonde || (p.ACapteurs() && p.Capteurs().Possede(*d.Sonde));
}
inline const TDescriptionLigne& Description(LigneFixe l) { return LignesFixes[std::size_t(l)]; }

// Des octets dans l'unité d'une alerte (Ko, Mo ; les autres : des octets).
std::int64_t OctetsDansUnite(std::int64_t octets, UniteAlerte u);

// Défaut d'un réglage des lignes Linux sur cette machine : le « Oui » d'une
// case qui montre une ligne ne vaut que si la machine a la ligne.
bool DefautReglageLinux(const ReglageLinux& r, Plateforme& p);
