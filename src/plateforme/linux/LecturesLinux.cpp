#include "plateforme/linux/LecturesLinux.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "plateforme/commun/LectureVerifiee.h"

namespace {

// Ce que le lecteur écrit avant les octets.
struct Entete {
    std::int32_t Issue;
    std::uint32_t Indice;
    std::int32_t Executable;
    std::uint64_t Taille;   // du fichier ; suivent min(Taille, borne) octets quand Lu
};

bool EcrireTout(int fd, const char* p, std::size_t n) noexcept {
    while (n > 0) {
        ssize_t e = ::write(fd, p, n);
        if (e < 0 && errno == EINTR) continue;
        if (e <= 0) return false;
        p += e;
        n -= static_cast<std::size_t>(e);
    }
    return true;
}

// Le processus lecteur, issu d'un fork d'un programme à plusieurs fils :
// rien que des appels système, ni allocation ni verrou.
[[noreturn]] void Lecteur(int sortie, const char* const* chemins, std::size_t nombre,
                          std::size_t borne, pid_t parent) {
    // Seul le tube reste tenu : un lecteur bloqué ne garde rien d'autre.
    PreparerFils(sortie, parent, "moniplex-lecture");

    std::size_t indice = 0;
    OuvertureVerifiee o = OuvrirPremierFichier(chemins, nombre, indice);
    if (o.Fd >= 0 && o.Taille > borne) o.Issue = IssueLecture::TropGros;
    Entete e{static_cast<std::int32_t>(o.Issue), static_cast<std::uint32_t>(indice),
             o.Executable ? 1 : 0, o.Taille};
    if (!EcrireTout(sortie, reinterpret_cast<const char*>(&e), sizeof e)) ::_exit(1);
    if (o.Issue == IssueLecture::Lu) {
        // Jusqu'à la fin, ou la borne (un fichier qui grandit est coupé là).
        char tampon[65536];
        std::size_t reste = static_cast<std::size_t>(o.Taille);
        while (reste > 0) {
            ssize_t n = ::read(o.Fd, tampon, std::min(reste, sizeof tampon));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            if (!EcrireTout(sortie, tampon, static_cast<std::size_t>(n))) ::_exit(1);
            reste -= static_cast<std::size_t>(n);
        }
    }
    ::_exit(0);
}

using Horloge = std::chrono::steady_clock;

// Lit ce que le lecteur envoie jusqu'à n octets ; faux si le délai (sans
// progrès) ou la limite d'ensemble passe, ou si le tube se ferme avant.
bool Recevoir(int fd, char* p, std::size_t n, std::chrono::milliseconds delai,
              Horloge::time_point limite, bool& fermeTot) {
    fermeTot = false;
    while (n > 0) {
        ssize_t r = ::read(fd, p, n);
        if (r > 0) {
            p += r;
            n -= static_cast<std::size_t>(r);
            continue;
        }
        if (r == 0) {
            fermeTot = true;
            return false;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            fermeTot = true;
            return false;
        }
        const auto maintenant = Horloge::now();
        if (maintenant >= limite) return false;
        const auto attente = std::min(
            delai, std::chrono::ceil<std::chrono::milliseconds>(limite - maintenant));
        pollfd pf{fd, POLLIN, 0};
        int k = ::poll(&pf, 1, static_cast<int>(attente.count()));
        if (k == 0) return false;   // rien pendant le délai
    }
    return true;
}

}   // namespace

LectureBornee LecturesLinux::LireFichierBorne(const std::vector<std::string>& chemins,
                                              std::size_t tailleMax,
                                              std::chrono::milliseconds delai) {
    fossoyeur_.Ramasser();
    LectureBornee r;
    if (chemins.empty()) return r;
    std::erase_if(pris_, [this](const Pris& p) { return !fossoyeur_.Garde(p.Lecteur); });
    const auto sous = [](const std::string& chemin, const std::string& rep) {
        return chemin.size() > rep.size() && chemin.compare(0, rep.size(), rep) == 0 &&
               chemin[rep.size()] == '/';
    };
    if (std::all_of(chemins.begin(), chemins.end(), [&](const std::string& c) {
            return std::any_of(pris_.begin(), pris_.end(),
                               [&](const Pris& p) { return sous(c, p.Repertoire); });
        })) {
        r.Issue = IssueLecture::DelaiDepasse;
        return r;
    }
    // Préparé avant le fork : le fils ne fait que lire ces pointeurs.
    std::vector<const char*> c;
    c.reserve(chemins.size());
    for (const std::string& s : chemins) c.push_back(s.c_str());
    std::string octets;
    try {
        octets.reserve(std::min<std::size_t>(tailleMax, 1 << 20));
    } catch (...) {
    }

    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0) {
        r.Issue = IssueLecture::Illisible;
        return r;
    }
    // Signaux bloqués pendant le fork : aucun gestionnaire du programme ne
    // court dans le fils avant qu'il ait remis les dispositions par défaut.
    sigset_t tous, ancien;
    ::sigfillset(&tous);
    ::pthread_sigmask(SIG_SETMASK, &tous, &ancien);
    const pid_t parent = ::getpid();
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    const pid_t pid = ::_Fork();
#else
    const pid_t pid = ::fork();
#endif
    if (pid == 0) Lecteur(tube[1], c.data(), c.size(), tailleMax, parent);
    ::pthread_sigmask(SIG_SETMASK, &ancien, nullptr);
    ::close(tube[1]);
    if (pid < 0) {
        ::close(tube[0]);
        r.Issue = IssueLecture::Illisible;
        return r;
    }
    ::fcntl(tube[0], F_SETFL, ::fcntl(tube[0], F_GETFL) | O_NONBLOCK);

    // Chaque attente sans progrès est bornée par le délai, l'ensemble par
    // dix fois le délai (un montage qui rend un octet de temps en temps).
    const auto limite = Horloge::now() + delai * 10;
    Entete e{};
    bool fermeTot = false;
    bool complet = Recevoir(tube[0], reinterpret_cast<char*>(&e), sizeof e, delai, limite,
                            fermeTot);
    if (complet) {
        r.Issue = static_cast<IssueLecture>(e.Issue);
        r.Indice = std::min<std::size_t>(e.Indice, chemins.size() - 1);
        r.Executable = e.Executable != 0;
        r.Taille = e.Taille;
        if (r.Issue == IssueLecture::Lu) {
            try {
                octets.resize(static_cast<std::size_t>(e.Taille));
            } catch (...) {
                r.Issue = IssueLecture::TropGros;
            }
        }
        if (r.Issue == IssueLecture::Lu) {
            complet = Recevoir(tube[0], octets.data(), octets.size(), delai, limite, fermeTot);
            // Un fichier raccourci pendant la lecture : ce qui a été lu.
            if (!complet && fermeTot) {
                complet = true;
                octets.clear();
                r.Issue = IssueLecture::Illisible;
            }
            if (complet && r.Issue == IssueLecture::Lu) r.Octets = std::move(octets);
        }
    } else if (fermeTot) {
        r.Issue = IssueLecture::Illisible;   // le lecteur est mort sans répondre
        complet = true;
    }
    if (!complet) {
        r = LectureBornee{};
        r.Issue = IssueLecture::DelaiDepasse;
    }
    ::close(tube[0]);
    // Fini, il se termine de lui-même ; pris, il ne mourra qu'une fois
    // relâché par le montage : jamais attendu ici.
    fossoyeur_.Confier(pid, !complet);
    if (!complet) {
        const std::string& premier = chemins.front();
        const std::size_t fin = premier.rfind('/');
        if (fin != std::string::npos && fin > 0) pris_.push_back({premier.substr(0, fin), pid});
    }
    fossoyeur_.Ramasser();
    return r;
}
