// Moteur INI mis à l'épreuve de suites d'opérations tirées au hasard
// (graines fixes), comparé après chaque pas à un modèle naïf : une simple
// liste de lignes, relue en entier à chaque opération. Le moteur, lui,
// tient des groupes par section, un index et des tombes : toute divergence
// trahit une faute de l'un des deux.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "plateforme/commun/Cp1252.h"
#include "plateforme/commun/FichierIni.h"
#include "support/ModeleIni.h"

namespace {
// Petit alphabet en octets 1252 : casses mêlées, lettres accentuées (le
// moteur prend chaque octet isolé pour son caractère 1252).
const std::vector<std::string> Sections = {"S",        "s",        " S ", "S\xE9", "S\xC9",
                                           "\x8Cuvre", "\x9Cuvre", "T",   "[S",    "U"};
// Ÿ (0x9F) and ÿ (0xFF) form a case pair in 1252 whose codes are 0x60 apart, while É (0xC9) and é
// (0xE9) are 0x20 apart. Folding by one fixed offset would miss the first pair.
const std::vector<std::string> Cles = {"K",    "k",    " K ", "Cl\xE9", "CL\xC9",
                                       "\x9F", "\xFF", "A",   "b"};
// Values that are easily altered when read back: outer spaces, quotes, a lone quote, CRs inside or
// at the end. None holds a \n, which would cut the line in two.
const std::vector<std::string> Valeurs = {"",          "v",  "1",  " a ", "\"q\"", "x=y",  "a\rb",
                                          "\xE9t\xE9", "\"", ";c", "[z]", "a\r",   "\"\"", "  "};
// Lignes de départ : valides, douteuses et franchement abîmées.
const std::vector<std::string> LignesDeDepart = {"[S]",
                                                 "[s]",
                                                 " [ S\xE9 ] suite",
                                                 "[S\xC9]",
                                                 "[\x8Cuvre]",
                                                 "[T]",
                                                 "[[S]]",
                                                 "[]",
                                                 "[U",
                                                 "K=1",
                                                 " k = 2 ",
                                                 "CL\xE9=\"x\"",
                                                 "Cl\xC9 =  \" y \" ",
                                                 "A=",
                                                 "b==",
                                                 "\x9F=ygrec",
                                                 "=sans cle",
                                                 "sans egal",
                                                 "; K=commentaire",
                                                 "  ;A=3",
                                                 "",
                                                 "   ",
                                                 "\t",
                                                 "\r",
                                                 std::string("\x01\xFF\x00\x80", 4),
                                                 "K",
                                                 "[T]=1",
                                                 "A=a\rb",
                                                 "K=\"",
                                                 "\xFF=minuscule"};
// Drawn anew for each line, so a single text can mix them.
const std::vector<std::string> Fins = {"\n", "\r\n", "\r\r\n"};

// The result refers into v, so v must outlive it. v must also hold at least one element: on an
// empty vector, size() - 1 would wrap to the largest size_t.
template <typename T>
const T& Tirer(std::mt19937& alea, const std::vector<T>& v) {
    return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(alea)];
}

// Un gros fichier a assez d'en-têtes en double pour que leurs tombes soient tassées.
std::string TexteDeDepart(std::mt19937& alea, bool gros) {
    // Zero lines is a possible draw for a small text, so the empty file is covered too.
    const int n = gros ? std::uniform_int_distribution<int>(90, 130)(alea)
                       : std::uniform_int_distribution<int>(0, 20)(alea);
    std::string t;
    for (int i = 0; i < n; ++i) {
        t += gros && i % 4 ? "[" + Tirer(alea, Sections) + "]" : Tirer(alea, LignesDeDepart);
        t += Tirer(alea, Fins);
    }
    // Dernière ligne : sans fin, avec un CR seul, ou normale.
    switch (std::uniform_int_distribution<int>(0, 3)(alea)) {
    case 0: t += Tirer(alea, LignesDeDepart); break;
    case 1: t += Tirer(alea, LignesDeDepart) + "\r"; break;
    // Draws 2 and 3 add nothing: about half the texts keep the full line end written by the loop,
    // or stay empty when n is 0.
    default: break;
    }
    return t;
}

std::string Visible(const std::string& s) {
    std::ostringstream o;
    // With a signed char, bytes from 0x80 up would be negative: they would pass the c < 0x20 test
    // and 0xE9 would print as ffffffe9 instead of e9.
    for (unsigned char c : s) {
        if (c == '\n') o << "\\n";
        else if (c == '\r') o << "\\r";
        else if (c < 0x20 || c >= 0x7F) o << "\\x" << std::hex << int(c) << std::dec;
        else o << c;
    }
    return o.str();
}

// Ce que le moteur rend d'une lecture du modèle (octets 1252) : de l'UTF-8.
std::optional<std::string> EnUtf8(const std::optional<std::string>& octets) {
    if (!octets) return octets;
    return Cp1252VersUtf8(*octets);
}

// Toutes les lectures de l'alphabet, du modèle une fois, comparées au moteur.
using Lectures = std::vector<std::optional<std::string>>;
Lectures LecturesDe(const ModeleIni& m) {
    Lectures r;
    for (const auto& s : Sections)
        for (const auto& c : Cles) r.push_back(EnUtf8(m.Lire(s, c)));
    return r;
}

::testing::AssertionResult MemesLectures(const FichierIni& ini, const Lectures& attendues) {
    std::size_t i = 0;
    for (const auto& s : Sections)
        for (const auto& c : Cles) {
            const auto lue = ini.Lire(s, c);
            const auto& attendue = attendues[i++];
            // The optionals are compared, not their text: an absent key and a key with an empty
            // value count as different.
            if (lue != attendue)
                return ::testing::AssertionFailure()
                       << "Lire(" << Visible(s) << ", " << Visible(c) << ") : moteur "
                       << Visible(lue.value_or("<absent>")) << ", modèle "
                       << Visible(attendue.value_or("<absent>"));
        }
    return ::testing::AssertionSuccess();
}
}   // namespace

TEST(FichierIniProprietes, SuitesAleatoiresCommeLeModeleNaif) {
    for (unsigned graine = 1; graine <= 60; ++graine) {
        std::mt19937 alea(graine);
        const bool gros = graine % 4 == 0;
        const std::string depart = TexteDeDepart(alea, gros);
        FichierIni ini = FichierIni::Analyser(depart);
        ModeleIni modele(depart);
        ASSERT_EQ(ini.Serialiser(), depart) << "graine " << graine;
        std::string journal = "départ " + Visible(depart) + "\n";
        // Sur un gros fichier, moins de pas, plus de sections ôtées.
        std::discrete_distribution<int> operation =
            gros ? std::discrete_distribution<int>{3, 1, 3, 1, 1}
                 : std::discrete_distribution<int>{4, 2, 1, 1, 2};
        for (int pas = 0; pas < (gros ? 40 : 80); ++pas) {
            const std::string& s = Tirer(alea, Sections);
            const std::string& c = Tirer(alea, Cles);
            const std::string& v = Tirer(alea, Valeurs);
            const std::string avant = modele.Octets();
            bool change = false, lecture = false;
            switch (operation(alea)) {
            case 0:
                journal += "Ecrire " + Visible(s) + " " + Visible(c) + " " + Visible(v) + "\n";
                change = ini.Ecrire(s, c, v);
                modele.Ecrire(s, c, v);
                break;
            case 1:
                journal += "SupprimerCle " + Visible(s) + " " + Visible(c) + "\n";
                change = ini.SupprimerCle(s, c);
                modele.SupprimerCle(s, c);
                break;
            case 2:
                journal += "SupprimerSection " + Visible(s) + "\n";
                change = ini.SupprimerSection(s);
                modele.SupprimerSection(s);
                break;
            case 3:
                // Relu du disque : l'index rebâti doit valoir l'index tenu.
                journal += "Relire\n";
                ini = FichierIni::Analyser(ini.Serialiser());
                break;
            default:
                journal += "Lire " + Visible(s) + " " + Visible(c) + "\n";
                lecture = true;
                break;
            }
            const std::string octets = ini.Serialiser();
            ASSERT_TRUE(octets == modele.Octets())
                << "graine " << graine << ", pas " << pas << "\nmoteur " << Visible(octets)
                << "\nmodèle " << Visible(modele.Octets()) << "\n"
                << journal;
            ASSERT_EQ(change, octets != avant) << "graine " << graine << "\n" << journal;
            if (!change && lecture) {
                ASSERT_EQ(ini.Lire(s, c), EnUtf8(modele.Lire(s, c))) << "graine " << graine << "\n"
                                                                     << journal;
                continue;   // rien n'a bougé : les autres lectures sont déjà vérifiées
            }
            const Lectures attendues = LecturesDe(modele);
            ASSERT_TRUE(MemesLectures(ini, attendues)) << "graine " << graine << "\n" << journal;
            // Ce qui est écrit se relit pareil une fois sur le disque.
            ASSERT_TRUE(MemesLectures(FichierIni::Analyser(octets), attendues))
                << "relu, graine " << graine << "\n"
                << journal;
        }
    }
}
