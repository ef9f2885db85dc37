/*
 * Keeps timed readings in a ring and turns the interval chosen by Dernier into a processor share
 * or network rates. Readings must be added in time order, because the last one added serves as the
 * end.
 */
#include "probes/Echantillons.h"

std::uint64_t Ecart(std::uint64_t ancien, std::uint64_t nouveau) {
    if (nouveau >= ancien) return nouveau - ancien;
    constexpr std::uint64_t Tour = std::uint64_t{1} << 32;
    if (ancien < Tour) {
        // 4294967000 then 500 gives 796, taken as a wrap. 1000000 then 200 gives more than half a
        // turn, so it is treated as a reset and 200 is returned.
        const std::uint64_t apresTour = nouveau + Tour - ancien;
        // Plausible : moins d'un demi-tour entre deux relevés rapprochés.
        if (apresTour < Tour / 2) return apresTour;
    }
    return nouveau;
}

void TEchantillons::Ajouter(const Releve& r) {
    if (nombre_ == Taille) {
        // A full ring drops its oldest reading, whose slot receives the new one.
        debut_ = (debut_ + 1) % Taille;
        --nombre_;
    }
    anneau_[(debut_ + nombre_) % Taille] = r;
    ++nombre_;
}

std::optional<TEchantillons::Intervalle> TEchantillons::Dernier() const {
    if (nombre_ < 2) return std::nullopt;
    const Releve& fin = dernier();
    // Le plus récent des relevés d'au moins Fenetre ms avant la fin ; à
    // défaut (le programme vient de partir), le plus ancien.
    const Releve* debut = &anneau_[debut_];
    // Runs from oldest to newest, so the last match wins; the end itself is excluded.
    for (std::size_t i = 0; i + 1 < nombre_; ++i) {
        const Releve& r = anneau_[(debut_ + i) % Taille];
        if (r.Instant + Fenetre <= fin.Instant) debut = &r;
    }
    return Intervalle{*debut, fin};
}

std::optional<int> PartLibreProcesseur(const TEchantillons& e) {
    const auto i = e.Dernier();
    if (!i || i->Fin.B <= i->Debut.B) return std::nullopt;
    const std::uint64_t total = i->Fin.B - i->Debut.B;
    const std::uint64_t occupe = i->Fin.A >= i->Debut.A ? i->Fin.A - i->Debut.A : 0;
    const std::uint64_t libre = occupe >= total ? 0 : total - occupe;
    // Adding half the total rounds to nearest: 2 free out of 3 gives 201 / 3 = 67.
    return static_cast<int>((libre * 100 + total / 2) / total);
}

std::optional<Debits> DebitsReseau(const TEchantillons& e,
                                   std::uint64_t (*ecart)(std::uint64_t, std::uint64_t)) {
    const auto i = e.Dernier();
    if (!i || i->Fin.Instant <= i->Debut.Instant) return std::nullopt;
    const std::uint64_t ms = i->Fin.Instant - i->Debut.Instant;
    // 3000 bytes over 1500 ms give 2000 per second.
    return Debits{ecart(i->Debut.A, i->Fin.A) * 1000 / ms, ecart(i->Debut.B, i->Fin.B) * 1000 / ms};
}
