// Écran de l'hôte : la couche Qt prend la taille de son propre écran.
#pragma once

#include "plateforme/Plateforme.h"

class PlateformeLinux;

class EcranLinux : public IEcran {
public:
    explicit EcranLinux(PlateformeLinux&) {}
    std::optional<TailleEcran> Taille() override { return std::nullopt; }
};
