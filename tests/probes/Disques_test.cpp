/*
 * Runs the disk probes against a simulated machine and checks what they classify, measure and
 * display. A test first sets up drives in the simulated disks, then calls either a probe directly
 * or Actualiser, which refreshes one box and writes its text, gauge and tooltip into the recording
 * views. The box table carries the last reading and the waiting count from one refresh to the
 * next, so the order of calls matters. Call counters and recorded views also accumulate, which is
 * why tests clear them before the step they want to measure.
 */
#include <gtest/gtest.h>

#include <vector>

#include "plateforme/simulee/PlateformeSimulee.h"
#include "probes/Disques.h"
#include "socle/Erreurs.h"
#include "socle/Vues.h"
#include "support/VueLigneEnregistreuse.h"

namespace {
using VueEnregistreuse = VueLigneEnregistreuse;

// The type is 64 bits wide so that sizes such as 4 * 1024 * 1024 * Mo, which is 2^42, are computed
// without overflowing.
constexpr std::int64_t Ko = 1024;
constexpr std::int64_t Mo = 1024 * Ko;

// Shared state for the tests. Members are initialised in declaration order, so p must come before
// d, and vuesDisques before vues, because each reference binds to a part of the earlier object.
class Disques : public ::testing::Test {
protected:
    Disques() {
        // Boxes are numbered from 1, and the view array has one extra element so that both use the
        // same index. The value -1 means a box with no drive.
        for (int i = 1; i <= NombreCasesDisques; ++i) {
            InitialiserLigneDisque(lignes, i, -1);
        }
    }
    // Drives are numbered from 1: 'A' gives 1, 'C' gives 3. The number 0 is kept for the total
    // line.
    int Lecteur(char c) { return c - 'A' + 1; }
    // Reads jaugeDisque at each call, so a test can change the setting between two refreshes.
    void Actualiser(int casier, bool pont32 = true) {
        ActualiserLigneDisque(lignes, casier, p, jaugeDisque, pont32, vuesDisques);
    }

    PlateformeSimulee p;
    DisquesSimules& d = p.disquesSimules;
    const ParametresRegionaux regional{};
    bool jaugeDisque = true;   // JaugeDisque des réglages
    TLignesDisques lignes{};
    VuesDisquesEnregistreuses vuesDisques;
    std::array<VueEnregistreuse, NombreCasesDisques + 1>& vues = vuesDisques.Cases;
};
}   // namespace

TEST_F(Disques, TexteDuTypeSelonLeClassement) {
    d.Disquette('A');
    d.DisqueDur('C', Mo, 2 * Mo);
    d.DisqueMemoire('D', Mo, 2 * Mo);
    d.DisqueReseau('F', Mo, 2 * Mo);
    d.LecteurCederom('G', 600 * Mo);
    d.Retirer('H');
    // Un fixe distant qui répond 1 FAT reste réseau ; un amovible à 1 FAT reste amovible.
    d.DisqueReseau('I', Mo, 2 * Mo).NombreFAT = 1;
    d.Disquette('J').NombreFAT = 1;
    // Les extensions CD-ROM ne sont demandées que pour une unité distante.
    d.DisqueDur('K', Mo, 2 * Mo).Cederom = true;
    d.Unite('L').ReponseAmovible = 1;   // unité redirigée : code d'erreur 1, bit distant
    d.Unite('L').Attributs = 0x1000;
    struct Cas {
        char lettre;
        const char* attendu;
    };
    const Cas cas[] = {{'A', "Disque amovible"}, {'C', "Disque dur"},      {'D', "Disque mémoire"},
                       {'F', "Disque réseau"},   {'G', "Cédérom"},         {'H', "Unité invalide"},
                       {'I', "Disque réseau"},   {'J', "Disque amovible"}, {'K', "Disque dur"},
                       {'L', "Disque réseau"}};
    for (const Cas& c : cas)
        EXPECT_EQ(TexteTypeLecteur(ClasserLecteur(d, Lecteur(c.lettre))), c.attendu) << c.lettre;
}

// Classification stops as soon as the answer is known. The counter is reset after the drive is set
// up, so it holds only the questions asked by ClasserLecteur.
TEST_F(Disques, UneUniteInvalideNEstPasQuestionneeDavantage) {
    d.Retirer('H');
    d.AppelsClassement = 0;
    TTypeLecteur t = ClasserLecteur(d, Lecteur('H'));
    EXPECT_TRUE(t.Invalide);
    EXPECT_EQ(d.AppelsClassement, 1);
    // Un cédérom : trois questions, jamais le bloc de paramètres.
    d.LecteurCederom('G', Mo);
    d.AppelsClassement = 0;
    t = ClasserLecteur(d, Lecteur('G'));
    EXPECT_TRUE(t.Fixe && t.Reseau && t.Cederom && !t.DisqueMemoire);
    EXPECT_EQ(d.AppelsClassement, 3);
}

TEST_F(Disques, VoieTrenteDeuxBitsEtRepliSurDos) {
    d.DisqueDur('C', 3 * Mo, 10 * Mo);
    EXPECT_EQ(EspaceLibre(d, true, 3), 3 * Mo);
    EXPECT_EQ(TailleLecteur(d, true, 3), 10 * Mo);
    d.Unite('C').EchecGetDiskFreeSpace = true;
    // Emptied so that the size below counts the probes of a single call: the failed first attempt,
    // then the fallback, which finds the same 10 Mo.
    d.LecteursSondes.clear();
    EXPECT_EQ(TailleLecteur(d, true, 3), 10 * Mo);
    EXPECT_EQ(d.LecteursSondes.size(), 2u);   // GetDiskFreeSpace puis 36h
    // Sans pont : 36h seulement ; une unité invalide rend -1.
    d.AppelsTaille = 0;
    EXPECT_EQ(EspaceLibre(d, false, 3), 3 * Mo);
    EXPECT_EQ(d.AppelsTaille, 1);
    EXPECT_EQ(TailleLecteur(d, false, Lecteur('Q')), -1);
    EXPECT_EQ(EspaceLibre(d, true, Lecteur('Q')), -1);
    // Plus de 2 Tio : élargi.
    d.DisqueDur('E', 3 * 1024 * 1024 * Mo, 4 * 1024 * 1024 * Mo);
    EXPECT_EQ(TailleLecteur(d, true, 5), 4 * 1024 * 1024 * Mo);
}

// The free space is 2^20 * 2^20 * 1 = 2^40 and fits. The total replaces the 1 with 2^32, giving
// 2^72, beyond 64 bits, and must throw rather than return a wrapped size. The override ignores its
// argument, so drive 3 needs no setup.
TEST_F(Disques, ProduitDeGeometrieQuiDebordeEstUneErreur) {
    struct Geante : DisquesSimules {
        using DisquesSimules::DisquesSimules;
        std::optional<GeometrieDisque> GetDiskFreeSpace(int) override {
            return GeometrieDisque{1LL << 20, 1LL << 20, 1, 1LL << 32};
        }
    } g{p};
    EXPECT_EQ(EspaceLibre(g, true, 3), 1LL << 40);
    EXPECT_THROW(TailleLecteur(g, true, 3), ErreurExecution);
}

TEST_F(Disques, TexteDeLaLigne) {
    struct Cas {
        int lecteur;
        std::int64_t libreKo;
        const char* attendu;
    };
    // A unit is kept up to and including 1024 of it: 1024 Ko stays in Ko, while 1025 Ko becomes
    // 1025 / 1024 = 1,00 Mo. The same happens between 1048576 and 1048577 Ko for Mo and Go. Zero
    // and negative values both read as full.
    const Cas cas[] = {
        {3, 0, "C: Plein"},
        {3, -1, "C: Plein"},
        {3, 1024, "C: 1 024,00 Ko"},
        {3, 1025, "C: 1,00 Mo"},
        {3, 1048576, "C: 1 024,00 Mo"},
        {3, 1048577, "C: 1,00 Go"},
        {3, 2097152, "C: 2,00 Go"},
        {26, 1, "Z: 1,00 Ko"},
        {0, 1536, "1,50 Mo"},
        {0, 0, "Plein"},   // ligne du total, sans préfixe
    };
    for (const Cas& c : cas) {
        // Must come before LibreKo is set, because initialising puts it back to -1.
        InitialiserLigneDisque(lignes, 1, c.lecteur);
        lignes[1].LibreKo = c.libreKo;
        EXPECT_EQ(TexteLigneDisque(lignes, 1, regional), c.attendu)
            << c.lecteur << " " << c.libreKo;
    }
}

// The size in brackets comes from the TotalKo stored in the box, 524288 / 1024 = 512,00 Mo, and
// disappears when that is 0. The simulated disks supply only the kind of drive.
TEST_F(Disques, BulleDeLaLigne) {
    d.DisqueDur('C', Mo, 512 * Mo);
    d.Disquette('A');
    struct Cas {
        int lecteur;
        std::int64_t totalKo;
        const char* attendu;
    };
    const Cas cas[] = {{3, 524288, "Disque dur (512,00 Mo)"},
                       {1, 0, "Disque amovible"},
                       {0, 3072, "Total des unités (3,00 Mo)"},
                       {0, 0, "Total des unités"}};
    for (const Cas& c : cas) {
        InitialiserLigneDisque(lignes, 1, c.lecteur);
        lignes[1].TotalKo = c.totalKo;
        EXPECT_EQ(BulleLigneDisque(lignes, 1, d, regional), c.attendu) << c.lecteur;
    }
}

TEST_F(Disques, LecteurVideIndisponibleSoixanteRafraichissements) {
    d.Disquette('A');
    jaugeDisque = false;                    // la jauge à 0 % est dessinée quand même
    InitialiserLigneDisque(lignes, 1, 0);   // ligne du total
    InitialiserLigneDisque(lignes, 2, 1);
    // The first refresh finds no disk, shows the line as unavailable and starts the wait. It also
    // renews the tooltip of the total line in box 1.
    Actualiser(2);
    EXPECT_EQ(vues[2].Textes, std::vector<std::string>{"A: Indisponible"});
    EXPECT_EQ(vues[2].Jauges, std::vector<int>{0});
    EXPECT_EQ(vues[2].Bulles, std::vector<std::string>{"Disque amovible"});
    EXPECT_EQ(vues[1].Bulles, std::vector<std::string>{"Total des unités"});
    EXPECT_EQ(lignes[2].LibreKo, 0);
    EXPECT_EQ(lignes[2].TotalKo, 0);
    EXPECT_EQ(lignes[2].Attente, AttenteIndisponible);
    // Les invites d'erreur critique sont coupées autour de la sonde, puis rétablies.
    EXPECT_EQ(d.ModesDemandes, (std::vector<unsigned>{1, 0}));
    // GetDiskFreeSpace échoue, repli sur 36h : les deux sous le mode coupé.
    EXPECT_EQ(d.ModesPendantSondes, (std::vector<unsigned>{1, 1}));

    // On met une disquette : rien n'est sondé pendant le repos.
    d.Unite('A').Prete = true;
    d.Unite('A').Libre = 700 * Ko;
    d.Unite('A').Total = 1440 * Ko;
    // Cleared so that Intacte speaks only of the resting period.
    vues[2].Effacer();
    d.AppelsTaille = d.AppelsClassement = 0;
    for (int i = 0; i < AttenteIndisponible; ++i) Actualiser(2);
    EXPECT_EQ(d.AppelsTaille + d.AppelsClassement, 0);
    EXPECT_TRUE(vues[2].Intacte());
    // Had it stayed at 0, a full disk inserted meanwhile would compare as unchanged and the line
    // would keep its old text.
    EXPECT_EQ(lignes[2].LibreKo, -1);   // case remise à zéro à la fin du repos

    Actualiser(2);   // le 61e
    EXPECT_EQ(vues[2].Textes, std::vector<std::string>{"A: 700,00 Ko"});
    // With the gauge setting off, an ordinary reading draws no gauge, unlike the 0 drawn for the
    // unavailable drive.
    EXPECT_EQ(vues[2].Jauges, std::vector<int>{});
    EXPECT_EQ(vues[2].Bulles, std::vector<std::string>{"Disque amovible (1,41 Mo)"});
    EXPECT_EQ(lignes[2].Attente, 0);
}

// The view is written only when the free space in Ko differs from the stored one. The gauge shows
// the free share: 100 of 400 Mo gives 25, then 300 gives 75.
TEST_F(Disques, EspaceInchangeNeTouchePasALaLigne) {
    d.DisqueDur('C', 100 * Mo, 400 * Mo);
    InitialiserLigneDisque(lignes, 1, 3);
    Actualiser(1);
    EXPECT_EQ(vues[1].Textes, std::vector<std::string>{"C: 100,00 Mo"});
    EXPECT_EQ(vues[1].Jauges, std::vector<int>{25});
    EXPECT_EQ(vues[1].Bulles, std::vector<std::string>{"Disque dur (400,00 Mo)"});
    // L'espace libre est sondé avec le mode d'erreur normal.
    EXPECT_EQ(d.ModesPendantSondes, (std::vector<unsigned>{1, 0}));

    vues[1].Effacer();
    d.AppelsClassement = d.AppelsTaille = 0;
    // Both probes still run, since only a new reading can tell that nothing has changed.
    Actualiser(1);
    EXPECT_TRUE(vues[1].Intacte());
    EXPECT_EQ(d.AppelsClassement, 0);   // le classement ne sert qu'à la bulle
    EXPECT_EQ(d.AppelsTaille, 2);       // taille puis espace libre

    d.Unite('C').Libre = 300 * Mo;
    Actualiser(1);
    EXPECT_EQ(vues[1].Textes, std::vector<std::string>{"C: 300,00 Mo"});
    EXPECT_EQ(vues[1].Jauges, std::vector<int>{75});
}

TEST_F(Disques, SondeLibreRateeOuMoinsDunKoDonnePlein) {
    d.DisqueDur('C', -1, 400 * Mo);   // la taille passe, l'espace libre rend -1
    InitialiserLigneDisque(lignes, 1, 3);
    // A previous reading other than 0, so that the failed probe counts as a change and the line is
    // written.
    lignes[1].LibreKo = 5;
    Actualiser(1, false);
    EXPECT_EQ(lignes[1].LibreKo, 0);
    EXPECT_EQ(vues[1].Textes, std::vector<std::string>{"C: Plein"});
    EXPECT_EQ(vues[1].Jauges, std::vector<int>{0});
    // 1023 bytes divided by 1024 gives 0 whole Ko, the value already stored.
    d.Unite('C').Libre = 1023;
    vues[1].Effacer();
    Actualiser(1, false);
    EXPECT_TRUE(vues[1].Intacte());   // toujours 0 Ko : rien ne change
}

// Neither the total line nor an empty box may reach the disks, not even to switch the error mode.
// Repeating the refresh shows that no delayed probe starts later.
TEST_F(Disques, CasesSansUniteJamaisSondees) {
    InitialiserLigneDisque(lignes, 1, 0);
    InitialiserLigneDisque(lignes, 2, -1);
    d.AppelsTaille = d.AppelsClassement = 0;
    for (int i = 0; i < 3; ++i) {
        Actualiser(1);
        Actualiser(2);
    }
    EXPECT_EQ(d.AppelsTaille + d.AppelsClassement, 0);
    EXPECT_TRUE(d.ModesDemandes.empty());
    EXPECT_TRUE(vues[1].Intacte() && vues[2].Intacte());
}

TEST_F(Disques, InitialiserRemetLaCaseAZero) {
    // Filled with values that differ from the expected reset, so a field left alone would show.
    // LibreKo goes to -1 because 0 is a genuine reading.
    lignes[5] = TLigneDisque{4, 12, 34, 7};
    InitialiserLigneDisque(lignes, 5, 4);
    EXPECT_EQ(lignes[5].Lecteur, 4);
    EXPECT_EQ(lignes[5].LibreKo, -1);
    EXPECT_EQ(lignes[5].TotalKo, 0);
    EXPECT_EQ(lignes[5].Attente, 0);
}

// Un scénario tourne des heures à 1 ms : les notes de la machine simulée
// restent bornées et gardent les plus récentes.
TEST_F(Disques, NotesDesSondesSimuleesBornees) {
    for (unsigned i = 0; i < 100000; ++i) {
        d.SetErrorMode(i);
        d.EspaceDos(3);
    }
    EXPECT_LE(d.ModesDemandes.size(), 4096u);
    EXPECT_LE(d.ModesPendantSondes.size(), 4096u);
    EXPECT_LE(d.LecteursSondes.size(), 4096u);
    // The last value noted is still there, so trimming removes notes from the front.
    EXPECT_EQ(d.ModesDemandes.back(), 99999u);
}
