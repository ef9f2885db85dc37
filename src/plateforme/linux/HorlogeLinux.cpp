/*
 * Reads the system clock once and converts it to local calendar fields, so all fields describe the
 * same instant.
 */
#include "plateforme/linux/HorlogeLinux.h"

#include <ctime>

DateHeure HorlogeLinux::Maintenant() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm t{};
    localtime_r(&ts.tv_sec, &t);
    DateHeure d;
    d.Annee = t.tm_year + 1900;
    d.Mois = t.tm_mon + 1;
    d.Jour = t.tm_mday;
    d.Heure = t.tm_hour;
    d.Minute = t.tm_min;
    // Une seconde intercalaire (60) n'existe pas pour les formats.
    d.Seconde = t.tm_sec > 59 ? 59 : t.tm_sec;
    d.Milliseconde = static_cast<int>(ts.tv_nsec / 1000000);
    // tm_wday starts at 0 for Sunday, so Sunday gives 1 and Saturday 7.
    d.JourSemaine = t.tm_wday + 1;
    return d;
}
