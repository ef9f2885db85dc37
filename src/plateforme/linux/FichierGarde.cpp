/*
 * Holds one descriptor for a path, opened on first need and closed by the destructor. A failed
 * opening leaves fd_ at -1, which is what makes the next call try again. Ownership follows moves:
 * the source is left with -1, so two objects never close the same descriptor.
 */
#include "plateforme/linux/FichierGarde.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

FichierGarde::FichierGarde(std::string chemin) : chemin_(std::move(chemin)) {}

FichierGarde FichierGarde::Repertoire(std::string chemin) {
    FichierGarde f(std::move(chemin));
    f.repertoire_ = true;
    return f;
}

FichierGarde::~FichierGarde() {
    if (fd_ >= 0) ::close(fd_);
}

FichierGarde::FichierGarde(FichierGarde&& autre) noexcept
    : chemin_(std::move(autre.chemin_)),
      fd_(std::exchange(autre.fd_, -1)),
      repertoire_(autre.repertoire_) {}

FichierGarde& FichierGarde::operator=(FichierGarde&& autre) noexcept {
    if (this != &autre) {
        // The descriptor held so far would leak if it were overwritten without this close.
        if (fd_ >= 0) ::close(fd_);
        chemin_ = std::move(autre.chemin_);
        fd_ = std::exchange(autre.fd_, -1);
        repertoire_ = autre.repertoire_;
    }
    return *this;
}

bool FichierGarde::Ouvert() {
    if (fd_ < 0 && !chemin_.empty())
        fd_ = ::open(chemin_.c_str(),
                     repertoire_ ? O_PATH | O_DIRECTORY | O_CLOEXEC : O_RDONLY | O_CLOEXEC);
    return fd_ >= 0;
}

std::string_view FichierGarde::Lire(char* tampon, std::size_t taille) {
    if (!Ouvert()) return {};
    // Un seul pread : relire à un autre décalage ferait régénérer tout le
    // fichier par le noyau, pour rien (les tampons suffisent).
    ssize_t n = ::pread(fd_, tampon, taille, 0);
    // A failed read gives an empty view. The view points into the caller's buffer and lives no
    // longer than it.
    std::size_t total = n > 0 ? static_cast<std::size_t>(n) : 0;
    return std::string_view(tampon, total);
}
