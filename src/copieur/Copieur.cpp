#include "copieur/Copieur.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <ostream>
#include <set>
#include <utility>

#include "ecriture/EcritureSure.h"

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
    explicit Fd(int d = -1) : f(d) {}
    Fd(Fd&& o) noexcept : f(std::exchange(o.f, -1)) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            if (f >= 0) close(f);
            f = std::exchange(o.f, -1);
        }
        return *this;
    }
    ~Fd() {
        if (f >= 0) close(f);
    }
};

struct Identite {
    dev_t dev = 0;
    ino_t ino = 0;
    auto operator<=>(const Identite&) const = default;
};

Identite IdentiteDe(const struct stat& s) { return {s.st_dev, s.st_ino}; }

bool AIdentite(int fd, const Identite& attendue) {
    struct stat s;
    return fstat(fd, &s) == 0 && IdentiteDe(s) == attendue;
}

// Jamais de lien suivi ni d'attente à l'ouverture (tube, périphérique) :
// l'objet ouvert est examiné ensuite par fstat.
constexpr int OuvrirRepertoire = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
constexpr int OuvrirFichier = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool MemeSeconde(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec; }

std::string Relatif(const std::string& parent, const std::string& nom) {
    return parent.empty() ? nom : parent + "/" + nom;
}

// Un répertoire de la descente et ce qu'il reste à y visiter. Seul le plus
// profond a ses descripteurs ouverts : la profondeur ne coûte aucun
// descripteur, et les chemins ne servent qu'aux messages.
struct Niveau {
    std::string nom;            // dans le répertoire du dessus
    std::size_t longueur = 0;   // du chemin relatif du dessus
    Identite source, dest;
    timespec dates[2] = {};
    std::vector<std::string> sousRepertoires;
    std::size_t suivant = 0;
    bool perdu = false;   // plus joignable : ni suite ni date
};

class Copie {
public:
    Copie(const OptionsCopie& o, BilanCopie& b) : options_(o), bilan_(b) {}

    void Executer() {
        racineSource_ = Fd(
            open(options_.Source.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
        struct stat s;
        if (racineSource_.f < 0 || fstat(racineSource_.f, &s) != 0)
            return Echec(options_.Source, "source illisible", errno);
        // Un refus de la création dit mieux ce qui ne va pas que l'ouverture
        // qui suit, qui ne trouverait rien.
        const int creation = mkdir(options_.Destination.c_str(), 0777) == 0 ? 0 : errno;
        racineDest_ = Fd(open(options_.Destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat d;
        if (racineDest_.f < 0 || fstat(racineDest_.f, &d) != 0) {
            const int ouverture = errno;
            return Echec(
                options_.Destination, "destination inaccessible",
                creation != 0 && creation != EEXIST && ouverture == ENOENT ? creation : ouverture);
        }
        // Comparées par identité, quelle que soit l'orthographe des chemins :
        // la source recopiée sur elle-même perdrait ses liens physiques.
        idSource_ = IdentiteDe(s);
        idDest_ = IdentiteDe(d);
        if (idSource_ == idDest_)
            return Echec(options_.Destination,
                         "destination identique à la source, rien n'est copié");
        src_ = Fd(dup(racineSource_.f));
        dst_ = Fd(dup(racineDest_.f));
        if (src_.f < 0 || dst_.f < 0) return Echec(".", "lecture du répertoire", errno);
        Niveau racine;
        racine.source = idSource_;
        racine.dest = idDest_;
        Entrer(std::move(racine));
        Parcourir();
    }

private:
    void Echec(const std::string& chemin, const std::string& quoi, int e) {
        Echec(chemin, quoi + " (" + TexteErreur(e) + ")");
    }
    void Echec(const std::string& chemin, const std::string& quoi) {
        bilan_.Echecs.push_back("« " + chemin + " » : " + quoi);
    }

    bool Retenu(const struct stat& s, bool cache) const {
        unsigned a = options_.Attributs;
        if (cache && !(a & AttributCopie::Cache)) return false;
        if (!(s.st_mode & S_IWUSR) && !(a & AttributCopie::LectureSeule)) return false;
        if (s.st_uid != geteuid() && !(a & AttributCopie::Systeme)) return false;
        return true;
    }

    // En profondeur d'abord, avec une pile de noms au lieu de la récursion.
    void Parcourir() {
        while (!pile_.empty()) {
            Niveau& n = pile_.back();
            if (!n.perdu && n.suivant < n.sousRepertoires.size()) {
                Descendre(std::string(n.sousRepertoires[n.suivant++]));
                continue;
            }
            if (!n.perdu && pile_.size() > 1) futimens(dst_.f, n.dates);
            ancetres_.erase(n.source);
            relatif_.resize(n.longueur);
            pile_.pop_back();
            if (!pile_.empty()) Remonter();
        }
    }

    void Entrer(Niveau n) {
        ancetres_.insert(n.source);
        pile_.push_back(std::move(n));
        Lister(pile_.back());
    }

    // Copie les fichiers du répertoire courant ; ses sous-répertoires sont
    // notés pour plus tard, le répertoire une fois refermé.
    void Lister(Niveau& n) {
        const std::string affiche = relatif_.empty() ? "." : relatif_;
        const int fd = dup(src_.f);
        DIR* d = fd >= 0 ? fdopendir(fd) : nullptr;
        if (!d) {
            const int e = errno;
            if (fd >= 0) close(fd);
            return Echec(affiche, "lecture du répertoire", e);
        }
        rewinddir(d);
        for (;;) {
            errno = 0;
            dirent* e = readdir(d);
            if (!e) {
                if (errno != 0) Echec(affiche, "lecture du répertoire", errno);
                break;
            }
            std::string nom = e->d_name;
            if (nom == "." || nom == "..") continue;
            const std::string rel = Relatif(relatif_, nom);
            struct stat s;
            if (fstatat(src_.f, nom.c_str(), &s, AT_SYMLINK_NOFOLLOW) != 0) {
                Echec(rel, "lecture des attributs", errno);
                continue;
            }
            const bool cache = nom[0] == '.';
            if (S_ISDIR(s.st_mode)) {
                if (!cache || (options_.Attributs & AttributCopie::Cache))
                    n.sousRepertoires.push_back(std::move(nom));
            } else if (S_ISREG(s.st_mode)) {
                if (Retenu(s, cache)) Fichier(nom, rel, s);
            }
            // Liens symboliques, tubes, périphériques : jamais suivis ni copiés.
        }
        closedir(d);
    }

    void Descendre(const std::string& nom) {
        std::string rel = Relatif(relatif_, nom);
        if (options_.AvantOuverture) options_.AvantOuverture(rel);
        Fd sous(openat(src_.f, nom.c_str(), OuvrirRepertoire));
        if (sous.f < 0) return Inouvrable(nom, rel, "ouverture du répertoire", errno);
        struct stat s;
        if (fstat(sous.f, &s) != 0) return Echec(rel, "ouverture du répertoire", errno);
        // Jugé sur le répertoire ouvert, non sur l'entrée vue plus tôt.
        const Identite id = IdentiteDe(s);
        if (id == idDest_) return;   // la destination placée dans la source
        if (ancetres_.count(id)) return Echec(rel, "boucle de répertoires, non copié");
        if (mkdirat(dst_.f, nom.c_str(), 0777) != 0 && errno != EEXIST)
            return Echec(rel, "création du répertoire", errno);
        // O_NOFOLLOW : un lien posé dans la destination ne mène pas ailleurs.
        Fd sousDest(openat(dst_.f, nom.c_str(), OuvrirRepertoire));
        struct stat d;
        if (sousDest.f < 0 || fstat(sousDest.f, &d) != 0)
            return Echec(rel, "répertoire de destination", errno);
        if (IdentiteDe(d) == idSource_)
            return Echec(rel, "sa copie retomberait dans la source, non copié");
        Niveau n;
        n.nom = nom;
        n.longueur = relatif_.size();
        relatif_ = std::move(rel);
        n.source = id;
        n.dest = IdentiteDe(d);
        n.dates[0] = s.st_atim;
        n.dates[1] = s.st_mtim;
        src_ = std::move(sous);
        dst_ = std::move(sousDest);
        Entrer(std::move(n));
    }

    // Rejoint le répertoire du dessus des deux côtés.
    void Remonter() {
        Niveau& n = pile_.back();
        if (n.perdu) return;
        src_ = Rejoindre(src_, racineSource_, &Niveau::source);
        dst_ = Rejoindre(dst_, racineDest_, &Niveau::dest);
        if (src_.f < 0 || dst_.f < 0) {
            n.perdu = true;
            Echec(relatif_, "répertoire déplacé pendant la copie, la suite n'est pas copiée");
        }
    }

    // Par « .. » s'il mène bien au répertoire quitté (le courant a pu être
    // déplacé entre-temps), sinon depuis la racine, nom par nom, chaque
    // répertoire vérifié, sans suivre de lien.
    Fd Rejoindre(const Fd& courant, const Fd& racine, Identite Niveau::*cote) const {
        const std::size_t haut = pile_.size() - 1;
        if (haut == 0) return Fd(dup(racine.f));
        if (courant.f >= 0) {
            Fd parent(openat(courant.f, "..", OuvrirRepertoire));
            if (parent.f >= 0 && AIdentite(parent.f, pile_[haut].*cote)) return parent;
        }
        Fd fd(dup(racine.f));
        for (std::size_t i = 1; i <= haut && fd.f >= 0; ++i) {
            Fd sous(openat(fd.f, pile_[i].nom.c_str(), OuvrirRepertoire));
            if (sous.f < 0 || !AIdentite(sous.f, pile_[i].*cote)) return Fd();
            fd = std::move(sous);
        }
        return fd;
    }

    // L'entrée n'a pu être ouverte : si elle est devenue un lien, un tube ou
    // un périphérique, elle est ignorée comme à l'examen.
    void Inouvrable(const std::string& nom, const std::string& rel, const char* quoi, int e) {
        struct stat s;
        if ((e == ELOOP || e == ENOTDIR || e == ENXIO || e == ENODEV) &&
            fstatat(src_.f, nom.c_str(), &s, AT_SYMLINK_NOFOLLOW) == 0)
            return Remplacee(rel, s.st_mode);
        Echec(rel, quoi, e);
    }

    // Ce qu'on ne copie jamais est ignoré sans bruit ; un fichier devenu
    // répertoire, ou l'inverse, n'est pas sauvegardé : c'est dit.
    void Remplacee(const std::string& rel, mode_t mode) {
        if (S_ISREG(mode) || S_ISDIR(mode)) Echec(rel, "remplacé pendant la copie");
    }

    bool AJour(const std::string& nom, const struct stat& s) const {
        struct stat d;
        return fstatat(dst_.f, nom.c_str(), &d, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(d.st_mode) &&
               d.st_size == s.st_size && MemeSeconde(d.st_mtim, s.st_mtim);
    }

    void Fichier(const std::string& nom, const std::string& rel, const struct stat& vu) {
        if (!options_.Totale && AJour(nom, vu)) {
            ++bilan_.Inchanges;
            return;
        }
        if (options_.AvantOuverture) options_.AvantOuverture(rel);
        Fd entree(openat(src_.f, nom.c_str(), OuvrirFichier));
        if (entree.f < 0) return Inouvrable(nom, rel, "lecture", errno);
        // L'entrée a pu changer depuis son examen : seul compte ce qui est ouvert.
        struct stat s;
        if (fstat(entree.f, &s) != 0) return Echec(rel, "lecture", errno);
        if (!S_ISREG(s.st_mode)) return Remplacee(rel, s.st_mode);
        if (!Retenu(s, nom[0] == '.')) return;
        fcntl(entree.f, F_SETFL, fcntl(entree.f, F_GETFL) & ~O_NONBLOCK);
        Ecrire(entree.f, nom, rel, s);
    }

    void Ecrire(int entree, const std::string& nom, const std::string& rel, const struct stat& s) {
        // Fichier sans nom d'abord : une copie tuée en route ne laisse rien ;
        // il ne reçoit un nom (temporaire) qu'une fois complet.
        std::string quoi = "écriture";
        auto echec = [&](const char* q, int e) {
            quoi = q;
            return e;
        };
        auto remplir = [&](int sortie, bool) -> int {
            char tampon[65536];
            for (;;) {
                ssize_t n = read(entree, tampon, sizeof tampon);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) return echec("lecture", errno);
                if (n == 0) break;
                for (ssize_t fait = 0; fait < n;) {
                    ssize_t w = write(sortie, tampon + fait, static_cast<std::size_t>(n - fait));
                    if (w < 0 && errno == EINTR) continue;
                    if (w < 0) return errno;
                    fait += w;
                }
                if (options_.Interrompre && options_.Interrompre(rel))
                    return echec("copie interrompue", EINTR);
            }
            fchmod(sortie, s.st_mode & 0777);
            timespec dates[2] = {s.st_atim, s.st_mtim};
            if (futimens(sortie, dates) != 0) return echec("date de modification", errno);
            return fsync(sortie) != 0 ? errno : 0;
        };
        OptionsEcriture o;
        o.Anonyme = anonymes_;
        // L'entrée est lue une fois : pas de seconde écriture.
        o.RepliApresRemplissage = false;
        EtapeEcriture etape;
        if (const int e = EcrireParTemporaire(dst_.f, nom, remplir, o, &etape); e != 0)
            return Echec(rel, etape == EtapeEcriture::Remplacement ? "remplacement" : quoi, e);
        ++bilan_.Copies;
    }

    const OptionsCopie& options_;
    BilanCopie& bilan_;
    // O_TMPFILE se nomme par /proc : sans /proc, noms temporaires seulement.
    const bool anonymes_ = access("/proc/self/fd", X_OK) == 0;
    Fd racineSource_, racineDest_;   // gardés : de quoi tout rejoindre
    Fd src_, dst_;                   // le répertoire courant, des deux côtés
    Identite idSource_, idDest_;
    std::vector<Niveau> pile_;
    std::string relatif_;           // du répertoire courant, pour les messages
    std::set<Identite> ancetres_;   // côté source, pour refuser les boucles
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

}   // namespace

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
    // Le compte d'abord : un journal qui ne garde que les premières lignes le garde.
    if (!bilan.Echecs.empty()) erreurs << bilan.Echecs.size() << " fichier(s) non sauvegardé(s).\n";
    for (const auto& e : bilan.Echecs) erreurs << "Échec : " << e << '\n';
    return bilan.Echecs.empty() ? 0 : 1;
}
