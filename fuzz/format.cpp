// Le formateur des dates et des nombres contre des formats et des
// paramètres régionaux quelconques (textes de win.ini, 255 octets au plus),
// à un moment quelconque de l'horloge (dans ses bornes).
//
// Vérifié, au-delà de l'absence de faute mémoire et de comportement
// indéfini :
// - des textes UTF-8 valides donnent un texte UTF-8 valide ;
// - la casse des lettres du format (hors guillemets) ne change rien
//   d'autre que la casse de ce qui est recopié ;
// - un format sans lettre, guillemet ni séparateur est recopié tel quel ;
// - un entier se relit à l'identique une fois ses séparateurs ôtés ;
// - un réel se relit à la précision promise (7 chiffres significatifs ou
//   les décimales demandées), avec exactement ses décimales.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Commun.h"
#include "socle/Format.h"

namespace {

std::string MinusculesAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

// Casse inversée des lettres ASCII, sauf entre guillemets (simples ou doubles).
std::string CasseInversee(const std::string& f) {
    std::string r = f;
    char guillemet = 0;
    for (char& c : r) {
        if (guillemet) {
            if (c == guillemet) guillemet = 0;
        } else if (c == '\'' || c == '"') {
            guillemet = c;
        } else if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 32);
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + 32);
        }
    }
    return r;
}

bool SansRienASubstituer(const std::string& f) {
    for (char c : f)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'' || c == '"' || c == '/' ||
            c == ':')
            return false;
    return true;
}

void EprouverDate(const std::string& format, const DateHeure& m, const ParametresRegionaux& r) {
    const std::string sortie = FormaterDateHeure(format, m, r);
    EXIGER(FormaterDateHeure(format, m, r) == sortie);
    bool valides = fuzz::Utf8Valide(format);
    for (const std::string* t :
         {&r.SeparateurDate, &r.SeparateurHeure, &r.FormatDateCourt, &r.FormatDateLong,
          &r.FormatHeureCourt, &r.FormatHeureLong, &r.TexteMatin, &r.TexteApresMidi})
        valides = valides && fuzz::Utf8Valide(*t);
    if (valides) EXIGER(fuzz::Utf8Valide(sortie));
    EXIGER(MinusculesAscii(FormaterDateHeure(CasseInversee(format), m, r)) ==
           MinusculesAscii(sortie));
    if (SansRienASubstituer(format)) EXIGER(sortie == format);
}

void EprouverEntier(std::int64_t n, const std::string& separateur) {
    ParametresRegionaux r;
    r.SeparateurMilliers = "";
    EXIGER(FormaterEntier(n, r) == std::to_string(n));
    r.SeparateurMilliers = separateur;
    const std::string s = FormaterEntier(n, r);
    const std::string chiffres = std::to_string(n);
    const std::size_t nombre = chiffres.size() - (n < 0 ? 1 : 0);
    EXIGER(s.size() == chiffres.size() + separateur.size() * ((nombre - 1) / 3));
    if (!separateur.empty() && separateur.find_first_of("0123456789-") == std::string::npos) {
        std::string sans;
        for (std::size_t i = 0; i < s.size();) {
            if (s.compare(i, separateur.size(), separateur) == 0) {
                i += separateur.size();
            } else {
                sans += s[i++];
            }
        }
        EXIGER(sans == chiffres);
    }
}

void EprouverReel(double v, int decimales) {
    ParametresRegionaux r;
    r.SeparateurMilliers = "";
    r.SeparateurDecimal = ".";
    const std::string s = FormaterReel(v, decimales, r);
    if (std::isnan(v) || std::isinf(v)) {
        EXIGER(s == (std::isnan(v) ? "NAN" : v < 0 ? "-INF" : "INF"));
        return;
    }
    const int d = decimales < 0 ? 0 : decimales > 18 ? 18 : decimales;
    const std::size_t point = s.find('.');
    EXIGER(d == 0
               ? point == std::string::npos
               : point != std::string::npos && s.size() - point - 1 == static_cast<std::size_t>(d));
    EXIGER(s.find_first_not_of("-0123456789.") == std::string::npos);
    EXIGER(s.empty() || s[0] != '.');
    const double relu = std::strtod(s.c_str(), nullptr);
    // Un demi de la dernière unité gardée : 7e chiffre significatif ou dernière décimale.
    const double a = std::fabs(v);
    const double septieme = a > 0 ? std::pow(10.0, std::floor(std::log10(a)) - 6) : 0;
    const double unite = std::max(septieme, std::pow(10.0, -d));
    EXIGER(std::fabs(relu - v) <= 0.5 * unite * (1 + 1e-9) + a * 1e-15);
    if (s[0] == '-') EXIGER(v < 0 && relu != 0);
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    FuzzedDataProvider f(donnees, taille);
    DateHeure m;
    m.Annee = f.ConsumeIntegralInRange(1, 9999);
    m.Mois = f.ConsumeIntegralInRange(1, 12);
    m.Jour = f.ConsumeIntegralInRange(1, 31);
    m.Heure = f.ConsumeIntegralInRange(0, 23);
    m.Minute = f.ConsumeIntegralInRange(0, 59);
    m.Seconde = f.ConsumeIntegralInRange(0, 59);
    m.Milliseconde = f.ConsumeIntegralInRange(0, 999);
    m.JourSemaine = f.ConsumeIntegralInRange(1, 7);
    const std::int64_t entier = f.ConsumeIntegral<std::int64_t>();
    // Un réel quelconque (ses bits), ou un nombre décimal ordinaire.
    double reel;
    const std::uint64_t bits = f.ConsumeIntegral<std::uint64_t>();
    if (f.ConsumeBool()) {
        std::memcpy(&reel, &bits, sizeof reel);
    } else {
        reel = static_cast<double>(static_cast<std::int32_t>(bits)) /
               std::pow(10.0, f.ConsumeIntegralInRange(0, 12));
    }
    const int decimales = f.ConsumeIntegralInRange(-2, 20);
    ParametresRegionaux r;
    for (std::string* t :
         {&r.SeparateurMilliers, &r.SeparateurDecimal, &r.SeparateurDate, &r.SeparateurHeure,
          &r.FormatDateCourt, &r.FormatDateLong, &r.FormatHeureCourt, &r.FormatHeureLong,
          &r.TexteMatin, &r.TexteApresMidi})
        if (f.ConsumeBool()) *t = f.ConsumeRandomLengthString(255);
    const std::string format = f.ConsumeRandomLengthString(255);

    EprouverDate(format, m, r);
    EprouverEntier(entier, r.SeparateurMilliers);
    EprouverReel(reel, decimales);
    return 0;
}
