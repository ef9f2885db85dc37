/*
 * Turns a bare file name into a path under RepertoireWindows, then reads or replaces the whole
 * file there. Chemin filters the names: when it returns an empty path, Signature gives back a
 * default signature and Remplacer refuses to write. Charger and Remplacer also hand back a
 * signature built by SignatureDe from stat data, so that the caller knows which state of the file
 * it holds. System errors are put into raison as text taken from errno.
 */
#include "plateforme/linux/ProfilsLinux.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "plateforme/linux/PlateformeLinux.h"
#include "plateforme/linux/RemplacementAtomique.h"

namespace {
SignatureFichier SignatureDe(const struct stat& st) {
    SignatureFichier s;
    s.Existe = true;
    // Seconds and nanoseconds merge into one count: 2 s and 5 ns give 2000000005, so two writes
    // within the same second can still differ.
    s.Date = static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000000000ull +
             static_cast<std::uint64_t>(st.st_mtim.tv_nsec);
    s.Taille = static_cast<std::uint64_t>(st.st_size);
    s.Noeud = static_cast<std::uint64_t>(st.st_ino);
    s.Peripherique = static_cast<std::uint64_t>(st.st_dev);
    return s;
}

// mkdir -p ; les répertoires créés ne sont lisibles que par l'utilisateur.
bool CreerRepertoires(const std::string& chemin) {
    if (chemin.empty()) return false;
    struct stat st;
    if (::stat(chemin.c_str(), &st) == 0) {
        // stat succeeded here, so errno must be set by hand: Remplacer builds its message from it.
        if (!S_ISDIR(st.st_mode)) errno = ENOTDIR;
        return S_ISDIR(st.st_mode);
    }
    auto pos = chemin.find_last_of('/');
    // Parents first: for "/a/b" with neither present, the call on "/a" stops at pos 0 and creates
    // it, then "/a/b" follows.
    if (pos != std::string::npos && pos > 0 && !CreerRepertoires(chemin.substr(0, pos)))
        return false;
    // EEXIST counts as success, since another process may create the directory between stat and
    // mkdir.
    return ::mkdir(chemin.c_str(), 0700) == 0 || errno == EEXIST;
}
}   // namespace

// Un caractère que le 1252 ne tient pas fait passer le fichier en UTF-8 :
// rien de ce que l'utilisateur a tapé n'est perdu.
ProfilsLinux::ProfilsLinux(PlateformeLinux& plateforme)
    : ProfilsSurStockage(CaracteresHorsCodage::FichierEnUtf8), plateforme_(plateforme) {}

std::string ProfilsLinux::Chemin(const std::string& fichier) const {
    // Seul un nom nu est accepté : un chemin ne doit pas sortir du répertoire.
    if (fichier.empty() || fichier == "." || fichier == ".." ||
        fichier.find('/') != std::string::npos || fichier.find('\0') != std::string::npos)
        return {};
    return plateforme_.chemins.RepertoireWindows + "/" + fichier;
}

SignatureFichier ProfilsLinux::Signature(const std::string& fichier) {
    std::string chemin = Chemin(fichier);
    struct stat st;
    if (chemin.empty() || ::stat(chemin.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return SignatureDe(st);
}

std::string ProfilsLinux::CheminMontre(const std::string& fichier) const {
    return plateforme_.chemins.RepertoireWindows + "/" + fichier;
}

std::optional<std::string> ProfilsLinux::Charger(const std::string& fichier,
                                                 SignatureFichier& signature, std::string& raison) {
    signature = Signature(fichier);
    std::string chemin = Chemin(fichier);
    // A missing file leaves raison untouched, unlike a failed open or read.
    if (!signature.Existe) return std::nullopt;
    int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        raison = "le fichier ne peut être lu (" + TexteErreurFichier(errno) + ")";
        return std::nullopt;
    }
    struct stat st;
    std::string octets;
    bool reussi = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (reussi) {
        // Taken again from the open descriptor: the path may have been replaced since the first
        // stat, and the signature must describe the file being read.
        signature = SignatureDe(st);
        // Only a size hint; the loop reads until read returns 0, even if the file has grown.
        octets.reserve(static_cast<std::size_t>(st.st_size));
        char tampon[65536];
        for (;;) {
            ssize_t n = ::read(fd, tampon, sizeof tampon);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                raison = "le fichier ne peut être lu (" + TexteErreurFichier(errno) + ")";
                reussi = false;
                break;
            }
            if (n == 0) break;
            octets.append(tampon, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    // Bytes read before an error are dropped, never returned as a truncated profile.
    if (!reussi) return std::nullopt;
    return octets;
}

bool ProfilsLinux::Remplacer(const std::string& fichier, const std::string& octets,
                             SignatureFichier& signature, std::string& raison) {
    std::string chemin = Chemin(fichier);
    if (chemin.empty()) {
        raison = "ce n'est pas un nom de fichier";
        return false;
    }
    if (!CreerRepertoires(plateforme_.chemins.RepertoireWindows)) {
        raison = "le répertoire ne peut être créé (" + TexteErreurFichier(errno) + ")";
        return false;
    }
    // Lien suivi, lecture seule respectée, droits gardés : règles communes
    // du remplacement atomique.
    if (!RemplacerAtomiquement(chemin, octets)) {
        raison = TexteErreurFichier(errno);
        return false;
    }
    // Computed after the replacement, to describe the new file; the failure paths above leave
    // signature unchanged.
    signature = Signature(fichier);
    return true;
}
