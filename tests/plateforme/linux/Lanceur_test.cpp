#include "plateforme/linux/LanceurLinux.h"
#include "plateforme/linux/PlateformeLinux.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>
#include <tuple>

#include "agenda/Planificateur.h"
#include "agenda/Sauvegardes.h"
#include "agenda/Taches.h"
#include "alerts/AfficherMessage.h"
#include "config/Etat.h"
#include "plateforme/linux/SystemeFuse.h"
#include "support/InterfaceEnregistreuse.h"

namespace fs = std::filesystem;

namespace {

// Aucun enfant, ni en cours ni terminé (WNOWAIT : on regarde sans moissonner).
bool AucunEnfant() {
    siginfo_t info{};
    // With WNOHANG, waitid returns 0 when children exist but none has ended, and also when one
    // has. Only -1 with ECHILD means there are none. P_ALL covers the whole process, so a child
    // left by an earlier test would count too.
    return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

class LanceurTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a modifiable array and not a
        // pointer to a literal.
        char modele[] = "/tmp/lanceur-XXXXXX";
        ASSERT_NE(mkdtemp(modele), nullptr);
        racine = modele;
        const char* p = std::getenv("PATH");
        // Copied at once, because a later setenv may invalidate the pointer from getenv; an unset
        // PATH becomes an empty string.
        ancienPath = p ? p : "";
    }
    void TearDown() override {
        setenv("PATH", ancienPath.c_str(), 1);
        fs::remove_all(racine);
    }
    // Les programmes partent détachés : on attend leur trace.
    static std::string Attendre(const fs::path& fichier) {
        // 500 tries 10 ms apart, so about five seconds before giving up.
        for (int i = 0; i < 500; ++i) {
            std::ifstream f(fichier);
            std::stringstream s;
            // The final newline marks a complete trace. A file that is missing, empty or half
            // written is simply read again on the next turn.
            if (f && (s << f.rdbuf()) && !s.str().empty() && s.str().back() == '\n') return s.str();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "(rien)";
    }
    // Faux programme dans un répertoire mis en tête de PATH : note ses arguments.
    void FauxProgramme(const std::string& nom) {
        fs::create_directories(racine / "bin");
        fs::path p = racine / "bin" / nom;
        // Arguments "a" and "b c" give "[a][b c]". The newline is appended by a separate echo once
        // the loop is done, so Attendre cannot take a partial list for a whole one.
        std::ofstream(p) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \""
                         << (racine / (nom + ".trace")).string() << "\"\necho >> \""
                         << (racine / (nom + ".trace")).string() << "\"\n";
        // Without the execute bit the launcher would treat the file as a document instead of
        // running it.
        fs::permissions(p, fs::perms::owner_all);
        // PATH is replaced rather than extended, so calling this for several programs gives the
        // same value each time. The system directories remain for the tools the scripts need.
        setenv("PATH", ((racine / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    }
    int Lancer(const std::string& fichier, std::optional<std::string> parametres = std::nullopt,
               std::optional<std::string> repertoire = std::nullopt) {
        return plateforme.Lanceur().ShellExecute(fichier, parametres, repertoire,
                                                 ModeFenetre::Normal);
    }
    // Built before the test body runs, hence before FauxProgramme changes PATH: the fakes are
    // found only if PATH is consulted at launch time.
    PlateformeLinux plateforme;
    fs::path racine;
    std::string ancienPath;
};

TEST_F(LanceurTest, CodesDErreur) {
    fs::path invalide = racine / "invalide";
    // Executable but with neither an ELF header nor a "#!" line, so the system refuses to run it:
    // the case for code 11 below.
    std::ofstream(invalide) << "ni elf ni script\n";
    fs::permissions(invalide, fs::perms::owner_all);
    fs::create_directories(racine / "rep");

    EXPECT_EQ(Lancer("programme-qui-n-existe-pas"), 2);
    EXPECT_EQ(Lancer((racine / "absent").string()), 2);
    EXPECT_EQ(Lancer(""), 2);
    // The program itself is valid, so code 3 can only come from the working directory.
    EXPECT_EQ(Lancer("/bin/true", std::nullopt, (racine / "absent").string()), 3);
    EXPECT_EQ(Lancer("/bin/true", std::nullopt, invalide.string()), 3);   // pas un répertoire
    EXPECT_EQ(Lancer((racine / "rep").string()), 5);
    EXPECT_EQ(Lancer(invalide.string()), 11);
    EXPECT_GT(Lancer("/bin/true"), 32);
    EXPECT_GT(Lancer("true"), 32);   // cherché dans PATH
}

// Le refus nomme ce qui est en cause : le fichier tel que donné, ou le
// répertoire de travail ; un lancement parti n'a rien à dire.
TEST_F(LanceurTest, EchecNommeLeCheminEnCause) {
    ILanceur& l = plateforme.Lanceur();
    const std::string absent = (racine / "absent").string();
    struct Cas {
        std::string fichier;
        std::optional<std::string> repertoire;
        int code;
        std::string chemin;
    } cas[] = {
        {"programme-qui-n-existe-pas", std::nullopt, 2, "programme-qui-n-existe-pas"},
        {absent + "/prog", std::nullopt, 2, absent + "/prog"},
        {"/bin/true", absent, 3, absent},
        {"", std::nullopt, 2, ""},
        {"/bin/true", std::nullopt, 33, ""},
    };
    for (const auto& c : cas) {
        const int code = l.ShellExecute(c.fichier, std::nullopt, c.repertoire, ModeFenetre::Normal);
        EXPECT_EQ(code > 32 ? 33 : code, c.code) << c.fichier;
        EXPECT_FALSE(l.DernierEchec().SansReponse);
        EXPECT_EQ(l.DernierEchec().Chemin, c.chemin) << c.fichier;
    }
}

TEST_F(LanceurTest, ParametresIntactsRepertoireDeTravailEtPasDeZombie) {
    fs::path sortie = racine / "sortie";
    const std::string dangereux = "a \"b\" 'c'; rm -rf ~ $HOME * l'été \\\"";
    // Le paramètre est cité comme sur une ligne de commande Windows ; il
    // arrive en un seul argument.
    std::string parametres = "-c \"printf '%s|%s\\n' \\\"$1\\\" \\\"$(pwd)\\\" > sortie\" sh " +
                             CiterParametre(dangereux);
    EXPECT_GT(Lancer("/bin/sh", parametres, racine.string()), 32);
    EXPECT_EQ(Attendre(sortie), dangereux + "|" + racine.string() + "\n");

    // L'intermédiaire est déjà attendu ; le programme n'est pas notre enfant.
    int statut;
    EXPECT_EQ(waitpid(-1, &statut, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(LanceurTest, SurveilleRendChaqueFinUneFoisSansZombie) {
    ILanceur& l = plateforme.Lanceur();
    const auto mode = ModeFenetre::Normal;
    EXPECT_GT(l.LancerSurveille("/bin/sh", "-c \"exit 3\"", std::nullopt, mode, "trois"), 32);
    EXPECT_GT(l.LancerSurveille("/bin/sh", "-c \"kill -9 $$\"", std::nullopt, mode, "tué"), 32);
    EXPECT_GT(l.LancerSurveille("true", std::nullopt, std::nullopt, mode, "zéro"), 32);
    // Tourne jusqu'à ce que le fichier « fin » paraisse (30 s au plus) : jamais attendu.
    EXPECT_GT(l.LancerSurveille("/bin/sh",
                                "-c \"i=0; while [ ! -e fin ] && [ $i -lt 1500 ]; do sleep 0.02; "
                                "i=$((i+1)); done; exit 4\"",
                                racine.string(), mode, "attend"),
              32);
    EXPECT_EQ(
        l.LancerSurveille("programme-qui-n-existe-pas", std::nullopt, std::nullopt, mode, "absent"),
        2);
    EXPECT_EQ(
        l.LancerSurveille("/bin/true", std::nullopt, (racine / "absent").string(), mode, "rép"), 3);

    using Fin = std::tuple<std::string, std::string, int, int>;
    std::vector<Fin> fins;
    auto relever = [&](std::size_t nombre) {
        for (int i = 0; i < 1000 && fins.size() < nombre; ++i) {
            for (const FinSurveillee& f : l.ProgrammesTermines())
                fins.emplace_back(f.Etiquette, f.Fichier, f.Code, f.Signal);
            if (fins.size() < nombre) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::sort(fins.begin(), fins.end());
    };
    relever(3);
    EXPECT_EQ(fins,
              (std::vector<Fin>{
                  {"trois", "/bin/sh", 3, 0}, {"tué", "/bin/sh", 0, 9}, {"zéro", "true", 0, 0}}));
    EXPECT_FALSE(AucunEnfant());   // « attend » tourne encore

    fins.clear();
    std::ofstream(racine / "fin") << "\n";
    relever(1);
    EXPECT_EQ(fins, (std::vector<Fin>{{"attend", "/bin/sh", 4, 0}}));
    EXPECT_TRUE(l.ProgrammesTermines().empty());
    EXPECT_TRUE(AucunEnfant());
}

// La sortie d'erreur d'un programme surveillé est rendue avec sa fin :
// bornée, en lignes entières, et toutes ses lignes non vides comptées.
TEST_F(LanceurTest, SurveilleRendSaSortieDErreurBornee) {
    ILanceur& l = plateforme.Lanceur();
    const auto mode = ModeFenetre::Normal;
    // 20 000 lignes : bien plus que le tube n'en tient, lues sans le bloquer.
    ASSERT_GT(l.LancerSurveille("/bin/sh",
                                "-c \"echo premier >&2; echo >&2; i=0; while [ $i -lt 20000 ]; do "
                                "echo \\\"ligne $i\\\" >&2; i=$((i+1)); done; printf fin >&2; "
                                "exit 1\"",
                                std::nullopt, mode, "bavard"),
              32);
    ASSERT_GT(l.LancerSurveille("/bin/sh", "-c \"printf 'seule sans fin de ligne' >&2\"",
                                std::nullopt, mode, "court"),
              32);
    std::vector<FinSurveillee> fins;
    for (int i = 0; i < 1500 && fins.size() < 2; ++i) {
        EXPECT_TRUE(l.SurveillesEnCours());
        for (FinSurveillee& f : l.ProgrammesTermines()) fins.push_back(std::move(f));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(fins.size(), 2u);
    EXPECT_FALSE(l.SurveillesEnCours());
    std::sort(fins.begin(), fins.end(),
              [](const auto& a, const auto& b) { return a.Etiquette < b.Etiquette; });
    const FinSurveillee& bavard = fins[0];
    EXPECT_EQ(bavard.Code, 1);
    EXPECT_EQ(bavard.LignesErreurs, 20002u);   // premier, 20 000 lignes, fin ; pas la vide
    EXPECT_LE(bavard.Erreurs.size(), LanceurLinux::ErreursGardees);
    EXPECT_EQ(bavard.Erreurs.rfind("premier\n\nligne 0\nligne 1\n", 0), 0u);
    EXPECT_EQ(bavard.Erreurs.back(), '\n');
    EXPECT_EQ(fins[1].Erreurs, "seule sans fin de ligne");
    EXPECT_EQ(fins[1].LignesErreurs, 1u);
    EXPECT_TRUE(AucunEnfant());
}

TEST_F(LanceurTest, NomsWindowsDocumentsEtVisualiseur) {
    FauxProgramme("lha");
    FauxProgramme("xdg-open");
    fs::path document = racine / "note.txt";
    std::ofstream(document) << "texte\n";

    // « LHA.EXE » absent : repris sous « lha ».
    EXPECT_GT(Lancer("LHA.EXE", "U /PRX \"/sauve/Moniplex\" /docs/*.*"), 32);
    EXPECT_EQ(Attendre(racine / "lha.trace"), "[U][/PRX][/sauve/Moniplex][/docs/*.*]\n");

    // Un fichier non exécutable s'ouvre avec l'application du bureau.
    EXPECT_GT(Lancer(document.string(), "ignoré"), 32);
    EXPECT_EQ(Attendre(racine / "xdg-open.trace"), "[" + document.string() + "]\n");
    // Removed so that the next Attendre cannot succeed on this old trace; the following launch
    // expects the very same text.
    fs::remove(racine / "xdg-open.trace");
    // Nom nu d'un document du répertoire de travail.
    EXPECT_GT(Lancer("note.txt", std::nullopt, racine.string()), 32);
    // The bare name was resolved against the working directory, so the opener receives the full
    // path.
    EXPECT_EQ(Attendre(racine / "xdg-open.trace"), "[" + document.string() + "]\n");
    fs::remove(racine / "xdg-open.trace");

    // Le visualiseur par défaut du journal, absent : le lecteur du bureau.
    EXPECT_GT(Lancer("NotePad.exe", "Taches.err", racine.string()), 32);
    // Taches.err is never created here: the viewer's parameter is passed on as a path under the
    // working directory.
    EXPECT_EQ(Attendre(racine / "xdg-open.trace"), "[" + (racine / "Taches.err").string() + "]\n");

    // Sans xdg-open : pas d'association.
    fs::remove(racine / "bin" / "xdg-open");
    // PATH is cut down to the fake directory, otherwise an xdg-open installed on the host could be
    // found.
    setenv("PATH", (racine / "bin").string().c_str(), 1);
    EXPECT_EQ(Lancer(document.string()), 31);
}

// Le visualiseur par défaut du journal : le verdict de xdg-open compte
// (rien pour ouvrir le fichier, fichier absent) ; un xdg-open qui dure
// (celui qui attend le programme ouvert) est tenu pour parti sans bloquer.
TEST_F(LanceurTest, VisualiseurDuJournalAttendLeVerdictDeXdgOpen) {
    fs::create_directories(racine / "bin");
    const fs::path xdg = racine / "bin" / "xdg-open";
    setenv("PATH", ((racine / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    struct Cas {
        const char* corps;
        int attendu;
    } cas[] = {
        {"exit 3", 31},   // « no method available for opening »
        {"exit 2", 2},    // fichier absent
        {"exit 4", 1},    // l'action a échoué
        {"kill -9 $$", 1}, {"exit 0", 33}, {"exec >/dev/null 2>&1; sleep 3", 33},
    };
    for (const Cas& c : cas) {
        std::ofstream(xdg) << "#!/bin/sh\n" << c.corps << "\n";
        fs::permissions(xdg, fs::perms::owner_all);
        const auto debut = std::chrono::steady_clock::now();
        EXPECT_EQ(Lancer("NotePad.exe", "Taches.err", racine.string()), c.attendu) << c.corps;
        EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::milliseconds(2500))
            << c.corps;
    }
    // Un document ordinaire n'attend pas : xdg-open parti, c'est parti.
    std::ofstream(xdg) << "#!/bin/sh\nexit 3\n";
    std::ofstream(racine / "note.txt") << "texte\n";
    EXPECT_GT(Lancer((racine / "note.txt").string()), 32);
    // L'intermédiaire est attendu, le programme rattaché à init : aucun enfant ici.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(AucunEnfant());
}

}   // namespace

// ---------------------------------------------------------------------------
// Fichiers du programme et agenda sur l'hôte réel.

namespace {

class AgendaLinuxTest : public ::testing::Test {
protected:
    void SetUp() override {
        char modele[] = "/tmp/agenda-linux-XXXXXX";
        ASSERT_NE(mkdtemp(modele), nullptr);
        racine = modele;
        // Starts from the real environment, then moves the state and data directories under racine
        // so that the journal written by the tests stays there.
        chemins = CheminsLinux::DepuisEnvironnement();
        chemins.RepertoireEtat = (racine / "etat/moniplex").string();
        chemins.RepertoireDonnees = (racine / "donnees/moniplex").string();
        // Le copieur construit est à côté du programme, un niveau au-dessus des tests.
        char exe[4096];
        // readlink adds no terminating zero, so the string is built from the returned length. Two
        // parents are then removed: /b/tests/prog gives /b.
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        ASSERT_GT(n, 0);
        chemins.RepertoireExecutable = fs::path(std::string(exe, static_cast<std::size_t>(n)))
                                           .parent_path()
                                           .parent_path()
                                           .string();
    }
    void TearDown() override { fs::remove_all(racine); }
    fs::path racine;
    CheminsLinux chemins;
};

TEST_F(AgendaLinuxTest, JournalCreeAvecSonRepertoire) {
    PlateformeLinux p(chemins);
    InterfaceEnregistreuse iu;
    TEtat etat(p, iu);
    EXPECT_EQ(p.Fichiers().CheminExecutable("BACKUP.EXE"),
              chemins.RepertoireExecutable + "/moniplex-copie");
    TEvenement e;
    e.Ligne = "programme-qui-n-existe-pas";
    LancerTache(etat, e);
    LancerTache(etat, e);
    std::ifstream f(racine / "etat/moniplex/Taches.err", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    const std::string ligne =
        "Lancement de la t\xE2"
        "che \"\" : Fichier non trouv\xE9 : programme-qui-n-existe-pas\r\n";
    const std::string journal = s.str();
    ASSERT_EQ(std::count(journal.begin(), journal.end(), '\n'), 2);
    EXPECT_NE(journal.find(") " + ligne + "("), std::string::npos) << journal;
}

// La ligne arrive en UTF-8 ; le disque reçoit du Windows-1252 terminé par
// CR LF, à la suite de ce qui s'y trouve déjà.
TEST_F(AgendaLinuxTest, LigneAjouteeEnWindows1252) {
    PlateformeLinux p(chemins);
    const fs::path journal = racine / "etat/moniplex/Taches.err";
    fs::create_directories(journal.parent_path());
    std::ofstream(journal, std::ios::binary) << "ancienne\r\n";
    ASSERT_TRUE(p.Fichiers().AjouterLigne(journal.string(), "« 5 € » l'été"));
    std::ifstream f(journal, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    // Each accented letter or sign takes a single byte: the euro is 80 in Windows-1252, the
    // guillemets AB and BB, é is E9.
    EXPECT_EQ(s.str(), "ancienne\r\n\xAB 5 \x80 \xBB l'\xE9t\xE9\r\n");

    // Hors des répertoires du programme rien n'est créé : l'échec est rendu.
    EXPECT_FALSE(p.Fichiers().AjouterLigne((racine / "absent/Taches.err").string(), "x"));
    EXPECT_FALSE(fs::exists(racine / "absent"));
    EXPECT_FALSE(p.Fichiers().AjouterLigne(journal.parent_path().string(), "x"));   // un répertoire
}

TEST_F(AgendaLinuxTest, SauvegardeParLeCopieur) {
    if (!fs::exists(fs::path(chemins.RepertoireExecutable) / "moniplex-copie"))
        GTEST_SKIP() << "moniplex-copie n'est pas construit";
    PlateformeLinux p(chemins);
    InterfaceEnregistreuse iu;
    TEtat etat(p, iu);
    fs::create_directories(racine / "mes docs/sous");
    std::ofstream(racine / "mes docs/sous/l'été.txt") << "contenu\n";
    TEvenement e;
    e.Type = GenreEvenement::Sauvegarde;
    e.Source = (racine / "mes docs").string() + "/";
    e.Destination = (racine / "sauve/niveau 2").string() + "/";
    e.Attributs = 33;
    LancerSauvegarde(etat, e);
    // Les passes de l'agenda moissonnent le copieur ; un succès ne note rien.
    for (int i = 0; i < 1000 && !AucunEnfant(); ++i) {
        TAAfficher rien;
        ExecuterAgenda(etat, rien);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(AucunEnfant());
    EXPECT_FALSE(fs::exists(racine / "etat/moniplex/Taches.err"));
    EXPECT_TRUE(fs::exists(racine / "sauve/niveau 2/sous/l'été.txt"));
}

TEST_F(AgendaLinuxTest, CopieurEnEchecNoteApresUnePasse) {
    if (!fs::exists(fs::path(chemins.RepertoireExecutable) / "moniplex-copie"))
        GTEST_SKIP() << "moniplex-copie n'est pas construit";
    PlateformeLinux p(chemins);
    InterfaceEnregistreuse iu;
    TEtat etat(p, iu);
    TEvenement e;
    e.Type = GenreEvenement::Sauvegarde;
    e.Source = (racine / "absente").string() + "/";
    e.Destination = (racine / "sauve").string() + "/";
    LancerSauvegarde(etat, e);
    const fs::path journal = racine / "etat/moniplex/Taches.err";
    EXPECT_FALSE(fs::exists(journal));   // le lancement a réussi
    for (int i = 0; i < 1000 && !fs::exists(journal); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        TAAfficher rien;
        ExecuterAgenda(etat, rien);
    }
    std::ifstream f(journal, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_NE(s.str().find(") Sauvegarde \"Backup tous les jours\" : le programme \xAB " +
                           chemins.RepertoireExecutable +
                           "/moniplex-copie \xBB s'est termin\xE9 en \xE9"
                           "chec (code 1).\r\n"),
              std::string::npos)
        << s.str();
    EXPECT_TRUE(AucunEnfant());
}

TEST_F(AgendaLinuxTest, CheminWindowsRefuseSansRienCreer) {
    PlateformeLinux p(chemins);
    InterfaceEnregistreuse iu;
    TEtat etat(p, iu);
    const fs::path courant = fs::current_path();
    fs::create_directories(racine / "courant");
    fs::current_path(racine / "courant");
    TEvenement e;
    e.Type = GenreEvenement::Sauvegarde;
    e.Source = (racine / "docs").string() + "/";
    e.Destination = "A:\\SAUVE\\";
    LancerSauvegarde(etat, e);
    fs::current_path(courant);
    EXPECT_TRUE(fs::is_empty(racine / "courant"));
    std::ifstream f(racine / "etat/moniplex/Taches.err", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_NE(s.str().find(") Sauvegarde \"Backup tous les jours\" : le chemin de destination "
                           "\xAB A:\\SAUVE\\ \xBB n'est pas un chemin absolu.\r\n"),
              std::string::npos)
        << s.str();
    EXPECT_TRUE(AucunEnfant());
}

}   // namespace

// ---------------------------------------------------------------------------
// Un montage qui ne répond jamais, nommé par une tâche ou une icône : le
// lancement est abandonné au délai, sans que rien n'attende l'enfant pris
// dans le noyau ; relâché, celui-ci meurt et il ne reste aucun processus.

namespace {

#ifdef MPX_FUSE3
TEST_F(LanceurTest, MontageMuetAbandonneAuDelai) {
    SystemeFuse muet(racine / "m", false);
    muet.RendreSourd();
    if (!muet.Monter()) GTEST_SKIP() << "FUSE indisponible ici";
    LanceurLinux& l = plateforme.lanceurLinux;
    l.DefinirDelai(std::chrono::milliseconds(200));
    const std::string prog = (racine / "m/prog").string(), rep = (racine / "m/rep").string();
    FauxProgramme("ok");   // PATH commence par un dossier sain…
    setenv("PATH", ((racine / "m").string() + ":" + (racine / "bin").string()).c_str(), 1);
    struct Cas {
        const char* nom;
        std::function<int()> lancer;
        std::string chemin;
    } cas[] = {
        {"commande", [&] { return Lancer(prog); }, prog},
        {"répertoire", [&] { return Lancer("/bin/true", std::nullopt, rep); }, rep},
        {"surveillé",
         [&] {
             return l.LancerSurveille(prog, std::nullopt, std::nullopt, ModeFenetre::Normal, "s");
         },
         prog},
        // …après un dossier mort : la recherche dans PATH ne répond pas non plus.
        {"PATH", [&] { return Lancer("ok"); }, "ok"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto debut = std::chrono::steady_clock::now();
        EXPECT_EQ(c.lancer(), CodeLancementSansReponse);
        const auto duree = std::chrono::steady_clock::now() - debut;
        EXPECT_GE(duree, std::chrono::milliseconds(190));
        EXPECT_LT(duree, std::chrono::milliseconds(700));
        EXPECT_TRUE(l.DernierEchec().SansReponse);
        EXPECT_EQ(l.DernierEchec().Chemin, c.chemin);
    }
    EXPECT_GE(muet.RecherchesRecues(), 1);   // les suivantes attendent derrière la première
    // L'enfant pris ne tient que 0, 1, 2 et son tube : rien des nôtres.
    int pris = 0;
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::ifstream f(e.path() / "stat");
        std::string stat;
        std::getline(f, stat);
        const std::size_t p = stat.rfind(')');
        if (p == std::string::npos || std::atoi(stat.c_str() + p + 4) != getpid()) continue;
        if (stat[p + 2] == 'Z') continue;   // un intermédiaire terminé, pas encore ramassé
        const auto n = std::distance(fs::directory_iterator(e.path() / "fd"),
                                     fs::directory_iterator{});
        EXPECT_LE(n, 4) << e.path();
        ++pris;
    }
    EXPECT_EQ(pris, 1);                    // le surveillé ; les autres ne sont pas nos enfants
    EXPECT_FALSE(l.SurveillesEnCours());   // l'abandonné n'est pas une fin à rendre
    EXPECT_GE(l.Abandonnes(), 1u);

    // Relâchés, les enfants tués meurent et sont ramassés sans attente.
    muet.Relacher();
    for (int i = 0; i < 500 && (l.Abandonnes() > 0 || !AucunEnfant()); ++i) {
        EXPECT_TRUE(l.ProgrammesTermines().empty());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(l.Abandonnes(), 0u);
    EXPECT_TRUE(AucunEnfant());
    muet.Detacher();
}
#endif

// Une sauvegarde dont le copieur n'a pas pu remplacer des fichiers : ses
// propres raisons sont notées à la passe qui suit sa fin, dix lignes au
// plus puis le compte des autres. Les fichiers de destination sont rendus
// immuables (chattr +i, root sur ext4) ; ailleurs, un répertoire non vide
// tient la place de chaque fichier.
TEST_F(AgendaLinuxTest, CopieurEnEchecNoteSesRaisons) {
    if (!fs::exists(fs::path(chemins.RepertoireExecutable) / "moniplex-copie"))
        GTEST_SKIP() << "moniplex-copie n'est pas construit";
    PlateformeLinux p(chemins);
    InterfaceEnregistreuse iu;
    TEtat etat(p, iu);
    const fs::path source = racine / "docs", dest = racine / "sauve";
    fs::create_directories(source);
    fs::create_directories(dest);
    bool immuables = true;
    for (int i = 0; i < 12; ++i) {
        const std::string nom = "f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt";
        std::ofstream(source / nom) << "nouveau " << i << "\n";
        std::ofstream(dest / nom) << "ancien\n";
        const std::string commande = "chattr +i '" + (dest / nom).string() + "' 2>/dev/null";
        if (immuables && std::system(commande.c_str()) != 0) immuables = false;
    }
    if (!immuables) {
        for (const auto& e : fs::directory_iterator(dest)) {
            std::system(("chattr -i '" + e.path().string() + "' 2>/dev/null").c_str());
            fs::remove(e.path());
            fs::create_directories(e.path() / "occupé");
        }
    }
    std::cout << "[ destination : " << (immuables ? "fichiers immuables" : "répertoires en travers")
              << " ]\n";
    TEvenement e;
    e.Type = GenreEvenement::Sauvegarde;
    e.Source = source.string() + "/";
    e.Destination = dest.string() + "/";
    e.Totale = true;
    LancerSauvegarde(etat, e);
    EXPECT_TRUE(p.Lanceur().SurveillesEnCours());
    const fs::path journal = racine / "etat/moniplex/Taches.err";
    for (int i = 0; i < 1000 && !fs::exists(journal); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        TAAfficher rien;
        ExecuterAgenda(etat, rien);
    }
    for (const auto& f : fs::directory_iterator(dest))
        std::system(("chattr -i '" + f.path().string() + "' 2>/dev/null").c_str());
    std::ifstream f(journal, std::ios::binary);
    std::vector<std::string> lignes;
    for (std::string l; std::getline(f, l);) lignes.push_back(l.substr(l.find(") ") + 2));
    const std::string debut = "Sauvegarde \"Backup tous les jours\" : ";
    ASSERT_EQ(lignes.size(), 12u);   // la fin, dix raisons, le compte
    EXPECT_EQ(lignes[0], debut + "le programme \xAB " + chemins.RepertoireExecutable +
                             "/moniplex-copie \xBB s'est termin\xE9 en \xE9"
                             "chec (code 1).\r");
    EXPECT_EQ(lignes[1], debut + "12 fichier(s) non sauvegard\xE9(s).\r");
    for (int i = 2; i <= 10; ++i) {
        EXPECT_EQ(lignes[i].rfind(debut + "\xC9"
                                          "chec : \xAB ",
                                  0),
                  0u)
            << lignes[i];
        EXPECT_NE(lignes[i].find(".txt"), std::string::npos) << lignes[i];
        EXPECT_NE(lignes[i].find(immuables ? "(acc\xE8s refus\xE9)" : "("), std::string::npos)
            << lignes[i];
    }
    EXPECT_EQ(lignes[11], debut + "\x85 et 3 autres erreurs.\r");
    EXPECT_FALSE(p.Lanceur().SurveillesEnCours());
    EXPECT_TRUE(AucunEnfant());
}

}   // namespace
