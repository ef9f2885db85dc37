#include <gtest/gtest.h>

#include <cstdint>

#include "socle/Pourcentage.h"

TEST(CalculerPourcentage, ArrondiEtBornes) {
    struct Cas {
        std::int64_t partie, tout;
        int attendu;
    };
    const Cas cas[] = {
        {1, 200, 0},      // 0,5 % exactement : zéro
        {51, 10000, 1},   // 0,51 %
        {1, 3, 33},       {2, 3, 67},
        {5, 1000, 0},     {6, 1000, 1},
        {505, 1000, 51},   // moitié arrondie vers le haut
        {995, 1000, 100}, {1000, 1000, 100},
        {1001, 1000, 0},   // au-delà du total
        {0, 1000, 0},     {-1, 1000, 0},
        {0, 0, 0},   // total nul : pas de division qui échoue
        {5, 0, 0},        {3'000'000'000'000LL, 4'000'000'000'000LL, 75},   // au-delà de 32 bits
    };
    for (const Cas& c : cas)
        EXPECT_EQ(int(CalculerPourcentage(c.partie, c.tout)), c.attendu)
            << c.partie << " / " << c.tout;
}

// Moitiés exactes, que le calcul en virgule flottante ratait d'une unité,
// et valeurs proches des bornes de 64 bits.
TEST(CalculerPourcentage, MoitiesExactesEtGrandesValeurs) {
    constexpr std::int64_t Max = INT64_MAX;
    constexpr std::int64_t Min = INT64_MIN;
    struct Cas {
        std::int64_t partie, tout;
        int attendu;
    };
    const Cas cas[] = {
        {145, 1000, 15},
        {285, 1000, 29},
        {565, 1000, 57},
        {575, 1000, 58},
        {1005, 2000, 50},   // 50,25 %
        {3, 8, 38},         // 37,5 %
        {7, 8, 88},         // 87,5 %
        {199, 200, 100},    // 99,5 %
        {2, 400, 0},        // 0,5 % : zéro
        {3, 400, 1},        // 0,75 %
        {Max, Max, 100},
        {Max - 1, Max, 100},
        {Max / 2, Max, 50},   // un rien sous 50 %
        {Max / 200 + 1, Max, 1},
        {Max / 200, Max, 0},
        {Max, Max - 1, 0},   // au-delà du total, même de peu
        {1, Max, 0},
        {Max / 100 * 29 + Max / 200, Max / 100 * 100, 30},   // 29,5 % tout juste
        {(INT64_C(1) << 50) * 145, (INT64_C(1) << 50) * 1000, 15},
        // Total négatif : le quotient garde son signe, comme avant.
        {-145, -1000, 15},
        {145, -1000, 0},
        {Min, Min, 100},
        {Min / 2, Min, 50},
        {Min, Max, 0},
        {Max, Min, 0},
        {Min, -1, 0},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(int(CalculerPourcentage(c.partie, c.tout)), c.attendu)
            << c.partie << " / " << c.tout;
}
