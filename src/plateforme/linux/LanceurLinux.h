// Service ILanceur de la machine Linux : pas encore écrit.
#pragma once

#include "plateforme/Plateforme.h"

class PlateformeLinux;

// Tant qu'elle ne dérive pas de ILanceur, la classe n'est pas branchée
// et le service reste absent.
class LanceurLinux {
public:
    explicit LanceurLinux(PlateformeLinux&) {}
};
