// Parts et débits sur des relevés espacés : au plus un relevé tous les
// 250 ms, une part sur la dernière seconde au moins, la première valeur dès
// le premier intervalle.
#include <gtest/gtest.h>

#include "plateforme/simulee/CapteursSimules.h"
#include "probes/Capteurs.h"
#include "probes/Echantillons.h"

namespace {
std::uint64_t Simple(std::uint64_t a, std::uint64_t b) { return b >= a ? b - a : b; }
}   // namespace

TEST(Echantillons, UnReleveTousLes250msQuelleQueSoitLaPeriode) {
    TEchantillons e;
    int releves = 0;
    // Un rafraîchissement par milliseconde pendant 2 s.
    for (std::uint64_t t = 0; t <= 2000; ++t)
        if (e.Du(t)) {
            e.Ajouter({t, t / 4, t});   // un quart occupé
            ++releves;
        }
    EXPECT_EQ(releves, 9);   // 0, 250, ..., 2000
    EXPECT_EQ(PartLibreProcesseur(e), 75);
    const auto i = e.Dernier();
    ASSERT_TRUE(i);
    EXPECT_EQ(i->Fin.Instant - i->Debut.Instant, 1000u);   // la dernière seconde
}

TEST(Echantillons, PremiereValeurDesLePremierIntervalle) {
    TEchantillons e;
    e.Ajouter({0, 0, 0});
    EXPECT_FALSE(PartLibreProcesseur(e));
    EXPECT_FALSE(e.Du(249));
    ASSERT_TRUE(e.Du(250));
    e.Ajouter({250, 90, 100});   // 90 % occupé
    EXPECT_EQ(PartLibreProcesseur(e), 10);
    // La fenêtre glisse : un pic ancien de plus d'une seconde sort de la part.
    for (std::uint64_t t = 500; t <= 1500; t += 250) e.Ajouter({t, 90, 100 + (t - 250)});
    EXPECT_EQ(PartLibreProcesseur(e), 100);
}

TEST(Echantillons, ProcesseurSansTempsQuiPasseEtDebits) {
    TEchantillons e;
    e.Ajouter({0, 5, 10});
    e.Ajouter({250, 5, 10});   // aucun top : pas de part
    EXPECT_FALSE(PartLibreProcesseur(e));

    TEchantillons r;
    r.Ajouter({0, 1000, 50});
    r.Ajouter({500, 1000 + 600'000, 50 + 17'500});
    const auto d = DebitsReseau(r, Simple);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Recus, 1'200'000u);   // 1,2 Mo/s
    EXPECT_EQ(d->Envoyes, 35'000u);
    // Remise à zéro entre deux relevés : jamais un débit imaginaire.
    r.Ajouter({750, 100, 50});
    EXPECT_LE(DebitsReseau(r, Simple)->Recus, 200u);
}

TEST(Ecart, TourDe32BitsOuRemiseAZero) {
    struct {
        std::uint64_t ancien, nouveau, attendu;
    } cas[] = {
        {100, 250, 150},             // ordinaire
        {4294967000u, 200, 496},     // tour de 32 bits
        {5000000000u, 1000, 1000},   // compteur 64 bits remis à zéro
        {1000000000u, 10, 10},       // recul trop grand pour un tour : remise à zéro
        {7, 7, 0},
    };
    for (const auto& c : cas) EXPECT_EQ(Ecart(c.ancien, c.nouveau), c.attendu) << c.ancien;
}

// Une part reprise après une longue pause (ligne cachée puis remontrée)
// repart de relevés frais : la pause n'entre pas dans la part.
TEST(Capteurs, PartRepriseApresUnePause) {
    CapteursSimules c;
    TRelevesCapteurs r;
    c.Temps = TempsProcesseur{0, 0};
    auto relever = [&](std::uint64_t occupe, std::uint64_t total) {
        c.Instant += 250;
        c.Temps->Occupe += occupe;
        c.Temps->Total += total;
        return LirePartLibreProcesseur(c, r);
    };
    EXPECT_FALSE(LirePartLibreProcesseur(c, r));   // un seul relevé
    for (int i = 0; i < 4; ++i) relever(0, 100);   // tout libre
    EXPECT_EQ(LirePartLibreProcesseur(c, r), 100);
    // Dix secondes sans relevé, tout occupé pendant ce temps et après.
    c.Instant += 10000;
    c.Temps->Occupe += 4000;
    c.Temps->Total += 4000;
    EXPECT_FALSE(LirePartLibreProcesseur(c, r));
    EXPECT_EQ(r.PremiereValeurDans, 250u);
    EXPECT_EQ(relever(100, 100), 0);
}
