/*
 * Checks the agenda's scheduler on a simulated machine whose clock moves when a test sets it. The
 * first tests call the matching and description functions directly, on tables of cases; the others
 * add events to the state, set the time, run passes, then read the recorded windows, sounds and
 * launches. What carries over from one pass to the next is the Declenche lock of an event and the
 * shared flags MessageOuvert, SauvegardeEnCours and AnniversaireAFaire. Several tests run a pass
 * from inside an open window or a launch, to check that these flags hold back nested work.
 */
#include "agenda/Planificateur.h"

#include "MachineAgenda.h"
#include "plateforme/simulee/HorlogeSimulee.h"
#include "support/Dates.h"

namespace {

// The time field has three forms: empty matches at any time of the day, one or two digits give a
// minute of any hour, and hours with minutes must equal the moment written with two digits each
// and the machine's separator. At 08:50, « 50 » and « 08:50 » match while « 5 » and « 8:50 » do
// not. Month, day and time must concord together.
TEST(EvenementEchu, MoisJoursEtHeures) {
    const DateHeure samedi = Le(1996, 11, 23, 12, 5);   // samedi 23 novembre 1996, 12:05
    const DateHeure dimanche = Le(1996, 11, 24, 12, 5);
    const DateHeure lundi = Le(1996, 11, 25, 8, 50);
    struct Cas {
        DateHeure moment;
        const char* sep;
        MoisEvenement mois;
        JourEvenement jour;
        const char* heure;
        bool echu;
    } cas[] = {
        {samedi, ":", MoisEvenement::Tous, JourEvenement::Tous, "", true},
        {samedi, ":", MoisEvenement::Novembre, JourEvenement::Tous, "", true},
        {samedi, ":", MoisEvenement::Decembre, JourEvenement::Tous, "", false},
        {samedi, ":", MoisEvenement::Tous, JourEvenement::Samedi, "", true},   // samedi
        {samedi, ":", MoisEvenement::Tous, JourEvenement::Dimanche, "", false},
        {samedi, ":", MoisEvenement::Tous, JourEvenement::Semaine, "", false},   // semaine
        {lundi, ":", MoisEvenement::Tous, JourEvenement::Semaine, "", true},
        {lundi, ":", MoisEvenement::Tous, JourEvenement::Lundi, "", true},
        {dimanche, ":", MoisEvenement::Tous, JourEvenement::WeekEnd, "", true},   // week-end
        {samedi, ":", MoisEvenement::Tous, JourEvenement::WeekEnd, "", true},
        {lundi, ":", MoisEvenement::Tous, JourEvenement::WeekEnd, "", false},
        {samedi, ":", MoisEvenement::Tous, JourDuMois(23), "", true},   // le 23 du mois
        {samedi, ":", MoisEvenement::Tous, JourDuMois(24), "", false},
        {samedi, ":", MoisEvenement::Tous, JourEvenement::Tous, "5",
         true},   // chaque heure, minute 05
        {samedi, ":", MoisEvenement::Tous, JourEvenement::Tous, "05", true},
        {lundi, ":", MoisEvenement::Tous, JourEvenement::Tous, "5", false},   // 50 n'est pas 05
        {lundi, ":", MoisEvenement::Tous, JourEvenement::Tous, "50", true},
        {samedi, ":", MoisEvenement::Tous, JourEvenement::Tous, "12:05", true},
        {samedi, ":", MoisEvenement::Tous, JourEvenement::Tous, "12:06", false},
        {samedi, ".", MoisEvenement::Tous, JourEvenement::Tous, "12.05",
         true},   // séparateur de la machine
        {samedi, ".", MoisEvenement::Tous, JourEvenement::Tous, "12:05", false},
        {lundi, ":", MoisEvenement::Tous, JourEvenement::Tous, "08:50", true},
        {lundi, ":", MoisEvenement::Tous, JourEvenement::Tous, "8:50",
         false},   // heure sur un chiffre : jamais
        {lundi, ":", MoisEvenement::Novembre, JourEvenement::Lundi, "08:50", true},
        {lundi, ":", MoisEvenement::Novembre, JourEvenement::Mardi, "08:50", false},
    };
    // The codes in the failure text identify the row, since the cases have no names.
    for (const auto& c : cas)
        EXPECT_EQ(EvenementEchu(c.moment, c.sep, c.mois, c.jour, c.heure), c.echu)
            << c.moment.Jour << "/" << c.moment.Mois << " " << c.moment.Heure << ":"
            << c.moment.Minute << " mois " << CodeFichier(c.mois) << " jour " << CodeFichier(c.jour)
            << " heure '" << c.heure << "'";
}

// A day the month lacks is not moved to the last day: for 31 November the loop tries the 30 days
// of that month and expects no match. The 1997 case stops at 28, and the last check shows that day
// 29 does match in 1996, so the refusals do not come from the day form itself.
TEST(EvenementEchu, JourQueLeMoisNaPas) {
    struct Cas {
        int annee, mois;
        JourEvenement jour;
    } cas[] = {{1996, 11, JourDuMois(31)},
               {1996, 2, JourDuMois(30)},
               {1997, 2, JourDuMois(29)},
               {1996, 4, JourDuMois(31)}};
    for (const auto& c : cas)
        for (int j = 1; j <= JoursDansMois(c.annee, c.mois); ++j)
            EXPECT_FALSE(
                EvenementEchu(Le(c.annee, c.mois, j), ":", MoisEvenement::Tous, c.jour, ""))
                << Quantieme(c.jour) << "/" << c.mois << "/" << c.annee << " concorde le " << j;
    EXPECT_TRUE(EvenementEchu(Le(1996, 2, 29), ":", MoisEvenement::Tous, JourDuMois(29),
                              ""));   // 29 février bissextile
}

// Without a name the type supplies the first word; a given name replaces it. The sentence changes
// shape with the month: with April, « les mardis d'avril », without a month, « tous les lundis ».
// « de » becomes « d' » before a vowel (avril, août, octobre), and a bare minute such as 30 is
// written (+30').
TEST(DescriptionEvenement, Exemples) {
    const TexteOuAucun aucun;
    struct Cas {
        GenreEvenement type;
        JourEvenement jour;
        MoisEvenement mois;
        TexteOuAucun nom;
        const char* heure;
        const char* texte;
    } cas[] = {
        {GenreEvenement::Message, JourEvenement::Tous, MoisEvenement::Tous, aucun, "12:00",
         "Message tous les jours à 12:00"},
        {GenreEvenement::Tache, JourEvenement::Lundi, MoisEvenement::Tous, std::string("Rapport"),
         "", "Rapport tous les lundis"},
        {GenreEvenement::Sauvegarde, JourEvenement::Semaine, MoisEvenement::Tous, aucun, "30",
         "Backup tous les jours de semaine (+30')"},
        {GenreEvenement::Message, JourEvenement::WeekEnd, MoisEvenement::Aout, aucun, "",
         "Message les week-ends d'août"},
        {GenreEvenement::Message, JourDuMois(14), MoisEvenement::Juillet, aucun, "",
         "Message le 14 juillet"},
        {GenreEvenement::Message, JourDuMois(1), MoisEvenement::Tous, aucun, "5",
         "Message tous les 1 du mois (+5')"},
        {GenreEvenement::Tache, JourEvenement::Tous, MoisEvenement::Octobre, aucun, "",
         "Tâche tous les jours d'octobre"},
        {GenreEvenement::Aucun, JourEvenement::Dimanche, MoisEvenement::Tous, aucun, "",
         "<Indéfini> tous les dimanches"},
        {GenreEvenement::Message, JourEvenement::Tous, MoisEvenement::Fevrier, aucun, "",
         "Message tous les jours de février"},
        {GenreEvenement::Sauvegarde, JourEvenement::Mardi, MoisEvenement::Avril, aucun, "",
         "Backup les mardis d'avril"},
        {GenreEvenement::Message, JourEvenement::Semaine, MoisEvenement::Decembre, aucun, "",
         "Message les semaines de décembre"},
        {GenreEvenement::Tache, JourEvenement::WeekEnd, MoisEvenement::Tous, std::string("Été"), "",
         "Été tous les jours de week-end"},
        {GenreEvenement::Message, JourDuMois(31), MoisEvenement::Janvier, aucun, "23:59",
         "Message le 31 janvier à 23:59"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(DescriptionEvenement(c.type, c.jour, c.mois, c.nom, c.heure), c.texte);
}

using Agenda = MachineAgenda;

// An event fires on the first pass that matches, then stays locked until a pass that does not
// match rearms it. Minute 5 fires at 08:05:00, not at 08:05:30, is rearmed by 08:14:59 and fires
// again at 09:05:00; 08:15 fires on the 23rd and again on the 24th.
TEST_F(Agenda, UneFoisParPeriodeDeConcordance) {
    Ajouter(GenreEvenement::Message, JourEvenement::Tous, MoisEvenement::Tous, "08:15", "précise");
    Ajouter(GenreEvenement::Message, JourEvenement::Tous, MoisEvenement::Tous, "5", "horaire");
    struct Pas {
        int jour, heure, minute, seconde;
    } passes[] = {
        {23, 8, 5, 0},  {23, 8, 5, 30}, {23, 8, 14, 59}, {23, 8, 15, 0}, {23, 8, 15, 1},
        {23, 8, 16, 0}, {23, 9, 5, 0},  {23, 9, 5, 59},  {24, 8, 15, 0},
    };
    for (const auto& s : passes) {
        A(1996, 11, s.jour, s.heure, s.minute, s.seconde);
        Passe();
    }
    EXPECT_EQ(Messages(), (std::vector<std::string>{"horaire", "précise", "horaire", "précise"}));
}

TEST_F(Agenda, SansHeureUneFoisParJourConcordant) {
    // The reference stays valid after the next Ajouter: the state holds pointers to the events, so
    // growing the list does not move them.
    TEvenement& tous = Ajouter(GenreEvenement::Tache, JourEvenement::Tous, MoisEvenement::Tous, "");
    tous.Ligne = "TOUS.EXE";
    TEvenement& lundi = Ajouter(GenreEvenement::Tache, JourEvenement::Lundi, MoisEvenement::Tous,
                                "");
    lundi.Ligne = "LUNDI.EXE";
    // Du samedi 23 au lundi 2 décembre, une passe par heure.
    for (int jour = 23; jour <= 32; ++jour)
        for (int heure = 0; heure < 24; heure += 1) {
            // Days 31 and 32 become 1 and 2 December, which brings a second Monday into the run.
            // The daily event concords on all 240 passes, so nothing rearms it.
            A(1996, jour <= 30 ? 11 : 12, jour <= 30 ? jour : jour - 30, heure, 0);
            Passe();
        }
    std::vector<std::string> lances;
    for (const auto& l : p.lanceurSimule.Lancements) lances.push_back(l.Fichier);
    // Quotidien : une fois par exécution ; lundi : chaque lundi, réarmé le mardi.
    EXPECT_EQ(lances, (std::vector<std::string>{"TOUS.EXE", "LUNDI.EXE", "LUNDI.EXE"}));
}

TEST_F(Agenda, MessageSonTitreEtTypesSansAction) {
    A(1996, 11, 23, 12, 0);
    // This event and the next match at any time, so they would act on this pass if their type had
    // an action; the counts below show that they open no window and launch nothing.
    Ajouter(GenreEvenement::Aucun, JourEvenement::Tous, MoisEvenement::Tous, "");
    Ajouter(GenreDuCode<GenreEvenement>(7), JourEvenement::Tous, MoisEvenement::Tous, "");
    Ajouter(GenreEvenement::Message, JourEvenement::Samedi, MoisEvenement::Novembre, "12:00",
            "Réunion");
    Passe();
    ASSERT_EQ(iu.Nombre(GenreAppel::FenetreMessage), 1);
    EXPECT_EQ(iu.DuGenre(GenreAppel::FenetreMessage)[0].Titre,
              "Message les samedis de novembre à 12:00");
    // Un rappel : l'icône d'information, pas celle des alertes.
    EXPECT_EQ(iu.DuGenre(GenreAppel::FenetreMessage)[0].Drapeaux, Boite::IconeInformation);
    EXPECT_EQ(p.sonsSimules.Joues, std::vector<unsigned>{0x40});
    EXPECT_FALSE(etat.MessageOuvert);
    EXPECT_TRUE(p.lanceurSimule.Lancements.empty());

    // 30 November is a Saturday too, so the message comes back once the 12:01 pass has rearmed it.
    // With Sons off the window still opens, but the list of sounds keeps its single entry from the
    // first showing.
    etat.Config.Sons = false;
    A(1996, 11, 23, 12, 1);   // ne concorde plus : réarmé
    Passe();
    A(1996, 11, 30, 12, 0);
    Passe();
    EXPECT_EQ(iu.Nombre(GenreAppel::FenetreMessage), 2);
    EXPECT_EQ(p.sonsSimules.Joues.size(), 1u);
}

TEST_F(Agenda, MessageOuvertRetardeSansVerrouiller) {
    A(1996, 11, 23, 8, 15);
    TEvenement& e = Ajouter(GenreEvenement::Message, JourEvenement::Tous, MoisEvenement::Tous,
                            "08:15", "m");
    // Raised by hand, as an open window would leave it. The held event must keep Declenche false:
    // if it were locked, the 08:15:01 pass would skip it and the message would be lost for the
    // day.
    etat.MessageOuvert = true;   // une alerte est à l'écran
    Passe();
    EXPECT_FALSE(e.Declenche);
    EXPECT_EQ(iu.Nombre(GenreAppel::FenetreMessage), 0);
    etat.MessageOuvert = false;
    A(1996, 11, 23, 8, 15, 1);   // mode seconde : retenté
    Passe();
    EXPECT_EQ(Messages(), std::vector<std::string>{"m"});
}

TEST_F(Agenda, PassesImbriqueesPendantUnMessage) {
    // Mode minute : le message de 08:15 est sauté pendant que celui de
    // 08:14 est ouvert jusqu'à 08:16, et perdu pour la journée.
    A(1996, 11, 23, 8, 14);
    Ajouter(GenreEvenement::Message, JourEvenement::Tous, MoisEvenement::Tous, "08:14", "premier");
    Ajouter(GenreEvenement::Message, JourEvenement::Tous, MoisEvenement::Tous, "08:15", "second");
    // The callback runs while the window is open, so these passes are nested in the outer one.
    // MessageOuvert is still raised and they open nothing, which also keeps the callback from
    // calling itself without end.
    iu.PendantOuverture = [&](const AppelIU&) {
        for (int minute : {14, 15, 16}) {
            A(1996, 11, 23, 8, minute);
            Passe();   // ni « premier » de nouveau, ni « second »
        }
    };
    // At 08:14 the second event was not yet due, so this pass has nothing to resume; when the
    // window closes it is 08:16 and « 08:15 » no longer matches.
    Passe();
    iu.PendantOuverture = nullptr;
    for (int minute : {17, 18}) {
        A(1996, 11, 23, 8, minute);
        Passe();
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{"premier"});
    EXPECT_FALSE(etat.MessageOuvert);
}

TEST_F(Agenda, PassesImbriqueesModeSeconde) {
    // Fermé encore dans la minute : le second est montré à son tour.
    A(1996, 11, 23, 8, 15);
    Ajouter(GenreEvenement::Message, JourEvenement::Tous, MoisEvenement::Tous, "08:15", "premier");
    Ajouter(GenreEvenement::Message, JourEvenement::Tous, MoisEvenement::Tous, "08:15", "second");
    int imbriquees = 0;
    iu.PendantOuverture = [&](const AppelIU& a) {
        // The second window calls back too. Without this test it would run five more passes,
        // giving ten, and would find two windows recorded instead of one.
        if (a.Texte != "premier") return;
        for (int s = 1; s <= 5; ++s) {
            A(1996, 11, 23, 8, 15, s);
            // A nested pass also calls Montrer, with an empty result, and that must leave
            // MessageOuvert raised; if it were lowered, the next nested pass would show « second »
            // over « premier ».
            Passe();
            ++imbriquees;
            EXPECT_EQ(iu.Nombre(GenreAppel::FenetreMessage), 1);
        }
    };
    // The clock stands at 08:15:05 when the window closes, so « second » still matches and the
    // loop in Passe takes it up through Reprendre, without another call from the test.
    Passe();
    EXPECT_EQ(imbriquees, 5);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"premier", "second"}));
}

// La passe n'ouvre rien : elle rend le premier message échu et retient le
// second (un message est ouvert dès qu'il est décidé) ; les tâches partent
// sans attendre. Le second est repris dès la fermeture du premier, même en
// mode minute où la passe suivante viendrait trop tard.
TEST_F(Agenda, LaPasseRendUnMessageEtRetientLeSuivant) {
    A(1996, 11, 23, 8, 15);
    Ajouter(GenreEvenement::Message, JourEvenement::Tous, MoisEvenement::Tous, "08:15", "premier");
    TEvenement& second = Ajouter(GenreEvenement::Message, JourEvenement::Tous, MoisEvenement::Tous,
                                 "08:15", "second");
    TEvenement& tache = Ajouter(GenreEvenement::Tache, JourEvenement::Tous, MoisEvenement::Tous,
                                "08:15");
    tache.Ligne = "TACHE.EXE";
    // ExecuterAgenda is called without Passe so that the state between the decision and the
    // showing can be checked.
    TAAfficher a;
    ExecuterAgenda(etat, a);
    EXPECT_EQ(iu.Nombre(GenreAppel::FenetreMessage) + iu.Nombre(GenreAppel::BoiteMessage), 0);
    EXPECT_TRUE(p.sonsSimules.Joues.empty());
    // Raised before any window exists: this is what makes the same pass hold back the second
    // message.
    EXPECT_TRUE(etat.MessageOuvert);
    ASSERT_EQ(a.Elements.size(), 1u);
    EXPECT_EQ(a.Elements[0].Texte, "premier");
    EXPECT_EQ(a.Elements[0].Titre, "Message tous les jours à 08:15");
    EXPECT_EQ(a.Elements[0].Son, Boite::IconeInformation);
    // Asks the caller for one more pass after the closing, because a due message was held back;
    // that message stays unlocked so that the extra pass can return it.
    EXPECT_TRUE(a.Reprendre);
    EXPECT_FALSE(second.Declenche);
    EXPECT_EQ(p.lanceurSimule.Lancements.size(), 1u);

    // Une passe pendant qu'il est à l'écran ne rend rien et ne reprend rien.
    TAAfficher pendant;
    ExecuterAgenda(etat, pendant);
    EXPECT_TRUE(pendant.Vide());
    EXPECT_FALSE(pendant.Reprendre);

    // Montrer opens the window and lowers MessageOuvert once it is closed. If the resuming pass
    // ran before it, it would return nothing, like the pass above.
    Montrer(etat, a);
    EXPECT_FALSE(etat.MessageOuvert);
    TAAfficher reprise;
    ExecuterAgenda(etat, reprise);
    // The first message and the task are locked and the clock has not moved, so the second message
    // comes alone and the launch count stays at 1.
    ASSERT_EQ(reprise.Elements.size(), 1u);
    EXPECT_EQ(reprise.Elements[0].Texte, "second");
    EXPECT_FALSE(reprise.Reprendre);
    EXPECT_EQ(p.lanceurSimule.Lancements.size(), 1u);
}

TEST_F(Agenda, UneSeuleSauvegardeALaFois) {
    A(1996, 11, 23, 12, 0);
    TEvenement& b1 = Ajouter(GenreEvenement::Sauvegarde, JourEvenement::Tous, MoisEvenement::Tous,
                             "");
    b1.Source = "C:\\UN\\";
    TEvenement& b2 = Ajouter(GenreEvenement::Sauvegarde, JourEvenement::Tous, MoisEvenement::Tous,
                             "");
    b2.Source = "C:\\DEUX\\";
    std::vector<bool> enCours;
    // Called during the launch, once it has been recorded, which is why the size is 1 for b1. The
    // test on the size limits the nested pass to that first launch.
    p.lanceurSimule.PendantLancement = [&](const LancementSimule&) {
        enCours.push_back(etat.SauvegardeEnCours);
        if (p.lanceurSimule.Lancements.size() == 1) {
            Passe();   // ni b1 (verrouillé) ni b2 (sauvegarde en cours)
            EXPECT_EQ(p.lanceurSimule.Lancements.size(), 1u);
        }
    };
    Passe();
    // The nested pass left b2 unlocked, so the outer pass launches it in turn once b1 is done and
    // the flag is down.
    ASSERT_EQ(p.lanceurSimule.Lancements.size(), 2u);
    // rfind at position 0 tests a prefix: the parameters must begin with the source of b2.
    EXPECT_EQ(p.lanceurSimule.Lancements[1].Parametres.value_or("").rfind("C:\\DEUX\\ ", 0), 0u);
    EXPECT_EQ(enCours, (std::vector<bool>{true, true}));
    EXPECT_FALSE(etat.SauvegardeEnCours);
    EXPECT_TRUE(b1.Declenche && b2.Declenche);
}

TEST_F(Agenda, TacheRefuseeResteVerrouillee) {
    A(1996, 11, 23, 12, 0);
    TEvenement& t = Ajouter(GenreEvenement::Tache, JourEvenement::Tous, MoisEvenement::Tous,
                            "12:00");
    // Code 2 refuses the launch. The lock is kept all the same, so the 12:00:30 pass, still in the
    // matching minute, does not repeat the attempt.
    p.lanceurSimule.CodeParDefaut = 2;
    Passe();
    A(1996, 11, 23, 12, 0, 30);
    Passe();
    EXPECT_TRUE(t.Declenche);
    EXPECT_EQ(p.lanceurSimule.Lancements.size(), 1u);
}

TEST_F(Agenda, AnniversaireUneFoisEtPasSurUnAutreMessage) {
    etat.AnniversaireAFaire = true;
    A(2001, DateAnniversaire.Mois, DateAnniversaire.Jour, 9, 0);
    Ajouter(GenreEvenement::Message, JourEvenement::Tous, MoisEvenement::Tous, "09:00", "m");
    // Starts at -1 so that the check for 0 fails if the callback has not run.
    int pendantMessage = -1;
    iu.PendantOuverture = [&](const AppelIU& a) {
        // Keeps the count taken under the message window from being replaced by one taken under
        // the birthday box.
        if (a.Genre != GenreAppel::FenetreMessage) return;
        Passe();
        pendantMessage = iu.Nombre(GenreAppel::BoiteMessage);
    };
    Passe();
    EXPECT_EQ(pendantMessage, 0);
    ASSERT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 1);
    const AppelIU boite = iu.DuGenre(GenreAppel::BoiteMessage)[0];
    // The age is a plain difference of years, exact because the clock stands on the birthday
    // itself.
    EXPECT_EQ(boite.Texte, "L'auteur du programme fête ses " +
                               std::to_string(2001 - DateAnniversaire.AnneeNaissance) +
                               " ans aujourd'hui.");
    EXPECT_EQ(boite.Titre, "Joyeux Anniversaire !");
    EXPECT_EQ(boite.Drapeaux, 0x40u);
    EXPECT_FALSE(etat.AnniversaireAFaire);
    EXPECT_FALSE(etat.MessageOuvert);

    // The same hour, then the evening of the same day: with AnniversaireAFaire down, the box does
    // not return.
    Passe();
    A(2001, DateAnniversaire.Mois, DateAnniversaire.Jour, 18, 0);
    Passe();
    EXPECT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 1);
}

TEST_F(Agenda, AnniversaireAttendQueLeMessageSoitFerme) {
    etat.AnniversaireAFaire = true;
    A(2001, DateAnniversaire.Mois, DateAnniversaire.Jour, 9, 0);
    // The box is delayed, not dropped: AnniversaireAFaire comes down with the showing, not with
    // the attempt, so the pass after the closing still finds it raised.
    etat.MessageOuvert = true;
    Passe();
    EXPECT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 0);
    EXPECT_TRUE(etat.AnniversaireAFaire);
    etat.MessageOuvert = false;
    Passe();
    EXPECT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 1);
}

TEST_F(Agenda, PasDAnniversaireUnAutreJour) {
    etat.AnniversaireAFaire = true;
    // Same month, another day: the 1st, or the 2nd if the birthday falls on the 1st, so the date
    // exists whatever the month. The flag must stay raised for the day itself.
    A(2001, DateAnniversaire.Mois, DateAnniversaire.Jour == 1 ? 2 : 1, 9, 0);
    Passe();
    EXPECT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 0);
    EXPECT_TRUE(etat.AnniversaireAFaire);
}

}   // namespace
