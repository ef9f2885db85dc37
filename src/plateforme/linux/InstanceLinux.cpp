#include "plateforme/linux/InstanceLinux.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "plateforme/linux/PlateformeLinux.h"

InstanceLinux::~InstanceLinux() {
    if (descripteur_ >= 0) close(descripteur_);
}

std::string InstanceLinux::CheminVerrou() const {
    std::string dossier = plateforme_.chemins.RepertoireExecution;
    if (dossier.empty()) dossier = "/tmp";
    struct stat s {};
    bool partage = stat(dossier.c_str(), &s) == 0 && (s.st_mode & S_IWOTH);
    std::string nom = partage ? "moniplex-" + std::to_string(getuid()) + ".lock" : "moniplex.lock";
    return dossier + "/" + nom;
}

bool InstanceLinux::AcquerirInstanceUnique() {
    if (descripteur_ >= 0) return true;
    std::string chemin = CheminVerrou();
    // O_NOFOLLOW : un lien posé là ne détourne pas la création du fichier.
    int fd = open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // Sans fichier verrou, rien ne prouve qu'une autre copie tourne :
        // refuser de démarrer serait pire.
        return true;
    }
    int r;
    do {
        r = flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        bool occupe = errno == EWOULDBLOCK;
        close(fd);
        return !occupe;
    }
    descripteur_ = fd;
    return true;
}
