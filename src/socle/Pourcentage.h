// Pourcentage d'une partie de tout, partagé par les sondes et les jauges.
#pragma once

#include <cstdint>

// Partie / Tout x 100, arrondi ; 0 pour 0,5 % ou moins, au-delà de 100 %,
// ou quand Tout vaut 0.
std::uint8_t CalculerPourcentage(std::int64_t partie, std::int64_t tout);
