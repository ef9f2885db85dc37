// Clés de la section Config que le chargement lit et que la sauvegarde
// écrit dans le même ordre : une seule liste, pour qu'ils ne divergent pas.
#pragma once

#include <array>
#include <string>

#include "config/Configuration.h"

inline const std::string SectionConfig = "Config";
inline const std::string SectionFonte = "Fonte";
inline const std::string SectionCompresseurs = "Compresseurs";

struct CleDrapeau {
    const char* Cle;
    bool TConfig::*Champ;
    const char* Defaut;   // "Oui" ou "Non"
};

inline constexpr std::array<CleDrapeau, 14> DrapeauxConfig = {{
    {"Date", &TConfig::Date, "Oui"},
    {"Heure", &TConfig::Heure, "Oui"},
    {"Sys", &TConfig::Sys, "Oui"},
    {"Gdi", &TConfig::Gdi, "Oui"},
    {"User", &TConfig::User, "Oui"},
    {"Mem", &TConfig::Mem, "Oui"},
    {"MemPhysique", &TConfig::MemPhysique, "Oui"},
    {"TotalDisque", &TConfig::TotalDisque, "Non"},
    {"JaugeMem", &TConfig::JaugeMem, "Oui"},
    {"JaugeMemPhysique", &TConfig::JaugeMemPhysique, "Oui"},
    {"JaugeSys", &TConfig::JaugeSys, "Oui"},
    {"JaugeGdi", &TConfig::JaugeGdi, "Oui"},
    {"JaugeUser", &TConfig::JaugeUser, "Oui"},
    {"JaugeDisque", &TConfig::JaugeDisque, "Oui"},
}};

struct CleCouleur {
    const char* Cle;
    TCouleur Defaut;
};

// Dans l'ordre des indices de CouleursJauge.
inline constexpr std::array<CleCouleur, 4> CouleursJaugeConfig = {{
    {"Couleur61To100", 32768},
    {"Couleur41To60", 32896},
    {"Couleur21To40", 16512},
    {"Couleur0To20", 128},
}};
inline constexpr CleCouleur CouleurInferieureConfig{"CouleurInférieure", 0};
inline constexpr CleCouleur CouleurSuperieureConfig{"CouleurSupérieure", 16777215};

struct CleCompresseur {
    const char* Cle;
    std::string TConfig::*Champ;
    const char* Defaut;
};

inline constexpr std::array<CleCompresseur, 4> CompresseursConfig = {{
    {"Lha", &TConfig::Lha, "lha.exe"},
    {"Arj", &TConfig::Arj, "arj.exe"},
    {"PkZip", &TConfig::PkZip, "pkzip.exe"},
    {"Rar", &TConfig::Rar, "rar.exe"},
}};
