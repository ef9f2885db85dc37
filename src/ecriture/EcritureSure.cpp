/*
 * Fills a temporary file inside a directory held open by the caller, then renames it over the
 * target within that directory. Ecrire tries an unnamed file first if the options ask for it,
 * links it under a generated name once filled, and otherwise falls back to a named file. Failures
 * travel through errno, which the helpers leave set for Erreur to read at once, while the step is
 * updated ahead of the work it describes. NomTemporaire and EstNomTemporaire share the same
 * constants, so the format of the names must change in both together.
 */
#include "ecriture/EcritureSure.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace {
constexpr char Marque[] = ".mpx-";
constexpr std::size_t LongueurMarque = sizeof Marque - 1;
constexpr std::size_t LongueurAleatoire = 6;
constexpr std::size_t LongueurNomGardee = 200;   // le temporaire reste sous 255 octets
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
        // Forgotten even when close fails: Linux has already released the number, and closing it
        // again could hit a descriptor opened since. The destructor then does nothing.
        fd_ = -1;
        return r == 0;
    }

private:
    int fd_;
};

// Erreur de l'appel qui vient d'échouer (jamais 0).
int Erreur() { return errno != 0 ? errno : EIO; }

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
    // At most 1 + 200 + 5 + 6 = 212 bytes. The cut counts bytes, so it may split a UTF-8
    // character.
    std::string r = "." + nom.substr(0, LongueurNomGardee) + Marque;
    // The alphabet has 62 characters without its final zero: byte 255 gives 255 % 62 = 7, the
    // letter H.
    for (unsigned char h : hasard) r += Alphabet[h % (sizeof Alphabet - 1)];
    return r;
}

// Donne un nom temporaire au fichier sans nom ; faux si le système ne le
// permet pas.
bool Lier(int fd, int rep, const std::string& nom, std::string& nomTemporaire) {
    char lien[64];
    std::snprintf(lien, sizeof lien, "/proc/self/fd/%d", fd);
    for (int essai = 0; essai < EssaisDeNom; ++essai) {
        nomTemporaire = NomTemporaire(nom);
        // The /proc entry is a symbolic link, so it must be followed to link the open file itself.
        // linkat refuses an existing name, hence the new draw on EEXIST.
        if (::linkat(AT_FDCWD, lien, rep, nomTemporaire.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno == EEXIST) continue;
        // Sans /proc : lien direct du descripteur (CAP_DAC_READ_SEARCH).
        if (::linkat(fd, "", rep, nomTemporaire.c_str(), AT_EMPTY_PATH) == 0) return true;
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

// Fichier temporaire nommé, créé exclusivement (l'équivalent de mkstemp
// dans le répertoire tenu ouvert) : jamais un fichier existant ni un lien.
int CreerNomme(int rep, const std::string& nom, std::string& nomTemporaire) {
    for (int essai = 0; essai < EssaisDeNom; ++essai) {
        nomTemporaire = NomTemporaire(nom);
        int fd = ::openat(rep, nomTemporaire.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a taken name is worth another draw; any other error goes back as -1 with errno
        // untouched.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

int Ecrire(int rep, const std::string& nom, const std::function<int(int, bool)>& remplir,
           const OptionsEcriture& o, EtapeEcriture& etape) {
    std::string temporaire;
    bool lie = false;
    if (o.Anonyme) {
        // Sans nom tant qu'il n'est pas complet : une interruption ne laisse rien.
        Descripteur anonyme(::openat(rep, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, o.ModeAnonyme));
        if (anonyme.Fd() >= 0) {
            etape = EtapeEcriture::Remplissage;
            // A failed fill ends here without trying the named file; closing the descriptor
            // discards the unnamed one.
            if (const int e = remplir(anonyme.Fd(), false); e != 0) return e;
            etape = EtapeEcriture::Nommage;
            lie = Lier(anonyme.Fd(), rep, nom, temporaire);
            // When the fallback is allowed, remplir runs a second time on a new empty file, so it
            // must be able to produce the whole content again.
            if (!lie && !o.RepliApresRemplissage) return Erreur();
            if (lie && !anonyme.Fermer()) {
                etape = EtapeEcriture::Fermeture;
                // Read before unlinkat, which may overwrite errno.
                const int e = Erreur();
                ::unlinkat(rep, temporaire.c_str(), 0);
                return e;
            }
        }
    }
    // Reached when the unnamed file was not wanted, could not be opened or could not be linked.
    if (!lie) {
        etape = EtapeEcriture::Creation;
        Descripteur nomme(CreerNomme(rep, nom, temporaire));
        if (nomme.Fd() < 0) return Erreur();
        etape = EtapeEcriture::Remplissage;
        int e = remplir(nomme.Fd(), true);
        if (e == 0 && !nomme.Fermer()) {
            etape = EtapeEcriture::Fermeture;
            e = Erreur();
        }
        if (e != 0) {
            ::unlinkat(rep, temporaire.c_str(), 0);
            return e;
        }
    }
    etape = EtapeEcriture::Remplacement;
    if (::renameat(rep, temporaire.c_str(), rep, nom.c_str()) != 0) {
        const int e = Erreur();
        ::unlinkat(rep, temporaire.c_str(), 0);
        return e;
    }
    if (o.SynchroniserRepertoire) ::fsync(rep);
    return 0;
}
}   // namespace

int EcrireParTemporaire(int repertoire, const std::string& nom,
                        const std::function<int(int fd, bool nomme)>& remplir,
                        const OptionsEcriture& options, EtapeEcriture* etape) {
    EtapeEcriture vue = EtapeEcriture::Creation;
    // Cleared so that a stale value is not taken for this write's error; Erreur turns a remaining
    // 0 into EIO.
    errno = 0;
    const int erreur = Ecrire(repertoire, nom, remplir, options, vue);
    // Also set on success, where it holds Remplacement; only the returned value tells success from
    // failure.
    if (etape) *etape = vue;
    return erreur;
}

bool EstNomTemporaire(const std::string& nom) {
    constexpr std::size_t Fin = LongueurMarque + LongueurAleatoire;
    // The shortest accepted name has 13 bytes, such as « .a.mpx-Ab12Cd »: a dot, one byte of name,
    // the 5 of the mark and 6 drawn characters.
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
