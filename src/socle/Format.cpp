#include "socle/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

const char* const NomsJours[7] = {"Dimanche", "Lundi",    "Mardi", "Mercredi",
                                  "Jeudi",    "Vendredi", "Samedi"};
const char* const NomsMois[12] = {"Janvier",   "Février", "Mars",     "Avril",
                                  "Mai",       "Juin",    "Juillet",  "Août",
                                  "Septembre", "Octobre", "Novembre", "Décembre"};

namespace {
const char* const MoisCourts[12] = {"Jan", "Fév", "Mar", "Avr", "Mai", "Jun",
                                    "Jul", "Aoû", "Sep", "Oct", "Nov", "Déc"};
const char* const JoursCourts[7] = {"Dim", "Lun", "Mar", "Mer", "Jeu", "Ven", "Sam"};

// Chiffres de la partie entière, groupés par trois.
void AjouterGroupes(std::string& sortie, const std::string& chiffres,
                    const std::string& separateur) {
    std::size_t n = chiffres.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) sortie += separateur;
        sortie += chiffres[i];
    }
}

// Sans snprintf : le format de l'horloge est appliqué à chaque battement.
void AjouterNombre(std::string& sortie, int valeur, int largeur) {
    if (valeur < 0) {
        sortie += '-';
        valeur = -valeur;
    }
    char tampon[12];
    int n = 0;
    do {
        tampon[n++] = static_cast<char>('0' + valeur % 10);
        valeur /= 10;
    } while (valeur > 0 && n < 11);
    for (int k = n; k < largeur; ++k) sortie += '0';
    while (n > 0) sortie += tampon[--n];
}

char Majuscule(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool CommencePar(const std::string& texte, std::size_t i, const char* motif) {
    std::size_t n = std::strlen(motif);
    if (texte.size() - i < n) return false;
    for (std::size_t k = 0; k < n; ++k)
        if (Majuscule(texte[i + k]) != Majuscule(motif[k])) return false;
    return true;
}

// Longueur d'un spécificateur matin/après-midi commençant en i, 0 sinon.
std::size_t LongueurAmPm(const std::string& f, std::size_t i) {
    if (CommencePar(f, i, "am/pm")) return 5;
    if (CommencePar(f, i, "a/p")) return 3;
    if (CommencePar(f, i, "ampm")) return 4;
    return 0;
}

// Heure sur 12 si un spécificateur matin/après-midi suit, avant toute
// autre heure (le texte entre guillemets ne compte pas).
bool DouzeHeures(const std::string& f, std::size_t i) {
    char guillemet = 0;
    for (; i < f.size(); ++i) {
        char c = f[i];
        if (guillemet) {
            if (c == guillemet) guillemet = 0;
        } else if (c == '\'' || c == '"') {
            guillemet = c;
        } else if (c == 'h' || c == 'H') {
            return false;
        } else if ((c == 'a' || c == 'A') && LongueurAmPm(f, i)) {
            return true;
        }
    }
    return false;
}

// Longueur de la suite de la même lettre (en majuscule ou non) qui
// commence en i : un seul spécificateur.
std::size_t LongueurSuite(const std::string& f, std::size_t i) {
    const char c = Majuscule(f[i]);
    std::size_t n = 1;
    while (i + n < f.size() && Majuscule(f[i + n]) == c) ++n;
    return n;
}

// Lettres qui forment un spécificateur (le « a » à part) ; les autres
// sont recopiées et ne comptent pas pour la règle des minutes.
bool EstSpecificateurLettre(char majuscule) {
    return majuscule != 0 && std::strchr("DMYHNSTC", majuscule) != nullptr;
}

struct Formateur {
    const DateHeure& m;
    const ParametresRegionaux& r;
    std::string sortie;

    // Les formats régionaux peuvent en appeler d'autres (« c », « t ») :
    // la profondeur est bornée pour qu'un format qui se cite lui-même
    // ne boucle pas.
    void Appliquer(const std::string& f, int profondeur) {
        if (profondeur > 2) return;
        char derniere = 0;   // dernier spécificateur lettre vu (en majuscule)
        std::size_t i = 0;
        while (i < f.size()) {
            const char c = f[i];
            if (c == '\'' || c == '"') {
                std::size_t fin = f.find(c, i + 1);
                if (fin == std::string::npos) fin = f.size();
                sortie.append(f, i + 1, fin - i - 1);
                i = fin + 1;
                continue;
            }
            char lettre = Majuscule(c);
            if (lettre == 'A') {
                // Jamais une suite : dans « aampm », le second « a » ouvre « ampm ».
                std::size_t l = LongueurAmPm(f, i);
                if (l == 0) {
                    sortie += c;   // lettre recopiée : ne compte pas
                    ++i;
                } else {
                    derniere = 'A';
                    AmPm(f, i, l);
                    i += l;
                }
                continue;
            }
            const std::size_t n = LongueurSuite(f, i);
            if (EstSpecificateurLettre(lettre)) {
                // m et mm juste après une heure : les minutes ; mmm et mmmm
                // restent des noms de mois.
                if (lettre == 'M' && n <= 2 && derniere == 'H') lettre = 'N';
                derniere = lettre;
            }
            Specificateur(lettre, f, i, n, profondeur);
            i += n;
        }
    }

    void Specificateur(char lettre, const std::string& f, std::size_t i, std::size_t n,
                       int profondeur) {
        switch (lettre) {
        case 'D': Jour(n, profondeur); break;
        case 'M': Mois(n); break;
        case 'Y':
            if (n <= 2) AjouterNombre(sortie, m.Annee % 100, 2);
            else AjouterNombre(sortie, m.Annee, 4);
            break;
        case 'H': {
            int h = m.Heure;
            if (DouzeHeures(f, i + n)) {
                h %= 12;
                if (h == 0) h = 12;
            }
            Nombre(h, n);
            break;
        }
        case 'N': Nombre(m.Minute, n); break;
        case 'S': Nombre(m.Seconde, n); break;
        case 'T': Appliquer(n == 1 ? r.FormatHeureCourt : r.FormatHeureLong, profondeur + 1); break;
        case 'C':
            Appliquer(r.FormatDateCourt, profondeur + 1);
            // Minuit à la seconde près : aucun format ne montre les millisecondes.
            if (m.Heure || m.Minute || m.Seconde) {
                sortie += ' ';
                Appliquer(r.FormatHeureLong, profondeur + 1);
            }
            break;
        case '/':
            for (std::size_t k = 0; k < n; ++k) sortie += r.SeparateurDate;
            break;
        case ':':
            for (std::size_t k = 0; k < n; ++k) sortie += r.SeparateurHeure;
            break;
        default: sortie.append(f, i, n); break;
        }
    }

    // Sans zéro de tête pour une lettre seule, sur deux chiffres au-delà.
    void Nombre(int valeur, std::size_t n) { AjouterNombre(sortie, valeur, n == 1 ? 1 : 2); }

    void Jour(std::size_t n, int profondeur) {
        int js = (m.JourSemaine >= 1 && m.JourSemaine <= 7) ? m.JourSemaine - 1 : 0;
        switch (n) {
        case 1:
        case 2: Nombre(m.Jour, n); break;
        case 3: sortie += JoursCourts[js]; break;
        case 4: sortie += NomsJours[js]; break;
        case 5: Appliquer(r.FormatDateCourt, profondeur + 1); break;
        default: Appliquer(r.FormatDateLong, profondeur + 1); break;
        }
    }

    void Mois(std::size_t n) {
        int mo = (m.Mois >= 1 && m.Mois <= 12) ? m.Mois - 1 : 0;
        switch (n) {
        case 1:
        case 2: Nombre(m.Mois, n); break;
        case 3: sortie += MoisCourts[mo]; break;
        default: sortie += NomsMois[mo]; break;
        }
    }

    // « am/pm » et « a/p » : la moitié écrite ; « ampm » : le texte du système.
    void AmPm(const std::string& f, std::size_t i, std::size_t l) {
        bool matin = m.Heure < 12;
        if (l == 4) {
            sortie += matin ? r.TexteMatin : r.TexteApresMidi;
        } else if (l == 5) {
            sortie.append(f, matin ? i : i + 3, 2);
        } else {
            sortie += f[matin ? i : i + 2];
        }
    }
};
}   // namespace

std::string FormaterEntier(std::int64_t n, const ParametresRegionaux& regional) {
    // Valeur absolue en non signé : -2^63 n'a pas d'opposé signé.
    std::uint64_t a = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    std::string sortie = n < 0 ? "-" : "";
    AjouterGroupes(sortie, std::to_string(a), regional.SeparateurMilliers);
    return sortie;
}

std::string FormaterReel(double v, int decimales, const ParametresRegionaux& regional,
                         int significatifs) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    if (decimales < 0) decimales = 0;
    if (decimales > 18) decimales = 18;

    // 17 chiffres significatifs exacts, puis un seul arrondi décimal (au
    // plus loin de zéro) au plus court des chiffres significatifs gardés
    // (7 d'ordinaire, 17 au plus) et des décimales demandées.
    char tampon[40];
    std::snprintf(tampon, sizeof tampon, "%.16e", std::fabs(v));
    std::string chiffres;
    chiffres += tampon[0];
    chiffres.append(tampon + 2, 16);
    int exposant = std::atoi(tampon + 19);
    if (v == 0) exposant = 0;

    int garder = std::min(std::clamp(significatifs, 1, 17), exposant + 1 + decimales);
    if (garder < 0) {
        chiffres = "0";
        exposant = 0;
    } else {
        bool monter = chiffres[static_cast<std::size_t>(garder)] >= '5';
        chiffres.resize(static_cast<std::size_t>(garder));
        if (monter) {
            int k = garder - 1;
            while (k >= 0 && chiffres[static_cast<std::size_t>(k)] == '9') {
                chiffres[static_cast<std::size_t>(k)] = '0';
                --k;
            }
            if (k >= 0) {
                ++chiffres[static_cast<std::size_t>(k)];
            } else {
                chiffres.insert(chiffres.begin(), '1');
                ++exposant;
            }
        }
        if (chiffres.empty()) {
            chiffres = "0";
            exposant = 0;
        }
    }

    // Chiffre de la puissance p de dix.
    auto chiffre = [&](int p) {
        int k = exposant - p;
        return (k >= 0 && k < static_cast<int>(chiffres.size()))
                   ? chiffres[static_cast<std::size_t>(k)]
                   : '0';
    };
    std::string entiers;
    for (int p = std::max(exposant, 0); p >= 0; --p) entiers += chiffre(p);
    std::string fraction;
    for (int p = -1; p >= -decimales; --p) fraction += chiffre(p);

    bool nul = entiers.find_first_not_of('0') == std::string::npos &&
               fraction.find_first_not_of('0') == std::string::npos;
    std::string sortie = (v < 0 && !nul) ? "-" : "";
    AjouterGroupes(sortie, entiers, regional.SeparateurMilliers);
    if (decimales > 0) sortie += regional.SeparateurDecimal + fraction;
    return sortie;
}

std::string FormaterDateHeure(const std::string& format, const DateHeure& moment,
                              const ParametresRegionaux& regional) {
    Formateur f{moment, regional, {}};
    f.Appliquer(format, 0);
    return f.sortie;
}
