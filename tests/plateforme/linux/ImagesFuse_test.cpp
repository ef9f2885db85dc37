// Le vrai programme, hors écran, avec une icône dont l'image est sous un
// montage FUSE qui ne répond jamais : le tableau de bord paraît, ses
// minuteries battent, SIGTERM l'arrête en moins d'une seconde, et, le
// montage relâché, aucun de ses processus ne reste.
#include <gtest/gtest.h>

#include <sys/prctl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "app/ProgrammeReel.h"
#ifdef MPX_FUSE3
#include "plateforme/linux/SystemeFuse.h"
#endif

namespace {

using namespace std::chrono_literals;

#if defined(MPX_FUSE3) && defined(MPX_MONIPLEX)
// Descendants vivants (non zombies) de ce processus, d'après /proc.
std::set<pid_t> Descendants() {
    std::set<pid_t> r;
    std::error_code e;
    for (const auto& entree : std::filesystem::directory_iterator("/proc", e)) {
        const std::string nom = entree.path().filename().string();
        if (nom.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream f(entree.path() / "stat");
        std::string s;
        std::getline(f, s);
        const std::size_t p = s.rfind(')');
        if (p == std::string::npos || p + 4 >= s.size() || s[p + 2] == 'Z') continue;
        if (std::atoi(s.c_str() + p + 4) == ::getpid()) r.insert(std::atoi(nom.c_str()));
    }
    return r;
}

TEST(ImagesFuse, UneImageSousUnMontageMuetNeRetientRien) {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);   // les lecteurs orphelins nous reviennent
    ProgrammeReel programme{"moniplex-images-fuse"};
    const auto& r = programme.Racine();
    SystemeFuse muet(r / "m", true);
    if (!muet.Monter()) GTEST_SKIP() << "FUSE indisponible ici";
    const ProgrammeReel::EssaiIcone e = programme.EssayerIcone((r / "m/x.png").string());
    EXPECT_TRUE(e.Vivant);
    EXPECT_TRUE(e.FinSigterm.Finie);
    EXPECT_LT(e.FinSigterm.Duree, 1s);
    muet.Relacher();
    const auto debut = std::chrono::steady_clock::now();
    while (!Descendants().empty() && std::chrono::steady_clock::now() - debut < 5s) {
        int statut;
        while (::waitpid(-1, &statut, WNOHANG) > 0) {
        }
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(Descendants().empty());
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}
#else
TEST(ImagesFuse, UneImageSousUnMontageMuetNeRetientRien) { GTEST_SKIP() << "sans libfuse3"; }
#endif

}   // namespace
