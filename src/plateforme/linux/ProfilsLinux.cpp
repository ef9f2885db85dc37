#include "plateforme/linux/ProfilsLinux.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "plateforme/linux/PlateformeLinux.h"

namespace {
SignatureFichier SignatureDe(const struct stat& st) {
    SignatureFichier s;
    s.Existe = true;
    s.Date = static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000000000ull +
             static_cast<std::uint64_t>(st.st_mtim.tv_nsec);
    s.Taille = static_cast<std::uint64_t>(st.st_size);
    s.Noeud = static_cast<std::uint64_t>(st.st_ino);
    s.Peripherique = static_cast<std::uint64_t>(st.st_dev);
    return s;
}

bool EcrireTout(int fd, const std::string& octets) {
    std::size_t fait = 0;
    while (fait < octets.size()) {
        ssize_t n = ::write(fd, octets.data() + fait, octets.size() - fait);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        fait += static_cast<std::size_t>(n);
    }
    return true;
}

// mkdir -p ; les répertoires créés ne sont lisibles que par l'utilisateur.
bool CreerRepertoires(const std::string& chemin) {
    if (chemin.empty()) return false;
    struct stat st;
    if (::stat(chemin.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    auto pos = chemin.find_last_of('/');
    if (pos != std::string::npos && pos > 0 && !CreerRepertoires(chemin.substr(0, pos)))
        return false;
    return ::mkdir(chemin.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string Repertoire(const std::string& chemin) {
    auto pos = chemin.find_last_of('/');
    if (pos == std::string::npos) return ".";
    return pos == 0 ? std::string("/") : chemin.substr(0, pos);
}
}  // namespace

ProfilsLinux::ProfilsLinux(PlateformeLinux& plateforme) : plateforme_(plateforme) {}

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

std::optional<std::string> ProfilsLinux::Charger(const std::string& fichier,
                                                 SignatureFichier& signature) {
    signature = Signature(fichier);
    std::string chemin = Chemin(fichier);
    if (!signature.Existe) return std::nullopt;
    int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st;
    std::string octets;
    bool reussi = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (reussi) {
        signature = SignatureDe(st);
        octets.reserve(static_cast<std::size_t>(st.st_size));
        char tampon[65536];
        for (;;) {
            ssize_t n = ::read(fd, tampon, sizeof tampon);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) { reussi = false; break; }
            if (n == 0) break;
            octets.append(tampon, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (!reussi) return std::nullopt;
    return octets;
}

bool ProfilsLinux::Remplacer(const std::string& fichier, const std::string& octets,
                             SignatureFichier& signature) {
    std::string chemin = Chemin(fichier);
    if (chemin.empty() || !CreerRepertoires(plateforme_.chemins.RepertoireWindows)) return false;

    // Un lien symbolique (fichier de configuration partagé) est suivi : on
    // remplace sa cible, pas le lien.
    char reel[PATH_MAX];
    struct stat st;
    mode_t mode = 0644;
    if (::lstat(chemin.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
        ::realpath(chemin.c_str(), reel) != nullptr)
        chemin = reel;
    if (::stat(chemin.c_str(), &st) == 0) {
        // Un fichier en lecture seule est respecté, comme sous Windows : le
        // renommage passerait outre, et root outre access() ; un fichier sans
        // aucun droit d'écriture reste donc intact même pour root.
        if ((st.st_mode & 0222) == 0 || ::access(chemin.c_str(), W_OK) != 0) return false;
        mode = st.st_mode & 07777;
    }

    std::string modele = Repertoire(chemin) + "/." + chemin.substr(chemin.find_last_of('/') + 1) +
                         ".XXXXXX";
    int fd = ::mkstemp(modele.data());
    if (fd < 0) return false;
    bool reussi = ::fchmod(fd, mode) == 0 && EcrireTout(fd, octets) && ::fsync(fd) == 0;
    reussi = (::close(fd) == 0) && reussi;
    if (!reussi || ::rename(modele.c_str(), chemin.c_str()) != 0) {
        ::unlink(modele.c_str());
        return false;
    }
    // Le renommage lui-même doit survivre à une coupure.
    int rep = ::open(Repertoire(chemin).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rep >= 0) {
        ::fsync(rep);
        ::close(rep);
    }
    signature = Signature(fichier);
    return true;
}
