/*
 * Turns text files under /proc and /sys into processor times, swap, network counters, battery
 * state and the highest temperature. The parsing functions work on text or values alone, and the
 * class feeds them what its kept FichierGarde objects read. Power supplies and temperature probes
 * are listed once, by the first call that needs them; later calls reread only their values.
 * Battery results go through batteries_, and temperatures are reread at most once a second.
 */
#include "plateforme/linux/CapteursLinux.h"

#include <time.h>

#include <dirent.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "plateforme/linux/MemoireLinux.h"

namespace {

std::string_view Ligne(std::string_view& texte) {
    const std::size_t fin = texte.find('\n');
    const std::string_view l = texte.substr(0, fin);
    texte = fin == std::string_view::npos ? std::string_view() : texte.substr(fin + 1);
    return l;
}

std::string_view SansBlancs(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// Reads a number at the front of s and moves s past it, so repeated calls walk along a row of
// columns. Blanks go first because from_chars does not skip them. On failure, overflow included, v
// keeps its value.
template <class T>
bool Nombre(std::string_view& s, T& v) {
    s = SansBlancs(s);
    const auto [fin, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc()) return false;
    s.remove_prefix(static_cast<std::size_t>(fin - s.data()));
    return true;
}

// Noms d'un répertoire (sans « . » ni « .. ») ; vide s'il manque.
std::vector<std::string> Entrees(const std::string& chemin) {
    std::vector<std::string> noms;
    if (DIR* d = ::opendir(chemin.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string_view n = e->d_name;
            if (n != "." && n != "..") noms.emplace_back(n);
        }
        ::closedir(d);
    }
    // readdir promises no order; sorting keeps supplies and probes in the same order from one run
    // to the next.
    std::sort(noms.begin(), noms.end());
    return noms;
}

// Un attribut de /sys lu une fois (type, name, label...), sans sa fin de ligne.
std::string Attribut(const std::string& chemin) {
    FichierGarde f(chemin);
    std::array<char, 256> tampon;
    return std::string(SansBlancs(f.Lire(tampon.data(), tampon.size())));
}

// Text after the number is ignored. An empty reading, a word, a value too large for T, or a minus
// sign with an unsigned T gives an absent value, not zero.
template <class T>
std::optional<T> LireNombre(FichierGarde& f) {
    std::array<char, 64> tampon;
    std::string_view s = f.Lire(tampon.data(), tampon.size());
    T v{};
    if (s.empty() || !Nombre(s, v)) return std::nullopt;
    return v;
}

std::optional<double> Millidegres(const std::string& chemin) {
    FichierGarde f(chemin);
    if (const auto v = LireNombre<std::int64_t>(f)) return static_cast<double>(*v) / 1000.0;
    return std::nullopt;
}

}   // namespace

std::optional<TempsProcesseur> parseStatProcesseur(std::string_view texte) {
    const std::string_view l = Ligne(texte);
    // The space matters: it accepts the total line and refuses the per-core ones such as cpu0.
    if (!l.starts_with("cpu ")) return std::nullopt;
    std::string_view reste = l.substr(4);
    // user nice system idle iowait irq softirq steal ; guest et guest_nice
    // sont déjà comptés dans user et nice.
    std::array<std::uint64_t, 8> champs{};
    std::size_t lus = 0;
    while (lus < champs.size() && Nombre(reste, champs[lus])) ++lus;
    // idle is the fourth column, so a shorter line cannot give a busy time; columns missing after
    // it count as zero.
    if (lus < 4) return std::nullopt;
    TempsProcesseur t;
    for (std::size_t i = 0; i < lus; ++i) t.Total += champs[i];
    // Waiting for input/output counts as idle. With 100 0 50 800 50 0 0 0, Total is 1000 and
    // Occupe 1000 - 800 - 50 = 150.
    t.Occupe = t.Total - champs[3] - (lus > 4 ? champs[4] : 0);
    return t;
}

// Overwrites the vector in place, reusing its elements and name strings from one call to the next.
// If the header is not recognised, it returns false and leaves interfaces as it was.
bool parseNetDev(std::string_view texte, std::vector<CompteursInterface>& interfaces) {
    // Deux lignes d'en-tête, puis « nom: recus paquets ... (8 champs) envoyes ... ».
    const std::string_view titre = Ligne(texte);
    const std::string_view colonnes = Ligne(texte);
    if (!titre.starts_with("Inter-|") || colonnes.find('|') == std::string_view::npos) return false;
    std::size_t n = 0;
    while (!texte.empty()) {
        const std::string_view l = Ligne(texte);
        const std::size_t deuxPoints = l.find(':');
        if (deuxPoints == std::string_view::npos) continue;
        const std::string_view nom = SansBlancs(l.substr(0, deuxPoints));
        if (nom == "lo" || nom.empty()) continue;
        std::string_view reste = l.substr(deuxPoints + 1);
        // Nine columns are enough: the received bytes are column 0 and the sent bytes column 8,
        // just after the eight receive fields.
        std::array<std::uint64_t, 9> champs{};
        std::size_t lus = 0;
        while (lus < champs.size() && Nombre(reste, champs[lus])) ++lus;
        if (lus < champs.size()) continue;
        if (n == interfaces.size()) interfaces.emplace_back();
        CompteursInterface& i = interfaces[n++];
        if (i.Nom != nom) i.Nom.assign(nom);
        i.Recus = champs[0];
        i.Envoyes = champs[8];
    }
    // Drops the elements left over when fewer interfaces are found than last time.
    interfaces.resize(n);
    return true;
}

// Merges the present batteries in two passes: the first finds the state and a unit usable by all
// of them, the second sums in that unit. Energy and charge cannot be added together, so a single
// battery lacking one pair rules that unit out for the whole set.
std::optional<EtatBatteries> CombinerBatteries(const std::vector<ValeursAlimentation>& valeurs) {
    std::uint64_t reste = 0, plein = 0, debit = 0;
    bool parEnergie = true, parCharge = true;
    int capacites = 0, nombre = 0;
    bool charge = false, decharge = false, secteur = false;
    for (const ValeursAlimentation& v : valeurs) {
        if (!v.Batterie) {
            secteur = secteur || v.EnLigne;
            continue;
        }
        if (!v.Presente) continue;
        ++nombre;
        if (v.Etat == "Charging") charge = true;
        if (v.Etat == "Discharging") decharge = true;
        parEnergie = parEnergie && v.Energie && v.EnergiePleine && *v.EnergiePleine > 0;
        parCharge = parCharge && v.Charge && v.ChargePleine && *v.ChargePleine > 0;
        capacites += v.Capacite.value_or(0);
    }
    if (nombre == 0) return std::nullopt;
    EtatBatteries e;
    // On mains with no battery discharging, a full or idle battery also counts as charging; one
    // battery in Charging is enough whatever the others say.
    e.EnCharge = charge || (secteur && !decharge);
    if (parEnergie || parCharge) {
        for (const ValeursAlimentation& v : valeurs) {
            if (!v.Batterie || !v.Presente) continue;
            reste += parEnergie ? *v.Energie : *v.Charge;
            plein += parEnergie ? *v.EnergiePleine : *v.ChargePleine;
            debit += (parEnergie ? v.Puissance : v.Courant).value_or(0);
        }
        // The first pass required a full value above zero, so plein can divide. With 30 left of 50
        // this gives 60; the cap covers a remaining value above the full one.
        e.Charge = static_cast<int>(std::min<std::uint64_t>(100, reste * 100 / plein));
        // Temps restant en décharge : ce qui reste au débit du moment ;
        // en charge : ce qui manque, au même débit.
        if (debit > 0 && (decharge || charge)) {
            // With plein 50, reste 30 and debit 10: 30 * 60 / 10 = 180 minutes when discharging,
            // 20 * 60 / 10 = 120 when charging. The min keeps the unsigned subtraction from
            // wrapping when reste exceeds plein.
            const std::uint64_t aFaire = e.EnCharge ? plein - std::min(plein, reste) : reste;
            e.MinutesRestantes = static_cast<int>(aFaire * 60 / debit);
        }
    } else {
        // No common unit: a plain average of the percentages, whatever the battery sizes, an
        // unread one counting as 0.
        e.Charge = std::clamp(capacites / nombre, 0, 100);
    }
    return e;
}

// racine is moved away, so the paths are built from racine_, which must stay declared before the
// files. When memoire is given, Echange asks it for the figures and meminfo_ only receives an
// empty path.
CapteursLinux::CapteursLinux(std::string racine, MemoireLinux* memoire)
    : racine_(std::move(racine)),
      memoire_(memoire),
      stat_(racine_ + "/proc/stat"),
      netDev_(racine_ + "/proc/net/dev"),
      meminfo_(memoire ? std::string() : racine_ + "/proc/meminfo") {}

bool CapteursLinux::Possede(Capteur c) {
    if (!enumere_) Enumerer();
    switch (c) {
    case Capteur::Processeur: return stat_.Ouvert();
    case Capteur::Echange: return echange_;
    case Capteur::Batterie:
        return std::any_of(alimentations_.begin(), alimentations_.end(),
                           [](const Alimentation& a) { return a.Batterie; });
    case Capteur::Temperature: return !sondes_.empty();
    case Capteur::Reseau: return netDev_.Ouvert();
    }
    return false;
}

std::uint64_t CapteursLinux::InstantMs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1000 +
           static_cast<std::uint64_t>(t.tv_nsec) / 1000000;
}

std::optional<InfoEchange> CapteursLinux::Echange() {
    ChiffresMeminfo c;
    if (memoire_) {
        c = memoire_->Meminfo();
    } else {
        std::array<char, 4096> tampon;
        const std::string_view texte = meminfo_.Lire(tampon.data(), tampon.size());
        if (texte.empty()) return std::nullopt;
        c = parseMeminfo(texte);
    }
    return InfoEchange{static_cast<std::int64_t>(c.SwapTotal),
                       static_cast<std::int64_t>(c.SwapFree)};
}

std::optional<TempsProcesseur> CapteursLinux::Processeur() {
    // La ligne « cpu » vient en tête : le reste (interruptions) n'est pas lu.
    std::array<char, 512> tampon;
    return parseStatProcesseur(stat_.Lire(tampon.data(), tampon.size()));
}

bool CapteursLinux::Reseau(std::vector<CompteursInterface>& interfaces) {
    std::array<char, 16384> tampon;
    return parseNetDev(netDev_.Lire(tampon.data(), tampon.size()), interfaces);
}

void CapteursLinux::Enumerer() {
    enumere_ = true;
    // Echange needs no listing, so it can be called from here; a swap total of zero is treated as
    // having no swap.
    const auto e = Echange();
    echange_ = e && e->Total > 0;
    const std::string alim = racine_ + "/sys/class/power_supply/";
    for (const std::string& nom : Entrees(alim)) {
        const std::string d = alim + nom + "/";
        // Les piles des périphériques (souris, casque) ne sont pas celles
        // de la machine.
        if (Attribut(d + "scope") == "Device") continue;
        Alimentation a;
        a.Nom = nom;
        a.Batterie = Attribut(d + "type") == "Battery";
        a.Present = FichierGarde(d + "present");
        a.EnLigne = FichierGarde(d + "online");
        a.Etat = FichierGarde(d + "status");
        a.Capacite = FichierGarde(d + "capacity");
        // Drivers commonly give either the energy_ or the charge_ attributes; both sets are kept
        // and CombinerBatteries picks the one it can use.
        a.Energie = FichierGarde(d + "energy_now");
        a.EnergiePleine = FichierGarde(d + "energy_full");
        a.Puissance = FichierGarde(d + "power_now");
        a.Charge = FichierGarde(d + "charge_now");
        a.ChargePleine = FichierGarde(d + "charge_full");
        a.Courant = FichierGarde(d + "current_now");
        alimentations_.push_back(std::move(a));
    }
    const std::string hwmon = racine_ + "/sys/class/hwmon/";
    for (const std::string& h : Entrees(hwmon)) {
        const std::string d = hwmon + h + "/";
        const std::string nomPuce = Attribut(d + "name");
        for (const std::string& f : Entrees(d)) {
            if (!f.starts_with("temp") || !f.ends_with("_input")) continue;
            // temp1_input loses its last 6 characters and becomes temp1, the stem of temp1_label
            // and temp1_crit.
            const std::string base = d + f.substr(0, f.size() - 6);
            const std::string etiquette = Attribut(base + "_label");
            Sonde c;
            c.Nom = etiquette.empty() ? nomPuce : nomPuce + " " + etiquette;
            c.Valeur = FichierGarde(d + f);
            c.Critique = Millidegres(base + "_crit");
            sondes_.push_back(std::move(c));
        }
    }
    const std::string thermal = racine_ + "/sys/class/thermal/";
    for (const std::string& z : Entrees(thermal)) {
        if (!z.starts_with("thermal_zone")) continue;
        const std::string d = thermal + z + "/";
        Sonde c;
        c.Nom = Attribut(d + "type");
        c.Valeur = FichierGarde(d + "temp");
        for (const std::string& f : Entrees(d)) {
            if (!f.starts_with("trip_point_") || !f.ends_with("_type")) continue;
            if (Attribut(d + f) != "critical") continue;
            // trip_point_0_type leads to trip_point_0_temp; the first critical point in name order
            // is kept.
            c.Critique = Millidegres(d + f.substr(0, f.size() - 5) + "_temp");
            break;
        }
        sondes_.push_back(std::move(c));
    }
}

std::optional<EtatBatteries> CapteursLinux::LireBatteries() {
    if (!enumere_) Enumerer();
    valeurs_.resize(alimentations_.size());
    for (std::size_t i = 0; i < alimentations_.size(); ++i) {
        Alimentation& a = alimentations_[i];
        ValeursAlimentation& v = valeurs_[i];
        v.Batterie = a.Batterie;
        // A supply without a readable present attribute is taken as present, but one without
        // online as not connected.
        v.Presente = LireNombre<int>(a.Present).value_or(1) != 0;
        v.EnLigne = LireNombre<int>(a.EnLigne).value_or(0) != 0;
        std::array<char, 64> tampon;
        v.Etat.assign(SansBlancs(a.Etat.Lire(tampon.data(), tampon.size())));
        v.Capacite = LireNombre<int>(a.Capacite);
        v.Energie = LireNombre<std::uint64_t>(a.Energie);
        v.EnergiePleine = LireNombre<std::uint64_t>(a.EnergiePleine);
        v.Puissance = LireNombre<std::uint64_t>(a.Puissance);
        v.Charge = LireNombre<std::uint64_t>(a.Charge);
        v.ChargePleine = LireNombre<std::uint64_t>(a.ChargePleine);
        v.Courant = LireNombre<std::uint64_t>(a.Courant);
    }
    return CombinerBatteries(valeurs_);
}

void CapteursLinux::LireTemperatures() {
    if (!enumere_) Enumerer();
    // The null pointer, not degres, marks that nothing has been read yet, so a probe below zero
    // can still win. On a tie the first probe stays.
    const Sonde* chaud = nullptr;
    double degres = 0;
    for (Sonde& c : sondes_) {
        const auto v = LireNombre<std::int64_t>(c.Valeur);
        if (!v) continue;
        const double d = static_cast<double>(*v) / 1000.0;
        if (!chaud || d > degres) {
            chaud = &c;
            degres = d;
        }
    }
    if (!chaud) {
        temperature_.reset();
        return;
    }
    if (!temperature_) temperature_.emplace();
    temperature_->Degres = degres;
    temperature_->Critique = chaud->Critique;
    if (temperature_->Nom != chaud->Nom) temperature_->Nom = chaud->Nom;
}

const std::optional<EtatBatteries>& CapteursLinux::Batteries() {
    return batteries_.Obtenir([this] { return LireBatteries(); });
}

// The flag forces the first reading, whatever temperatureLue_ holds. A reading that found no value
// is also kept for the second. The reference points to the member, which the next reread changes
// in place.
const std::optional<Temperature>& CapteursLinux::TemperatureMax() {
    const auto maintenant = std::chrono::steady_clock::now();
    if (!temperatureLueUneFois_ || maintenant - temperatureLue_ >= std::chrono::seconds(1)) {
        LireTemperatures();
        temperatureLue_ = maintenant;
        temperatureLueUneFois_ = true;
    }
    return temperature_;
}
