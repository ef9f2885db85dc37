// Battements de l'horloge et du rafraîchissement sur la machine simulée.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dashboard/Cycle.h"
#include "support/MachineSimulee.h"
#include "support/VueLigneEnregistreuse.h"

namespace {

struct VueTableauEnregistreuse : IVueTableau {
    std::array<VueLigneEnregistreuse, NombreLignesFixes> Lignes;
    std::vector<std::string> DatesHeures;
    std::vector<int> Armements;
    int Intervalle = 1;
    bool EchecDateHeure = false;
    bool EchecArmement = false;

    IVueLigne& Ligne(LigneFixe l) override { return Lignes[static_cast<int>(l)]; }
    VueLigneEnregistreuse& L(LigneFixe l) { return Lignes[static_cast<int>(l)]; }
    // Les cases d'unités : sans contrôles tant qu'un test ne leur en donne pas.
    VuesDisquesEnregistreuses Disques{true};
    IVueLigne* Disque(int casier) override { return Disques.Disque(casier); }
    void EcrireDateHeure(const std::string& t) override {
        if (EchecDateHeure) throw std::runtime_error("Format de date incorrect");
        DatesHeures.push_back(t);
    }
    int IntervalleHorloge() override { return Intervalle; }
    void ArmerHorloge(int i) override {
        if (EchecArmement) throw std::runtime_error("minuterie perdue");
        Intervalle = i, Armements.push_back(i);
    }
    bool LignesTouchees() const {
        for (const auto& l : Lignes)
            if (l.Touchee()) return true;
        return false;
    }
    void Effacer() {
        for (auto& l : Lignes) l.Effacer();
        DatesHeures.clear(), Armements.clear();
    }
};

class Cycle : public SurMachineSimulee {
protected:
    VueTableauEnregistreuse vue;
    MemoireSimulee& memoire = p.memoireSimulee;

    void SetUp() override {
        etat.Config.AfficherDisques = false;   // les disques ont leurs propres tests
        // The 37 seconds matter: they give the 23000 ms expected when the clock is armed again.
        p.horlogeSimulee.Regler(1997, 3, 12, 10, 41, 37);
    }
};

// Machine par défaut : 12 Mo libres sur 16, 4 Mo physiques libres sur 8.
TEST_F(Cycle, PremierRafraichissementEcritChaqueLigneAvecSaJauge) {
    MontrerRendu(etat, TicRafraichissement(etat, vue));

    EXPECT_EQ(vue.L(LigneFixe::Mem).Textes, std::vector<std::string>{"12 582 912 octets libres"});
    EXPECT_EQ(vue.L(LigneFixe::Mem).Jauges, std::vector<int>{75});
    EXPECT_EQ(vue.L(LigneFixe::MemPhysique).Textes,
              std::vector<std::string>{"4 194 304 octets libres"});
    EXPECT_EQ(vue.L(LigneFixe::MemPhysique).Jauges, std::vector<int>{50});
    EXPECT_EQ(vue.L(LigneFixe::Sys).Textes, std::vector<std::string>{"70%"});
    EXPECT_EQ(vue.L(LigneFixe::Sys).Jauges, std::vector<int>{70});
    EXPECT_EQ(vue.L(LigneFixe::Gdi).Textes, std::vector<std::string>{"80%"});
    EXPECT_EQ(vue.L(LigneFixe::User).Jauges, std::vector<int>{75});
    EXPECT_EQ(etat.DernieresMesures.MemoireLibre, 12 * 1024 * 1024);
    EXPECT_EQ(etat.DernieresMesures.RessourcesGDI, 80);
    EXPECT_TRUE(iu.Appels.empty());
}

// Toute ligne de la table, celles à venir comprises : une lecture complète,
// qui écrit un texte et, avec une jauge, un pourcentage ; sans lecture (la
// date, que l'horloge écrit) ou absente de la machine, rien.
TEST_F(Cycle, ChaqueLigneDeLaTableEcritSaLecture) {
    for (const TDescriptionLigne& d : LignesFixes) {
        ASSERT_EQ(d.Lire != nullptr, d.Texte != nullptr) << d.Controles;
        if (d.Lire && d.Jauge) {
            ASSERT_NE(d.Pourcentage, nullptr) << d.Controles;
        }
    }
    MontrerRendu(etat, TicRafraichissement(etat, vue));
    for (const TDescriptionLigne& d : LignesFixes) {
        const bool lue = d.Lire && LigneDisponible(d, p);
        const VueLigneEnregistreuse& l = vue.L(d.Ligne);
        EXPECT_EQ(l.Textes.size(), lue ? 1u : 0u) << d.Controles;
        EXPECT_EQ(l.Jauges.size(), lue && d.Jauge ? 1u : 0u) << d.Controles;
    }
}

TEST_F(Cycle, RafraichissementSansChangementNeToucheAucuneVueEtLitUneFois) {
    MontrerRendu(etat, TicRafraichissement(etat, vue));
    vue.Effacer();
    const int freeSpace = memoire.AppelsGetFreeSpace, ressources = memoire.AppelsRessources;

    MontrerRendu(etat, TicRafraichissement(etat, vue));

    EXPECT_FALSE(vue.LignesTouchees());
    EXPECT_EQ(memoire.AppelsGetFreeSpace, freeSpace + 1);
    EXPECT_EQ(memoire.AppelsRessources, ressources + 3);
}

TEST_F(Cycle, SeuleLaLigneChangeeEstRecriteEtUneLigneCacheeGardeSaMesure) {
    etat.Config.Sys = false;
    etat.Config.JaugeGdi = false;
    MontrerRendu(etat, TicRafraichissement(etat, vue));
    vue.Effacer();
    memoire.Ressources = {40, 79, 75};

    MontrerRendu(etat, TicRafraichissement(etat, vue));

    EXPECT_EQ(vue.L(LigneFixe::Gdi).Textes, std::vector<std::string>{"79%"});
    EXPECT_TRUE(vue.L(LigneFixe::Gdi).Jauges.empty());
    EXPECT_FALSE(vue.L(LigneFixe::Sys).Touchee());
    EXPECT_FALSE(vue.L(LigneFixe::Mem).Touchee());
    EXPECT_EQ(etat.DernieresMesures.RessourcesSysteme, 40);   // lu pour les alertes
}

TEST_F(Cycle, RessourceANulAuPremierRafraichissementEtMemoirePhysiqueRemplie) {
    memoire.Ressources = {0, 80, 75};
    memoire.Info.PagesLibres = 0;
    MontrerRendu(etat, TicRafraichissement(etat, vue));
    EXPECT_FALSE(vue.L(LigneFixe::Sys).Touchee());
    EXPECT_EQ(vue.L(LigneFixe::MemPhysique).Textes,
              std::vector<std::string>{"Mémoire physique remplie"});
    EXPECT_EQ(vue.L(LigneFixe::MemPhysique).Jauges, std::vector<int>{0});
}

TEST_F(Cycle, LectureQuiDebordeDonneId01EtTermine) {
    memoire.Info.PagesLibres = std::numeric_limits<std::int64_t>::max() / 2;
    MontrerRendu(etat, TicRafraichissement(etat, vue));

    const auto boites = iu.DuGenre(GenreAppel::BoiteMessage);
    ASSERT_EQ(boites.size(), 2u);
    EXPECT_EQ(boites[0].Titre, "Moniplex");
    EXPECT_EQ(boites[0].Drapeaux, Boite::IconeArret);
    EXPECT_FALSE(boites[0].Texte.empty());
    EXPECT_EQ(boites[1].Texte,
              "Une erreur grâve est survenue lors des opérations sur ressources (Id 01). "
              "L'application va se terminer.");
    EXPECT_EQ(boites[1].Titre, etat.TitreProgramme);
    EXPECT_EQ(boites[1].Drapeaux, Boite::IconeArret | Boite::OK);
    EXPECT_EQ(iu.Terminaisons, 1);
    EXPECT_EQ(iu.Appels.back().Genre, GenreAppel::TerminerApplication);
    EXPECT_FALSE(etat.MessageOuvert);
}

TEST_F(Cycle, ErreurDeLHorlogeDonneId00SansReArmer) {
    vue.EchecDateHeure = true;
    MontrerRendu(etat, TicHorloge(etat, vue));

    EXPECT_EQ(iu.TextesBoites(),
              (std::vector<std::string>{
                  "Format de date incorrect",
                  "Une erreur grâve est survenue lors des opérations sur date/heure (Id 00). "
                  "L'application va se terminer."}));
    EXPECT_EQ(iu.Terminaisons, 1);
    EXPECT_TRUE(vue.Armements.empty());
}

TEST_F(Cycle, ErreurPendantUnMessageOuvertEstIgnoree) {
    vue.EchecDateHeure = true;
    etat.MessageOuvert = true;   // une alerte ou un message d'agenda à l'écran
    MontrerRendu(etat, TicHorloge(etat, vue));
    EXPECT_TRUE(iu.Appels.empty());
    EXPECT_TRUE(etat.MessageOuvert);

    // Erreur imbriquée pendant la première boîte d'erreur : abandonnée.
    etat.MessageOuvert = false;
    memoire.Info.PagesLibres = std::numeric_limits<std::int64_t>::max() / 2;
    iu.PendantOuverture = [&](const AppelIU&) { MontrerRendu(etat, TicHorloge(etat, vue)); };
    MontrerRendu(etat, TicRafraichissement(etat, vue));
    EXPECT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 2);
    EXPECT_EQ(iu.Terminaisons, 1);
}

// Le battement ne montre rien lui-même : le message de l'agenda qu'il a
// décidé, puis l'erreur survenue après lui, dans cet ordre, une fois le
// battement fini ; MessageOuvert levé entre les deux.
TEST_F(Cycle, LeBattementRendLeMessagePuisLErreur) {
    auto e = std::make_unique<TEvenement>();
    e->Type = GenreEvenement::Message;
    e->Message = "Réunion";
    etat.Evenement.push_back(std::move(e));
    vue.EchecArmement = true;
    const TAAfficher a = TicHorloge(etat, vue);
    EXPECT_TRUE(iu.Appels.empty());
    EXPECT_TRUE(p.sonsSimules.Joues.empty());
    EXPECT_TRUE(etat.MessageOuvert);
    ASSERT_EQ(a.Elements.size(), 3u);
    EXPECT_EQ(a.Elements[0].Texte, "Réunion");
    EXPECT_EQ(a.Elements[1].Texte, "minuterie perdue");
    EXPECT_EQ(a.Elements[2].Texte, TexteErreurHorloge);
    EXPECT_TRUE(a.Terminer);

    MontrerRendu(etat, a);
    ASSERT_EQ(iu.Appels.size(), 4u);
    EXPECT_EQ(iu.Appels[0].Genre, GenreAppel::FenetreMessage);
    EXPECT_EQ(iu.TextesBoites(),
              (std::vector<std::string>{"minuterie perdue", TexteErreurHorloge}));
    EXPECT_EQ(iu.Appels[3].Genre, GenreAppel::TerminerApplication);
    EXPECT_FALSE(etat.MessageOuvert);
}

// Une erreur en montrant l'alarme (le son, la fenêtre) reste une erreur du
// rafraîchissement qui l'a levée : Id 01, puis la fin.
TEST_F(Cycle, ErreurEnMontrantLAlarmeDonneId01) {
    auto alerte = std::make_unique<TAvertissement>();
    alerte->Ressource = GenreAlerte::Systeme;
    alerte->Seuil = 90;
    etat.Avertissement.push_back(std::move(alerte));
    iu.PendantOuverture = [](const AppelIU& a) {
        if (a.Genre == GenreAppel::FenetreMessage) throw std::runtime_error("fenêtre perdue");
    };
    MontrerRendu(etat, TicRafraichissement(etat, vue));
    EXPECT_EQ(iu.TextesBoites(),
              (std::vector<std::string>{"fenêtre perdue", TexteErreurRessources}));
    EXPECT_EQ(iu.Terminaisons, 1);
    EXPECT_FALSE(etat.MessageOuvert);
}

TEST_F(Cycle, ReArmementDeLHorloge) {
    struct Cas {
        int mode, seconde, attendu;
    };
    for (const Cas& c : {Cas{1, 37, 23000}, Cas{1, 0, 60000}, Cas{1, 59, 1000}, Cas{2, 37, 1000}})
        EXPECT_EQ(IntervalleProchainBattement(c.mode, c.seconde), c.attendu) << c.seconde;

    MontrerRendu(etat, TicHorloge(etat, vue));   // 10:41:37
    EXPECT_EQ(vue.Armements, std::vector<int>{23000});

    // Même intervalle : la minuterie en cours n'est pas redémarrée.
    p.horlogeSimulee.Avancer(23000);   // 10:42:00
    vue.Intervalle = 60000;
    vue.Armements.clear();
    MontrerRendu(etat, TicHorloge(etat, vue));
    EXPECT_TRUE(vue.Armements.empty());
    vue.Intervalle = 23000;
    MontrerRendu(etat, TicHorloge(etat, vue));
    EXPECT_EQ(vue.Armements, std::vector<int>{60000});
}

// Une sauvegarde en cours sur une machine qui le sait (l'hôte Linux) :
// l'horloge à la minute passe chaque seconde, et la fin du programme est
// notée au battement qui la suit ; puis l'horloge reprend la minute. Sous
// Windows, l'horloge garde sa minute.
TEST_F(Cycle, SauvegardeEnCoursReleveeChaqueSeconde) {
    auto b = std::make_unique<TEvenement>();
    b->Type = GenreEvenement::Sauvegarde;
    b->Heure = "10:42";
    b->Source = "C:\\DOCS\\";
    b->Destination = "D:\\SAUVE\\";
    etat.Evenement.push_back(std::move(b));
    LanceurSimule& l = p.lanceurSimule;
    l.AnnoncerSurveilles = true;   // comme l'hôte Linux
    p.horlogeSimulee.Regler(1997, 3, 12, 10, 42, 0);
    MontrerRendu(etat, TicHorloge(etat, vue));   // part, et tourne
    ASSERT_EQ(l.Lancements.size(), 1u);
    EXPECT_EQ(vue.Armements, std::vector<int>{1000});
    p.horlogeSimulee.Avancer(1000);
    MontrerRendu(etat, TicHorloge(etat, vue));
    EXPECT_EQ(vue.Armements, std::vector<int>{1000});   // même intervalle : rien de réarmé

    // Le programme se termine en échec : noté au battement suivant.
    l.SansFin = 0;
    FinSurveillee fin{"Backup tous les jours à 10:42", l.Lancements[0].Fichier, 1, 0};
    fin.Erreurs = "« D:\\SAUVE\\A.TXT » : accès refusé\n";
    fin.LignesErreurs = 1;
    l.FinsARelever.push_back(fin);
    p.horlogeSimulee.Avancer(1000);   // 10:42:02
    MontrerRendu(etat, TicHorloge(etat, vue));
    const auto journal = p.fichiersSimules.LireFichier("C:\\MONIPLEX\\Taches.err");
    ASSERT_TRUE(journal);
    EXPECT_NE(journal->find("(12/03/97 10:42:02) Sauvegarde \"Backup tous les jours \xE0 10:42\" : "
                            "\xAB D:\\SAUVE\\A.TXT \xBB : acc\xE8s refus\xE9\r\n"),
              std::string::npos)
        << *journal;
    EXPECT_EQ(vue.Armements, (std::vector<int>{1000, 58000}));

    // Machine Windows : la minute, sauvegarde en cours ou non.
    l.AnnoncerSurveilles = false;
    l.SansFin = 1;
    vue.Armements.clear();
    p.horlogeSimulee.Avancer(1000);   // 10:42:03
    MontrerRendu(etat, TicHorloge(etat, vue));
    EXPECT_EQ(vue.Armements, std::vector<int>{57000});
}

TEST_F(Cycle, TexteDeLHorlogeSelonDateEtHeure) {
    EXPECT_EQ(FormatHorloge(true, true, "dd/mm/yy", "hh:nn"), "dd/mm/yy - hh:nn");
    EXPECT_EQ(FormatHorloge(true, false, "dd/mm/yy", "hh:nn"), "dd/mm/yy");
    EXPECT_EQ(FormatHorloge(false, true, "dd/mm/yy", "hh:nn"), "hh:nn");
    EXPECT_EQ(FormatHorloge(false, false, "dd/mm/yy", "hh:nn"), "hh:nn");

    MontrerRendu(etat, TicHorloge(etat, vue));
    EXPECT_EQ(vue.DatesHeures, std::vector<std::string>{"12/03/97 - 10:41"});

    // Date et Heure éteintes : le libellé (caché) reçoit l'heure et l'agenda tourne.
    etat.Config.Date = etat.Config.Heure = false;
    auto e = std::make_unique<TEvenement>();
    e->Type = GenreEvenement::Message;
    e->Message = "Réunion";
    etat.Evenement.push_back(std::move(e));
    vue.DatesHeures.clear();
    MontrerRendu(etat, TicHorloge(etat, vue));
    EXPECT_EQ(vue.DatesHeures, std::vector<std::string>{"10:41"});
    ASSERT_EQ(iu.Nombre(GenreAppel::FenetreMessage), 1);
    EXPECT_EQ(iu.DuGenre(GenreAppel::FenetreMessage)[0].Texte, "Réunion");
}

// Total des unités C et D (cases 2 et 3) dans la case 1.
TEST_F(Cycle, LigneDuTotal) {
    p.disquesSimules.DisqueDur('C', 10 * 1024 * 1024, 20 * 1024 * 1024);
    p.disquesSimules.DisqueDur('D', 4 * 1024 * 1024, 8 * 1024 * 1024);
    etat.Config.AfficherDisques = etat.Config.TotalDisque = true;
    etat.Config.NombreDisques = 3;
    auto& disques = vue.Disques.Cases;
    for (int i = 1; i <= 3; ++i) {
        InitialiserLigneDisque(etat.LignesDisques, i, i == 1 ? 0 : i + 1);
        vue.Disques.Absentes[std::size_t(i)] = false;
    }

    MontrerRendu(etat, TicRafraichissement(etat, vue));
    EXPECT_EQ(etat.LignesDisques[1].LibreKo, 14 * 1024);
    EXPECT_EQ(etat.LignesDisques[1].TotalKo, 28 * 1024);
    EXPECT_EQ(disques[1].Textes, std::vector<std::string>{"14,00 Mo"});
    EXPECT_EQ(disques[1].Bulles, std::vector<std::string>{"Total des unités (28,00 Mo)"});
    EXPECT_EQ(disques[1].Jauges, (std::vector<int>{50, 50}));
    EXPECT_EQ(disques[2].Textes, std::vector<std::string>{"C: 10,00 Mo"});

    // Seule la taille de D change : jauge et bulle du total, pas son texte.
    for (auto& d : disques) d.Effacer();
    p.disquesSimules.Unite('D').Total = 36 * 1024 * 1024;
    MontrerRendu(etat, TicRafraichissement(etat, vue));
    EXPECT_TRUE(disques[1].Textes.empty());
    EXPECT_EQ(disques[1].Jauges, std::vector<int>{25});
    EXPECT_EQ(disques[1].Bulles, std::vector<std::string>{"Total des unités (56,00 Mo)"});
    EXPECT_FALSE(disques[3].Touchee());

    // Plus rien ne change : aucune vue touchée.
    for (auto& d : disques) d.Effacer();
    vue.Effacer();
    MontrerRendu(etat, TicRafraichissement(etat, vue));
    for (const auto& d : disques) EXPECT_FALSE(d.Touchee());
    EXPECT_FALSE(vue.LignesTouchees());
}

}   // namespace
