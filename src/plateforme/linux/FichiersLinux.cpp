/*
 * Carries out file operations directly with Linux system calls and reports failures as false or an
 * empty optional, never by an exception of its own. Writes first make sure the state or data
 * directory they target exists, then either append one converted line or replace the whole file.
 * Creating a directory is handed to a child process that answers through a pipe, so a mount that
 * hangs costs a bounded delay. A child that gave no answer is remembered between calls, and blocks
 * further attempts near the same path while it is still held.
 */
#include "plateforme/linux/FichiersLinux.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

#include "plateforme/commun/Cp1252.h"
#include "plateforme/linux/PlateformeLinux.h"
#include "plateforme/linux/RemplacementAtomique.h"

namespace {

// write may take fewer bytes than asked: with 10 bytes and a return of 4, the loop goes on from
// the fifth with 6 left.
bool EcrireTout(int fd, const std::string& octets) {
    const char* p = octets.data();
    std::size_t reste = octets.size();
    while (reste > 0) {
        ssize_t n = write(fd, p, reste);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        reste -= static_cast<std::size_t>(n);
    }
    return true;
}

// mkdir -p d'un chemin absolu.
void CreerArbre(const std::string& chemin) {
    // The search starts at 1 to skip the root slash: "/a/b/c" makes "/a", then "/a/b", and the
    // last call makes the full path. Results are ignored because existing levels fail normally.
    for (std::size_t pos = chemin.find('/', 1); pos != std::string::npos;
         pos = chemin.find('/', pos + 1))
        mkdir(chemin.substr(0, pos).c_str(), 0700);
    mkdir(chemin.c_str(), 0700);
}

// The slash test keeps "/x/etat2/f" out of "/x/etat"; the directory itself does not count as
// inside.
bool Dans(const std::string& chemin, const std::string& repertoire) {
    return !repertoire.empty() && chemin.size() > repertoire.size() &&
           chemin.compare(0, repertoire.size(), repertoire) == 0 &&
           chemin[repertoire.size()] == '/';
}

}   // namespace

std::string FichiersLinux::RepertoireProgramme() { return plateforme_.chemins.RepertoireEtat; }
std::string FichiersLinux::RepertoireDonnees() { return plateforme_.chemins.RepertoireDonnees; }

std::string FichiersLinux::CheminExecutable(const std::string& nom) {
    std::string bas = nom;
    for (char& c : bas)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Only the comparison ignores ASCII case; any other name keeps its own.
    const std::string& nomLinux = bas == "backup.exe" ? std::string(NomCopieurLinux) : nom;
    return plateforme_.chemins.RepertoireExecutable + "/" + nomLinux;
}

bool FichiersLinux::Existe(const std::string& chemin) {
    struct stat s;
    return stat(chemin.c_str(), &s) == 0;
}

bool FichiersLinux::EstRepertoire(const std::string& chemin) {
    struct stat s;
    return stat(chemin.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

bool FichiersLinux::CreerRepertoire(const std::string& chemin) {
    if (chemin.empty()) return false;
    fossoyeur_.Ramasser();
    if (preneur_ && !fossoyeur_.Garde(preneur_)) preneur_ = 0, pris_.clear();
    if (preneur_) {
        // If "/mnt/n/a" is stuck, everything beginning with "/mnt/n/" is refused without a new
        // fork, while "/home/b" still goes ahead.
        const std::size_t barre = pris_.rfind('/');
        const std::string parent = barre == std::string::npos ? pris_ : pris_.substr(0, barre + 1);
        if (chemin.compare(0, parent.size(), parent) == 0) return false;
    }
    int tube[2];
    if (pipe2(tube, O_CLOEXEC) != 0) return false;
    const pid_t parent = getpid();
    const pid_t fils = fork();
    if (fils == 0) {
        // Rien que des appels système : le processus a plusieurs fils.
        PreparerFils(tube[1], parent, "moniplex-mkdir");
        const char fait = mkdir(chemin.c_str(), 0777) == 0 ? 1 : 0;
        (void)!write(tube[1], &fait, 1);
        _exit(0);
    }
    // Without closing this end, the parent would never see end of file if the child died silently.
    close(tube[1]);
    if (fils < 0) {
        close(tube[0]);
        return false;
    }
    pollfd p{tube[0], POLLIN, 0};
    int r;
    while ((r = poll(&p, 1, DelaiMs)) < 0 && errno == EINTR) {
    }
    char fait = 0;
    // Both a timeout and a pipe closed without a byte count as no answer; a refused mkdir does
    // answer, with 0.
    const bool repondu = r > 0 && read(tube[0], &fait, 1) == 1;
    close(tube[0]);
    if (!repondu) {
        // Pris dans le noyau : tué, jamais attendu ; ramassé une fois relâché.
        fossoyeur_.Confier(fils, true);
        pris_ = chemin;
        preneur_ = fils;
        return false;
    }
    int statut;
    // The child has already answered and only has to exit, so this wait is short.
    while (waitpid(fils, &statut, 0) < 0 && errno == EINTR) {
    }
    return fait == 1;
}

void FichiersLinux::PreparerRepertoireDe(const std::string& chemin) {
    for (const std::string* rep :
         {&plateforme_.chemins.RepertoireEtat, &plateforme_.chemins.RepertoireDonnees})
        if (Dans(chemin, *rep) && !EstRepertoire(*rep)) CreerArbre(*rep);
}

bool FichiersLinux::AjouterLigne(const std::string& chemin, const std::string& ligneUtf8) {
    PreparerRepertoireDe(chemin);
    int fd = open(chemin.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = EcrireTout(fd, Utf8VersCp1252(ligneUtf8) + "\r\n");
    // close comes first so the descriptor is released even when the write failed.
    return close(fd) == 0 && ok;
}

bool FichiersLinux::EcrireFichier(const std::string& chemin, const std::string& octets) {
    PreparerRepertoireDe(chemin);
    return RemplacerAtomiquement(chemin, octets);
}

std::optional<std::string> FichiersLinux::LireFichier(const std::string& chemin) {
    int fd = open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string contenu;
    char tampon[8192];
    for (;;) {
        ssize_t n = read(fd, tampon, sizeof tampon);
        if (n < 0 && errno == EINTR) continue;
        // A read error drops what was already gathered; an empty file gives an empty string, not
        // an absent value.
        if (n < 0) {
            close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        contenu.append(tampon, static_cast<std::size_t>(n));
    }
    close(fd);
    return contenu;
}

bool FichiersLinux::SupprimerFichier(const std::string& chemin) {
    return unlink(chemin.c_str()) == 0;
}
