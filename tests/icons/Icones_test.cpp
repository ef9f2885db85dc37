// Icônes de lancement, côté cœur, sur la machine simulée : des fenêtres qui
// notent ce qu'on leur fait et un tableau de bord qui note le clavier rendu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/Profil.h"
#include "icons/Icones.h"
#include "pont/Pont32.h"
#include "socle/Vues.h"
#include "support/MachineSimulee.h"

namespace {

// Checks the core rules of launch icons with no real window: grid alignment, repositioning,
// saving, launching, keyboard focus and window creation. A recording window notes its placements
// and repaints, and a recording dashboard counts how often it gets the focus back. The fixture
// ties each icon in the shared state to one such window, then the tests call the core functions
// and compare these records with the icon coordinates, the simulated profile files and the
// simulated launcher. Icons own their windows; the fixture only keeps raw pointers to them, valid
// until the windows are replaced.
struct FenetreEnregistreuse : IFenetreIcone {
    int x = 0, y = 0;
    int index = 0;
    // Set by the test and returned by EstActive. It is unrelated to activee, which records what
    // the core asked for.
    bool active = false;
    bool activee = false;   // Activer(true) reçu
    // Holds placements and repaints only. Activation, index and caption changes leave no entry, so
    // exact comparisons of this list are not disturbed by them.
    std::vector<std::string> Appels;
    // While null, destruction is not recorded. When set, the vector must outlive the window, whose
    // destructor writes to it.
    std::vector<std::string>* journal = nullptr;   // note sa destruction

    ~FenetreEnregistreuse() override {
        if (journal) journal->push_back("détruite");
    }
    int Gauche() override { return x; }
    int Haut() override { return y; }
    // Stores the place as well as noting it, so that later reads of Gauche and Haut agree with the
    // last placement.
    void PlacerEtMontrer(int nx, int ny) override {
        x = nx;
        y = ny;
        Appels.push_back("placer " + std::to_string(nx) + "," + std::to_string(ny));
    }
    void Repeindre() override { Appels.push_back("repeindre"); }
    void Activer(bool a) override { activee = a; }
    bool EstActive() override { return active; }
    int Index() override { return index; }
    void DefinirIndex(int i) override { index = i; }
    void DefinirLegende(const std::string&) override {}
};

struct TableauEnregistreur : ITableauIcones {
    bool visible = true;
    int focus = 0;
    // The height fixes the expected rows: with a spacing of 72, the lowest one is at 480 - 72 =
    // 408.
    TailleEcran ecran{640, 480};
    bool TableauVisible() override { return visible; }
    void DonnerFocusTableau() override { ++focus; }
    TailleEcran Ecran() override { return ecran; }
};

class Icones : public SurMachineSimulee {
protected:
    TableauEnregistreur tableau;
    std::vector<FenetreEnregistreuse*> fenetres;   // tenues par leurs icônes

    // Une icône et sa fenêtre, posée à (gauche, haut) sur le bureau.
    TIcone& Ajouter(int X, int Y, int gauche, int haut, const char* nom = "Bloc-notes") {
        // X and Y are the stored position, where -1 means none; gauche and haut are where the
        // window really is. Tests give them different values to show which one a function uses.
        auto icone = std::make_unique<TIcone>();
        AffecterTexte(*icone, ChampTexte::Nom, nom);
        AffecterTexte(*icone, ChampTexte::Ligne, "notepad.exe");
        icone->X = static_cast<std::int16_t>(X);
        icone->Y = static_cast<std::int16_t>(Y);
        auto f = std::make_unique<FenetreEnregistreuse>();
        f->x = gauche;
        f->y = haut;
        // Read before the push, so the size is the index the icon is about to take.
        f->index = static_cast<int>(etat.Icones.size());
        // The raw pointer must be noted before the next line moves the ownership away.
        fenetres.push_back(f.get());
        icone->Fenetre = std::move(f);
        etat.Icones.push_back(std::move(icone));
        // The list holds pointers, so this reference stays valid when further icons are added.
        return *etat.Icones.back();
    }
    // The default marks a missing key, which would otherwise look the same as a key saved with an
    // empty value.
    std::string Valeur(const std::string& section, const std::string& cle) {
        return LireTexte(p.Profils(), section, cle, "<absente>");
    }
};

TEST(ArrondiPair, MoitiesVersLePair) {
    struct Cas {
        int distance, pas, rangee;
    };
    // Exact halves go to the even row: 180 / 72 = 2.5 gives 2, 252 / 72 = 3.5 gives 4, and -108 /
    // 72 = -1.5 gives -2. Other values go to the nearest: 110 / 72 is about 1.53 and gives 2.
    const Cas cas[] = {{180, 72, 2}, {252, 72, 4},   {5, 2, 2},     {7, 2, 4},
                       {100, 72, 1}, {110, 72, 2},   {80, 72, 1},   {0, 72, 0},
                       {-36, 72, 0}, {-108, 72, -2}, {-100, 72, -1}};
    for (const Cas& c : cas)
        EXPECT_EQ(ArrondiPair(c.distance, c.pas), c.rangee) << c.distance << "/" << c.pas;
}

TEST_F(Icones, AlignerSurLaGrilleDuBureau) {
    TIcone& a = Ajouter(-1, -1, 160, 400);
    TIcone& b = Ajouter(5, 5, 10, 300);
    // Alignment starts from the windows' places, not the stored ones: the second icon stores (5,
    // 5) but lands by its window at (10, 300). Columns are at 21 + 75 n, so column 2 is 171 and
    // column 0 is 21.
    AlignerMenuClick(etat.Icones, Espacements(etat), tableau);
    // Colonne 2, rangée 1 ; puis (480 - 300) / 72 = 2,5 : la rangée paire 2.
    EXPECT_EQ(a.X, 171);
    EXPECT_EQ(a.Y, 408);
    EXPECT_EQ(b.X, 21);
    // Rows count up from the bottom of the screen: 480 - 2 x 72 = 336.
    EXPECT_EQ(b.Y, 336);
    EXPECT_EQ(fenetres[0]->Appels, (std::vector<std::string>{"placer 171,408", "repeindre"}));
    EXPECT_EQ(fenetres[1]->Appels, (std::vector<std::string>{"placer 21,336", "repeindre"}));
    // The focus goes back to the dashboard once per icon, hence two for two icons.
    EXPECT_EQ(tableau.focus, 2);
    // En mémoire seulement.
    EXPECT_FALSE(p.profilsSimules.Fichier("Moniplex.ini"));
}

TEST_F(Icones, EspacementsDesReglagesPuisDuBureau) {
    struct Cas {
        int horizontal, vertical;   // réglages (0 : celui du bureau)
        const char* winIni;
        int H, V;
    };
    // Each axis is settled on its own: a non-zero setting wins, then a positive number from
    // win.ini, then 75 across or 72 down. In the third case 80 comes from the settings and 50 from
    // win.ini.
    const Cas cas[] = {
        {0, 0, nullptr, 75, 72},
        {0, 0, "[Desktop]\nIconSpacing=100\nIconVerticalSpacing=50\n", 100, 50},
        {80, 0, "[Desktop]\nIconSpacing=100\nIconVerticalSpacing=50\n", 80, 50},
        {0, 90, "[Desktop]\nIconSpacing=100\n", 100, 90},
        // Un 0 du bureau diviserait par zéro : l'espacement par défaut.
        {0, 0, "[Desktop]\nIconSpacing=0\nIconVerticalSpacing=0\n", 75, 72},
        {0, 0, "[Desktop]\nIconSpacing=-5\nIconVerticalSpacing=abc\n", 75, 72},
    };
    for (const Cas& c : cas) {
        etat.Config.EspacementHorizontal = static_cast<std::uint8_t>(c.horizontal);
        etat.Config.EspacementVertical = static_cast<std::uint8_t>(c.vertical);
        // The simulated file is replaced or removed for each case, so no spacing leaks from the
        // previous one.
        if (c.winIni) p.profilsSimules.PoserFichierUtf8("win.ini", c.winIni);
        else p.profilsSimules.SupprimerFichier("win.ini");
        const EspacementIcones e = Espacements(etat);
        EXPECT_EQ(e.H, c.H) << (c.winIni ? c.winIni : "sans win.ini");
        EXPECT_EQ(e.V, c.V) << (c.winIni ? c.winIni : "sans win.ini");
    }
    // Et l'alignement avec un 0 lu dans win.ini passe.
    TIcone& a = Ajouter(-1, -1, 160, 400);
    // The settings and win.ini are still those of the last case, so the defaults apply: 21 + 2 x
    // 75 = 171 and 480 - 72 = 408.
    AlignerMenuClick(etat.Icones, Espacements(etat), tableau);
    EXPECT_EQ(a.X, 171);
    EXPECT_EQ(a.Y, 408);
}

TEST_F(Icones, RepositionnerGardeLaPlaceDuBureauSansPosition) {
    Ajouter(-1, 200, 300, 50);
    Ajouter(10, 20, 400, 400);
    Ajouter(-1, -1, 7, 8);
    Ajouter(30, -1, 5, 6);
    // A missing coordinate is replaced by the window's own, axis by axis: (-1, 200) with a window
    // at (300, 50) gives (300, 200), and (30, -1) with one at (5, 6) gives (30, 6).
    PositionnerMenuClick(etat.Icones, tableau);
    EXPECT_EQ(fenetres[0]->Appels, (std::vector<std::string>{"placer 300,200", "repeindre"}));
    EXPECT_EQ(fenetres[1]->Appels, (std::vector<std::string>{"placer 10,20", "repeindre"}));
    EXPECT_EQ(fenetres[2]->Appels, (std::vector<std::string>{"placer 7,8", "repeindre"}));
    EXPECT_EQ(fenetres[3]->Appels, (std::vector<std::string>{"placer 30,6", "repeindre"}));
    EXPECT_EQ(tableau.focus, 4);
    EXPECT_EQ(etat.Icones[0]->X, -1);   // rien n'est retenu
}

TEST_F(Icones, EnregistrerPrendLesPlacesDuMoment) {
    // Leftovers of an earlier save with three icons: a stale key in a section that will be
    // rewritten, a section beyond the new count, and the old count itself.
    p.profilsSimules.PoserFichierUtf8(
        "Moniplex.ini", "[Icone_0]\nVieux=1\n[Icone_2]\nNom=Reste\n[Config]\nNombreIcones=3\n");
    TIcone& a = Ajouter(1, 2, 0, 0, "Premier");
    AffecterTexte(a, ChampTexte::Param, "/tmp/notes.txt");
    // Set to empty on purpose, unlike the directory, which is never set. The checks below expect
    // an empty key for the first and no key for the second.
    AffecterTexte(a, ChampTexte::FichierIcone, "");
    TIcone& b = Ajouter(-1, -1, 0, 0, "Second");
    // Tirées ailleurs depuis le chargement.
    fenetres[0]->x = 120;
    fenetres[0]->y = 340;
    fenetres[1]->x = -4;
    fenetres[1]->y = 900;
    EnregistrerMenuClick(etat);

    EXPECT_EQ(Valeur("Icone_0", "Nom"), "Premier");
    EXPECT_EQ(Valeur("Icone_0", "Commande"), "notepad.exe");
    EXPECT_EQ(Valeur("Icone_0", "Paramètres"), "/tmp/notes.txt");
    EXPECT_EQ(Valeur("Icone_0", "Répertoire"), "<absente>");
    EXPECT_EQ(Valeur("Icone_0", "Icone"), "");
    EXPECT_EQ(Valeur("Icone_0", "Vieux"), "<absente>");   // section vidée
    EXPECT_EQ(Valeur("Icone_0", "X"), "120");
    EXPECT_EQ(Valeur("Icone_0", "Y"), "340");
    EXPECT_EQ(Valeur("Icone_1", "Nom"), "Second");
    // A window dragged past the left edge keeps its negative coordinate in the file.
    EXPECT_EQ(Valeur("Icone_1", "X"), "-4");
    EXPECT_EQ(Valeur("Icone_1", "Y"), "900");
    EXPECT_EQ(Valeur("Config", "NombreIcones"), "2");
    EXPECT_EQ(Valeur("Icone_2", "Nom"), "Reste");   // au-delà du compte : laissée
    // Saving also updates the icons in memory, replacing the positions they were loaded with.
    EXPECT_EQ(a.X, 120);
    EXPECT_EQ(b.Y, 900);
}

TEST_F(Icones, EnregistrerSousLeNouveauShellNeToucheRien) {
    // Under the simulated Windows 95 the new shell is in charge, and saving must not even create
    // the file.
    p.systemeSimule.Choisir(VersionSimulee::Windows95);
    Ajouter(1, 2, 3, 4);
    EnregistrerMenuClick(etat);
    EXPECT_FALSE(p.profilsSimules.Fichier("Moniplex.ini"));
}

TEST_F(Icones, LancerDemandeLeProgrammeEtRemetLIconeEnPlace) {
    TIcone& a = Ajouter(40, 50, 300, 300);
    AffecterTexte(a, ChampTexte::Param, "a.txt");
    AffecterTexte(a, ChampTexte::Rep, "/home/moi");
    LancerIcone(etat, tableau, *fenetres[0]);
    ASSERT_EQ(p.lanceurSimule.Lancements.size(), 1u);
    const LancementSimule& l = p.lanceurSimule.Lancements[0];
    EXPECT_EQ(l.Fichier, "notepad.exe");
    EXPECT_EQ(l.Parametres, "a.txt");
    EXPECT_EQ(l.Repertoire, "/home/moi");
    EXPECT_EQ(l.Mode, ModeFenetre::Normal);
    // The window had been at (300, 300); launching sends it back to the stored position.
    EXPECT_EQ(fenetres[0]->Appels, (std::vector<std::string>{"placer 40,50", "repeindre"}));
    EXPECT_EQ(tableau.focus, 1);
    EXPECT_TRUE(iu.TextesBoites().empty());
    // The hourglass is shown once and taken away once, so the wait cursor does not stay after a
    // successful launch.
    EXPECT_EQ(iu.Sabliers, 1);
    EXPECT_EQ(iu.CurseursNormaux, 1);

    // Sans position, ou tableau caché : la fenêtre reste et le clavier aussi.
    Ajouter(-1, 50, 300, 300);
    tableau.visible = false;
    LancerIcone(etat, tableau, *fenetres[1]);
    EXPECT_EQ(fenetres[1]->Appels, (std::vector<std::string>{"repeindre"}));
    // Still 1, from the first launch: a hidden dashboard is not given the focus.
    EXPECT_EQ(tableau.focus, 1);
}

TEST_F(Icones, UnRefusEstMontreSansSonNiJournal) {
    Ajouter(-1, -1, 0, 0);
    // Makes the simulated launcher answer 2, which must reach the user as the message checked
    // below.
    p.lanceurSimule.Codes = {2};
    LancerIcone(etat, tableau, *fenetres[0]);
    const auto boites = iu.DuGenre(GenreAppel::BoiteMessage);
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(boites[0].Texte, "Fichier non trouvé.");
    EXPECT_EQ(boites[0].Titre, etat.TitreProgramme);
    EXPECT_EQ(boites[0].Drapeaux, Boite::OK | Boite::IconeExclamation);
    EXPECT_TRUE(p.sonsSimules.Joues.empty());
    EXPECT_FALSE(p.fichiersSimules.Existe("C:\\MONIPLEX\\Taches.err"));   // journal de l'agenda
    // Le curseur normal revient avant la boîte.
    ASSERT_EQ(iu.Appels.size(), 3u);
    EXPECT_EQ(iu.Appels[1].Genre, GenreAppel::CurseurNormal);
    EXPECT_EQ(iu.Appels[2].Genre, GenreAppel::BoiteMessage);
}

TEST_F(Icones, UneFenetreSansIconeNeLanceRien) {
    Ajouter(-1, -1, 0, 0);
    // Only index 0 exists, so the launch must give up before reading the list out of range.
    fenetres[0]->index = 3;   // l'icône a disparu de la liste
    LancerIcone(etat, tableau, *fenetres[0]);
    EXPECT_TRUE(p.lanceurSimule.Lancements.empty());
}

TEST_F(Icones, OuvrirRendLeClavierQuandLIconeEstActive) {
    Ajouter(-1, -1, 0, 0);
    fenetres[0]->active = true;
    OuvrirIcone(etat, tableau, *fenetres[0]);
    EXPECT_EQ(p.lanceurSimule.Lancements.size(), 1u);
    EXPECT_EQ(tableau.focus, 2);   // après le lancement, puis pour l'icône active
    fenetres[0]->active = false;
    OuvrirIcone(etat, tableau, *fenetres[0]);
    // One more than before: the launch returns the focus, but an inactive icon adds no second
    // time.
    EXPECT_EQ(tableau.focus, 3);
}

TEST_F(Icones, CrochetRendLeClavierDUneIconeActive) {
    Ajouter(-1, -1, 0, 0);
    // Active, yet held by no icon in the list, so it tests membership alone.
    FenetreEnregistreuse etrangere;
    etrangere.active = true;
    struct Cas {
        bool visible, active, nouveauShell, etrangere;
        int focus;
    };
    // The first row meets every condition: dashboard visible, window active, old shell, window
    // held by an icon. Each other row breaks exactly one of them and expects no focus.
    const Cas cas[] = {
        {true, true, false, false, 1},  {true, false, false, false, 0},
        {false, true, false, false, 0}, {true, true, true, false, 0},
        {true, true, false, true, 0},
    };
    for (const Cas& c : cas) {
        p.systemeSimule.Choisir(c.nouveauShell ? VersionSimulee::Windows95
                                               : VersionSimulee::Windows310);
        tableau.visible = c.visible;
        // Reset for each case, since the counter otherwise adds up over the loop.
        tableau.focus = 0;
        fenetres[0]->active = c.active;
        AppMessage(etat.Icones, NouveauShell(etat), tableau,
                   c.etrangere ? &etrangere : fenetres[0]);
        EXPECT_EQ(tableau.focus, c.focus) << c.visible << c.active << c.nouveauShell << c.etrangere;
    }
    // No window at all must be tolerated; the call only has to return.
    AppMessage(etat.Icones, NouveauShell(etat), tableau, nullptr);
}

TEST_F(Icones, MontreeConstruitOuReactiveLesFenetres) {
    Ajouter(10, 20, 0, 0);
    Ajouter(-1, 20, 0, 0);
    Ajouter(0, 0, 0, 0);
    std::vector<std::string> journal;
    for (FenetreEnregistreuse* f : fenetres) f->journal = &journal;
    std::vector<FenetreEnregistreuse*> neuves;
    std::vector<int> index;
    // Stands in for the real window factory and records each creation in the same journal as the
    // destructions, which makes their relative order visible.
    auto creer = [&](const TIcone&, int i) -> std::unique_ptr<IFenetreIcone> {
        journal.push_back("créée");
        auto f = std::make_unique<FenetreEnregistreuse>();
        neuves.push_back(f.get());
        index.push_back(i);
        return f;
    };

    // With nothing modified, the existing windows are kept and only reactivated; the factory is
    // not called.
    etat.IconesModifiees = false;
    MontrerFenetresIcones(etat.Icones, etat.IconesModifiees, creer);
    EXPECT_TRUE(neuves.empty());
    EXPECT_TRUE(journal.empty());
    for (const auto& f : fenetres) EXPECT_TRUE(f->activee);

    etat.IconesModifiees = true;
    // From here on the pointers in fenetres are dangling, because their windows have been
    // destroyed. Only neuves may be used.
    MontrerFenetresIcones(etat.Icones, etat.IconesModifiees, creer);
    ASSERT_EQ(neuves.size(), 3u);
    // Les anciennes partent toutes avant la première neuve, qui se range
    // hors des places des autres.
    EXPECT_EQ(journal, (std::vector<std::string>{"détruite", "détruite", "détruite", "créée",
                                                 "créée", "créée"}));
    EXPECT_EQ(index, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(neuves[0]->Appels, (std::vector<std::string>{"placer 10,20", "repeindre"}));
    // Having only one stored coordinate, here (-1, 20), counts as no position: the new window is
    // repainted but not placed. By contrast (0, 0), checked next, is a real position.
    EXPECT_EQ(neuves[1]->Appels, (std::vector<std::string>{"repeindre"}));
    EXPECT_EQ(neuves[2]->Appels, (std::vector<std::string>{"placer 0,0", "repeindre"}));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(etat.Icones[i]->Fenetre.get(), neuves[i]);
}

TEST(CaseLibre, RangeesDepuisLeBasColonnesDepuisLaGauche) {
    // 250 / 75 leaves room for three whole columns, at 21 + 75 n.
    const TailleEcran ecran{250, 480};   // trois colonnes : 21, 96, 171
    const EspacementIcones e;
    EXPECT_EQ(CaseLibre({}, ecran, e), (PositionIcone{21, 408}));
    // Une place à peu près dans la première case la prend.
    EXPECT_EQ(CaseLibre({{30, 400}}, ecran, e), (PositionIcone{96, 408}));
    // With the bottom row full, the search restarts at the left one row higher: 408 - 72 = 336.
    EXPECT_EQ(CaseLibre({{21, 408}, {96, 408}, {171, 408}}, ecran, e), (PositionIcone{21, 336}));
    // A gap is filled before a new row is opened, even when a column further right is taken.
    EXPECT_EQ(CaseLibre({{21, 408}, {171, 408}}, ecran, e), (PositionIcone{96, 408}));
    // Écran plus étroit qu'une case : une colonne quand même.
    EXPECT_EQ(CaseLibre({{21, 408}}, TailleEcran{50, 480}, e), (PositionIcone{21, 336}));
}

}   // namespace
