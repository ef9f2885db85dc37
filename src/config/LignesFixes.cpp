#include "config/LignesFixes.h"

#include "config/Etat.h"
#include "probes/Mesures.h"

namespace {

// La lecture rangée ; vrai si elle diffère de la précédente. Comparée avant
// de bâtir le moindre texte : un rafraîchissement sans changement n'alloue rien.
template <class T>
bool Ranger(T& derniere, T lecture) {
    const T precedente = derniere;
    derniere = lecture;
    return lecture != precedente;
}

bool LireMem(TEtat& etat) {
    return Ranger(etat.DernieresMesures.MemoireLibre, LireMemoireLibre(etat.P.Memoire()));
}
std::string TexteMem(TEtat& etat) {
    return TexteMemoire(etat.DernieresMesures.MemoireLibre, etat.Config.ModeAffichageMemoire,
                        etat.P.Regional().Parametres(), etat.P.Usages().ChiffresSignificatifs);
}
int PourcentageMem(TEtat& etat) { return PourcentageMemoire(etat.P, etat.DernieresMesures); }

bool LireMemPhysique(TEtat& etat) {
    return Ranger(etat.DernieresMesures.MemoirePhysiqueLibre,
                  LireMemoirePhysiqueLibre(etat.P.Memoire()));
}
std::string TexteMemPhysique(TEtat& etat) {
    return TexteMemoirePhysiqueLue(etat.DernieresMesures.MemoirePhysiqueLibre,
                                   etat.Config.ModeAffichageMemoire, etat.P.Regional().Parametres(),
                                   etat.P.Usages().ChiffresSignificatifs);
}
int PourcentageMemPhysique(TEtat& etat) {
    return PourcentageMemoirePhysique(etat.P, etat.DernieresMesures);
}

// Les trois tas de ressources : un pourcentage, écrit « 80% ».
template <TasRessources Tas, std::uint8_t TDernieresMesures::*Derniere>
bool LireRessource(TEtat& etat) {
    return Ranger(etat.DernieresMesures.*Derniere, LireRessources(etat.P.Memoire(), Tas));
}
template <std::uint8_t TDernieresMesures::*Derniere>
std::string TexteRessource(TEtat& etat) {
    return std::to_string(etat.DernieresMesures.*Derniere) + "%";
}
template <std::uint8_t TDernieresMesures::*Derniere>
int PourcentageRessource(TEtat& etat) {
    return etat.DernieresMesures.*Derniere;
}
constexpr auto Sys = &TDernieresMesures::RessourcesSysteme;
constexpr auto Gdi = &TDernieresMesures::RessourcesGDI;
constexpr auto User = &TDernieresMesures::RessourcesUSER;

}   // namespace

// clang-format off
constexpr std::array<TDescriptionLigne, NombreLignesFixes> LignesFixes = {{
    {LigneFixe::DateHeure, "DateHeure", nullptr, "Date et/ou heure", 201,
     {{{&TConfig::Date, "DateCheck", "&Date"}, {&TConfig::Heure, "HeureCheck", "&Heure"}}},
     nullptr, nullptr, nullptr, nullptr, GenreAlerte::Aucun, {0, 0}},
    {LigneFixe::Mem, "Mem", nullptr, "Mémoire totale disponible", 204,
     {{{&TConfig::Mem, "MemCheck", "Mémoire libre (physique+virtuelle)"}}},
     &TConfig::JaugeMem, LireMem, TexteMem, PourcentageMem, GenreAlerte::Memoire, {1, 0}},
    {LigneFixe::MemPhysique, "RealMem", nullptr, "Mémoire physique disponible", 207,
     {{{&TConfig::MemPhysique, "RealMemCheck", "Mémoire physique libre"}}},
     &TConfig::JaugeMemPhysique, LireMemPhysique, TexteMemPhysique, PourcentageMemPhysique,
     GenreAlerte::MemoirePhysique,
     {3, 0}},
    {LigneFixe::Sys, "Sys", "Système", "Ressources système", 206,
     {{{&TConfig::Sys, "SysCheck", "Ressources &système"}}},
     &TConfig::JaugeSys, LireRessource<TasRessources::Systeme, Sys>, TexteRessource<Sys>,
     PourcentageRessource<Sys>, GenreAlerte::Systeme, {1, 1}},
    {LigneFixe::Gdi, "Gdi", "Graphique", "Ressources graphiques", 202,
     {{{&TConfig::Gdi, "GdiCheck", "Ressources graphi&ques (GDI)"}}},
     &TConfig::JaugeGdi, LireRessource<TasRessources::GDI, Gdi>, TexteRessource<Gdi>,
     PourcentageRessource<Gdi>, GenreAlerte::GDI, {3, 1}},
    {LigneFixe::User, "User", "Utilisateur", "Ressources utilisateur", 203,
     {{{&TConfig::User, "UserCheck", "Ressources &utilisateur (USER)"}}},
     &TConfig::JaugeUser, LireRessource<TasRessources::USER, User>, TexteRessource<User>,
     PourcentageRessource<User>, GenreAlerte::USER, {5, 1}},
}};
// clang-format on

namespace {
// Chaque entrée à son rang, montrée par un réglage au moins, et un genre
// d'alerte qui n'est à aucune autre ligne. (Les lectures se vérifient aux
// tests : l'adresse d'une fonction modèle n'est pas une constante partout.)
consteval bool TableEnOrdre() {
    for (std::size_t i = 0; i < LignesFixes.size(); ++i) {
        const TDescriptionLigne& d = LignesFixes[i];
        if (std::size_t(d.Ligne) != i || !d.Montree[0].Reglage) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (d.Genre != GenreAlerte::Aucun && LignesFixes[j].Genre == d.Genre) return false;
    }
    return true;
}
static_assert(TableEnOrdre(), "table des lignes fixes");
}   // namespace
