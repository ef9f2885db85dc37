// Le vrai programme, hors écran, avec une icône dont l'image est un .desktop
// dont l'Icon est un tube nommé : le tableau de bord paraît, ses minuteries
// battent, SIGTERM l'arrête en moins d'une seconde.
#include <gtest/gtest.h>

#include <signal.h>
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
    EcrireOctets(r / "config/moniplex/Moniplex.ini",
                 "[Config]\r\nRafraichissement=50\r\nSons=Non\r\nNombreIcones=1\r\n"
                 "[Icone_0]\r\nNom=Essai\r\nCommande=true\r\nIcone=" +
                     (r / "essai.desktop").string() + "\r\n");
    const pid_t pid = programme.Lancer();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(ProgrammeReel::TableauVivant(pid, 5s));
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    const ProgrammeReel::Fin fin = ProgrammeReel::Attendre(pid, std::chrono::seconds(5), 5ms);
    EXPECT_TRUE(fin.Finie);
    EXPECT_LT(fin.Duree, 1s);
}

}   // namespace
