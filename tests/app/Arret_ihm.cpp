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

#include "ProgrammeReel.h"
#include "support/Fichiers.h"
#include "support/RepertoireTemporaire.h"

namespace {

namespace fs = std::filesystem;

class Arret : public ::testing::TestWithParam<int> {
protected:
    ProgrammeReel programme{"moniplex-arret"};
    const RepertoireTemporaire& racine = programme.Racine();

    void SetUp() override {
        EcrireOctets(racine / "config/moniplex/Moniplex.ini",
                     "[MoniplexWindow]\r\nTop=40\r\nLeft=30\r\n");
    }

    pid_t Lancer() const { return programme.Lancer(); }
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
    const ProgrammeReel::Fin fin = ProgrammeReel::Attendre(pid, std::chrono::seconds(20),
                                                           std::chrono::milliseconds(5));
    if (!fin.Finie) FAIL() << "toujours là 20 s après le signal";
    ASSERT_TRUE(WIFEXITED(fin.Statut)) << "tué par le signal " << WTERMSIG(fin.Statut);
    EXPECT_EQ(WEXITSTATUS(fin.Statut), 0);
    // La fermeture a caché la fenêtre : la position et la version sont écrites.
    const std::string ini = LireOctets(racine / "config/moniplex/Moniplex.ini");
    EXPECT_NE(ini.find("Top=40"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Left=30"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Version=43101"), std::string::npos) << ini;
    std::cout << "signal " << GetParam() << " : fin en " << fin.Duree.count() << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Signaux, Arret, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

}   // namespace
