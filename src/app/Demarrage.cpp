/*
 * Runs the start-up steps that come before any main window and builds the title and "about" text
 * kept in the shared state. Credits are stored as XORed bytes with a hash of their clear text,
 * both computed at compile time; at run time they are decoded, checked against the hash, cut to
 * their widths and joined into the text. Demarrer prepares the 32-bit bridge, then asks for the
 * single instance, then fills in the texts, and the first step that fails decides the result.
 * CodeSortie turns that result into the process exit code.
 */
#include "app/Demarrage.h"

#include <array>
#include <cstddef>
#include <iostream>

#include "config/Etat.h"
#include "pont/Pont32.h"
#include "socle/BoiteMessage.h"
#include "socle/Textes.h"

namespace {
// The key byte depends only on the position, so a text must be processed from its first byte.
// Position 0 gives 0x5A ^ 0x0B = 0x51, and position 1 gives 0x5A ^ 0x30 = 0x6A.
constexpr unsigned char Cle(std::size_t i) {
    return static_cast<unsigned char>(0x5A ^ ((i * 37 + 11) & 0xFF));
}

constexpr std::uint32_t Empreinte(const char* texte, std::size_t n) {
    std::uint32_t h = 2166136261u;   // FNV-1a
    for (std::size_t i = 0; i < n; ++i) {
        // Going through unsigned char keeps accented UTF-8 bytes in 128..255. Where char is
        // signed, they would otherwise be sign-extended and change the upper bits of the hash.
        h ^= static_cast<unsigned char>(texte[i]);
        h *= 16777619u;
    }
    return h;
}

template <std::size_t N>
struct CreditRange {
    // N counts the literal's terminating zero, which is not stored. Texte() therefore passes the
    // size explicitly, as an encoded byte may itself be zero.
    std::array<char, N - 1> Octets;
    std::uint32_t Empreinte;

    std::string Texte() const { return std::string(Octets.data(), Octets.size()); }
};

// Calculé à la compilation : le texte clair n'est pas émis dans le programme.
template <std::size_t N>
consteval CreditRange<N> Ranger(const char (&clair)[N]) {
    CreditRange<N> r{};
    for (std::size_t i = 0; i + 1 < N; ++i)
        r.Octets[i] = static_cast<char>(static_cast<unsigned char>(clair[i]) ^ Cle(i));
    // The hash covers the clear text, not the stored bytes, so a reader has to decode before it
    // can compare.
    r.Empreinte = Empreinte(clair, N - 1);
    return r;
}

constexpr auto Credit1 = Ranger("Moniplex");
#ifndef MONIPLEX_VERSION
#error "MONIPLEX_VERSION : la version du projet, posée par CMake"
#endif
// La version est celle du projet : le texte « à propos » ne ment pas.
constexpr auto Credit2 = Ranger("Moniplex " MONIPLEX_VERSION ", tableau de bord");
constexpr auto Credit3 = Ranger("- Écrit par l'équipe du projet Moniplex");
constexpr auto Credit4 = Ranger("moniplex.example");

// Largeurs déclarées des quatre crédits.
constexpr std::size_t Largeur1 = 255, Largeur2 = 40, Largeur3 = 60, Largeur4 = 40;
constexpr char RetourChariot = '\r';
}   // namespace

std::string BrouillerCredit(const std::string& clair) {
    std::string r = clair;
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<char>(static_cast<unsigned char>(r[i]) ^ Cle(i));
    return r;
}

std::uint32_t EmpreinteCredit(const std::string& clair) {
    return Empreinte(clair.data(), clair.size());
}

// Decodes first, then hashes the result. The caller gets either the exact clear text or nothing,
// never a partly decoded one.
std::optional<std::string> DesembrouillerCredit(const std::string& octets,
                                                std::uint32_t empreinte) {
    // Le brouillage est son propre inverse.
    std::string clair = BrouillerCredit(octets);
    if (EmpreinteCredit(clair) != empreinte) return std::nullopt;
    return clair;
}

bool LireCredits(Credits& credits) {
    auto c1 = DesembrouillerCredit(Credit1.Texte(), Credit1.Empreinte);
    auto c2 = DesembrouillerCredit(Credit2.Texte(), Credit2.Empreinte);
    auto c3 = DesembrouillerCredit(Credit3.Texte(), Credit3.Empreinte);
    auto c4 = DesembrouillerCredit(Credit4.Texte(), Credit4.Empreinte);
    // All four credits are checked before the first assignment, so on failure the caller's
    // structure is left untouched.
    if (!c1 || !c2 || !c3 || !c4) return false;
    credits.Credit1 = CouperTexte(*c1, Largeur1);
    credits.Credit2 = CouperTexte(*c2, Largeur2);
    credits.Credit3 = CouperTexte(*c3, Largeur3);
    credits.Credit4 = CouperTexte(*c4, Largeur4);
    return true;
}

// Lines are separated by a lone carriage return, which the Qt interface turns into a line feed for
// display. The credits are cut again here because a caller may pass a structure that LireCredits
// did not fill.
std::string ComposerTexteAPropos(const Credits& credits, const std::string& versionWindows) {
    std::string t = CouperTexte(credits.Credit2, Largeur2);
    t += RetourChariot;
    t += "- Compilé pour Windows ";
    t += "16/32 bits";
    t += " le ";
    t += "23 Novembre 1996";
    t += RetourChariot;
    t += "- Système : ";
    t += versionWindows;
    t += RetourChariot;
    t += CouperTexte(credits.Credit3, Largeur3);
    t += RetourChariot;
    t += "- Download gratuit sur ";
    t += CouperTexte(credits.Credit4, Largeur4);
    return TexteCourt(t);
}

std::string DateCompilationFrancaise(const char* date) {
    static constexpr const char* Anglais[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static constexpr const char* Francais[] = {"janvier",   "février", "mars",     "avril",
                                               "mai",       "juin",    "juillet",  "août",
                                               "septembre", "octobre", "novembre", "décembre"};
    // A null pointer becomes an empty string, which fails the length test below and is returned as
    // is. An unknown month also gives the input back unchanged.
    const std::string d = date ? date : "";
    // « Mmm jj aaaa », le jour complété d'un blanc.
    if (d.size() != 11) return d;
    for (std::size_t m = 0; m < 12; ++m) {
        if (d.compare(0, 3, Anglais[m]) != 0) continue;
        // For "Jan  2 2027", the two characters at position 4 are " 2"; dropping the blank gives
        // "2", and the year is read at position 7, hence "2 janvier 2027".
        std::string jour = d.substr(4, 2);
        if (jour[0] == ' ') jour.erase(0, 1);
        return jour + " " + Francais[m] + " " + d.substr(7, 4);
    }
    return d;
}

std::string ComposerTexteAProposLinux(const Credits& credits, const std::string& systeme,
                                      const std::string& dateCompilation) {
    std::string t = CouperTexte(credits.Credit2, Largeur2);
    t += RetourChariot;
    t += "- Compilé le " + dateCompilation;
    t += RetourChariot;
    t += "- Système : " + systeme;
    t += RetourChariot;
    t += CouperTexte(credits.Credit3, Largeur3);
    t += RetourChariot;
    t += "- ";
    t += TexteLicence;
    t += RetourChariot;
    t += "- ";
    t += CouperTexte(credits.Credit4, Largeur4);
    return TexteCourt(t);
}

bool PreparerTextes(TEtat& etat) {
    Credits credits;
    // On failure neither text in the state is modified. __DATE__, used below, is the day this
    // source was last compiled, not the day the program was linked.
    if (!LireCredits(credits)) return false;
    etat.TitreProgramme = credits.Credit1;
    // Sur l'hôte Linux, ni Windows 16/32 bits ni 1996 : ce qui est vrai ici.
    etat.TexteAPropos = etat.P.Usages().BureauLinux
                            ? ComposerTexteAProposLinux(credits, TexteVersionWindows(etat),
                                                        DateCompilationFrancaise(__DATE__))
                            : ComposerTexteAPropos(credits, TexteVersionWindows(etat));
    return true;
}

IssueDemarrage Demarrer(TEtat& etat) { return Demarrer(etat, std::cerr); }

IssueDemarrage Demarrer(TEtat& etat, std::ostream& erreurs) {
    // The instance check comes before the texts are prepared, so the two refusal boxes below rely
    // on fixed strings rather than on anything PreparerTextes fills in.
    InitialiserPont32(etat);
    PreparerFonctions32(etat);
    const ResultatInstance instance = etat.P.Instance().AcquerirInstanceUnique();
    if (instance.Issue == IssueInstance::DejaLancee) {
        // Le programme ne joue aucun son à lui.
        BoiteMessage(etat, TexteDejaLance, TitreDejaLance, Boite::OK | Boite::IconeExclamation, 0);
        return IssueDemarrage::DejaLance;
    }
    if (instance.Issue == IssueInstance::Impossible) {
        // Mieux vaut ne pas démarrer que tourner deux fois sans le savoir.
        // Lancé depuis le menu du bureau, personne ne lit la sortie d'erreur :
        // le refus se montre aussi dans une boîte.
        const std::string texte = "Moniplex ne peut pas démarrer : " + instance.Raison + ".";
        // Written and flushed before the box opens, because the box returns only once a button is
        // pressed; the reason is thus already readable on the stream while it waits.
        erreurs << texte << "\n" << std::flush;
        BoiteMessage(etat, texte, TitreDemarrageImpossible, Boite::OK | Boite::IconeArret, 0);
        return IssueDemarrage::VerrouImpossible;
    }
    if (!PreparerTextes(etat)) return IssueDemarrage::CreditsAlteres;
    return IssueDemarrage::Continuer;
}

// An instance already running and damaged credits both end with 0; only an unusable lock reports a
// failure to the calling shell.
int CodeSortie(IssueDemarrage issue) { return issue == IssueDemarrage::VerrouImpossible ? 1 : 0; }
