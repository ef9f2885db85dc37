#include "copieur/Copieur.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string TexteErreur(int e) {
    switch (e) {
    case ENOENT: return "fichier ou répertoire introuvable";
    case EACCES:
    case EPERM: return "accès refusé";
    case ENOSPC: return "disque plein";
    case EDQUOT: return "quota dépassé";
    case EROFS: return "support en lecture seule";
    case EIO: return "erreur d'entrée-sortie";
    case ENOTDIR: return "n'est pas un répertoire";
    case EISDIR: return "est un répertoire";
    case ELOOP: return "lien symbolique refusé";
    case ENAMETOOLONG: return "nom trop long";
    case EMFILE:
    case ENFILE: return "trop de fichiers ouverts";
    default: return "erreur système " + std::to_string(e);
    }
}

// Descripteur fermé en fin de portée.
struct Fd {
    int f = -1;
    explicit Fd(int d) : f(d) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (f >= 0) close(f);
    }
};

bool MemeSeconde(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec; }

class Copie {
public:
    Copie(const OptionsCopie& o, BilanCopie& b) : options_(o), bilan_(b) {}

    void Executer() {
        Fd source(open(options_.Source.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (source.f < 0) return Echec(options_.Source, "source illisible", errno);
        mkdir(options_.Destination.c_str(), 0777);
        Fd destination(open(options_.Destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (destination.f < 0) return Echec(options_.Destination, "destination inaccessible", errno);
        struct stat s;
        if (fstat(destination.f, &s) == 0) {
            // Une destination placée dans la source n'est pas recopiée en elle-même.
            destDev_ = s.st_dev;
            destIno_ = s.st_ino;
        }
        Parcourir(source.f, destination.f, "");
    }

private:
    void Echec(const std::string& chemin, const std::string& quoi, int e) {
        bilan_.Echecs.push_back("« " + chemin + " » : " + quoi + " (" + TexteErreur(e) + ")");
    }

    bool Retenu(const struct stat& s, bool cache) const {
        unsigned a = options_.Attributs;
        if (cache && !(a & AttributCopie::Cache)) return false;
        if (!(s.st_mode & S_IWUSR) && !(a & AttributCopie::LectureSeule)) return false;
        if (s.st_uid != geteuid() && !(a & AttributCopie::Systeme)) return false;
        return true;
    }

    void Parcourir(int dirSource, int dirDest, const std::string& relatif) {
        int fd = dup(dirSource);
        if (fd < 0) return Echec(relatif.empty() ? "." : relatif, "lecture du répertoire", errno);
        DIR* d = fdopendir(fd);
        if (!d) {
            close(fd);
            return Echec(relatif.empty() ? "." : relatif, "lecture du répertoire", errno);
        }
        rewinddir(d);
        while (dirent* e = readdir(d)) {
            std::string nom = e->d_name;
            if (nom == "." || nom == "..") continue;
            std::string rel = relatif.empty() ? nom : relatif + "/" + nom;
            struct stat s;
            if (fstatat(dirSource, nom.c_str(), &s, AT_SYMLINK_NOFOLLOW) != 0) {
                Echec(rel, "lecture des attributs", errno);
                continue;
            }
            bool cache = nom[0] == '.';
            if (S_ISDIR(s.st_mode)) {
                if (s.st_dev == destDev_ && s.st_ino == destIno_) continue;
                if (cache && !(options_.Attributs & AttributCopie::Cache)) continue;
                Repertoire(dirSource, dirDest, nom, rel, s);
            } else if (S_ISREG(s.st_mode)) {
                if (Retenu(s, cache)) Fichier(dirSource, dirDest, nom, rel, s);
            }
            // Liens symboliques, tubes, périphériques : jamais suivis ni copiés.
        }
        closedir(d);
    }

    void Repertoire(int dirSource, int dirDest, const std::string& nom, const std::string& rel,
                    const struct stat& s) {
        Fd sous(openat(dirSource, nom.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (sous.f < 0) return Echec(rel, "ouverture du répertoire", errno);
        if (mkdirat(dirDest, nom.c_str(), 0777) != 0 && errno != EEXIST)
            return Echec(rel, "création du répertoire", errno);
        // O_NOFOLLOW : un lien posé dans la destination ne mène pas ailleurs.
        Fd sousDest(openat(dirDest, nom.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (sousDest.f < 0) return Echec(rel, "répertoire de destination", errno);
        Parcourir(sous.f, sousDest.f, rel);
        timespec dates[2] = {s.st_atim, s.st_mtim};
        futimens(sousDest.f, dates);
    }

    void Fichier(int dirSource, int dirDest, const std::string& nom, const std::string& rel,
                 const struct stat& s) {
        if (!options_.Totale) {
            struct stat d;
            if (fstatat(dirDest, nom.c_str(), &d, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(d.st_mode) &&
                d.st_size == s.st_size && MemeSeconde(d.st_mtim, s.st_mtim)) {
                ++bilan_.Inchanges;
                return;
            }
        }
        Fd entree(openat(dirSource, nom.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (entree.f < 0) return Echec(rel, "lecture", errno);

        // Fichier sans nom d'abord : une copie tuée en route ne laisse rien ;
        // il ne reçoit un nom (temporaire) qu'une fois complet.
        std::string temporaire;
        int sortie = anonymes_ ? openat(dirDest, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600) : -1;
        const bool anonyme = sortie >= 0;
        if (!anonyme) {
            sortie = CreerTemporaire(dirDest, nom, temporaire);
            if (sortie < 0) return Echec(rel, "écriture", errno);
        }
        Fd garde(sortie);

        auto abandonner = [&](const std::string& quoi, int e) {
            if (!temporaire.empty()) unlinkat(dirDest, temporaire.c_str(), 0);
            Echec(rel, quoi, e);
        };
        char tampon[65536];
        for (;;) {
            ssize_t n = read(entree.f, tampon, sizeof tampon);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return abandonner("lecture", errno);
            if (n == 0) break;
            for (ssize_t fait = 0; fait < n;) {
                ssize_t w = write(sortie, tampon + fait, static_cast<std::size_t>(n - fait));
                if (w < 0 && errno == EINTR) continue;
                if (w < 0) return abandonner("écriture", errno);
                fait += w;
            }
            if (options_.Interrompre && options_.Interrompre(rel))
                return abandonner("copie interrompue", EINTR);
        }
        fchmod(sortie, s.st_mode & 0777);
        timespec dates[2] = {s.st_atim, s.st_mtim};
        if (futimens(sortie, dates) != 0) return abandonner("date de modification", errno);
        if (fsync(sortie) != 0) return abandonner("écriture", errno);
        if (anonyme && !NommerAnonyme(sortie, dirDest, nom, temporaire))
            return abandonner("écriture", errno);
        garde.f = -1;
        if (close(sortie) != 0) return abandonner("écriture", errno);
        if (renameat(dirDest, temporaire.c_str(), dirDest, nom.c_str()) != 0)
            return abandonner("remplacement", errno);
        ++bilan_.Copies;
    }

    std::string NomTemporaire(const std::string& nom) {
        return "." + nom.substr(0, 200) + ".moniplex-" + std::to_string(getpid()) + "-" +
               std::to_string(compteur_++);
    }

    // Nom temporaire caché, neuf (O_EXCL) : jamais un fichier existant ni un lien.
    int CreerTemporaire(int dirDest, const std::string& nom, std::string& temporaire) {
        for (int essai = 0; essai < 100; ++essai) {
            temporaire = NomTemporaire(nom);
            int fd = openat(dirDest, temporaire.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0 || errno != EEXIST) {
                if (fd < 0) temporaire.clear();
                return fd;
            }
        }
        temporaire.clear();
        errno = EEXIST;
        return -1;
    }

    // Lie le fichier complet sous un nom temporaire neuf (le renommage qui
    // suit remplace l'ancienne copie d'un coup).
    bool NommerAnonyme(int fd, int dirDest, const std::string& nom, std::string& temporaire) {
        const std::string lien = "/proc/self/fd/" + std::to_string(fd);
        for (int essai = 0; essai < 100; ++essai) {
            std::string essaye = NomTemporaire(nom);
            if (linkat(AT_FDCWD, lien.c_str(), dirDest, essaye.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                temporaire = essaye;
                return true;
            }
            if (errno != EEXIST) return false;
        }
        errno = EEXIST;
        return false;
    }

    const OptionsCopie& options_;
    BilanCopie& bilan_;
    // O_TMPFILE se nomme par /proc : sans /proc, noms temporaires seulement.
    const bool anonymes_ = access("/proc/self/fd", X_OK) == 0;
    dev_t destDev_ = 0;
    ino_t destIno_ = 0;
    unsigned long compteur_ = 0;
};

// Entier décimal sans signe, en entier ; faux sinon.
bool LireNombre(const std::string& texte, unsigned long max, unsigned long& valeur) {
    if (texte.empty() || texte.size() > 10) return false;
    valeur = 0;
    for (char c : texte) {
        if (c < '0' || c > '9') return false;
        valeur = valeur * 10 + static_cast<unsigned long>(c - '0');
    }
    return valeur <= max;
}

}  // namespace

BilanCopie CopierArbre(const OptionsCopie& options) {
    BilanCopie bilan;
    Copie(options, bilan).Executer();
    return bilan;
}

int ExecuterCopieur(const std::vector<std::string>& arguments, std::ostream& erreurs) {
    unsigned long attributs = 0, totale = 0;
    if (arguments.size() != 4 || arguments[0].empty() || arguments[1].empty() ||
        !LireNombre(arguments[2], 65535, attributs) || !LireNombre(arguments[3], 1, totale)) {
        erreurs << "Usage : moniplex-copie source destination attributs totale(0|1)\n";
        return 2;
    }
    OptionsCopie options;
    options.Source = arguments[0];
    options.Destination = arguments[1];
    options.Attributs = static_cast<unsigned>(attributs);
    options.Totale = totale == 1;
    BilanCopie bilan = CopierArbre(options);
    for (const auto& e : bilan.Echecs) erreurs << "Échec : " << e << '\n';
    if (!bilan.Echecs.empty())
        erreurs << bilan.Echecs.size() << " fichier(s) non sauvegardé(s).\n";
    return bilan.Echecs.empty() ? 0 : 1;
}
