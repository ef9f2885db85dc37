// Évaluation des alertes sur la machine simulée, fenêtre de message
// enregistrée par l'interface de test.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "alerts/AfficherMessage.h"
#include "alerts/Avertissements.h"
#include "support/MachineSimulee.h"

namespace {

// Adds alerts to the application state, sets simulated measurements, runs an evaluation and checks
// the recorded windows, sounds and counters. An evaluation fills a TAAfficher and raises
// MessageOuvert; Montrer then plays the sound, opens the window and lowers the flag, so the two
// calls go in that order. Between evaluations the state that matters is each alert's Compteur,
// which spaces out repeats, and MessageOuvert, which blocks a second alarm. The table-driven tests
// empty the alert list between cases, and a derived fixture replays the scheme with the sensors of
// a Linux desktop.
constexpr std::int64_t Mo = 1048576;

// GoogleTest builds a new fixture for each TEST_F, so a changed setting or measurement does not
// reach the next test. Within one test nothing is reset, which is why the loops clear the alerts
// themselves.
class Avertissements : public SurMachineSimulee {
protected:
    // Healthy baseline: 80 % for the three resources, 64 Mo of memory free, 16 Mo of it physical,
    // and 500 Mo free out of 1000 on C, D and E. The thresholds in the tests are picked around
    // these figures.
    void SetUp() override {
        etat.DernieresMesures.RessourcesSysteme = 80;
        etat.DernieresMesures.RessourcesGDI = 80;
        etat.DernieresMesures.RessourcesUSER = 80;
        etat.DernieresMesures.MemoireLibre = 64 * Mo;
        etat.DernieresMesures.MemoirePhysiqueLibre = 16 * Mo;
        for (char l : std::string("CDE")) p.disquesSimules.DisqueDur(l, 500 * Mo, 1000 * Mo);
    }

    // Appends an alert to the state and hands back a reference to it. The list holds pointers, so
    // the reference stays valid when later alerts make the vector grow, but not after
    // Avertissement.clear().
    TAvertissement& Alerte(GenreAlerte ressource, std::int16_t seuil,
                           UniteAlerte unite = UniteAlerte::Pourcent,
                           const std::string& disque = "C") {
        auto a = std::make_unique<TAvertissement>();
        a->Ressource = ressource;
        a->Seuil = seuil;
        a->Unite = unite;
        a->Disque = disque;
        etat.Avertissement.push_back(std::move(a));
        return *etat.Avertissement.back();
    }

    // Une alerte qui se déclenche avec les mesures de SetUp.
    void AlerteBasse(GenreAlerte ressource, const std::string& disque = "C") {
        // Resources are compared in percent, so a threshold of 90 lies above the 80 of SetUp. The
        // other kinds use Mo, where free amounts of 64, 16 and 500 are below 1000.
        if (EstRessource(ressource)) Alerte(ressource, 90);
        else Alerte(ressource, 1000, UniteAlerte::Mo, disque);   // 1000 Mo : toujours au-dessus
    }

    // Texts of the recorded message windows, in opening order. Comparing the whole list checks the
    // wording and the number of windows at once.
    std::vector<std::string> Phrases() const {
        std::vector<std::string> r;
        for (const auto& a : iu.DuGenre(GenreAppel::FenetreMessage)) r.push_back(a.Texte);
        return r;
    }
    int Fenetres() const { return iu.Nombre(GenreAppel::FenetreMessage); }
    // Une évaluation, puis l'alarme qu'elle rend, montrée comme par la fenêtre.
    void Evaluer() {
        TAAfficher a;
        // This step only decides and collects; nothing is visible until Montrer runs. If the
        // evaluation finds MessageOuvert already raised, the list stays empty and there is no
        // alarm to show.
        EvaluerAvertissements(etat, a);
        Montrer(etat, a);
    }
};

// The alerts are added in the order written here, so a case can shuffle them and show that the
// sentence does not follow that order. The drive is an empty text for kinds that have none.
struct CasPhrase {
    const char* nom;
    std::vector<std::pair<GenreAlerte, const char*>> alertes;   // genre, lecteur
    const char* phrase;
};

// The ending depends on the mix: resources alone "ont atteint un niveau trop faible", memories and
// disks alone are "remplis", and a resource together with a memory or a disk gives "épuisés". The
// last element is joined by "ainsi que", while several disks count as one element with its own
// "et".
TEST_F(Avertissements, PhrasesEtAccords) {
    const std::vector<CasPhrase> cas = {
        {"système seul",
         {{GenreAlerte::Systeme, ""}},
         "Les ressources système ont atteint un niveau trop faible."},
        {"système et mémoire totale",
         {{GenreAlerte::Systeme, ""}, {GenreAlerte::Memoire, ""}},
         "Les ressources système ainsi que la mémoire totale sont pratiquement épuisés."},
        {"les trois tas",
         {{GenreAlerte::Systeme, ""}, {GenreAlerte::GDI, ""}, {GenreAlerte::USER, ""}},
         "Les ressources système, les ressources graphiques ainsi que les ressources "
         "utilisateur ont atteint un niveau trop faible."},
        {"mémoire physique seule",
         {{GenreAlerte::MemoirePhysique, ""}},
         "La mémoire physique est pratiquement remplie."},
        {"mémoire totale seule",
         {{GenreAlerte::Memoire, ""}},
         "La mémoire totale est pratiquement remplie."},
        {"un disque", {{GenreAlerte::Disque, "C"}}, "Le disque C est pratiquement remplit."},
        // Ordre alphabétique quel que soit l'ordre des alertes ; C deux fois, nommé une fois.
        {"trois disques",
         {{GenreAlerte::Disque, "E"},
          {GenreAlerte::Disque, "C"},
          {GenreAlerte::Disque, "D"},
          {GenreAlerte::Disque, "C"}},
         "Les disques C, D et E sont pratiquement remplis."},
        {"deux disques",
         {{GenreAlerte::Disque, "D"}, {GenreAlerte::Disque, "C"}},
         "Les disques C et D sont pratiquement remplis."},
        {"mémoire totale et disque",
         {{GenreAlerte::Memoire, ""}, {GenreAlerte::Disque, "D"}},
         "La mémoire totale ainsi que le disque D sont pratiquement remplis."},
        {"deux mémoires",
         {{GenreAlerte::MemoirePhysique, ""}, {GenreAlerte::Memoire, ""}},
         "La mémoire totale ainsi que la mémoire physique sont pratiquement remplis."},
        {"mémoire physique et disques",
         {{GenreAlerte::Disque, "D"},
          {GenreAlerte::MemoirePhysique, ""},
          {GenreAlerte::Disque, "C"}},
         "La mémoire physique ainsi que les disques C et D sont pratiquement remplis."},
        {"ressources et disque",
         {{GenreAlerte::Disque, "C"}, {GenreAlerte::USER, ""}},
         "Les ressources utilisateur ainsi que le disque C sont pratiquement épuisés."},
        // Deux alertes d'un même genre : un seul élément, et « ainsi que » reste au dernier.
        {"même genre deux fois",
         {{GenreAlerte::Systeme, ""}, {GenreAlerte::GDI, ""}, {GenreAlerte::Systeme, ""}},
         "Les ressources système ainsi que les ressources graphiques ont atteint un niveau "
         "trop faible."},
        {"tout",
         {{GenreAlerte::Disque, "D"},
          {GenreAlerte::MemoirePhysique, ""},
          {GenreAlerte::Memoire, ""},
          {GenreAlerte::USER, ""},
          {GenreAlerte::GDI, ""},
          {GenreAlerte::Systeme, ""},
          {GenreAlerte::Disque, "C"}},
         "Les ressources système, les ressources graphiques, les ressources utilisateur, la "
         "mémoire totale, la mémoire physique ainsi que les disques C et D sont pratiquement "
         "épuisés."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // New alerts start without a running countdown, so each case speaks at its first
        // evaluation. Clearing the recorder as well keeps the previous sentence out of the
        // comparison.
        etat.Avertissement.clear();
        iu.Effacer();
        for (const auto& [genre, lecteur] : c.alertes) AlerteBasse(genre, lecteur);
        Evaluer();
        // A list of exactly one sentence is expected even for seven alerts: whatever fires in one
        // evaluation shares a single window.
        EXPECT_EQ(Phrases(), std::vector<std::string>{c.phrase});
    }
}

TEST_F(Avertissements, TitreSonEtDrapeauPendantLaFenetre) {
    p.horlogeSimulee.Regler(1996, 11, 23, 9, 5);
    AlerteBasse(GenreAlerte::Systeme);
    bool ouvertPendant = false;
    std::size_t sonsAvant = 0;
    // The callback runs while the window is opening, the one moment when the raised flag can be
    // seen from a test. It also notes how many sounds were played by then, which gives the order
    // of sound and window.
    iu.PendantOuverture = [&](const AppelIU&) {
        ouvertPendant = etat.MessageOuvert;
        sonsAvant = p.sonsSimules.Joues.size();
    };
    Evaluer();
    ASSERT_EQ(Fenetres(), 1);
    EXPECT_EQ(iu.DuGenre(GenreAppel::FenetreMessage)[0].Titre, "Alarme Moniplex (09:05)");
    EXPECT_EQ(iu.DuGenre(GenreAppel::FenetreMessage)[0].Drapeaux, Boite::IconeExclamation);
    EXPECT_TRUE(ouvertPendant);
    EXPECT_FALSE(etat.MessageOuvert);
    EXPECT_EQ(sonsAvant, 1u);   // le son précède la fenêtre
    EXPECT_EQ(p.sonsSimules.Joues, std::vector<unsigned>{0x30});

    // Sons coupés : la fenêtre, sans son.
    etat.Config.Sons = false;
    // With 0 the alert speaks at each evaluation. The first alarm had already armed the counter
    // with the previous setting, hence the reset on the next line; otherwise this evaluation would
    // only count down and stay silent.
    etat.Config.RepeterAvertir = 0;
    etat.Avertissement[0]->Compteur = 0;
    Evaluer();
    EXPECT_EQ(Fenetres(), 2);
    // Still the one sound from the first alarm, although a second window has opened.
    EXPECT_EQ(p.sonsSimules.Joues.size(), 1u);

    // Le séparateur d'heure du système, minuit à deux chiffres.
    p.regionalSimule.Valeurs.SeparateurHeure = "h";
    p.horlogeSimulee.Regler(1996, 11, 24, 0, 0);
    Evaluer();
    ASSERT_EQ(Fenetres(), 3);
    EXPECT_EQ(iu.DuGenre(GenreAppel::FenetreMessage)[2].Titre, "Alarme Moniplex (00h00)");
}

// L'évaluation n'ouvre rien : elle rend l'alarme et lève MessageOuvert ; le
// son et la fenêtre viennent quand on la montre.
TEST_F(Avertissements, LEvaluationRendLAlarmeSansLOuvrir) {
    p.horlogeSimulee.Regler(1996, 11, 23, 9, 5);
    AlerteBasse(GenreAlerte::GDI);
    TAAfficher a;
    // Called without Montrer, unlike in Evaluer, to look at the state between deciding and
    // showing.
    EvaluerAvertissements(etat, a);
    EXPECT_TRUE(iu.Appels.empty());
    EXPECT_TRUE(p.sonsSimules.Joues.empty());
    EXPECT_TRUE(etat.MessageOuvert);
    ASSERT_EQ(a.Elements.size(), 1u);
    EXPECT_EQ(a.Elements[0].Genre, TAAfficher::GenreElement::FenetreMessage);
    EXPECT_EQ(a.Elements[0].Texte, "Les ressources graphiques ont atteint un niveau trop faible.");
    EXPECT_EQ(a.Elements[0].Titre, "Alarme Moniplex (09:05)");
    // The sound travels with the element instead of being played here; Montrer plays it later, as
    // the 0x30 checked at the end shows.
    EXPECT_EQ(a.Elements[0].Son, Boite::IconeExclamation);
    EXPECT_FALSE(a.Terminer || a.Reprendre);

    // Avant qu'elle soit montrée, un autre rafraîchissement ne rend rien.
    etat.Avertissement[0]->Compteur = 0;
    // The counter has just been put back to 0, so the countdown cannot explain the silence: the
    // raised MessageOuvert alone holds back the second alarm.
    TAAfficher suivant;
    EvaluerAvertissements(etat, suivant);
    EXPECT_TRUE(suivant.Vide());
    Montrer(etat, a);
    EXPECT_EQ(Fenetres(), 1);
    EXPECT_EQ(p.sonsSimules.Joues, std::vector<unsigned>{0x30});
    EXPECT_FALSE(etat.MessageOuvert);
}

// The comparison is strict: 80 < 80 is false, and 64 Mo free divided by 1 Mo gives 64, which is
// not below 64.
TEST_F(Avertissements, RienDeBasRienDAffiche) {
    Alerte(GenreAlerte::Systeme, 80);   // égal au seuil
    Alerte(GenreAlerte::Memoire, 64, UniteAlerte::Mo);
    Evaluer();
    EXPECT_EQ(Fenetres(), 0);
    EXPECT_TRUE(p.sonsSimules.Joues.empty());
}

// Rafraîchissements (depuis 0) où une condition qui dure est annoncée.
TEST_F(Avertissements, RepetitionDUneConditionQuiDure) {
    struct Cas {
        std::int16_t repeter;
        int tours;
        std::vector<int> attendus;
    };
    // An announcement loads the counter with the setting, and each later evaluation takes one off
    // before testing it. With 60, turn 0 loads 60, turn 59 leaves 1, and turn 60 reaches 0 and
    // announces at once. With 1 the counter is back to 0 on the very next turn, so 0 and 1 behave
    // alike. With -1 a lasting condition is announced once.
    const std::vector<Cas> cas = {
        {-1, 401, {0}},
        {0, 5, {0, 1, 2, 3, 4}},
        {1, 5, {0, 1, 2, 3, 4}},
        {60, 361, {0, 60, 120, 180, 240, 300, 360}},
        {200, 401, {0, 200, 400}},
    };
    for (const auto& [repeter, tours, attendus] : cas) {
        SCOPED_TRACE(repeter);
        etat.Avertissement.clear();
        etat.Config.RepeterAvertir = repeter;
        AlerteBasse(GenreAlerte::Systeme);
        std::vector<int> annonces;
        for (int t = 0; t < tours; ++t) {
            // The recorder is not cleared between cases here, so a turn is judged by the change in
            // the count and not by its total.
            const int avant = Fenetres();
            Evaluer();
            if (Fenetres() != avant) annonces.push_back(t);
        }
        EXPECT_EQ(annonces, attendus);
    }
}

TEST_F(Avertissements, SansRepetitionReannonceApresRetourAuSeuil) {
    etat.Config.RepeterAvertir = -1;
    Alerte(GenreAlerte::Systeme, 50);
    // Plays one refresh with the given value and returns how many windows it opened, 0 or 1.
    auto tour = [&](std::uint8_t valeur) {
        etat.DernieresMesures.RessourcesSysteme = valeur;
        const int avant = Fenetres();
        Evaluer();
        return Fenetres() - avant;
    };
    EXPECT_EQ(tour(40), 1);
    EXPECT_EQ(tour(40), 0);
    // Sinking further below the threshold is still the same condition, so nothing new is
    // announced.
    EXPECT_EQ(tour(30), 0);
    EXPECT_EQ(tour(50), 0);   // retour au seuil : réarmée
    EXPECT_EQ(tour(49), 1);
}

TEST_F(Avertissements, EgaliteAuSeuilRemetLeCompteurAZero) {
    etat.Config.RepeterAvertir = 60;
    TAvertissement& a = Alerte(GenreAlerte::Systeme, 80);
    // Caught in the middle of a countdown. With 80 against a threshold of 80 the condition no
    // longer holds, so the counter must drop straight to 0 and not merely to 29.
    a.Compteur = 30;
    Evaluer();
    EXPECT_EQ(a.Compteur, 0);
    EXPECT_EQ(Fenetres(), 0);
    // One point lower is enough. As the counter was cleared, the alarm comes at once instead of
    // waiting out the old countdown, and loads a full 60.
    etat.DernieresMesures.RessourcesSysteme = 79;
    Evaluer();
    EXPECT_EQ(Fenetres(), 1);
    EXPECT_EQ(a.Compteur, 60);
}

struct CasUnite {
    GenreAlerte ressource;
    UniteAlerte unite;
    std::int64_t valeur;   // octets, ou pour cent
    std::int16_t seuil;
    bool declenche;
};

// The free amount is divided by the unit, dropping the remainder, and then compared with the
// threshold. 2097151 bytes give 1 Mo, below 2, while 2097152 give 2, which is not; likewise 2047
// bytes count as 1 Ko.
TEST_F(Avertissements, Unites) {
    const std::vector<CasUnite> cas = {
        {GenreAlerte::Memoire, UniteAlerte::Mo, 2097152, 2, false},   // 2 Mo exactement
        {GenreAlerte::Memoire, UniteAlerte::Mo, 2097151, 2, true},
        {GenreAlerte::MemoirePhysique, UniteAlerte::Mo, 2097151, 2, true},
        {GenreAlerte::Memoire, UniteAlerte::Ko, 2048, 2, false},
        {GenreAlerte::MemoirePhysique, UniteAlerte::Ko, 2047, 2, true},
        {GenreAlerte::Memoire, UniteAlerte::Octet, 99, 100, true},
        {GenreAlerte::Memoire, UniteAlerte::Aucune, 99, 100, true},   // unité inconnue : octets
        {GenreAlerte::Memoire, UniteAlerte::Pourcent, 1048576, 100,
         false},   // pour cent sur une mémoire : octets
        {GenreAlerte::Systeme, UniteAlerte::Mo, 80, 50,
         false},   // ressources : l'unité n'est pas lue
        {GenreAlerte::Systeme, UniteAlerte::Ko, 80, 81, true},
        {GenreAlerte::Memoire, UniteAlerte::Octet, 0, -32768,
         false},   // seuil minimal : jamais atteint
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message()
                     << CodeFichier(c.ressource) << " unité " << CodeFichier(c.unite) << " valeur "
                     << c.valeur << " seuil " << c.seuil);
        etat.Avertissement.clear();
        iu.Effacer();
        etat.DernieresMesures.MemoireLibre = c.valeur;
        etat.DernieresMesures.MemoirePhysiqueLibre = c.valeur;
        // The cast keeps only the low byte of large memory values, 2097152 becoming 0. This is
        // harmless because each case has one alert, which reads only its own measurement.
        etat.DernieresMesures.RessourcesSysteme = static_cast<std::uint8_t>(c.valeur);
        Alerte(c.ressource, c.seuil, c.unite);
        Evaluer();
        EXPECT_EQ(Fenetres(), c.declenche ? 1 : 0);
    }
}

// A case that must stay silent has an empty phrase, which the loop does not read.
struct CasDisque {
    const char* disque;
    UniteAlerte unite;
    std::int16_t seuil;
    bool declenche;
    const char* phrase;
};

// An unreadable drive counts as -1 byte free, so it is below a threshold of 0 but not below -1. In
// Ko the division truncates toward zero and gives 0: below 1, not below 0. Rounding down would
// give -1 and make the threshold of 0 fire.
TEST_F(Avertissements, DisqueIllisibleEtLettresInattendues) {
    p.disquesSimules.Disquette('A');   // lecteur vide : -1 octet
    p.disquesSimules.Retirer('Q');
    const std::vector<CasDisque> cas = {
        {"A", UniteAlerte::Octet, 0, true, "Le disque A est pratiquement remplit."},   // -1 < 0
        {"A", UniteAlerte::Octet, -1, false, ""},
        {"Q", UniteAlerte::Ko, 1, true,
         "Le disque Q est pratiquement remplit."},   // -1 div 1024 = 0
        {"Q", UniteAlerte::Ko, 0, false, ""},
        {"A", UniteAlerte::Mo, -32768, false, ""},
        {"c", UniteAlerte::Mo, 1000, true,
         "Le disque C est pratiquement remplit."},     // minuscule : la lettre
        {"1", UniteAlerte::Octet, 32767, false, ""},   // ne nomme aucune unité : ignorée
        {"", UniteAlerte::Octet, 32767, false, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message() << '"' << c.disque << "\" seuil " << c.seuil);
        etat.Avertissement.clear();
        iu.Effacer();
        TAvertissement& a = Alerte(GenreAlerte::Disque, c.seuil, c.unite, c.disque);
        // The empty text and the digit go through the same path as real letters; they must be
        // skipped without an exception, since one throwing here would stop the remaining alerts
        // from being evaluated.
        EXPECT_NO_THROW(Evaluer());
        if (c.declenche) {
            EXPECT_EQ(Phrases(), std::vector<std::string>{c.phrase});
        } else {
            EXPECT_EQ(Fenetres(), 0);
            // No trigger also means no countdown: a counter armed for an ignored drive would delay
            // a later alarm.
            EXPECT_EQ(a.Compteur, 0);
        }
    }
}

// The first evaluation sees 500 Mo and stays silent, the second sees 5 Mo, below 10, and speaks. A
// free space remembered from the first would miss the change, and this holds for both values of
// Pont32Indisponible.
TEST_F(Avertissements, DisqueSondeAChaqueRafraichissement) {
    Alerte(GenreAlerte::Disque, 10, UniteAlerte::Mo, "D");
    for (bool sansPont : {false, true}) {
        SCOPED_TRACE(sansPont);
        iu.Effacer();
        etat.Avertissement[0]->Compteur = 0;
        etat.Pont32Indisponible = sansPont;
        // The previous lap left the drive at 5 Mo; without this the first evaluation would already
        // raise the alarm.
        p.disquesSimules.Unite('D').Libre = 500 * Mo;
        Evaluer();
        p.disquesSimules.Unite('D').Libre = 5 * Mo;
        Evaluer();
        EXPECT_EQ(Phrases(), std::vector<std::string>{"Le disque D est pratiquement remplit."});
    }
}

TEST_F(Avertissements, GenreInconnuNeFaitQueDecompter) {
    // The threshold is the largest the type can hold, so a measurement compared by mistake would
    // very probably fire.
    TAvertissement& zero = Alerte(GenreAlerte::Aucun, 32767);
    TAvertissement& sept = Alerte(GenreDuCode<GenreAlerte>(7), 32767);
    zero.Compteur = 3;
    sept.Compteur = -1;
    Evaluer();
    EXPECT_EQ(zero.Compteur, 2);
    // Only a positive counter is decremented. The 3 above becomes 2, while -1 stays as it is and
    // does not drift further down.
    EXPECT_EQ(sept.Compteur, -1);
    EXPECT_EQ(Fenetres(), 0);
    EXPECT_TRUE(p.disquesSimules.LecteursSondes.empty());
}

// Rafraîchissements imbriqués pendant que la fenêtre est ouverte : les
// compteurs avancent, un déclenchement est perdu, pas de seconde fenêtre.
TEST_F(Avertissements, RafraichissementsImbriques) {
    etat.Config.RepeterAvertir = 3;
    TAvertissement& sys = Alerte(GenreAlerte::Systeme, 50);
    TAvertissement& gdi = Alerte(GenreAlerte::GDI, 50);
    etat.DernieresMesures.RessourcesSysteme = 40;
    bool ouvertDansLesImbriques = true;
    // Stands for a refresh arriving while the user still has the window open. The nested Evaluer
    // cannot open a window of its own, since MessageOuvert is raised, so the callback does not
    // call itself again.
    iu.PendantOuverture = [&](const AppelIU&) {
        etat.DernieresMesures.RessourcesGDI = 40;   // GDI tombe pendant la fenêtre
        Evaluer();
        // Read after the nested evaluation: having nothing to show, it must not lower a flag that
        // belongs to the outer window.
        ouvertDansLesImbriques = ouvertDansLesImbriques && etat.MessageOuvert;
    };
    Evaluer();
    iu.PendantOuverture = nullptr;
    EXPECT_EQ(Fenetres(), 1);
    EXPECT_TRUE(ouvertDansLesImbriques);
    EXPECT_FALSE(etat.MessageOuvert);
    // The outer evaluation loaded 3 and the nested one took one off.
    EXPECT_EQ(sys.Compteur, 2);
    EXPECT_EQ(gdi.Compteur, 3);   // déclenchée, perdue, compteur armé

    // GDI n'est pas reprise avant que son compteur s'épuise.
    for (int t = 0; t < 3; ++t) Evaluer();
    // From sys 2 and gdi 3, the first turn leaves 1 and 2. The second brings sys to 0, so it is
    // announced again and reloaded, and leaves gdi at 1. The third brings gdi to 0 and its
    // sentence finally appears.
    EXPECT_EQ(Phrases(), (std::vector<std::string>{
                             "Les ressources système ont atteint un niveau trop faible.",
                             "Les ressources système ont atteint un niveau trop faible.",
                             "Les ressources graphiques ont atteint un niveau trop faible."}));
}

TEST_F(Avertissements, MessageDejaOuvertLaPhraseEstPerdue) {
    AlerteBasse(GenreAlerte::Systeme);
    etat.MessageOuvert = true;
    Evaluer();
    EXPECT_EQ(Fenetres(), 0);
    EXPECT_TRUE(p.sonsSimules.Joues.empty());
    // An evaluation that raised no alarm leaves the flag to whoever set it.
    EXPECT_TRUE(etat.MessageOuvert);
    // The counter is armed although nobody saw the sentence, so the lost alarm is not retried on
    // the next refresh but after the usual delay, 60 by default.
    EXPECT_EQ(etat.Avertissement[0]->Compteur, 60);
}

// The exception reaches the caller, yet the flag must come down on the way out. If it stayed
// raised, later alarms would be dropped as in the test above.
TEST_F(Avertissements, UneErreurDansLaFenetreRelacheLeDrapeau) {
    AlerteBasse(GenreAlerte::Systeme);
    iu.PendantOuverture = [](const AppelIU&) { throw std::runtime_error("panne"); };
    EXPECT_THROW(Evaluer(), std::runtime_error);
    EXPECT_FALSE(etat.MessageOuvert);
}

TEST_F(Avertissements, AfficherMessageSonSeulementSiDemande) {
    // Calls the window directly, with no alert involved. Flags of 0 ask for no sound, while 0x40
    // is played as given, so one sound is expected for two windows.
    AfficherMessage(etat, "Bonjour", "", 0);
    AfficherMessage(etat, "Rappel", "Message tous les jours", 0x40);
    EXPECT_EQ(p.sonsSimules.Joues, std::vector<unsigned>{0x40});
    const auto f = iu.DuGenre(GenreAppel::FenetreMessage);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].Texte, "Bonjour");
    EXPECT_EQ(f[0].Titre, "");
    EXPECT_EQ(f[1].Titre, "Message tous les jours");
}

// Bureau Linux : « % » d'une mémoire ou d'un disque est la part libre du
// total, arrondie comme la jauge ; une unité illisible vaut 0 %.
TEST_F(Avertissements, PourcentDeMemoireEtDeDisqueSurUnBureauLinux) {
    // This switch changes what a percentage means for memories and disks; without it the threshold
    // is compared with bytes, as in the Unites test.
    p.Usages().BureauLinux = true;
    p.disquesSimules.DisqueDur('F', 145 * Mo, 1000 * Mo);   // 14,5 % : 15 % affiché
    p.disquesSimules.Disquette('A');
    // 12 Mo libres sur (2048 + 2048) pages de 4 Ko : 75 % ; physique 50 %.
    etat.DernieresMesures.MemoireLibre = 12 * Mo;
    // Physical memory is 2048 pages of 4 Ko, that is 8 Mo, so 4 Mo free make 50 %.
    etat.DernieresMesures.MemoirePhysiqueLibre = 4 * Mo;
    struct Cas {
        GenreAlerte ressource;
        const char* disque;
        std::int16_t seuil;
        bool leve;
    };
    // Each pair sits on either side of the limit. F rounds to 15, so 15 is silent and 16 fires;
    // truncating to 14 would make 15 fire too. The empty drive A counts as 0 %, below 1 but not
    // below 0.
    for (const Cas& k :
         {Cas{GenreAlerte::Disque, "F", 15, false}, Cas{GenreAlerte::Disque, "F", 16, true},
          Cas{GenreAlerte::Disque, "A", 1, true}, Cas{GenreAlerte::Disque, "A", 0, false},
          Cas{GenreAlerte::Memoire, "", 75, false}, Cas{GenreAlerte::Memoire, "", 76, true},
          Cas{GenreAlerte::MemoirePhysique, "", 50, false},
          Cas{GenreAlerte::MemoirePhysique, "", 51, true}}) {
        SCOPED_TRACE(std::to_string(CodeFichier(k.ressource)) + k.disque + " < " +
                     std::to_string(k.seuil));
        etat.Avertissement.clear();
        iu.Effacer();
        Alerte(k.ressource, k.seuil, UniteAlerte::Pourcent, k.disque);
        Evaluer();
        EXPECT_EQ(Fenetres(), k.leve ? 1 : 0);
    }
}

// Les capteurs d'un bureau Linux : le sens de chaque seuil (la température
// au-dessus), la batterie en charge jamais basse, la phrase commune à la
// place de sa première ligne et chaque capteur la sienne, dans l'ordre du
// tableau de bord ; sur une machine sans capteurs, leurs alertes ne lèvent rien.
class AvertissementsCapteurs : public Avertissements {
protected:
    void SetUp() override {
        // The override hides the base version, so it has to be called by name. It supplies the
        // resources, memories and disks that the mixed sentences below also need.
        Avertissements::SetUp();
        p.Usages().BureauLinux = true;
        p.BrancherCapteurs();
        TDernieresMesures& m = etat.DernieresMesures;
        // This is the idle share of the processor, so a low value is the alarming one, as for
        // memory. Temperature alone works the other way round.
        m.ProcesseurLibre = 25;
        m.EchangeLibre = 512 * Mo;
        m.EchangeTotal = 2048 * Mo;   // 25 %
        m.Temperature = 71;
        m.Batterie = 12;
        m.BatterieEnCharge = false;
    }
};

// Pairs around each limit: 512 Mo out of 2048 is 25 %, so swap stays silent at 25 % and at 512 Mo,
// and fires at 26 % and 513 Mo. For temperature the higher threshold is the silent one: 71 > 71 is
// false, 71 > 70 is true.
TEST_F(AvertissementsCapteurs, SeuilsDeChaqueCapteur) {
    struct Cas {
        GenreAlerte genre;
        std::int16_t seuil;
        UniteAlerte unite;
        bool leve;
    };
    for (const Cas& k : {
             Cas{GenreAlerte::Processeur, 25, UniteAlerte::Pourcent, false},
             Cas{GenreAlerte::Processeur, 26, UniteAlerte::Pourcent, true},
             Cas{GenreAlerte::Echange, 25, UniteAlerte::Pourcent, false},
             Cas{GenreAlerte::Echange, 26, UniteAlerte::Pourcent, true},
             Cas{GenreAlerte::Echange, 512, UniteAlerte::Mo, false},
             Cas{GenreAlerte::Echange, 513, UniteAlerte::Mo, true},
             Cas{GenreAlerte::Temperature, 71, UniteAlerte::Aucune, false},   // égal : rien
             Cas{GenreAlerte::Temperature, 70, UniteAlerte::Aucune, true},
             Cas{GenreAlerte::Batterie, 12, UniteAlerte::Pourcent, false},
             Cas{GenreAlerte::Batterie, 13, UniteAlerte::Pourcent, true},
         }) {
        SCOPED_TRACE(std::to_string(CodeFichier(k.genre)) + " seuil " + std::to_string(k.seuil));
        etat.Avertissement.clear();
        iu.Effacer();
        Alerte(k.genre, k.seuil, k.unite);
        Evaluer();
        EXPECT_EQ(Fenetres(), k.leve ? 1 : 0);
    }
}

TEST_F(AvertissementsCapteurs, BatterieEnChargeRemetLeCompteur) {
    // With -1 the counter never runs out by itself, so the second window at the end can only come
    // from the reset made while charging.
    etat.Config.RepeterAvertir = -1;
    TAvertissement& a = Alerte(GenreAlerte::Batterie, 50);
    Evaluer();
    EXPECT_EQ(Fenetres(), 1);
    // En charge : la condition cesse, le compteur repart ; débranchée,
    // l'alarme revient.
    etat.DernieresMesures.BatterieEnCharge = true;
    Evaluer();
    EXPECT_EQ(a.Compteur, 0);
    etat.DernieresMesures.BatterieEnCharge = false;
    Evaluer();
    EXPECT_EQ(Fenetres(), 2);
}

TEST_F(AvertissementsCapteurs, PhrasesDansLOrdreDuTableau) {
    const std::vector<CasPhrase> cas = {
        {"processeur seul",
         {{GenreAlerte::Processeur, ""}},
         "Le processeur est presque entièrement occupé."},
        {"échange seul",
         {{GenreAlerte::Echange, ""}},
         "La mémoire d'échange est pratiquement remplie."},
        {"mémoires et disque",
         {{GenreAlerte::Disque, "C"}, {GenreAlerte::Echange, ""}, {GenreAlerte::Memoire, ""}},
         "La mémoire totale, la mémoire d'échange ainsi que le disque C sont pratiquement "
         "remplis."},
        // Le processeur vient avant les ressources au tableau de bord, la
        // température et la batterie après : la phrase commune prend la
        // place des ressources.
        {"ressource entre les capteurs",
         {{GenreAlerte::Batterie, ""},
          {GenreAlerte::Systeme, ""},
          {GenreAlerte::Temperature, ""},
          {GenreAlerte::Processeur, ""}},
         "Le processeur est presque entièrement occupé. Les ressources système ont atteint un "
         "niveau trop faible. La température de la machine est trop élevée. La batterie est "
         "presque vide."},
        // Un disque seul, en dernier comme au tableau de bord.
        {"capteur et disque",
         {{GenreAlerte::Disque, "D"}, {GenreAlerte::Temperature, ""}},
         "La température de la machine est trop élevée. Le disque D est pratiquement remplit."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        etat.Avertissement.clear();
        iu.Effacer();
        for (const auto& [genre, lecteur] : c.alertes) {
            // Each kind needs a threshold on its alarming side. Temperature is at 71 and fires
            // above 50; swap has 512 Mo free, below 1000; the idle processor at 25 and the battery
            // at 12 are below 90. The remaining kinds use the baseline of AlerteBasse.
            if (genre == GenreAlerte::Temperature) Alerte(genre, 50, UniteAlerte::Aucune);
            else if (genre == GenreAlerte::Echange) Alerte(genre, 1000, UniteAlerte::Mo);
            else if (EnPourCent(genre)) Alerte(genre, 90);
            else AlerteBasse(genre, lecteur);
        }
        Evaluer();
        EXPECT_EQ(Phrases(), std::vector<std::string>{c.phrase});
    }
}

// The plain fixture plugs in no sensors. Values of 5 and 99 would fire against thresholds of 50 if
// they were read, yet the evaluation does no more than take one off the running counter, 3
// becoming 2.
TEST_F(Avertissements, CapteursIgnoresSansCapteurs) {
    etat.DernieresMesures.ProcesseurLibre = 5;
    etat.DernieresMesures.Temperature = 99;
    Alerte(GenreAlerte::Processeur, 50).Compteur = 3;
    Alerte(GenreAlerte::Temperature, 50, UniteAlerte::Aucune);
    Evaluer();
    EXPECT_EQ(Fenetres(), 0);
    EXPECT_EQ(etat.Avertissement[0]->Compteur, 2);   // seul son décompte
}

}   // namespace
