/*
 * Turns raw processor and network counters into the shares, rates and texts shown on the sensor
 * lines. Both readers take the current instant, forget a ring that is too old, add a sample only
 * when one is due, then compute from what the ring holds. TRelevesCapteurs carries those samples
 * from one refresh to the next, and its PremiereValeurDans collects the shortest wait. BulleReseau
 * shows the rates left in Interfaces by LireDebitsReseau, so that reading has to come first.
 */
#include "probes/Capteurs.h"

#include <algorithm>
#include <cmath>

namespace {

// Passed to DebitsReseau in place of Ecart: the cumuls have already absorbed wraps and resets, so
// a plain subtraction is enough.
std::uint64_t Difference(std::uint64_t a, std::uint64_t b) { return b >= a ? b - a : 0; }

// Attente avant la première valeur d'un anneau qui n'a qu'un relevé.
std::uint64_t Attente(const TEchantillons& e, std::uint64_t maintenant) {
    const auto d = e.PremierInstant();
    if (!d || e.Dernier()) return 0;
    // Gives 1, not 0, once the step has passed, because 0 would mean that nothing is waiting.
    return *d + TEchantillons::Pas > maintenant ? *d + TEchantillons::Pas - maintenant : 1;
}

// Des relevés d'avant une longue pause (ligne cachée puis remontrée) ne
// font pas la part d'aujourd'hui : on repart du prochain.
bool OublierSiAncien(TEchantillons& e, std::uint64_t maintenant) {
    const auto d = e.DernierInstant();
    // The bound is strict: a sample exactly 4 * Fenetre old is kept.
    if (!d || maintenant <= *d + 4 * TEchantillons::Fenetre) return false;
    e.Oublier();
    return true;
}

void NoterAttente(TRelevesCapteurs& r, std::uint64_t attente) {
    // The shortest wait wins and 0 counts as no wait: 300 then 200 leaves 200, and a later 0
    // changes nothing.
    if (attente && (!r.PremiereValeurDans || attente < r.PremiereValeurDans))
        r.PremiereValeurDans = attente;
}

std::string Duree(int minutes) {
    if (minutes < 60) return std::to_string(minutes) + " min";
    const int m = minutes % 60;
    return std::to_string(minutes / 60) + " h " + (m < 10 ? "0" : "") + std::to_string(m);
}

}   // namespace

std::optional<int> LirePartLibreProcesseur(ICapteurs& c, TRelevesCapteurs& r) {
    const std::uint64_t maintenant = c.InstantMs();
    OublierSiAncien(r.Processeur, maintenant);
    // When no reading is due, or it fails, the share still comes from the samples already held.
    if (r.Processeur.Du(maintenant))
        if (const auto t = c.Processeur()) r.Processeur.Ajouter({maintenant, t->Occupe, t->Total});
    NoterAttente(r, Attente(r.Processeur, maintenant));
    return PartLibreProcesseur(r.Processeur);
}

std::optional<Debits> LireDebitsReseau(ICapteurs& c, TRelevesCapteurs& r) {
    const std::uint64_t maintenant = c.InstantMs();
    if (OublierSiAncien(r.Reseau, maintenant)) {
        // Raw counters and cumuls stay. Traffic from the pause joins the cumul at the next sample,
        // which is the baseline of the emptied ring, so it does not show up as a rate.
        for (TInterfaceSuivie& s : r.Interfaces) {
            s.Echantillons.Oublier();
            s.Debit.reset();
        }
    }
    if (r.Reseau.Du(maintenant) && c.Reseau(r.Lus)) {
        // Only the instant counts here: this ring tells when a reading is due and whether an
        // interval exists.
        r.Reseau.Ajouter({maintenant, 0, 0});
        // Les interfaces suivent le relevé, dans son ordre ; une interface
        // apparue repart de ses compteurs, une disparue est oubliée.
        bool memes = r.Interfaces.size() == r.Lus.size();
        for (std::size_t i = 0; memes && i < r.Lus.size(); ++i)
            memes = r.Interfaces[i].Nom == r.Lus[i].Nom;
        // Rebuilt in the order of Lus, because the loop below pairs the two lists by index. Moving
        // a known interface keeps its cumuls and its ring.
        if (!memes) {
            std::vector<TInterfaceSuivie> suivies;
            suivies.reserve(r.Lus.size());
            for (const CompteursInterface& l : r.Lus) {
                const auto a = std::find_if(
                    r.Interfaces.begin(), r.Interfaces.end(),
                    [&](const TInterfaceSuivie& s) { return s.Nom == l.Nom; });
                if (a != r.Interfaces.end()) {
                    suivies.push_back(std::move(*a));
                } else {
                    TInterfaceSuivie s;
                    // Starting from the current counters makes the first Ecart 0, so bytes counted
                    // earlier are not taken for new traffic.
                    s.Nom = l.Nom;
                    s.Recus = l.Recus;
                    s.Envoyes = l.Envoyes;
                    suivies.push_back(std::move(s));
                }
            }
            r.Interfaces = std::move(suivies);
        }
        for (std::size_t i = 0; i < r.Lus.size(); ++i) {
            TInterfaceSuivie& s = r.Interfaces[i];
            const CompteursInterface& l = r.Lus[i];
            // Both gaps must be taken before the raw counters are overwritten below.
            s.CumulRecus += Ecart(s.Recus, l.Recus);
            s.CumulEnvoyes += Ecart(s.Envoyes, l.Envoyes);
            s.Recus = l.Recus;
            s.Envoyes = l.Envoyes;
            s.Echantillons.Ajouter({maintenant, s.CumulRecus, s.CumulEnvoyes});
            s.Debit = DebitsReseau(s.Echantillons, Difference);
        }
    }
    NoterAttente(r, Attente(r.Reseau, maintenant));
    if (!r.Reseau.Dernier()) return std::nullopt;
    Debits total;
    // An interface that has no interval yet adds nothing to the sum.
    for (const TInterfaceSuivie& s : r.Interfaces)
        if (s.Debit) {
            total.Recus += s.Debit->Recus;
            total.Envoyes += s.Debit->Envoyes;
        }
    return total;
}

std::string TexteDebit(std::uint64_t v, const ParametresRegionaux& regional) {
    static constexpr const char* Unites[] = {"o/s", "Ko/s", "Mo/s", "Go/s", "To/s"};
    if (v < 1024) return std::to_string(v) + " o/s";
    double x = static_cast<double>(v);
    std::size_t u = 0;
    while (x >= 1024 && u + 1 < std::size(Unites)) {
        x /= 1024;
        ++u;
    }
    // Sous 10 unités, un chiffre après la virgule (arrondi : 9,96 donne 10).
    const long dixiemes = std::lround(x * 10);
    // 1536 bytes give x = 1.5, hence 15 tenths and « 1,5 Ko/s » with a comma as separator.
    if (dixiemes < 100) {
        return std::to_string(dixiemes / 10) + regional.SeparateurDecimal +
               std::to_string(dixiemes % 10) + " " + Unites[u];
    }
    long entier = std::lround(x);
    if (entier >= 1024 && u + 1 < std::size(Unites)) {
        // 1023,6 Ko/s arrondi passe à l'unité suivante.
        return "1" + regional.SeparateurDecimal + "0 " + Unites[u + 1];
    }
    return std::to_string(entier) + " " + Unites[u];
}

std::string TexteReseau(const Debits& d, const ParametresRegionaux& regional) {
    return "↓ " + TexteDebit(d.Recus, regional) + " ↑ " + TexteDebit(d.Envoyes, regional);
}

std::string BulleReseau(const TRelevesCapteurs& r, const ParametresRegionaux& regional) {
    std::string bulle;
    for (const TInterfaceSuivie& s : r.Interfaces) {
        if (!bulle.empty()) bulle += '\n';
        bulle += s.Nom + " : " + (s.Debit ? TexteReseau(*s.Debit, regional) : "…");
    }
    return bulle.empty() ? "Aucune interface réseau" : bulle;
}

std::string TexteTemperature(int degres) { return std::to_string(degres) + " °C"; }

int PourcentageTemperature(int degres, int critique) {
    if (critique <= 0) critique = CritiqueParDefaut;
    // 54 °C against a critical point of 90 leaves 36, hence 40 %. Beyond the critical point the
    // negative margin is held at 0, and below zero degrees the result is held at 100.
    const long marge = static_cast<long>(critique) - degres;
    return static_cast<int>(std::clamp<long>(marge * 100 / critique, 0, 100));
}

std::string BulleTemperature(const std::string& nom, std::optional<int> critique) {
    std::string b = "Capteur le plus chaud : " + nom;
    if (critique) return b + " (critique à " + TexteTemperature(*critique) + ")";
    return b + " (sans point critique : jauge sur " + TexteTemperature(CritiqueParDefaut) + ")";
}

std::string BulleBatterie(bool enCharge, int charge, std::optional<int> minutes) {
    if (enCharge) {
        // A missing, zero or negative duration falls through to a text without a time.
        if (minutes && *minutes > 0) return "En charge, pleine dans " + Duree(*minutes);
        return charge >= 100 ? "Sur secteur, pleine" : "En charge";
    }
    if (minutes && *minutes > 0) return "Sur batterie, " + Duree(*minutes) + " restantes";
    return "Sur batterie";
}
