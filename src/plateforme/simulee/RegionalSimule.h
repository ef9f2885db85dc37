// Service IRegional de la machine simulée : pas encore écrit.
#pragma once

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

// Tant qu'elle ne dérive pas de IRegional, la classe n'est pas branchée
// et le service reste absent.
class RegionalSimule {
public:
    explicit RegionalSimule(PlateformeSimulee&) {}
};
