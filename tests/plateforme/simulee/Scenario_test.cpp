/*
 * Feeds short scenario texts to the parser and checks either the machine it returns or the error
 * text it writes. The inline cases go through one helper that fixes the file name and directory,
 * while the last two tests load from disk with ChargerScenario. An accepted machine is queried
 * through its simulated services, where GetFreeSpace calls also advance the count that triggers
 * planned changes.
 */
#include <gtest/gtest.h>

#include "plateforme/simulee/Scenario.h"

namespace {
std::unique_ptr<PlateformeScenario> Analyser(const std::string& texte, std::string& erreur) {
    return AnalyserScenario(texte, "essai.ini", MPX_FIXTURES, erreur);
}
}   // namespace

TEST(Scenario, DecritLaMachineEtSesChangements) {
    std::string erreur;
    auto p = Analyser(
        "; machine de démonstration\n"
        "[Machine]\nWindows=95\nEcran=800x600\nDepart=1996-11-23 10:41:37\n"
        "[Memoire]\nLibre=4000000\nSysteme=40\n"
        "[Unite D]\nLibre=1024\nTotal=4096\nSorte=dur\n"
        "[Rafraichissement 3]\nMemoire.Systeme=5\nUnite D.Prete=Non\n",
        erreur);
    ASSERT_TRUE(p) << erreur;
    EXPECT_TRUE(p->Systeme().PontDisponible());
    EXPECT_EQ(p->Ecran().Taille()->Largeur, 800);
    DateHeure d = p->Horloge().Maintenant();
    EXPECT_EQ(d.Annee, 1996);
    EXPECT_EQ(d.Heure, 10);
    // The scenario gives no weekday, so it is derived from the date; days count from Sunday as 1.
    EXPECT_EQ(d.JourSemaine, 7);   // un samedi
    // Les tailles suivent la sorte, quel que soit l'ordre des lignes.
    EXPECT_EQ(p->Disques().EstAmovible(4), 1);
    EXPECT_EQ(p->disquesSimules.Unite('D').Libre, 1024);

    // Two refreshes leave the starting value of 40 in place. Reading the system resources in
    // between does not count as a refresh, otherwise the change planned for the third would
    // already show.
    for (int i = 1; i <= 2; ++i) p->Memoire().GetFreeSpace();
    EXPECT_EQ(p->Memoire().GetFreeSystemResources(TasRessources::Systeme), 40);
    p->Memoire().GetFreeSpace();   // troisième rafraîchissement
    EXPECT_EQ(p->Memoire().GetFreeSystemResources(TasRessources::Systeme), 5);
    EXPECT_FALSE(p->disquesSimules.Unite('D').Prete);
}

TEST(Scenario, RefuseUnFichierMalFormeEnDisantOu) {
    struct Cas {
        const char* texte;
        const char* attendu;
    };
    const Cas cas[] = {
        {"[Machine]\nWindows=98\n", "ligne 2 : version de Windows « 98 » inconnue"},
        {"[Memoire]\nLibre=beaucoup\n", "ligne 2 : valeur « beaucoup » incorrecte pour Libre"},
        {"[Memoire]\nSysteme\n", "ligne 2 : ligne sans « = »"},
        {"Libre=3\n", "ligne 1 : réglage hors de toute section"},
        {"[Clavier]\nA=1\n", "ligne 2 : section [Clavier] inconnue"},
        {"[Rafraichissement 0]\nMemoire.Libre=1\n", "ligne 1 : numéro de rafraîchissement"},
        {"[Rafraichissement 2]\nMemoire.Couleur=1\n", "ligne 2 : clé « Couleur » inconnue"},
        {"[Unite 1]\nSorte=dur\n", "ligne 2 : section [Unite 1] inconnue"},
        {"[Machine]\nConfiguration=absent.ini\n", "ligne 2 : fichier"},
    };
    for (const auto& c : cas) {
        std::string erreur;
        EXPECT_FALSE(Analyser(c.texte, erreur)) << c.texte;
        EXPECT_NE(erreur.find(c.attendu), std::string::npos) << erreur;
    }
}

TEST(Scenario, FichierIntrouvable) {
    std::string erreur;
    EXPECT_FALSE(ChargerScenario("/nulle/part/scenario.ini", erreur));
    EXPECT_NE(erreur.find("introuvable"), std::string::npos);
}

// Les scénarios livrés (README) se chargent.
TEST(Scenario, ScenariosLivres) {
    for (const char* nom : {"windows31.ini", "alerte-ressources.ini"}) {
        std::string erreur;
        auto p = ChargerScenario(std::string(MPX_FIXTURES) + "/../scenarios/" + nom, erreur);
        ASSERT_TRUE(p) << erreur;
    }
    std::string erreur;
    auto p = ChargerScenario(std::string(MPX_FIXTURES) + "/../scenarios/alerte-ressources.ini",
                             erreur);
    // No null check is needed before this access: the loop above loaded the same file or ended the
    // test.
    ASSERT_TRUE(p->profilsSimules.Fichier("Moniplex.ini"));
}
