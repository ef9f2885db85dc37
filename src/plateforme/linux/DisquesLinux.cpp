#include "plateforme/linux/DisquesLinux.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "plateforme/linux/MemoireLinux.h"
#include "plateforme/linux/PlateformeLinux.h"

namespace {
constexpr std::uint16_t BitDistant = 0x1000;
constexpr int UniteInvalide = 0x0F;

std::string_view Champ(std::string_view& ligne) {
    std::size_t fin = ligne.find(' ');
    std::string_view c = ligne.substr(0, fin);
    ligne = fin == std::string_view::npos ? std::string_view() : ligne.substr(fin + 1);
    return c;
}

// Le noyau écrit espace, tabulation, saut de ligne et barre oblique
// inverse en octal (« \040 »).
std::string Desechapper(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    auto octal = [](char c) { return c >= '0' && c <= '7'; };
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() &&
            octal(s[i + 1]) && octal(s[i + 2]) && octal(s[i + 3])) {
            r += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
            continue;
        }
        r += s[i];
    }
    return r;
}

bool SousRepertoire(std::string_view chemin, std::string_view base) {
    return chemin.size() > base.size() && chemin.starts_with(base) && chemin[base.size()] == '/';
}

bool SousMedia(std::string_view point) {
    return SousRepertoire(point, "/media") || SousRepertoire(point, "/run/media");
}

std::string Normaliser(std::string chemin) {
    while (chemin.size() > 1 && chemin.back() == '/') chemin.pop_back();
    return chemin;
}

// Types dont statvfs peut rester bloqué (serveur muet, démon FUSE figé).
bool EstTypeLent(std::string_view type) {
    return EstTypeDistant(type) || type.starts_with("fuse");
}

std::int64_t Octets(std::uint64_t blocs, std::uint64_t taille) {
    std::uint64_t r;
    if (__builtin_mul_overflow(blocs, taille, &r) ||
        r > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(r);
}

std::optional<MesureVfs> StatvfsSysteme(const std::string& chemin) {
    struct statvfs s {};
    if (::statvfs(chemin.c_str(), &s) != 0) return std::nullopt;
    MesureVfs m;
    m.TailleBloc = s.f_frsize ? s.f_frsize : s.f_bsize;
    m.Blocs = s.f_blocks;
    m.BlocsLibres = s.f_bavail;
    return m;
}
}  // namespace

std::vector<Montage> parseMountinfo(std::string_view texte) {
    // « 36 35 98:0 /racine /point options [facultatifs...] - type source options »
    std::vector<Montage> montages;
    while (!texte.empty()) {
        std::size_t fin = texte.find('\n');
        std::string_view ligne = texte.substr(0, fin);
        texte = fin == std::string_view::npos ? std::string_view() : texte.substr(fin + 1);
        Champ(ligne);   // identifiant
        Champ(ligne);   // parent
        std::string_view numeros = Champ(ligne);
        std::string_view racine = Champ(ligne);
        std::string_view point = Champ(ligne);
        std::size_t deuxPoints = numeros.find(':');
        if (deuxPoints == std::string_view::npos || point.empty()) continue;
        Montage m;
        auto lire = [](std::string_view s, unsigned& v) {
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            return ec == std::errc() && p == s.data() + s.size();
        };
        if (!lire(numeros.substr(0, deuxPoints), m.Majeur) ||
            !lire(numeros.substr(deuxPoints + 1), m.Mineur))
            continue;
        // Options puis champs facultatifs jusqu'au séparateur « - ».
        bool separateur = false;
        while (!ligne.empty()) {
            if (Champ(ligne) == "-") {
                separateur = true;
                break;
            }
        }
        if (!separateur) continue;
        std::string_view type = Champ(ligne);
        std::string_view source = Champ(ligne);
        if (type.empty()) continue;
        m.Racine = Desechapper(racine);
        m.Point = Desechapper(point);
        m.Type = Desechapper(type);
        m.Source = Desechapper(source);
        montages.push_back(std::move(m));
    }
    return montages;
}

bool EstTypeDistant(std::string_view type) {
    static const std::set<std::string_view, std::less<>> distants = {
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "9p", "afs", "ceph",
        "glusterfs", "lustre", "davfs", "sshfs", "fuse.sshfs", "fuse.glusterfs",
        "fuse.rclone", "fuse.davfs2", "fuse.s3fs", "fuse.smbnetfs", "fuse.curlftpfs"};
    return distants.count(type) != 0;
}

bool EstTypeCederom(std::string_view type) { return type == "iso9660" || type == "udf"; }

bool EstTypeMemoire(std::string_view type) { return type == "tmpfs" || type == "ramfs"; }

bool EstSystemeReel(const Montage& m) {
    if (EstTypeMemoire(m.Type) || m.Type == "devtmpfs") return false;
    // Images en lecture seule (paquets snap) : toujours pleines, sans intérêt.
    if (m.Type == "squashfs") return false;
    if (EstTypeDistant(m.Type)) return true;
    return m.Source.starts_with("/dev/") || m.Majeur != 0;
}

TableUnites AttribuerLettres(const std::vector<Montage>& montages,
                             const std::array<std::string, 27>& surcharges,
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
        return UniteLinux{m.Point, m.Type, estAmovible(m), true};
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
            peripheriques.insert({(*m)->Majeur, (*m)->Mineur});
        } else {
            // Point non monté : l'unité existe mais n'est pas prête.
            table[static_cast<std::size_t>(l)] = UniteLinux{point, "", SousMedia(point), false};
        }
        points.insert(point);
    }

    auto racine = std::find_if(visibles.begin(), visibles.end(),
                               [](const Montage* v) { return v->Point == "/"; });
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
        if (!points.count(m->Point) && EstSystemeReel(*m) && (m->Racine == "/" || m->Type == "btrfs"))
            candidats.push_back(m);
    std::stable_sort(candidats.begin(), candidats.end(),
                     [](const Montage* a, const Montage* b) { return a->Point < b->Point; });

    std::vector<UniteLinux> fixes;
    int amovible = 1;   // A puis B
    for (const Montage* m : candidats) {
        if (!peripheriques.insert({m->Majeur, m->Mineur}).second) continue;
        UniteLinux u = unite(*m);
        while (amovible <= 2 && table[static_cast<std::size_t>(amovible)]) ++amovible;
        if (u.Amovible && amovible <= 2) table[static_cast<std::size_t>(amovible++)] = u;
        else fixes.push_back(u);
    }
    int l = 4;   // D
    for (UniteLinux& u : fixes) {
        while (l <= 26 && table[static_cast<std::size_t>(l)]) ++l;
        if (l > 26) break;
        table[static_cast<std::size_t>(l++)] = std::move(u);
    }
    return table;
}

// ---------------------------------------------------------------------------
// Fil de sonde d'un point distant : partagé avec son fil, qui peut survivre
// au service s'il reste bloqué dans statvfs.
struct DisquesLinux::Sondeur {
    std::mutex mutex;
    std::condition_variable cv;
    std::string chemin;
    FonctionStatvfs fonction;
    bool demande = false, enCours = false, arret = false, aResultat = false;
    bool premiereAttente = false;   // la seule attente permise a eu lieu
    std::chrono::steady_clock::time_point debut;
    std::optional<MesureVfs> dernier;

    static void Boucle(std::shared_ptr<Sondeur> s) {
        std::unique_lock verrou(s->mutex);
        for (;;) {
            s->cv.wait(verrou, [&] { return s->demande || s->arret; });
            if (s->arret) return;
            s->demande = false;
            s->enCours = true;
            s->debut = std::chrono::steady_clock::now();
            verrou.unlock();
            std::optional<MesureVfs> r = s->fonction(s->chemin);
            verrou.lock();
            s->dernier = r;
            s->aResultat = true;
            s->enCours = false;
            s->cv.notify_all();
        }
    }
};

DisquesLinux::DisquesLinux(PlateformeLinux& plateforme)
    : plateforme_(plateforme), racine_(plateforme.chemins.Racine), statvfs_(StatvfsSysteme) {}

DisquesLinux::~DisquesLinux() {
    if (fd_ >= 0) ::close(fd_);
    // Les fils ne sont pas attendus : un statvfs bloqué ne doit pas
    // retenir la fin du programme.
    for (auto& [point, s] : sondeurs_) {
        std::lock_guard verrou(s->mutex);
        s->arret = true;
        s->cv.notify_all();
    }
}

void DisquesLinux::Actualiser() {
    surveillance_.Obtenir([this] {
        Surveiller();
        return true;
    });
    if (aRelire_) Relire();
}

void DisquesLinux::Surveiller() {
    if (fd_ < 0) {
        fd_ = ::open((racine_ + "/proc/self/mountinfo").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ >= 0) aRelire_ = true;
    } else {
        // Le noyau signale un changement de la table par POLLPRI|POLLERR.
        pollfd p{fd_, POLLPRI, 0};
        if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLPRI | POLLERR))) aRelire_ = true;
    }
}

bool DisquesLinux::LireAmovibleSysfs(const Montage& m) {
    if (SousMedia(m.Point)) return true;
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
    tampon_.clear();
    std::vector<Montage> montages;
    if (fd_ >= 0) {
        char bloc[8192];
        off_t position = 0;
        for (;;) {
            ssize_t n = ::pread(fd_, bloc, sizeof bloc, position);
            if (n <= 0) break;
            tampon_.append(bloc, static_cast<std::size_t>(n));
            position += n;
        }
        montages = parseMountinfo(tampon_);
    }

    std::array<std::string, 27> surcharges{};
    if (plateforme_.AProfils()) {
        try {
            for (int l = 1; l <= 26; ++l)
                surcharges[static_cast<std::size_t>(l)] = plateforme_.Profils().GetPrivateProfileString(
                    "Unités", std::string(1, static_cast<char>('A' + l - 1)), "", 256, "Moniplex.ini");
        } catch (const std::exception&) {
            surcharges = {};   // profil illisible : attribution automatique seule
        }
    }
    unites_ = AttribuerLettres(montages, surcharges,
                               [this](const Montage& m) { return LireAmovibleSysfs(m); });
    // Chemins complets composés une fois : une sonde n'alloue rien.
    for (std::size_t l = 0; l < unites_.size(); ++l) {
        chemins_[l] = unites_[l] ? racine_ + unites_[l]->Point : std::string();
        mesures_[l].Oublier();   // la lettre a pu changer de point
    }

    // Les fils des points qui ne sont plus des unités distantes s'arrêtent.
    for (auto i = sondeurs_.begin(); i != sondeurs_.end();) {
        bool garde = std::any_of(unites_.begin(), unites_.end(), [&](const auto& u) {
            return u && u->Monte && EstTypeLent(u->Type) && racine_ + u->Point == i->first;
        });
        if (garde) {
            ++i;
            continue;
        }
        std::lock_guard verrou(i->second->mutex);
        i->second->arret = true;
        i->second->cv.notify_all();
        i = sondeurs_.erase(i);
    }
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
        return EstTypeLent(u->Type) ? MesurerDistant(chemin) : statvfs_(chemin);
    });
}

std::optional<MesureVfs> DisquesLinux::MesurerDistant(const std::string& chemin) {
    std::shared_ptr<Sondeur>& s = sondeurs_[chemin];
    if (!s) {
        s = std::make_shared<Sondeur>();
        s->chemin = chemin;
        s->fonction = statvfs_;
        std::thread(Sondeur::Boucle, s).detach();
    }
    std::unique_lock verrou(s->mutex);
    auto maintenant = std::chrono::steady_clock::now();
    // Un appel en cours depuis plus que le délai : le serveur ne répond pas.
    if (s->enCours && maintenant - s->debut > delai_) return std::nullopt;
    if (!s->enCours && !s->demande) {
        s->demande = true;
        s->cv.notify_all();
    }
    if (!s->aResultat) {
        // Première mesure : on attend au plus le délai, une seule fois ; le
        // fil a pu partir en retard, et son « debut » ne dit pas qu'on a déjà attendu.
        if (s->premiereAttente) return std::nullopt;
        s->premiereAttente = true;
        if (!s->cv.wait_for(verrou, delai_, [&] { return s->aResultat; })) return std::nullopt;
    }
    // Sinon le dernier résultat connu ; la demande en cours prépare le suivant.
    return s->dernier;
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
        return static_cast<std::int64_t>(std::min<std::uint64_t>(v, std::numeric_limits<std::int64_t>::max()));
    };
    g.ClustersLibres = borne(m->BlocsLibres);
    g.ClustersTotal = borne(m->Blocs);
    return g;
}

unsigned DisquesLinux::SetErrorMode(unsigned mode) {
    // Pas d'invite d'erreur critique sous Linux : le mode est seulement gardé.
    return std::exchange(modeErreur_, mode);
}
