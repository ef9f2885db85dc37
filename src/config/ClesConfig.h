// Toutes les clés de Moniplex.ini : section, nom, forme, défaut et bornes,
// chacune une seule fois. Le chargement et la sauvegarde ne tapent aucun nom
// de clé : ils passent par ces lignes, si bien qu'une clé ajoutée ou renommée
// change les deux sens à la fois.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "config/Configuration.h"
#include "config/Profil.h"

inline constexpr const char* SectionConfig = "Config";
inline constexpr const char* SectionFonte = "Fonte";
inline constexpr const char* SectionCompresseurs = "Compresseurs";
inline constexpr const char* SectionFenetre = "MoniplexWindow";

// Forme d'une valeur dans le fichier.
enum class Forme : std::uint8_t {
    OuiNon,        // « Oui » / « Non »
    Entier,        // décimal ; lu dans [Min, Max]
    Texte,         // coupé à Largeur caractères (0 : ce que rend la lecture)
    Mot,           // un mot de la table Mots
    Jour,          // TexteJour / CodeJour
    Mois,          // TexteMois / CodeMois
    ListeUnites,   // lettres des unités, « C,D »
};

// Noms et défauts gardent leur longueur : une lecture n'a pas à la recompter.
struct Cle {
    std::string_view Section;   // pour une section numérotée : son préfixe
    std::string_view Nom;
    Forme Sorte;
    std::string_view Defaut;         // valeur d'une clé absente (sauf entiers)
    std::int32_t DefautEntier = 0;   // entiers
    std::int32_t Min = 0;
    std::int32_t Max = 0;
    std::size_t Largeur = 0;           // textes
    const TableMots* Mots = nullptr;   // mots

    static constexpr Cle OuiNon(std::string_view section, std::string_view nom,
                                std::string_view defaut) {
        return {section, nom, Forme::OuiNon, defaut};
    }
    static constexpr Cle Entier(std::string_view section, std::string_view nom, std::int32_t defaut,
                                std::int32_t min, std::int32_t max) {
        return {section, nom, Forme::Entier, "", defaut, min, max};
    }
    // Tout entier 32 bits.
    static constexpr Cle Entier32(std::string_view section, std::string_view nom,
                                  std::int32_t defaut) {
        return Entier(section, nom, defaut, std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::int32_t>::max());
    }
    // Couleur 0x00BBGGRR : ses 32 bits passent tels quels par l'entier signé.
    static constexpr Cle Couleur(std::string_view section, std::string_view nom, TCouleur defaut) {
        return Entier32(section, nom, static_cast<std::int32_t>(defaut));
    }
    static constexpr Cle Texte(std::string_view section, std::string_view nom,
                               std::string_view defaut, std::size_t largeur = 0) {
        return {section, nom, Forme::Texte, defaut, 0, 0, 0, largeur};
    }
    static constexpr Cle Mot(std::string_view section, std::string_view nom, const TableMots& mots,
                             std::string_view defaut) {
        return {section, nom, Forme::Mot, defaut, 0, 0, 0, 0, &mots};
    }
    static constexpr Cle DeSorte(Forme sorte, std::string_view section, std::string_view nom,
                                 std::string_view defaut) {
        return {section, nom, sorte, defaut};
    }
};

// ---------------------------------------------------------------------------
// Réglages (TConfig et la fonte) : chaque ligne dit sa clé, le champ qu'elle
// remplit et son rang d'écriture. Le chargement les lit dans l'ordre des
// lignes, la sauvegarde les écrit dans l'ordre des rangs ; un entier fautif
// laisse les réglages lus après lui à leur défaut.
struct CaseCouleurJauge {
    std::size_t Indice;   // dans CouleursJauge
};

using ChampReglage =
    std::variant<bool TConfig::*, std::uint8_t TConfig::*, std::uint16_t TConfig::*,
                 std::int16_t TConfig::*, TCouleur TConfig::*, std::string TConfig::*,
                 CaseCouleurJauge, std::string TFonte::*, unsigned TFonte::*,
                 std::int16_t TFonte::*>;

struct Reglage {
    Cle C;
    ChampReglage Champ;
    std::uint8_t RangEcriture;
};

// clang-format off
inline constexpr std::array<Reglage, 38> Reglages = {{
    {Cle::OuiNon(SectionConfig, "Date", "Oui"), &TConfig::Date, 0},
    {Cle::OuiNon(SectionConfig, "Heure", "Oui"), &TConfig::Heure, 1},
    {Cle::OuiNon(SectionConfig, "Sys", "Oui"), &TConfig::Sys, 2},
    {Cle::OuiNon(SectionConfig, "Gdi", "Oui"), &TConfig::Gdi, 3},
    {Cle::OuiNon(SectionConfig, "User", "Oui"), &TConfig::User, 4},
    {Cle::OuiNon(SectionConfig, "Mem", "Oui"), &TConfig::Mem, 5},
    {Cle::OuiNon(SectionConfig, "MemPhysique", "Oui"), &TConfig::MemPhysique, 6},
    {Cle::OuiNon(SectionConfig, "TotalDisque", "Non"), &TConfig::TotalDisque, 7},
    {Cle::OuiNon(SectionConfig, "JaugeMem", "Oui"), &TConfig::JaugeMem, 8},
    {Cle::OuiNon(SectionConfig, "JaugeMemPhysique", "Oui"), &TConfig::JaugeMemPhysique, 9},
    {Cle::OuiNon(SectionConfig, "JaugeSys", "Oui"), &TConfig::JaugeSys, 10},
    {Cle::OuiNon(SectionConfig, "JaugeGdi", "Oui"), &TConfig::JaugeGdi, 11},
    {Cle::OuiNon(SectionConfig, "JaugeUser", "Oui"), &TConfig::JaugeUser, 12},
    {Cle::OuiNon(SectionConfig, "JaugeDisque", "Oui"), &TConfig::JaugeDisque, 13},
    {Cle::Texte(SectionFonte, "Nom", "MS Sans Serif"), &TFonte::Nom, 35},
    {Cle::Mot(SectionFonte, "Style", MotsStyleFonte, "Standard"), &TFonte::Style, 37},
    {Cle::Entier(SectionFonte, "Taille", 8, -32768, 32767), &TFonte::Taille, 36},
    {Cle::Entier(SectionConfig, "EspacementHorizontal", 0, 0, 255),
     &TConfig::EspacementHorizontal, 14},
    {Cle::Entier(SectionConfig, "EspacementVertical", 0, 0, 255), &TConfig::EspacementVertical, 15},
    {Cle::OuiNon(SectionConfig, "AuDessus", "Non"), &TConfig::AuDessus, 16},
    {Cle::Entier(SectionConfig, "Rafraichissement", 1000, 0, 65535),
     &TConfig::Rafraichissement, 17},
    {Cle::Couleur(SectionConfig, "Couleur61To100", 32768), CaseCouleurJauge{0}, 25},
    {Cle::Couleur(SectionConfig, "Couleur41To60", 32896), CaseCouleurJauge{1}, 26},
    {Cle::Couleur(SectionConfig, "Couleur21To40", 16512), CaseCouleurJauge{2}, 27},
    {Cle::Couleur(SectionConfig, "Couleur0To20", 128), CaseCouleurJauge{3}, 28},
    {Cle::Couleur(SectionConfig, "CouleurInférieure", 0), &TConfig::CouleurInferieure, 29},
    {Cle::Couleur(SectionConfig, "CouleurSupérieure", 16777215), &TConfig::CouleurSuperieure, 30},
    {Cle::Texte(SectionConfig, "ChaineDate", "dd/mm/yy", 20), &TConfig::ChaineDate, 20},
    {Cle::Texte(SectionConfig, "ChaineHeure", "hh:nn", 20), &TConfig::ChaineHeure, 21},
    {Cle::Entier(SectionConfig, "RepeterAvertir", 60, -32768, 32767), &TConfig::RepeterAvertir, 18},
    {Cle::OuiNon(SectionConfig, "Sons", "Oui"), &TConfig::Sons, 19},
    {Cle::Mot(SectionConfig, "ModeAffichageMémoire", MotsAffichageMemoire, "1"),
     &TConfig::ModeAffichageMemoire, 22},
    {Cle::Mot(SectionConfig, "ModeRafraichissementHorloge", MotsModeHorloge, "1"),
     &TConfig::ModeRafraichissementHorloge, 23},
    {Cle::Mot(SectionConfig, "ModeMoniplex", MotsModeMoniplex, "1"), &TConfig::ModeMoniplex, 24},
    {Cle::Texte(SectionCompresseurs, "Lha", "lha.exe", 255), &TConfig::Lha, 31},
    {Cle::Texte(SectionCompresseurs, "Arj", "arj.exe", 255), &TConfig::Arj, 32},
    {Cle::Texte(SectionCompresseurs, "PkZip", "pkzip.exe", 255), &TConfig::PkZip, 33},
    {Cle::Texte(SectionCompresseurs, "Rar", "rar.exe", 255), &TConfig::Rar, 34},
}};
// clang-format on

// ---------------------------------------------------------------------------
// Réglages des lignes des capteurs d'un bureau Linux : lus et écrits là
// seulement, et écrits seulement quand ils diffèrent de leur défaut, si bien
// qu'un Moniplex.ini d'avant reste tel quel. Le défaut « Oui » d'une case
// qui montre une ligne ne vaut que sur une machine qui a la ligne (la
// batterie d'un portable).
struct ReglageLinux {
    Cle C;
    bool TConfig::*Champ;
    bool Montre;   // montre la ligne (sinon : sa jauge)
};

// clang-format off
inline constexpr std::array<ReglageLinux, 9> ReglagesLinux = {{
    {Cle::OuiNon(SectionConfig, "Processeur", "Oui"), &TConfig::Processeur, true},
    {Cle::OuiNon(SectionConfig, "JaugeProcesseur", "Oui"), &TConfig::JaugeProcesseur, false},
    {Cle::OuiNon(SectionConfig, "Echange", "Non"), &TConfig::Echange, true},
    {Cle::OuiNon(SectionConfig, "JaugeEchange", "Oui"), &TConfig::JaugeEchange, false},
    {Cle::OuiNon(SectionConfig, "Batterie", "Oui"), &TConfig::Batterie, true},
    {Cle::OuiNon(SectionConfig, "JaugeBatterie", "Oui"), &TConfig::JaugeBatterie, false},
    {Cle::OuiNon(SectionConfig, "Temperature", "Non"), &TConfig::Temperature, true},
    {Cle::OuiNon(SectionConfig, "JaugeTemperature", "Oui"), &TConfig::JaugeTemperature, false},
    {Cle::OuiNon(SectionConfig, "Reseau", "Non"), &TConfig::Reseau, true},
}};
// clang-format on

// ---------------------------------------------------------------------------
// Les autres clés, par section ; le code les nomme par ces constantes.
namespace ClesConfig {
// La liste des unités vient après tous les réglages, dans les deux sens.
inline constexpr Cle ListeDisques = Cle::DeSorte(Forme::ListeUnites, SectionConfig, "ListeDisques",
                                                 "C");
inline constexpr Cle NombreAvertissements = Cle::Entier(SectionConfig, "NombreAvertissements", 0, 0,
                                                        255);
inline constexpr Cle NombreIcones = Cle::Entier(SectionConfig, "NombreIcones", 0, 0, 255);
inline constexpr Cle NombreEvenements = Cle::Entier(SectionConfig, "NombreEvenements", 0, 0, 255);
// Fichiers d'avant 4.30 : lue par la conversion, jamais sauvée.
inline constexpr Cle NombreTaches = Cle::Entier(SectionConfig, "NombreTâches", 0, 0, 255);
// Lue par le journal des lancements seulement, jamais écrite.
inline constexpr Cle Viewer = Cle::Texte(SectionConfig, "Viewer", "NotePad.exe");
// Écrite à 43101 quand le tableau de bord se cache, jamais lue.
inline constexpr Cle Version = Cle::Entier32(SectionConfig, "Version", 43101);
}   // namespace ClesConfig

// Position du tableau de bord, lue par la lecture entière de la plate-forme.
namespace ClesFenetre {
inline constexpr Cle Haut = Cle::Entier(SectionFenetre, "Top", 0, 0, 32767);
inline constexpr Cle Gauche = Cle::Entier(SectionFenetre, "Left", 0, 0, 32767);
}   // namespace ClesFenetre

namespace ClesAvertissement {
inline constexpr const char* Prefixe = "Avertissement_";
// Absente ou « non_trouve » : genre 0 sans message.
inline constexpr Cle Ressource = Cle::Mot(Prefixe, "Ressource", MotsRessource, RessourceNonTrouvee);
inline constexpr Cle Seuil = Cle::Entier(Prefixe, "Seuil", 10, -32768, 32767);
inline constexpr Cle Unite = Cle::Mot(Prefixe, "Unité", MotsUnite, "Mo");
inline constexpr Cle Disque = Cle::Texte(Prefixe, "Disque", "C", 1);
}   // namespace ClesAvertissement

namespace ClesIcone {
inline constexpr const char* Prefixe = "Icone_";
inline constexpr Cle Nom = Cle::Texte(Prefixe, "Nom", "Icone indéfini");
inline constexpr Cle Commande = Cle::Texte(Prefixe, "Commande", "Moniplex.exe");
inline constexpr Cle Parametres = Cle::Texte(Prefixe, "Paramètres", "");
inline constexpr Cle Repertoire = Cle::Texte(Prefixe, "Répertoire", "");
inline constexpr Cle Icone = Cle::Texte(Prefixe, "Icone", "Moniplex.exe");
inline constexpr Cle X = Cle::Entier(Prefixe, "X", -1, -32768, 32767);
inline constexpr Cle Y = Cle::Entier(Prefixe, "Y", -1, -32768, 32767);
}   // namespace ClesIcone

namespace ClesEvenement {
inline constexpr const char* Prefixe = "Evenement_";
inline constexpr Cle Type = Cle::Mot(Prefixe, "Type", MotsTypeEvenement, "0");
inline constexpr Cle Jour = Cle::DeSorte(Forme::Jour, Prefixe, "Jour", "0");
inline constexpr Cle Mois = Cle::DeSorte(Forme::Mois, Prefixe, "Mois", "0");
// Défaut « 00 », séparateur de l'heure du système, « 00 » : donné à la lecture.
inline constexpr Cle Heure = Cle::Texte(Prefixe, "Heure", "", 5);
inline constexpr Cle Message = Cle::Texte(Prefixe, "Message", "Message.", 250);
inline constexpr Cle Nom = Cle::Texte(Prefixe, "Nom", "Evénement indéfini");
inline constexpr Cle Commande = Cle::Texte(Prefixe, "Commande", "");
inline constexpr Cle Parametres = Cle::Texte(Prefixe, "Paramètres", "");
inline constexpr Cle Repertoire = Cle::Texte(Prefixe, "Répertoire", "");
inline constexpr Cle ModeLancement = Cle::Mot(Prefixe, "ModeLancement", MotsModeLancement, "0");
inline constexpr Cle Source = Cle::Texte(Prefixe, "Source", "", 255);
inline constexpr Cle Destination = Cle::Texte(Prefixe, "Destination", "", 255);
inline constexpr Cle Attributs = Cle::Entier(Prefixe, "Attributs", 33, 0, 65535);
inline constexpr Cle Totale = Cle::OuiNon(Prefixe, "Totale", "Non");
inline constexpr Cle Compresseur = Cle::Mot(Prefixe, "Compresseur", MotsCompresseur, "0");
}   // namespace ClesEvenement

// Tâches des fichiers d'avant 4.30 : chaque clé est recopiée telle quelle,
// dans cet ordre, sous le même nom dans la section d'événement.
namespace ClesTache {
inline constexpr const char* Prefixe = "Tâche_";
inline constexpr std::array<Cle, 8> Copiees = {{
    Cle::Texte(Prefixe, "Nom", ""),
    Cle::Texte(Prefixe, "Commande", ""),
    Cle::Texte(Prefixe, "Paramètres", ""),
    Cle::Texte(Prefixe, "Répertoire", ""),
    Cle::Texte(Prefixe, "Jour", ""),
    Cle::Texte(Prefixe, "Mois", ""),
    Cle::Texte(Prefixe, "Heure", ""),
    Cle::Texte(Prefixe, "ModeLancement", ""),
}};
}   // namespace ClesTache

// ---------------------------------------------------------------------------
// Lecture et écriture par la forme de la clé. `section` : la section
// numérotée d'une clé qui en a une ; vide, celle de la clé.
//
// Nombre d'une clé : 1 ou 0 pour oui/non, l'entier (hors de [Min, Max] :
// ErreurConfiguration), le code du mot, du jour ou du mois.
std::int32_t LireNombre(IProfils& p, const Cle& cle, const std::string& section = {});
// Texte brut d'une clé qui n'est pas un entier (défaut : Defaut), coupé à
// Largeur.
std::string LireTexte(IProfils& p, const Cle& cle, const std::string& section = {});
std::string LireTexte(IProfils& p, const Cle& cle, const std::string& section,
                      const std::string& defaut);
// Un chemin : jusqu'à `longueur` caractères, sans la coupe de Largeur, sur
// une machine qui en permet plus que les 255 d'un texte court ; sinon la
// règle des textes (LireTexte).
std::string LireChemin(IProfils& p, const Cle& cle, const std::string& section,
                       std::size_t longueur, const std::string& defaut);
std::string LireChemin(IProfils& p, const Cle& cle, const std::string& section,
                       std::size_t longueur);
// Écrit « Oui »/« Non », l'entier, ou le mot du code (vide sans ligne).
void EcrireNombre(IProfils& p, const Cle& cle, std::int32_t valeur,
                  const std::string& section = {});
void EcrireTexte(IProfils& p, const Cle& cle, const std::string& valeur,
                 const std::string& section = {});

// Tous les réglages, dans l'ordre des lignes ; puis dans l'ordre des rangs.
void LireReglages(IProfils& p, TConfig& config, TFonte& fonte);
void EcrireReglages(IProfils& p, const TConfig& config, const TFonte& fonte);

// La clé d'un réglage, trouvée par son champ.
template <class M>
consteval const Cle& CleDuReglage(M champ) {
    for (const Reglage& r : Reglages)
        if (std::holds_alternative<M>(r.Champ) && std::get<M>(r.Champ) == champ) return r.C;
    throw "champ sans clé";
}

// ---------------------------------------------------------------------------
// Vérifications de la table, faites à la compilation.
namespace ClesConfigDetail {
template <class M>
struct TypeChamp;
template <class T, class S>
struct TypeChamp<T S::*> {
    using Type = T;
};
template <>
struct TypeChamp<CaseCouleurJauge> {
    using Type = TCouleur;
};

// Les rangs d'écriture sont 0..N-1, chacun une fois.
consteval bool RangsComplets() {
    std::array<bool, Reglages.size()> vus{};
    for (const Reglage& r : Reglages) {
        if (r.RangEcriture >= vus.size() || vus[r.RangEcriture]) return false;
        vus[r.RangEcriture] = true;
    }
    return true;
}

// La forme convient au champ, un entier lu tient dans son champ (sauf une
// couleur : ses 32 bits passent), un défaut dans ses bornes.
consteval bool FormesConvenables() {
    for (const Reglage& r : Reglages) {
        const Cle& c = r.C;
        const bool ok = std::visit(
            [&](auto champ) {
                using T = typename TypeChamp<decltype(champ)>::Type;
                if constexpr (std::is_same_v<decltype(champ), CaseCouleurJauge>)
                    if (champ.Indice >= std::tuple_size_v<decltype(TConfig::CouleursJauge)>)
                        return false;
                if constexpr (std::is_same_v<T, std::string>) return c.Sorte == Forme::Texte;
                else if constexpr (std::is_same_v<T, bool>)
                    return c.Sorte == Forme::OuiNon && (c.Defaut == "Oui" || c.Defaut == "Non");
                else if (c.Sorte == Forme::Mot) return true;   // table lue à l'exécution
                else
                    return c.Sorte == Forme::Entier && c.Min <= c.DefautEntier &&
                           c.DefautEntier <= c.Max &&
                           (std::is_same_v<T, TCouleur> ||
                            (std::in_range<T>(c.Min) && std::in_range<T>(c.Max)));
            },
            r.Champ);
        if (!ok) return false;
    }
    return true;
}
}   // namespace ClesConfigDetail

static_assert(ClesConfigDetail::RangsComplets(), "rangs d'écriture des réglages");
static_assert(ClesConfigDetail::FormesConvenables(), "forme ou bornes d'un réglage");
