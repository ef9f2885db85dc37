// Service ISons de la machine Linux : pas encore écrit.
#pragma once

#include "plateforme/Plateforme.h"

class PlateformeLinux;

// Tant qu'elle ne dérive pas de ISons, la classe n'est pas branchée
// et le service reste absent.
class SonsLinux {
public:
    explicit SonsLinux(PlateformeLinux&) {}
};
