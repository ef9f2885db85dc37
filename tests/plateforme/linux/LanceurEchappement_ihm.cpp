// Icônes de lancement sur l'hôte Linux, par un vrai double clic : un
// programme dont le chemin tient blancs, guillemets, `;`, `$(...)`,
// accents graves, `&&` ou `|` part tel quel, avec ses paramètres mot à
// mot (découpés comme une ligne de commande Windows : l'apostrophe est une
// lettre) et son répertoire ; un chemin absent est nommé dans la boîte.
// Aucun shell n'interprète ces caractères : aucun fichier PWNED n'apparaît.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "config/Etat.h"
#include "icons/Icone.h"
#include "plateforme/linux/PlateformeLinux.h"
#include "support/InterfaceEnregistreuse.h"
#include "support/TableauIconesEssai.h"

namespace fs = std::filesystem;

namespace {

class LanceurEchappement : public ::testing::Test {
protected:
    PlateformeLinux plateforme;
    InterfaceEnregistreuse iu;
    TEtat etat{plateforme, iu};
    TableauEssai tableau;
    fs::path racine;
    std::string ancienPath;

    void SetUp() override {
        char modele[] = "/tmp/lanceur-echappement-XXXXXX";
        ASSERT_NE(mkdtemp(modele), nullptr);
        racine = modele;
        const char* p = std::getenv("PATH");
        ancienPath = p ? p : "";
    }
    void TearDown() override {
        DetruireFenetresIcones(etat);
        setenv("PATH", ancienPath.c_str(), 1);
        fs::remove_all(racine);
    }

    // Programme qui note son répertoire et ses arguments dans `trace`.
    void Programme(const fs::path& chemin, const fs::path& trace) {
        std::ofstream(chemin) << "#!/bin/sh\n{ printf '%s|' \"$(pwd)\" \"$@\"; echo; } > '"
                              << trace.string() << "'\n";
        fs::permissions(chemin, fs::perms::owner_all);
    }
    static std::string Attendre(const fs::path& fichier) {
        for (int i = 0; i < 300; ++i) {
            std::ifstream f(fichier);
            std::stringstream s;
            if (f && (s << f.rdbuf()) && !s.str().empty() && s.str().back() == '\n') return s.str();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "(rien)";
    }
    // Une icône de ce programme, ouverte par un double clic.
    void DoubleClic(const std::string& ligne, const std::string& param, const std::string& rep) {
        auto icone = std::make_unique<TIcone>();
        AffecterTexte(*icone, ChampTexte::Nom, "Essai");
        AffecterTexte(*icone, ChampTexte::Ligne, ligne);
        AffecterTexte(*icone, ChampTexte::Param, param);
        AffecterTexte(*icone, ChampTexte::Rep, rep);
        etat.Icones.push_back(std::move(icone));
        const int index = int(etat.Icones.size()) - 1;
        std::unique_ptr<TIconeForm> tenue = CreerFenetreIcone(etat, tableau, "Essai", std::nullopt,
                                                              index);
        TIconeForm* f = tenue.get();
        etat.Icones.back()->Fenetre = std::move(tenue);
        QCoreApplication::processEvents();
        ASSERT_TRUE(f->isVisible());
        QTest::mouseDClick(f, Qt::LeftButton, Qt::NoModifier, QPoint(36, 20));
    }
    // Aucun fichier PWNED… là où un shell l'aurait créé (les noms piégés
    // eux-mêmes le tiennent au milieu, jamais en tête).
    void AucunPwned() {
        const auto voir = [](const fs::path& p) {
            EXPECT_NE(p.filename().string().rfind("PWNED", 0), 0u) << p;
        };
        for (const auto& e : fs::recursive_directory_iterator(racine)) voir(e.path());
        for (const auto& e : fs::directory_iterator(fs::current_path())) voir(e.path());
    }
};

TEST_F(LanceurEchappement, LeProgrammeToutEntierSansShell) {
    const fs::path rep = racine / "r é p;'\"$(touch PWNED0)";
    fs::create_directories(rep);
    const std::string param = "; touch PWNED1 && `touch PWNED2` | $(touch PWNED3) 'un mot'";
    const std::string attendu = rep.string() +
                                "|;|touch|PWNED1|&&|`touch|PWNED2`|||$(touch|PWNED3)|'un|mot'|\n";
    const char* noms[] = {"a b;c'd\"e", "x $(touch PWNED4)", "y `touch PWNED5`",
                          "z && touch PWNED6", "w | touch PWNED7"};
    int n = 0;
    for (const char* nom : noms) {
        SCOPED_TRACE(nom);
        const fs::path trace = racine / ("trace" + std::to_string(n++));
        Programme(racine / nom, trace);
        DoubleClic((racine / nom).string(), param, rep.string());
        EXPECT_EQ(Attendre(trace), attendu);
    }
    EXPECT_TRUE(iu.TextesBoites().empty());
    AucunPwned();
}

// Les paramètres d'une icône en français : l'apostrophe ne cite rien ; les
// guillemets groupent, \" est un guillemet.
TEST_F(LanceurEchappement, ApostrophesEtGuillemetsCommeSousWindows) {
    struct Cas {
        const char* param;
        const char* mots;
    } cas[] = {
        {"Bonjour de l'icône", "Bonjour|de|l'icône|"},
        {"\"Réunion d'équipe\" l'été \"dit \\\"oui\\\"\"", "Réunion d'équipe|l'été|dit \"oui\"|"},
        {"C:\\DOCS\\ \"a b\\\\\" c", "C:\\DOCS\\|a b\\|c|"},
    };
    int n = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.param);
        const fs::path trace = racine / ("trace" + std::to_string(n));
        Programme(racine / ("prog" + std::to_string(n++)), trace);
        DoubleClic((racine / ("prog" + std::to_string(n - 1))).string(), c.param, racine.string());
        EXPECT_EQ(Attendre(trace), racine.string() + "|" + c.mots + "\n");
    }
    EXPECT_TRUE(iu.TextesBoites().empty());
}

TEST_F(LanceurEchappement, CheminAbsentNommeDansLaBoite) {
    const bool pwnedAvant = fs::exists("/tmp/PWNED");
    for (const std::string& ligne :
         {std::string("/tmp/x; touch /tmp/PWNED"),
          (racine / "absent; touch ").string() + (racine / "PWNED").string(),
          "absent$(touch " + (racine / "PWNED").string() + ")"}) {
        iu.Effacer();
        DoubleClic(ligne, "", racine.string());
        EXPECT_EQ(iu.TextesBoites(), std::vector<std::string>{"Fichier non trouvé : " + ligne});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!pwnedAvant) {
        EXPECT_FALSE(fs::exists("/tmp/PWNED"));
    }
    AucunPwned();
}

// Un document (fichier non exécutable) au nom piégé s'ouvre par xdg-open,
// qui reçoit son chemin en un seul argument.
TEST_F(LanceurEchappement, DocumentAuNomPiegeParXdgOpen) {
    fs::create_directories(racine / "bin");
    Programme(racine / "bin" / "xdg-open", racine / "xdg-open.trace");
    setenv("PATH", ((racine / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    const fs::path document = racine / "note; touch PWNED $(touch PWNED).txt";
    std::ofstream(document) << "texte\n";
    DoubleClic(document.string(), "", racine.string());
    EXPECT_EQ(Attendre(racine / "xdg-open.trace"),
              racine.string() + "|" + document.string() + "|\n");
    EXPECT_TRUE(iu.TextesBoites().empty());
    AucunPwned();
}

}   // namespace
