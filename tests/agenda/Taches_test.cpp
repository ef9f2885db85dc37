/*
 * Exercises task launching against a simulated platform, and the journal of launches that were
 * refused. An event goes through LancerTache to a fake launcher whose preset code decides the
 * outcome, and a refusal is added as a timestamped line to Taches.err in the fake file system. The
 * tests then read back the recorded launches, interface calls and journal text. The menu handlers
 * that show or erase this journal work on the same file, so the order of steps inside a test
 * matters.
 */
#include "agenda/Taches.h"

#include "MachineAgenda.h"

namespace {

using Taches = MachineAgenda;

TEST_F(Taches, LancementModesEtSablier) {
    TEvenement e;
    e.Ligne = "C:\\OUTILS\\RAPPORT.EXE";
    e.Param = "/mois \"nov 96\"";
    struct Cas {
        std::uint8_t mode;
        ModeFenetre attendu;
    } cas[] = {{0, ModeFenetre::Normal}, {1, ModeFenetre::Reduit}, {2, ModeFenetre::Agrandi}};
    for (const auto& c : cas) {
        e.ModeLancement = c.mode;
        LancerTache(etat, e);
        EXPECT_EQ(p.lanceurSimule.Lancements.back().Mode, c.attendu);
    }
    const LancementSimule& l = p.lanceurSimule.Lancements.back();
    EXPECT_EQ(l.Fichier, "C:\\OUTILS\\RAPPORT.EXE");
    EXPECT_EQ(l.Parametres, std::optional<std::string>("/mois \"nov 96\""));
    EXPECT_EQ(l.Repertoire, std::nullopt);   // texte absent : rien

    std::vector<GenreAppel> genres;
    for (const auto& a : iu.Appels) genres.push_back(a.Genre);
    // Three launches with two cursor calls each, hourglass then normal, make 6. The exact count
    // also rules out a message box or any other recorded interface call.
    EXPECT_EQ(genres.size(), 6u);
    EXPECT_EQ(genres.front(), GenreAppel::CurseurSablier);
    EXPECT_EQ(genres.back(), GenreAppel::CurseurNormal);
    EXPECT_EQ(Journal(), "");   // lancés : rien au journal
}

TEST_F(Taches, JournalDesRefus) {
    A(1996, 11, 21, 14, 30, 5);
    // One code is consumed per launch, in order: 2, 31 and 0 each leave a journal line, while 40
    // leaves none. Four launches therefore give three lines.
    p.lanceurSimule.Codes = {2, 31, 40, 0};
    // With no name set, the journal line still appears, with an empty pair of quotes where the
    // name would be.
    TEvenement sansNom;
    LancerTache(etat, sansNom);
    TEvenement rapport;
    rapport.Nom = "Rapport été";
    rapport.Ligne = "RAPPORT.DOC";
    A(1996, 11, 21, 14, 31, 0);
    LancerTache(etat, rapport);
    LancerTache(etat, rapport);   // 40 : parti
    A(1996, 11, 22, 0, 0, 0);     // minuit pile : pas d'heure
    LancerTache(etat, rapport);
    EXPECT_EQ(Journal(),
              "(21/11/96 14:30:05) Lancement de la tâche \"\" : Fichier non trouvé.\r\n"
              "(21/11/96 14:31:00) Lancement de la tâche \"Rapport été\" : "
              "Il n'existe pas d'associations à ce fichier.\r\n"
              "(22/11/96) Lancement de la tâche \"Rapport été\" : "
              "Pas assez de mémoire ou fichier exécutable invalide.\r\n");
    // Windows-1252 sur le disque.
    auto octets = p.fichiersSimules.LireFichier("C:\\MONIPLEX\\Taches.err");
    ASSERT_TRUE(octets);
    // The literal is cut after \xE2 because a hex escape takes every hex digit that follows, and
    // the "c" of "che" is one. In UTF-8 the letter would be the two bytes C3 A2, so this search
    // would fail.
    EXPECT_NE(octets->find("t\xE2"
                           "che"),
              std::string::npos);
}

// Là où la machine en dit plus que le code (l'hôte Linux), le refus nomme
// le fichier en cause, ou dit le système de fichiers qui n'a pas répondu ;
// sinon, le texte du code seul, tel quel.
TEST_F(Taches, RefusNommeCeQueLaMachineDit) {
    A(1996, 11, 21, 14, 30, 5);
    // Code 2 appears with and without a file name, to show that the name replaces the final full
    // stop: "Fichier non trouvé." becomes "Fichier non trouvé : /opt/prog".
    struct Cas {
        int code;
        EchecLancement echec;
        const char* texte;
    } cas[] = {
        {2, {}, "Fichier non trouvé."},
        {2, {"/opt/prog", false}, "Fichier non trouvé : /opt/prog"},
        {3, {"/m/rep", false}, "Répertoire par défaut inexistant : /m/rep"},
        {CodeLancementSansReponse,
         {"/m/prog", true},
         "Pas de réponse du système de fichiers pour « /m/prog » : lancement abandonné."},
    };
    TEvenement t;
    t.Nom = "Rapport";
    for (const auto& c : cas) {
        // The journal grows by appending, so it is removed before each case; otherwise the second
        // comparison would also find the first case's line.
        p.fichiersSimules.SupprimerFichier("C:\\MONIPLEX\\Taches.err");
        p.lanceurSimule.Codes = {c.code};
        p.lanceurSimule.Echec = c.echec;
        LancerTache(etat, t);
        EXPECT_EQ(Journal(),
                  std::string("(21/11/96 14:30:05) Lancement de la tâche \"Rapport\" : ") +
                      c.texte + "\r\n");
        // The same wording is obtained directly from the state and the code, without the
        // timestamp, task name or line ending that the journal adds.
        EXPECT_EQ(TexteEchecLancement(etat, c.code), c.texte);
    }
}

// Relève le journal au moment où le sablier retombe.
class IUSablier : public InterfaceEnregistreuse {
public:
    // Only a reference is kept, so the platform must outlive this object.
    explicit IUSablier(PlateformeSimulee& p) : p_(p) {}
    // Stays empty if the cursor is never restored, or if the journal does not exist yet at that
    // moment.
    std::optional<std::string> JournalAuRetour;
    void CurseurNormal() override {
        JournalAuRetour = p_.fichiersSimules.LireFichier("C:\\MONIPLEX\\Taches.err");
        // Forwarding to the base keeps the call recorded like the others.
        InterfaceEnregistreuse::CurseurNormal();
    }

private:
    PlateformeSimulee& p_;
};

// Builds its own state instead of using the fixture, because the interface that watches the cursor
// has to be given to TEtat at construction. The platform is declared first, so it is destroyed
// last.
TEST(TachesSablier, RefusNoteSousLeSablier) {
    PlateformeSimulee p;
    IUSablier iu(p);
    TEtat etat(p, iu);
    p.lanceurSimule.CodeParDefaut = 2;
    LancerTache(etat, TEvenement{});
    ASSERT_TRUE(iu.JournalAuRetour);
    // The search stops before the accented letter: these are raw Windows-1252 bytes, which would
    // not match a UTF-8 "é".
    EXPECT_NE(iu.JournalAuRetour->find("Fichier non trouv"), std::string::npos);
}

// The "/" and ":" of the formats are placeholders for the regional separators, so yyyy/MM/dd with
// "-" gives 1996-11-21. The two-letter hh pads 9 to 09.
TEST_F(Taches, HorodatageSelonLesParametresRegionaux) {
    p.regionalSimule.Valeurs.FormatDateCourt = "yyyy/MM/dd";
    p.regionalSimule.Valeurs.SeparateurDate = "-";
    p.regionalSimule.Valeurs.FormatHeureLong = "hh:mm:ss";
    p.regionalSimule.Valeurs.SeparateurHeure = ".";
    A(1996, 11, 21, 9, 5, 7);
    EXPECT_EQ(HorodatageErreur(etat), "(1996-11-21 09.05.07)");
}

TEST_F(Taches, EcritureImpossibleIgnoree) {
    p.fichiersSimules.EcrituresRefusees = true;
    // A refused launch is needed here, since a successful one would not try to write to the
    // journal at all.
    p.lanceurSimule.CodeParDefaut = 2;
    EXPECT_NO_THROW(LancerTache(etat, TEvenement{}));
    EXPECT_EQ(Journal(), "");
    EXPECT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 0);
}

// Three situations in sequence on one state: no journal gives a message and no launch, an existing
// journal opens in NotePad.exe, and a configured viewer that fails gives a message.
TEST_F(Taches, VoirLeJournal) {
    ErreursLancementMenuClick(etat);
    ASSERT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 1);
    EXPECT_EQ(iu.Appels[0].Texte, "Aucune erreur de lancement de tâche n'a été rencontrée.");
    EXPECT_EQ(iu.Appels[0].Titre, "Moniplex");
    EXPECT_EQ(iu.Appels[0].Drapeaux, 0x30u);
    EXPECT_TRUE(p.lanceurSimule.Lancements.empty());

    NoterErreurLancement(etat, "ligne");
    // Forgets the first message box, so that the later counts start again from zero.
    iu.Effacer();
    ErreursLancementMenuClick(etat);
    ASSERT_EQ(p.lanceurSimule.Lancements.size(), 1u);
    const LancementSimule& l = p.lanceurSimule.Lancements[0];
    EXPECT_EQ(l.Fichier, "NotePad.exe");
    EXPECT_EQ(l.Parametres, std::optional<std::string>("Taches.err"));
    // The journal is passed by its bare name, so the viewer finds it only because its working
    // directory is the journal's folder.
    EXPECT_EQ(l.Repertoire, std::optional<std::string>("C:\\MONIPLEX"));
    EXPECT_EQ(l.Mode, ModeFenetre::Normal);
    EXPECT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 0);

    // Visualiseur réglé, et refusé : son texte d'erreur et son nom.
    p.profilsSimules.PoserFichierUtf8("Moniplex.ini", "[Config]\nViewer=C:\\OUTILS\\VOIR.EXE\n");
    // The viewer setting was added after the previous click and takes effect on the same state, so
    // it is not retained from one click to the next.
    p.lanceurSimule.CodeParDefaut = 2;
    ErreursLancementMenuClick(etat);
    EXPECT_EQ(p.lanceurSimule.Lancements.back().Fichier, "C:\\OUTILS\\VOIR.EXE");
    ASSERT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 1);
    EXPECT_EQ(iu.TextesBoites()[0], "Fichier non trouvé. (C:\\OUTILS\\VOIR.EXE)");
    EXPECT_EQ(iu.DuGenre(GenreAppel::BoiteMessage)[0].Drapeaux, 0x30u);
    EXPECT_TRUE(p.sonsSimules.Joues.empty());
}

TEST_F(Taches, EffacerLeJournal) {
    NoterErreurLancement(etat, "ligne");
    // Only one answer is queued. The second click below finds none left and gets the simulated
    // interface's default, which lets the deletion go ahead.
    iu.Reponses = {Bouton::Annuler};
    EffacerErreurMenuClick(etat);
    EXPECT_EQ(Journal(), "ligne\r\n");
    ASSERT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 1);
    EXPECT_EQ(iu.Appels[0].Texte, "Voulez-vous effacer le fichier des erreurs de lancement?");
    EXPECT_EQ(iu.Appels[0].Drapeaux, 0x21u);
    EXPECT_EQ(p.sonsSimules.Joues, std::vector<unsigned>{0x20});

    EffacerErreurMenuClick(etat);
    EXPECT_FALSE(p.fichiersSimules.Existe("C:\\MONIPLEX\\Taches.err"));
    EXPECT_EQ(iu.TextesBoites().back(), "Fichier des erreurs de lancement de tâche effacé.");
    EXPECT_EQ(iu.DuGenre(GenreAppel::BoiteMessage).back().Drapeaux, 0x40u);

    // Plus de fichier : la question, puis rien.
    iu.Effacer();
    EffacerErreurMenuClick(etat);
    EXPECT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 1);
}

}   // namespace
