/*
 * Takes an exclusive flock on a file in a directory that other users cannot write to, so a second
 * copy run by the same user finds it held. Acquisition goes from the base directory to a per-user
 * subdirectory if the base is shared, then to the lock file; each step after the first opens
 * relative to the descriptor just checked, and the first failure returns its reason in words. On
 * success the descriptor moves into the object, which holds the lock until destroyed. Cleaning of
 * temporaries comes last, because without the lock another live copy could still be writing them.
 */
#include "plateforme/linux/InstanceLinux.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <utility>

#include "plateforme/linux/PlateformeLinux.h"
#include "plateforme/linux/RemplacementAtomique.h"

namespace {
constexpr char NomVerrou[] = "moniplex.lock";

// Descripteur fermé en sortie de portée, sauf s'il est gardé.
class Descripteur {
public:
    explicit Descripteur(int fd) : fd_(fd) {}
    ~Descripteur() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    // The argument is evaluated before the call, so an openat relative to the old descriptor has
    // finished by the time that descriptor is closed here.
    void Remplacer(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int Fd() const { return fd_; }
    int Garder() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

std::string Cite(const std::string& chemin) { return "« " + chemin + " »"; }

ResultatInstance Impossible(std::string raison) {
    return {IssueInstance::Impossible, std::move(raison)};
}

// Group write counts too: modes 0775 and 1777 are open to others, 0755 is not.
bool OuvertAuxAutres(const struct stat& s) { return (s.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

std::string SousRepertoire() { return "moniplex-" + std::to_string(::geteuid()); }

std::string RepertoireDeBase(const CheminsLinux& chemins) {
    return chemins.RepertoireExecution.empty() ? std::string("/tmp") : chemins.RepertoireExecution;
}
}   // namespace

InstanceLinux::~InstanceLinux() {
    if (descripteur_ >= 0) ::close(descripteur_);
}

std::string InstanceLinux::CheminVerrou() const {
    const std::string base = RepertoireDeBase(plateforme_.chemins);
    // Only predicts the path, without creating or checking ownership; if stat fails, the base is
    // treated as unshared.
    struct stat s {};
    if (::stat(base.c_str(), &s) == 0 && OuvertAuxAutres(s))
        return base + "/" + SousRepertoire() + "/" + NomVerrou;
    return base + "/" + NomVerrou;
}

ResultatInstance InstanceLinux::AcquerirInstanceUnique() {
    // A repeated call succeeds at once. Opening the file again would create a separate open file
    // description, and flock would then conflict with our own lock.
    if (descripteur_ >= 0) return {};
    const uid_t moi = ::geteuid();
    const std::string base = RepertoireDeBase(plateforme_.chemins);

    // Chaque étape se vérifie sur le descripteur ouvert (fstat), pas sur
    // le nom : rien ne peut être substitué entre la vérification et l'usage.
    Descripteur rep(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat s {};
    if (rep.Fd() < 0 || ::fstat(rep.Fd(), &s) != 0)
        return Impossible("le répertoire " + Cite(base) + " est inaccessible");
    // Root is accepted here because /tmp normally belongs to it; the subdirectory and the lock
    // file below must belong to us.
    if (s.st_uid != moi && s.st_uid != 0)
        return Impossible("le répertoire " + Cite(base) + " appartient à un autre utilisateur");

    std::string dossier = base;
    if (OuvertAuxAutres(s)) {
        // Sans bit collant, un autre pourrait renommer notre répertoire.
        if ((s.st_mode & S_ISVTX) == 0)
            return Impossible("le répertoire " + Cite(base) +
                              " est ouvert en écriture aux autres utilisateurs");
        const std::string nom = SousRepertoire();
        dossier = base + "/" + nom;
        // EEXIST is the normal case after a first run. What already exists under that name is not
        // accepted yet: the open and fstat below decide.
        if (::mkdirat(rep.Fd(), nom.c_str(), 0700) != 0 && errno != EEXIST)
            return Impossible("le répertoire " + Cite(dossier) + " ne peut être créé");
        rep.Remplacer(
            ::openat(rep.Fd(), nom.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (rep.Fd() < 0 || ::fstat(rep.Fd(), &s) != 0)
            return Impossible(Cite(dossier) +
                              " n'est pas un répertoire (lien ou fichier posé à sa place)");
        if (s.st_uid != moi)
            return Impossible("le répertoire " + Cite(dossier) +
                              " appartient à un autre utilisateur");
        if (OuvertAuxAutres(s))
            return Impossible("le répertoire " + Cite(dossier) +
                              " est ouvert en écriture aux autres utilisateurs");
    }

    const std::string chemin = dossier + "/" + NomVerrou;
    // O_NONBLOCK : un tube posé là n'arrête pas l'ouverture.
    Descripteur verrou(::openat(rep.Fd(), NomVerrou,
                                O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (verrou.Fd() < 0) {
        if (errno == ELOOP) return Impossible(Cite(chemin) + " est un lien symbolique");
        if (errno == EISDIR) return Impossible(Cite(chemin) + " n'est pas un fichier ordinaire");
        return Impossible("le fichier verrou " + Cite(chemin) + " ne peut être ouvert");
    }
    if (::fstat(verrou.Fd(), &s) != 0 || !S_ISREG(s.st_mode))
        return Impossible(Cite(chemin) + " n'est pas un fichier ordinaire");
    if (s.st_uid != moi)
        return Impossible("le fichier verrou " + Cite(chemin) +
                          " appartient à un autre utilisateur");

    int r;
    do {
        r = ::flock(verrou.Fd(), LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        if (errno == EWOULDBLOCK) return {IssueInstance::DejaLancee, {}};
        return Impossible("le fichier verrou " + Cite(chemin) + " ne peut être verrouillé");
    }
    // From here the local guard no longer closes the descriptor; closing it on return would
    // release the lock just taken.
    descripteur_ = verrou.Garder();

    struct timespec moment {};
    ::clock_gettime(CLOCK_REALTIME, &moment);
    NettoyerApresVerrou(moment);
    return {};
}

void InstanceLinux::NettoyerApresVerrou(const struct timespec& moment) {
    // Seul l'écrivain vivant tient le verrou : un temporaire plus ancien que
    // sa prise est le reste d'une exécution interrompue.
    const CheminsLinux& c = plateforme_.chemins;
    const std::string* repertoires[] = {&c.RepertoireWindows, &c.RepertoireEtat,
                                        &c.RepertoireDonnees};
    for (std::size_t i = 0; i < std::size(repertoires); ++i) {
        bool vu = false;
        // Two settings may name the same directory; comparing with the earlier entries keeps it
        // from being scanned twice.
        for (std::size_t j = 0; j < i; ++j) vu = vu || *repertoires[j] == *repertoires[i];
        if (!vu) temporairesSupprimes_ += NettoyerTemporaires(*repertoires[i], moment);
    }
}
