// Paramètres régionaux de l'hôte : la section [intl] de win.ini quand elle
// existe, sinon la locale de l'utilisateur quand il en a choisi une (ni C
// ni POSIX), sinon les valeurs françaises. Lus au premier appel puis
// gardés : ils servent à chaque battement.
#pragma once

#include <string>

#include "plateforme/Plateforme.h"

class PlateformeLinux;

class RegionalLinux : public IRegional {
public:
    explicit RegionalLinux(PlateformeLinux& plateforme) : plateforme_(plateforme) {}

    const ParametresRegionaux& Parametres() override;
    // Oublie les valeurs gardées (l'appel suivant relit tout).
    void Relire() { lu_ = false; }

    // Nom de locale effectif d'une catégorie (LC_ALL, puis la catégorie,
    // puis LANG) ; vide quand il désigne C ou POSIX.
    static std::string LocaleChoisie(const char* categorie);

    // Formats d'une locale, à partir de ses formats strftime.
    struct FormatsLocale {
        std::string FormatDate;    // D_FMT
        std::string FormatHeure;   // T_FMT
        std::string Matin, ApresMidi;
    };
    static void AppliquerFormats(const FormatsLocale& f, ParametresRegionaux& p);
    // Format strftime en spécificateurs du programme ; le séparateur donné
    // devient `remplace` ('/' ou ':'), les lettres sont mises entre guillemets.
    static std::string ConvertirStrftime(const std::string& f, char separateur, char remplace);

private:
    ParametresRegionaux Construire();

    PlateformeLinux& plateforme_;
    ParametresRegionaux valeurs_;
    bool lu_ = false;
};
