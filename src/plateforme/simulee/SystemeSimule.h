// Version de Windows de la machine simulée et modules 32 bits qu'elle
// offre au pont. Quatre préréglages ; chaque réponse reste réglable.
#pragma once

#include <map>
#include <set>
#include <string>

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

enum class VersionSimulee { Windows310, Windows95, NT351, NT40 };

class SystemeSimule : public ISysteme {
public:
    // Par défaut : Windows 3.10.
    explicit SystemeSimule(PlateformeSimulee&);

    // Remplace toutes les réponses par celles du système choisi.
    void Choisir(VersionSimulee version);

    std::uint16_t GetVersion() override { return Version; }
    bool PontDisponible() override { return Pont; }
    bool Exporte(const std::string& module, const std::string& nom) override;
    std::optional<InfoVersion> GetVersionEx() override;
    std::optional<std::string> NomSystemeHote() override { return NomHote; }
    std::optional<bool> IconesDeLancement() override { return Icones; }

    std::uint16_t Version = 0x0A03;
    bool Pont = false;
    // Réponse de GetVersionEx (absente : l'appel échoue).
    std::optional<InfoVersion> InfoEx;
    // Noms exportés par module (nom de module en minuscules, sans ".dll").
    std::map<std::string, std::set<std::string>> Exports;
    std::optional<std::string> NomHote;
    std::optional<bool> Icones;
    int AppelsGetVersionEx = 0;
};
