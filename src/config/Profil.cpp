/*
 * Reads and writes yes/no values, integers, texts and paths in the configuration file through
 * IProfils. A read fetches a text of limited length, with the default passed along as text, and
 * then interprets it; a malformed integer or one out of bounds throws ErreurConfiguration. Writes
 * go through the same interface, and LotProfils groups them into a batch that is closed exactly
 * once.
 */
#include "config/Profil.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "plateforme/Plateforme.h"

namespace {
// Tailles des tampons de lecture : 19 caractères utiles pour oui/non et les
// entiers, 249 pour les textes.
constexpr std::size_t TamponCourt = 20;
constexpr std::size_t TamponTexte = 250;

std::string MajusculesAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

int ValeurHexa(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}   // namespace

void ErreurEntierIncorrect(const std::string& valeur) {
    throw ErreurConfiguration("'" + valeur + "' n'est pas une valeur entière correcte");
}

void ErreurEtendue() { throw ErreurConfiguration("Erreur de vérification d'étendue"); }

bool InterpreterOuiNon(const std::string& valeur) {
    // Only the first 19 characters count, as when reading from the file. Anything but "oui" or
    // "true", in any ASCII case, is false, including "1" and an empty value.
    std::string v = MajusculesAscii(valeur.substr(0, TamponCourt - 1));
    return v == "OUI" || v == "TRUE";
}

std::int32_t InterpreterEntier(const std::string& valeur) {
    std::size_t i = 0;
    while (i < valeur.size() && (valeur[i] == ' ' || valeur[i] == '\t')) ++i;
    bool negatif = false;
    if (i < valeur.size() && (valeur[i] == '+' || valeur[i] == '-')) negatif = valeur[i++] == '-';
    // The sign comes before the $, so "-$10" gives -16.
    bool hexa = i < valeur.size() && valeur[i] == '$';
    if (hexa) ++i;
    // An empty value, a lone sign and a lone $ are refused here, since the loop below would take
    // them for 0.
    if (i == valeur.size()) ErreurEntierIncorrect(valeur);
    // Décimal : le résultat doit tenir en 32 bits signés. Hexadécimal : 32
    // bits au plus, relus comme un entier signé ($FFFFFFFF vaut -1).
    std::uint64_t n = 0;
    for (; i < valeur.size(); ++i) {
        int chiffre = hexa ? ValeurHexa(valeur[i])
                           : (valeur[i] >= '0' && valeur[i] <= '9' ? valeur[i] - '0' : -1);
        if (chiffre < 0) ErreurEntierIncorrect(valeur);
        n = n * (hexa ? 16 : 10) + static_cast<std::uint64_t>(chiffre);
        // Checking after each digit keeps n within 32 bits, so the next multiplication cannot
        // overflow 64 bits however long the text is. A trailing space is refused just above, as it
        // is no digit.
        if (n > 0xFFFFFFFFull) ErreurEntierIncorrect(valeur);
    }
    std::int64_t r;
    if (hexa) {
        r = static_cast<std::int32_t>(static_cast<std::uint32_t>(n));
        if (negatif) r = -r;
        if (r > INT32_MAX) ErreurEntierIncorrect(valeur);   // -$80000000
    } else {
        r = negatif ? -static_cast<std::int64_t>(n) : static_cast<std::int64_t>(n);
        // The range is tested with the sign applied, so -2147483648 is accepted and 2147483648
        // refused.
        if (r < INT32_MIN || r > INT32_MAX) ErreurEntierIncorrect(valeur);
    }
    return static_cast<std::int32_t>(r);
}

bool LireOuiNon(IProfils& p, const std::string& section, const std::string& cle,
                const std::string& defaut) {
    return InterpreterOuiNon(
        p.GetPrivateProfileString(section, cle, defaut, TamponCourt, FichierConfiguration));
}

std::int32_t LireEntier(IProfils& p, const std::string& section, const std::string& cle,
                        std::int32_t defaut) {
    std::string v = p.GetPrivateProfileString(section, cle, std::to_string(defaut), TamponCourt,
                                              FichierConfiguration);
    // A key present but empty gives 0, not the default; without this line InterpreterEntier would
    // throw.
    if (v.empty()) return 0;
    return InterpreterEntier(v);
}

std::int32_t LireEntierBorne(IProfils& p, const std::string& section, const std::string& cle,
                             std::int32_t defaut, std::int32_t min, std::int32_t max) {
    std::int32_t v = LireEntier(p, section, cle, defaut);
    // Both bounds are allowed, and a value outside them is refused rather than clamped. The
    // default is checked too, so it must lie within the bounds.
    if (v < min || v > max) ErreurEtendue();
    return v;
}

std::string LireTexte(IProfils& p, const std::string& section, const std::string& cle,
                      const std::string& defaut) {
    return p.GetPrivateProfileString(section, cle, defaut, TamponTexte, FichierConfiguration);
}

std::string LireChemin(IProfils& p, const std::string& section, const std::string& cle,
                       const std::string& defaut, std::size_t longueur) {
    // One more character is asked for the terminator, and the buffer never falls below that of
    // ordinary texts: a length of 100 gives 250, a length of 300 gives 301.
    return p.GetPrivateProfileString(section, cle, defaut, std::max(longueur + 1, TamponTexte),
                                     FichierConfiguration);
}

void EcrireOuiNon(IProfils& p, const std::string& section, const std::string& cle, bool valeur) {
    p.WritePrivateProfileString(section, cle, std::string(valeur ? "Oui" : "Non"),
                                FichierConfiguration);
}

void EcrireEntier(IProfils& p, const std::string& section, const std::string& cle,
                  std::int32_t valeur) {
    p.WritePrivateProfileString(section, cle, std::to_string(valeur), FichierConfiguration);
}

void EcrireTexte(IProfils& p, const std::string& section, const std::string& cle,
                 const std::string& valeur) {
    // An empty key removes the whole section, following the Windows convention for a null key.
    // SupprimerSection relies on it, and a caller must not pass an empty key by accident.
    if (cle.empty())
        p.WritePrivateProfileString(section, std::nullopt, std::nullopt, FichierConfiguration);
    else p.WritePrivateProfileString(section, cle, valeur, FichierConfiguration);
}

void SupprimerSection(IProfils& p, const std::string& section) { EcrireTexte(p, section, "", ""); }

std::string SectionNumerotee(const char* prefixe, std::size_t n) {
    return prefixe + std::to_string(n);
}

LotProfils::LotProfils(IProfils& p) : p_(p) { p_.DebuterLot(); }

LotProfils::~LotProfils() {
    // This closes the batch when the scope is left early, by an exception for example. The result
    // is lost here, so code that needs to know whether the batch succeeded must call Terminer.
    if (!fini_) p_.TerminerLot();
}

bool LotProfils::Terminer() {
    // The flag is set before the call, so that if TerminerLot throws, the destructor does not
    // close the batch a second time.
    fini_ = true;
    return p_.TerminerLot();
}

// Separators and lower-case letters are skipped, while order and duplicates are kept: "C:, d, E"
// gives C and E.
std::vector<char> LireListeDisques(const std::string& valeur) {
    std::vector<char> lettres;
    for (char c : valeur)
        if (c >= 'A' && c <= 'Z') lettres.push_back(c);
    return lettres;
}
