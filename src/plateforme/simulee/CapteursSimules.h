// Capteurs d'un bureau Linux décrits par les tests : la machine Windows
// simulée n'en a pas (ils ne sont branchés que par BrancherCapteurs), mais
// les fenêtres du bureau Linux s'y essaient avec des valeurs choisies. Les
// compteurs et l'instant avancent quand le test le dit.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "plateforme/Plateforme.h"

class CapteursSimules : public ICapteurs {
public:
    CapteursSimules() = default;
    template <class P>
    explicit CapteursSimules(P&) {}

    // Ce que la machine possède (tous par défaut).
    std::array<bool, 5> Possedes{true, true, true, true, true};
    std::uint64_t Instant = 0;   // ms
    std::optional<TempsProcesseur> Temps = TempsProcesseur{};
    std::optional<InfoEchange> InfoEchange_ = InfoEchange{};
    std::optional<EtatBatteries> Batteries_;
    std::optional<Temperature> Temperature_;
    std::vector<CompteursInterface> Interfaces;
    bool ReseauLisible = true;
    // Relevés demandés (le pas des relevés se vérifie là).
    int LecturesProcesseur = 0;
    int LecturesReseau = 0;

    bool Possede(Capteur c) override { return Possedes[static_cast<std::size_t>(c)]; }
    std::uint64_t InstantMs() override { return Instant; }
    std::optional<TempsProcesseur> Processeur() override {
        ++LecturesProcesseur;
        return Temps;
    }
    std::optional<InfoEchange> Echange() override { return InfoEchange_; }
    const std::optional<EtatBatteries>& Batteries() override { return Batteries_; }
    const std::optional<Temperature>& TemperatureMax() override { return Temperature_; }
    bool Reseau(std::vector<CompteursInterface>& interfaces) override {
        ++LecturesReseau;
        if (!ReseauLisible) return false;
        interfaces = Interfaces;
        return true;
    }
};
