// Les lettres A à Z attribuées aux points de montage : C est « / », A et B
// les premiers supports amovibles, les autres systèmes de fichiers réels à
// partir de D ; la section [Unités] de Moniplex.ini passe avant tout.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plateforme/linux/TableMontages.h"

class Plateforme;

struct UniteLinux {
    std::string Point;   // chemin sondé (sans la racine de test)
    std::string Type;    // vide : point de [Unités] non monté
    bool Amovible = false;
    bool Monte = false;
    // Ce montage-là : un nouveau montage au même point a d'autres numéros.
    unsigned IdentifiantMontage = 0;
    unsigned Majeur = 0;
    unsigned Mineur = 0;
};
using TableUnites = std::array<std::optional<UniteLinux>, 27>;   // 1 A .. 26 Z

// surcharges[l] : point de montage de [Unités] pour la lettre l (vide : aucun).
using SurchargesUnites = std::array<std::string, 27>;

// Sous /media ou /run/media : support amovible monté par le bureau.
bool EstSousMedia(std::string_view point);

TableUnites AttribuerLettres(const std::vector<Montage>& montages,
                             const SurchargesUnites& surcharges,
                             const std::function<bool(const Montage&)>& estAmovible);

// La section [Unités] de Moniplex.ini ; sans profil lisible, aucune surcharge.
SurchargesUnites LireSurchargesUnites(Plateforme& plateforme);
