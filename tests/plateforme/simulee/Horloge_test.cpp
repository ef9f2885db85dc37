/*
 * Checks the simulated machine's clock and its regional settings. The clock tests set a date with
 * Regler, shift it with Avancer by a signed number of milliseconds, then read it back through
 * Horloge() and compare each field. Hand-picked dates cover the calendar's edges, and a long walk
 * compares it with std::chrono. The last test lays the [intl] section of WIN.INI over the base
 * regional values. Each test builds its own machine, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "plateforme/simulee/PlateformeSimulee.h"

namespace {
// Year, month, day, hour, minute, second, millisecond, then day of the week from 1 (Sunday) to 7
// (Saturday).
struct Attendu {
    int a, mo, j, h, mi, s, ms, js;
};

void Egal(const DateHeure& d, const Attendu& e) {
    EXPECT_EQ(d.Annee, e.a);
    EXPECT_EQ(d.Mois, e.mo);
    EXPECT_EQ(d.Jour, e.j);
    EXPECT_EQ(d.Heure, e.h);
    EXPECT_EQ(d.Minute, e.mi);
    EXPECT_EQ(d.Seconde, e.s);
    EXPECT_EQ(d.Milliseconde, e.ms);
    EXPECT_EQ(d.JourSemaine, e.js);
}
}   // namespace

TEST(HorlogeSimulee, DepartFixeEtJoursDeLaSemaine) {
    PlateformeSimulee p;
    Egal(p.Horloge().Maintenant(), {1996, 11, 23, 12, 0, 0, 0, 7});
    EXPECT_EQ(JourDeLaSemaine(1970, 1, 1), 5);    // jeudi
    EXPECT_EQ(JourDeLaSemaine(2000, 1, 1), 7);    // samedi
    EXPECT_EQ(JourDeLaSemaine(2024, 2, 29), 5);   // jeudi
    EXPECT_EQ(JourDeLaSemaine(1, 1, 1), 2);       // lundi
}

TEST(HorlogeSimulee, AvancerFranchitMoisAnneesEtBissextiles) {
    struct {
        // The weekday of a starting date is not read, hence the 0 in each row. 1900 is divisible
        // by 100 but not by 400, so 28 February plus one day gives 1 March, while 2000 keeps its
        // 29th. 1996 has 366 days: going back 365 from 1 January 1997 stops at 2 January 1996.
        Attendu depart;
        std::int64_t ms;
        Attendu arrivee;
    } cas[] = {
        {{1996, 2, 28, 23, 59, 59, 999, 0}, 1, {1996, 2, 29, 0, 0, 0, 0, 5}},
        {{1997, 2, 28, 23, 59, 59, 999, 0}, 1, {1997, 3, 1, 0, 0, 0, 0, 7}},
        {{1900, 2, 28, 12, 0, 0, 0, 0}, 86400000, {1900, 3, 1, 12, 0, 0, 0, 5}},
        {{2000, 2, 28, 12, 0, 0, 0, 0}, 86400000, {2000, 2, 29, 12, 0, 0, 0, 3}},
        {{1996, 12, 31, 23, 59, 59, 999, 0}, 1, {1997, 1, 1, 0, 0, 0, 0, 4}},
        {{1996, 4, 30, 10, 41, 37, 0, 0}, 23000, {1996, 4, 30, 10, 42, 0, 0, 3}},
        {{1996, 1, 31, 0, 0, 0, 0, 0}, 86400000LL * 366, {1997, 1, 31, 0, 0, 0, 0, 6}},
        {{1996, 3, 1, 0, 0, 0, 0, 0}, -1, {1996, 2, 29, 23, 59, 59, 999, 5}},
        {{1997, 1, 1, 0, 0, 0, 0, 0}, -86400000LL * 365, {1996, 1, 2, 0, 0, 0, 0, 3}},
    };
    for (const auto& c : cas) {
        PlateformeSimulee p;
        const Attendu& d = c.depart;
        p.horlogeSimulee.Regler(d.a, d.mo, d.j, d.h, d.mi, d.s, d.ms);
        std::int64_t avant = p.horlogeSimulee.Instant();
        p.horlogeSimulee.Avancer(c.ms);
        SCOPED_TRACE(std::to_string(d.a) + "-" + std::to_string(d.mo) + "-" + std::to_string(d.j) +
                     " + " + std::to_string(c.ms));
        Egal(p.Horloge().Maintenant(), c.arrivee);
        // The raw instant must move by exactly the requested amount, also backwards, whatever
        // months were crossed.
        EXPECT_EQ(p.horlogeSimulee.Instant() - avant, c.ms);
    }
}

// Tout le calendrier, de l'an 1 à 9999, contre celui de la bibliothèque
// standard : siècles, années multiples de 400, jour de la semaine.
TEST(HorlogeSimulee, AvancerSuitLeCalendrierGregorien) {
    using namespace std::chrono;
    PlateformeSimulee p;
    p.horlogeSimulee.Regler(1, 1, 1);
    const sys_days origine{year{1} / 1 / 1};
    // Pas premier, proche d'une année : chaque jour de l'année finit par tomber.
    const std::int64_t pas = 86400000LL * 331 + 3600000LL * 7 + 61001;
    // 3652059 days separate 1 January of year 1 from 1 January 10000. Testing ecoule + pas, not
    // ecoule, keeps the Avancer at the end of the last round inside year 9999, beyond which it
    // throws.
    for (std::int64_t ecoule = 0; ecoule + pas < 86400000LL * 3652059; ecoule += pas) {
        const auto instant = origine + milliseconds{ecoule};
        const auto jour = floor<days>(instant);
        const year_month_day ymd{jour};
        const hh_mm_ss<milliseconds> heure{floor<milliseconds>(instant - jour)};
        const DateHeure d = p.Horloge().Maintenant();
        // ASSERT stops at the first wrong date; a calendar error would otherwise repeat over
        // thousands of rounds.
        ASSERT_EQ(d.Annee, int(ymd.year()));
        ASSERT_EQ(d.Mois, int(unsigned(ymd.month())));
        ASSERT_EQ(d.Jour, int(unsigned(ymd.day())));
        // c_encoding counts from 0 for Sunday, the clock from 1.
        ASSERT_EQ(d.JourSemaine, int(weekday{jour}.c_encoding()) + 1);
        ASSERT_EQ(d.Heure, heure.hours().count());
        ASSERT_EQ(d.Minute, heure.minutes().count());
        ASSERT_EQ(d.Seconde, heure.seconds().count());
        ASSERT_EQ(d.Milliseconde, heure.subseconds().count());
        p.horlogeSimulee.Avancer(pas);
    }
}

TEST(HorlogeSimulee, ReglageInvalideRefuse) {
    PlateformeSimulee p;
    EXPECT_THROW(p.horlogeSimulee.Regler(1997, 2, 29), std::invalid_argument);
    EXPECT_THROW(p.horlogeSimulee.Regler(1996, 4, 31), std::invalid_argument);
    EXPECT_THROW(p.horlogeSimulee.Regler(1996, 1, 1, 24), std::invalid_argument);
    EXPECT_NO_THROW(p.horlogeSimulee.Regler(1996, 2, 29));
    // L'heure d'avant reste en place, jour de la semaine recalculé.
    Egal(p.Horloge().Maintenant(), {1996, 2, 29, 0, 0, 0, 0, 5});
    // The last millisecond the clock can hold: one more must throw, not wrap or reach year 10000.
    p.horlogeSimulee.Regler(9999, 12, 31, 23, 59, 59, 999);
    EXPECT_THROW(p.horlogeSimulee.Avancer(1), std::out_of_range);
}

TEST(RegionalSimule, IntlDeWinIniRemplaceCleParCle) {
    PlateformeSimulee p;
    EXPECT_EQ(p.Regional().Parametres().SeparateurDecimal, ",");
    p.profilsSimules.PoserFichierUtf8("WIN.INI",
                                      "[intl]\r\nsDecimal=.\r\nsThousand=,\r\niTime=0\r\n");
    p.regionalSimule.Relire();
    const ParametresRegionaux& r = p.Regional().Parametres();
    EXPECT_EQ(r.SeparateurDecimal, ".");
    EXPECT_EQ(r.SeparateurMilliers, ",");
    EXPECT_EQ(r.SeparateurDate, "/");                // clé absente : valeur de base
    EXPECT_EQ(r.FormatHeureLong, "hh:mm:ss ampm");   // 12 heures, zéro de tête
    EXPECT_EQ(r.TexteApresMidi, "PM");
    // Un réglage des valeurs de base est vu tout de suite, [intl] gagnant toujours.
    p.regionalSimule.Valeurs.SeparateurDate = "-";
    // sDecimal=. is still in WIN.INI, so this new base value stays hidden, whereas the date
    // separator, absent from [intl], shows through.
    p.regionalSimule.Valeurs.SeparateurDecimal = ";";
    EXPECT_EQ(p.Regional().Parametres().SeparateurDate, "-");
    EXPECT_EQ(p.Regional().Parametres().SeparateurDecimal, ".");
}
