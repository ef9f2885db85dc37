#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "plateforme/linux/PlateformeLinux.h"

namespace fs = std::filesystem;

namespace {
class InstanceLinuxTest : public ::testing::Test {
protected:
    void SetUp() override {
        char modele[] = "/tmp/instance-XXXXXX";
        ASSERT_NE(mkdtemp(modele), nullptr);  // 0700, comme XDG_RUNTIME_DIR
        racine = modele;
        chemins.RepertoireExecution = racine.string();
    }
    void TearDown() override { fs::remove_all(racine); }

    fs::path racine;
    CheminsLinux chemins;
};
}  // namespace

TEST_F(InstanceLinuxTest, UnSecondVerrouEchoueJusquALaFinDuPremier) {
    auto premier = std::make_unique<PlateformeLinux>(chemins);
    EXPECT_TRUE(premier->Instance().AcquerirInstanceUnique());
    EXPECT_TRUE(premier->Instance().AcquerirInstanceUnique());  // déjà à nous
    EXPECT_TRUE(fs::exists(racine / "moniplex.lock"));
    {
        PlateformeLinux second(chemins);
        EXPECT_FALSE(second.Instance().AcquerirInstanceUnique());
    }
    premier.reset();  // descripteur fermé : verrou relâché
    PlateformeLinux troisieme(chemins);
    EXPECT_TRUE(troisieme.Instance().AcquerirInstanceUnique());
}

TEST_F(InstanceLinuxTest, RepertoirePartageVerrouPropreALUtilisateur) {
    chmod(racine.c_str(), 01777);
    PlateformeLinux p(chemins);
    EXPECT_EQ(p.instanceLinux.CheminVerrou(),
              (racine / ("moniplex-" + std::to_string(getuid()) + ".lock")).string());
    // Un lien posé à la place du verrou n'est pas suivi.
    fs::create_symlink(racine / "ailleurs", p.instanceLinux.CheminVerrou());
    EXPECT_TRUE(p.Instance().AcquerirInstanceUnique());
    EXPECT_FALSE(fs::exists(racine / "ailleurs"));
}
