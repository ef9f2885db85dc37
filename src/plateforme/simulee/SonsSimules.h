// Sons de la machine simulée : chaque MessageBeep est noté, dans l'ordre.
#pragma once

#include <vector>

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

class SonsSimules : public ISons {
public:
    explicit SonsSimules(PlateformeSimulee&) {}

    void MessageBeep(unsigned son) override { Joues.push_back(son); }

    std::vector<unsigned> Joues;
};
