#include "socle/Pourcentage.h"

namespace {
// __extension__ : le type est propre à g++ et -Wpedantic le signalerait.
__extension__ typedef __int128 Entier128;
}   // namespace

std::uint8_t CalculerPourcentage(std::int64_t partie, std::int64_t tout) {
    // Un total nul (toutes les unités indisponibles, lecture ratée) :
    // la division ne doit pas échouer, la jauge reste vide.
    if (tout == 0) return 0;
    // En entiers sur 128 bits : le calcul est exact, une moitié tombe juste
    // (145 sur 1000 donne 15) et 200 x 2^63 ne déborde pas.
    Entier128 p = partie;
    Entier128 t = tout;
    if (t < 0) {   // même quotient, dénominateur positif
        p = -p;
        t = -t;
    }
    // R = 100 p / t : 0 pour R <= 0,5 ou R > 100.
    if (200 * p <= t || p > t) return 0;
    // Arrondi de R + 1/2 par défaut : moitié vers le haut, R étant positif.
    return static_cast<std::uint8_t>((200 * p + t) / (2 * t));
}
