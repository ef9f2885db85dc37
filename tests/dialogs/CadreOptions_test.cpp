// Cadre du dialogue des options : ouverture, « Ok » sans changement,
// « Annuler », « Sauver », listes de travail et fenêtres des icônes.
#include <gtest/gtest.h>

#include "MachineOptions.h"
#include "config/Profil.h"
#include "dialogs/CadreOptions.h"
#include "dialogs/OngletAfficher.h"
#include "dialogs/OngletGeneral.h"

namespace {

// Ce qui doit survivre à « Ok » sans changement : réglages, fonte,
// unités et listes (le loquet Declenche mis à part).
struct Photo {
    TConfig Config;
    TFonte Fonte;
    std::vector<int> Lecteurs;
    std::vector<TAvertissement> Avertissements;
    std::vector<TIcone> Icones;             // sans leurs fenêtres
    std::vector<IFenetreIcone*> Fenetres;   // celles que tiennent les icônes
    std::vector<TEvenement> Evenements;
    bool operator==(const Photo&) const = default;
};

class Cadre : public SurOptions {
protected:
    Photo Prendre() const {
        Photo ph{etat.Config, etat.Fonte, Lecteurs(), {}, {}, {}, {}};
        for (const auto& a : etat.Avertissement) ph.Avertissements.push_back(*a);
        for (const auto& i : etat.Icones) {
            CopierIcone(*i, ph.Icones.emplace_back());
            ph.Fenetres.push_back(i->Fenetre.get());
        }
        for (const auto& e : etat.Evenement) {
            ph.Evenements.push_back(*e);
            ph.Evenements.back().Declenche = false;
        }
        return ph;
    }
};

TEST_F(Cadre, OuvertureRemplitLesListesEtLeTitre) {
    ReglagesRiches();
    etat.IconesModifiees = true;
    Ouvrir();
    EXPECT_EQ(c.Titre, "Configuration de Moniplex");
    ASSERT_EQ(c.JourList.Lignes.size(), 41u);
    EXPECT_EQ(c.JourList.Lignes[9], "Week-end");
    EXPECT_EQ(c.JourList.Lignes[40], "31 du mois");
    ASSERT_EQ(c.MoisList.Lignes.size(), 13u);
    EXPECT_EQ(c.MoisList.Lignes[12], "Décembre");
    EXPECT_EQ(c.JourList.Selection, 0);
    EXPECT_EQ(c.MoisList.Selection, 0);
    // Triées sans casse, doublons ôtés.
    EXPECT_EQ(c.FontList.Lignes,
              (std::vector<std::string>{"Arial", "arial", "Courier New", "DejaVu Sans"}));
    ASSERT_EQ(c.TailleList.Lignes.size(), 21u);
    EXPECT_EQ(c.TailleList.Lignes.front(), "4");
    EXPECT_EQ(c.TailleList.Lignes.back(), "24");
    EXPECT_EQ(c.StyleList.Lignes,
              (std::vector<std::string>{"Standard", "Italique", "Gras", "Gras italique"}));
    EXPECT_EQ(c.AvertirList.Lignes,
              (std::vector<std::string>{"Système < 10%", "Disque D < 50 Mo"}));
    EXPECT_EQ(c.IconList.Lignes, (std::vector<std::string>{"Editeur", "Calculette"}));
    EXPECT_EQ(c.EvenementList.Lignes, (std::vector<std::string>{"Message tous les lundis à 12:00",
                                                                "Rapport tous les jours (+30')"}));
    EXPECT_TRUE(c.OngletIcones);
    ASSERT_TRUE(d.TempIcone);
    // Les copies de travail tiennent les fenêtres des icônes vivantes.
    EXPECT_EQ((*d.TempIcone)[0]->Fenetre.get(), fenetre1);
    EXPECT_EQ(etat.Icones[0]->Fenetre, nullptr);
    EXPECT_FALSE(etat.IconesModifiees);
    ASSERT_FALSE(iu.Appels.empty());
    EXPECT_EQ(iu.Appels.back().Genre, GenreAppel::CurseurNormal);
}

// Police installée et taille de la liste : rien ne change, sauf les
// loquets des événements. Aussi avec les réglages par défaut, dont la
// police « MS Sans Serif » n'est pas installée ici.
TEST_F(Cadre, OkSansChangementLaisseToutCommeAvant) {
    for (bool riches : {true, false}) {
        etat.Config = TConfig{};
        etat.Fonte = TFonte{};
        etat.Avertissement.clear();
        etat.Icones.clear();
        etat.Evenement.clear();
        detruites.clear();
        Disques("C");
        if (riches) ReglagesRiches();
        const Photo avant = Prendre();
        TDialogueOptions dialogue;
        CreerOptions(dialogue, etat, polices);
        OKCmdClick(dialogue, etat);
        FermerOptions(dialogue, etat);
        EXPECT_EQ(Prendre(), avant) << (riches ? "réglages riches" : "réglages par défaut");
        for (const auto& e : etat.Evenement) EXPECT_FALSE(e->Declenche);
        EXPECT_TRUE(detruites.empty());
        EXPECT_EQ(p.profilsSimules.NombreEcritures, 0);
    }
}

TEST_F(Cadre, NouveauShellSansOngletDesIconesNiEspacement) {
    p.systemeSimule.Icones = false;
    ReglagesRiches();
    etat.Config.EspacementVertical = 30;
    Ouvrir();
    EXPECT_FALSE(c.OngletIcones);
    EXPECT_FALSE(d.TempIcone);
    EXPECT_TRUE(c.IconList.Lignes.empty());
    for (const TCase* k : {&c.HorizontalCheck, &c.VerticalCheck}) {
        EXPECT_FALSE(k->Coche);
        EXPECT_FALSE(k->Actif);
    }
    EXPECT_EQ(c.HorizontalBox.Texte, "75");
    EXPECT_FALSE(c.HorizontalBox.Actif);
    etat.IconesModifiees = true;   // sans liste de travail, rien à échanger
    OKCmdClick(d, etat);
    Fermer();
    EXPECT_EQ(etat.Config.EspacementHorizontal, 0);
    EXPECT_EQ(etat.Config.EspacementVertical, 0);
    ASSERT_EQ(etat.Icones.size(), 2u);
    EXPECT_EQ(etat.Icones[0]->Fenetre.get(), fenetre1);
    EXPECT_TRUE(detruites.empty());
}

// « Annuler » après avoir tout changé : rien n'est appliqué. L'onglet des
// icônes touché, chaque fenêtre de travail est détruite, les partagées
// comprises : le tableau de bord en refera une pour chaque icône vivante.
TEST_F(Cadre, AnnulerLaisseToutEtDetruitLesFenetresTouchees) {
    ReglagesRiches();
    Photo avant = Prendre();
    Ouvrir();
    TCasesLigne& date = c.CasesLigne(LigneFixe::DateHeure);
    for (TCase* k : {&date.Montree[0], &date.Montree[1], &c.CasesLigne(LigneFixe::Mem).Montree[0],
                     &c.TotalCheck, &c.SonoreCheck})
        k->Coche = !k->Coche;
    c.DisqueBox.Texte = "Z ";
    c.RafraichissementBox.Texte = "5";
    c.ChaineDateBox.Texte = "yy";
    Choisir(c.ModeColonneOption, {&c.ModeColonneOption, &c.ModeLigneOption});
    c.Shape1 = 1;
    c.Jauge51Couleur = 2;
    c.Exemple = TFonte{"Arial", 0, 20};
    d.TempAvertissement.clear();
    d.TempEvenement.front()->Message = "Autre";
    d.TempIcone->erase(d.TempIcone->begin());   // sa fenêtre part avec elle
    EXPECT_EQ(detruites, (std::vector<IFenetreIcone*>{fenetre1}));
    auto tenue = Factice();
    IFenetreIcone* nouvelle = tenue.get();
    d.TempIcone->push_back(std::make_unique<TIcone>());
    d.TempIcone->back()->Fenetre = std::move(tenue);
    etat.IconesModifiees = true;
    Fermer();
    // Les icônes vivantes restent, sans fenêtre : toutes sont détruites.
    avant.Fenetres.assign(avant.Fenetres.size(), nullptr);
    EXPECT_EQ(Prendre(), avant);
    EXPECT_EQ(detruites, (std::vector<IFenetreIcone*>{fenetre1, fenetre2, nouvelle}));
    EXPECT_TRUE(etat.IconesModifiees);
    EXPECT_FALSE(d.TempIcone);
    EXPECT_TRUE(d.TempAvertissement.empty() && d.TempEvenement.empty());
}

// « Ok » après un passage par l'onglet des icônes : les listes sont
// échangées, chaque fenêtre prend sa nouvelle place ; seule celle de l'icône
// ôtée est détruite.
TEST_F(Cadre, OkPrendLesIconesDeTravailQuandOngletTouche) {
    ReglagesRiches();
    Ouvrir();
    d.TempIcone->erase(d.TempIcone->begin());
    etat.IconesModifiees = true;
    d.TempAvertissement.front()->Seuil = 3;
    OKCmdClick(d, etat);
    EXPECT_FALSE(etat.IconesModifiees);
    ASSERT_EQ(etat.Icones.size(), 1u);
    EXPECT_EQ(etat.Icones[0]->Fenetre.get(), fenetre2);
    EXPECT_EQ(fenetre2->index, 0);
    EXPECT_EQ(etat.Avertissement.front()->Seuil, 3);
    // Les copies vivantes sont neuves : la liste de travail reste à détruire.
    EXPECT_NE(etat.Avertissement.front().get(), d.TempAvertissement.front().get());
    // L'icône ôtée est partie avec sa fenêtre ; aucune autre n'est détruite.
    Fermer();
    EXPECT_EQ(detruites, (std::vector<IFenetreIcone*>{fenetre1}));
    EXPECT_EQ(etat.Icones[0]->Fenetre.get(), fenetre2);
}

TEST_F(Cadre, SauverEcritLeFichierEtOkNon) {
    Ouvrir();
    c.RafraichissementBox.Texte = "250";
    OKCmdClick(d, etat);
    EXPECT_EQ(etat.Config.Rafraichissement, 250);
    EXPECT_EQ(p.profilsSimules.NombreEcritures, 0);
    c.RafraichissementBox.Texte = "300";
    SauverCmdClick(d, etat);
    EXPECT_EQ(LireEntier(p.Profils(), "Config", "Rafraichissement", 0), 300);
    EXPECT_EQ(iu.Nombre(GenreAppel::CurseurSablier), 2);
}

TEST_F(Cadre, AideEtAPropos) {
    etat.TexteAPropos = "Moniplex 4.31";
    AideCmdClick(etat);
    AProposCmdClick(etat);
    ASSERT_EQ(iu.Appels.size(), 2u);
    EXPECT_EQ(iu.Appels[0].Genre, GenreAppel::Aide);
    EXPECT_EQ(iu.Appels[0].Contexte, 6);
    EXPECT_EQ(iu.Appels[1].Texte, "Moniplex 4.31");
    EXPECT_EQ(iu.Appels[1].Titre, "Moniplex");
    EXPECT_EQ(iu.Appels[1].Drapeaux, Boite::OK | Boite::IconeInformation);
    EXPECT_TRUE(p.sonsSimules.Joues.empty());
}

}   // namespace
