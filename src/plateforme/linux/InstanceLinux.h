// Instance unique sur l'hôte : verrou flock sur un fichier d'un répertoire
// de l'utilisateur, gardé ouvert toute la vie du processus (le noyau le
// relâche si le programme meurt).
//
// Le répertoire d'exécution (chemins.RepertoireExecution) est pris tel
// quel s'il est à l'utilisateur (ou à root) et fermé aux autres, comme
// XDG_RUNTIME_DIR. Un répertoire partagé à bit collant (/tmp) reçoit un
// sous-répertoire « moniplex-<uid> » créé en 0700. Tout ce qu'un autre
// utilisateur aurait pu poser à la place (lien, fichier, répertoire à lui,
// tube) rend Impossible : jamais deux tableaux de bord en silence.
//
// Une fois le verrou pris, aucune autre copie ne tourne : les temporaires
// d'un enregistrement interrompu dans les répertoires du programme sont
// alors supprimés.
#pragma once

#include <ctime>
#include <string>

#include "plateforme/Plateforme.h"

class PlateformeLinux;

class InstanceLinux : public IInstance {
public:
    explicit InstanceLinux(PlateformeLinux& plateforme) : plateforme_(plateforme) {}
    ~InstanceLinux() override;
    InstanceLinux(const InstanceLinux&) = delete;
    InstanceLinux& operator=(const InstanceLinux&) = delete;

    ResultatInstance AcquerirInstanceUnique() override;

    // Fichier verrou prévu : <répertoire>/moniplex.lock, ou
    // <répertoire>/moniplex-<uid>/moniplex.lock dans un répertoire partagé.
    std::string CheminVerrou() const;

    // Nombre de temporaires supprimés à la prise du verrou.
    int TemporairesSupprimes() const { return temporairesSupprimes_; }

private:
    void NettoyerApresVerrou(const struct timespec& moment);

    PlateformeLinux& plateforme_;
    int descripteur_ = -1;
    int temporairesSupprimes_ = 0;
};
