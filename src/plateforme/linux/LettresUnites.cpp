/*
 * Builds the table of drive letters from the mounted file systems, with indices 1 to 26 standing
 * for A to Z. Letters set in the profile are placed first, then the root takes C if it is still
 * free, and the remaining real file systems fill the gaps: removable ones A and B, the others from
 * D on. Two sets shared by these passes record the mount points and devices already placed, so the
 * order of the passes decides who wins a letter.
 */
#include "plateforme/linux/LettresUnites.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include "plateforme/Plateforme.h"

namespace {
// The slash is required after the base: /media/usb matches, while /media itself and /mediatheque
// do not.
bool SousRepertoire(std::string_view chemin, std::string_view base) {
    return chemin.size() > base.size() && chemin.starts_with(base) && chemin[base.size()] == '/';
}

// Mount points are compared as exact text, so "/mnt/" must become "/mnt"; "/" alone is kept.
std::string Normaliser(std::string chemin) {
    while (chemin.size() > 1 && chemin.back() == '/') chemin.pop_back();
    return chemin;
}
}   // namespace

bool EstSousMedia(std::string_view point) {
    return SousRepertoire(point, "/media") || SousRepertoire(point, "/run/media");
}

TableUnites AttribuerLettres(const std::vector<Montage>& montages,
                             const SurchargesUnites& surcharges,
                             const std::function<bool(const Montage&)>& estAmovible) {
    // Un point monté deux fois montre le dernier montage.
    std::vector<const Montage*> visibles;
    for (const Montage& m : montages) {
        auto meme = std::find_if(visibles.begin(), visibles.end(),
                                 [&](const Montage* v) { return v->Point == m.Point; });
        if (meme != visibles.end()) visibles.erase(meme);
        visibles.push_back(&m);
    }
    auto unite = [&](const Montage& m) {
        return UniteLinux{m.Point, m.Type, estAmovible(m), true, m.Identifiant, m.Majeur, m.Mineur};
    };

    TableUnites table{};
    std::set<std::string> points;
    std::set<std::pair<unsigned, unsigned>> peripheriques;
    for (int l = 1; l <= 26; ++l) {
        if (surcharges[static_cast<std::size_t>(l)].empty()) continue;
        std::string point = Normaliser(surcharges[static_cast<std::size_t>(l)]);
        auto m = std::find_if(visibles.begin(), visibles.end(),
                              [&](const Montage* v) { return v->Point == point; });
        if (m != visibles.end()) {
            table[static_cast<std::size_t>(l)] = unite(**m);
            // Recording the device keeps the automatic pass from giving it a second letter through
            // another mount point.
            peripheriques.insert({(*m)->Majeur, (*m)->Mineur});
        } else {
            // Point non monté : l'unité existe mais n'est pas prête.
            table[static_cast<std::size_t>(l)] = UniteLinux{point, "", EstSousMedia(point), false};
        }
        points.insert(point);
    }

    auto racine = std::find_if(visibles.begin(), visibles.end(),
                               [](const Montage* v) { return v->Point == "/"; });
    // If a setting has taken C for something else, the root gets no letter here but stays a
    // candidate for the automatic pass.
    if (racine != visibles.end() && !points.count("/") && !table[3]) {
        table[3] = unite(**racine);
        points.insert("/");
        peripheriques.insert({(*racine)->Majeur, (*racine)->Mineur});
    }

    // Les autres systèmes réels, montés en entier (une sous-arborescence
    // liée ailleurs répète un système déjà vu ; btrfs monte ses sous-volumes
    // par une racine propre), une lettre par périphérique.
    std::vector<const Montage*> candidats;
    for (const Montage* m : visibles)
        if (!points.count(m->Point) && EstSystemeReel(*m) &&
            (m->Racine == "/" || m->Type == "btrfs"))
            candidats.push_back(m);
    // Sorting by mount point makes the letters independent of the order in which systems were
    // mounted.
    std::stable_sort(candidats.begin(), candidats.end(),
                     [](const Montage* a, const Montage* b) { return a->Point < b->Point; });

    std::vector<UniteLinux> fixes;
    int amovible = 1;   // A puis B
    for (const Montage* m : candidats) {
        // insert fails for a device already placed: with 8:1 on /data and /srv, only /data gets a
        // letter.
        if (!peripheriques.insert({m->Majeur, m->Mineur}).second) continue;
        UniteLinux u = unite(*m);
        while (amovible <= 2 && table[static_cast<std::size_t>(amovible)]) ++amovible;
        // Once A and B are taken, a further removable unit joins the fixed ones.
        if (u.Amovible && amovible <= 2) table[static_cast<std::size_t>(amovible++)] = u;
        else fixes.push_back(u);
    }
    int l = 4;   // D
    for (UniteLinux& u : fixes) {
        while (l <= 26 && table[static_cast<std::size_t>(l)]) ++l;
        // Past Z, the remaining units get no letter.
        if (l > 26) break;
        table[static_cast<std::size_t>(l++)] = std::move(u);
    }
    return table;
}

SurchargesUnites LireSurchargesUnites(Plateforme& plateforme) {
    SurchargesUnites surcharges{};
    if (!plateforme.AProfils()) return surcharges;
    try {
        for (int l = 1; l <= 26; ++l)
            surcharges[static_cast<std::size_t>(l)] = plateforme.Profils().GetPrivateProfileString(
                "Unités", std::string(1, static_cast<char>('A' + l - 1)), "", 256, "Moniplex.ini");
    } catch (const std::exception&) {
        // Letters read before the failure are dropped too, so settings apply as a whole or not at
        // all.
        return {};   // profil illisible : attribution automatique seule
    }
    return surcharges;
}
