// Profils sur de vrais fichiers : répertoire temporaire injecté par CheminsLinux.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/Chargement.h"
#include "plateforme/linux/PlateformeLinux.h"
#include "support/Fichiers.h"
#include "support/RepertoireTemporaire.h"

namespace fs = std::filesystem;

namespace {
// Exercises the INI profile calls of PlateformeLinux on real files, checking the bytes on disk as
// well as the values read back. The fixture builds a platform whose paths all lie under one
// temporary directory. Tests usually lay down a starting file by hand, go through the profile
// calls, then compare raw bytes, inodes, permissions or the recorded error. Writes made between
// DebuterLot and TerminerLot form a batch whose outcome is judged on TerminerLot. Building the
// platform again stands for a restart, so what is read next has to come from the disk.
const std::string Ini = "Moniplex.ini";

class ProfilsLinuxTest : public ::testing::Test {
protected:
    // Only the path is chosen here; the directory is not created, so a test that lays down its own
    // file must call create_directories first.
    void SetUp() override { Construire(racine / "config" / "moniplex"); }
    // Replaces the whole platform, so a reference obtained earlier from P() dangles afterwards.
    // Passing repertoireWindows itself is allowed: the path is then assigned to itself and keeps
    // its value.
    void Construire(const fs::path& repertoire) {
        repertoireWindows = repertoire;
        CheminsLinux c;
        c.RepertoireWindows = repertoire.string();
        c.RepertoireEtat = (racine / "etat").string();
        c.RepertoireDonnees = (racine / "donnees").string();
        c.RepertoireExecution = racine.string();
        c.RepertoireExecutable = racine.string();
        machine = std::make_unique<PlateformeLinux>(c);
    }
    // Goes through machine at each call, which keeps it valid after Construire has swapped the
    // platform.
    IProfils& P() { return machine->Profils(); }
    // The default "<défaut>" tells a missing key from one that is present but empty.
    std::string Lire(const std::string& s, const std::string& c) {
        return P().GetPrivateProfileString(s, c, "<défaut>", 250, Ini);
    }
    // Inside a batch the tests ignore this result and look at TerminerLot instead.
    bool Ecrire(const std::string& s, const std::string& c, const std::string& v,
                const std::string& fichier = Ini) {
        return P().WritePrivateProfileString(s, c, v, fichier);
    }
    fs::path Chemin() const { return repertoireWindows / Ini; }
    // Rien d'autre que les fichiers attendus : pas de temporaire oublié.
    std::size_t NombreDeFichiers() const {
        // directory_iterator throws if the directory does not exist, so call this only once a file
        // has been written.
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(repertoireWindows)) ++n;
        return n;
    }

    // Declaration order matters: racine is initialised from temporaire, and members are destroyed
    // in reverse, so machine goes away before the directory it works in.
    RepertoireTemporaire temporaire{"profils"};
    const fs::path racine = temporaire.Chemin();
    fs::path repertoireWindows;
    std::unique_ptr<PlateformeLinux> machine;
};
}   // namespace

TEST_F(ProfilsLinuxTest, FichierWindows1252EcritALaMain) {
    fs::create_directories(repertoireWindows);
    fs::copy_file(fs::path(MPX_FIXTURES) / "profils" / Ini, Chemin());
    const std::string avant = LireOctets(Chemin());
    // Byte E8 is è in Windows-1252. Finding it proves the fixture is still in the single-byte
    // encoding; a copy converted to UTF-8 would make the test meaningless.
    ASSERT_NE(avant.find("Param\xE8tres="), std::string::npos);

    // Section and key both differ in case from the file, including È against è, so case folding
    // must cover accented letters.
    EXPECT_EQ(Lire("icone_0", "PARAMÈTRES"), "C:\\AUTOEXEC.BAT");
    EXPECT_EQ(Lire("Icone_0", "Répertoire"), "C:\\");
    EXPECT_EQ(Lire("Icone_0", "Nom"), "Éditeur de texte");
    EXPECT_EQ(Lire("Config", "ModeAffichageMémoire"), "Ko");
    EXPECT_EQ(Lire("Inconnue", "Clé"), "garde œuvre €");
    EXPECT_EQ(P().GetPrivateProfileInt("Icone_0", "X", -1, Ini), 12u);

    // Seule la ligne changée diffère ; commentaire, ligne vide, section
    // inconnue et CRLF restent.
    ASSERT_TRUE(Ecrire("Icone_0", "Paramètres", "D:\\CONFIG.SYS"));
    // The expected bytes are derived from the original: the 15 bytes of C:\AUTOEXEC.BAT give way
    // to 13, and any other difference in the file fails the comparison.
    std::string attendu = avant;
    attendu.replace(attendu.find("C:\\AUTOEXEC.BAT"), 15, "D:\\CONFIG.SYS");
    EXPECT_EQ(LireOctets(Chemin()), attendu);
}

// Moniplex.ini réécrit par un éditeur UTF-8 : ses clés accentuées sont lues,
// et une sauvegarde le garde en UTF-8 sans toucher le reste.
TEST_F(ProfilsLinuxTest, FichierUtf8EcritALaMain) {
    fs::create_directories(repertoireWindows);
    const std::string brut =
        "; écrit à la main\n[Config]\nModeAffichageMémoire=3\nDate=Oui\n\n"
        "[Icone_0]\nParamètres=« là »\n";
    EcrireOctets(Chemin(), brut);
    // The mode is accepted as a number here, 3, and as a word after the batch, where "Ko" reads as
    // 2.
    EXPECT_EQ(LireModeMemoire(P()), 3);
    EXPECT_EQ(Lire("Icone_0", "PARAMÈTRES"), "« là »");

    P().DebuterLot();
    Ecrire("Config", "ModeAffichageMémoire", "Ko");
    Ecrire("Config", "Date", "Oui");
    Ecrire("Evenement_0", "Nom", "Sauvegarde d'été");
    ASSERT_TRUE(P().TerminerLot());
    // LF endings are kept because the file already used them, and the new section is appended
    // after one blank line.
    EXPECT_EQ(LireOctets(Chemin()),
              "; écrit à la main\n[Config]\nModeAffichageMémoire=Ko\nDate=Oui\n\n"
              "[Icone_0]\nParamètres=« là »\n\n[Evenement_0]\nNom=Sauvegarde d'été\n");
    machine->profilsLinux.OublierImages();
    EXPECT_EQ(LireModeMemoire(P()), 2);
}

TEST_F(ProfilsLinuxTest, PremiereEcritureCreeLeRepertoireEtRemplaceAtomiquement) {
    EXPECT_EQ(Lire("Config", "Date"), "<défaut>");
    EXPECT_FALSE(fs::exists(repertoireWindows));   // une lecture ne crée rien
    ASSERT_TRUE(Ecrire("Config", "Date", "Oui"));
    // With no existing file to imitate, line endings are CRLF.
    EXPECT_EQ(LireOctets(Chemin()), "[Config]\r\nDate=Oui\r\n");

    struct stat avant;
    ASSERT_EQ(stat(Chemin().c_str(), &avant), 0);
    // The open stream holds the old inode after the rename. Nothing is read from it before the
    // second write, so its content shows whether that write touched the old file.
    std::ifstream ancien(Chemin(), std::ios::binary);   // tenu ouvert pendant l'écriture
    ASSERT_TRUE(Ecrire("Config", "Heure", "Non"));
    struct stat apres;
    ASSERT_EQ(stat(Chemin().c_str(), &apres), 0);
    EXPECT_NE(avant.st_ino, apres.st_ino);   // nouveau fichier renommé par-dessus
    std::stringstream s;
    s << ancien.rdbuf();
    EXPECT_EQ(s.str(), "[Config]\r\nDate=Oui\r\n");   // l'ancien n'a jamais été tronqué
    EXPECT_EQ(LireOctets(Chemin()), "[Config]\r\nDate=Oui\r\nHeure=Non\r\n");
    EXPECT_EQ(NombreDeFichiers(), 1u);
}

TEST_F(ProfilsLinuxTest, RelitQuandLeFichierChangeSurLeDisque) {
    fs::create_directories(repertoireWindows);
    EcrireOctets(Chemin(), "[S]\nK=1\n");
    EXPECT_EQ(Lire("S", "K"), "1");
    // Neither size nor inode reveals this change, so detection cannot rest on those two alone.
    EcrireOctets(Chemin(), "[S]\nK=2\n");   // sur place, même taille, même inode
    EXPECT_EQ(Lire("S", "K"), "2");
    EcrireOctets(Chemin(), "[S]\nK=2\nJ=3\n");
    ASSERT_TRUE(Ecrire("S", "K", "4"));   // part du disque, garde J
    EXPECT_EQ(LireOctets(Chemin()), "[S]\nK=4\nJ=3\n");
    // Once the file is gone, the value read before must not survive in memory.
    fs::remove(Chemin());
    EXPECT_EQ(Lire("S", "K"), "<défaut>");
}

TEST_F(ProfilsLinuxTest, RepertoireImpossibleACreer) {
    // A regular file stands where a parent directory is needed, so creating moniplex beneath it
    // must fail, even for root.
    EcrireOctets(racine / "fichier", "x");
    Construire(racine / "fichier" / "moniplex");
    EXPECT_FALSE(Ecrire("Config", "Date", "Oui"));
    P().DebuterLot();
    Ecrire("Config", "Date", "Oui");
    EXPECT_FALSE(P().TerminerLot());
    // A refused write leaves no trace: the value does not become readable from memory.
    EXPECT_EQ(Lire("Config", "Date"), "<défaut>");
    EXPECT_EQ(P().GetProfileInt("Desktop", "IconSpacing", 75), 75u);
}

TEST_F(ProfilsLinuxTest, DisquePleinLaisseLAncienFichier) {
    fs::create_directories(repertoireWindows);
    EcrireOctets(Chemin(), "[S]\r\nK=1\r\n");
    EXPECT_EQ(Lire("S", "K"), "1");
    // Taille de fichier limitée : l'écriture du temporaire échoue (EFBIG).
    auto ancienSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit ancienne;
    getrlimit(RLIMIT_FSIZE, &ancienne);
    struct rlimit limite = ancienne;
    // Only the soft limit is lowered, so the old value can be restored without privilege. The
    // 10-byte original fits under 64 bytes; the 200-character value does not.
    limite.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    // The result is stored and checked later because the limit applies to the whole process,
    // including any report the test framework writes to a file.
    bool ecrit = Ecrire("S", "Grand", std::string(200, 'x'));
    setrlimit(RLIMIT_FSIZE, &ancienne);
    std::signal(SIGXFSZ, ancienSignal);

    EXPECT_FALSE(ecrit);
    EXPECT_EQ(LireOctets(Chemin()), "[S]\r\nK=1\r\n");
    EXPECT_EQ(Lire("S", "Grand"), "<défaut>");
    // A count of one shows that the partly written temporary was removed.
    EXPECT_EQ(NombreDeFichiers(), 1u);
}

TEST_F(ProfilsLinuxTest, LectureSeule) {
    fs::create_directories(repertoireWindows);
    EcrireOctets(Chemin(), "[S]\nK=1\n");
    fs::permissions(Chemin(), fs::perms::owner_read);
    EXPECT_FALSE(Ecrire("S", "K", "2"));   // fichier en lecture seule respecté, même par root
    EXPECT_EQ(LireOctets(Chemin()), "[S]\nK=1\n");
    EXPECT_EQ(Lire("S", "K"), "1");
    fs::permissions(Chemin(), fs::perms::owner_read | fs::perms::owner_write);
    if (geteuid() == 0) GTEST_SKIP() << "root écrit dans un répertoire en lecture seule";
    // The file is writable again, but a replacement needs to create and rename an entry in its
    // directory, which is now forbidden.
    fs::permissions(repertoireWindows, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(Ecrire("S", "K", "2"));   // répertoire en lecture seule
    // Write access comes back before the checks, so the temporary directory can also be cleaned
    // up.
    fs::permissions(repertoireWindows, fs::perms::owner_all);
    EXPECT_EQ(LireOctets(Chemin()), "[S]\nK=1\n");
    EXPECT_EQ(Lire("S", "K"), "1");
}

TEST_F(ProfilsLinuxTest, SeulUnNomNuDesigneUnFichier) {
    EXPECT_FALSE(Ecrire("S", "K", "v", "../evade.ini"));
    EXPECT_FALSE(Ecrire("S", "K", "v", ".."));
    // From config/moniplex, "../evade.ini" would land in config, hence the place inspected.
    EXPECT_FALSE(fs::exists(racine / "config" / "evade.ini"));
    EXPECT_EQ(P().GetPrivateProfileString("S", "K", "d", 10, "../evade.ini"), "d");
}

TEST_F(ProfilsLinuxTest, LeRemplacantGardeLesDroits) {
    fs::create_directories(repertoireWindows);
    EcrireOctets(Chemin(), "[S]\nK=1\n");
    // Mode 0640 differs from the usual 0644 of a new file. As the replacement is a new inode, the
    // mode has to be carried over explicitly.
    fs::permissions(Chemin(),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(Ecrire("S", "K", "2"));
    EXPECT_EQ(fs::status(Chemin()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ProfilsLinuxTest, LienSymboliqueSuivi) {
    fs::create_directories(repertoireWindows);
    EcrireOctets(racine / "partage.ini", "[S]\nK=1\n");
    fs::create_symlink(racine / "partage.ini", Chemin());
    ASSERT_TRUE(Ecrire("S", "K", "2"));
    // Renaming straight onto the link would turn it into a regular file, so the target must be
    // resolved first.
    EXPECT_TRUE(fs::is_symlink(Chemin()));
    EXPECT_EQ(LireOctets(racine / "partage.ini"), "[S]\nK=2\n");
}

TEST_F(ProfilsLinuxTest, LotUnSeulRemplacement) {
    // Creates the file beforehand, giving an inode to compare during the batch.
    ASSERT_TRUE(Ecrire("S", "A", "0"));
    struct stat avant;
    ASSERT_EQ(stat(Chemin().c_str(), &avant), 0);
    P().DebuterLot();
    for (int i = 0; i < 50; ++i) Ecrire("S", "K" + std::to_string(i), std::to_string(i));
    struct stat pendant;
    ASSERT_EQ(stat(Chemin().c_str(), &pendant), 0);
    // After 50 writes the inode is unchanged: nothing is replaced before TerminerLot.
    EXPECT_EQ(avant.st_ino, pendant.st_ino);
    EXPECT_TRUE(P().TerminerLot());
    EXPECT_EQ(Lire("S", "K49"), "49");
    machine->profilsLinux.OublierImages();
    EXPECT_EQ(Lire("S", "K49"), "49");
}

// Un caractère que le 1252 ne tient pas : tout le fichier passe en UTF-8,
// chaque valeur gardée ; des lettres latines seules le laissent en 1252,
// octet pour octet.
TEST_F(ProfilsLinuxTest, CaractereHorsDu1252PasseLeFichierEnUtf8) {
    fs::create_directories(repertoireWindows);
    fs::copy_file(fs::path(MPX_FIXTURES) / "profils" / Ini, Chemin());
    const std::string avant = LireOctets(Chemin());

    ASSERT_TRUE(Ecrire("Icone_0", "Nom", "Éditeur — été"));
    std::string attendu = avant;
    // The literal is split after \xC9 because the d that follows is a hexadecimal digit and would
    // be swallowed by the escape. The 16 bytes replaced are "Éditeur de texte" in 1252, where the
    // dash is 97 and é is E9.
    attendu.replace(attendu.find("\xC9"
                                 "diteur de texte"),
                    16,
                    "\xC9"
                    "diteur \x97 \xE9t\xE9");
    EXPECT_EQ(LireOctets(Chemin()), attendu);

    // The cup sign has no 1252 code, unlike the dash and accents, so it alone forces the
    // conversion.
    const std::string message = "Réunion d'équipe — café ☕ à 10 h";
    ASSERT_TRUE(Ecrire("Evenement_0", "Message", message));
    const std::string apres = LireOctets(Chemin());
    EXPECT_NE(apres.find("Paramètres=C:\\AUTOEXEC.BAT\r\n"), std::string::npos);
    EXPECT_NE(apres.find("Message=" + message + "\r\n"), std::string::npos);
    // In UTF-8 è is C3 A8, so E8 followed by t would be a key left unconverted.
    EXPECT_EQ(apres.find("\xE8t"), std::string::npos);   // plus un octet 1252
    Construire(repertoireWindows);                       // un nouveau démarrage relit le disque
    EXPECT_EQ(Lire("Evenement_0", "Message"), message);
    EXPECT_EQ(Lire("Icone_0", "Paramètres"), "C:\\AUTOEXEC.BAT");
    EXPECT_EQ(Lire("Icone_0", "Nom"), "Éditeur — été");
    EXPECT_EQ(Lire("Inconnue", "Clé"), "garde œuvre €");
    EXPECT_EQ(Lire("Config", "ModeAffichageMémoire"), "Ko");
}

// Chaque échec d'écriture garde sa raison, en français, et le fichier
// qu'il visait ; une écriture réussie l'efface.
TEST_F(ProfilsLinuxTest, EchecsDisentLeurRaison) {
    struct Cas {
        const char* nom;
        std::function<void()> preparer;
        std::string raison;
    };
    const std::vector<Cas> cas = {
        {"fichier en lecture seule",
         [&] {
             EcrireOctets(Chemin(), "[S]\nK=1\n");
             fs::permissions(Chemin(), fs::perms::owner_read);
         },
         "permission refusée"},
        {"un répertoire à la place du fichier", [&] { fs::create_directory(Chemin()); },
         "un répertoire porte ce nom"},
    };
    for (const auto& c : cas) {
        fs::remove_all(repertoireWindows);
        fs::create_directories(repertoireWindows);
        c.preparer();
        // Built after the case is prepared, so the platform starts with no earlier error or
        // content.
        Construire(repertoireWindows);
        EXPECT_FALSE(Ecrire("S", "K", "2")) << c.nom;
        auto echec = P().DerniereErreur();
        ASSERT_TRUE(echec) << c.nom;
        // The error carries the full path, although the write was given a bare name.
        EXPECT_EQ(echec->Fichier, Chemin().string()) << c.nom;
        EXPECT_EQ(echec->Raison, c.raison) << c.nom;
        // Un lot dit le même échec.
        P().DebuterLot();
        Ecrire("S", "K", "3");
        EXPECT_FALSE(P().TerminerLot()) << c.nom;
        ASSERT_TRUE(P().DerniereErreur()) << c.nom;
        EXPECT_EQ(P().DerniereErreur()->Raison, c.raison) << c.nom;
        fs::permissions(repertoireWindows, fs::perms::owner_all);
    }
    EcrireOctets(racine / "fichier", "x");
    Construire(racine / "fichier" / "moniplex");
    EXPECT_FALSE(Ecrire("S", "K", "2"));
    ASSERT_TRUE(P().DerniereErreur());
    EXPECT_EQ(P().DerniereErreur()->Raison,
              "le répertoire ne peut être créé (un élément du chemin n'est pas un répertoire)");
    // Removes the parent too, so the next write must create two directory levels.
    fs::remove_all(racine / "config");
    Construire(racine / "config" / "moniplex");
    EXPECT_TRUE(Ecrire("S", "K", "2"));
    EXPECT_FALSE(P().DerniereErreur());
}

// Disque plein et système de fichiers en lecture seule, de vrai : un petit
// tmpfs monté dans un espace de montage privé, par un processus fils (le
// reste des tests garde ses montages).
TEST_F(ProfilsLinuxTest, DisquePleinEtLectureSeuleDisentLeurRaison) {
    // Expectations failing in the child would not reach the parent's results, so the child sends
    // its findings as text through this pipe.
    int tube[2];
    ASSERT_EQ(pipe(tube), 0);
    const pid_t fils = fork();
    ASSERT_GE(fils, 0);
    if (fils == 0) {
        close(tube[0]);
        std::string rendu;
        // Each call adds one line, "écrit" or the failure reason. The 64 KiB value cannot fit in
        // the 16 KiB tmpfs.
        auto ecrire = [&] {
            Construire(repertoireWindows);
            rendu += (Ecrire("S", "K", std::string(64 * 1024, 'x')) ? "écrit"
                                                                    : P().DerniereErreur()->Raison);
            rendu += '\n';
        };
        fs::create_directories(repertoireWindows);
        // The pointer stays valid across ecrire because Construire assigns repertoireWindows to
        // itself there.
        const char* dir = repertoireWindows.c_str();
        // Order matters: the mounts are touched only if unshare succeeded, and marking them
        // private stops the tmpfs from propagating to the parent's namespace.
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
            mount("tmpfs", dir, "tmpfs", 0, "size=16k") != 0) {
            rendu = "sauté";
        } else {
            ecrire();
            mount(nullptr, dir, nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
            ecrire();
        }
        (void)!write(tube[1], rendu.data(), rendu.size());
        // _exit skips destructors and the rest of the test run, which belong to the parent.
        _exit(0);
    }
    // Without this close the parent would hold a write end itself, and the read loop would never
    // see end of file.
    close(tube[1]);
    std::string lu;
    char tampon[256];
    for (ssize_t n; (n = read(tube[0], tampon, sizeof tampon)) > 0;)
        lu.append(tampon, static_cast<std::size_t>(n));
    close(tube[0]);
    int etat = 0;
    waitpid(fils, &etat, 0);
    if (lu == "sauté") GTEST_SKIP() << "pas d'espace de montage privé (unshare refusé)";
    // The order follows the child: the full disk first, then the same write after the read-only
    // remount.
    EXPECT_EQ(lu, "le disque est plein\nle système de fichiers est en lecture seule\n");
}
