#include "plateforme/linux/DisquesLinux.h"

#include <sys/vfs.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "plateforme/linux/FichierGarde.h"
#include "plateforme/linux/PlateformeLinux.h"

namespace {
constexpr std::uint16_t BitDistant = 0x1000;
constexpr int UniteInvalide = 0x0F;

std::int64_t Octets(std::uint64_t blocs, std::uint64_t taille) {
    std::uint64_t r;
    if (__builtin_mul_overflow(blocs, taille, &r) ||
        r > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(r);
}
}   // namespace

DisquesLinux::DisquesLinux(PlateformeLinux& plateforme)
    : plateforme_(plateforme),
      racine_(plateforme.chemins.Racine),
      table_(racine_ + "/proc/self/mountinfo"),
      statvfs_(StatvfsSysteme) {}

// Les sondeurs sont abandonnés sans être attendus : un statfs bloqué ne
// retient pas la fin du programme.
DisquesLinux::~DisquesLinux() = default;

void DisquesLinux::DefinirStatvfs(FonctionStatvfs f) {
    statvfs_ = std::move(f);
    statvfsRemplace_ = true;
    sondes_.clear();   // les sondeurs suivants prennent la nouvelle fonction
    for (auto& m : mesures_) m.Oublier();
}

void DisquesLinux::Actualiser() {
    surveillance_.Obtenir([this] {
        if (table_.Changee()) aRelire_ = true;
        fossoyeur_.Ramasser();
        return true;
    });
    if (aRelire_) Relire();
}

bool DisquesLinux::LireAmovibleSysfs(const Montage& m) {
    if (EstSousMedia(m.Point)) return true;
    if (m.Majeur == 0) return false;
    // Un disque porte « removable » ; une partition le tient de son disque.
    std::string dossier = racine_ + "/sys/dev/block/" + std::to_string(m.Majeur) + ":" +
                          std::to_string(m.Mineur);
    for (const char* nom : {"/removable", "/../removable"}) {
        char tampon[16];
        FichierGarde f(dossier + nom);
        std::string_view s = f.Lire(tampon, sizeof tampon);
        if (!s.empty()) return s[0] == '1';
    }
    return false;
}

void DisquesLinux::Relire() {
    aRelire_ = false;
    unites_ = AttribuerLettres(table_.Lire(), LireSurchargesUnites(plateforme_),
                               [this](const Montage& m) { return LireAmovibleSysfs(m); });
    // Chemins complets composés une fois : une sonde n'alloue rien.
    for (std::size_t l = 0; l < unites_.size(); ++l) {
        chemins_[l] = unites_[l] ? racine_ + unites_[l]->Point : std::string();
        mesures_[l].Oublier();   // la lettre a pu changer de point
        // Rouvert à la première mesure, sur le montage d'aujourd'hui.
        gardes_[l] = FichierGarde::Repertoire(chemins_[l]);
    }

    // Les sondeurs des points qui ne sont plus des unités distantes, ou dont
    // le montage a été remplacé, sont abandonnés (un appel bloqué sur
    // l'ancien montage ne fait pas attendre le nouveau).
    std::erase_if(sondes_, [&](const auto& s) {
        for (std::size_t l = 0; l < unites_.size(); ++l) {
            const auto& u = unites_[l];
            if (u && u->Monte && EstTypeLent(u->Type) && chemins_[l] == s.first &&
                s.second.Pour(*u))
                return false;
        }
        return true;
    });
}

const UniteLinux* DisquesLinux::Trouver(int lecteur) {
    Actualiser();
    if (lecteur < 1 || lecteur > 26) return nullptr;
    const auto& u = unites_[static_cast<std::size_t>(lecteur)];
    return u ? &*u : nullptr;
}

const std::optional<UniteLinux>& DisquesLinux::Unite(int lecteur) {
    static const std::optional<UniteLinux> aucune;
    Actualiser();
    if (lecteur < 1 || lecteur > 26) return aucune;
    return unites_[static_cast<std::size_t>(lecteur)];
}

int DisquesLinux::EstAmovible(int lecteur) {
    const UniteLinux* u = Trouver(lecteur);
    if (!u) return UniteInvalide;
    // Une unité distante répond comme une unité redirigée : 1.
    return u->Amovible && !EstTypeDistant(u->Type) ? 0 : 1;
}

std::optional<std::uint16_t> DisquesLinux::AttributsDistant(int lecteur) {
    const UniteLinux* u = Trouver(lecteur);
    if (!u) return std::nullopt;
    // Les extensions CD-ROM se présentent comme une unité distante.
    return EstTypeDistant(u->Type) || EstTypeCederom(u->Type) ? BitDistant : std::uint16_t{0};
}

bool DisquesLinux::EstCederom(int lecteur) {
    const UniteLinux* u = Trouver(lecteur);
    return u && EstTypeCederom(u->Type);
}

std::optional<int> DisquesLinux::NombreFAT(int lecteur) {
    const UniteLinux* u = Trouver(lecteur);
    if (!u || EstTypeDistant(u->Type) || EstTypeCederom(u->Type)) return std::nullopt;
    // Un disque en mémoire se présente comme un disque virtuel à une FAT.
    return EstTypeMemoire(u->Type) ? 1 : 2;
}

std::optional<MesureVfs> DisquesLinux::Mesurer(int lecteur) {
    const UniteLinux* u = Trouver(lecteur);
    if (!u || !u->Monte) return std::nullopt;
    const auto l = static_cast<std::size_t>(lecteur);
    return mesures_[l].Obtenir([&] {
        const std::string& chemin = chemins_[l];
        if (EstTypeLent(u->Type)) return MesurerDistant(*u, chemin);
        if (!statvfsRemplace_ && !u->Amovible && !EstTypeCederom(u->Type)) return MesurerGarde(l);
        return statvfs_(chemin);
    });
}

// Un disque fixe se mesure sur son point de montage gardé ouvert (fstatfs :
// ni chemin à résoudre à chaque rafraîchissement). Un support amovible ne
// l'est pas : le descripteur empêcherait de le démonter.
std::optional<MesureVfs> DisquesLinux::MesurerGarde(std::size_t l) {
    FichierGarde& garde = gardes_[l];
    if (!garde.Ouvert()) return statvfs_(chemins_[l]);
    struct statfs s {};
    if (::fstatfs(garde.Descripteur(), &s) != 0) return std::nullopt;
    MesureVfs m;
    m.TailleBloc = s.f_frsize ? static_cast<std::uint64_t>(s.f_frsize)
                              : static_cast<std::uint64_t>(s.f_bsize);
    m.Blocs = s.f_blocks;
    m.BlocsLibres = s.f_bavail;
    return m;
}

std::optional<MesureVfs> DisquesLinux::MesurerDistant(const UniteLinux& u,
                                                      const std::string& chemin) {
    auto s = sondes_.find(chemin);
    if (s == sondes_.end() || !s->second.Pour(u)) {
        SondeMontage neuve{
            u.IdentifiantMontage, u.Majeur, u.Mineur,
            std::make_unique<SondeDistante>(chemin, statvfsRemplace_ ? statvfs_ : FonctionStatvfs{},
                                            fossoyeur_)};
        s = sondes_.insert_or_assign(chemin, std::move(neuve)).first;
    }
    return s->second.Sonde->Mesurer(delai_);
}

EspaceDisque DisquesLinux::EspaceDos(int lecteur) {
    std::optional<MesureVfs> m = Mesurer(lecteur);
    if (!m) return EspaceDisque{-1, -1};
    return EspaceDisque{Octets(m->BlocsLibres, m->TailleBloc), Octets(m->Blocs, m->TailleBloc)};
}

std::optional<GeometrieDisque> DisquesLinux::GetDiskFreeSpace(int lecteur) {
    std::optional<MesureVfs> m = Mesurer(lecteur);
    if (!m) return std::nullopt;
    GeometrieDisque g;
    if (m->TailleBloc % 512 == 0 && m->TailleBloc != 0) {
        g.SecteursParCluster = static_cast<std::int64_t>(m->TailleBloc / 512);
        g.OctetsParSecteur = 512;
    } else {
        g.SecteursParCluster = 1;
        g.OctetsParSecteur = static_cast<std::int64_t>(m->TailleBloc);
    }
    auto borne = [](std::uint64_t v) {
        return static_cast<std::int64_t>(
            std::min<std::uint64_t>(v, std::numeric_limits<std::int64_t>::max()));
    };
    g.ClustersLibres = borne(m->BlocsLibres);
    g.ClustersTotal = borne(m->Blocs);
    return g;
}

unsigned DisquesLinux::SetErrorMode(unsigned mode) {
    // Pas d'invite d'erreur critique sous Linux : le mode est seulement gardé.
    return std::exchange(modeErreur_, mode);
}
