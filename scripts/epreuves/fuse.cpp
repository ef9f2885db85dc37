// Un système FUSE pour l'épreuve des unités distantes : une racine vide, et
// statfs et la recherche d'un nom qui ne répondent jamais (muet), statfs
// qui ne répond qu'au bout de quelques secondes (lent) ; ou (sourd) la seule
// recherche d'un nom sous la racine (stat, chdir, exec de /point/prog) qui
// ne répond jamais.
//   mpx-epreuve-fuse <point> muet|lent|sourd [secondes]
// SIGUSR1 : le système se rétablit (il répond à ce qu'il retenait et à
// tout ce qui suit, aussitôt). SIGTERM, SIGINT : démonté, tout ce qui était
// retenu reçoit sa réponse, fin. « monté » est écrit quand le point est prêt.
#define FUSE_USE_VERSION 34
#include <fuse_lowlevel.h>

#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <utility>

namespace {

using Horloge = std::chrono::steady_clock;

struct Etat {
    bool muet = true;       // rien n'est répondu
    bool retabli = false;   // tout est répondu aussitôt
    std::chrono::milliseconds delai{5000};
    std::deque<std::pair<fuse_req_t, Horloge::time_point>> retenus;
    unsigned long recus = 0, repondus = 0;
    bool sourd = false;
    std::deque<fuse_req_t> recherches;   // sourd : les recherches retenues
    unsigned long recherchesRecues = 0;
} etat;

void Repondre(fuse_req_t req) {
    struct statvfs v {};
    v.f_bsize = v.f_frsize = 4096;
    v.f_blocks = 262144;   // 1 Gio
    v.f_bfree = v.f_bavail = 65536;
    fuse_reply_statfs(req, &v);
    ++etat.repondus;
}

void Getattr(fuse_req_t req, fuse_ino_t ino, fuse_file_info*) {
    struct stat st {};
    st.st_ino = ino;
    st.st_mode = S_IFDIR | 0755;
    st.st_nlink = 2;
    fuse_reply_attr(req, &st, 1.0);
}

void Lookup(fuse_req_t req, fuse_ino_t, const char*) {
    ++etat.recherchesRecues;
    // Muet, la recherche d'un nom (l'image d'une icône) ne répond pas non
    // plus ; sourd, elle seule ne répond pas.
    if ((etat.sourd || etat.muet) && !etat.retabli) return etat.recherches.push_back(req);
    fuse_reply_err(req, ENOENT);
}

void Statfs(fuse_req_t req, fuse_ino_t) {
    ++etat.recus;
    if (etat.retabli || etat.sourd) return Repondre(req);
    etat.retenus.emplace_back(req, Horloge::now() + etat.delai);
}

void ToutRelacher() {
    while (!etat.retenus.empty()) {
        Repondre(etat.retenus.front().first);
        etat.retenus.pop_front();
    }
    while (!etat.recherches.empty()) {
        fuse_reply_err(etat.recherches.front(), ENOENT);
        etat.recherches.pop_front();
    }
}

}   // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[2], "muet") != 0 && std::strcmp(argv[2], "lent") != 0 &&
                     std::strcmp(argv[2], "sourd") != 0)) {
        std::fprintf(stderr, "Usage : mpx-epreuve-fuse <point> muet|lent|sourd [secondes]\n");
        return 2;
    }
    const std::string point = argv[1];
    etat.muet = std::strcmp(argv[2], "muet") == 0;
    etat.sourd = std::strcmp(argv[2], "sourd") == 0;
    if (argc > 3) etat.delai = std::chrono::milliseconds(std::atoi(argv[3]) * 1000);

    sigset_t signaux;
    sigemptyset(&signaux);
    for (int s : {SIGUSR1, SIGTERM, SIGINT, SIGHUP}) sigaddset(&signaux, s);
    sigprocmask(SIG_BLOCK, &signaux, nullptr);
    const int sfd = signalfd(-1, &signaux, SFD_CLOEXEC);

    fuse_lowlevel_ops ops{};
    ops.getattr = Getattr;
    ops.statfs = Statfs;
    ops.lookup = Lookup;
    char nom[] = "mpx-epreuve-fuse";
    char option[] = "-osubtype=epreuve,fsname=epreuve";
    char* args_[] = {nom, option, nullptr};
    fuse_args args = FUSE_ARGS_INIT(2, args_);
    fuse_session* session = fuse_session_new(&args, &ops, sizeof ops, nullptr);
    fuse_opt_free_args(&args);
    if (!session || sfd < 0 || fuse_session_mount(session, point.c_str()) != 0) {
        std::fprintf(stderr, "mpx-epreuve-fuse : montage impossible sur %s\n", point.c_str());
        return 1;
    }
    std::printf("monté\n");
    std::fflush(stdout);

    fuse_buf tampon{};
    bool fin = false;
    while (!fin) {
        int attente = -1;
        if (!etat.muet && !etat.retabli && !etat.retenus.empty()) {
            auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(
                etat.retenus.front().second - Horloge::now());
            attente = reste.count() < 0 ? 0 : static_cast<int>(reste.count());
        }
        pollfd p[2] = {{fuse_session_fd(session), POLLIN, 0}, {sfd, POLLIN, 0}};
        if (::poll(p, 2, attente) < 0 && errno != EINTR) break;
        // Les réponses lentes dont l'heure est venue.
        while (!etat.muet && !etat.retenus.empty() &&
               etat.retenus.front().second <= Horloge::now()) {
            Repondre(etat.retenus.front().first);
            etat.retenus.pop_front();
        }
        if (p[1].revents & POLLIN) {
            signalfd_siginfo info{};
            if (::read(sfd, &info, sizeof info) == sizeof info) {
                if (info.ssi_signo == SIGUSR1) {
                    etat.retabli = true;
                    ToutRelacher();
                } else {
                    fin = true;
                }
            }
        }
        if (!fin && (p[0].revents & POLLIN)) {
            int n = fuse_session_receive_buf(session, &tampon);
            if (n == -EINTR || n == -EAGAIN) continue;
            if (n <= 0) break;
            fuse_session_process_buf(session, &tampon);
        }
    }
    // Détaché d'abord : plus rien de neuf n'arrive ; puis tout est répondu.
    ::umount2(point.c_str(), MNT_DETACH);
    ToutRelacher();
    fuse_session_destroy(session);
    std::free(tampon.mem);
    std::fprintf(stderr, "mpx-epreuve-fuse : %lu statfs reçus, %lu répondus, %lu recherches\n",
                 etat.recus, etat.repondus, etat.recherchesRecues);
    return 0;
}
