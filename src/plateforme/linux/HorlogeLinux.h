// Horloge de l'hôte : heure locale du système.
#pragma once

#include "plateforme/Plateforme.h"

class PlateformeLinux;

class HorlogeLinux : public IHorloge {
public:
    explicit HorlogeLinux(PlateformeLinux&) {}
    DateHeure Maintenant() override;
};
