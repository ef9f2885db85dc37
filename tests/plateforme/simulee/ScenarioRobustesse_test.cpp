// Scénarios abîmés au hasard (graines fixes) : l'analyse ne lève rien ; elle
// rend une machine utilisable, ou un texte d'erreur qui nomme le scénario et
// une ligne.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "plateforme/simulee/Scenario.h"
#include "support/Fichiers.h"

namespace {

const std::string Dossier = std::string(MPX_FIXTURES) + "/../scenarios";

std::string Base() { return LireOctets(Dossier + "/windows31.ini"); }

// Replacement values for case 4 of Abimer, drawn without regard to the key, so a date may land on
// a size. 9223372036854775807 is the largest signed 64-bit integer and the next entry is one more;
// 4294968320 is 2^32 + 1024 and would pass for 1024 if cut to 32 bits.
const std::vector<std::string> Valeurs = {
    "",
    "0",
    "-1",
    "1",
    "255",
    "256",
    "65535",
    "65536",
    "9223372036854775807",
    "9223372036854775808",
    "-9223372036854775808",
    "99999999999999999999",
    "1e3",
    "0x10",
    "+5",
    "abc",
    "Oui",
    "non",
    "1024x768",
    "4294968320x768",
    "1024x-768",
    "1024x",
    "x768",
    "0x0",
    "100000x100000",
    "100001x1",
    "9999-12-31 23:59:59",
    "0000-01-01 00:00:00",
    "2000-02-29 12:00:00",
    "2001-02-29 12:00:00",
    "1996-11-23 24:00:00",
    "4294969292-11-23 10:41:37",
    "1996-11-23 10:41:37 plus",
    "3.10",
    "NT4",
    "98",
    "dur",
    "cederom",
    "absente",
    "memoire",
    "disquette",
    "reseau",
    "quoi",
    "\xC3\xA9t\xC3\xA9",
};
const std::vector<std::string> LignesPieges = {
    "[Rafraichissement 0]",
    "[Rafraichissement -1]",
    "[Rafraichissement 99999999999]",
    "[Rafraichissement 3]",
    "[Rafraichissement]",
    "[Unite c]",
    "[Unite ]",
    "[Unite CC]",
    "[Unite 1]",
    "[Machine",
    "[]",
    "[ Memoire ]",
    "Memoire.Libre=1",
    ".=1",
    "Unite Z.Sorte=dur",
    "Machine.Depart=x",
    "=",
    "Configuration=",
    "WinIni=.",
    "Configuration=absent.ini",
    "Configuration=alerte-ressources.Moniplex.ini",
    "Sorte=absente",
    "Prete=Non",
    "# commentaire",
};

// Applies one to five random changes to the lines of base, then joins them again. A seed is sure
// to replay its text within one build, but not across toolchains: the library decides how
// uniform_int_distribution maps the engine's output, and the compiler decides which of the two
// draws in an insert call comes first.
std::string Abimer(const std::string& base, unsigned graine) {
    std::mt19937 alea(graine);
    // Gives an index from 0 to n - 1. n must be at least 1, since 0 - 1 wraps to the largest
    // size_t; draws that may equal the size therefore pass size() + 1.
    auto tirer = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(alea);
    };
    std::vector<std::string> lignes;
    std::istringstream flux(base);
    for (std::string l; std::getline(flux, l);) lignes.push_back(l);
    for (std::size_t m = 1 + tirer(5); m > 0 && !lignes.empty(); --m) {
        // This reference dies with the first erase or insert on lignes, so no case touches it
        // afterwards.
        std::string& l = lignes[tirer(lignes.size())];
        switch (tirer(7)) {
        case 0: lignes.erase(lignes.begin() + static_cast<long>(tirer(lignes.size()))); break;
        // The copied line is itself an element of the vector being shifted, which vector::insert
        // has to support for a single value.
        case 1: lignes.insert(lignes.begin() + static_cast<long>(tirer(lignes.size())), l); break;
        case 2: std::swap(l, lignes[tirer(lignes.size())]); break;
        case 3: {   // octets bruts : NUL, CR, signes de la syntaxe, UTF-8 coupé
            const char pieges[] = {'\0', '\r', '=', '[', ']', '.', ';', ' ', 'x', '-', '\xC3'};
            for (std::size_t k = 1 + tirer(3); k > 0; --k)
                l.insert(l.begin() + static_cast<long>(tirer(l.size() + 1)),
                         pieges[tirer(sizeof pieges)]);
            break;
        }
        case 4: {
            // Key and sign stay: in Ecran=800x600 the sign is at 5, so the first 6 characters are
            // kept before the new value. A line without a sign is left as it is.
            std::size_t egal = l.find('=');
            if (egal != std::string::npos)
                l = l.substr(0, egal + 1) + Valeurs[tirer(Valeurs.size())];
            break;
        }
        // The drawn length never exceeds the current one, so resize cuts and does not pad.
        case 5: l.resize(tirer(l.size() + 1)); break;
        default:
            lignes.insert(lignes.begin() + static_cast<long>(tirer(lignes.size() + 1)),
                          LignesPieges[tirer(LignesPieges.size())]);
            break;
        }
    }
    std::string r;
    for (const auto& l : lignes) r += l + "\n";
    return r;
}

}   // namespace

TEST(RobustesseScenario, RendUneMachineOuUneErreurQuiNommeSaLigne) {
    const std::string base = Base();
    // With an empty base Abimer has no line to change and would return an empty text for all 600
    // seeds.
    ASSERT_FALSE(base.empty());
    const std::regex forme("^Scénario « essai\\.ini », ligne [1-9][0-9]* : .+");
    int machines = 0;
    for (unsigned graine = 1; graine <= 600; ++graine) {
        const std::string texte = Abimer(base, graine);
        std::string erreur;
        std::unique_ptr<PlateformeScenario> p;
        ASSERT_NO_THROW(p = AnalyserScenario(texte, "essai.ini", Dossier, erreur)) << graine << "\n"
                                                                                   << texte;
        if (!p) {
            EXPECT_TRUE(std::regex_search(erreur, forme)) << graine << " : " << erreur << "\n"
                                                          << texte;
            continue;
        }
        ++machines;
        // A success must leave no error text. The block below then calls GetFreeSpace as many
        // times as the highest planned refresh, 3 for a last key of 3, but stops at 20 so that a
        // huge number does not stretch the loop.
        EXPECT_EQ(erreur, "") << graine;
        // La machine rendue sert : horloge, et chaque rafraîchissement prévu.
        EXPECT_NO_THROW({
            p->Horloge().Maintenant();
            const int dernier = p->Changements.empty() ? 1 : p->Changements.rbegin()->first;
            for (int k = 0; k < std::min(dernier, 20); ++k) p->Memoire().GetFreeSpace();
        }) << graine
           << "\n"
           << texte;
    }
    // Les deux issues sont éprouvées.
    EXPECT_GT(machines, 50);
    // At most 549 machines leave at least 51 errors out of 600, matching the 51 machines required
    // above.
    EXPECT_LT(machines, 550);
}

// Un nombre trop grand pour un int était tronqué en un autre et accepté ;
// un répertoire nommé comme fichier se lisait vide.
TEST(RobustesseScenario, NombresTropGrandsEtRepertoireRefuses) {
    struct Cas {
        const char* texte;
        const char* attendu;
    };
    // 4294967396 is 2^32 + 100 and 4294969292 is 2^32 + 1996: cut to 32 bits they would read as a
    // plausible width and year, so the range has to be checked before narrowing.
    const Cas cas[] = {
        {"[Machine]\nEcran=4294967396x768\n", "ligne 2 : taille d'écran « 4294967396x768 »"},
        {"[Machine]\nDepart=4294969292-11-23 10:41:37\n", "ligne 2 : heure de départ"},
        {"[Machine]\nDepart=1996-11-23 10:41:37x\n", "ligne 2 : heure de départ"},
        {"[Machine]\nConfiguration=\n", "ligne 2 : fichier"},
        {"[Machine]\nWinIni=.\n", "ligne 2 : fichier"},
    };
    for (const auto& c : cas) {
        std::string erreur;
        EXPECT_FALSE(AnalyserScenario(c.texte, "essai.ini", Dossier, erreur)) << c.texte;
        EXPECT_NE(erreur.find(c.attendu), std::string::npos) << erreur;
    }
    std::string erreur;
    auto p = AnalyserScenario("[Machine]\nEcran=800x600\nDepart=1996-11-23\t10:41:37\n",
                              "essai.ini", Dossier, erreur);
    ASSERT_TRUE(p) << erreur;
    EXPECT_EQ(p->Ecran().Taille()->Largeur, 800);
    EXPECT_EQ(p->Horloge().Maintenant().Minute, 41);
}

// Partie du dernier jour de l'an 9999, l'horloge s'y arrête au lieu de lever.
TEST(RobustesseScenario, HorlogeArreteeALaFinDeLAn9999) {
    std::string erreur;
    auto p = AnalyserScenario("[Machine]\nDepart=9999-12-31 23:59:59\n", "essai.ini", Dossier,
                              erreur);
    ASSERT_TRUE(p) << erreur;
    // One hour in milliseconds, which from 23:59:59 would run past midnight into the year 10000.
    p->AvanceMs = 3600 * 1000;
    DateHeure d;
    ASSERT_NO_THROW(d = p->Horloge().Maintenant());
    EXPECT_EQ(d.Annee, 9999);
    EXPECT_EQ(d.Seconde, 59);
}
