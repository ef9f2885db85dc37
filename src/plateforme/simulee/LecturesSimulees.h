// Service ILectures de la machine simulée : une réponse réglée par le test
// pour un chemin (un montage muet : DelaiDepasse), sinon le fichier en
// mémoire de la machine, sinon le fichier de l'hôte, lu tout de suite avec
// les vérifications de l'hôte (les tests posent leurs images sur le disque).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

class LecturesSimulees : public ILectures {
public:
    explicit LecturesSimulees(PlateformeSimulee& p) : p_(p) {}

    std::map<std::string, LectureBornee> Reponses;   // par chemin exact
    std::vector<std::string> Demandes;               // chaque chemin essayé, dans l'ordre

    using ILectures::LireFichierBorne;
    LectureBornee LireFichierBorne(const std::vector<std::string>& chemins, std::size_t tailleMax,
                                   std::chrono::milliseconds delai) override;

private:
    PlateformeSimulee& p_;
};
