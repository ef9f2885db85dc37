/*
 * Converts dates to a day count and back, and uses that count to move a simulated clock. Regler
 * checks a date and recomputes its weekday; Avancer turns the current time into milliseconds
 * through Instant, adds the offset and splits the sum again. Both do their checks before assigning
 * courant_, so a refused value leaves the time as it was.
 */
#include "plateforme/simulee/HorlogeSimulee.h"

#include <stdexcept>

bool EstBissextile(int annee) { return (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0; }

int JoursDansMois(int annee, int mois) {
    static constexpr int jours[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // This must come before the table is indexed with mois - 1.
    if (mois < 1 || mois > 12) throw std::invalid_argument("mois invalide");
    return (mois == 2 && EstBissextile(annee)) ? 29 : jours[mois - 1];
}

namespace {
constexpr std::int64_t MsParJour = 86400000;

// Jours écoulés depuis le 1er janvier de l'an 1 (jour 0, un lundi).
std::int64_t JoursDepuisOrigine(int annee, int mois, int jour) {
    std::int64_t a = annee - 1;
    // Adds one leap day per leap year among the completed years. For 1996, a is 1995: 728175 + 498
    // - 19 + 4 = 728658 days before 1 January.
    std::int64_t n = a * 365 + a / 4 - a / 100 + a / 400;
    for (int m = 1; m < mois; ++m) n += JoursDansMois(annee, m);
    return n + (jour - 1);
}

// Inverse de JoursDepuisOrigine.
void DateDepuisJours(std::int64_t n, int& annee, int& mois, int& jour) {
    // Cycles de 400 ans (146097 jours), puis années une à une.
    std::int64_t cycles = n / 146097;
    // Fewer than 146097 days remain, which bounds the loop below to 400 years. Each cycle has the
    // same calendar, so leap years still fall correctly.
    n -= cycles * 146097;
    annee = static_cast<int>(1 + cycles * 400);
    for (;;) {
        int duree = EstBissextile(annee) ? 366 : 365;
        // The comparison is strict because n counts from 0: day 365 is already 1 January of year
        // 2.
        if (n < duree) break;
        n -= duree;
        ++annee;
    }
    mois = 1;
    while (n >= JoursDansMois(annee, mois)) {
        // The length must be subtracted before mois moves on, since it depends on the month being
        // left.
        n -= JoursDansMois(annee, mois);
        ++mois;
    }
    jour = static_cast<int>(n) + 1;
}
}   // namespace

// 23 November 1996 is day 728985: (728985 + 1) % 7 is 6, and adding 1 gives 7, Saturday.
int JourDeLaSemaine(int annee, int mois, int jour) {
    // Le jour 0 est un lundi (2).
    return static_cast<int>((JoursDepuisOrigine(annee, mois, jour) + 1) % 7) + 1;
}

DateHeure HorlogeSimulee::Depart() {
    DateHeure d;
    d.Annee = 1996;
    d.Mois = 11;
    d.Jour = 23;
    d.Heure = 12;
    d.JourSemaine = JourDeLaSemaine(1996, 11, 23);
    return d;
}

HorlogeSimulee::HorlogeSimulee(PlateformeSimulee&) : courant_(Depart()) {}

void HorlogeSimulee::Regler(const DateHeure& m) {
    // The month is tested before JoursDansMois is called, and the day limit follows the year, so
    // 29 February passes only in a leap year.
    if (m.Annee < 1 || m.Annee > 9999 || m.Mois < 1 || m.Mois > 12 || m.Jour < 1 ||
        m.Jour > JoursDansMois(m.Annee, m.Mois) || m.Heure < 0 || m.Heure > 23 || m.Minute < 0 ||
        m.Minute > 59 || m.Seconde < 0 || m.Seconde > 59 || m.Milliseconde < 0 ||
        m.Milliseconde > 999)
        throw std::invalid_argument("date ou heure invalide");
    courant_ = m;
    // The weekday supplied by the caller is ignored.
    courant_.JourSemaine = JourDeLaSemaine(m.Annee, m.Mois, m.Jour);
}

void HorlogeSimulee::Regler(int annee, int mois, int jour, int heure, int minute, int seconde,
                            int milliseconde) {
    DateHeure d;
    d.Annee = annee;
    d.Mois = mois;
    d.Jour = jour;
    d.Heure = heure;
    d.Minute = minute;
    d.Seconde = seconde;
    d.Milliseconde = milliseconde;
    Regler(d);
}

std::int64_t HorlogeSimulee::Instant() const {
    const DateHeure& c = courant_;
    return JoursDepuisOrigine(c.Annee, c.Mois, c.Jour) * MsParJour +
           ((c.Heure * 60 + c.Minute) * 60 + c.Seconde) * std::int64_t{1000} + c.Milliseconde;
}

void HorlogeSimulee::Avancer(std::int64_t millisecondes) {
    std::int64_t t = Instant() + millisecondes;
    // The upper bound is midnight on 1 January 10000, itself excluded. Negative totals are refused
    // here because the divisions below need a value of at least 0.
    if (t < 0 || t >= JoursDepuisOrigine(10000, 1, 1) * MsParJour)
        throw std::out_of_range("date hors de l'intervalle 1..9999");
    std::int64_t jours = t / MsParJour;
    std::int64_t reste = t % MsParJour;
    DateHeure d;
    DateDepuisJours(jours, d.Annee, d.Mois, d.Jour);
    // Units are peeled off from the smallest up: a remainder of 45296789 gives 789 ms, 56 s, 34
    // min, then 12 h.
    d.Milliseconde = static_cast<int>(reste % 1000);
    reste /= 1000;
    d.Seconde = static_cast<int>(reste % 60);
    reste /= 60;
    d.Minute = static_cast<int>(reste % 60);
    d.Heure = static_cast<int>(reste / 60);
    d.JourSemaine = JourDeLaSemaine(d.Annee, d.Mois, d.Jour);
    courant_ = d;
}
