#include "plateforme/linux/SondeDistante.h"

#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <utility>

namespace {
// Une demande est un octet ; la réponse, un message de la socket.
struct Reponse {
    std::int32_t Ok;
    std::uint64_t TailleBloc, Blocs, BlocsLibres;
};

Reponse Coder(const std::optional<MesureVfs>& m) {
    if (!m) return Reponse{0, 0, 0, 0};
    return Reponse{1, m->TailleBloc, m->Blocs, m->BlocsLibres};
}

std::optional<MesureVfs> Decoder(const Reponse& r) {
    if (!r.Ok) return std::nullopt;
    return MesureVfs{r.TailleBloc, r.Blocs, r.BlocsLibres};
}

// Le processus sondeur. Issu d'un fork d'un programme à plusieurs fils : rien
// que des appels système, ni allocation ni verrou. Il ne garde que sa socket,
// pour qu'aucun autre descripteur (celui d'un autre sondeur, d'un démon FUSE,
// la sortie d'un terminal) ne reste tenu par un processus bloqué.
[[noreturn]] void BoucleProcessus(int fd, const char* chemin, pid_t parent) {
    PreparerFils(fd, parent, "moniplex-sonde");   // reconnaissable dans ps

    for (;;) {
        char demande;
        ssize_t n = ::recv(fd, &demande, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ::_exit(0);   // notre bout fermé : abandonné, ou programme fini
        struct statfs s {};
        Reponse r{0, 0, 0, 0};
        if (::statfs(chemin, &s) == 0) {
            r.Ok = 1;
            r.TailleBloc = s.f_frsize ? static_cast<std::uint64_t>(s.f_frsize)
                                      : static_cast<std::uint64_t>(s.f_bsize);
            r.Blocs = s.f_blocks;
            r.BlocsLibres = s.f_bavail;
        }
        if (::send(fd, &r, sizeof r, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof r)) ::_exit(0);
    }
}

// Le sondeur des tests : la fonction donnée, sur un fil détaché.
void BoucleFil(int fd, std::string chemin, FonctionStatvfs fonction) {
    for (;;) {
        char demande;
        ssize_t n = ::recv(fd, &demande, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        std::optional<MesureVfs> m;
        try {
            m = fonction(chemin);
        } catch (...) {
            m.reset();
        }
        Reponse r = Coder(m);
        if (::send(fd, &r, sizeof r, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof r)) break;
    }
    ::close(fd);
}
}   // namespace

void FermerDescripteurs(unsigned premier, unsigned dernier) {
    if (premier > dernier) return;
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, premier, dernier, 0) == 0) return;
#endif
    // Noyau sans close_range : un à un, jusqu'à la limite du processus.
    rlimit r{};
    unsigned limite = ::getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < 65536
                          ? static_cast<unsigned>(r.rlim_cur)
                          : 65536;
    for (unsigned fd = premier; fd <= dernier && fd < limite; ++fd) ::close(static_cast<int>(fd));
}

void PreparerFils(int garde, pid_t parent, const char* nom) {
    // Tué quand meurt le fil qui l'a créé (celui de l'interface, qui vit
    // jusqu'à la fin du programme) ; parti avant le prctl, il n'y a rien à faire.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(0);
    ::prctl(PR_SET_NAME, nom);
    struct sigaction defaut {};
    defaut.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &defaut, nullptr);
    sigset_t vide;
    ::sigemptyset(&vide);
    ::sigprocmask(SIG_SETMASK, &vide, nullptr);
    if (garde > 0) FermerDescripteurs(0, static_cast<unsigned>(garde) - 1);
    FermerDescripteurs(static_cast<unsigned>(garde) + 1, ~0U);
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

// ---------------------------------------------------------------------------
Fossoyeur::~Fossoyeur() {
    for (const Enfant& e : enfants_) {
        int statut;
        // Un sondeur au repos meurt aussitôt tué : on peut l'attendre. Celui
        // d'une demande en cours est peut-être bloqué : il sera ramassé par
        // init à notre fin.
        if (!e.EnMesure) {
            while (::waitpid(e.Pid, &statut, 0) < 0 && errno == EINTR) {
            }
        } else {
            ::waitpid(e.Pid, &statut, WNOHANG);
        }
    }
}

void Fossoyeur::Confier(pid_t pid, bool enMesure) {
    // Bloqué dans statfs, il ne mourra qu'une fois relâché par le montage.
    ::kill(pid, SIGKILL);
    enfants_.push_back({pid, enMesure});
}

void Fossoyeur::Ramasser() {
    std::erase_if(enfants_, [](const Enfant& e) {
        int statut;
        pid_t r = ::waitpid(e.Pid, &statut, WNOHANG);
        return r == e.Pid || (r < 0 && errno == ECHILD);
    });
}

// ---------------------------------------------------------------------------
SondeDistante::SondeDistante(std::string chemin, FonctionStatvfs fonction, Fossoyeur& fossoyeur)
    : chemin_(std::move(chemin)), fonction_(std::move(fonction)), fossoyeur_(fossoyeur) {}

SondeDistante::~SondeDistante() {
    // Une réponse déjà arrivée dit le sondeur au repos : il pourra être attendu.
    if (enCours_) Recevoir(std::chrono::milliseconds(0));
    Abandonner();
}

bool SondeDistante::Demarrer() {
    int paire[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, paire) != 0) return false;
    if (fonction_) {
        try {
            std::thread(BoucleFil, paire[1], chemin_, fonction_).detach();
        } catch (...) {
            ::close(paire[0]);
            ::close(paire[1]);
            return false;
        }
        fd_ = paire[0];
        return true;
    }
    // Signaux bloqués pendant le fork : aucun gestionnaire du programme ne
    // doit courir dans le fils avant qu'il ait remis les dispositions par défaut.
    sigset_t tous, ancien;
    ::sigfillset(&tous);
    ::pthread_sigmask(SIG_SETMASK, &tous, &ancien);
    const pid_t parent = ::getpid();
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    pid_t p = ::_Fork();   // sans les gestionnaires atfork : le fils n'en a pas besoin
#else
    pid_t p = ::fork();
#endif
    if (p == 0) BoucleProcessus(paire[1], chemin_.c_str(), parent);
    ::pthread_sigmask(SIG_SETMASK, &ancien, nullptr);
    ::close(paire[1]);
    if (p < 0) {
        ::close(paire[0]);
        return false;
    }
    pid_ = p;
    fd_ = paire[0];
    return true;
}

bool SondeDistante::Demander() {
    if (fd_ < 0 && !Demarrer()) return false;
    const char demande = 1;
    if (::send(fd_, &demande, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1) {
        Abandonner();
        return false;
    }
    enCours_ = true;
    debut_ = std::chrono::steady_clock::now();
    return true;
}

bool SondeDistante::Recevoir(std::chrono::milliseconds attente) {
    const auto fin = std::chrono::steady_clock::now() + attente;
    for (;;) {
        Reponse r;
        ssize_t n = ::recv(fd_, &r, sizeof r, MSG_DONTWAIT);
        if (n == static_cast<ssize_t>(sizeof r)) {
            dernier_ = Decoder(r);
            aResultat_ = true;
            enCours_ = false;
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            auto reste = std::chrono::ceil<std::chrono::milliseconds>(
                fin - std::chrono::steady_clock::now());
            if (reste.count() <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(std::min<std::int64_t>(reste.count(), 60000)));
            continue;
        }
        // Sondeur disparu (tué, fil sorti) : le suivant repartira à neuf.
        Abandonner();
        return false;
    }
}

void SondeDistante::Abandonner() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (pid_ > 0) fossoyeur_.Confier(pid_, enCours_);
    pid_ = 0;
    enCours_ = false;
}

std::optional<MesureVfs> SondeDistante::Mesurer(std::chrono::milliseconds delai) {
    if (enCours_) Recevoir(std::chrono::milliseconds(0));
    // Une demande en cours depuis plus que le délai : le serveur ne répond pas.
    if (enCours_ && std::chrono::steady_clock::now() - debut_ > delai) return std::nullopt;
    if (!enCours_ && !Demander()) return std::nullopt;
    if (!aResultat_) {
        // Première mesure : on attend au plus le délai, une seule fois.
        if (premiereAttente_) return std::nullopt;
        premiereAttente_ = true;
        if (!Recevoir(delai)) return std::nullopt;
    }
    // Sinon le dernier résultat connu ; la demande en cours prépare le suivant.
    return dernier_;
}
