// Banc commun des essais du copieur : une source et une destination neuves
// sous /tmp, effacées à la fin quelle que soit leur profondeur.
#pragma once

#include "copieur/Copieur.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace copieur_essais {

namespace fs = std::filesystem;

// Efface un arbre de toute profondeur (au-delà de PATH_MAX) avec quelques
// descripteurs : chaque sous-répertoire est d'abord remonté sous la racine.
inline void EffacerArbre(const fs::path& chemin) {
    chmod(chemin.c_str(), 0700);
    const int haut = open(chemin.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (haut < 0) {
        unlink(chemin.c_str());
        return;
    }
    std::vector<std::string> aVider{"."};
    unsigned long compteur = 0;
    while (!aVider.empty()) {
        const std::string nom = aVider.back();
        aVider.pop_back();
        fchmodat(haut, nom.c_str(), 0700, 0);
        const int fd = openat(haut, nom.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        std::vector<std::pair<std::string, bool>> entrees;
        if (DIR* d = fdopendir(dup(fd))) {
            while (dirent* e = readdir(d)) {
                std::string n = e->d_name;
                if (n == "." || n == "..") continue;
                struct stat s;
                if (fstatat(fd, n.c_str(), &s, AT_SYMLINK_NOFOLLOW) == 0)
                    entrees.emplace_back(n, S_ISDIR(s.st_mode));
            }
            closedir(d);
        }
        for (const auto& [n, repertoire] : entrees) {
            if (!repertoire) {
                unlinkat(fd, n.c_str(), 0);
                continue;
            }
            const std::string remonte = ".effacer-" + std::to_string(compteur++);
            if (renameat(fd, n.c_str(), haut, remonte.c_str()) == 0) aVider.push_back(remonte);
        }
        close(fd);
        if (nom != ".") unlinkat(haut, nom.c_str(), AT_REMOVEDIR);
    }
    close(haut);
    rmdir(chemin.c_str());
}

// Lance `travail` dans un processus fils tué au bout de `secondes` : rend
// son code de sortie, ou -1 s'il a été tué (un blocage).
inline int DansUnFils(const std::function<int()>& travail, unsigned secondes) {
    const pid_t fils = fork();
    if (fils < 0) return -2;
    if (fils == 0) {
        alarm(secondes);
        _exit(travail());
    }
    int statut = 0;
    while (waitpid(fils, &statut, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

class CopieurTest : public ::testing::Test {
protected:
    void SetUp() override {
        char modele[] = "/tmp/copieur-XXXXXX";
        ASSERT_NE(mkdtemp(modele), nullptr);
        racine = modele;
        source = racine / "source";
        destination = racine / "destination";
        fs::create_directories(source);
    }
    void TearDown() override { EffacerArbre(racine); }

    static void Ecrire(const fs::path& chemin, const std::string& contenu) {
        fs::create_directories(chemin.parent_path());
        std::ofstream(chemin, std::ios::binary) << contenu;
    }
    static std::string Lire(const fs::path& chemin) {
        std::ifstream f(chemin, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Chemins relatifs de tout ce qui n'est pas un répertoire sous `ou`.
    static std::set<std::string> Contenu(const fs::path& ou) {
        std::set<std::string> r;
        if (!fs::exists(ou)) return r;
        for (auto& e : fs::recursive_directory_iterator(ou))
            if (!e.is_directory() || e.is_symlink())
                r.insert(e.path().lexically_relative(ou).string());   // sans suivre les liens
        return r;
    }
    std::set<std::string> Copies() const { return Contenu(destination); }

    OptionsCopie Options(unsigned attributs, bool totale) const {
        OptionsCopie o;
        o.Source = source.string() + "/";
        o.Destination = destination.string() + "/";
        o.Attributs = attributs;
        o.Totale = totale;
        o.Interrompre = interrompre;
        o.AvantOuverture = avantOuverture;
        return o;
    }
    BilanCopie Copier(unsigned attributs, bool totale) {
        return CopierArbre(Options(attributs, totale));
    }

    fs::path racine, source, destination;
    std::function<bool(const std::string&)> interrompre;
    std::function<void(const std::string&)> avantOuverture;
};

}   // namespace copieur_essais
