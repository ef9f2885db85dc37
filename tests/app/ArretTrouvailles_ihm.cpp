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
#include <sstream>
#include <string>
#include <thread>

#include "ProgrammeReel.h"
#include "support/Fichiers.h"
#include "support/RepertoireTemporaire.h"

namespace {

namespace fs = std::filesystem;

class ArretAuDemarrage : public ::testing::Test {
protected:
    ProgrammeReel programme{"moniplex-arret-demarrage"};
    const RepertoireTemporaire& racine = programme.Racine();

    pid_t Lancer() const { return programme.Lancer(); }

    // La boîte est ouverte quand le fil principal attend dans la boucle
    // d'événements de la boîte (poll), sans plus consommer de processeur :
    // avant elle, le démarrage ne fait que calculer et charger.
    static bool AttendDansSaBoucle(pid_t pid, unsigned long long& precedent) {
        const std::string d = "/proc/" + std::to_string(pid);
        const std::string attente = LireOctets(d + "/wchan");
        const std::string stat = LireOctets(d + "/stat");
        const std::size_t fin = stat.rfind(')');
        if (fin == std::string::npos || attente.find("poll") == std::string::npos) return false;
        // Champs 14 et 15 (utime, stime), comptés après le nom entre parenthèses.
        std::istringstream champs(stat.substr(fin + 2));
        std::string c;
        unsigned long long temps = 0, v = 0;
        for (int i = 3; i <= 15 && champs >> c; ++i)
            if (i >= 14 && (std::istringstream(c) >> v)) temps += v;
        const bool immobile = temps == precedent;
        precedent = temps;
        return immobile;
    }

    // SIGTERM une fois la boîte ouverte, puis 20 s au plus pour finir.
    void TerminerPendantLaBoite(pid_t pid) {
        ASSERT_GT(pid, 0);
        int immobile = 0;
        unsigned long long temps = ~0ULL;
        const auto debut = std::chrono::steady_clock::now();
        while (immobile < 3 &&
               std::chrono::steady_clock::now() - debut < std::chrono::seconds(20)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            immobile = AttendDansSaBoucle(pid, temps) ? immobile + 1 : 0;
        }
        ASSERT_EQ(immobile, 3) << "la boîte du démarrage ne s'est pas ouverte en 20 s";
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        const ProgrammeReel::Fin fin = ProgrammeReel::Attendre(pid, std::chrono::seconds(20),
                                                               std::chrono::milliseconds(10));
        if (!fin.Finie) FAIL() << "toujours là 20 s après SIGTERM, la boîte du démarrage ouverte";
        ASSERT_TRUE(WIFEXITED(fin.Statut)) << "tué par le signal " << WTERMSIG(fin.Statut);
        EXPECT_EQ(WEXITSTATUS(fin.Statut), 0);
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
