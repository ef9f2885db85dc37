// Quitter avec des réglages appliqués par « Ok » et pas écrits : sur un
// bureau d'aujourd'hui, le bouton et la touche Q demandent s'il faut les
// enregistrer ; la fin de session et les signaux ne demandent rien.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "config/Etat.h"
#include "config/Sauvegarde.h"
#include "dashboard/Monifrm.h"
#include "dashboard/ReglagesEnregistres.h"
#include "dialogs/Options.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "support/InterfaceEnregistreuse.h"

#include "dashboard/BancQuitter.h"

namespace {

// « Ok » avec un changement, puis le bouton ou la touche Q, et chaque réponse.
TEST_F(Quitter, OkPuisQuitterDemandeEtChaqueReponse) {
    struct Cas {
        bool touche;
        int reponse;
        bool ferme;
        bool ecrit;
    } cas[] = {
        {false, Bouton::Oui, true, true},       {false, Bouton::Non, true, false},
        {false, Bouton::Annuler, false, false}, {true, Bouton::Oui, true, true},
        {true, Bouton::Non, true, false},       {true, Bouton::Annuler, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.touche ? "touche Q" : "bouton") + " " +
                     std::to_string(c.reponse));
        fenetre.reset();
        etat.Config = TConfig{};
        Ouvrir(true);
        Options("OkCmd", Ligne);
        ASSERT_EQ(etat.Config.ModeMoniplex, 2);
        ASSERT_EQ(Fichier().find("ModeMoniplex=Ligne"), std::string::npos);
        p.sonsSimules.Joues.clear();
        iu.Reponses.push_back(c.reponse);
        QuitterPar(c.touche);

        const auto q = Questions();
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].Titre, etat.TitreProgramme);
        EXPECT_EQ(q[0].Drapeaux, Boite::OuiNonAnnuler | Boite::IconeQuestion);
        EXPECT_EQ(p.sonsSimules.Joues, std::vector<unsigned>{0x20});
        EXPECT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 1);
        EXPECT_EQ(!fenetre->isVisible(), c.ferme);
        EXPECT_EQ(iu.Terminaisons, c.ferme ? 1 : 0);
        EXPECT_EQ(Fichier().find("ModeMoniplex=Ligne") != std::string::npos, c.ecrit) << Fichier();
        // La position est gardée à la fermeture, comme toujours.
        if (c.ferme) {
            EXPECT_NE(Fichier().find("[MoniplexWindow]"), std::string::npos);
        }
        // Resté ouvert : la question revient au prochain essai.
        if (!c.ferme) {
            iu.Effacer();
            iu.Reponses.push_back(Bouton::Non);
            QuitterPar(c.touche);
            EXPECT_EQ(Questions().size(), 1u);
            EXPECT_FALSE(fenetre->isVisible());
        }
    }
}

// Rien à demander : « Ok » sans changement (alerte, événement et icône
// compris), « Sauver », un changement défait, et la machine de 1996.
TEST_F(Quitter, SansDifferenceAucuneQuestion) {
    struct Cas {
        const char* nom;
        bool linux;
        const char* bouton;
        bool ligne;
        bool defaire;
    } cas[] = {
        {"Ok sans changement", true, "OkCmd", false, false},
        {"Sauver", true, "SauverCmd", true, false},
        {"Ok puis Ok qui défait", true, "OkCmd", true, true},
        {"Annuler", true, "CancelBtn", true, false},
        {"Windows 3.1 : jamais", false, "OkCmd", true, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        fenetre.reset();
        etat.Config = TConfig{};
        Ouvrir(c.linux);
        ASSERT_EQ(etat.Icones.size(), 1u);
        ASSERT_EQ(etat.Evenement.size(), 1u);
        Options(c.bouton, c.ligne ? Ligne : std::function<void(TOptionsForm&)>{});
        if (c.defaire)
            Options("OkCmd", [](TOptionsForm& o) { o.ModeColonneOption->setChecked(true); });
        // Sous Windows 3.1, la différence reste, mais rien n'est demandé.
        EXPECT_EQ(ReglagesNonEnregistres(etat), !c.linux);
        QuitterPar(false);
        EXPECT_TRUE(Questions().empty());
        EXPECT_FALSE(fenetre->isVisible());
        EXPECT_EQ(iu.Terminaisons, 1);
    }
}

// Ce que la comparaison voit : chaque sorte de réglage, et le fichier changé
// derrière le programme.
TEST_F(Quitter, DifferencesVuesDansChaqueListe) {
    Ouvrir(true);
    EXPECT_FALSE(ReglagesNonEnregistres(etat));
    etat.Avertissement[0]->Seuil = 11;
    EXPECT_TRUE(ReglagesNonEnregistres(etat));
    etat.Avertissement[0]->Seuil = 10;
    etat.Avertissement[0]->Compteur = 5;   // l'état d'une alerte n'est pas un réglage
    EXPECT_FALSE(ReglagesNonEnregistres(etat));
    AffecterTexte(*etat.Icones[0], ChampTexte::Param, "--nouvelle");
    EXPECT_TRUE(ReglagesNonEnregistres(etat));
    etat.Icones[0]->Param.reset();
    etat.Evenement[0]->Declenche = true;   // le verrou du jour non plus
    EXPECT_FALSE(ReglagesNonEnregistres(etat));
    AffecterMessage(*etat.Evenement[0], "Réunion déplacée");
    EXPECT_TRUE(ReglagesNonEnregistres(etat));
    AffecterMessage(*etat.Evenement[0], "Réunion d'équipe");
    etat.Fonte.Taille = 12;
    EXPECT_TRUE(ReglagesNonEnregistres(etat));
    etat.Fonte.Taille = 8;
    EXPECT_FALSE(ReglagesNonEnregistres(etat));
    // Rien n'a été écrit par ces comparaisons.
    EXPECT_EQ(p.profilsSimules.NombreEcritures, 0);
    // Un paramètre ôté du fichier à la main : la session en tient un.
    AffecterTexte(*etat.Icones[0], ChampTexte::Param, "--x");
    EXPECT_FALSE(SauverConfiguration(etat));
    EXPECT_FALSE(ReglagesNonEnregistres(etat));
    std::string ini = Fichier();
    ini.replace(ini.find("Paramètres=--x"), std::string("Paramètres=--x").size(), "");
    p.profilsSimules.PoserFichierUtf8("Moniplex.ini", ini);
    EXPECT_TRUE(ReglagesNonEnregistres(etat));
}

// « Oui » quand Moniplex.ini ne peut être remplacé : dit, et rien n'est perdu.
TEST_F(Quitter, OuiSansPouvoirEcrireResteOuvert) {
    Ouvrir(true);
    Options("OkCmd", Ligne);
    p.profilsSimules.LectureSeule = true;
    iu.Reponses.push_back(Bouton::Oui);
    QuitterPar(true);
    ASSERT_EQ(iu.TextesBoites().size(), 2u);
    // Le fichier et la raison, comme pour « Sauver », puis qu'on reste.
    const std::string texte = iu.TextesBoites()[1];
    EXPECT_EQ(texte.rfind("Impossible d'enregistrer les réglages dans ", 0), 0u) << texte;
    EXPECT_NE(texte.find("Moniplex.ini : "), std::string::npos) << texte;
    EXPECT_TRUE(texte.ends_with("\rMoniplex reste ouvert.")) << texte;
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_EQ(iu.Terminaisons, 0);
    EXPECT_EQ(etat.Config.ModeMoniplex, 2);   // toujours appliqué pour la session
}

}   // namespace
