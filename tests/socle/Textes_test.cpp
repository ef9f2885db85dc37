/*
 * Checks that text is cut and counted in characters, so « é » counts once.
 */
#include <gtest/gtest.h>

#include "socle/Textes.h"

TEST(Textes, CoupeEnCaracteresEtNonEnOctets) {
    EXPECT_EQ(CouperTexte("Février", 3), "Fév");
    EXPECT_EQ(CouperTexte("Fév", 10), "Fév");
    EXPECT_EQ(LongueurTexte("Décembre"), 8u);
    EXPECT_EQ(TexteCourt(std::string(300, 'a')).size(), 255u);
}
