/*
 * Builds the regional settings once and keeps them until Relire. Construire starts from the French
 * defaults and returns the [intl] values at once if there are any; otherwise it overlays what the
 * locales chosen in the environment provide. Date and time patterns go through AppliquerFormats,
 * which finds the separator with Separateur, then has ConvertirStrftime rewrite the pattern around
 * it.
 */
#include "plateforme/linux/RegionalLinux.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "plateforme/commun/RegionalIntl.h"
#include "plateforme/linux/PlateformeLinux.h"

namespace {
bool EstLocaleC(const std::string& nom) {
    return nom.empty() || nom == "C" || nom == "POSIX" || nom.rfind("C.", 0) == 0;
}

bool EstLettre(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Premier caractère de ponctuation ASCII hors conversion : le séparateur.
char Separateur(const std::string& f, char defaut) {
    // With "%d.%m.%Y" the result is '.'; with "%d %b %Y" nothing qualifies and the default is
    // returned. The character after '%' is skipped, so the '-' of "%-d" is not mistaken for a
    // separator.
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '%') {
            ++i;
            // %T, %R, %r : l'heure s'écrit avec ':'.
            if (i < f.size() && (f[i] == 'T' || f[i] == 'R' || f[i] == 'r')) return ':';
            if (i < f.size() && (f[i] == 'D')) return '/';
            continue;
        }
        unsigned char c = static_cast<unsigned char>(f[i]);
        // Bytes from 0x80 up belong to multibyte characters and cannot be a one-character
        // separator.
        if (c < 0x80 && std::ispunct(c)) return f[i];
    }
    return defaut;
}

// Locale d'une catégorie, ou nulle si aucune n'est choisie ou installée.
class LocaleCategorie {
public:
    LocaleCategorie(const char* categorie, int masque) {
        std::string nom = RegionalLinux::LocaleChoisie(categorie);
        // newlocale builds a separate object and leaves the locale of the process untouched; the
        // destructor frees it, hence the ban on copying.
        if (!nom.empty()) loc_ = newlocale(masque, nom.c_str(), static_cast<locale_t>(0));
    }
    ~LocaleCategorie() {
        if (loc_) freelocale(loc_);
    }
    LocaleCategorie(const LocaleCategorie&) = delete;
    LocaleCategorie& operator=(const LocaleCategorie&) = delete;

    explicit operator bool() const { return loc_ != static_cast<locale_t>(0); }
    // Call it only when the object tests true. The text is copied because the pointer from
    // nl_langinfo_l may not outlive the locale.
    std::string Info(nl_item item) const {
        const char* v = nl_langinfo_l(item, loc_);
        return v ? v : "";
    }

private:
    locale_t loc_ = static_cast<locale_t>(0);
};
}   // namespace

std::string RegionalLinux::LocaleChoisie(const char* categorie) {
    for (const char* variable : {"LC_ALL", categorie, "LANG"}) {
        const char* v = std::getenv(variable);
        // The first non-empty variable decides, even when it means C: LC_ALL=C with
        // LANG=fr_FR.UTF-8 gives an empty name.
        if (v && *v) return EstLocaleC(v) ? std::string() : std::string(v);
    }
    return {};
}

std::string RegionalLinux::ConvertirStrftime(const std::string& f, char separateur, char remplace) {
    std::string r;
    auto litteral = [&](char c) {
        // This test must come first: the chosen separator becomes the bare placeholder, while any
        // other '/' or ':' is quoted as plain text. "%d.%m.%Y" with '.' and '/' thus gives
        // "dd/MM/yyyy".
        if (c == separateur) r += remplace;
        else if (EstLettre(c) || c == '/' || c == ':') r += std::string("'") + c + "'";
        else if (c == '\'') r += "\"'\"";
        else if (c == '"') r += "'\"'";
        else r += c;
    };
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') {
            litteral(f[i]);
            continue;
        }
        if (++i >= f.size()) break;
        bool sansZero = false;
        // Drapeaux et modificateurs de glibc (%-d, %_H, %Ey, %Om).
        while (i < f.size() && std::strchr("-_0^#EO", f[i])) {
            if (f[i] == '-' || f[i] == '_') sansZero = true;
            ++i;
        }
        if (i >= f.size()) break;
        switch (f[i]) {
        case 'd': r += sansZero ? "d" : "dd"; break;
        case 'e': r += "d"; break;
        case 'm': r += sansZero ? "M" : "MM"; break;
        case 'y': r += "yy"; break;
        case 'Y': r += "yyyy"; break;
        case 'b':
        case 'h': r += "MMM"; break;
        case 'B': r += "MMMM"; break;
        case 'a': r += "ddd"; break;
        case 'A': r += "dddd"; break;
        case 'H':
        case 'I': r += sansZero ? "h" : "hh"; break;
        case 'k':
        case 'l': r += "h"; break;
        // Minutes are "nn" because "MM" is already the month.
        case 'M': r += "nn"; break;
        case 'S': r += "ss"; break;
        case 'p':
        case 'P': r += "ampm"; break;
        case 'T': r += "hh:nn:ss"; break;
        case 'R': r += "hh:nn"; break;
        case 'r': r += "hh:nn:ss ampm"; break;
        case 'D': r += "MM/dd/yy"; break;
        case 'F': r += "yyyy'-'MM'-'dd"; break;
        case 'n':
        case 't': r += ' '; break;
        case '%': r += '%'; break;
        default: break;   // sans équivalent : omis
        }
    }
    return r;
}

void RegionalLinux::AppliquerFormats(const FormatsLocale& f, ParametresRegionaux& p) {
    if (!f.FormatDate.empty()) {
        char sep = Separateur(f.FormatDate, '/');
        p.SeparateurDate = std::string(1, sep);
        p.FormatDateCourt = ConvertirStrftime(f.FormatDate, sep, '/');
    }
    if (!f.FormatHeure.empty()) {
        char sep = Separateur(f.FormatHeure, ':');
        p.SeparateurHeure = std::string(1, sep);
        p.FormatHeureLong = ConvertirStrftime(f.FormatHeure, sep, ':');
        // L'heure courte est la longue sans les secondes.
        std::string court = p.FormatHeureLong;
        // The conversion has turned the separator into ':', so this search also works for
        // "%H.%M.%S": "hh:nn:ss" becomes "hh:nn". A suffix survives, as in "hh:nn ampm".
        auto pos = court.find(":ss");
        if (pos != std::string::npos) court.erase(pos, 3);
        p.FormatHeureCourt = court;
        p.TexteMatin = f.Matin;
        p.TexteApresMidi = f.ApresMidi;
    }
}

ParametresRegionaux RegionalLinux::Construire() {
    ParametresRegionaux p;   // valeurs françaises
    if (plateforme_.AProfils())
        if (auto intl = LireIntl(plateforme_.Profils(), p)) return *intl;

    // Time and numbers are looked up separately, so either can keep its French values when its
    // locale is unset or not installed.
    if (LocaleCategorie heure{"LC_TIME", LC_TIME_MASK}) {
        AppliquerFormats(
            {heure.Info(D_FMT), heure.Info(T_FMT), heure.Info(AM_STR), heure.Info(PM_STR)}, p);
    }
    if (LocaleCategorie nombres{"LC_NUMERIC", LC_NUMERIC_MASK}) {
        std::string decimal = nombres.Info(RADIXCHAR);
        if (!decimal.empty()) p.SeparateurDecimal = decimal;
        // An empty thousands separator is accepted, meaning no grouping mark, whereas an empty
        // decimal one leaves the default in place.
        p.SeparateurMilliers = nombres.Info(THOUSEP);
    }
    return p;
}

const ParametresRegionaux& RegionalLinux::Parametres() {
    if (!lu_) {
        valeurs_ = Construire();
        lu_ = true;
    }
    // The caller gets a reference to the kept object, whose contents change at the first call
    // after Relire.
    return valeurs_;
}
