// Lignes des avertissements de l'onglet « Messages ».
#include <gtest/gtest.h>

#include "dialogs/OngletMessages.h"

TEST(DescriptionAvertissement, LigneDeChaqueGenre) {
    struct Cas {
        int ressource;
        const char* disque;
        int seuil, unite;
        const char* ligne;
    };
    const Cas cas[] = {
        {1, "C", 0, 1, "Système < 0%"},
        {2, "C", 15, 4, "GDI < 15%"},   // unité ignorée pour les ressources
        {3, "C", -3, 1, "USER < -3%"},
        {4, "C", 5, 2, "Mémoire totale < 5 octet(s)"},
        {5, "C", 5, 3, "Mémoire physique < 5 Ko"},
        {6, "D", 50, 4, "Disque D < 50 Mo"},
        {4, "C", 10, 1, "Mémoire totale < 10%"},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(DescriptionAvertissement(k.ressource, k.disque, k.seuil, k.unite), k.ligne);
}
