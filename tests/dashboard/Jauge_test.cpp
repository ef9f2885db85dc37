/*
 * Checks CalculerJauge as a pure calculation: a configuration, a percentage and a width in pixels
 * go in, and the returned TraceJauge holds the bar's length and colours. The cases sit on both
 * sides of each threshold, so a shifted comparison fails at once.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "dashboard/Jauge.h"

TEST(CalculerJauge, BandesDeCouleur) {
    TConfig config;
    config.CouleursJauge = {61, 41, 21, 10};   // 61-100, 41-60, 21-40, 0-20
    struct Cas {
        int pourcentage;
        TCouleur couleur;
    };
    const Cas cas[] = {{0, 10},  {20, 10}, {21, 21}, {40, 21},
                       {41, 41}, {60, 41}, {61, 61}, {100, 61}};
    for (const Cas& c : cas) {
        TraceJauge t = CalculerJauge(config, c.pourcentage, 155);
        EXPECT_FALSE(t.BarreFaceBouton) << c.pourcentage;
        EXPECT_EQ(t.CouleurBarre, c.couleur) << c.pourcentage;
    }
    // 101 is the first value past the bands: the bar then takes the button face instead of a band
    // colour.
    EXPECT_TRUE(CalculerJauge(config, 101, 155).BarreFaceBouton);
}

TEST(CalculerJauge, LongueurTronqueeSurLaLargeur) {
    TConfig config;
    struct Cas {
        int pourcentage, largeur, longueur;
    };
    // The division truncates: 50 % of 155 is 77.5, giving 77, and 1 % is 1.55, giving 1.
    const Cas cas[] = {{50, 155, 77}, {100, 155, 155}, {1, 155, 1},
                       {0, 155, 0},   {255, 155, 155},   // ne déborde pas de l'image
                       {50, 0, 0}};
    for (const Cas& c : cas)
        EXPECT_EQ(CalculerJauge(config, c.pourcentage, c.largeur).Longueur, c.longueur)
            << c.pourcentage << " % de " << c.largeur;
}

TEST(CalculerJauge, CouleurDuTexteAuDessusDeLaMoitie) {
    TConfig config;
    config.CouleurInferieure = 1;
    config.CouleurSuperieure = 2;
    EXPECT_EQ(CalculerJauge(config, 0, 155).CouleurTexte, 1u);
    EXPECT_EQ(CalculerJauge(config, 50, 155).CouleurTexte, 1u);
    EXPECT_EQ(CalculerJauge(config, 51, 155).CouleurTexte, 2u);
    EXPECT_EQ(CalculerJauge(config, 100, 155).CouleurTexte, 2u);
}
