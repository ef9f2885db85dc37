// La source change pendant la copie : entrées remplacées entre leur examen
// et leur ouverture, répertoires déplacés, permutations au hasard.
#include "copieur/ArbreCopie.h"

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace {

using namespace copieur_essais;

enum class Nature { Fichier, Tube, LienFichier, LienRepertoire, Repertoire };

// Pose à `chemin` un objet de la nature voulue (les liens mènent dehors).
void Poser(const fs::path& chemin, Nature n, const fs::path& dehors, const std::string& contenu) {
    switch (n) {
    case Nature::Fichier: std::ofstream(chemin, std::ios::binary) << contenu; break;
    case Nature::Tube: mkfifo(chemin.c_str(), 0644); break;
    case Nature::LienFichier: symlink((dehors / "secret.txt").c_str(), chemin.c_str()); break;
    case Nature::LienRepertoire: symlink(dehors.c_str(), chemin.c_str()); break;
    case Nature::Repertoire:
        mkdir(chemin.c_str(), 0755);
        std::ofstream(chemin / "dedans.txt") << contenu;
        break;
    }
}

void Oter(const fs::path& chemin) {
    if (unlink(chemin.c_str()) != 0) {
        unlink((chemin / "dedans.txt").c_str());
        rmdir(chemin.c_str());
    }
}

// Tout ce qui est sous la destination est un fichier ordinaire ou un répertoire.
bool RienQueFichiersEtRepertoires(const fs::path& ou) {
    for (auto& e : fs::recursive_directory_iterator(ou)) {
        const auto t = e.symlink_status().type();
        if (t != fs::file_type::regular && t != fs::file_type::directory) return false;
    }
    return true;
}

class ConcurrenceTest : public CopieurTest {
protected:
    void SetUp() override {
        CopieurTest::SetUp();
        dehors = racine / "dehors";
        Ecrire(dehors / "secret.txt", "secret");
        Ecrire(dehors / "rep/x.txt", "x");
        avantDehors = Contenu(dehors);
    }
    fs::path dehors;
    std::set<std::string> avantDehors;
};

// Remplacée au pire moment : un tube n'est jamais ouvert en attente d'un
// écrivain, un lien jamais suivi ; ce qu'on ne copie pas est ignoré sans
// bruit, un fichier devenu répertoire (ou l'inverse) est signalé.
TEST_F(ConcurrenceTest, EntreeRemplaceeEntreExamenEtOuverture) {
    struct Cas {
        bool repertoire;   // l'entrée examinée est « rep », sinon « f.txt »
        Nature nouvelle;
        std::size_t echecs;
        std::set<std::string> copies;
    };
    const Cas cas[] = {
        {false, Nature::Tube, 0, {}},
        {false, Nature::LienFichier, 0, {}},
        {false, Nature::LienRepertoire, 0, {}},
        {false, Nature::Repertoire, 1, {}},
        {false, Nature::Fichier, 0, {"f.txt"}},
        {true, Nature::Tube, 0, {}},
        {true, Nature::LienRepertoire, 0, {}},
        {true, Nature::Fichier, 1, {}},
        {true, Nature::Repertoire, 0, {"rep/dedans.txt"}},
    };
    for (const auto& c : cas) {
        const std::string nom = c.repertoire ? "rep" : "f.txt";
        fs::remove_all(source);
        fs::remove_all(destination);
        fs::create_directories(source);
        Poser(source / nom, c.repertoire ? Nature::Repertoire : Nature::Fichier, dehors, "ancien");
        avantOuverture = [&](const std::string& rel) {
            if (rel != nom) return;
            Oter(source / nom);
            Poser(source / nom, c.nouvelle, dehors, "nouveau");
        };
        const OptionsCopie options = Options(39, true);
        const int code = DansUnFils(
            [&] {
                return static_cast<int>(
                    std::min<std::size_t>(CopierArbre(options).Echecs.size(), 100));
            },
            30);
        const auto trace = ::testing::Message()
                           << nom << " devenu " << static_cast<int>(c.nouvelle);
        EXPECT_EQ(code, static_cast<int>(c.echecs)) << trace;
        EXPECT_EQ(Copies(), c.copies) << trace;
        for (const auto& f : c.copies) EXPECT_EQ(Lire(destination / f), "nouveau") << trace;
        EXPECT_EQ(Contenu(dehors), avantDehors) << trace;
    }
}

// Le répertoire en cours de copie est déplacé hors de la source : sa
// remontée par « .. » mènerait dehors, elle reprend depuis la racine ; si
// son parent a été remplacé lui aussi, le reste de ce parent est abandonné
// (c'est dit) et le reste de la source est copié.
TEST_F(ConcurrenceTest, RepertoireDeplaceEnCoursDeCopie) {
    for (const bool parentRemplace : {false, true}) {
        fs::remove_all(source);
        fs::remove_all(destination);
        fs::remove_all(racine / "ailleurs");
        fs::remove_all(racine / "ailleurs-parent");
        std::set<std::string> tous{"f.txt"};
        Ecrire(source / "f.txt", "f");
        for (const char* f : {"a/b1/x.txt", "a/b2/x.txt", "z/b1/x.txt", "z/b2/x.txt"}) {
            Ecrire(source / f, f);
            tous.insert(f);
        }
        // Au premier fichier copié, son répertoire part ailleurs : son voisin
        // reste à visiter.
        std::string parent, deplace;
        avantOuverture = [&](const std::string& rel) {
            if (!deplace.empty() || rel.size() != 10) return;
            parent = rel.substr(0, 1);
            deplace = rel.substr(0, 4);
            fs::rename(source / deplace, racine / "ailleurs");
            if (parentRemplace) {
                fs::rename(source / parent, racine / "ailleurs-parent");
                fs::create_directory(source / parent);
            }
        };
        const BilanCopie b = Copier(33, true);
        ASSERT_FALSE(deplace.empty());
        std::set<std::string> attendus = tous;
        if (parentRemplace) {
            ASSERT_EQ(b.Echecs.size(), 1u);
            EXPECT_EQ(b.Echecs[0].rfind("« " + parent + " » : répertoire déplacé", 0), 0u)
                << b.Echecs[0];
            attendus.erase(parent + (deplace.back() == '1' ? "/b2" : "/b1") + "/x.txt");
        } else {
            EXPECT_TRUE(b.Echecs.empty()) << b.Echecs[0];
        }
        EXPECT_EQ(Copies(), attendus) << parentRemplace;
        EXPECT_EQ(Lire(destination / deplace / "x.txt"), deplace + "/x.txt");
        EXPECT_EQ(Contenu(racine / "ailleurs"), std::set<std::string>{"x.txt"});
    }
}

// Un fil permute sans cesse quelques entrées (fichier, tube, liens vers le
// dehors, répertoire) pendant que les copies s'enchaînent : aucune ne se
// bloque, rien n'est écrit hors de la destination, la source est intacte.
TEST_F(ConcurrenceTest, PermutationsAuHasardPendantLesCopies) {
    for (int i = 0; i < 8; ++i)
        Ecrire(source / ("f" + std::to_string(i)), "contenu " + std::to_string(i));
    Ecrire(source / "sous/g.txt", "g");
    const fs::path coulisse = racine / "coulisse";
    fs::create_directories(coulisse);
    const std::set<std::string> avantSource = Contenu(source);
    auto inodes = [&] {
        std::vector<ino_t> r;
        struct stat s;
        for (const auto& f : avantSource)
            r.push_back(stat((source / f).c_str(), &s) == 0 ? s.st_ino : 0);
        return r;
    };
    const std::vector<ino_t> avantInodes = inodes();
    constexpr int Cibles = 4;
    for (int i = 0; i < Cibles; ++i)
        Poser(source / ("cible" + std::to_string(i)), Nature::Fichier, dehors, "c");

    const OptionsCopie options = Options(39, true);
    const int code = DansUnFils(
        [&] {
            std::atomic<bool> fini{false};
            std::thread coureur([&] {
                std::mt19937 alea(20240611);
                Nature actuelle[Cibles] = {};
                for (unsigned n = 0; !fini && n < 400000; ++n) {
                    const int i = static_cast<int>(alea() % Cibles);
                    // Surtout fichier <-> tube : c'est la course qui bloquait.
                    const unsigned tirage = alea() % 8;
                    const Nature nouvelle = tirage < 3   ? Nature::Tube
                                            : tirage < 6 ? Nature::Fichier
                                                         : static_cast<Nature>(2 + alea() % 3);
                    const fs::path cible = source / ("cible" + std::to_string(i));
                    const fs::path neuf = coulisse / "neuf";
                    Oter(neuf);
                    Poser(neuf, nouvelle, dehors, "c" + std::to_string(n));
                    // Renommage atomique quand le système le permet.
                    if (actuelle[i] == Nature::Repertoire || nouvelle == Nature::Repertoire)
                        Oter(cible);
                    rename(neuf.c_str(), cible.c_str());
                    actuelle[i] = nouvelle;
                }
            });
            const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            OptionsCopie o = options;
            for (int copie = 0; copie < 3000 && std::chrono::steady_clock::now() < limite;
                 ++copie) {
                o.Totale = copie % 2 == 0;
                CopierArbre(o);
            }
            fini = true;
            coureur.join();
            return 0;
        },
        40);
    ASSERT_EQ(code, 0) << "une copie s'est bloquée";
    EXPECT_TRUE(RienQueFichiersEtRepertoires(destination));
    EXPECT_EQ(Contenu(dehors), avantDehors);
    EXPECT_EQ(Lire(dehors / "secret.txt"), "secret");
    std::set<std::string> haut;
    for (auto& e : fs::directory_iterator(racine)) haut.insert(e.path().filename().string());
    EXPECT_EQ(haut, (std::set<std::string>{"coulisse", "dehors", "destination", "source"}));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Lire(source / ("f" + std::to_string(i))), "contenu " + std::to_string(i));
    std::set<std::string> apresSource = Contenu(source);
    std::erase_if(apresSource, [](const std::string& s) { return s.rfind("cible", 0) == 0; });
    EXPECT_EQ(apresSource, avantSource);
    EXPECT_EQ(inodes(), avantInodes);
}

}   // namespace
