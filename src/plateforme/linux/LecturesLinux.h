// Service ILectures de l'hôte Linux. Un chemin nommé par l'utilisateur peut
// mener à un montage muet (FUSE figé, réseau coupé), où open, fstat et read
// bloquent sans fin, hors d'atteinte des signaux : la lecture se fait dans
// un processus fils qu'on abandonne au délai (tué, puis ramassé quand le
// montage le relâche), jamais sur le fil de la fenêtre.
#pragma once

#include <string>
#include <vector>

#include "plateforme/Plateforme.h"
#include "plateforme/linux/SondeDistante.h"

class LecturesLinux : public ILectures {
public:
    LecturesLinux() = default;
    template <class P>
    explicit LecturesLinux(P&) {}

    using ILectures::LireFichierBorne;
    LectureBornee LireFichierBorne(const std::vector<std::string>& chemins, std::size_t tailleMax,
                                   std::chrono::milliseconds delai) override;

    // Lecteurs abandonnés pas encore ramassés (tests).
    std::size_t Abandonnes() {
        fossoyeur_.Ramasser();
        return fossoyeur_.Nombre();
    }

private:
    Fossoyeur fossoyeur_;
    // Répertoires d'une lecture restée prise, et son lecteur : tant qu'il
    // n'est pas relâché, un autre chemin de ce répertoire ne l'est pas non
    // plus (dix icônes d'un même montage muet ne coûtent qu'un délai).
    struct Pris {
        std::string Repertoire;
        pid_t Lecteur;
    };
    std::vector<Pris> pris_;
};
