/*
 * Reads free and total memory through IMemoire, turns page counts into bytes, and builds the texts
 * and percentages shown for them. Page counts pass through EnSigne, then the checked arithmetic,
 * so a result beyond the signed 64-bit range throws ErreurExecution instead of wrapping. The text
 * functions store the amount they read in TDernieresMesures; the percentage functions compare that
 * stored amount with a total read afresh. The text call must therefore come first: until then the
 * stored amount is -1.
 */
#include "probes/Mesures.h"

#include <limits>

#include "socle/Erreurs.h"
#include "socle/Format.h"
#include "socle/Pourcentage.h"

namespace {
// Les compteurs de pages sont non signés : au-delà de l'étendue signée,
// c'est un débordement, pas une valeur négative.
std::int64_t EnSigne(std::uint64_t v) {
    // Compared while still unsigned: once cast, 2^63 would already read as a negative number.
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        throw ErreurExecution(TexteDebordement);
    return static_cast<std::int64_t>(v);
}
}   // namespace

std::int64_t LireMemoireLibre(IMemoire& m) { return m.GetFreeSpace(); }

std::int64_t LireMemoireTotale(IMemoire& m) {
    InfoMemoire i = m.MemManInfo();
    // Pages are summed before the conversion to bytes: 1000 pages of memory plus 500 of swap file,
    // at 4096 bytes each, give 6144000.
    return Multiplier(Additionner(EnSigne(i.TotalPages), EnSigne(i.PagesFichierEchange)),
                      i.TaillePage);
}

std::int64_t LireMemoirePhysiqueTotale(IMemoire& m) {
    InfoMemoire i = m.MemManInfo();
    return Multiplier(EnSigne(i.TotalPages), i.TaillePage);
}

std::int64_t LireMemoirePhysiqueLibre(IMemoire& m) {
    InfoMemoire i = m.MemManInfo();
    return Multiplier(EnSigne(i.PagesLibres), i.TaillePage);
}

std::uint8_t LireRessources(IMemoire& m, TasRessources tas) {
    return static_cast<std::uint8_t>(m.GetFreeSystemResources(tas));
}

std::string TexteMemoire(std::int64_t n, int mode, const ParametresRegionaux& regional,
                         int significatifs) {
    switch (mode) {
    case 2:
        // 1536 bytes give 1536 / 1024 = 1.5, shown with two decimals.
        return FormaterReel(static_cast<double>(n) / 1024.0, 2, regional, significatifs) +
               " Ko libres";
    case 3:
        return FormaterReel(static_cast<double>(n) / 1048576.0, 2, regional, significatifs) +
               " Mo libres";
    default:
        // Un mode inconnu s'affiche en octets plutôt que par un texte vide.
        return FormaterEntier(n, regional) + (n >= 2 ? " octets libres" : " octet libre");
    }
}

std::string TexteMemoirePhysiqueLue(std::int64_t n, int mode, const ParametresRegionaux& regional,
                                    int significatifs) {
    // Zero is caught before the mode is looked at, so the wording is the same in bytes, Ko and Mo.
    if (n == 0) return "Mémoire physique remplie";
    return TexteMemoire(n, mode, regional, significatifs);
}

std::string TexteMemoireLibre(Plateforme& p, int mode, TDernieresMesures& mesures) {
    std::int64_t n = LireMemoireLibre(p.Memoire());
    // Stored in bytes whatever the mode, so the percentage rests on the same reading as the text.
    mesures.MemoireLibre = n;
    return TexteMemoire(n, mode, p.Regional().Parametres(), p.Usages().ChiffresSignificatifs);
}

std::string TexteMemoirePhysique(Plateforme& p, int mode, TDernieresMesures& mesures) {
    std::int64_t n = LireMemoirePhysiqueLibre(p.Memoire());
    mesures.MemoirePhysiqueLibre = n;
    return TexteMemoirePhysiqueLue(n, mode, p.Regional().Parametres(),
                                   p.Usages().ChiffresSignificatifs);
}

// La valeur libre est celle rangée par l'opération de texte ; le total est
// relu. Un total nul donne une jauge vide.
std::uint8_t PourcentageMemoire(Plateforme& p, const TDernieresMesures& mesures) {
    return CalculerPourcentage(mesures.MemoireLibre, LireMemoireTotale(p.Memoire()));
}

std::uint8_t PourcentageMemoirePhysique(Plateforme& p, const TDernieresMesures& mesures) {
    return CalculerPourcentage(mesures.MemoirePhysiqueLibre,
                               LireMemoirePhysiqueTotale(p.Memoire()));
}
