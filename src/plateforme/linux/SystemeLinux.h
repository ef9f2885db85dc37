// Système de l'hôte : le pont 32 bits est fait d'appels directs, le texte
// de version nomme le noyau, et les icônes de lancement existent.
#pragma once

#include "plateforme/Plateforme.h"

class PlateformeLinux;

class SystemeLinux : public ISysteme {
public:
    explicit SystemeLinux(PlateformeLinux&) {}

    // Un Windows 3.10 neutre : rien ne s'en déduit sur l'hôte.
    std::uint16_t GetVersion() override { return 0x0A03; }
    bool PontDisponible() override { return true; }
    // Appels directs : toute fonction demandée existe.
    bool Exporte(const std::string&, const std::string&) override { return true; }
    std::optional<InfoVersion> GetVersionEx() override { return std::nullopt; }
    std::optional<std::string> NomSystemeHote() override;
    std::optional<bool> IconesDeLancement() override { return true; }
};
