// Enregistrement des réglages (TConfig) et fonte du tableau de bord.
// Les valeurs par défaut sont celles d'un fichier de configuration absent.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Couleur Windows 0x00BBGGRR.
using TCouleur = std::uint32_t;

struct TConfig {
    bool Date = true;
    bool Heure = true;
    bool Sys = true;
    bool Gdi = true;
    bool User = true;
    bool Mem = true;
    bool MemPhysique = true;
    bool AfficherDisques = true;   // la liste des unités nomme au moins une unité
    bool TotalDisque = false;
    bool JaugeMem = true;
    bool JaugeMemPhysique = true;
    bool JaugeSys = true;
    bool JaugeGdi = true;
    bool JaugeUser = true;
    bool JaugeDisque = true;
    bool AuDessus = false;
    std::uint16_t Rafraichissement = 1000;   // ms
    std::uint8_t EspacementHorizontal = 0;   // 0 : espacement du système
    std::uint8_t EspacementVertical = 0;
    // indice 0 : 61 à 100 %, 1 : 41 à 60 %, 2 : 21 à 40 %, 3 : 0 à 20 %
    std::array<TCouleur, 4> CouleursJauge = {32768, 32896, 16512, 128};
    TCouleur CouleurInferieure = 0;
    TCouleur CouleurSuperieure = 16777215;
    std::string ChaineDate = "dd/mm/yy";   // 20 caractères au plus
    std::string ChaineHeure = "hh:nn";     // 20 caractères au plus
    std::int16_t RepeterAvertir = 60;      // -1 : pas de répétition
    bool Sons = true;
    std::uint8_t ModeAffichageMemoire = 1;          // 1 octets, 2 Ko, 3 Mo
    std::uint8_t ModeRafraichissementHorloge = 1;   // 1 minute, 2 seconde
    std::uint8_t ModeMoniplex = 1;                  // 1 colonne, 2 ligne
    std::string Lha = "lha.exe";
    std::string Arj = "arj.exe";
    std::string PkZip = "pkzip.exe";
    std::string Rar = "rar.exe";
    std::uint8_t NombreDisques = 1;   // cases utilisées de LignesDisques, total compris
    // Lignes des capteurs d'un bureau Linux : sans clé ni ligne sur la
    // machine simulée ; leurs défauts Linux viennent du chargement.
    bool Processeur = false;
    bool JaugeProcesseur = true;
    bool Echange = false;
    bool JaugeEchange = true;
    bool Batterie = false;
    bool JaugeBatterie = true;
    bool Temperature = false;
    bool JaugeTemperature = true;
    bool Reseau = false;

    bool operator==(const TConfig&) const = default;
};

// Styles de fonte : bit 0 gras, bit 1 italique ; les autres bits
// (souligné, barré) n'ont pas de mot dans le fichier.
namespace StyleFonte {
constexpr unsigned Gras = 1;
constexpr unsigned Italique = 2;
constexpr unsigned Souligne = 4;
constexpr unsigned Barre = 8;
}   // namespace StyleFonte

struct TFonte {
    std::string Nom = "MS Sans Serif";
    unsigned Style = 0;
    std::int16_t Taille = 8;   // points

    bool operator==(const TFonte&) const = default;
};
