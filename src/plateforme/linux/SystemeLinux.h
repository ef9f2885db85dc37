// Système de l'hôte : le pont 32 bits est fait d'appels directs (toute
// fonction demandée existe, et celles qui ont un sens ici répondent), le
// texte de version nomme le noyau, et les icônes de lancement existent.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "plateforme/Plateforme.h"

class PlateformeLinux;

class SystemeLinux : public ISysteme {
public:
    explicit SystemeLinux(PlateformeLinux& p) : p_(p) {}

    // Un Windows 3.10 neutre : rien ne s'en déduit sur l'hôte.
    std::uint16_t GetVersion() override { return 0x0A03; }
    // KERNEL et ses quatre services sont toujours là.
    std::uint16_t LoadLibrary(const std::string& module) override;
    std::uint32_t GetProcAddress(std::uint16_t module, const std::string& nom) override;
    void FreeLibrary(std::uint16_t) override {}
    std::uint32_t LoadLibraryEx32W(const std::string& module, std::uint32_t fichier,
                                   std::uint32_t drapeaux) override;
    std::uint32_t GetProcAddress32W(std::uint32_t module, const std::string& nom) override;
    bool FreeLibrary32W(std::uint32_t module) override;
    std::uint32_t CallProc32W(std::uint32_t adresse, const std::vector<Argument32>& arguments,
                              std::uint32_t masquePointeurs, std::uint32_t nombre) override;
    // Pas de fenêtres 16 bits sur l'hôte : rien à convertir.
    bool IsWindow(std::uint16_t) override { return false; }
    std::uint16_t SetCapture(std::uint16_t) override { return 0; }
    void ReleaseCapture() override {}
    std::uint16_t GlobalAlloc(std::uint32_t octets) override;
    std::uint16_t GlobalReAlloc(std::uint16_t bloc, std::uint32_t octets) override;
    void* GlobalLock(std::uint16_t bloc) override;
    void GlobalUnlock(std::uint16_t) override {}
    void GlobalFree(std::uint16_t bloc) override { blocs_.erase(bloc); }
    void TerminerProcessus(int code) override;
    bool PontDisponible() override { return true; }
    std::optional<std::string> NomSystemeHote() override;
    std::optional<bool> IconesDeLancement() override { return true; }

private:
    std::uint32_t Appeler(const std::string& nom, const std::vector<Argument32>& a);

    PlateformeLinux& p_;
    std::vector<std::string> modules_;   // rang -> module
    std::vector<std::string> noms_;      // rang -> fonction
    std::map<std::uint16_t, std::vector<std::byte>> blocs_;
    std::uint16_t prochainBloc_ = 0x0100;
};
