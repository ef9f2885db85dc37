// Unités de disque : table des 27 cases de lignes, classement des unités,
// espace libre et taille, textes des lignes et des bulles.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "plateforme/Plateforme.h"

class IVuesDisques;

struct TLigneDisque {
    std::int8_t Lecteur = -1;    // 0 ligne du total, 1..26 A..Z, -1 case inutilisée
    std::int64_t LibreKo = -1;   // -1 : pas encore lu
    std::int64_t TotalKo = 0;
    std::uint8_t Attente = 0;   // rafraîchissements à sauter
};

inline constexpr int NombreCasesDisques = 27;
inline constexpr int AttenteIndisponible = 60;

// Indices 1 à 27 ; l'indice 0 n'est pas utilisé.
using TLignesDisques = std::array<TLigneDisque, NombreCasesDisques + 1>;

struct TTypeLecteur {
    bool Amovible = false;
    bool Fixe = false;
    bool Invalide = false;
    bool Reseau = false;
    bool Cederom = false;
    bool DisqueMemoire = false;
};

void InitialiserLigneDisque(TLignesDisques& lignes, int casier, int lecteur);
TTypeLecteur ClasserLecteur(IDisques& d, int lecteur);
std::string TexteTypeLecteur(const TTypeLecteur& type);
// pont32 : le pont 32 bits est disponible (voie GetDiskFreeSpace).
std::int64_t EspaceLibre(IDisques& d, bool pont32, int lecteur);
std::int64_t TailleLecteur(IDisques& d, bool pont32, int lecteur);

struct TexteKo {
    std::string Nombre;
    std::string Unite;   // "Ko", "Mo" ou "Go"
};
TexteKo FormaterKo(std::int64_t ko, const ParametresRegionaux& regional);

std::string TexteLigneDisque(const TLignesDisques& lignes, int casier,
                             const ParametresRegionaux& regional);
std::string BulleLigneDisque(const TLignesDisques& lignes, int casier, IDisques& d,
                             const ParametresRegionaux& regional);

// Mise à jour d'une case à chaque rafraîchissement (repos de 60 après une
// unité indisponible), écrite dans sa vue (et la bulle du total dans celle
// de la case 1). jauge : JaugeDisque des réglages.
void ActualiserLigneDisque(TLignesDisques& lignes, int casier, Plateforme& p, bool jauge,
                           bool pont32, IVuesDisques& vues);
