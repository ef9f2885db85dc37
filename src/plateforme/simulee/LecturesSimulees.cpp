/*
 * Tries candidate paths in order and returns the first one that is read or found too large, with
 * its position in Indice. For each path a prepared reply wins over a file in the simulated
 * machine's memory, which wins over the host's disk. The delay argument is not used.
 */
#include "plateforme/simulee/LecturesSimulees.h"

#include <unistd.h>

#include <cerrno>

#include "plateforme/commun/LectureVerifiee.h"
#include "plateforme/simulee/PlateformeSimulee.h"

namespace {

LectureBornee LireHote(const std::string& chemin, std::size_t tailleMax) {
    const OuvertureVerifiee o = OuvrirFichierOrdinaire(chemin.c_str());
    LectureBornee r;
    r.Issue = o.Issue;
    r.Executable = o.Executable;
    r.Taille = o.Taille;
    // Without a descriptor there is nothing to read or close, and Issue already carries the result
    // of the opening.
    if (o.Fd < 0) return r;
    if (o.Taille > tailleMax) {
        r.Issue = IssueLecture::TropGros;
    } else {
        std::string octets(static_cast<std::size_t>(o.Taille), '\0');
        std::size_t lu = 0;
        // A read may return fewer bytes than asked, so the loop goes on from lu until the
        // announced size is reached.
        while (lu < octets.size()) {
            ssize_t n = ::read(o.Fd, octets.data() + lu, octets.size() - lu);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            lu += static_cast<std::size_t>(n);
        }
        // A file that ends early or fails midway gives Illisible, with no partial content.
        if (lu == octets.size()) r.Octets = std::move(octets);
        else r.Issue = IssueLecture::Illisible;
    }
    ::close(o.Fd);
    return r;
}

}   // namespace

LectureBornee LecturesSimulees::LireFichierBorne(const std::vector<std::string>& chemins,
                                                 std::size_t tailleMax, std::chrono::milliseconds) {
    LectureBornee premiere;
    for (std::size_t i = 0; i < chemins.size(); ++i) {
        const std::string& chemin = chemins[i];
        Demandes.push_back(chemin);
        LectureBornee r;
        if (auto it = Reponses.find(chemin); it != Reponses.end()) {
            r = it->second;
            // Un montage muet arrête la recherche, comme sur l'hôte.
            if (r.Issue == IssueLecture::DelaiDepasse) return r;
        } else if (auto octets = p_.fichiersSimules.LireFichier(chemin)) {
            // A size equal to tailleMax is still accepted.
            r.Issue = octets->size() > tailleMax ? IssueLecture::TropGros : IssueLecture::Lu;
            r.Taille = octets->size();
            if (r.Issue == IssueLecture::Lu) r.Octets = std::move(*octets);
        } else {
            r = LireHote(chemin, tailleMax);
        }
        if (r.Issue == IssueLecture::Lu || r.Issue == IssueLecture::TropGros) {
            r.Indice = i;
            return r;
        }
        // When no path succeeds, the caller gets the failure of the first path, not the last.
        if (i == 0) premiere = r;
    }
    return premiere;
}
