// Service IMemoire de la machine Linux : pas encore écrit.
#pragma once

#include "plateforme/Plateforme.h"

class PlateformeLinux;

// Tant qu'elle ne dérive pas de IMemoire, la classe n'est pas branchée
// et le service reste absent.
class MemoireLinux {
public:
    explicit MemoireLinux(PlateformeLinux&) {}
};
