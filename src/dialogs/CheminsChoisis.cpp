/*
 * Prepares the requests for the file dialogs and the tests on paths. The two request functions
 * return a filled TDemandeFichier and open nothing themselves; u.BureauLinux picks between filters
 * by extension and a filter by execute permission. On Linux, DemandeIcones hands its program
 * filter over to DemandeProgramme.
 */
#include "dialogs/CheminsChoisis.h"

#include <algorithm>

#include "plateforme/Plateforme.h"

// Filtres de Windows des icônes : programmes, puis fichiers d'icônes.
namespace {
constexpr const char* FiltresIconesWindows =
    "Exécutables|*.exe;*.pif;*.com|Fichiers icones|*.ico;*.dll;*.exe|Tous fichiers|*.*";
}   // namespace

int LimiteChemin(int limite, const Usages& u) { return std::max(limite, int(u.LongueurCheminMax)); }

bool NomAvecSautDeLigne(const std::string& chemin) {
    return chemin.find_first_of("\r\n") != std::string::npos;
}

std::string RepertoireDe(const std::string& chemin, char separateur) {
    const std::size_t p = chemin.rfind(separateur);
    return p == std::string::npos ? std::string() : chemin.substr(0, p + 1);
}

TDemandeFichier DemandeProgramme(const std::string& titre, const std::string& actuel,
                                 char separateur, const Usages& u) {
    TDemandeFichier d;
    d.Titre = titre;
    if (!u.BureauLinux) {
        // RepertoireInitial stays empty here; ArchiveurCmdClick sets it itself after the call.
        d.Filtre = FiltreExecutables;
        return d;
    }
    d.Filtre = FiltreProgrammesLinux;
    d.FiltreParPermission = 0;
    // With actuel "/opt/x/run" and '/' the dialog opens in "/opt/x/"; a bare "run" has no
    // separator, gives an empty directory and so starts in RepertoireProgrammesLinux.
    d.RepertoireInitial = RepertoireDe(actuel, separateur);
    if (d.RepertoireInitial.empty()) d.RepertoireInitial = RepertoireProgrammesLinux;
    d.RepertoireRepli = RepertoireProgrammesLinux;
    return d;
}

TDemandeFichier DemandeIcones(int filtre, const std::string& programmeActuel, char separateur,
                              const Usages& u) {
    if (!u.BureauLinux) {
        TDemandeFichier d;
        d.Titre = TitreParcourir;
        d.Filtre = FiltresIconesWindows;
        d.FiltreChoisi = filtre;
        return d;
    }
    if (filtre == 0) return DemandeProgramme(TitreParcourir, programmeActuel, separateur, u);
    TDemandeFichier d;
    d.Titre = TitreParcourir;
    d.Filtre = FiltreImagesLinux;
    return d;
}
