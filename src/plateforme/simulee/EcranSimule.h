// Écran de la machine simulée : taille réglable, 1024 x 768 au départ.
#pragma once

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

class EcranSimule : public IEcran {
public:
    explicit EcranSimule(PlateformeSimulee&) {}

    std::optional<TailleEcran> Taille() override { return Dimensions; }

    TailleEcran Dimensions{1024, 768};
};
