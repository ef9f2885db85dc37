/*
 * Checks that a message box plays its sound, shortens its text and returns the user's answer,
 * using a recording interface in place of a real one. Answers come from the Reponses queue, or
 * from a default when it is empty. The second test covers the recorder itself.
 */
#include <gtest/gtest.h>

#include "plateforme/simulee/PlateformeSimulee.h"
#include "socle/BoiteMessage.h"
#include "socle/Contexte.h"
#include "support/InterfaceEnregistreuse.h"

TEST(BoiteMessage, LeSonPrecedeLaBoiteEtLeTexteEstCoupe) {
    PlateformeSimulee p;
    InterfaceEnregistreuse iu;
    TContexte etat{p, iu};
    std::vector<unsigned> sonsPendant;
    // Copies the sounds already played at the moment the box opens, which proves the order.
    iu.PendantOuverture = [&](const AppelIU&) { sonsPendant = p.sonsSimules.Joues; };
    iu.Reponses.push_back(Bouton::Annuler);

    EXPECT_EQ(BoiteMessage(etat, std::string(300, 'x'), "Moniplex",
                           Boite::OKAnnuler | Boite::IconeQuestion, 0x20),
              Bouton::Annuler);
    EXPECT_EQ(sonsPendant, std::vector<unsigned>{0x20});
    ASSERT_EQ(iu.Appels.size(), 1u);
    EXPECT_EQ(iu.Appels[0].Texte, std::string(255, 'x'));
    EXPECT_EQ(iu.Appels[0].Titre, "Moniplex");

    // Son 0 : aucun son ; réponse par défaut : OK, ou Oui pour Oui/Non.
    EXPECT_EQ(BoiteMessage(etat, "a", "T", Boite::OK, 0), Bouton::OK);
    EXPECT_EQ(BoiteMessage(etat, "b", "T", Boite::OuiNon, 0), Bouton::Oui);
    EXPECT_EQ(p.sonsSimules.Joues.size(), 1u);
}

TEST(InterfaceEnregistreuse, RappelNonRelanceParUneBoiteImbriquee) {
    InterfaceEnregistreuse iu;
    int rappels = 0;
    iu.PendantOuverture = [&](const AppelIU&) {
        ++rappels;
        EXPECT_EQ(iu.Ouvertes, 1);
        // Opens a box from inside the callback; without a guard in the recorder this would recurse
        // endlessly.
        iu.FenetreMessage("imbriquée", "", Boite::IconeExclamation);
    };
    iu.BoiteMessage("dehors", "T", Boite::OK);
    EXPECT_EQ(rappels, 1);
    EXPECT_EQ(iu.Ouvertes, 0);
    EXPECT_EQ(iu.Nombre(GenreAppel::FenetreMessage), 1);
}
