// Service IDisques de la machine Linux : pas encore écrit.
#pragma once

#include "plateforme/Plateforme.h"

class PlateformeLinux;

// Tant qu'elle ne dérive pas de IDisques, la classe n'est pas branchée
// et le service reste absent.
class DisquesLinux {
public:
    explicit DisquesLinux(PlateformeLinux&) {}
};
