// Lecture bornée de l'hôte : seul un fichier ordinaire est lu, jamais un
// tube, un périphérique ou un répertoire ; la borne et les candidats.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plateforme/linux/LecturesLinux.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "support/RepertoireTemporaire.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

void Ecrire(const fs::path& f, const std::string& texte) { std::ofstream(f) << texte; }

TEST(LecturesLinux, SeulUnFichierOrdinaireEstLuSansJamaisAttendre) {
    RepertoireTemporaire rep{"lectures"};
    Ecrire(rep / "image.png", "octets");
    Ecrire(rep / "outil", "#!/bin/sh\n");
    ::chmod((rep / "outil").c_str(), 0755);
    Ecrire(rep / "gros.png", std::string(5000, 'x'));
    ASSERT_EQ(::mkfifo((rep / "tube").c_str(), 0600), 0);
    fs::create_directory(rep / "dossier");
    fs::create_symlink(rep / "boucle", rep / "boucle");
    fs::create_symlink(rep / "tube", rep / "lien-tube");
    LecturesLinux l;
    struct Cas {
        std::string chemin;
        IssueLecture issue;
        std::string octets;
        bool executable;
    };
    const Cas cas[] = {
        {(rep / "image.png").string(), IssueLecture::Lu, "octets", false},
        {(rep / "outil").string(), IssueLecture::Lu, "#!/bin/sh\n", true},
        {(rep / "gros.png").string(), IssueLecture::TropGros, "", false},
        {(rep / "tube").string(), IssueLecture::PasUnFichier, "", false},
        {(rep / "lien-tube").string(), IssueLecture::PasUnFichier, "", false},
        {"/dev/zero", IssueLecture::PasUnFichier, "", false},
        {"/dev/tty", IssueLecture::PasUnFichier, "", false},
        {(rep / "dossier").string(), IssueLecture::PasUnFichier, "", false},
        {(rep / "boucle").string(), IssueLecture::Absent, "", false},
        {(rep / "absent.png").string(), IssueLecture::Absent, "", false},
    };
    const auto debut = std::chrono::steady_clock::now();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.chemin);
        const LectureBornee r = l.LireFichierBorne(c.chemin, 4096, 2s);
        if (c.chemin == "/dev/tty" && r.Issue != IssueLecture::PasUnFichier) {
            EXPECT_NE(r.Issue, IssueLecture::Lu);   // pas de terminal ici : refusé autrement
            continue;
        }
        EXPECT_EQ(r.Issue, c.issue);
        EXPECT_EQ(r.Octets, c.octets);
        if (c.issue == IssueLecture::Lu) {
            EXPECT_EQ(r.Executable, c.executable);
        }
    }
    EXPECT_LT(std::chrono::steady_clock::now() - debut,
              1s);   // ni le tube ni /dev/zero n'ont retenu

    // Des candidats : le premier fichier ordinaire, et sa place.
    const LectureBornee r = l.LireFichierBorne(
        {(rep / "absent.png").string(), (rep / "tube").string(), (rep / "image.png").string()},
        4096, 2s);
    EXPECT_EQ(r.Issue, IssueLecture::Lu);
    EXPECT_EQ(r.Indice, 2u);
    // Chaque lecteur fini se termine seul et est ramassé : aucun ne reste.
    for (int i = 0; i < 200 && l.Abandonnes() > 0; ++i) ::usleep(5000);
    EXPECT_EQ(l.Abandonnes(), 0u);
}

// La machine simulée : la réponse réglée d'un chemin, puis ses fichiers en
// mémoire, puis l'hôte avec les mêmes vérifications.
TEST(LecturesSimulees, ReponseRegleePuisMemoirePuisHote) {
    RepertoireTemporaire rep{"lectures-simulees"};
    ASSERT_EQ(::mkfifo((rep / "tube").c_str(), 0600), 0);
    PlateformeSimulee p;
    p.fichiersSimules.PoserFichier("C:\\MONIPLEX\\A.ICO", "ico");
    LectureBornee muet;
    muet.Issue = IssueLecture::DelaiDepasse;
    p.lecturesSimulees.Reponses["/m/x.png"] = muet;
    ILectures& l = p.Lectures();
    EXPECT_EQ(l.LireFichierBorne("/m/x.png", 100, 200ms).Issue, IssueLecture::DelaiDepasse);
    EXPECT_EQ(l.LireFichierBorne("c:\\moniplex\\a.ico", 100, 200ms).Octets, "ico");
    EXPECT_EQ(l.LireFichierBorne("c:\\moniplex\\a.ico", 2, 200ms).Issue, IssueLecture::TropGros);
    EXPECT_EQ(l.LireFichierBorne((rep / "tube").string(), 100, 200ms).Issue,
              IssueLecture::PasUnFichier);
}

}   // namespace
