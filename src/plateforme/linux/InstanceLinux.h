// Instance unique sur l'hôte : verrou flock sur un fichier du répertoire
// d'exécution de l'utilisateur, gardé ouvert toute la vie du processus
// (le noyau le relâche si le programme meurt).
#pragma once

#include <string>

#include "plateforme/Plateforme.h"

class PlateformeLinux;

class InstanceLinux : public IInstance {
public:
    explicit InstanceLinux(PlateformeLinux& plateforme) : plateforme_(plateforme) {}
    ~InstanceLinux() override;
    InstanceLinux(const InstanceLinux&) = delete;
    InstanceLinux& operator=(const InstanceLinux&) = delete;

    bool AcquerirInstanceUnique() override;

    // Fichier verrou : moniplex.lock ; dans un répertoire ouvert à tous
    // (/tmp faute de XDG_RUNTIME_DIR), suffixé de l'uid pour ne pas gêner
    // ni être gêné par un autre utilisateur.
    std::string CheminVerrou() const;

private:
    PlateformeLinux& plateforme_;
    int descripteur_ = -1;
};
