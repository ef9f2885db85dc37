#include "plateforme/linux/RemplacementAtomique.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
constexpr char Marque[] = ".mpx-";
constexpr std::size_t LongueurMarque = sizeof Marque - 1;
constexpr std::size_t LongueurAleatoire = 6;
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int EssaisDeNom = 64;

// Descripteur fermé en sortie de portée.
class Descripteur {
public:
    explicit Descripteur(int fd = -1) : fd_(fd) {}
    ~Descripteur() { Fermer(); }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    int Fd() const { return fd_; }
    // Fermeture vérifiée : une erreur d'écriture différée s'y révèle.
    bool Fermer() {
        if (fd_ < 0) return true;
        int r = ::close(fd_);
        fd_ = -1;
        return r == 0;
    }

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

std::string NomTemporaire(const std::string& nom) {
    unsigned char hasard[LongueurAleatoire];
    if (::getrandom(hasard, sizeof hasard, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof hasard)) {
        // Sans entropie : l'heure et le processus suffisent, la création
        // exclusive écarte les collisions.
        struct timespec t {};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        unsigned long graine = static_cast<unsigned long>(t.tv_nsec) ^
                               (static_cast<unsigned long>(::getpid()) << 16);
        for (auto& h : hasard) {
            h = static_cast<unsigned char>(graine);
            graine = graine * 6364136223846793005ul + 1442695040888963407ul;
            graine ^= graine >> 29;
        }
    }
    std::string r = "." + nom + Marque;
    for (unsigned char h : hasard) r += Alphabet[h % (sizeof Alphabet - 1)];
    return r;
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

// Donne un nom temporaire au fichier sans nom ; faux si le système ne le
// permet pas (le repli nommé prend alors la suite).
bool Lier(int fd, int rep, const std::string& nom, std::string& nomTemporaire) {
    char lien[64];
    std::snprintf(lien, sizeof lien, "/proc/self/fd/%d", fd);
    for (int essai = 0; essai < EssaisDeNom; ++essai) {
        nomTemporaire = NomTemporaire(nom);
        if (::linkat(AT_FDCWD, lien, rep, nomTemporaire.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno == EEXIST) continue;
        // Sans /proc : lien direct du descripteur (CAP_DAC_READ_SEARCH).
        if (::linkat(fd, "", rep, nomTemporaire.c_str(), AT_EMPTY_PATH) == 0) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

// Fichier temporaire nommé, créé exclusivement (l'équivalent de mkstemp
// dans le répertoire tenu ouvert).
int CreerNomme(int rep, const std::string& nom, std::string& nomTemporaire) {
    for (int essai = 0; essai < EssaisDeNom; ++essai) {
        nomTemporaire = NomTemporaire(nom);
        int fd = ::openat(rep, nomTemporaire.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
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

    std::string nomTemporaire;
    bool lie = false;
    if (voie == VoieTemporaire::Anonyme) {
        // Sans nom tant qu'il n'est pas complet : une interruption ne laisse rien.
        Descripteur anonyme(::openat(rep.Fd(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (anonyme.Fd() >= 0) {
            if (!Remplir(anonyme.Fd(), octets, c, false)) return Erreur();
            lie = Lier(anonyme.Fd(), rep.Fd(), c.Nom, nomTemporaire);
        }
    }
    if (!lie) {
        Descripteur nomme(CreerNomme(rep.Fd(), c.Nom, nomTemporaire));
        if (nomme.Fd() < 0) return Erreur();
        bool rempli = Remplir(nomme.Fd(), octets, c, true);
        int erreur = rempli ? 0 : Erreur();
        if (!nomme.Fermer() && erreur == 0) erreur = Erreur();
        if (erreur != 0) {
            ::unlinkat(rep.Fd(), nomTemporaire.c_str(), 0);
            return erreur;
        }
    }
    if (::renameat(rep.Fd(), nomTemporaire.c_str(), rep.Fd(), c.Nom.c_str()) != 0) {
        int erreur = Erreur();
        ::unlinkat(rep.Fd(), nomTemporaire.c_str(), 0);
        return erreur;
    }
    // Le renommage lui-même doit survivre à une coupure.
    ::fsync(rep.Fd());
    return 0;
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

bool EstNomTemporaire(const std::string& nom) {
    constexpr std::size_t Fin = LongueurMarque + LongueurAleatoire;
    if (nom.size() < 2 + Fin || nom[0] != '.') return false;
    const std::size_t debut = nom.size() - Fin;
    if (nom.compare(debut, LongueurMarque, Marque) != 0) return false;
    for (std::size_t i = debut + LongueurMarque; i < nom.size(); ++i) {
        char x = nom[i];
        bool alnum = (x >= 'A' && x <= 'Z') || (x >= 'a' && x <= 'z') || (x >= '0' && x <= '9');
        if (!alnum) return false;
    }
    return true;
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
