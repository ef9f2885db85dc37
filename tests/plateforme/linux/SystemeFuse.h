// Un système FUSE de test, servi par un fil de ce processus (libfuse3) :
// un appel retenu reste pris dans le noyau, sans qu'aucun signal l'en tire,
// comme sur un serveur réseau muet.
#pragma once
#ifdef MPX_FUSE3

#define FUSE_USE_VERSION 34
#include <fuse_lowlevel.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace fuse_essai {
namespace fs = std::filesystem;

// Un système FUSE de test, servi par un fil de ce processus : une racine
// vide, et statfs qui répond les chiffres donnés, ou rien (muet) tant qu'il
// n'est pas relâché. Le démonter le détache, répond à tout ce qu'il retenait
// et ferme la session : aucun appel ne reste pris, même quand un test échoue.
class SystemeFuse {
public:
    SystemeFuse(fs::path point, bool muet, std::uint64_t blocs = 0, std::uint64_t libres = 0)
        : point_(std::move(point)), muet_(muet), blocs_(blocs), libres_(libres) {}
    // Sourd : la racine répond, mais la recherche d'un nom (stat, chdir,
    // open d'un chemin sous le point) ne répond jamais tant qu'il n'est pas
    // relâché ; relâchée, elle répond « absent ».
    void RendreSourd() {
        std::lock_guard v(mutex_);
        sourd_ = true;
    }
    ~SystemeFuse() {
        Detacher();
        Relacher();
        if (fil_.joinable()) {
            (void)!::write(arret_[1], "x", 1);
            fil_.join();
        }
        if (session_)
            fuse_session_destroy(session_);   // ferme /dev/fuse : tout appel restant échoue
        for (int fd : arret_)
            if (fd >= 0) ::close(fd);
    }
    SystemeFuse(const SystemeFuse&) = delete;
    SystemeFuse& operator=(const SystemeFuse&) = delete;

    // Faux là où FUSE n'est pas permis (pas de /dev/fuse, montage refusé).
    bool Monter() {
        int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fd < 0) return false;
        ::close(fd);
        fuse_lowlevel_ops ops{};
        ops.getattr = Getattr;
        ops.statfs = Statfs;
        ops.lookup = Lookup;
        char nom[] = "moniplex-test";
        char* argv[] = {nom, nullptr};
        fuse_args args = FUSE_ARGS_INIT(1, argv);
        session_ = fuse_session_new(&args, &ops, sizeof ops, this);
        fuse_opt_free_args(&args);
        if (!session_ || ::pipe2(arret_, O_CLOEXEC) != 0) return false;
        fs::create_directories(point_);
        if (fuse_session_mount(session_, point_.c_str()) != 0) return false;
        monte_ = true;
        fil_ = std::thread([this] { Boucle(); });
        return true;
    }
    // Le point rendu au répertoire d'en dessous ; un appel pris le reste.
    void Detacher() {
        if (monte_) ::umount2(point_.c_str(), MNT_DETACH);
        monte_ = false;
    }
    // Répond aux statfs et aux recherches retenus, et aux suivants.
    void Relacher() {
        std::vector<fuse_req_t> retenus, recherches;
        {
            std::lock_guard v(mutex_);
            muet_ = sourd_ = false;
            retenus.swap(retenus_);
            recherches.swap(recherches_);
        }
        for (fuse_req_t r : retenus) Repondre(r);
        for (fuse_req_t r : recherches) fuse_reply_err(r, ENOENT);
    }
    int RecherchesRecues() const { return recherches_recues_.load(); }
    int StatfsRecus() const { return recus_.load(); }

private:
    static void Getattr(fuse_req_t req, fuse_ino_t ino, fuse_file_info*) {
        struct stat st {};
        st.st_ino = ino;
        st.st_mode = S_IFDIR | 0755;
        st.st_nlink = 2;
        fuse_reply_attr(req, &st, 1.0);
    }
    static void Lookup(fuse_req_t req, fuse_ino_t, const char*) {
        auto* s = static_cast<SystemeFuse*>(fuse_req_userdata(req));
        ++s->recherches_recues_;
        {
            std::lock_guard v(s->mutex_);
            // Muet : la recherche d'un nom (un fichier à lire) ne répond pas
            // non plus ; sourd : elle seule ne répond pas.
            if (s->sourd_ || s->muet_) {
                s->recherches_.push_back(req);
                return;
            }
        }
        fuse_reply_err(req, ENOENT);
    }
    static void Statfs(fuse_req_t req, fuse_ino_t) {
        auto* s = static_cast<SystemeFuse*>(fuse_req_userdata(req));
        ++s->recus_;
        {
            std::lock_guard v(s->mutex_);
            if (s->muet_) {
                s->retenus_.push_back(req);
                return;
            }
        }
        s->Repondre(req);
    }
    void Repondre(fuse_req_t req) {
        struct statvfs v {};
        v.f_bsize = v.f_frsize = 4096;
        v.f_blocks = blocs_;
        v.f_bfree = v.f_bavail = libres_;
        fuse_reply_statfs(req, &v);
    }
    void Boucle() {
        fuse_buf tampon{};
        for (;;) {
            pollfd p[2] = {{fuse_session_fd(session_), POLLIN, 0}, {arret_[0], POLLIN, 0}};
            if (::poll(p, 2, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (p[1].revents || !(p[0].revents & POLLIN)) break;
            int n = fuse_session_receive_buf(session_, &tampon);
            if (n == -EINTR || n == -EAGAIN) continue;
            if (n <= 0) break;
            fuse_session_process_buf(session_, &tampon);
        }
        std::free(tampon.mem);
    }

    fs::path point_;
    fuse_session* session_ = nullptr;
    int arret_[2] = {-1, -1};
    std::thread fil_;
    bool monte_ = false;
    std::mutex mutex_;
    bool muet_;
    std::vector<fuse_req_t> retenus_;
    std::atomic<int> recus_{0};
    bool sourd_ = false;
    std::vector<fuse_req_t> recherches_;
    std::atomic<int> recherches_recues_{0};
    std::uint64_t blocs_, libres_;
};

}   // namespace fuse_essai
using fuse_essai::SystemeFuse;

#endif
