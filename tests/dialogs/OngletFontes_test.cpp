// Onglet « Fontes » : choix de la police, de la taille et du style de
// l'exemple, couleurs du texte des jauges.
#include <gtest/gtest.h>

#include "MachineOptions.h"
#include "dialogs/OngletFontes.h"

namespace {

using Fontes = SurOptions;

// Ce que le dialogue choisit d'une fonte configurée, et ce que « Ok » en
// garde : la propriété de l'exemple, celle du dialogue quand la liste
// n'a pas de ligne choisie.
TEST_F(Fontes, FonteConfigureeEtCeQueOkEnGarde) {
    struct Cas {
        TFonte fonte;
        int police, taille, style;
        TFonte gardee;
    };
    const unsigned G = StyleFonte::Gras, I = StyleFonte::Italique, S = StyleFonte::Souligne;
    const Cas cas[] = {
        {{"Courier New", G, 26}, 2, -1, 2, {"Courier New", G, 8}},
        {{"Courier New", G | I, 24}, 2, 20, 3, {"Courier New", G | I, 24}},
        {{"Inconnue", I, 4}, -1, 0, 1, {"MS Sans Serif", I, 4}},
        {{"arial", S, 3}, 1, -1, -1, {"arial", 0, 8}},
        {{"Arial", G | S, -8}, 0, -1, -1, {"Arial", 0, 8}},
    };
    for (const Cas& k : cas) {
        etat.Fonte = k.fonte;
        TDialogueOptions dialogue;
        CreerOptions(dialogue, etat, polices);
        const TValeursOptions& v = dialogue.C;
        EXPECT_EQ(v.FontList.Selection, k.police) << k.fonte.Nom;
        EXPECT_EQ(v.TailleList.Selection, k.taille) << k.fonte.Taille;
        EXPECT_EQ(v.StyleList.Selection, k.style) << k.fonte.Style;
        EXPECT_EQ(v.Exemple, k.gardee) << k.fonte.Nom;
        AppliquerFontes(v, etat);
        EXPECT_EQ(etat.Fonte, k.gardee);
    }
}

TEST_F(Fontes, ListesDonnentLeurPropriete) {
    Ouvrir();
    c.FontList.Selection = 3;
    FontListClick(c);
    c.TailleList.Selection = 6;
    TailleListClick(c);
    c.StyleList.Selection = 1;
    StyleListClick(c);
    EXPECT_EQ(c.Exemple, (TFonte{"DejaVu Sans", StyleFonte::Italique, 10}));
    // Sans ligne choisie, rien ne change.
    c.FontList.Selection = c.TailleList.Selection = c.StyleList.Selection = -1;
    FontListClick(c);
    TailleListClick(c);
    StyleListClick(c);
    EXPECT_EQ(c.Exemple, (TFonte{"DejaVu Sans", StyleFonte::Italique, 10}));
}

TEST_F(Fontes, CouleursDuTexteDesJauges) {
    etat.Config.CouleurInferieure = 10;
    etat.Config.CouleurSuperieure = 20;
    Ouvrir();
    EXPECT_EQ(c.Jauge49Couleur, 10u);
    EXPECT_EQ(c.Jauge51Couleur, 20u);
    Jauge49LabelClick(c, [](TCouleur) { return TCouleur(0xFF); });
    Jauge51LabelClick(c, [](TCouleur initiale) { return initiale; });   // annulé
    AppliquerFontes(c, etat);
    EXPECT_EQ(etat.Config.CouleurInferieure, 0xFFu);
    EXPECT_EQ(etat.Config.CouleurSuperieure, 20u);
}

}   // namespace
