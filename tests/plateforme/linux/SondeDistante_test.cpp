// Unités distantes mesurées contre un vrai système FUSE dont statfs ne
// répond jamais : l'appel reste pris dans le noyau, sans qu'aucun signal
// l'en tire, comme sur un serveur réseau muet.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "plateforme/linux/PlateformeLinux.h"
#include "plateforme/linux/RacineTemporaire.h"

#include "plateforme/linux/SystemeFuse.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
// État d'un processus (« S », « D », « Z »…) ; 0 s'il n'existe plus.
char Etat(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string s;
    std::getline(f, s);
    std::size_t p = s.rfind(')');
    return p == std::string::npos || p + 2 >= s.size() ? 0 : s[p + 2];
}

// Les enfants d'un processus, d'après /proc.
std::set<pid_t> Enfants(pid_t parent) {
    std::set<pid_t> r;
    std::error_code e;
    for (const auto& entree : fs::directory_iterator("/proc", e)) {
        const std::string nom = entree.path().filename().string();
        if (nom.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream f(entree.path() / "stat");
        std::string s;
        std::getline(f, s);
        std::size_t p = s.rfind(')');
        if (p == std::string::npos || p + 4 >= s.size()) continue;
        if (std::atoi(s.c_str() + p + 4) == parent) r.insert(std::atoi(nom.c_str()));
    }
    return r;
}

template <class Condition>
bool Attendre(Condition condition, std::chrono::milliseconds limite = 10s) {
    const auto fin = std::chrono::steady_clock::now() + limite;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > fin) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// C sur « / », D sur le point distant (sshfs : sondé à part).
std::string Table(const char* numeros) {
    return std::string("26 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n") + numeros +
           " / /mnt/distant rw - fuse.sshfs jean@hote:/ rw\n";
}
constexpr int D = 4;

#ifdef MPX_FUSE3
// Un enfant de test toujours tué et attendu à la fin (après que le système
// FUSE, déclaré après lui, a relâché ses appels).
struct EnfantGarde {
    pid_t pid;
    bool attendu = false;
    ~EnfantGarde() {
        if (attendu) return;
        ::kill(pid, SIGKILL);
        int statut;
        while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
        }
    }
    bool Termine(std::chrono::milliseconds limite) {
        return attendu = Attendre(
                   [&] {
                       int statut;
                       return ::waitpid(pid, &statut, WNOHANG) == pid;
                   },
                   limite);
    }
};

// Les orphelins de nos enfants nous reviennent : on peut les attendre.
struct SousMoissonneur {
    SousMoissonneur() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~SousMoissonneur() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
};
#endif
}   // namespace

#ifdef MPX_FUSE3
// Le premier appel attend au plus le délai puis lit « pas prête » ; les
// suivants répondent aussitôt. Remonté au même point, le nouveau montage est
// mesuré par un sondeur neuf pendant que l'ancien reste pris ; relâché,
// celui-ci se termine et est ramassé (ni processus ni zombie).
TEST(SondeDistante, MontageMuetPuisRemonteAuMemePoint) {
    RacineTemporaire r;
    EcrireOctets(r / "proc/self/mountinfo", Table("40 26 0:90"));
    SystemeFuse muet(r / "mnt/distant", true);
    if (!muet.Monter()) GTEST_SKIP() << "FUSE indisponible ici";

    PlateformeLinux p(r.Chemins());
    DisquesLinux& d = p.disquesLinux;
    d.DefinirDelai(500ms);
    ASSERT_TRUE(d.Unite(D));
    ASSERT_EQ(d.Unite(D)->Point, "/mnt/distant");
    const std::set<pid_t> avant = Enfants(::getpid());

    auto debut = std::chrono::steady_clock::now();
    EXPECT_EQ(d.EspaceDos(D).Total, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - debut, 5s);
    ASSERT_TRUE(Attendre([&] { return muet.StatfsRecus() == 1; }));
    std::vector<pid_t> sondeurs;
    for (pid_t e : Enfants(::getpid()))
        if (!avant.count(e)) sondeurs.push_back(e);
    ASSERT_EQ(sondeurs.size(), 1u);
    const pid_t ancien = sondeurs[0];

    debut = std::chrono::steady_clock::now();
    EXPECT_EQ(d.EspaceDos(D).Total, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - debut, 250ms);
    EXPECT_EQ(muet.StatfsRecus(), 1);   // pas de demande empilée sur l'appel pris

    muet.Detacher();
    SystemeFuse sain(r / "mnt/distant", false, 1234, 321);
    ASSERT_TRUE(sain.Monter());
    EcrireOctets(r / "proc/self/mountinfo", Table("41 26 0:91"));
    d.Recharger();
    EspaceDisque e = d.EspaceDos(D);
    EXPECT_EQ(e.Total, 1234 * 4096);
    EXPECT_EQ(e.Libre, 321 * 4096);
    // Toujours pris dans l'ancien montage (tué, il passe un instant par « R »).
    EXPECT_TRUE(Attendre([&] { return Etat(ancien) == 'D'; }, 5s));

    muet.Relacher();
    EXPECT_TRUE(Attendre([&] {
        d.EspaceDos(D);   // les rafraîchissements ramassent les sondeurs finis
        return Etat(ancien) == 0;
    }));
}

// Un programme dont la sonde est prise se termine aussitôt ; son sondeur
// disparaît dès que le montage le relâche.
TEST(SondeDistante, LeProgrammeSeTermineMalgreUnMontageMuet) {
    RacineTemporaire r;
    EcrireOctets(r / "proc/self/mountinfo", Table("40 26 0:90"));
    SousMoissonneur moissonneur;
    int depart[2], rapport[2];
    ASSERT_EQ(::pipe2(depart, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(rapport, O_CLOEXEC), 0);

    // L'enfant naît avant le serveur FUSE : il n'en hérite ni le fil ni le descripteur.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        char c;
        if (::read(depart[0], &c, 1) != 1) ::_exit(2);
        {
            PlateformeLinux p(r.Chemins());
            std::int64_t total = p.disquesLinux.EspaceDos(D).Total;
            std::vector<std::int64_t> message{total};
            for (pid_t e : Enfants(::getpid())) message.push_back(e);
            (void)!::write(rapport[1], message.data(), message.size() * sizeof(std::int64_t));
            if (::read(depart[0], &c, 1) != 1) ::_exit(2);   // l'ordre de quitter
        }
        std::exit(0);   // comme « Quitter »
    }
    ::close(depart[0]);
    ::close(rapport[1]);
    EnfantGarde enfant{pid};
    SystemeFuse muet(r / "mnt/distant", true);
    if (!muet.Monter()) {
        ::close(depart[1]);
        ::close(rapport[0]);
        GTEST_SKIP() << "FUSE indisponible ici";
    }
    (void)!::write(depart[1], "x", 1);

    std::int64_t message[16] = {};
    pollfd attente{rapport[0], POLLIN, 0};
    ssize_t lus = ::poll(&attente, 1, 10000) > 0 ? ::read(rapport[0], message, sizeof message) : -1;
    ::close(rapport[0]);
    ASSERT_GE(lus, static_cast<ssize_t>(sizeof(std::int64_t)));
    EXPECT_EQ(message[0], -1);

    // Quitter une fois l'appel pris par le serveur (et non avant qu'il l'ait lu).
    EXPECT_TRUE(Attendre([&] { return muet.StatfsRecus() == 1; }));
    (void)!::write(depart[1], "q", 1);
    ::close(depart[1]);
    EXPECT_TRUE(enfant.Termine(5s));
    ASSERT_EQ(lus, static_cast<ssize_t>(2 * sizeof(std::int64_t)));   // un sondeur
    const pid_t sondeur = static_cast<pid_t>(message[1]);
    // Pris dans statfs, il a survécu au programme (tué, il passe un instant par « R »).
    EXPECT_TRUE(Attendre([&] { return Etat(sondeur) == 'D'; }, 5s));

    muet.Relacher();
    EXPECT_TRUE(Attendre([&] {
        int statut;
        return ::waitpid(sondeur, &statut, WNOHANG) == sondeur || Etat(sondeur) == 0;
    }));
}
#else
TEST(SondeDistante, MontageMuetPuisRemonteAuMemePoint) { GTEST_SKIP() << "sans libfuse3"; }
TEST(SondeDistante, LeProgrammeSeTermineMalgreUnMontageMuet) { GTEST_SKIP() << "sans libfuse3"; }
#endif
