// Trouvailles des épreuves du démarrage, gardées en tests ordinaires : le
// vrai programme, hors écran, reçoit SIGTERM pendant qu'une boîte du
// démarrage est ouverte (avant que le tableau de bord n'existe) ; il doit
// se terminer comme si l'on avait répondu à la boîte, jamais rester là.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/Fichiers.h"
#include "support/RepertoireTemporaire.h"

namespace {

namespace fs = std::filesystem;

class ArretAuDemarrage : public ::testing::Test {
protected:
    RepertoireTemporaire racine{"moniplex-arret-demarrage"};

    void SetUp() override {
        for (const char* d : {"config/moniplex", "etat", "donnees", "execution"})
            fs::create_directories(racine / d);
        chmod((racine / "execution").c_str(), 0700);
    }

    pid_t Lancer() {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            setenv("XDG_CONFIG_HOME", (racine / "config").c_str(), 1);
            setenv("XDG_STATE_HOME", (racine / "etat").c_str(), 1);
            setenv("XDG_DATA_HOME", (racine / "donnees").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", (racine / "execution").c_str(), 1);
            unsetenv("MONIPLEX_SIMULATION");
            execl(MPX_MONIPLEX, MPX_MONIPLEX, static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }

    // SIGTERM une fois la boîte ouverte, puis 20 s au plus pour finir.
    void TerminerPendantLaBoite(pid_t pid) {
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        const auto envoi = std::chrono::steady_clock::now();
        int statut = 0;
        pid_t fini = 0;
        while ((fini = waitpid(pid, &statut, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() - envoi < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (fini == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &statut, 0);
            FAIL() << "toujours là 20 s après SIGTERM, la boîte du démarrage ouverte";
        }
        ASSERT_TRUE(WIFEXITED(statut)) << "tué par le signal " << WTERMSIG(statut);
        EXPECT_EQ(WEXITSTATUS(statut), 0);
    }
};

// Une autre instance tient le verrou : la boîte « Moniplex est déjà lancé. ».
TEST_F(ArretAuDemarrage, BoiteDejaLanceFinitSurSigterm) {
    const int verrou = open((racine / "execution/moniplex.lock").c_str(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(verrou, 0);
    ASSERT_EQ(flock(verrou, LOCK_EX | LOCK_NB), 0);
    TerminerPendantLaBoite(Lancer());
    close(verrou);
}

// Un entier illisible dans Moniplex.ini : la boîte d'erreur du chargement.
TEST_F(ArretAuDemarrage, BoiteDuChargementFinitSurSigterm) {
    EcrireOctets(racine / "config/moniplex/Moniplex.ini", "[Config]\r\nRafraichissement=abc\r\n");
    TerminerPendantLaBoite(Lancer());
}

}   // namespace
