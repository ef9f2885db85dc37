// Remplacement atomique : une seule règle pour les profils et les fichiers
// du programme, et un enregistrement tué à tout moment ne laisse que
// l'ancien ou le nouveau fichier, sans temporaire après le démarrage suivant.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "plateforme/linux/PlateformeLinux.h"
#include "plateforme/linux/RemplacementAtomique.h"

namespace fs = std::filesystem;

namespace {
std::string LireOctets(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void EcrireOctets(const fs::path& p, const std::string& octets) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << octets;
}

// Entrées du répertoire autres que `garde` : des temporaires oubliés.
int Restes(const fs::path& repertoire, const std::string& garde = "Moniplex.ini") {
    int n = 0;
    for (const auto& e : fs::directory_iterator(repertoire)) n += e.path().filename() != garde;
    return n;
}

class Remplacement : public ::testing::Test {
protected:
    void SetUp() override {
        char modele[] = "/tmp/remplacement-XXXXXX";
        ASSERT_NE(mkdtemp(modele), nullptr);
        racine = modele;
        config = racine / "config";
        fs::create_directories(config);
        chemins.RepertoireWindows = config.string();
        chemins.RepertoireEtat = (racine / "etat").string();
        chemins.RepertoireDonnees = (racine / "donnees").string();
        chemins.RepertoireExecution = racine.string();
        chemins.RepertoireExecutable = racine.string();
        fichier = config / "Moniplex.ini";
    }
    void TearDown() override { fs::remove_all(racine); }

    fs::path racine, config, fichier;
    CheminsLinux chemins;
};

// Les deux écrivains du service : chacun fait passer K de 1 à 2.
struct Ecrivain {
    const char* Nom;
    std::function<bool(PlateformeLinux&, const fs::path&)> Ecrire;
};
const Ecrivain Ecrivains[] = {
    {"profils",
     [](PlateformeLinux& p, const fs::path& f) {
         return p.Profils().WritePrivateProfileString("S", std::string("K"), std::string("2"),
                                                      f.filename().string());
     }},
    {"fichiers", [](PlateformeLinux& p,
                    const fs::path& f) { return p.Fichiers().EcrireFichier(f, "[S]\nK=2\n"); }},
};
}   // namespace

TEST_F(Remplacement, ProfilsEtFichiersSuiventLaMemeRegle) {
    const mode_t ancienMasque = ::umask(022);
    for (const Ecrivain& e : Ecrivains) {
        SCOPED_TRACE(e.Nom);
        TearDown();
        SetUp();
        PlateformeLinux p(chemins);

        // Fichier neuf : droits ordinaires.
        ASSERT_TRUE(e.Ecrire(p, fichier));
        EXPECT_EQ(fs::status(fichier).permissions(), static_cast<fs::perms>(0644));

        // Lecture seule respectée, même par root.
        EcrireOctets(fichier, "[S]\nK=1\n");
        fs::permissions(fichier, fs::perms::owner_read | fs::perms::group_read);
        EXPECT_FALSE(e.Ecrire(p, fichier));
        EXPECT_EQ(LireOctets(fichier), "[S]\nK=1\n");

        // Droits de l'ancien gardés.
        fs::permissions(fichier, static_cast<fs::perms>(0640));
        ASSERT_TRUE(e.Ecrire(p, fichier));
        EXPECT_EQ(LireOctets(fichier), "[S]\nK=2\n");
        EXPECT_EQ(fs::status(fichier).permissions(), static_cast<fs::perms>(0640));

        // Un lien est suivi : sa cible change, le lien reste.
        fs::remove(fichier);
        EcrireOctets(racine / "partage.ini", "[S]\nK=1\n");
        fs::create_symlink(racine / "partage.ini", fichier);
        ASSERT_TRUE(e.Ecrire(p, fichier));
        EXPECT_TRUE(fs::is_symlink(fichier));
        EXPECT_EQ(LireOctets(racine / "partage.ini"), "[S]\nK=2\n");

        // Un répertoire à la place du fichier n'est pas remplacé.
        fs::remove(fichier);
        fs::create_directory(fichier);
        EXPECT_FALSE(e.Ecrire(p, fichier));
        EXPECT_TRUE(fs::is_directory(fichier));

        EXPECT_EQ(Restes(config), 0);
        EXPECT_EQ(std::distance(fs::directory_iterator(racine), fs::directory_iterator()), 2);
    }
    ::umask(ancienMasque);
}

TEST(NomTemporaire, SeulNotreMotif) {
    struct Cas {
        const char* Nom;
        bool Attendu;
    } cas[] = {
        {".Moniplex.ini.mpx-Ab12Cd", true},
        {".a.mpx-000000", true},
        {"..mpx-Ab12Cd", false},
        {"Moniplex.ini.mpx-Ab12Cd", false},
        {".Moniplex.ini.mpx-Ab12C", false},
        {".Moniplex.ini.mpx-Ab12C-", false},
        {".Moniplex.ini.Ab12Cd", false},
        {".Moniplex.ini.mpx-Ab12Cde", false},
    };
    for (const Cas& c : cas) EXPECT_EQ(EstNomTemporaire(c.Nom), c.Attendu) << c.Nom;
}

class RemplacementTue : public Remplacement,
                        public ::testing::WithParamInterface<VoieTemporaire> {};

// Un fils réécrit le fichier sans fin ; dès sa première écriture faite, on
// le tue à un moment tiré au hasard (graine fixe) dans les deux écritures
// qui suivent, quelques centaines de fois, en temps borné.
TEST_P(RemplacementTue, ToujoursLAncienOuLeNouveauPuisRienNeResteAuDemarrage) {
    using Horloge = std::chrono::steady_clock;
    const std::string a = std::string(96 * 1024, 'a') + "\r\nfin a\r\n";
    const std::string b = std::string(64 * 1024, 'b') + "\r\nfin b\r\n";
    const VoieTemporaire voie = GetParam();
    // Durée d'une écriture sur cette machine, pour viser l'intérieur des suivantes.
    const auto debut = Horloge::now();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(RemplacerAtomiquement(fichier.string(), i % 2 ? b : a, voie));
    const auto uneEcriture =
        std::chrono::duration_cast<std::chrono::microseconds>(Horloge::now() - debut).count() / 4;

    std::mt19937 hasard(19961123);
    std::uniform_int_distribution<long> delai(0, 2 * std::max<long>(uneEcriture, 50));   // µs
    const auto limite = Horloge::now() + std::chrono::seconds(30);
    int tues = 0, changements = 0;
    std::string precedent = LireOctets(fichier);
    while (tues < 300 && Horloge::now() < limite) {
        int tube[2];
        ASSERT_EQ(::pipe2(tube, O_CLOEXEC), 0);
        pid_t fils = ::fork();
        ASSERT_GE(fils, 0);
        if (fils == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::fcntl(tube[1], F_SETFL, O_NONBLOCK);
            for (unsigned n = 0;; ++n) {
                RemplacerAtomiquement(fichier.string(), n % 2 ? a : b, voie);
                [[maybe_unused]] ssize_t e = ::write(tube[1], "x", 1);
            }
        }
        ::close(tube[1]);
        struct pollfd attente {
            tube[0], POLLIN, 0
        };
        ::poll(&attente, 1, 10000);   // première écriture faite (ou fils perdu)
        ::usleep(static_cast<useconds_t>(delai(hasard)));
        ::kill(fils, SIGKILL);
        ::waitpid(fils, nullptr, 0);
        ::close(tube[0]);
        ++tues;
        const std::string lu = LireOctets(fichier);
        ASSERT_TRUE(lu == a || lu == b)
            << "après " << tues << " interruptions : " << lu.size() << " octets";
        changements += lu != precedent;
        precedent = lu;
    }
    const int restes = Restes(config);
    RecordProperty("interruptions", tues);
    RecordProperty("changements", changements);
    RecordProperty("temporaires_avant_demarrage", restes);
    EXPECT_GE(tues, 50);
    EXPECT_GT(changements, 0);   // les interruptions tombent bien au milieu des écritures

    // Démarrage suivant : la prise du verrou nettoie.
    PlateformeLinux suivant(chemins);
    ASSERT_EQ(suivant.Instance().AcquerirInstanceUnique().Issue, IssueInstance::Seule);
    EXPECT_EQ(suivant.instanceLinux.TemporairesSupprimes(), restes);
    EXPECT_EQ(Restes(config), 0);
    const std::string lu = LireOctets(fichier);
    EXPECT_TRUE(lu == a || lu == b);
}

INSTANTIATE_TEST_SUITE_P(Voies, RemplacementTue,
                         ::testing::Values(VoieTemporaire::Anonyme, VoieTemporaire::Nommee),
                         [](const auto& info) {
                             return info.param == VoieTemporaire::Anonyme ? std::string("Anonyme")
                                                                          : std::string("Nommee");
                         });
