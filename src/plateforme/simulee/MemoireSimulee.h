// Service IMemoire de la machine simulée : des chiffres que le test règle.
#pragma once

#include <array>
#include <cstdint>

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

class MemoireSimulee : public IMemoire {
public:
    explicit MemoireSimulee(PlateformeSimulee&) {}

    std::int64_t GetFreeSpace() override;
    InfoMemoire MemManInfo() override;
    int GetFreeSystemResources(TasRessources tas) override;

    // Une machine Windows 3.1 de 8 Mo avec 8 Mo de fichier d'échange.
    std::int64_t MemoireLibre = 12 * 1024 * 1024;   // GetFreeSpace(0)
    InfoMemoire Info{2048, 1024, 2048, 4096};       // MEMMANINFO
    // Pour cent libres des tas système, GDI et USER (dans l'ordre des sortes).
    std::array<int, 3> Ressources{70, 80, 75};

    // Nombre d'appels, pour vérifier qu'un rafraîchissement lit une fois.
    int AppelsGetFreeSpace = 0;
    int AppelsMemManInfo = 0;
    int AppelsRessources = 0;
};
