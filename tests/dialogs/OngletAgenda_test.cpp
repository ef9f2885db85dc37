// Onglet « Agenda » : heure du jour, minutes de répétition, sélection,
// ajout, effacement et propriétés d'un événement.
#include <gtest/gtest.h>

#include "MachineOptions.h"
#include "agenda/Planificateur.h"
#include "dialogs/EditeurEvenement.h"
#include "dialogs/OngletAgenda.h"

namespace {

// Each row gives a typed text, a separator and the rewritten hour, or nullptr for a refusal.
// Accepted fields are brought to two digits, so "7:5" gives "07:05" and "007:05" gives the same. A
// third field is checked and then dropped: "12:30:59" gives "12:30", while "1:2:60" is refused.
// The separator must match the text: "7.5" passes with "." and fails with ":".
TEST(HeureDuJour, LectureEtReecriture) {
    struct Cas {
        const char* texte;
        const char* separateur;
        const char* heure;   // nullptr : refusée
    };
    const Cas cas[] = {
        {"7:5", ":", "07:05"},      {"0:0", ":", "00:00"},     {"23:59", ":", "23:59"},
        {"12:30:59", ":", "12:30"}, {"007:05", ":", "07:05"},  {"7.5", ".", "07.05"},
        {"25:00", ":", nullptr},    {"24:00", ":", nullptr},   {"12:60", ":", nullptr},
        {"1:2:60", ":", nullptr},   {"1230", ":", nullptr},    {":30", ":", nullptr},
        {"12:", ":", nullptr},      {"1:2:3:4", ":", nullptr}, {"7.5", ":", nullptr},
    };
    for (const Cas& k : cas) {
        const std::optional<std::string> h = LireHeureDuJour(k.texte, k.separateur);
        // The replacement text makes an unexpected refusal show up as a plain mismatch, without
        // reading an empty optional. In the other branch *h is evaluated only when the check
        // fails, that is when h does hold a value.
        if (k.heure) EXPECT_EQ(h.value_or("(refusée)"), k.heure) << k.texte;
        else EXPECT_FALSE(h) << k.texte << " -> " << *h;
    }
    EXPECT_EQ(TexteHeureIncorrecte(":"),
              "Heure incorrecte. L'heure doit être au format \"hh:mm\".");
}

class Agenda : public SurOptions {
protected:
    // Assigning Selection runs no handler, so the helper calls EvenementListClick itself; that
    // call loads the event into the controls, as the repetition test checks.
    void Choisir(int ligne) {
        c.EvenementList.Selection = ligne;
        EvenementListClick(d);
    }
    // An index outside the list, negative ones included, makes at() throw, so a wrong row ends the
    // test instead of reading past the end.
    TEvenement& Ev(int i) { return *d.TempEvenement.at(std::size_t(i)); }
    bool DateHeureActives() const {
        return c.JourList.Actif && c.MoisList.Actif && c.LancementOption.Actif &&
               c.HeureOption.Actif && c.RepeterHeureOption.Actif && c.EvenementHeureBox.Actif &&
               c.EvenementRepeterBox.Actif;
    }
    // This is not the negation of DateHeureActives(): if only some of the seven controls are open,
    // both return false. A test must therefore name the state it expects.
    bool DateHeureFermees() const {
        return !c.JourList.Actif && !c.MoisList.Actif && !c.LancementOption.Actif &&
               !c.HeureOption.Actif && !c.RepeterHeureOption.Actif && !c.EvenementHeureBox.Actif &&
               !c.EvenementRepeterBox.Actif;
    }
};

TEST_F(Agenda, HeureTapeeRecriteOuRefusee) {
    ReglagesRiches();
    Ouvrir();
    Choisir(0);   // message du lundi à 12:00
    ASSERT_TRUE(c.HeureOption.Choisie);
    c.EvenementHeureBox.Texte = "7:5";
    // An empty result means the text was accepted; a refusal returns the message to show. The
    // handler rewrites the box, the event and its list row at once, with no EvenementClick in
    // between.
    EXPECT_FALSE(EvenementHeureBoxExit(d, ":"));
    EXPECT_EQ(c.EvenementHeureBox.Texte, "07:05");
    EXPECT_EQ(Ev(0).Heure, "07:05");
    EXPECT_EQ(c.EvenementList.Lignes[0],
              DescriptionEvenement(GenreEvenement::Message, JourEvenement::Lundi,
                                   MoisEvenement::Tous, std::nullopt, "07:05"));

    c.EvenementHeureBox.Texte = "25:00";
    EXPECT_EQ(EvenementHeureBoxExit(d, ":").value_or(""),
              "Heure incorrecte. L'heure doit être au format \"hh:mm\".");
    // A refusal empties the box but leaves the event alone, so the box and the event differ here
    // until the next update.
    EXPECT_EQ(c.EvenementHeureBox.Texte, "");
    EXPECT_EQ(Ev(0).Heure, "07:05");

    // Vide : « au lancement », pris à la mise à jour suivante.
    EXPECT_FALSE(EvenementHeureBoxExit(d, ":"));
    // Leaving the emptied box only moves the choice to the launch option. Heure keeps "07:05"
    // until EvenementClick copies the controls into the event and makes it "".
    EXPECT_TRUE(c.LancementOption.Choisie);
    EXPECT_EQ(Ev(0).Heure, "07:05");
    EvenementClick(d);
    EXPECT_EQ(Ev(0).Heure, "");
}

TEST_F(Agenda, MinutesDeRepetition) {
    ReglagesRiches();
    Ouvrir();
    Choisir(1);   // tâche à la minute 30
    EXPECT_TRUE(c.RepeterHeureOption.Choisie);
    EXPECT_EQ(c.EvenementRepeterBox.Texte, "30");
    EXPECT_EQ(c.EvenementHeureBox.Texte, "");
    struct Cas {
        const char* texte;
        const char* montre;   // nullptr : refusé
    };
    // The rows run in order on the same event, so each refusal is compared with what the previous
    // row left: after "59", both "75" and "60" must leave "59" in place.
    for (const Cas& k : {Cas{"5", "05"}, Cas{"0", "00"}, Cas{"59", "59"}, Cas{"75", nullptr},
                         Cas{"60", nullptr}}) {
        // A copy is needed: a reference to Heure would follow a change made by the handler and the
        // later comparison could not fail.
        const std::string avant = Ev(1).Heure;
        c.EvenementRepeterBox.Texte = k.texte;
        const std::optional<std::string> refus = EvenementRepeterBoxExit(d);
        if (k.montre) {
            EXPECT_FALSE(refus) << k.texte;
            EXPECT_EQ(c.EvenementRepeterBox.Texte, k.montre);
            EXPECT_EQ(Ev(1).Heure, k.montre);
        } else {
            EXPECT_EQ(refus.value_or(""), "Donnez un nombre de minutes compris entre 0 et 59.");
            EXPECT_EQ(c.EvenementRepeterBox.Texte, "") << k.texte;
            EXPECT_EQ(Ev(1).Heure, avant) << k.texte;
        }
    }
}

// Entrer dans l'heure précise d'un événement horaire : « 00:00 ».
TEST_F(Agenda, EntrerDansLHeureDUnEvenementHoraire) {
    ReglagesRiches();
    Ouvrir();
    Choisir(1);
    // Entering the box is enough to change the event: the hourly "30" becomes "00:00" before any
    // exit handler or EvenementClick runs.
    EvenementHeureBoxEnter(d, ":");
    EXPECT_TRUE(c.HeureOption.Choisie);
    EXPECT_FALSE(c.RepeterHeureOption.Choisie);
    EXPECT_EQ(c.EvenementRepeterBox.Texte, "");
    EXPECT_EQ(c.EvenementHeureBox.Texte, "00:00");
    EXPECT_EQ(Ev(1).Heure, "00:00");
    // Puis les minutes : la zone de l'heure se vide.
    EvenementRepeterBoxEnter(d);
    EXPECT_EQ(c.EvenementHeureBox.Texte, "");
    // Heure keeps three kinds of schedule in one string: "00:00" is a time of day, "00" a minute
    // of every hour, and "" means at launch. The length of the text matters, not just its number.
    EXPECT_EQ(Ev(1).Heure, "00");
    LancementOptionEnter(d);
    EXPECT_EQ(c.EvenementRepeterBox.Texte, "");
    EXPECT_EQ(Ev(1).Heure, "");
}

TEST_F(Agenda, JourEtMoisChoisis) {
    ReglagesRiches();
    Ouvrir();
    EXPECT_TRUE(DateHeureFermees());
    Choisir(0);
    EXPECT_TRUE(DateHeureActives());
    EXPECT_EQ(c.JourList.Selection, 2);
    // Row 40 gives day 31, so the day of the month is the row less 9; row 9 itself is the
    // week-end, as the next test shows.
    c.JourList.Selection = 40;   // le 31 du mois
    c.MoisList.Selection = 12;
    // Changing the selections does not touch the event. EvenementClick copies day, month and hour
    // together, so the hour must come back as the same "12:00".
    EvenementClick(d);
    EXPECT_EQ(Ev(0).Jour, JourDuMois(31));
    EXPECT_EQ(Ev(0).Mois, MoisEvenement::Decembre);
    EXPECT_EQ(Ev(0).Heure, "12:00");
    EXPECT_EQ(c.EvenementList.Lignes[0],
              DescriptionEvenement(GenreEvenement::Message, JourDuMois(31), MoisEvenement::Decembre,
                                   std::nullopt, "12:00"));
}

// Ajouter prend la zone de l'heure quelle que soit l'option : vide sous
// « Répéter ».
TEST_F(Agenda, AjoutSousRepeterPartAuLancement) {
    // No settings are loaded first, so the list starts empty and the first addition lands at index
    // 0.
    Ouvrir();
    AjouterEvenementCmdClick(d, etat);
    ASSERT_EQ(d.TempEvenement.size(), 1u);
    // Added from untouched controls, the event must equal a default-constructed one in its
    // compared fields.
    EXPECT_EQ(Ev(0), TEvenement{});
    EXPECT_TRUE(DateHeureActives());
    EvenementRepeterBoxEnter(d);
    c.EvenementRepeterBox.Texte = "15";
    EXPECT_FALSE(EvenementRepeterBoxExit(d));
    c.JourList.Selection = 9;
    AjouterEvenementCmdClick(d, etat);
    ASSERT_EQ(d.TempEvenement.size(), 2u);
    EXPECT_EQ(Ev(1).Heure, "");
    EXPECT_EQ(Ev(1).Jour, JourEvenement::WeekEnd);
    EXPECT_EQ(c.EvenementList.Selection, 1);
    EXPECT_EQ(c.EvenementList.Lignes[1],
              DescriptionEvenement(GenreEvenement::Aucun, JourEvenement::WeekEnd,
                                   MoisEvenement::Tous, std::nullopt, ""));
    EXPECT_TRUE(c.RepeterHeureOption.Choisie);
    EXPECT_EQ(c.EvenementRepeterBox.Texte, "15");
    // EvenementClick follows the chosen option, unlike the addition, so the 15 still shown in the
    // minutes box reaches the new event only now.
    EvenementClick(d);
    EXPECT_EQ(Ev(1).Heure, "15");
}

TEST_F(Agenda, DeuxCentUniemeEvenementRefuse) {
    // The events are put in place before Ouvrir(), because the tab works on the list it takes when
    // it opens.
    for (int i = 0; i < MaximumEvenements; ++i)
        etat.Evenement.push_back(std::make_unique<TEvenement>());
    Ouvrir();
    AjouterEvenementCmdClick(d, etat);
    EXPECT_EQ(iu.TextesBoites(),
              std::vector<std::string>{"Vous êtes arrivé au nombre maximum d'événements."});
    EXPECT_EQ(iu.DuGenre(GenreAppel::BoiteMessage).at(0).Drapeaux,
              Boite::OK | Boite::IconeExclamation);
    // The literal 200 ties the test to the value of MaximumEvenements: changing the constant alone
    // makes these checks fail. The list must not gain a row either.
    EXPECT_EQ(d.TempEvenement.size(), 200u);
    EXPECT_EQ(c.EvenementList.Lignes.size(), 200u);
}

TEST_F(Agenda, EffacerFermeLaDateEtLHeure) {
    ReglagesRiches();
    Ouvrir();
    EffacerEvenementCmdClick(d);   // sans sélection : rien
    EXPECT_EQ(d.TempEvenement.size(), 2u);
    Choisir(0);
    EffacerEvenementCmdClick(d);
    // The date and hour controls close although one event remains, and the task that was at index
    // 1 moves to index 0.
    EXPECT_TRUE(DateHeureFermees());
    ASSERT_EQ(d.TempEvenement.size(), 1u);
    EXPECT_EQ(Ev(0).Type, GenreEvenement::Tache);
    EXPECT_EQ(c.EvenementList.Lignes.size(), 1u);
}

// Propriétés : l'éditeur reçoit l'événement ; sur « Ok » seuls les champs
// du genre choisi sont écrits.
TEST_F(Agenda, ProprietesEcriventLeGenreChoisiSeulement) {
    ReglagesRiches();
    // These fields are set before Ouvrir() so that the working copy receives them. Declenche is
    // set later, straight on that copy, to prove that "Ok" resets it.
    TEvenement& tache = *etat.Evenement[1];
    AffecterTexte(tache, ChampTexte::Ligne, "rapport.exe");
    tache.ModeLancement = 2;
    Ouvrir();
    Ev(1).Declenche = true;
    Choisir(1);
    std::optional<TValeursEditeur> vu;
    // The callback plays the editor: it gets the filled values by reference, may change them, and
    // returns true for "Ok" or false for "Annuler".
    ProprietesEvenementCmdClick(d, [&](TValeursEditeur& v) {
        // The copy is taken before the changes, which keeps what the editor received apart from
        // what the test types into it.
        vu = v;
        v.Page = PageEditeur::Messages;
        v.AvertissementBox.Texte = "Sauvegarder !";
        return true;
    });
    ASSERT_TRUE(vu);
    EXPECT_EQ(vu->Page, PageEditeur::Taches);
    EXPECT_EQ(vu->NomTacheBox.Texte, "Rapport");
    EXPECT_EQ(vu->LigneTacheBox.Texte, "rapport.exe");
    EXPECT_EQ(vu->ParamTacheBox.Texte, "");
    EXPECT_EQ(vu->LancementCombo.Selection, 2);
    const TEvenement& e = Ev(1);
    // The page left open decides the kind. Moving from Taches to Messages writes the message text,
    // while Nom, Ligne and ModeLancement keep the task's values.
    EXPECT_EQ(e.Type, GenreEvenement::Message);
    EXPECT_EQ(e.Message, "Sauvegarder !");
    EXPECT_EQ(e.Nom, "Rapport");
    EXPECT_EQ(e.Ligne, "rapport.exe");
    EXPECT_EQ(e.ModeLancement, 2);
    EXPECT_FALSE(e.Declenche);
    EXPECT_EQ(c.EvenementList.Lignes[1],
              DescriptionEvenement(GenreEvenement::Message, JourEvenement::Tous,
                                   MoisEvenement::Tous, e.Nom, "30"));
    EXPECT_EQ(c.EvenementList.Selection, 1);

    // « Annuler » : rien n'est écrit.
    const TEvenement avant = e;
    ProprietesEvenementCmdClick(d, [](TValeursEditeur& v) {
        v.AvertissementBox.Texte = "autre";
        return false;
    });
    EXPECT_EQ(Ev(1), avant);
    // Sans sélection : l'éditeur ne s'ouvre pas.
    c.EvenementList.Selection = -1;
    bool ouvert = false;
    // The lambda sets ouvert and returns true, so an editor opened by mistake would be noticed.
    ProprietesEvenementCmdClick(d, [&](TValeursEditeur&) { return ouvert = true; });
    EXPECT_FALSE(ouvert);
}

}   // namespace
