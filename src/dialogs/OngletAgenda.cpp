#include "dialogs/OngletAgenda.h"

#include "config/Profil.h"

void RemplirJoursMois(TValeursOptions& c) {
    // Les codes sont les numéros des lignes : mêmes textes que le fichier.
    c.JourList.Lignes.clear();
    for (int code = 0; code <= 40; ++code) c.JourList.Lignes.push_back(TexteJour(code));
    c.MoisList.Lignes.clear();
    for (int code = 0; code <= 12; ++code) c.MoisList.Lignes.push_back(TexteMois(code));
    c.JourList.Selection = 0;
    c.MoisList.Selection = 0;
}
