/*
 * Checks where number, date and time formats come from: built-in French values, the locale named
 * by the environment, or the [intl] section of win.ini. The tests set the environment first, then
 * build a PlateformeLinux and read its ParametresRegionaux, often passing them to the Formater
 * functions to compare finished text. The parameters stay cached until Relire. The static
 * functions of RegionalLinux are tested directly, which needs no installed locale.
 */
#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "plateforme/linux/PlateformeLinux.h"
#include "socle/Format.h"
#include "support/Dates.h"
#include "support/Fichiers.h"
#include "support/RepertoireTemporaire.h"

namespace fs = std::filesystem;

namespace {
// Remplace les variables de locale le temps d'un test, puis les rend.
class LocaleTemporaire {
public:
    // Saves and clears all four variables before setting the requested ones; otherwise an LC_ALL
    // from the machine would override the LANG under test. Values are copied into strings because
    // the pointer from getenv may not survive later changes to the environment.
    LocaleTemporaire(std::initializer_list<std::pair<const char*, const char*>> valeurs) {
        for (const char* nom : {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LANG"}) {
            const char* v = std::getenv(nom);
            gardees_.push_back({nom, v ? std::optional<std::string>(v) : std::nullopt});
            unsetenv(nom);
        }
        for (auto [nom, valeur] : valeurs) setenv(nom, valeur, 1);
    }
    ~LocaleTemporaire() {
        for (auto& [nom, valeur] : gardees_) {
            // A variable that was absent is removed again, since setting it to an empty text would
            // not restore the same state.
            if (valeur) setenv(nom, valeur->c_str(), 1);
            else unsetenv(nom);
        }
    }

private:
    // The names are kept as plain pointers, which is enough because they are the string literals
    // of the constructor's loop.
    std::vector<std::pair<const char*, std::optional<std::string>>> gardees_;
};

bool LocaleInstallee(const char* nom) {
    // Loads the locale as a separate object, without changing the one the process uses. A null
    // result means it is not available.
    locale_t l = newlocale(LC_ALL_MASK, nom, static_cast<locale_t>(0));
    if (l) freelocale(l);
    return l != static_cast<locale_t>(0);
}

// Creates the configuration directory but no win.ini, and leaves building the platform to each
// test, since the environment has to be set first.
class RegionalLinuxTest : public ::testing::Test {
protected:
    void SetUp() override {
        chemins.RepertoireWindows = (racine / "moniplex").string();
        fs::create_directories(chemins.RepertoireWindows);
    }
    void WinIni(const std::string& texte) {
        EcrireOctets(fs::path(chemins.RepertoireWindows) / "win.ini", texte);
    }

    RepertoireTemporaire racine{"regional"};
    CheminsLinux chemins;
};
}   // namespace

TEST_F(RegionalLinuxTest, SansWinIniNiLocaleLesValeursFrancaises) {
    // Three ways of having no usable locale: a neutral one, a neutral LC_ALL that hides a real
    // LANG, and a name that is not installed. Each must give the same French values.
    for (auto env :
         {std::initializer_list<std::pair<const char*, const char*>>{{"LANG", "C.UTF-8"}},
          {{"LC_ALL", "POSIX"}, {"LANG", "en_US.UTF-8"}},
          {{"LANG", "xx_XX.UTF-8"}}}) {   // locale non installée
        LocaleTemporaire l(env);
        PlateformeLinux p(chemins);
        const ParametresRegionaux& r = p.Regional().Parametres();
        EXPECT_EQ(r.SeparateurMilliers, " ");
        EXPECT_EQ(r.SeparateurDecimal, ",");
        EXPECT_EQ(r.SeparateurDate, "/");
        EXPECT_EQ(r.SeparateurHeure, ":");
        EXPECT_EQ(r.FormatDateCourt, "dd/MM/yy");
        EXPECT_EQ(r.FormatHeureLong, "HH:mm:ss");
    }
}

TEST_F(RegionalLinuxTest, WinIniGagneEtResteEnCache) {
    LocaleTemporaire l({{"LANG", "C"}});
    WinIni(
        "[intl]\r\nsThousand=.\r\nsDecimal=,\r\nsTime=h\r\niTime=0\r\niTLZero=0\r\n"
        "s1159=mat\r\ns2359=soir\r\nsShortDate=dd.MM.yyyy\r\n");
    PlateformeLinux p(chemins);
    const ParametresRegionaux& r = p.Regional().Parametres();
    EXPECT_EQ(r.SeparateurMilliers, ".");
    EXPECT_EQ(r.SeparateurHeure, "h");
    EXPECT_EQ(r.FormatDateCourt, "dd.MM.yyyy");
    // iTime=0 asks for a twelve-hour clock and iTLZero=0 for no leading zero. The format keeps ":"
    // and the separator "h" is put in only when formatting, so 22:41 becomes "10h41 soir".
    EXPECT_EQ(r.FormatHeureCourt, "h:mm ampm");
    const DateHeure d = Le(1996, 11, 23, 22, 41);
    EXPECT_EQ(FormaterDateHeure("ddddd t", d, r), "23.11.1996 10h41 soir");

    // Lu une fois : un changement du fichier n'est vu qu'après Relire().
    WinIni("[intl]\r\nsThousand=,\r\n");
    // The same address shows that the cached object is returned, and the next line that its
    // content has not moved either.
    EXPECT_EQ(&p.Regional().Parametres(), &r);
    EXPECT_EQ(r.SeparateurMilliers, ".");
    p.regionalLinux.Relire();
    EXPECT_EQ(p.Regional().Parametres().SeparateurMilliers, ",");
    // The new win.ini sets only the thousands separator, so the twelve-hour format from the first
    // one must be gone and not linger after Relire.
    EXPECT_EQ(p.Regional().Parametres().FormatHeureLong, "HH:mm:ss");
}

// Locales réelles de glibc ; sans elles (machine d'intégration), sauté.
TEST_F(RegionalLinuxTest, LocalesReellesParCategorie) {
    for (const char* nom : {"en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"})
        if (!LocaleInstallee(nom)) GTEST_SKIP() << "locale " << nom << " non installée";
    const DateHeure d = Le(1996, 11, 23, 22, 41, 7);
    // The last two cases test precedence: LC_TIME changes the dates while numbers stay German,
    // then LC_ALL overrides LANG for both numbers and dates.
    struct {
        std::initializer_list<std::pair<const char*, const char*>> env;
        const char* entier;   // nul : séparateur propre à la version de glibc
        const char* reel;
        const char* date;
    } cas[] = {
        {{{"LANG", "en_US.UTF-8"}}, "1,234,567", "0.50", "11/23/1996 10:41:07 PM|10:41 PM"},
        {{{"LANG", "de_DE.UTF-8"}}, "1.234.567", "0,50", "23.11.1996 22:41:07|22:41"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_TIME", "en_US.UTF-8"}},
         "1.234.567",
         "0,50",
         "11/23/1996 10:41:07 PM|10:41 PM"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}},
         nullptr,
         "0,50",
         "23/11/1996 22:41:07|22:41"},
    };
    for (const auto& c : cas) {
        LocaleTemporaire l(c.env);
        PlateformeLinux p(chemins);
        const ParametresRegionaux& r = p.Regional().Parametres();
        SCOPED_TRACE(c.date);
        if (c.entier) {
            EXPECT_EQ(FormaterEntier(1234567, r), c.entier);
        }
        EXPECT_EQ(FormaterReel(0.5, 2, r), c.reel);
        // One string checks two formats, with "|" between them: the date with the long time, then
        // the short time.
        EXPECT_EQ(FormaterDateHeure("c|t", d, r), c.date);
    }
}

TEST(RegionalLinux, LocaleChoisieParCategorie) {
    {
        LocaleTemporaire l({{"LANG", "de_DE.UTF-8"}, {"LC_TIME", "C"}});
        // A category set to "C" gives an empty name, and does not fall back to the German LANG
        // that serves LC_NUMERIC.
        EXPECT_EQ(RegionalLinux::LocaleChoisie("LC_TIME"), "");
        EXPECT_EQ(RegionalLinux::LocaleChoisie("LC_NUMERIC"), "de_DE.UTF-8");
    }
    {
        LocaleTemporaire l({{"LANG", "C"}, {"LC_ALL", "fr_FR.UTF-8"}});
        EXPECT_EQ(RegionalLinux::LocaleChoisie("LC_TIME"), "fr_FR.UTF-8");
    }
    {
        LocaleTemporaire l({});
        EXPECT_EQ(RegionalLinux::LocaleChoisie("LC_TIME"), "");
    }
}

TEST(RegionalLinux, FormatsStrftimeConvertis) {
    // The second and third fields are the separator found in the locale's format and the character
    // written in its place: "%d.%m.%Y" with '.' and '/' gives "dd/MM/yyyy".
    struct {
        const char* strftime;
        char separateur, remplace;
        const char* attendu;
    } cas[] = {
        {"%m/%d/%Y", '/', '/', "MM/dd/yyyy"},    {"%d.%m.%Y", '.', '/', "dd/MM/yyyy"},
        {"%Y-%m-%d", '-', '/', "yyyy/MM/dd"},    {"%e %B %Y", ' ', ' ', "d MMMM yyyy"},
        {"%d de %b", ' ', ' ', "dd 'd''e' MMM"}, {"%H:%M:%S", ':', ':', "hh:nn:ss"},
        {"%r", ':', ':', "hh:nn:ss ampm"},       {"%-d/%-m/%y", '/', '/', "d/M/yy"},
        {"%Hh%M", ':', ':', "hh'h'nn"},          {"%Q%%", ':', ':', "%"},
    };
    // Minutes become "nn" because "MM" is the month. Literal letters are quoted one by one so that
    // they are not read as format codes, an unknown code such as %Q disappears, and %% leaves a
    // single percent sign.
    for (const auto& c : cas)
        EXPECT_EQ(RegionalLinux::ConvertirStrftime(c.strftime, c.separateur, c.remplace), c.attendu)
            << c.strftime;
}

TEST(RegionalLinux, FormatsDUneLocaleDouzeHeures) {
    // Valeurs de glibc pour en_US et de_DE.
    ParametresRegionaux us;
    // %r stands for a twelve-hour time with seconds; the short format derived from it drops the
    // seconds but keeps the AM/PM marker.
    RegionalLinux::AppliquerFormats({"%m/%d/%Y", "%r", "AM", "PM"}, us);
    EXPECT_EQ(us.FormatHeureCourt, "hh:nn ampm");
    const DateHeure d = Le(1996, 11, 23, 22, 41, 7);
    EXPECT_EQ(FormaterDateHeure("c", d, us), "11/23/1996 10:41:07 PM");

    ParametresRegionaux de;
    // %T is the 24-hour time with seconds, so the empty markers are not needed. The dot is taken
    // from the date format and comes back in the formatted date.
    RegionalLinux::AppliquerFormats({"%d.%m.%Y", "%T", "", ""}, de);
    EXPECT_EQ(de.SeparateurDate, ".");
    EXPECT_EQ(FormaterDateHeure("ddddd t", d, de), "23.11.1996 22:41");
}
