// Arborescence de test des sondes de disques : /proc/self/mountinfo, /sys
// et Moniplex.ini sous une racine temporaire.
#pragma once

#include <filesystem>
#include <string>

#include "plateforme/linux/PlateformeLinux.h"
#include "support/Fichiers.h"
#include "support/RepertoireTemporaire.h"

class RacineTemporaire {
public:
    RacineTemporaire() { std::filesystem::create_directories(racine_ / "config"); }

    CheminsLinux Chemins() const {
        CheminsLinux c;
        c.Racine = racine_.Chemin().string();
        c.RepertoireWindows = (racine_ / "config").string();
        return c;
    }
    std::filesystem::path operator/(const std::string& s) const { return racine_ / s; }

private:
    RepertoireTemporaire racine_{"sondes-disques"};
};
