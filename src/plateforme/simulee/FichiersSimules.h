// Service IFichiers de la machine simulée : pas encore écrit.
#pragma once

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

// Tant qu'elle ne dérive pas de IFichiers, la classe n'est pas branchée
// et le service reste absent.
class FichiersSimules {
public:
    explicit FichiersSimules(PlateformeSimulee&) {}
};
