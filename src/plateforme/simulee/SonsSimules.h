// Service ISons de la machine simulée : pas encore écrit.
#pragma once

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

// Tant qu'elle ne dérive pas de ISons, la classe n'est pas branchée
// et le service reste absent.
class SonsSimules {
public:
    explicit SonsSimules(PlateformeSimulee&) {}
};
