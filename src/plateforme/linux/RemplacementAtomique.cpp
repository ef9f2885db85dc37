#include "plateforme/linux/RemplacementAtomique.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Descripteur fermé en sortie de portée.
class Descripteur {
public:
    explicit Descripteur(int fd = -1) : fd_(fd) {}
    ~Descripteur() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

bool EcrireTout(int fd, const std::string& octets) {
    const char* p = octets.data();
    std::size_t reste = octets.size();
    while (reste > 0) {
        ssize_t n = ::write(fd, p, reste);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        reste -= static_cast<std::size_t>(n);
    }
    return true;
}

// Masque de création du processus (lu sans le changer durablement).
mode_t MasqueCreation() {
    mode_t m = ::umask(022);
    ::umask(m);
    return m;
}

struct Cible {
    std::string Repertoire;
    std::string Nom;
    bool Existe = false;   // fichier ordinaire déjà là
    struct stat Etat {};
};

// Chemin réel à remplacer : un lien est suivi jusqu'à son fichier.
Cible Resoudre(const std::string& chemin) {
    std::string reel = chemin;
    struct stat l;
    char tampon[PATH_MAX];
    if (::lstat(chemin.c_str(), &l) == 0 && S_ISLNK(l.st_mode) &&
        ::realpath(chemin.c_str(), tampon) != nullptr)
        reel = tampon;
    Cible c;
    auto pos = reel.find_last_of('/');
    if (pos == std::string::npos) {
        c.Repertoire = ".";
        c.Nom = reel;
    } else {
        c.Repertoire = pos == 0 ? std::string("/") : reel.substr(0, pos);
        c.Nom = reel.substr(pos + 1);
    }
    return c;
}

// Droits et propriétaire de l'ancien fichier, contenu, synchronisation.
bool Remplir(int fd, const std::string& octets, const Cible& c, bool modeAFixer) {
    if (c.Existe) {
        // root qui réécrit le fichier d'un autre le lui rend ; ailleurs
        // l'échec est sans conséquence.
        if (c.Etat.st_uid != ::geteuid() || c.Etat.st_gid != ::getegid()) {
            int rendu = ::fchown(fd, c.Etat.st_uid, c.Etat.st_gid);
            (void)rendu;
        }
        if (::fchmod(fd, c.Etat.st_mode & 07777) != 0) return false;
    } else if (modeAFixer && ::fchmod(fd, 0666 & ~MasqueCreation()) != 0) {
        return false;
    }
    return EcrireTout(fd, octets) && ::fsync(fd) == 0;
}

}   // namespace

namespace {
// Erreur de l'appel qui vient d'échouer (jamais 0).
int Erreur() { return errno != 0 ? errno : EIO; }

// 0, ou l'errno de l'échec : les fermetures et nettoyages qui suivent ne
// peuvent plus l'écraser.
int Remplacer(const std::string& chemin, const std::string& octets, VoieTemporaire voie) {
    Cible c = Resoudre(chemin);
    if (c.Nom.empty() || c.Nom == "." || c.Nom == "..") return EINVAL;
    Descripteur rep(::open(c.Repertoire.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (rep.Fd() < 0) return Erreur();

    if (::fstatat(rep.Fd(), c.Nom.c_str(), &c.Etat, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISREG(c.Etat.st_mode)) {
            // Le renommage passerait outre un fichier en lecture seule, et
            // root outre les droits : aucun bit d'écriture, rien ne change.
            if ((c.Etat.st_mode & 0222) == 0) return EACCES;
            if (::faccessat(rep.Fd(), c.Nom.c_str(), W_OK, AT_EACCESS) != 0) return Erreur();
            c.Existe = true;
        } else if (S_ISDIR(c.Etat.st_mode)) {
            return EISDIR;
        } else if (!S_ISLNK(c.Etat.st_mode)) {
            return EINVAL;   // tube, périphérique... : pas un fichier à remplacer
        }
    }

    // Le fichier sans nom est créé aux droits ordinaires ; le nommé, en
    // 0600, les reçoit de Remplir.
    OptionsEcriture options;
    options.Anonyme = voie == VoieTemporaire::Anonyme;
    options.ModeAnonyme = 0666;
    options.SynchroniserRepertoire = true;
    return EcrireParTemporaire(
        rep.Fd(), c.Nom,
        [&](int fd, bool nomme) { return Remplir(fd, octets, c, nomme) ? 0 : Erreur(); }, options);
}
}   // namespace

bool RemplacerAtomiquement(const std::string& chemin, const std::string& octets,
                           VoieTemporaire voie) {
    errno = 0;
    const int erreur = Remplacer(chemin, octets, voie);
    errno = erreur;
    return erreur == 0;
}

std::string TexteErreurFichier(int erreur) {
    switch (erreur) {
    case EACCES:
    case EPERM: return "permission refusée";
    case EROFS: return "le système de fichiers est en lecture seule";
    case ENOSPC: return "le disque est plein";
    case EDQUOT: return "le quota de disque est dépassé";
    case EIO: return "erreur d'entrée-sortie";
    case ENOENT: return "le répertoire n'existe pas";
    case ENOTDIR: return "un élément du chemin n'est pas un répertoire";
    case EISDIR: return "un répertoire porte ce nom";
    case EFBIG: return "le fichier dépasse la taille permise";
    default: return "erreur système " + std::to_string(erreur);
    }
}

int NettoyerTemporaires(const std::string& repertoire, const struct timespec& avant) {
    if (repertoire.empty()) return 0;
    int fd = ::open(repertoire.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    DIR* flux = ::fdopendir(fd);
    if (!flux) {
        ::close(fd);
        return 0;
    }
    int supprimes = 0;
    const uid_t moi = ::geteuid();
    while (struct dirent* e = ::readdir(flux)) {
        if (!EstNomTemporaire(e->d_name)) continue;
        struct stat st;
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != moi) continue;
        const bool ancien = st.st_mtim.tv_sec < avant.tv_sec ||
                            (st.st_mtim.tv_sec == avant.tv_sec &&
                             st.st_mtim.tv_nsec < avant.tv_nsec);
        if (ancien && ::unlinkat(fd, e->d_name, 0) == 0) ++supprimes;
    }
    ::closedir(flux);
    return supprimes;
}
