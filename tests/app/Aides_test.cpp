/*
 * Exercises the message box helper, the recording interface used by the tests, and the key filter.
 * The simulated platform keeps the sounds played and the interface keeps the boxes opened, so
 * order and content can be compared after the calls.
 */
#include <gtest/gtest.h>

#include "app/Aides.h"
#include "app/Etat.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "support/InterfaceEnregistreuse.h"

TEST(BoiteMessage, LeSonPrecedeLaBoiteEtLeTexteEstCoupe) {
    PlateformeSimulee p;
    InterfaceEnregistreuse iu;
    TEtat etat{p, iu};
    std::vector<unsigned> sonsPendant;
    // Copies the list of sounds at the moment the box opens. Finding 0x20 in the copy proves that
    // the sound was played before the box, which the final lists could not show.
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
    // This callback opens a window itself. If the nested opening ran the callback again it would
    // recurse without end, so one call is expected.
    iu.PendantOuverture = [&](const AppelIU&) {
        ++rappels;
        EXPECT_EQ(iu.Ouvertes, 1);
        iu.FenetreMessage("imbriquée", "");
    };
    iu.BoiteMessage("dehors", "T", Boite::OK);
    EXPECT_EQ(rappels, 1);
    EXPECT_EQ(iu.Ouvertes, 0);
    EXPECT_EQ(iu.Nombre(GenreAppel::FenetreMessage), 1);
}

TEST(FiltrerTouche, SeulesLesTouchesAutoriseesPassent) {
    const std::string heures = std::string(ChiffresAutorises) + ":";
    // The colon is refused with digits alone and accepted once added to them. Character 8, the
    // backspace, passes although it is not a digit.
    struct {
        const std::string& autorises;
        char touche;
        char attendu;
    } cas[] = {
        {ChiffresAutorises, '5', '5'}, {ChiffresAutorises, 'a', 0},  {ChiffresAutorises, 8, 8},
        {ChiffresAutorises, ':', 0},   {heures, ':', ':'},           {ChiffresAutorises, 0, 0},
        {ChiffresAutorises, '-', 0},
    };
    for (const auto& c : cas)
        EXPECT_EQ(FiltrerTouche(c.autorises, c.touche), c.attendu) << int(c.touche);
}
