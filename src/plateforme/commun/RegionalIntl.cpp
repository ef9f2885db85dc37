/*
 * Lays the keys of [intl] over a base set of regional settings, and compares two such sets field
 * by field. The reader sends each key through one lookup with a marker as default, which tells an
 * absent key from an empty one, and remembers whether any key was found. That memory decides at
 * the end between a result and nothing.
 */
#include "plateforme/commun/RegionalIntl.h"

#include <cstdlib>

namespace {
// Marque d'une clé absente : aucun texte de win.ini ne la contient.
const std::string Absente = "\x01";

struct LecteurIntl {
    IProfils& profils;
    bool trouvee = false;

    std::optional<std::string> Lire(const char* cle) {
        std::string v = profils.GetPrivateProfileString("intl", cle, Absente, 256, "win.ini");
        if (v == Absente) return std::nullopt;
        // An empty value counts as found too: it replaces the base text with an empty one.
        trouvee = true;
        return v;
    }
    void Lire(const char* cle, std::string& cible) {
        if (auto v = Lire(cle)) cible = *v;
    }
};
}   // namespace

std::optional<ParametresRegionaux> LireIntl(IProfils& profils, const ParametresRegionaux& base) {
    ParametresRegionaux r = base;
    LecteurIntl l{profils};
    l.Lire("sThousand", r.SeparateurMilliers);
    l.Lire("sDecimal", r.SeparateurDecimal);
    l.Lire("sDate", r.SeparateurDate);
    l.Lire("sTime", r.SeparateurHeure);
    l.Lire("sShortDate", r.FormatDateCourt);
    l.Lire("sLongDate", r.FormatDateLong);
    // Kept as optionals because the time formats below depend on whether a key was given, not just
    // on its value.
    auto matin = l.Lire("s1159");
    auto soir = l.Lire("s2359");
    auto iTime = l.Lire("iTime");
    auto iTLZero = l.Lire("iTLZero");
    if (matin) r.TexteMatin = *matin;
    if (soir) r.TexteApresMidi = *soir;
    if (iTime || iTLZero) {
        // Without iTime the clock is 24-hour; without iTLZero the leading zero stays. So iTime=0
        // with iTLZero=0 gives "h:mm ampm", and iTLZero=1 alone gives "hh:mm".
        bool douze = iTime && std::atoi(iTime->c_str()) == 0;
        bool zero = !iTLZero || std::atoi(iTLZero->c_str()) != 0;
        std::string heure = zero ? "hh" : "h";
        std::string suffixe = douze ? " ampm" : "";
        r.FormatHeureCourt = heure + ":mm" + suffixe;
        r.FormatHeureLong = heure + ":mm:ss" + suffixe;
        // En 12 heures, sans textes donnés, ceux de Windows.
        if (douze && !matin) r.TexteMatin = "AM";
        if (douze && !soir) r.TexteApresMidi = "PM";
    }
    if (!l.trouvee) return std::nullopt;
    return r;
}

bool MemesParametres(const ParametresRegionaux& a, const ParametresRegionaux& b) {
    return a.SeparateurMilliers == b.SeparateurMilliers &&
           a.SeparateurDecimal == b.SeparateurDecimal && a.SeparateurDate == b.SeparateurDate &&
           a.SeparateurHeure == b.SeparateurHeure && a.FormatDateCourt == b.FormatDateCourt &&
           a.FormatDateLong == b.FormatDateLong && a.FormatHeureCourt == b.FormatHeureCourt &&
           a.FormatHeureLong == b.FormatHeureLong && a.TexteMatin == b.TexteMatin &&
           a.TexteApresMidi == b.TexteApresMidi;
}
