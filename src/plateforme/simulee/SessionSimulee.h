// Service ISession de la machine simulée : pas encore écrit.
#pragma once

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

// Tant qu'elle ne dérive pas de ISession, la classe n'est pas branchée
// et le service reste absent.
class SessionSimulee {
public:
    explicit SessionSimulee(PlateformeSimulee&) {}
};
