// Une sauvegarde dont la destination est sous un montage qui ne répond
// plus : ses répertoires se créent dans un fils abandonné au délai, la
// passe de l'agenda revient (un seul délai pour toute la profondeur), et
// plus rien ne reste pris une fois le montage relâché.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "plateforme/linux/PlateformeLinux.h"
#include "plateforme/linux/SystemeFuse.h"
#include "support/RepertoireTemporaire.h"

namespace fs = std::filesystem;

#ifdef MPX_FUSE3
TEST(DestinationMorte, LesRepertoiresNeRetiennentPasLeFilDeLaFenetre) {
    RepertoireTemporaire r{"destination-morte"};
    SystemeFuse sourd(r / "m", false);
    sourd.RendreSourd();
    if (!sourd.Monter()) GTEST_SKIP() << "FUSE indisponible ici";
    CheminsLinux c;
    c.RepertoireWindows = (r / "config").string();
    PlateformeLinux p(c);
    IFichiers& f = p.Fichiers();

    // Un répertoire sain se crée toujours, et le dit.
    EXPECT_TRUE(f.CreerRepertoire((r / "sain").string()));
    EXPECT_TRUE(fs::is_directory(r / "sain"));
    EXPECT_FALSE(f.CreerRepertoire((r / "sain").string()));   // déjà là

    // Sous le montage sourd : un délai pour le premier, rien pour les suivants.
    const auto debut = std::chrono::steady_clock::now();
    EXPECT_FALSE(f.CreerRepertoire((r / "m/a").string()));
    EXPECT_FALSE(f.CreerRepertoire((r / "m/a/b").string()));
    EXPECT_FALSE(f.CreerRepertoire((r / "m/a/b/c").string()));
    const auto duree = std::chrono::steady_clock::now() - debut;
    EXPECT_GE(duree, std::chrono::milliseconds(150));
    EXPECT_LT(duree, std::chrono::milliseconds(600));
    // Ailleurs, rien n'attend derrière le montage pris.
    EXPECT_TRUE(f.CreerRepertoire((r / "sain/autre").string()));
    sourd.Relacher();
}
#endif
