// Service IHorloge de la machine Linux : pas encore écrit.
#pragma once

#include "plateforme/Plateforme.h"

class PlateformeLinux;

// Tant qu'elle ne dérive pas de IHorloge, la classe n'est pas branchée
// et le service reste absent.
class HorlogeLinux {
public:
    explicit HorlogeLinux(PlateformeLinux&) {}
};
