/*
 * Screens one typed character against an allowed set, returning 0 for rejection.
 */
#include "socle/FiltreTouches.h"

char FiltrerTouche(const std::string& autorises, char touche) {
    if (touche == 8) return touche;
    if (touche == 0 || autorises.find(touche) == std::string::npos) return 0;
    return touche;
}
