// Le vrai programme, hors écran : SIGTERM, SIGINT et SIGHUP le ferment comme
// le bouton quitter (position gardée, code 0), et il s'arrête aussitôt.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "support/Fichiers.h"
#include "support/RepertoireTemporaire.h"

namespace {

namespace fs = std::filesystem;

class Arret : public ::testing::TestWithParam<int> {
protected:
    RepertoireTemporaire racine{"moniplex-arret"};

    void SetUp() override {
        for (const char* d : {"config/moniplex", "etat", "donnees", "execution"})
            fs::create_directories(racine / d);
        chmod((racine / "execution").c_str(), 0700);
        EcrireOctets(racine / "config/moniplex/Moniplex.ini",
                     "[MoniplexWindow]\r\nTop=40\r\nLeft=30\r\n");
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
};

TEST_P(Arret, FermeCommeLeBoutonQuitter) {
    const pid_t pid = Lancer();
    ASSERT_GT(pid, 0);
    // Le verrou pris, le programme écoute déjà ses signaux ; on laisse la
    // fenêtre se montrer.
    const auto debut = std::chrono::steady_clock::now();
    while (!fs::exists(racine / "execution/moniplex.lock") &&
           std::chrono::steady_clock::now() - debut < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    ASSERT_EQ(kill(pid, GetParam()), 0);
    const auto envoi = std::chrono::steady_clock::now();
    int statut = 0;
    pid_t fini = 0;
    while ((fini = waitpid(pid, &statut, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() - envoi < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto duree = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - envoi);
    if (fini == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &statut, 0);
        FAIL() << "toujours là 20 s après le signal";
    }
    ASSERT_TRUE(WIFEXITED(statut)) << "tué par le signal " << WTERMSIG(statut);
    EXPECT_EQ(WEXITSTATUS(statut), 0);
    // La fermeture a caché la fenêtre : la position et la version sont écrites.
    const std::string ini = LireOctets(racine / "config/moniplex/Moniplex.ini");
    EXPECT_NE(ini.find("Top=40"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Left=30"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Version=43101"), std::string::npos) << ini;
    std::cout << "signal " << GetParam() << " : fin en " << duree.count() << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Signaux, Arret, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

}   // namespace
