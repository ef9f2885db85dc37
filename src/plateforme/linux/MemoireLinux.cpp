#include "plateforme/linux/MemoireLinux.h"

#include <sys/resource.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <utility>

#include "plateforme/linux/PlateformeLinux.h"

namespace {
std::string_view SansBlancsDevant(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

// Entier en tête ; rend aussi le reste du texte après le nombre.
bool LireNombre(std::string_view& s, std::uint64_t& v) {
    s = SansBlancsDevant(s);
    auto [fin, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc()) return false;
    s.remove_prefix(static_cast<std::size_t>(fin - s.data()));
    return true;
}

std::uint64_t Saturer(std::uint64_t a, std::uint64_t b) {
    std::uint64_t r;
    return __builtin_mul_overflow(a, b, &r) ? ~0ULL : r;
}
}   // namespace

ChiffresMeminfo parseMeminfo(std::string_view texte) {
    ChiffresMeminfo c;
    std::uint64_t libre = 0, tampons = 0, cache = 0;
    bool disponible = false;
    int vus = 0;   // les quatre champs utiles : inutile de lire la suite
    while (!texte.empty() && vus < 4) {
        std::size_t fin = texte.find('\n');
        std::string_view ligne = texte.substr(0, fin);
        texte = fin == std::string_view::npos ? std::string_view() : texte.substr(fin + 1);
        std::size_t deuxPoints = ligne.find(':');
        if (deuxPoints == std::string_view::npos) continue;
        // La clé d'abord : le nombre des lignes inutiles n'est jamais lu.
        const std::string_view cle = ligne.substr(0, deuxPoints);
        std::uint64_t* champ = nullptr;
        if (cle == "MemTotal") champ = &c.MemTotal;
        else if (cle == "MemAvailable") champ = &c.MemAvailable;
        else if (cle == "MemFree") champ = &libre;
        else if (cle == "Buffers") champ = &tampons;
        else if (cle == "Cached") champ = &cache;
        else if (cle == "SwapTotal") champ = &c.SwapTotal;
        else if (cle == "SwapFree") champ = &c.SwapFree;
        if (!champ) continue;
        std::string_view reste = ligne.substr(deuxPoints + 1);
        std::uint64_t v;
        if (!LireNombre(reste, v)) continue;
        if (SansBlancsDevant(reste).starts_with("kB")) v = Saturer(v, 1024);
        *champ = v;
        if (champ == &c.MemAvailable) disponible = true;
        if (champ != &libre && champ != &tampons && champ != &cache) ++vus;
        // Total et disponible lus : les lignes d'ici aux chiffres d'échange
        // (une douzaine) ne servent pas, on va droit à eux.
        if (vus == 2 && disponible && c.MemTotal) {
            const std::size_t echange = texte.find("\nSwapTotal:");
            if (echange != std::string_view::npos) texte.remove_prefix(echange + 1);
        }
    }
    if (!disponible) c.MemAvailable = libre + tampons + cache;
    return c;
}

std::uint64_t parseLoadavg(std::string_view texte) {
    // « 0.17 0.09 0.03 1/239 9904 » : le total suit la barre oblique.
    std::size_t barre = texte.find('/');
    if (barre == std::string_view::npos) return 0;
    std::string_view reste = texte.substr(barre + 1);
    std::uint64_t v = 0;
    return LireNombre(reste, v) ? v : 0;
}

std::uint64_t parseEntier(std::string_view texte) {
    std::uint64_t v = 0;
    texte = SansBlancsDevant(texte);
    return LireNombre(texte, v) ? v : 0;
}

std::optional<std::uint64_t> parsePidsMax(std::string_view texte) {
    std::uint64_t v = 0;
    texte = SansBlancsDevant(texte);
    if (!LireNombre(texte, v)) return std::nullopt;
    return v;
}

CheminsCgroup parseCgroup(std::string_view texte) {
    // Lignes « id:contrôleurs:chemin » ; id 0 et contrôleurs vides : v2.
    CheminsCgroup c;
    while (!texte.empty()) {
        std::size_t fin = texte.find('\n');
        std::string_view ligne = texte.substr(0, fin);
        texte = fin == std::string_view::npos ? std::string_view() : texte.substr(fin + 1);
        std::size_t a = ligne.find(':');
        if (a == std::string_view::npos) continue;
        std::size_t b = ligne.find(':', a + 1);
        if (b == std::string_view::npos) continue;
        std::string_view id = ligne.substr(0, a);
        std::string_view controleurs = ligne.substr(a + 1, b - a - 1);
        std::string chemin(ligne.substr(b + 1));
        if (chemin.empty() || chemin[0] != '/') continue;
        if (id == "0" && controleurs.empty()) {
            c.Unifie = chemin;
            continue;
        }
        // Contrôleurs séparés par des virgules (« cpu,cpuacct »).
        while (!controleurs.empty()) {
            std::size_t v = controleurs.find(',');
            if (controleurs.substr(0, v) == "pids") c.Pids = chemin;
            if (v == std::string_view::npos) break;
            controleurs.remove_prefix(v + 1);
        }
    }
    return c;
}

int PartLibre(std::uint64_t utilise, std::uint64_t limite) {
    if (limite == 0 || utilise >= limite) return 0;
    return static_cast<int>((limite - utilise) * 100 / limite);
}

// ---------------------------------------------------------------------------
MemoireLinux::MemoireLinux(PlateformeLinux& plateforme)
    : racine_(plateforme.chemins.Racine),
      taillePage_(static_cast<std::uint32_t>(::sysconf(_SC_PAGESIZE))),
      meminfo_(racine_ + "/proc/meminfo"),
      loadavg_(racine_ + "/proc/loadavg"),
      threadsMax_(racine_ + "/proc/sys/kernel/threads-max"),
      pidMax_(racine_ + "/proc/sys/kernel/pid_max"),
      shm_(FichierGarde::Repertoire(racine_ + "/dev/shm")) {
    if (taillePage_ == 0) taillePage_ = 4096;
}

const ChiffresMeminfo& MemoireLinux::LireMeminfo() {
    return meminfoPartage_.Obtenir([this] {
        // Les quatre lignes utiles sont dans les premières centaines d'octets.
        char tampon[4096];
        return parseMeminfo(meminfo_.Lire(tampon, sizeof tampon));
    });
}

std::uint64_t MemoireLinux::LireTaches() {
    return tachesPartage_.Obtenir([this] {
        char tampon[128];
        return parseLoadavg(loadavg_.Lire(tampon, sizeof tampon));
    });
}

std::uint64_t MemoireLinux::LireEntier(FichierGarde& f, bool& present) {
    char tampon[64];
    std::string_view s = f.Lire(tampon, sizeof tampon);
    present = !s.empty();
    return parseEntier(s);
}

std::int64_t MemoireLinux::GetFreeSpace() {
    const ChiffresMeminfo& c = LireMeminfo();
    std::uint64_t libre = c.MemAvailable + c.SwapFree;
    return static_cast<std::int64_t>(std::min<std::uint64_t>(libre, INT64_MAX));
}

InfoMemoire MemoireLinux::MemManInfo() {
    const ChiffresMeminfo& c = LireMeminfo();
    InfoMemoire i;
    i.TaillePage = taillePage_;
    i.TotalPages = c.MemTotal / taillePage_;
    i.PagesLibres = c.MemAvailable / taillePage_;
    i.PagesFichierEchange = c.SwapTotal / taillePage_;
    return i;
}

int MemoireLinux::GetFreeSystemResources(TasRessources tas) {
    switch (tas) {
    case TasRessources::Systeme: return PartTachesSysteme();
    case TasRessources::GDI: return PartMemoirePartagee();
    case TasRessources::USER: return PartQuotaUtilisateur();
    }
    return 0;
}

int MemoireLinux::PartTachesSysteme() {
    std::uint64_t taches = LireTaches();
    if (taches == 0) return 0;   // loadavg absent : lecture nulle
    // Un sysctl les change sans prévenir, mais rarement : relues au plus une
    // fois par seconde.
    const std::uint64_t limite = limiteTaches_.Obtenir([this] {
        bool aThreads = false, aPid = false;
        std::uint64_t threads = LireEntier(threadsMax_, aThreads);
        std::uint64_t pids = LireEntier(pidMax_, aPid);
        return aThreads && aPid ? std::min(threads, pids) : (aThreads ? threads : pids);
    });
    return PartLibre(taches, limite);
}

int MemoireLinux::PartMemoirePartagee() {
    // fstatfs sur le répertoire gardé ouvert : ni chemin à résoudre ni montage à chercher.
    struct statfs s {};
    if (!shm_.Ouvert() || ::fstatfs(shm_.Descripteur(), &s) != 0 || s.f_blocks == 0) return 0;
    const std::uint64_t blocs = s.f_blocks, libres = s.f_bavail;
    return PartLibre(blocs - std::min(libres, blocs), blocs);
}

void MemoireLinux::PreparerCgroup() {
    cgroupPrepare_ = true;
    char tampon[4096];
    FichierGarde f(racine_ + "/proc/self/cgroup");
    CheminsCgroup c = parseCgroup(f.Lire(tampon, sizeof tampon));
    // Du groupe du processus jusqu'à la racine (exclue : elle n'a pas de
    // limite) ; seuls les niveaux qui portent pids.max comptent.
    auto ajouterChaine = [this](const std::string& base, std::string chemin) {
        while (chemin.size() > 1) {
            FichierGarde max(base + chemin + "/pids.max");
            if (max.Ouvert())
                niveaux_.push_back(
                    Niveau{FichierGarde(base + chemin + "/pids.current"), std::move(max)});
            chemin.resize(chemin.rfind('/') == 0 ? 1 : chemin.rfind('/'));
        }
    };
    if (c.Unifie) {
        ajouterChaine(racine_ + "/sys/fs/cgroup", *c.Unifie);
        if (niveaux_.empty()) ajouterChaine(racine_ + "/sys/fs/cgroup/unified", *c.Unifie);
    }
    if (niveaux_.empty() && c.Pids) ajouterChaine(racine_ + "/sys/fs/cgroup/pids", *c.Pids);
}

int MemoireLinux::PartQuotaUtilisateur() {
    if (!cgroupPrepare_) PreparerCgroup();
    // La limite la plus serrée des niveaux qui en ont une ; les limites
    // (pids.max) changent rarement et se relisent au plus une fois par seconde.
    std::optional<int> part;
    for (Niveau& n : niveaux_) {
        const std::optional<std::uint64_t>& limite = n.Limite.Obtenir([&n] {
            char tampon[64];
            return parsePidsMax(n.Max.Lire(tampon, sizeof tampon));
        });
        if (!limite) continue;
        bool present = false;
        std::uint64_t utilise = LireEntier(n.Courant, present);
        int p = PartLibre(utilise, *limite);
        part = part ? std::min(*part, p) : p;
    }
    if (part) return *part;

    // Sans quota de groupe : RLIMIT_NPROC, contre le nombre de tâches du
    // système entier (borne haute de celles de l'utilisateur, lue sans
    // parcourir /proc) ; sans limite, tout est libre.
    const std::optional<std::uint64_t> limite = limiteProcessus_.Obtenir([] {
        struct rlimit r {};
        if (::getrlimit(RLIMIT_NPROC, &r) != 0 || r.rlim_cur == RLIM_INFINITY)
            return std::optional<std::uint64_t>();
        return std::optional<std::uint64_t>(r.rlim_cur);
    });
    if (!limite) return 100;
    return PartLibre(LireTaches(), *limite);
}
