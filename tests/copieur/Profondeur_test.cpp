// Arbres plus profonds que les descripteurs permis et que PATH_MAX, et
// arbres sans fond.
#include "copieur/ArbreCopie.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <climits>
#include <cstdio>

namespace {

using namespace copieur_essais;

// Copies two hostile trees and checks the result: a chain of directories too deep for one path,
// and a source bind-mounted inside itself. The chain is built and read back one level at a time
// through openat, since its full path could not be given to a single call. Both copies run inside
// a lambda handed to DansUnFils, which lowers limits or changes mounts first; its return code
// tells the test what happened.
constexpr int Profondeur = 1000;
const std::string Niveau = "niveau-0123456789";   // 1000 niveaux : 18 000 caractères

// Each level costs 18 characters: the 17 of the name plus its separator.
static_assert(Profondeur * 18 > PATH_MAX);

// ASSERT macros need a void function, and a failure leaves this helper, not its caller.
void EcrireDans(int dir, const std::string& nom, const std::string& contenu) {
    const int fd = openat(dir, nom.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, contenu.data(), contenu.size()), static_cast<ssize_t>(contenu.size()));
    close(fd);
}

// Une chaîne de répertoires, par descripteurs ; un fichier tous les cent
// niveaux, et le niveau 500 daté de l'an 2001.
void CreerChaine(const fs::path& base) {
    int fd = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int i = 1; i <= Profondeur; ++i) {
        ASSERT_EQ(mkdirat(fd, Niveau.c_str(), 0755), 0) << i;
        const int sous = openat(fd, Niveau.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(sous, 0) << i;
        // On pass 501, fd still designates level 500. Creating level 501 in it has just changed
        // its date, and its f.txt was written on the pass before, so the date set here stays.
        if (i == 501) {   // le niveau 500 ne change plus
            const timespec dates[2] = {{978307200, 0}, {978307200, 0}};
            futimens(fd, dates);
        }
        close(fd);
        fd = sous;
        if (i % 100 == 0) EcrireDans(fd, "f.txt", std::to_string(i));
    }
    close(fd);
}

struct Chaine {
    int profondeur = 0;
    std::vector<std::string> fichiers;   // contenus, du haut vers le bas
    time_t date500 = 0;
};

// Goes down until openat fails, so the depth is the number of levels opened. If base cannot be
// opened, the first openat fails too and the depth stays 0.
Chaine LireChaine(const fs::path& base) {
    Chaine c;
    int fd = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (;;) {
        const int sous = openat(fd, Niveau.c_str(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sous < 0) break;
        struct stat s;
        // The increment runs at every level; fstat is called at level 500 alone.
        if (++c.profondeur == 500 && fstat(sous, &s) == 0) c.date500 = s.st_mtim.tv_sec;
        close(fd);
        fd = sous;
        const int f = openat(fd, "f.txt", O_RDONLY | O_CLOEXEC);
        if (f >= 0) {
            char tampon[32];
            const ssize_t n = read(f, tampon, sizeof tampon);
            c.fichiers.emplace_back(tampon, n > 0 ? static_cast<std::size_t>(n) : 0);
            close(f);
        }
    }
    close(fd);
    return c;
}

TEST_F(CopieurTest, ArbreProfondCopieAvecPeuDeDescripteurs) {
    CreerChaine(source);
    const OptionsCopie options = Options(33, true);
    const int code = DansUnFils(
        [&] {
            // With 64 descriptors, a copy keeping one open per level would fail long before level
            // 1000.
            const rlimit limite{64, 64};
            if (setrlimit(RLIMIT_NOFILE, &limite) != 0) return 3;
            const BilanCopie b = CopierArbre(options);
            if (!b.Echecs.empty()) std::fprintf(stderr, "%s\n", b.Echecs[0].c_str());
            return b.Echecs.empty() && b.Copies == Profondeur / 100 ? 0 : 1;
        },
        60);
    ASSERT_EQ(code, 0);
    const Chaine copie = LireChaine(destination);
    EXPECT_EQ(copie.profondeur, Profondeur);
    std::vector<std::string> attendus;
    for (int i = 100; i <= Profondeur; i += 100) attendus.push_back(std::to_string(i));
    EXPECT_EQ(copie.fichiers, attendus);
    // Creating level 501 in the copy changes the date of level 500, so the date must be set after
    // the contents.
    EXPECT_EQ(copie.date500, 978307200);
}

// La source montée dans elle-même : un arbre sans fond, que la descente
// (qui ne bute plus sur le nombre de descripteurs) suivrait sans fin.
TEST_F(CopieurTest, BoucleDeMontageRefusee) {
    Ecrire(source / "f.txt", "f");
    const fs::path boucle = source / "sous/boucle";
    fs::create_directories(boucle);
    const OptionsCopie options = Options(33, true);
    const int code = DansUnFils(
        [&] {
            // The order matters: private mount namespace, then propagation cut from the root down,
            // then the bind mount, which therefore does not spread outside. Code 77 becomes a
            // skipped test.
            if (unshare(CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount(source.c_str(), boucle.c_str(), nullptr, MS_BIND, nullptr) != 0)
                return 77;
#ifndef __SANITIZE_ADDRESS__
            // Une régression ne noie pas la machine (l'ombre d'ASan ne tiendrait pas en 1 Gio).
            const rlimit memoire{1ul << 30, 1ul << 30};
            setrlimit(RLIMIT_AS, &memoire);
#endif
            const BilanCopie b = CopierArbre(options);
            for (const auto& e : b.Echecs) std::fprintf(stderr, "%s\n", e.c_str());
            // The loop must be reported once, by its relative path, while f.txt is still copied.
            return b.Echecs.size() == 1 &&
                           b.Echecs[0] == "« sous/boucle » : boucle de répertoires, non copié" &&
                           b.Copies == 1
                       ? 0
                       : 1;
        },
        30);
    if (code == 77) GTEST_SKIP() << "montage lié impossible ici (il faut être root)";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Copies(), std::set<std::string>{"f.txt"});
}

}   // namespace
