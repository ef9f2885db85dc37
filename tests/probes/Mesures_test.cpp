/*
 * Checks the memory readings, their texts and their percentages on a simulated machine. The text
 * functions read the free memory, store it in mesures and format it; the percentage functions then
 * divide that stored value by a total read afresh. A text call, or a direct write to mesures, must
 * therefore come before a percentage is asked for.
 */
#include <gtest/gtest.h>

#include "plateforme/simulee/PlateformeSimulee.h"
#include "probes/Mesures.h"
#include "socle/Erreurs.h"

namespace {
class Mesures : public ::testing::Test {
protected:
    PlateformeSimulee p;
    MemoireSimulee& m = p.memoireSimulee;
    int mode = 1;
    TDernieresMesures mesures;
};
}   // namespace

// Mode 1 counts bytes, 2 Ko and 3 Mo. Only bytes have a singular, used for every value below 2, so
// 0 and -5 take it too.
TEST_F(Mesures, TexteDeLaMemoireLibreSelonLeMode) {
    struct Cas {
        int mode;
        std::int64_t n;
        const char* attendu;
    };
    const Cas cas[] = {
        {1, 1, "1 octet libre"},
        {1, 0, "0 octet libre"},
        {1, -5, "-5 octet libre"},
        {1, 2, "2 octets libres"},
        {1, 1234567, "1 234 567 octets libres"},
        {2, 1536, "1,50 Ko libres"},
        {2, 16000000, "15 625,00 Ko libres"},
        {2, 0, "0,00 Ko libres"},
        {3, 524288, "0,50 Mo libres"},
        {3, 8LL * 1024 * 1024 * 1024, "8 192,00 Mo libres"},   // plus de 2 Gio
    };
    for (const Cas& c : cas) {
        mode = c.mode;
        m.MemoireLibre = c.n;
        EXPECT_EQ(TexteMemoireLibre(p, mode, mesures), c.attendu) << c.mode << " " << c.n;
        EXPECT_EQ(mesures.MemoireLibre, c.n);
    }
}

// 18 Go libres en Ko : l'ancien programme gardait 7 chiffres (arrondi à la
// dizaine de Ko, donc une lecture fausse) ; sur un bureau d'aujourd'hui,
// chaque chiffre est gardé.
TEST_F(Mesures, GrandeMemoireEnKoArrondieA7ChiffresOuExacte) {
    // Seven significant digits turn 18 874 373,5 into 18 874 370; the Linux usages set below keep
    // them all.
    const std::int64_t n = 18'874'373LL * 1024 + 512;   // 18 874 373,5 Ko
    m.MemoireLibre = n;
    mode = 2;
    EXPECT_EQ(TexteMemoireLibre(p, mode, mesures), "18 874 370,00 Ko libres");
    p.Usages() = Usages::Linux();
    EXPECT_EQ(TexteMemoireLibre(p, mode, mesures), "18 874 373,50 Ko libres");
    mode = 3;
    // The remainder is 241172 / 1048576 = 0,23 Mo, so both decimals must survive next to eleven
    // whole digits.
    m.MemoireLibre = 12'345'678'901LL * 1048576 + 241'172;   // plus de 10 Po, en Mo
    EXPECT_EQ(TexteMemoireLibre(p, mode, mesures), "12 345 678 901,23 Mo libres");
}

TEST_F(Mesures, MemoirePhysiqueRempliePourToutMode) {
    m.Info.PagesLibres = 0;
    for (int mode : {1, 2, 3}) {
        mode = mode;
        EXPECT_EQ(TexteMemoirePhysique(p, mode, mesures), "Mémoire physique remplie");
        EXPECT_EQ(mesures.MemoirePhysiqueLibre, 0);
    }
    // A single free page is enough to leave the "remplie" text: 4096 / 1024 = 4,00 Ko.
    m.Info.PagesLibres = 1;
    m.Info.TaillePage = 4096;
    mode = 2;
    EXPECT_EQ(TexteMemoirePhysique(p, mode, mesures), "4,00 Ko libres");
}

TEST_F(Mesures, TotauxEnPagesFoisTaille) {
    // The fields are physical pages, free pages, swap pages and page size. The overall total adds
    // swap before multiplying: 2560 * 4096.
    m.Info = InfoMemoire{2048, 1024, 512, 4096};
    EXPECT_EQ(LireMemoireTotale(m), (2048 + 512) * 4096);
    EXPECT_EQ(LireMemoirePhysiqueTotale(m), 2048 * 4096);
    EXPECT_EQ(LireMemoirePhysiqueLibre(m), 1024 * 4096);
    // 64 Gio de mémoire : élargi, jamais écrêté.
    m.Info = InfoMemoire{16 * 1024 * 1024, 0, 0, 4096};
    EXPECT_EQ(LireMemoirePhysiqueTotale(m), 64LL * 1024 * 1024 * 1024);
}

TEST_F(Mesures, DebordementEstUneErreurDExecution) {
    // 2^62 pages of 2^12 bytes make 2^74, too large for the product.
    m.Info = InfoMemoire{1ULL << 62, 1ULL << 62, 0, 4096};
    EXPECT_THROW(LireMemoirePhysiqueTotale(m), ErreurExecution);
    EXPECT_THROW(LireMemoirePhysiqueLibre(m), ErreurExecution);
    m.Info = InfoMemoire{~0ULL, 0, 0, 1};   // au-delà de l'étendue signée
    EXPECT_THROW(LireMemoirePhysiqueTotale(m), ErreurExecution);
    // Here the sum is at fault: 2^62 + 2^62 = 2^63, one more than a signed 64-bit integer holds.
    m.Info = InfoMemoire{1ULL << 62, 0, 1ULL << 62, 1};
    EXPECT_THROW(LireMemoireTotale(m), ErreurExecution);
}

TEST_F(Mesures, PourcentageDeLaLectureRangee) {
    m.Info = InfoMemoire{1000, 0, 0, 1};   // total physique 1000 octets
    struct Cas {
        std::int64_t libre;
        int attendu;
    };
    // The two halves do not go the same way: 0,5 % gives 0 but 50,5 % gives 51, so any change to
    // the rounding must keep both. A reading above the total gives 0, not 100.
    for (Cas c : {Cas{5, 0}, Cas{6, 1}, Cas{505, 51}, Cas{1000, 100}, Cas{1001, 0}}) {
        m.Info.PagesLibres = static_cast<std::uint64_t>(c.libre);
        // Called for its side effect, storing the reading that the next line uses.
        TexteMemoirePhysique(p, mode, mesures);
        EXPECT_EQ(PourcentageMemoirePhysique(p, mesures), c.attendu) << c.libre;
    }
    // La lecture de la plate-forme a changé depuis : on garde la valeur rangée.
    m.Info.PagesLibres = 10;
    // The stored reading is still 1001 from the last case, hence 0; the 10 live pages would have
    // given 1.
    EXPECT_EQ(PourcentageMemoirePhysique(p, mesures), 0);
    m.Info.PagesLibres = 0;
    mesures.MemoirePhysiqueLibre = 500;
    EXPECT_EQ(PourcentageMemoirePhysique(p, mesures), 50);
}

TEST_F(Mesures, PourcentageMemoireSurPhysiqueEtEchange) {
    m.Info = InfoMemoire{600, 0, 400, 1};
    m.MemoireLibre = 250;
    TexteMemoireLibre(p, mode, mesures);
    // Changed after the text call to prove it is ignored: 250 / (600 + 400) gives 25.
    m.MemoireLibre = 999;
    EXPECT_EQ(PourcentageMemoire(p, mesures), 25);
    // Un total nul (lecture ratée) : jauge vide, pas d'erreur.
    m.Info = InfoMemoire{0, 0, 0, 4096};
    EXPECT_EQ(PourcentageMemoire(p, mesures), 0);
    EXPECT_EQ(PourcentageMemoirePhysique(p, mesures), 0);
}

TEST_F(Mesures, RessourcesTellesQuellesParTas) {
    m.Ressources = {12, 34, 255};
    EXPECT_EQ(LireRessources(m, TasRessources::Systeme), 12);
    EXPECT_EQ(LireRessources(m, TasRessources::GDI), 34);
    EXPECT_EQ(LireRessources(m, TasRessources::USER), 255);
}
