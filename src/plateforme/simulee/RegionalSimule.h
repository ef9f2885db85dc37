// Paramètres régionaux de la machine simulée : `Valeurs` (français par
// défaut), remplacées clé par clé par la section [intl] du win.ini simulé.
#pragma once

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

class RegionalSimule : public IRegional {
public:
    explicit RegionalSimule(PlateformeSimulee& plateforme) : plateforme_(plateforme) {}

    // win.ini est lu au premier appel et après Relire() ; un changement de
    // `Valeurs` est vu à l'appel suivant.
    const ParametresRegionaux& Parametres() override;
    void Relire() { lu_ = false; }

    ParametresRegionaux Valeurs;

private:
    PlateformeSimulee& plateforme_;
    ParametresRegionaux base_;
    ParametresRegionaux courant_;
    bool lu_ = false;
};
