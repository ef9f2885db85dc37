// Service IEcran de la machine Linux : pas encore écrit.
#pragma once

#include "plateforme/Plateforme.h"

class PlateformeLinux;

// Tant qu'elle ne dérive pas de IEcran, la classe n'est pas branchée
// et le service reste absent.
class EcranLinux {
public:
    explicit EcranLinux(PlateformeLinux&) {}
};
