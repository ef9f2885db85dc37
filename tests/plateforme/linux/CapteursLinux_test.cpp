// Capteurs de l'hôte sur des relevés : un /proc/stat de 16 cœurs, un
// /proc/net/dev, l'arbre d'alimentations d'un portable, des capteurs avec
// et sans point critique, un serveur sans batterie.
#include <gtest/gtest.h>

#include <tuple>

#include <filesystem>
#include <string>
#include <vector>

#include "plateforme/linux/CapteursLinux.h"
#include "support/Fichiers.h"
#include "support/RepertoireTemporaire.h"

TEST(parseStatProcesseur, LigneDeTousLesCoeurs) {
    const auto t = parseStatProcesseur(LireOctets(MPX_FIXTURES "/capteurs/stat-16-coeurs.txt"));
    ASSERT_TRUE(t);
    // user nice system idle iowait irq softirq steal ; idle et iowait au repos.
    EXPECT_EQ(t->Total, 289378u + 3698 + 59518 + 1864797 + 5036 + 0 + 1962 + 166);
    EXPECT_EQ(t->Occupe, t->Total - 1864797 - 5036);
    // Noyau ancien (quatre champs), texte abîmé ou d'une autre forme.
    EXPECT_EQ(parseStatProcesseur("cpu  10 0 5 85\n")->Occupe, 15u);
    EXPECT_FALSE(parseStatProcesseur(""));
    EXPECT_FALSE(parseStatProcesseur("cpu0 1 2 3 4\n"));
    EXPECT_FALSE(parseStatProcesseur("cpu  1 2\n"));
}

TEST(parseNetDev, InterfacesSansLaBoucleEtTableauReutilise) {
    std::vector<CompteursInterface> i;
    ASSERT_TRUE(parseNetDev(LireOctets(MPX_FIXTURES "/capteurs/net-dev.txt"), i));
    ASSERT_EQ(i.size(), 2u);
    EXPECT_EQ(i[0].Nom, "enp3s0");
    EXPECT_EQ(i[0].Recus, 62032322u);
    EXPECT_EQ(i[0].Envoyes, 77178u);
    EXPECT_EQ(i[1].Nom, "wlp2s0");
    EXPECT_EQ(i[1].Recus, 4294967000u);
    // Une interface qui disparaît ; une ligne tronquée est passée.
    const char* moins =
        "Inter-|   Receive |  Transmit\n face |bytes packets|bytes\n"
        "enp3s0: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\nwlp2s0: 1 2 3\n";
    ASSERT_TRUE(parseNetDev(moins, i));
    ASSERT_EQ(i.size(), 1u);
    EXPECT_EQ(i[0].Envoyes, 9u);
    EXPECT_FALSE(parseNetDev("n'importe quoi\n", i));
}

TEST(CombinerBatteries, EnergieChargeCapaciteEtSecteur) {
    ValeursAlimentation bat0;
    bat0.Batterie = true;
    bat0.Etat = "Discharging";
    bat0.Energie = 30'000'000;
    bat0.EnergiePleine = 50'000'000;
    bat0.Puissance = 10'000'000;
    ValeursAlimentation bat1 = bat0;
    bat1.Energie = 10'000'000;
    bat1.EnergiePleine = 30'000'000;
    bat1.Puissance = 0;
    // Deux batteries : 40/80 ; 40 Wh à 10 W, 4 h.
    auto e = CombinerBatteries({bat0, bat1});
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Charge, 50);
    EXPECT_FALSE(e->EnCharge);
    EXPECT_EQ(e->MinutesRestantes, 240);
    // Secteur branché, batterie pleine (« Full ») : en charge, sans durée.
    ValeursAlimentation secteur;
    secteur.EnLigne = true;
    bat0.Etat = "Full";
    e = CombinerBatteries({bat0, secteur});
    EXPECT_TRUE(e->EnCharge);
    EXPECT_FALSE(e->MinutesRestantes);
    // Sans énergie ni charge : la capacité ; une batterie retirée ne compte pas.
    ValeursAlimentation c1, c2, retiree;
    c1.Batterie = c2.Batterie = retiree.Batterie = true;
    c1.Capacite = 80;
    c2.Capacite = 40;
    retiree.Presente = false;
    EXPECT_EQ(CombinerBatteries({c1, c2, retiree})->Charge, 60);
    EXPECT_FALSE(CombinerBatteries({secteur}));
    EXPECT_FALSE(CombinerBatteries({retiree}));
}

TEST(CapteursLinux, PortableBatterieEtTemperatureLaPlusChaude) {
    CapteursLinux c(MPX_FIXTURES "/capteurs/portable");
    const auto& b = c.Batteries();
    ASSERT_TRUE(b);   // la souris sans fil (scope Device) n'est pas comptée
    EXPECT_EQ(b->Charge, 64);
    EXPECT_FALSE(b->EnCharge);
    EXPECT_EQ(b->MinutesRestantes, 240);   // 32 Wh à 8 W
    EXPECT_TRUE(c.Possede(Capteur::Batterie));
    const auto& t = c.TemperatureMax();
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(t->Degres, 54.0);
    EXPECT_EQ(t->Nom, "coretemp Package id 0");
    EXPECT_EQ(t->Critique, 100.0);
}

TEST(CapteursLinux, ServeurSansBatterieCapteurSansPointCritique) {
    CapteursLinux c(MPX_FIXTURES "/capteurs/serveur");
    EXPECT_FALSE(c.Batteries());
    const auto& t = c.TemperatureMax();
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(t->Degres, 61.0);
    EXPECT_EQ(t->Nom, "drivetemp");
    EXPECT_FALSE(t->Critique);
    // Ni /proc/stat ni /proc/net/dev sous cette racine.
    std::vector<CompteursInterface> i;
    EXPECT_FALSE(c.Processeur());
    EXPECT_FALSE(c.Reseau(i));
    // Ce qu'elle possède : les lignes absentes d'une telle machine.
    EXPECT_FALSE(c.Possede(Capteur::Batterie));
    EXPECT_TRUE(c.Possede(Capteur::Temperature));
    EXPECT_FALSE(c.Possede(Capteur::Processeur));
    EXPECT_FALSE(c.Possede(Capteur::Reseau));
    EXPECT_FALSE(c.Possede(Capteur::Echange));   // pas de /proc/meminfo non plus
}

// La mémoire d'échange vient de /proc/meminfo ; sans échange, pas de ligne.
TEST(CapteursLinux, EchangeDeMeminfo) {
    for (const auto& [total, libre, possede] :
         {std::tuple{4194304, 3145728, true}, std::tuple{0, 0, false}}) {
        RepertoireTemporaire r("moniplex-capteurs");
        EcrireOctets(r / "proc/meminfo",
                     "MemTotal:       16000000 kB\nSwapTotal:       " + std::to_string(total) +
                         " kB\nSwapFree:        " + std::to_string(libre) + " kB\n");
        CapteursLinux c(r.Chemin().string());
        const auto e = c.Echange();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Total, std::int64_t(total) * 1024);
        EXPECT_EQ(e->Libre, std::int64_t(libre) * 1024);
        EXPECT_EQ(c.Possede(Capteur::Echange), possede);
    }
}

TEST(CapteursLinux, ZoneThermiqueSeulePointCritiqueDesSeuils) {
    RepertoireTemporaire r("moniplex-capteurs");
    const std::filesystem::path z = r / "sys/class/thermal/thermal_zone3";
    EcrireOctets(z / "type", "x86_pkg_temp\n");
    EcrireOctets(z / "temp", "71500\n");
    EcrireOctets(z / "trip_point_0_type", "passive\n");
    EcrireOctets(z / "trip_point_0_temp", "90000\n");
    EcrireOctets(z / "trip_point_1_type", "critical\n");
    EcrireOctets(z / "trip_point_1_temp", "105000\n");
    CapteursLinux c(r.Chemin().string());
    const auto& t = c.TemperatureMax();
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(t->Degres, 71.5);
    EXPECT_EQ(t->Nom, "x86_pkg_temp");
    EXPECT_EQ(t->Critique, 105.0);
}

TEST(CapteursLinux, CetteMachine) {
    // /proc/stat et /proc/net/dev existent toujours : les relevés suivent.
    CapteursLinux c("");
    const auto a = c.Processeur();
    ASSERT_TRUE(a);
    EXPECT_GE(a->Total, a->Occupe);
    std::vector<CompteursInterface> i;
    EXPECT_TRUE(c.Reseau(i));
    for (const auto& x : i) EXPECT_NE(x.Nom, "lo");
}
