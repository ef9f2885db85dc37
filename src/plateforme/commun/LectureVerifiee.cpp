/*
 * Opens a path for reading and hands back a descriptor only for a regular file, otherwise the
 * reason as an IssueLecture. OuvrirPremierFichier tries a list of paths through
 * OuvrirFichierOrdinaire and stops at the first success.
 */
#include "plateforme/commun/LectureVerifiee.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

OuvertureVerifiee OuvrirFichierOrdinaire(const char* chemin) noexcept {
    OuvertureVerifiee o;
    int fd;
    do {
        fd = ::open(chemin, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        o.Issue = errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG || errno == ELOOP
                      ? IssueLecture::Absent
                  : errno == EISDIR || errno == ENXIO ? IssueLecture::PasUnFichier
                                                      : IssueLecture::Illisible;
        return o;
    }
    struct stat s {};
    // A directory or a pipe can open without error for reading, so the type is checked here and
    // the descriptor closed before returning.
    if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
        o.Issue = IssueLecture::PasUnFichier;
        ::close(fd);
        return o;
    }
    o.Fd = fd;
    o.Issue = IssueLecture::Lu;
    o.Executable = (s.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
    o.Taille = static_cast<std::uint64_t>(s.st_size);
    return o;
}

OuvertureVerifiee OuvrirPremierFichier(const char* const* chemins, std::size_t nombre,
                                       std::size_t& indice) noexcept {
    OuvertureVerifiee premiere;
    for (std::size_t i = 0; i < nombre; ++i) {
        OuvertureVerifiee o = OuvrirFichierOrdinaire(chemins[i]);
        if (o.Fd >= 0) {
            indice = i;
            return o;
        }
        // Only the first path's failure is kept; with nombre 0 the result stays the default,
        // Absent.
        if (i == 0) premiere = o;
    }
    indice = 0;
    return premiere;
}
