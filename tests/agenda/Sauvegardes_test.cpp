/*
 * Checks how a backup event becomes a command line, which directories are created for it and what
 * reaches the journal when the launch is refused or the program ends badly. The launch tests call
 * LancerSauvegarde directly; the two on monitored ends go through agenda passes, since a later
 * pass picks up the end. The simulated Windows machine serves for backslash paths, and a small
 * file service with '/' takes the place of its own for the Linux rules. The journal is compared as
 * a whole, so an extra line fails as surely as a missing one.
 */
#include "agenda/Sauvegardes.h"

#include "MachineAgenda.h"
#include "agenda/Planificateur.h"
#include "agenda/Taches.h"
#include "plateforme/linux/LanceurLinux.h"

namespace {

using Sauvegardes = MachineAgenda;

// Compressor 0 is BACKUP.EXE, which receives source, destination, attributes and 1 or 0 for a
// total backup or not. Compressors 1 to 4 are archivers: they get their own options, an archive
// path and the source followed by *.*, and the attributes play no part. The program of compressor
// 1 comes from the configuration. A total backup names its archive after day, month, hour and
// minute, so 21 November at 14:30 gives 21111430; otherwise the name is Moniplex.
TEST_F(Sauvegardes, LignesDeCommande) {
    etat.Config.Lha = "C:\\OUTILS\\LHA.EXE";
    A(1996, 11, 21, 14, 30);
    struct Cas {
        int compresseur;
        bool totale;
        int attributs;
        const char* programme;
        const char* parametres;
    } cas[] = {
        {1, true, 33, "C:\\OUTILS\\LHA.EXE", "U /PRX D:\\SAUVE\\21111430 C:\\DOCS\\*.*"},
        {2, false, 33, "arj.exe", "U -R -JM D:\\SAUVE\\Moniplex C:\\DOCS\\*.*"},
        {3, false, 33, "pkzip.exe", "-PRUEX D:\\SAUVE\\Moniplex C:\\DOCS\\*.*"},
        {4, true, 33, "rar.exe", "U -R -M5 D:\\SAUVE\\21111430 C:\\DOCS\\*.*"},
        {0, false, 33, "C:\\MONIPLEX\\BACKUP.EXE", "C:\\DOCS\\ D:\\SAUVE\\ 33 0"},
        {0, true, 39, "C:\\MONIPLEX\\BACKUP.EXE", "C:\\DOCS\\ D:\\SAUVE\\ 39 1"},
    };
    for (const auto& c : cas) {
        TEvenement e;
        e.Type = GenreEvenement::Sauvegarde;
        e.Source = "C:\\DOCS\\";
        e.Destination = "D:\\SAUVE\\";
        e.Compresseur = static_cast<std::uint8_t>(c.compresseur);
        e.Totale = c.totale;
        e.Attributs = static_cast<std::uint16_t>(c.attributs);
        LancerSauvegarde(etat, e);
        const LancementSimule& l = p.lanceurSimule.Lancements.back();
        EXPECT_EQ(l.Fichier, c.programme);
        EXPECT_EQ(l.Parametres, std::optional<std::string>(c.parametres)) << c.compresseur;
        EXPECT_EQ(l.Repertoire, std::optional<std::string>("C:\\MONIPLEX"));
        EXPECT_TRUE(e.Declenche);
    }
    // Six backups go to the same destination, but its directory is created once: the later ones
    // find it there.
    EXPECT_EQ(p.fichiersSimules.RepertoiresCrees, std::vector<std::string>{"D:\\SAUVE"});
    EXPECT_FALSE(etat.SauvegardeEnCours);
    EXPECT_EQ(Journal(), "");
}

TEST_F(Sauvegardes, LigneLongueNonCoupee) {
    // Une coupe à 255 caractères changerait la destination : la ligne reste entière.
    TEvenement e;
    e.Source = "C:\\" + std::string(200, 'S') + "\\";
    e.Destination = "D:\\" + std::string(200, 'D') + "\\";
    e.Compresseur = 1;
    // The expected line has 427 characters: 7 for the options, 204 for the destination, 9 for the
    // archive name and its space, 204 for the source and 3 for the mask.
    LancerSauvegarde(etat, e);
    EXPECT_EQ(p.lanceurSimule.Lancements.back().Parametres,
              "U /PRX " + e.Destination + "Moniplex " + e.Source + "*.*");
}

TEST_F(Sauvegardes, RefusNoteAuJournal) {
    A(1996, 11, 21, 14, 30, 5);
    p.lanceurSimule.CodeParDefaut = 2;
    TEvenement e;
    e.Source = "C:\\DOCS\\";
    e.Destination = "D:\\SAUVE\\";
    // The line carries the time of the refusal and the text that TexteErreurLancement gives for
    // code 2. The refusal goes to the journal without a message box, and SauvegardeEnCours must
    // come down, or the following passes would hold back other backups.
    LancerSauvegarde(etat, e);
    EXPECT_EQ(Journal(), "(21/11/96 14:30:05) Lancement du backup : \"Fichier non trouvé.\r\n");
    EXPECT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 0);
    EXPECT_FALSE(etat.SauvegardeEnCours);
}

TEST_F(Sauvegardes, CheminsDeWindowsGardesSurLaMachineWindows) {
    // Séparateur '\\' : ni lettre de lecteur ni chemin relatif ne sont refusés.
    struct Cas {
        const char* source;
        const char* destination;
        const char* parametres;
    } cas[] = {
        {"C:\\DOCS\\", "A:\\SAUVE\\", "C:\\DOCS\\ A:\\SAUVE\\ 33 0"},
        {"DOCS\\", "SAUVE\\", "DOCS\\ SAUVE\\ 33 0"},
    };
    for (const auto& c : cas) {
        TEvenement e;
        e.Type = GenreEvenement::Sauvegarde;
        e.Source = c.source;
        e.Destination = c.destination;
        e.Attributs = 33;
        LancerSauvegarde(etat, e);
        const LancementSimule& l = p.lanceurSimule.Lancements.back();
        EXPECT_EQ(l.Fichier, "C:\\MONIPLEX\\BACKUP.EXE");
        EXPECT_EQ(l.Parametres, std::optional<std::string>(c.parametres));
    }
    EXPECT_EQ(p.lanceurSimule.Lancements.size(), 2u);
    // The relative destination is passed on as it stands and adds nothing to the created
    // directories.
    EXPECT_EQ(p.fichiersSimules.RepertoiresCrees, std::vector<std::string>{"A:\\SAUVE"});
    EXPECT_EQ(Journal(), "");
}

TEST_F(Sauvegardes, FinEnEchecNoteeUneFoisALaPasseSuivante) {
    TEvenement& b = Ajouter(GenreEvenement::Sauvegarde, JourEvenement::Tous, MoisEvenement::Tous,
                            "12:00");
    b.Source = "C:\\DOCS\\";
    b.Destination = "D:\\SAUVE\\";
    const std::string debut =
        "(21/11/96 12:00:01) Sauvegarde \"Backup tous les jours à 12:00\" : "
        "le programme « C:\\MONIPLEX\\BACKUP.EXE » ";
    struct Cas {
        int code;
        int signal;
        const char* fin;   // nullptr : rien au journal
    } cas[] = {
        {1, 0, "s'est terminé en échec (code 1).\r\n"},
        {0, 9, "a été arrêté par le signal 9.\r\n"},
        {0, 0, nullptr},
    };
    for (const auto& c : cas) {
        p.fichiersSimules.SupprimerFichier("C:\\MONIPLEX\\Taches.err");
        // The fixture is kept from case to case, so the journal and the lock are reset by hand;
        // with Declenche still true, the 12:00:00 pass would launch nothing.
        b.Declenche = false;
        // One planned end per launch. A non-zero signal selects its own wording even with code 0,
        // and a code and signal both at 0 mean success, which writes nothing.
        p.lanceurSimule.FinsPrevues.push_back({"", "", c.code, c.signal});
        A(1996, 11, 21, 12, 0, 0);
        Passe();   // part ; sa fin se relève à la passe suivante
        EXPECT_TRUE(p.lanceurSimule.Lancements.back().Surveille);
        EXPECT_EQ(Journal(), "");
        // The journal line bears the time of the pass that picks up the end, 12:00:01, not that of
        // the launch.
        A(1996, 11, 21, 12, 0, 1);
        Passe();
        A(1996, 11, 21, 12, 0, 2);
        Passe();   // une seule ligne
        EXPECT_EQ(Journal(), c.fin ? debut + c.fin : std::string()) << c.code << " " << c.signal;
    }
    // One launch per case: the passes at 12:00:01 and 12:00:02 still match the minute but find the
    // event locked.
    EXPECT_EQ(p.lanceurSimule.Lancements.size(), 3u);
}

// Les raisons que le programme a écrites suivent la ligne de sa fin : dix
// lignes non vides au plus, sans caractère de contrôle, puis le compte.
TEST_F(Sauvegardes, FinEnEchecNoteLesRaisonsDuProgramme) {
    TEvenement& b = Ajouter(GenreEvenement::Sauvegarde, JourEvenement::Tous, MoisEvenement::Tous,
                            "12:00");
    b.Source = "C:\\DOCS\\";
    b.Destination = "D:\\SAUVE\\";
    const std::string debut = "(21/11/96 12:00:01) Sauvegarde \"Backup tous les jours à 12:00\" : ";
    std::string douze = "12 fichier(s) non sauvegardé(s).\n\n";
    // The tab must come out as a space and the carriage return must vanish. With the heading this
    // makes 13 non-empty lines; the blank one is not counted.
    for (int i = 1; i <= 12; ++i)
        douze += "Échec : « D:\\SAUVE\\F" + std::to_string(i) + "\t» : accès refusé\r\n";
    struct Cas {
        std::string erreurs;
        std::size_t lignes;
        std::vector<std::string> raisons;
    } cas[] = {
        {"", 0, {}},
        {"  une seule raison  ", 1, {"une seule raison"}},
        {douze, 13, {}},
        // Texte borné par la machine : le compte est le sien.
        {"a\nb\n", 500, {"a", "b", "… et 498 autres erreurs."}},
        {"a\nb\nc\n", 4, {"a", "b", "c", "… et 1 autre erreur."}},
    };
    // Ten lines are kept, the heading and F1 to F9, and 13 - 10 leaves « 3 autres erreurs ».
    cas[2].raisons.push_back("12 fichier(s) non sauvegardé(s).");
    for (int i = 1; i <= 9; ++i)
        cas[2].raisons.push_back("Échec : « D:\\SAUVE\\F" + std::to_string(i) +
                                 " » : accès refusé");
    cas[2].raisons.push_back("… et 3 autres erreurs.");
    for (const auto& c : cas) {
        p.fichiersSimules.SupprimerFichier("C:\\MONIPLEX\\Taches.err");
        b.Declenche = false;
        FinSurveillee fin{"", "", 1, 0};
        fin.Erreurs = c.erreurs;
        // The count is given apart from the text, which may hold fewer lines: 500 announced and 2
        // present give 498 others, while 4 announced and 3 present give the singular.
        fin.LignesErreurs = c.lignes;
        p.lanceurSimule.FinsPrevues.push_back(fin);
        A(1996, 11, 21, 12, 0, 0);
        Passe();
        A(1996, 11, 21, 12, 0, 1);
        Passe();
        std::string attendu =
            debut +
            "le programme « C:\\MONIPLEX\\BACKUP.EXE » s'est terminé en échec (code 1).\r\n";
        // A reason becomes a journal line of its own, with the same time and event description as
        // the line of the end.
        for (const auto& r : c.raisons) attendu += debut + r + "\r\n";
        EXPECT_EQ(Journal(), attendu) << c.erreurs;
    }
}

TEST_F(Sauvegardes, CreationDesRepertoires) {
    struct Cas {
        const char* chemin;
        std::vector<std::string> crees;
    } cas[] = {
        {"D:\\SAUVE\\2024\\", {"D:\\SAUVE", "D:\\SAUVE\\2024"}},
        {"D:\\SAUVE\\2024", {"D:\\SAUVE", "D:\\SAUVE\\2024"}},   // sans barre finale : complet
        {"D:\\", {}},
        {"Q:\\SAUVE\\", {}},   // lecteur absent : ignoré
        {"", {}},
    };
    for (const auto& c : cas) {
        // A new machine per case, so the list starts empty. Levels are created from the top down,
        // and the drive itself does not appear among them.
        PlateformeSimulee machine;
        CreerRepertoires(machine.fichiersSimules, c.chemin);
        EXPECT_EQ(machine.fichiersSimules.RepertoiresCrees, c.crees) << c.chemin;
    }
    // Déjà là : rien de plus, sans erreur.
    p.fichiersSimules.PoserRepertoire("D:\\SAUVE");
    // The directory set up by PoserRepertoire does not count as created, so the list shows the one
    // level that was missing.
    CreerRepertoires(p.fichiersSimules, "D:\\SAUVE\\A\\");
    EXPECT_EQ(p.fichiersSimules.RepertoiresCrees, std::vector<std::string>{"D:\\SAUVE\\A"});
}

// Machine à séparateur '/' : note les répertoires demandés et le journal.
class FichiersBarre : public IFichiers {
public:
    std::vector<std::string> Demandes;
    std::string Journal;
    char SeparateurChemin() override { return '/'; }
    std::string RepertoireProgramme() override { return "/etat/moniplex"; }
    std::string RepertoireDonnees() override { return "/donnees/moniplex"; }
    // Another directory than RepertoireProgramme, so that a test can tell the launch directory,
    // which is that of the executable, from the one that holds the journal.
    std::string CheminExecutable(const std::string&) override {
        return "/opt/moniplex/moniplex-copie";
    }
    bool Existe(const std::string&) override { return false; }
    bool EstRepertoire(const std::string&) override { return false; }
    bool CreerRepertoire(const std::string& c) override {
        // Refuses the creation after noting it: the deeper levels still requested afterwards show
        // that a refusal does not stop the descent.
        Demandes.push_back(c);
        return false;
    }
    bool AjouterLigne(const std::string& c, const std::string& ligne) override {
        // A line sent to another path is refused and not noted, so comparing the journal also
        // checks where it is written.
        if (c != "/etat/moniplex/Taches.err") return false;
        Journal += ligne + "\r\n";
        return true;
    }
    bool EcrireFichier(const std::string&, const std::string&) override { return false; }
    std::optional<std::string> LireFichier(const std::string&) override { return std::nullopt; }
    bool SupprimerFichier(const std::string&) override { return false; }
};

class MachineBarre : public PlateformeSimulee {
public:
    // Pointing fichiers_ here replaces the file service and keeps the simulated clock and
    // launcher. The member barre is already built when the constructor body runs.
    MachineBarre() { fichiers_ = &barre; }
    FichiersBarre barre;
};

TEST(SauvegardesBarre, CheminsCitesPourArriverEntiers) {
    MachineBarre m;
    InterfaceEnregistreuse iu;
    TEtat etat(m, iu);
    TEvenement e;
    e.Source = "/home/moi/Mes documents/l'été/";
    e.Destination = "/media/clé/sauve";
    e.Attributs = 33;
    LancerSauvegarde(etat, e);
    EXPECT_EQ(m.barre.Demandes,
              (std::vector<std::string>{"/media", "/media/clé", "/media/clé/sauve"}));
    const LancementSimule& l = m.lanceurSimule.Lancements.back();
    EXPECT_EQ(l.Fichier, "/opt/moniplex/moniplex-copie");
    EXPECT_EQ(l.Repertoire, std::optional<std::string>("/opt/moniplex"));
    // The line is split back into arguments with the Linux launcher's function, so the test does
    // not depend on the quoting used: the space and the apostrophe must come back intact.
    EXPECT_EQ(DecouperParametres(*l.Parametres),
              (std::vector<std::string>{e.Source, e.Destination, "33", "0"}));

    // Sans caractère spécial : la ligne telle que l'écrit la table.
    e.Source = "/home/moi/docs/";
    // No path here needs quoting, so the line has the same shape as on the Windows machine, with
    // the archive name Moniplex since the backup is not total.
    e.Destination = "/sauve/";
    e.Compresseur = 1;
    e.Totale = false;
    etat.Config.Lha = "lha";
    LancerSauvegarde(etat, e);
    EXPECT_EQ(m.lanceurSimule.Lancements.back().Parametres,
              std::optional<std::string>("U /PRX /sauve/Moniplex /home/moi/docs/*.*"));
}

TEST(SauvegardesBarre, CheminsNonAbsolusRefuses) {
    // Sous Linux, « A:\\SAUVE\\ » deviendrait un répertoire de ce nom dans le
    // répertoire courant : refusé, rien n'est créé ni lancé.
    struct Cas {
        const char* source;
        const char* destination;
        std::vector<std::string> lignes;
    } cas[] = {
        {"/home/moi/docs/",
         "A:\\SAUVE\\",
         {"le chemin de destination « A:\\SAUVE\\ » n'est pas un chemin absolu."}},
        {"docs/", "/sauve/", {"le chemin source « docs/ » n'est pas un chemin absolu."}},
        {"C:\\DOCS\\",
         "",
         {"le chemin source « C:\\DOCS\\ » n'est pas un chemin absolu.",
          "le chemin de destination «  » n'est pas un chemin absolu."}},
    };
    for (const auto& c : cas) {
        MachineBarre m;
        m.horlogeSimulee.Regler(1996, 11, 21, 14, 30, 5);
        InterfaceEnregistreuse iu;
        TEtat etat(m, iu);
        TEvenement e;
        e.Type = GenreEvenement::Sauvegarde;
        e.Heure = "14:30";
        e.Source = c.source;
        e.Destination = c.destination;
        e.Compresseur = 1;
        // Both paths are checked before anything is done: the third case notes two lines, the
        // source first, and in the first case a valid source does not let the destination through.
        LancerSauvegarde(etat, e);
        std::string attendu;
        for (const auto& l : c.lignes)
            attendu += "(21/11/96 14:30:05) Sauvegarde \"Backup tous les jours à 14:30\" : " + l +
                       "\r\n";
        EXPECT_EQ(m.barre.Journal, attendu) << c.source << " " << c.destination;
        EXPECT_TRUE(m.lanceurSimule.Lancements.empty());
        EXPECT_TRUE(m.barre.Demandes.empty());
        // Refused, yet locked: otherwise the passes made during 14:30 would write the same lines
        // again.
        EXPECT_TRUE(e.Declenche);
        EXPECT_FALSE(etat.SauvegardeEnCours);
    }
}

}   // namespace
