#include "dialogs/OngletMessages.h"

namespace {

std::string SuffixeUnite(int unite) {
    switch (unite) {
    case 2: return " octet(s)";
    case 3: return " Ko";
    case 4: return " Mo";
    // Unité 1 sur une mémoire ou un disque (fichier retouché à la main) :
    // le pourcentage, comme elle le dit.
    default: return "%";
    }
}

}   // namespace

std::string DescriptionAvertissement(int ressource, const std::string& disque, int seuil,
                                     int unite) {
    const std::string n = std::to_string(seuil);
    switch (ressource) {
    case 1: return "Système < " + n + "%";
    case 2: return "GDI < " + n + "%";
    case 3: return "USER < " + n + "%";
    case 4: return "Mémoire totale < " + n + SuffixeUnite(unite);
    case 5: return "Mémoire physique < " + n + SuffixeUnite(unite);
    case 6: return "Disque " + disque + " < " + n + SuffixeUnite(unite);
    default: return std::string();
    }
}
