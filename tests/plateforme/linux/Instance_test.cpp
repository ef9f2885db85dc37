// Verrou d'instance sur de vrais répertoires : un répertoire privé (comme
// XDG_RUNTIME_DIR) ou partagé à bit collant (comme /tmp), où un autre
// utilisateur a pu poser quelque chose.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "plateforme/linux/PlateformeLinux.h"
#include "support/RepertoireTemporaire.h"

namespace fs = std::filesystem;

namespace {
constexpr uid_t Personne = 65534;   // nobody : « un autre utilisateur »

// The paths given to the platform all lie under one fresh directory, racine. It plays the private
// runtime directory as it stands, or the shared one once Partager has run.
class InstanceLinuxTest : public ::testing::Test {
protected:
    // Un répertoire neuf à chaque SetUp : un test en enchaîne plusieurs.
    void SetUp() override {
        // This name comes back in the refusals: the cases that spoil the base directory itself
        // look for "instance-" in Raison.
        temporaire = std::make_unique<RepertoireTemporaire>(
            "instance");   // 0700, comme XDG_RUNTIME_DIR
        racine = temporaire->Chemin();
        chemins.RepertoireExecution = racine.string();
        chemins.RepertoireWindows = (racine / "config").string();
        chemins.RepertoireEtat = (racine / "etat").string();
        chemins.RepertoireDonnees = (racine / "donnees").string();
    }
    // Besides the framework, the table test below calls this by hand and follows it with SetUp, so
    // it must leave the fixture ready to be filled again.
    void TearDown() override {
        ::chown(racine.c_str(), ::geteuid(), ::getegid());   // rendu à soi pour être effacé
        temporaire.reset();
    }
    // The sticky bit plus access for all, as on /tmp. It applies to the current racine, so it has
    // to be repeated after each SetUp.
    void Partager() { ASSERT_EQ(::chmod(racine.c_str(), 01777), 0); }
    // For user 1000 this is racine/moniplex-1000. The lock is expected there when the base
    // directory is shared, and directly in racine when it is private.
    fs::path SousRepertoire() const { return racine / ("moniplex-" + std::to_string(::geteuid())); }
    // The platform object is local, so a lock taken here does not outlive the call; only the
    // outcome is returned.
    ResultatInstance Acquerir() {
        PlateformeLinux p(chemins);
        return p.Instance().AcquerirInstanceUnique();
    }
    // Issue de la prise du verrou par un autre processus.
    IssueInstance AcquerirDansUnFils() {
        PlateformeLinux p(chemins);   // construite avant fork : le fils n'alloue rien
        pid_t fils = ::fork();
        // The outcome travels as the exit status, which keeps only the low 8 bits. _exit also
        // skips the exit handlers and the flushing of buffers copied from the parent.
        if (fils == 0) _exit(static_cast<int>(p.Instance().AcquerirInstanceUnique().Issue));
        int statut = 0;
        ::waitpid(fils, &statut, 0);
        return static_cast<IssueInstance>(WEXITSTATUS(statut));
    }

    std::unique_ptr<RepertoireTemporaire> temporaire;
    fs::path racine;
    CheminsLinux chemins;
};
}   // namespace

TEST_F(InstanceLinuxTest, UnSecondProcessusTrouveLeVerrouJusquALaFinDuPremier) {
    // Both passes use the same racine: private first, then turned shared, which must move the lock
    // into the per-user subdirectory.
    for (bool partage : {false, true}) {
        SCOPED_TRACE(partage ? "répertoire partagé" : "répertoire privé");
        if (partage) Partager();
        // Held by pointer so that reset() below can end the first instance in the middle of the
        // test.
        auto premier = std::make_unique<PlateformeLinux>(chemins);
        EXPECT_EQ(premier->Instance().AcquerirInstanceUnique().Issue, IssueInstance::Seule);
        EXPECT_EQ(premier->Instance().AcquerirInstanceUnique().Issue,
                  IssueInstance::Seule);   // déjà à nous
        EXPECT_EQ(premier->instanceLinux.CheminVerrou(),
                  ((partage ? SousRepertoire() : racine) / "moniplex.lock").string());
        EXPECT_TRUE(fs::is_regular_file(premier->instanceLinux.CheminVerrou()));
        EXPECT_EQ(AcquerirDansUnFils(), IssueInstance::DejaLancee);
        // A classic fcntl record lock belongs to the process and would not conflict here, so the
        // lock has to tell two openings apart within a single process.
        EXPECT_EQ(Acquerir().Issue, IssueInstance::DejaLancee);   // même processus, autre ouverture
        premier.reset();   // descripteur fermé : verrou relâché
        EXPECT_EQ(AcquerirDansUnFils(), IssueInstance::Seule);
    }
    // The subdirectory is examined after the loop, once the shared pass has used it. The mask
    // drops the file type bits, leaving the permissions, which must be exactly 0700.
    struct stat s {};
    ASSERT_EQ(::stat(SousRepertoire().c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 07777, 0700u);
}

// Ce qu'un autre a pu poser : jamais deux tableaux de bord, jamais un
// succès silencieux ; la raison nomme ce qui gêne.
TEST_F(InstanceLinuxTest, VerrouPlanteRefuseDeDemarrer) {
    struct Cas {
        const char* Nom;
        bool Partage;
        // Giving a file to another user normally takes root, so these cases are skipped for an
        // ordinary user.
        bool ExigeRoot;   // chown vers un autre utilisateur
        // Runs after SetUp and the optional Partager, but before any attempt to lock. An ASSERT
        // that fails inside it leaves only the lambda.
        std::function<void(const fs::path& sous, const fs::path& racine)> Poser;
        const char* Cite;   // nom du chemin attendu dans la raison
    };
    // Takes whichever directory should hold the lock: the subdirectory in shared cases, racine
    // itself in private ones.
    auto verrouDe = [](const fs::path& sous) { return sous / "moniplex.lock"; };
    const Cas cas[] = {
        {"lien vers un répertoire", true, false,
         [](const fs::path& sous, const fs::path& r) {
             // The target is a real directory, so following the link would work and put
             // moniplex.lock in "ailleurs"; the end of the loop checks that it did not.
             fs::create_directory(r / "ailleurs");
             fs::create_directory_symlink(r / "ailleurs", sous);
         },
         "moniplex-"},
        {"lien brisé", true, false,
         [](const fs::path& sous, const fs::path& r) { fs::create_symlink(r / "absent", sous); },
         "moniplex-"},
        {"fichier à la place du répertoire", true, false,
         [](const fs::path& sous, const fs::path&) { std::ofstream(sous) << "x"; }, "moniplex-"},
        {"répertoire d'un autre", true, true,
         [](const fs::path& sous, const fs::path&) {
             fs::create_directory(sous);
             ASSERT_EQ(::chown(sous.c_str(), Personne, Personne), 0);
         },
         "moniplex-"},
        {"répertoire ouvert à tous", true, false,
         [](const fs::path& sous, const fs::path&) {
             // The mode is set by a separate chmod because the umask would strip bits from the one
             // given at creation.
             fs::create_directory(sous);
             ::chmod(sous.c_str(), 0777);
         },
         "moniplex-"},
        {"verrou lien", true, false,
         [&](const fs::path& sous, const fs::path& r) {
             // The directory is correct this time, owned by us with mode 0700, so the refusal can
             // only come from the lock file.
             fs::create_directory(sous);
             ::chmod(sous.c_str(), 0700);
             // The target does not exist: an opening that creates and follows links would make
             // "cible" appear.
             fs::create_symlink(r / "cible", verrouDe(sous));
         },
         "moniplex.lock"},
        {"verrou d'un autre", true, true,
         [&](const fs::path& sous, const fs::path&) {
             fs::create_directory(sous);
             ::chmod(sous.c_str(), 0700);
             // Writing the empty text still creates the file, which then changes owner.
             std::ofstream(verrouDe(sous)) << "";
             ASSERT_EQ(::chown(verrouDe(sous).c_str(), Personne, Personne), 0);
         },
         "moniplex.lock"},
        {"verrou tube", false, false,
         [&](const fs::path&, const fs::path& r) {
             // An ordinary blocking open of a pipe for reading or writing alone waits for the
             // other end, so this case also requires the attempt to return.
             ASSERT_EQ(::mkfifo(verrouDe(r).c_str(), 0600), 0);
         },
         "moniplex.lock"},
        {"verrou répertoire", false, false,
         [&](const fs::path&, const fs::path& r) { fs::create_directory(verrouDe(r)); },
         "moniplex.lock"},
        {"verrou lien, répertoire privé", false, false,
         [&](const fs::path&, const fs::path& r) { fs::create_symlink(r / "cible", verrouDe(r)); },
         "moniplex.lock"},
        {"répertoire de base d'un autre", false, true,
         [](const fs::path&, const fs::path& r) {
             ASSERT_EQ(::chown(r.c_str(), Personne, Personne), 0);
         },
         "instance-"},
        {"répertoire de base ouvert sans bit collant", false, false,
         [](const fs::path&, const fs::path& r) { ::chmod(r.c_str(), 0777); }, "instance-"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        if (c.ExigeRoot && ::geteuid() != 0) continue;
        // A new directory for each case keeps one obstacle from hiding the next. racine changes
        // here, so SousRepertoire() must be evaluated afterwards.
        TearDown();
        SetUp();
        if (c.Partage) Partager();
        c.Poser(SousRepertoire(), racine);
        ResultatInstance r = Acquerir();
        EXPECT_EQ(r.Issue, IssueInstance::Impossible);
        EXPECT_NE(r.Raison.find(c.Cite), std::string::npos) << r.Raison;
        // The second try, from another process, shows that the first refusal did not remove the
        // obstacle or leave a usable lock behind.
        EXPECT_EQ(AcquerirDansUnFils(), IssueInstance::Impossible);
        // Rien n'est créé au travers d'un lien.
        EXPECT_FALSE(fs::exists(racine / "ailleurs" / "moniplex.lock"));
        EXPECT_FALSE(fs::exists(racine / "cible"));
        EXPECT_FALSE(fs::exists(racine / "absent"));
    }
}

TEST_F(InstanceLinuxTest, LaPriseDuVerrouNettoieLesTemporairesInterrompus) {
    const fs::path config = chemins.RepertoireWindows, etat = chemins.RepertoireEtat;
    fs::create_directories(config);
    fs::create_directories(etat);
    auto poser = [](const fs::path& p) { std::ofstream(p) << "moitié"; };
    poser(config / "Moniplex.ini");
    // The swept form is a dot, the file name, ".mpx-" and six characters: "Ab12Cd" fits, "Ab12C"
    // is one short.
    poser(config / ".Moniplex.ini.mpx-Ab12Cd");   // reste d'un enregistrement tué
    poser(etat / ".Taches.err.mpx-000000");
    poser(config / ".Moniplex.ini.sauve");        // pas notre motif
    poser(config / ".Moniplex.ini.mpx-Ab12C");    // motif incomplet
    poser(config / ".Moniplex.ini.mpx-futur1");   // plus récent que la prise du verrou
    // The files written above are dated before the lock is taken. An hour's lead puts this one
    // clearly after it.
    const auto plusTard = fs::file_time_type::clock::now() + std::chrono::hours(1);
    fs::last_write_time(config / ".Moniplex.ini.mpx-futur1", plusTard);
    // "repert" and "lien01" also have six characters, so only their type, directory or link, keeps
    // these two entries.
    fs::create_directory(config / ".Moniplex.ini.mpx-repert");
    fs::create_symlink(config / "Moniplex.ini", config / ".Moniplex.ini.mpx-lien01");
    if (::geteuid() == 0) {
        // Name, type and age would all qualify this file; only its owner differs.
        poser(config / ".Moniplex.ini.mpx-autre1");
        ASSERT_EQ(::chown((config / ".Moniplex.ini.mpx-autre1").c_str(), Personne, Personne), 0);
    }

    {
        PlateformeLinux tenant(chemins);
        ASSERT_EQ(tenant.Instance().AcquerirInstanceUnique().Issue, IssueInstance::Seule);
        // The two are ".Moniplex.ini.mpx-Ab12Cd" in config and ".Taches.err.mpx-000000" in etat.
        EXPECT_EQ(tenant.instanceLinux.TemporairesSupprimes(), 2);
        // Une autre copie tourne : ses temporaires sont peut-être vivants.
        poser(config / ".Moniplex.ini.mpx-Zz9Yy8");
        // The first holder is still alive, so this attempt fails, and a failed attempt must sweep
        // nothing.
        PlateformeLinux second(chemins);
        EXPECT_EQ(second.Instance().AcquerirInstanceUnique().Issue, IssueInstance::DejaLancee);
        EXPECT_TRUE(fs::exists(config / ".Moniplex.ini.mpx-Zz9Yy8"));
    }

    EXPECT_FALSE(fs::exists(config / ".Moniplex.ini.mpx-Ab12Cd"));
    EXPECT_FALSE(fs::exists(etat / ".Taches.err.mpx-000000"));
    for (const char* garde : {"Moniplex.ini", ".Moniplex.ini.sauve", ".Moniplex.ini.mpx-Ab12C",
                              ".Moniplex.ini.mpx-futur1", ".Moniplex.ini.mpx-repert"})
        EXPECT_TRUE(fs::exists(config / garde)) << garde;
    // is_symlink looks at the link itself, whereas exists would follow it and answer for
    // Moniplex.ini.
    EXPECT_TRUE(fs::is_symlink(config / ".Moniplex.ini.mpx-lien01"));
    EXPECT_TRUE(fs::exists(config / "Moniplex.ini"));
    if (::geteuid() == 0) {
        EXPECT_TRUE(fs::exists(config / ".Moniplex.ini.mpx-autre1"));
    }
}
