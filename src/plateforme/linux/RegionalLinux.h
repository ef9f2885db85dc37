// Service IRegional de la machine Linux : pas encore écrit.
#pragma once

#include "plateforme/Plateforme.h"

class PlateformeLinux;

// Tant qu'elle ne dérive pas de IRegional, la classe n'est pas branchée
// et le service reste absent.
class RegionalLinux {
public:
    explicit RegionalLinux(PlateformeLinux&) {}
};
