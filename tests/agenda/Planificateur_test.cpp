#include "agenda/Planificateur.h"

#include "MachineAgenda.h"
#include "plateforme/simulee/HorlogeSimulee.h"
#include "support/Dates.h"

namespace {

TEST(EvenementEchu, MoisJoursEtHeures) {
    const DateHeure samedi = Le(1996, 11, 23, 12, 5);   // samedi 23 novembre 1996, 12:05
    const DateHeure dimanche = Le(1996, 11, 24, 12, 5);
    const DateHeure lundi = Le(1996, 11, 25, 8, 50);
    struct Cas {
        DateHeure moment;
        const char* sep;
        int mois, jour;
        const char* heure;
        bool echu;
    } cas[] = {
        {samedi, ":", 0, 0, "", true},
        {samedi, ":", 11, 0, "", true},
        {samedi, ":", 12, 0, "", false},
        {samedi, ":", 0, 7, "", true},   // samedi
        {samedi, ":", 0, 1, "", false},
        {samedi, ":", 0, 8, "", false},   // semaine
        {lundi, ":", 0, 8, "", true},
        {lundi, ":", 0, 2, "", true},
        {dimanche, ":", 0, 9, "", true},   // week-end
        {samedi, ":", 0, 9, "", true},
        {lundi, ":", 0, 9, "", false},
        {samedi, ":", 0, 32, "", true},   // le 23 du mois
        {samedi, ":", 0, 33, "", false},
        {samedi, ":", 0, 0, "5", true},   // chaque heure, minute 05
        {samedi, ":", 0, 0, "05", true},
        {lundi, ":", 0, 0, "5", false},   // 50 n'est pas 05
        {lundi, ":", 0, 0, "50", true},
        {samedi, ":", 0, 0, "12:05", true},
        {samedi, ":", 0, 0, "12:06", false},
        {samedi, ".", 0, 0, "12.05", true},   // séparateur de la machine
        {samedi, ".", 0, 0, "12:05", false},
        {lundi, ":", 0, 0, "08:50", true},
        {lundi, ":", 0, 0, "8:50", false},   // heure sur un chiffre : jamais
        {lundi, ":", 11, 2, "08:50", true},
        {lundi, ":", 11, 3, "08:50", false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(EvenementEchu(c.moment, c.sep, c.mois, c.jour, c.heure), c.echu)
            << c.moment.Jour << "/" << c.moment.Mois << " " << c.moment.Heure << ":"
            << c.moment.Minute << " mois " << c.mois << " jour " << c.jour << " heure '" << c.heure
            << "'";
}

TEST(EvenementEchu, JourQueLeMoisNaPas) {
    struct Cas {
        int annee, mois, code;
    } cas[] = {{1996, 11, 40}, {1996, 2, 39}, {1997, 2, 38}, {1996, 4, 40}};
    for (const auto& c : cas)
        for (int j = 1; j <= JoursDansMois(c.annee, c.mois); ++j)
            EXPECT_FALSE(EvenementEchu(Le(c.annee, c.mois, j), ":", 0, c.code, ""))
                << c.code - 9 << "/" << c.mois << "/" << c.annee << " concorde le " << j;
    EXPECT_TRUE(EvenementEchu(Le(1996, 2, 29), ":", 0, 38, ""));   // 29 février bissextile
}

TEST(DescriptionEvenement, Exemples) {
    const TexteOuAucun aucun;
    struct Cas {
        int type, jour, mois;
        TexteOuAucun nom;
        const char* heure;
        const char* texte;
    } cas[] = {
        {1, 0, 0, aucun, "12:00", "Message tous les jours à 12:00"},
        {2, 2, 0, std::string("Rapport"), "", "Rapport tous les lundis"},
        {3, 8, 0, aucun, "30", "Backup tous les jours de semaine (+30')"},
        {1, 9, 8, aucun, "", "Message les week-ends d'août"},
        {1, 23, 7, aucun, "", "Message le 14 juillet"},
        {1, 10, 0, aucun, "5", "Message tous les 1 du mois (+5')"},
        {2, 0, 10, aucun, "", "Tâche tous les jours d'octobre"},
        {0, 1, 0, aucun, "", "<Indéfini> tous les dimanches"},
        {1, 0, 2, aucun, "", "Message tous les jours de février"},
        {3, 3, 4, aucun, "", "Backup les mardis d'avril"},
        {1, 8, 12, aucun, "", "Message les semaines de décembre"},
        {2, 9, 0, std::string("Été"), "", "Été tous les jours de week-end"},
        {1, 40, 1, aucun, "23:59", "Message le 31 janvier à 23:59"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(DescriptionEvenement(c.type, c.jour, c.mois, c.nom, c.heure), c.texte);
}

using Agenda = MachineAgenda;

TEST_F(Agenda, UneFoisParPeriodeDeConcordance) {
    Ajouter(1, 0, 0, "08:15", "précise");
    Ajouter(1, 0, 0, "5", "horaire");
    struct Pas {
        int jour, heure, minute, seconde;
    } passes[] = {
        {23, 8, 5, 0},  {23, 8, 5, 30}, {23, 8, 14, 59}, {23, 8, 15, 0}, {23, 8, 15, 1},
        {23, 8, 16, 0}, {23, 9, 5, 0},  {23, 9, 5, 59},  {24, 8, 15, 0},
    };
    for (const auto& s : passes) {
        A(1996, 11, s.jour, s.heure, s.minute, s.seconde);
        ExecuterAgenda(etat);
    }
    EXPECT_EQ(Messages(), (std::vector<std::string>{"horaire", "précise", "horaire", "précise"}));
}

TEST_F(Agenda, SansHeureUneFoisParJourConcordant) {
    TEvenement& tous = Ajouter(2, 0, 0, "");
    tous.Ligne = "TOUS.EXE";
    TEvenement& lundi = Ajouter(2, 2, 0, "");
    lundi.Ligne = "LUNDI.EXE";
    // Du samedi 23 au lundi 2 décembre, une passe par heure.
    for (int jour = 23; jour <= 32; ++jour)
        for (int heure = 0; heure < 24; heure += 1) {
            A(1996, jour <= 30 ? 11 : 12, jour <= 30 ? jour : jour - 30, heure, 0);
            ExecuterAgenda(etat);
        }
    std::vector<std::string> lances;
    for (const auto& l : p.lanceurSimule.Lancements) lances.push_back(l.Fichier);
    // Quotidien : une fois par exécution ; lundi : chaque lundi, réarmé le mardi.
    EXPECT_EQ(lances, (std::vector<std::string>{"TOUS.EXE", "LUNDI.EXE", "LUNDI.EXE"}));
}

TEST_F(Agenda, MessageSonTitreEtTypesSansAction) {
    A(1996, 11, 23, 12, 0);
    Ajouter(0, 0, 0, "");
    Ajouter(7, 0, 0, "");
    Ajouter(1, 7, 11, "12:00", "Réunion");
    ExecuterAgenda(etat);
    ASSERT_EQ(iu.Nombre(GenreAppel::FenetreMessage), 1);
    EXPECT_EQ(iu.DuGenre(GenreAppel::FenetreMessage)[0].Titre,
              "Message les samedis de novembre à 12:00");
    // Un rappel : l'icône d'information, pas celle des alertes.
    EXPECT_EQ(iu.DuGenre(GenreAppel::FenetreMessage)[0].Drapeaux, Boite::IconeInformation);
    EXPECT_EQ(p.sonsSimules.Joues, std::vector<unsigned>{0x40});
    EXPECT_FALSE(etat.MessageOuvert);
    EXPECT_TRUE(p.lanceurSimule.Lancements.empty());

    etat.Config.Sons = false;
    A(1996, 11, 23, 12, 1);   // ne concorde plus : réarmé
    ExecuterAgenda(etat);
    A(1996, 11, 30, 12, 0);
    ExecuterAgenda(etat);
    EXPECT_EQ(iu.Nombre(GenreAppel::FenetreMessage), 2);
    EXPECT_EQ(p.sonsSimules.Joues.size(), 1u);
}

TEST_F(Agenda, MessageOuvertRetardeSansVerrouiller) {
    A(1996, 11, 23, 8, 15);
    TEvenement& e = Ajouter(1, 0, 0, "08:15", "m");
    etat.MessageOuvert = true;   // une alerte est à l'écran
    ExecuterAgenda(etat);
    EXPECT_FALSE(e.Declenche);
    EXPECT_EQ(iu.Nombre(GenreAppel::FenetreMessage), 0);
    etat.MessageOuvert = false;
    A(1996, 11, 23, 8, 15, 1);   // mode seconde : retenté
    ExecuterAgenda(etat);
    EXPECT_EQ(Messages(), std::vector<std::string>{"m"});
}

TEST_F(Agenda, PassesImbriqueesPendantUnMessage) {
    // Mode minute : le message de 08:15 est sauté pendant que celui de
    // 08:14 est ouvert jusqu'à 08:16, et perdu pour la journée.
    A(1996, 11, 23, 8, 14);
    Ajouter(1, 0, 0, "08:14", "premier");
    Ajouter(1, 0, 0, "08:15", "second");
    iu.PendantOuverture = [&](const AppelIU&) {
        for (int minute : {14, 15, 16}) {
            A(1996, 11, 23, 8, minute);
            ExecuterAgenda(etat);   // ni « premier » de nouveau, ni « second »
        }
    };
    ExecuterAgenda(etat);
    iu.PendantOuverture = nullptr;
    for (int minute : {17, 18}) {
        A(1996, 11, 23, 8, minute);
        ExecuterAgenda(etat);
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{"premier"});
    EXPECT_FALSE(etat.MessageOuvert);
}

TEST_F(Agenda, PassesImbriqueesModeSeconde) {
    // Fermé encore dans la minute : le second est montré à son tour.
    A(1996, 11, 23, 8, 15);
    Ajouter(1, 0, 0, "08:15", "premier");
    Ajouter(1, 0, 0, "08:15", "second");
    int imbriquees = 0;
    iu.PendantOuverture = [&](const AppelIU& a) {
        if (a.Texte != "premier") return;
        for (int s = 1; s <= 5; ++s) {
            A(1996, 11, 23, 8, 15, s);
            ExecuterAgenda(etat);
            ++imbriquees;
            EXPECT_EQ(iu.Nombre(GenreAppel::FenetreMessage), 1);
        }
    };
    ExecuterAgenda(etat);
    EXPECT_EQ(imbriquees, 5);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"premier", "second"}));
}

TEST_F(Agenda, UneSeuleSauvegardeALaFois) {
    A(1996, 11, 23, 12, 0);
    TEvenement& b1 = Ajouter(3, 0, 0, "");
    b1.Source = "C:\\UN\\";
    TEvenement& b2 = Ajouter(3, 0, 0, "");
    b2.Source = "C:\\DEUX\\";
    std::vector<bool> enCours;
    p.lanceurSimule.PendantLancement = [&](const LancementSimule&) {
        enCours.push_back(etat.SauvegardeEnCours);
        if (p.lanceurSimule.Lancements.size() == 1) {
            ExecuterAgenda(etat);   // ni b1 (verrouillé) ni b2 (sauvegarde en cours)
            EXPECT_EQ(p.lanceurSimule.Lancements.size(), 1u);
        }
    };
    ExecuterAgenda(etat);
    ASSERT_EQ(p.lanceurSimule.Lancements.size(), 2u);
    EXPECT_EQ(p.lanceurSimule.Lancements[1].Parametres.value_or("").rfind("C:\\DEUX\\ ", 0), 0u);
    EXPECT_EQ(enCours, (std::vector<bool>{true, true}));
    EXPECT_FALSE(etat.SauvegardeEnCours);
    EXPECT_TRUE(b1.Declenche && b2.Declenche);
}

TEST_F(Agenda, TacheRefuseeResteVerrouillee) {
    A(1996, 11, 23, 12, 0);
    TEvenement& t = Ajouter(2, 0, 0, "12:00");
    p.lanceurSimule.CodeParDefaut = 2;
    ExecuterAgenda(etat);
    A(1996, 11, 23, 12, 0, 30);
    ExecuterAgenda(etat);
    EXPECT_TRUE(t.Declenche);
    EXPECT_EQ(p.lanceurSimule.Lancements.size(), 1u);
}

TEST_F(Agenda, AnniversaireUneFoisEtPasSurUnAutreMessage) {
    etat.AnniversaireAFaire = true;
    A(2001, DateAnniversaire.Mois, DateAnniversaire.Jour, 9, 0);
    Ajouter(1, 0, 0, "09:00", "m");
    int pendantMessage = -1;
    iu.PendantOuverture = [&](const AppelIU& a) {
        if (a.Genre != GenreAppel::FenetreMessage) return;
        ExecuterAgenda(etat);
        pendantMessage = iu.Nombre(GenreAppel::BoiteMessage);
    };
    ExecuterAgenda(etat);
    EXPECT_EQ(pendantMessage, 0);
    ASSERT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 1);
    const AppelIU boite = iu.DuGenre(GenreAppel::BoiteMessage)[0];
    EXPECT_EQ(boite.Texte, "L'auteur du programme fête ses " +
                               std::to_string(2001 - DateAnniversaire.AnneeNaissance) +
                               " ans aujourd'hui.");
    EXPECT_EQ(boite.Titre, "Joyeux Anniversaire !");
    EXPECT_EQ(boite.Drapeaux, 0x40u);
    EXPECT_FALSE(etat.AnniversaireAFaire);
    EXPECT_FALSE(etat.MessageOuvert);

    ExecuterAgenda(etat);
    A(2001, DateAnniversaire.Mois, DateAnniversaire.Jour, 18, 0);
    ExecuterAgenda(etat);
    EXPECT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 1);
}

TEST_F(Agenda, AnniversaireAttendQueLeMessageSoitFerme) {
    etat.AnniversaireAFaire = true;
    A(2001, DateAnniversaire.Mois, DateAnniversaire.Jour, 9, 0);
    etat.MessageOuvert = true;
    ExecuterAgenda(etat);
    EXPECT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 0);
    EXPECT_TRUE(etat.AnniversaireAFaire);
    etat.MessageOuvert = false;
    ExecuterAgenda(etat);
    EXPECT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 1);
}

TEST_F(Agenda, PasDAnniversaireUnAutreJour) {
    etat.AnniversaireAFaire = true;
    A(2001, DateAnniversaire.Mois, DateAnniversaire.Jour == 1 ? 2 : 1, 9, 0);
    ExecuterAgenda(etat);
    EXPECT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 0);
    EXPECT_TRUE(etat.AnniversaireAFaire);
}

}   // namespace
