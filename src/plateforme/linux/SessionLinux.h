// Service ISession de la machine Linux : pas encore écrit.
#pragma once

#include "plateforme/Plateforme.h"

class PlateformeLinux;

// Tant qu'elle ne dérive pas de ISession, la classe n'est pas branchée
// et le service reste absent.
class SessionLinux {
public:
    explicit SessionLinux(PlateformeLinux&) {}
};
