// Le vrai programme, hors écran, avec une icône dont l'image est un .desktop
// dont l'Icon est un tube nommé : le tableau de bord paraît, ses minuteries
// battent, SIGTERM l'arrête en moins d'une seconde.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <string>

#include "ProgrammeReel.h"
#include "support/Fichiers.h"

namespace {

using namespace std::chrono_literals;

TEST(ImagesIcones, UnTubeDerriereUnDesktopNeRetientPasLeDemarrage) {
    ProgrammeReel programme{"moniplex-images"};
    const auto& r = programme.Racine();
    ASSERT_EQ(::mkfifo((r / "t").c_str(), 0600), 0);
    EcrireOctets(r / "essai.desktop", "[Desktop Entry]\nName=T\nIcon=" + (r / "t").string() + "\n");
    const ProgrammeReel::EssaiIcone e = programme.EssayerIcone((r / "essai.desktop").string());
    EXPECT_TRUE(e.Vivant);
    EXPECT_TRUE(e.FinSigterm.Finie);
    EXPECT_LT(e.FinSigterm.Duree, 1s);
}

}   // namespace
