/*
 * Reads the measures shown on the dashboard, turns them into text, gauge percentages, help bubbles
 * and alert values, and binds those functions to the lines in one constant table. A read function
 * goes first: it stores the measure in etat.DernieresMesures and reports whether it changed. The
 * text, gauge and alert functions of the same line then start from that stored copy, so they agree
 * on one reading. An unreadable sensor is stored as a marker (-1, -1000 or an empty optional),
 * which the functions after it must test before using the value. The table is indexed by
 * LigneFixe, and a compile-time check holds it in that order.
 */
#include "config/LignesFixes.h"

#include <cmath>
#include <limits>

#include "config/ClesConfig.h"
#include "config/Etat.h"
#include "probes/Capteurs.h"
#include "probes/Disques.h"
#include "probes/Mesures.h"
#include "socle/Pourcentage.h"

namespace {

// La lecture rangée ; vrai si elle diffère de la précédente. Comparée avant
// de bâtir le moindre texte : un rafraîchissement sans changement n'alloue rien.
template <class T>
bool Ranger(T& derniere, T lecture) {
    // The old value has to be copied before the assignment, or the comparison would always see two
    // equal values. T is deduced from both arguments, so a caller must pass exactly the type of
    // the stored field; this is why markers are written std::int64_t{-1} or std::int16_t{-1000}
    // and other values are cast.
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
    // The field is chosen at compile time by a pointer to member, so one body serves the three
    // heaps while still giving plain function pointers that fit the table.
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
// These three names are passed as template arguments in the table. A row must use the same one in
// its read, text, gauge and alert functions, otherwise it would store one heap and show another.
constexpr auto Sys = &TDernieresMesures::RessourcesSysteme;
constexpr auto Gdi = &TDernieresMesures::RessourcesGDI;
constexpr auto User = &TDernieresMesures::RessourcesUSER;

// « 73% », ou « … » tant que la mesure attend son premier intervalle.
std::string TexteCent(int v) { return v < 0 ? "…" : std::to_string(v) + "%"; }

bool LireEchange(TEtat& etat) {
    const auto e = etat.P.Capteurs().Echange();
    TDernieresMesures& m = etat.DernieresMesures;
    // When the swap cannot be read, both fields become -1, so a swap that disappears counts as a
    // change once and then stays quiet.
    const bool libre = Ranger(m.EchangeLibre, e ? e->Libre : std::int64_t{-1});
    // Ranger stands on the left of || on purpose: with the operands swapped, a change in the free
    // part would short-circuit the call and leave the old total in place. The temperature and
    // battery reads follow the same rule.
    return Ranger(m.EchangeTotal, e ? e->Total : std::int64_t{-1}) || libre;
}
std::string TexteEchange(TEtat& etat) {
    return TexteMemoire(etat.DernieresMesures.EchangeLibre, etat.Config.ModeAffichageMemoire,
                        etat.P.Regional().Parametres(), etat.P.Usages().ChiffresSignificatifs);
}
int PourcentageEchange(TEtat& etat) {
    const TDernieresMesures& m = etat.DernieresMesures;
    // The marker is tested on the total, since -1 there means that nothing was read; the gauge
    // then receives -1 rather than a percentage computed from two markers.
    return m.EchangeTotal < 0 ? -1 : CalculerPourcentage(m.EchangeLibre, m.EchangeTotal);
}

bool LireProcesseur(TEtat& etat) {
    const auto part = LirePartLibreProcesseur(etat.P.Capteurs(), etat.Releves);
    // A missing share is stored as -1, which TexteCent shows as "…" and AlerteProcesseur refuses
    // to compare. A percentage from 0 to 100 fits in the 8 bits.
    return Ranger(etat.DernieresMesures.ProcesseurLibre,
                  static_cast<std::int8_t>(part.value_or(-1)));
}
std::string TexteProcesseur(TEtat& etat) {
    return TexteCent(etat.DernieresMesures.ProcesseurLibre);
}
int PourcentageProcesseur(TEtat& etat) { return etat.DernieresMesures.ProcesseurLibre; }

bool LireTemperature(TEtat& etat) {
    const std::optional<Temperature>& t = etat.P.Capteurs().TemperatureMax();
    TDernieresMesures& m = etat.DernieresMesures;
    // Only the temperature gets the marker here; the critical threshold and the sensor name keep
    // their last values. That does no harm as long as the text, gauge, bubble and alert functions
    // test -1000 first, as they do.
    if (!t) return Ranger(m.Temperature, std::int16_t{-1000});
    // Rounding comes before the comparison, so a drift too small to show is not a change: 71.6
    // then 72.4 both give 72, and the line is not rebuilt.
    const auto degres = static_cast<std::int16_t>(std::lround(t->Degres));
    std::optional<int> critique;
    if (t->Critique) critique = static_cast<int>(std::lround(*t->Critique));
    bool change = Ranger(m.Temperature, degres);
    change = Ranger(m.TemperatureCritique, critique) || change;
    // The name is compared in place and copied only when it differs, whereas Ranger would copy the
    // string at each refresh.
    if (m.NomTemperature != t->Nom) {
        m.NomTemperature = t->Nom;
        change = true;
    }
    return change;
}
std::string TexteTemperatureLue(TEtat& etat) {
    const TDernieresMesures& m = etat.DernieresMesures;
    return m.Temperature == -1000 ? "…" : TexteTemperature(m.Temperature);
}
int PourcentageTemperatureLue(TEtat& etat) {
    const TDernieresMesures& m = etat.DernieresMesures;
    if (m.Temperature == -1000) return -1;
    // A sensor without a critical threshold is measured against CritiqueParDefaut for the gauge,
    // while the bubble receives the empty optional and can tell the two cases apart.
    return PourcentageTemperature(m.Temperature, m.TemperatureCritique.value_or(CritiqueParDefaut));
}
std::string BulleTemperatureLue(TEtat& etat) {
    const TDernieresMesures& m = etat.DernieresMesures;
    if (m.Temperature == -1000) return "Température illisible";
    return BulleTemperature(m.NomTemperature, m.TemperatureCritique);
}

bool LireBatterie(TEtat& etat) {
    const std::optional<EtatBatteries>& b = etat.P.Capteurs().Batteries();
    TDernieresMesures& m = etat.DernieresMesures;
    // Without a battery the three fields become -1, not charging and no remaining time. The
    // negative charge is the one the other functions test.
    bool change = Ranger(m.Batterie, static_cast<std::int8_t>(b ? b->Charge : -1));
    change = Ranger(m.BatterieEnCharge, b && b->EnCharge) || change;
    return Ranger(m.MinutesBatterie, b ? b->MinutesRestantes : std::nullopt) || change;
}
std::string TexteBatterie(TEtat& etat) { return TexteCent(etat.DernieresMesures.Batterie); }
int PourcentageBatterie(TEtat& etat) { return etat.DernieresMesures.Batterie; }
std::string BulleBatterieLue(TEtat& etat) {
    const TDernieresMesures& m = etat.DernieresMesures;
    if (m.Batterie < 0) return "Batterie illisible";
    return BulleBatterie(m.BatterieEnCharge, m.Batterie, m.MinutesBatterie);
}

bool LireReseau(TEtat& etat) {
    // The whole optional is stored and compared, so going from no rates to a first pair of rates,
    // or back, also counts as a change.
    return Ranger(etat.DernieresMesures.Reseau, LireDebitsReseau(etat.P.Capteurs(), etat.Releves));
}
std::string TexteReseauLu(TEtat& etat) {
    const auto& d = etat.DernieresMesures.Reseau;
    return d ? TexteReseau(*d, etat.P.Regional().Parametres()) : "…";
}
std::string BulleReseauLue(TEtat& etat) {
    // Unlike the text, the bubble is built from etat.Releves, the same records LireReseau hands to
    // LireDebitsReseau, and not from the stored rates.
    return BulleReseau(etat.Releves, etat.P.Regional().Parametres());
}

// ---------------------------------------------------------------------------
// Valeurs des alertes, dans leur unité.
// Bureau Linux : « % » d'une mémoire est la part libre du total, celle que
// montre la jauge de la ligne (ailleurs, des octets).
bool EnPourCentLinux(TEtat& etat, const TAvertissement& a) {
    return a.Unite == UniteAlerte::Pourcent && etat.P.Usages().BureauLinux;
}

bool AlerteMem(TEtat& etat, const TAvertissement& a, std::int64_t& v) {
    // The percentage comes from the same call as the gauge, so the alert compares the number the
    // user sees. Otherwise the bytes are converted to the unit of the threshold: 3145728 free
    // bytes with a threshold in Mo give 3.
    v = EnPourCentLinux(etat, a) ? PourcentageMemoire(etat.P, etat.DernieresMesures)
                                 : OctetsDansUnite(etat.DernieresMesures.MemoireLibre, a.Unite);
    return true;
}
bool AlerteMemPhysique(TEtat& etat, const TAvertissement& a, std::int64_t& v) {
    v = EnPourCentLinux(etat, a)
            ? PourcentageMemoirePhysique(etat.P, etat.DernieresMesures)
            : OctetsDansUnite(etat.DernieresMesures.MemoirePhysiqueLibre, a.Unite);
    return true;
}
template <std::uint8_t TDernieresMesures::*Derniere>
bool AlerteRessource(TEtat& etat, const TAvertissement&, std::int64_t& v) {
    v = etat.DernieresMesures.*Derniere;
    return true;
}
bool AlerteEchange(TEtat& etat, const TAvertissement& a, std::int64_t& v) {
    const TDernieresMesures& m = etat.DernieresMesures;
    // This test must come before the conversion. An unreadable swap holds -1 byte, which
    // OctetsDansUnite would turn into 0 Ko, and 0 would pass for a swap that is completely full.
    if (m.EchangeTotal < 0) return false;
    v = EnPourCentLinux(etat, a) ? CalculerPourcentage(m.EchangeLibre, m.EchangeTotal)
                                 : OctetsDansUnite(m.EchangeLibre, a.Unite);
    return true;
}
bool AlerteProcesseur(TEtat& etat, const TAvertissement&, std::int64_t& v) {
    // v is written even when the reading is missing, so the caller must look at the result before
    // using it.
    v = etat.DernieresMesures.ProcesseurLibre;
    return v >= 0;
}
bool AlerteTemperature(TEtat& etat, const TAvertissement&, std::int64_t& v) {
    v = etat.DernieresMesures.Temperature;
    return v != -1000;
}
// En charge, la batterie n'est jamais basse : l'alerte est rendue.
bool AlerteBatterie(TEtat& etat, const TAvertissement&, std::int64_t& v) {
    const TDernieresMesures& m = etat.DernieresMesures;
    if (m.Batterie < 0) return false;
    // The battery alert is raised below its threshold, so the largest 64-bit value can never raise
    // it. Returning true still lets the comparison take place, where false would mean that there
    // is nothing to compare.
    v = m.BatterieEnCharge ? std::numeric_limits<std::int64_t>::max() : m.Batterie;
    return true;
}

}   // namespace

// clang-format off
constexpr std::array<TDescriptionLigne, NombreLignesFixes> LignesFixes = {{
    {LigneFixe::DateHeure, "DateHeure", nullptr, "Date et/ou heure", 201,
     {{{&TConfig::Date, "DateCheck", "&Date"}, {&TConfig::Heure, "HeureCheck", "&Heure"}}},
     nullptr, nullptr, nullptr, nullptr, GenreAlerte::Aucun, {0, 0}},
    {LigneFixe::Mem, "Mem", nullptr, "Mémoire totale disponible", 204,
     {{{&TConfig::Mem, "MemCheck", "Mémoire libre (physique+virtuelle)"}}},
     &TConfig::JaugeMem, LireMem, TexteMem, PourcentageMem, GenreAlerte::Memoire, {1, 0},
     {AlerteMem, false, {"a mémoire totale", false, true, false, 4}}},
    {LigneFixe::MemPhysique, "RealMem", nullptr, "Mémoire physique disponible", 207,
     {{{&TConfig::MemPhysique, "RealMemCheck", "Mémoire physique libre"}}},
     &TConfig::JaugeMemPhysique, LireMemPhysique, TexteMemPhysique, PourcentageMemPhysique,
     GenreAlerte::MemoirePhysique, {3, 0},
     {AlerteMemPhysique, false, {"a mémoire physique", false, true, false, 5}}},
    {LigneFixe::Echange, "Echange", "Échange", "Mémoire d'échange disponible", 209,
     {{{&TConfig::Echange, "EchangeCheck", "Mémoire d'é&change libre"}}},
     &TConfig::JaugeEchange, LireEchange, TexteEchange, PourcentageEchange,
     GenreAlerte::Echange, {5, 0},
     {AlerteEchange, false, {"a mémoire d'échange", false, true, false, 6}},
     nullptr, Capteur::Echange, "Cette machine n'a pas de mémoire d'échange"},
    {LigneFixe::Processeur, "Processeur", "Processeur", "Part libre du processeur (tous les cœurs)",
     208, {{{&TConfig::Processeur, "ProcesseurCheck", "Processeu&r libre"}}},
     &TConfig::JaugeProcesseur, LireProcesseur, TexteProcesseur, PourcentageProcesseur,
     GenreAlerte::Processeur, {7, 0},
     {AlerteProcesseur, false, {nullptr, false, false, false, 0,
                                "Le processeur est presque entièrement occupé."}},
     nullptr, Capteur::Processeur, "Le temps du processeur ne se lit pas sur cette machine"},
    {LigneFixe::Sys, "Sys", "Système", "Ressources système", 206,
     {{{&TConfig::Sys, "SysCheck", "Ressources &système"}}},
     &TConfig::JaugeSys, LireRessource<TasRessources::Systeme, Sys>, TexteRessource<Sys>,
     PourcentageRessource<Sys>, GenreAlerte::Systeme, {1, 1},
     {AlerteRessource<Sys>, false, {"es ressources système", true, false, true, 1}}},
    {LigneFixe::Gdi, "Gdi", "Graphique", "Ressources graphiques", 202,
     {{{&TConfig::Gdi, "GdiCheck", "Ressources graphi&ques (GDI)"}}},
     &TConfig::JaugeGdi, LireRessource<TasRessources::GDI, Gdi>, TexteRessource<Gdi>,
     PourcentageRessource<Gdi>, GenreAlerte::GDI, {3, 1},
     {AlerteRessource<Gdi>, false, {"es ressources graphiques", true, false, true, 2}}},
    {LigneFixe::User, "User", "Utilisateur", "Ressources utilisateur", 203,
     {{{&TConfig::User, "UserCheck", "Ressources &utilisateur (USER)"}}},
     &TConfig::JaugeUser, LireRessource<TasRessources::USER, User>, TexteRessource<User>,
     PourcentageRessource<User>, GenreAlerte::USER, {5, 1},
     {AlerteRessource<User>, false, {"es ressources utilisateur", true, false, true, 3}}},
    {LigneFixe::Temperature, "Temperature", "Température", "Température la plus haute", 210,
     {{{&TConfig::Temperature, "TemperatureCheck", "&Température"}}},
     &TConfig::JaugeTemperature, LireTemperature, TexteTemperatureLue, PourcentageTemperatureLue,
     GenreAlerte::Temperature, {7, 1},
     {AlerteTemperature, true, {nullptr, false, false, false, 0,
                                "La température de la machine est trop élevée."}},
     BulleTemperatureLue, Capteur::Temperature, "Cette machine n'a pas de capteur de température"},
    {LigneFixe::Batterie, "Batterie", "Batterie", "Charge de la batterie", 211,
     {{{&TConfig::Batterie, "BatterieCheck", "&Batterie"}}},
     &TConfig::JaugeBatterie, LireBatterie, TexteBatterie, PourcentageBatterie,
     GenreAlerte::Batterie, {9, 0},
     {AlerteBatterie, false, {nullptr, false, false, false, 0, "La batterie est presque vide."}},
     BulleBatterieLue, Capteur::Batterie, "Cette machine n'a pas de batterie"},
    {LigneFixe::Reseau, "Reseau", "Réseau", "Débits du réseau", 212,
     {{{&TConfig::Reseau, "ReseauCheck", "Rése&au (débits)"}}},
     nullptr, LireReseau, TexteReseauLu, nullptr, GenreAlerte::Aucun, {9, 1}, {},
     BulleReseauLue, Capteur::Reseau, "Les compteurs du réseau ne se lisent pas sur cette machine"},
}};
// clang-format on

namespace {
// Chaque entrée à son rang, montrée par un réglage au moins, et un genre
// d'alerte qui n'est à aucune autre ligne. (Les lectures se vérifient aux
// tests : l'adresse d'une fonction modèle n'est pas une constante partout.)
consteval bool TableEnOrdre() {
    // Being constexpr, the table can be walked by the compiler, and a mistake in it stops the
    // build rather than showing up on the dashboard.
    for (std::size_t i = 0; i < LignesFixes.size(); ++i) {
        const TDescriptionLigne& d = LignesFixes[i];
        // Description() uses the enum value as an index, so a row out of place would answer for
        // another line. The first setting must be filled because DefautReglageLinux looks at that
        // slot alone.
        if (std::size_t(d.Ligne) != i || !d.Montree[0].Reglage) return false;
        // Comparing with the earlier rows is enough to cover each pair once. Aucun is exempt,
        // since the date and network lines both carry it.
        for (std::size_t j = 0; j < i; ++j)
            if (d.Genre != GenreAlerte::Aucun && LignesFixes[j].Genre == d.Genre) return false;
    }
    return true;
}
// This also catches a forgotten row: the last entry would be zero-filled, and its Ligne of 0 would
// not match its rank of 10.
static_assert(TableEnOrdre(), "table des lignes fixes");
}   // namespace

bool DefautReglageLinux(const ReglageLinux& r, Plateforme& p) {
    // The tests go from general to particular: a default other than "Oui" is off everywhere, a
    // setting that shows no line keeps its "Oui", and only then is the machine asked whether it
    // has the line. A "Oui" for the battery line thus becomes false on a machine without a
    // battery.
    if (r.C.Defaut != "Oui") return false;
    if (!r.Montre) return true;
    for (const TDescriptionLigne& d : LignesFixes)
        if (d.Montree[0].Reglage == r.Champ) return LigneDisponible(d, p);
    // A setting found in no row has no sensor to depend on, so its "Oui" stands.
    return true;
}

std::int64_t OctetsDansUnite(std::int64_t octets, UniteAlerte u) {
    // Division entière tronquée vers zéro : -1 octet d'une unité illisible donne 0.
    if (u == UniteAlerte::Ko) return octets / 1024;
    // 1048576 is 1024 × 1024, and the fraction is dropped: 5000000 bytes give 4 Mo. Any unit other
    // than Ko and Mo, the percentage included, leaves the bytes as they are.
    if (u == UniteAlerte::Mo) return octets / 1048576;
    return octets;
}
