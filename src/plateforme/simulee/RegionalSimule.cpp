#include "plateforme/simulee/RegionalSimule.h"

#include "plateforme/commun/RegionalIntl.h"
#include "plateforme/simulee/PlateformeSimulee.h"

const ParametresRegionaux& RegionalSimule::Parametres() {
    // Comparer ne coûte rien ; relire win.ini coûterait à chaque battement.
    if (lu_ && MemesParametres(base_, Valeurs)) return courant_;
    base_ = Valeurs;
    courant_ = Valeurs;
    if (plateforme_.AProfils())
        if (auto intl = LireIntl(plateforme_.Profils(), Valeurs)) courant_ = *intl;
    lu_ = true;
    return courant_;
}
