// Arborescence de test des sondes de disques : /proc/self/mountinfo, /sys
// et Moniplex.ini sous une racine temporaire (TMPDIR respecté).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "plateforme/linux/PlateformeLinux.h"

inline void Ecrire(const std::filesystem::path& chemin, const std::string& octets) {
    std::filesystem::create_directories(chemin.parent_path());
    std::ofstream(chemin, std::ios::binary) << octets;
}

class RacineTemporaire {
public:
    RacineTemporaire() {
        racine_ = std::filesystem::temp_directory_path() /
                  ("sondes-disques-" + std::to_string(::getpid()) + "-" + std::to_string(compteur_++));
        std::filesystem::remove_all(racine_);
        std::filesystem::create_directories(racine_ / "config");
    }
    ~RacineTemporaire() {
        std::error_code e;
        std::filesystem::remove_all(racine_, e);
    }
    RacineTemporaire(const RacineTemporaire&) = delete;
    RacineTemporaire& operator=(const RacineTemporaire&) = delete;

    CheminsLinux Chemins() const {
        CheminsLinux c;
        c.Racine = racine_.string();
        c.RepertoireWindows = (racine_ / "config").string();
        return c;
    }
    std::filesystem::path operator/(const std::string& s) const { return racine_ / s; }

private:
    std::filesystem::path racine_;
    static inline int compteur_ = 0;
};
