// Service IEcran de la machine simulée : pas encore écrit.
#pragma once

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

// Tant qu'elle ne dérive pas de IEcran, la classe n'est pas branchée
// et le service reste absent.
class EcranSimule {
public:
    explicit EcranSimule(PlateformeSimulee&) {}
};
