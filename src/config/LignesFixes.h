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
    std::uint8_t Genre;   // genre d'alerte de la mesure (Ressource), 0 : aucun
    TPlaceOnglet Onglet;
    // Nulle : la ligne existe sur toute machine.
    bool (*Disponible)(Plateforme& p) = nullptr;
};

namespace LecturesLignes {
bool LireMem(TEtat& etat);
std::string TexteMem(TEtat& etat);
int PourcentageMem(TEtat& etat);
bool LireMemPhysique(TEtat& etat);
std::string TexteMemPhysique(TEtat& etat);
int PourcentageMemPhysique(TEtat& etat);
bool LireSys(TEtat& etat);
bool LireGdi(TEtat& etat);
bool LireUser(TEtat& etat);
std::string TexteSys(TEtat& etat);
std::string TexteGdi(TEtat& etat);
std::string TexteUser(TEtat& etat);
int PourcentageSys(TEtat& etat);
int PourcentageGdi(TEtat& etat);
int PourcentageUser(TEtat& etat);
}   // namespace LecturesLignes

// clang-format off
inline constexpr std::array<TDescriptionLigne, NombreLignesFixes> LignesFixes = {{
    {LigneFixe::DateHeure, "DateHeure", nullptr, "Date et/ou heure", 201,
     {{{&TConfig::Date, "DateCheck", "&Date"}, {&TConfig::Heure, "HeureCheck", "&Heure"}}},
     nullptr, nullptr, nullptr, nullptr, 0, {0, 0}},
    {LigneFixe::Mem, "Mem", nullptr, "Mémoire totale disponible", 204,
     {{{&TConfig::Mem, "MemCheck", "Mémoire libre (physique+virtuelle)"}}}, &TConfig::JaugeMem,
     LecturesLignes::LireMem, LecturesLignes::TexteMem, LecturesLignes::PourcentageMem, 4, {1, 0}},
    {LigneFixe::MemPhysique, "RealMem", nullptr, "Mémoire physique disponible", 207,
     {{{&TConfig::MemPhysique, "RealMemCheck", "Mémoire physique libre"}}},
     &TConfig::JaugeMemPhysique, LecturesLignes::LireMemPhysique,
     LecturesLignes::TexteMemPhysique, LecturesLignes::PourcentageMemPhysique, 5, {3, 0}},
    {LigneFixe::Sys, "Sys", "Système", "Ressources système", 206,
     {{{&TConfig::Sys, "SysCheck", "Ressources &système"}}}, &TConfig::JaugeSys,
     LecturesLignes::LireSys, LecturesLignes::TexteSys, LecturesLignes::PourcentageSys, 1, {1, 1}},
    {LigneFixe::Gdi, "Gdi", "Graphique", "Ressources graphiques", 202,
     {{{&TConfig::Gdi, "GdiCheck", "Ressources graphi&ques (GDI)"}}}, &TConfig::JaugeGdi,
     LecturesLignes::LireGdi, LecturesLignes::TexteGdi, LecturesLignes::PourcentageGdi, 2, {3, 1}},
    {LigneFixe::User, "User", "Utilisateur", "Ressources utilisateur", 203,
     {{{&TConfig::User, "UserCheck", "Ressources &utilisateur (USER)"}}}, &TConfig::JaugeUser,
     LecturesLignes::LireUser, LecturesLignes::TexteUser, LecturesLignes::PourcentageUser, 3,
     {5, 1}},
}};
// clang-format on

inline constexpr const TDescriptionLigne& Description(LigneFixe ligne) {
    return LignesFixes[std::size_t(ligne)];
}

// Un de ses réglages la montre (la disponibilité à part).
bool LigneMontree(const TDescriptionLigne& d, const TConfig& c);
// Tous ses réglages la montrent (la date et l'heure ensemble).
bool LigneEntiere(const TDescriptionLigne& d, const TConfig& c);
bool LigneDisponible(const TDescriptionLigne& d, Plateforme& p);

namespace LignesFixesDetail {
// Chaque entrée à son rang, une lecture entière ou aucune.
consteval bool TableEnOrdre() {
    for (std::size_t i = 0; i < LignesFixes.size(); ++i) {
        const TDescriptionLigne& d = LignesFixes[i];
        if (std::size_t(d.Ligne) != i || !d.Montree[0].Reglage) return false;
        if (!d.Lire != !d.Texte || (d.Jauge && d.Lire && !d.Pourcentage)) return false;
    }
    return true;
}
}   // namespace LignesFixesDetail
static_assert(LignesFixesDetail::TableEnOrdre(), "table des lignes fixes");
