// Version de Windows de la machine simulée, son KERNEL 16 bits, les modules
// 32 bits qu'elle offre au pont, ses fenêtres et sa mémoire globale. Quatre
// préréglages ; chaque réponse reste réglable.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

enum class VersionSimulee { Windows310, Windows95, NT351, NT40 };

// Réponse de GetVersionEx.
struct InfoVersion {
    std::uint32_t MajorVersion = 0;
    std::uint32_t MinorVersion = 0;
    std::uint32_t BuildNumber = 0;
    std::uint32_t PlatformId = 0;   // 0 Win32s, 1 Windows 95, 2 Windows NT
};

// Un appel reçu par CallProc32W.
struct Appel32 {
    std::string Module;   // sans « .dll », en minuscules
    std::string Nom;      // le nom exporté appelé
    std::vector<Argument32> Arguments;
    std::uint32_t MasquePointeurs = 0;
};

class SystemeSimule : public ISysteme {
public:
    // Par défaut : Windows 3.10.
    explicit SystemeSimule(PlateformeSimulee&);

    // Remplace les réponses qui tiennent à la version (version, services du
    // pont, GetVersionEx, modules 32 bits, hôte) par celles du système
    // choisi ; fenêtres, capture et limite de mémoire restent.
    void Choisir(VersionSimulee version);

    std::uint16_t GetVersion() override { return Version; }
    std::uint16_t LoadLibrary(const std::string& module) override;
    std::uint32_t GetProcAddress(std::uint16_t module, const std::string& nom) override;
    void FreeLibrary(std::uint16_t module) override;
    std::uint32_t LoadLibraryEx32W(const std::string& module, std::uint32_t fichier,
                                   std::uint32_t drapeaux) override;
    std::uint32_t GetProcAddress32W(std::uint32_t module, const std::string& nom) override;
    bool FreeLibrary32W(std::uint32_t module) override;
    std::uint32_t CallProc32W(std::uint32_t adresse, const std::vector<Argument32>& arguments,
                              std::uint32_t masquePointeurs, std::uint32_t nombre) override;
    bool IsWindow(std::uint16_t fenetre) override { return Fenetres.count(fenetre) != 0; }
    std::uint16_t SetCapture(std::uint16_t fenetre) override;
    void ReleaseCapture() override { Capture = 0; }
    std::uint16_t GlobalAlloc(std::uint32_t octets) override;
    std::uint16_t GlobalReAlloc(std::uint16_t bloc, std::uint32_t octets) override;
    void* GlobalLock(std::uint16_t bloc) override;
    void GlobalUnlock(std::uint16_t bloc) override;
    void GlobalFree(std::uint16_t bloc) override;
    // La fin est notée et l'appel revient : le test la lit dans Fins.
    void TerminerProcessus(int code) override { Fins.push_back(code); }
    bool PontDisponible() override;
    std::optional<std::string> NomSystemeHote() override { return NomHote; }
    std::optional<bool> IconesDeLancement() override { return Icones; }

    // --- Réglages.
    std::uint16_t Version = 0x0A03;
    // Services du pont que le KERNEL 16 bits exporte (aucun sous 3.x).
    std::set<std::string> ServicesPont;
    // Réponse de GetVersionEx (absente : l'appel rend FALSE).
    std::optional<InfoVersion> InfoEx;
    // Noms exportés par module 32 bits (nom en minuscules, sans ".dll").
    std::map<std::string, std::set<std::string>> Exports;
    // Fenêtres 16 bits valides et le descripteur 32 bits de chacune.
    std::map<std::uint16_t, std::uint32_t> Fenetres;
    std::uint16_t Capture = 0;   // fenêtre qui a la souris, 0 : aucune
    // Octets de mémoire globale que l'on peut obtenir, tous blocs compris.
    std::optional<std::uint32_t> LimiteMemoireGlobale;
    std::optional<std::string> NomHote;
    std::optional<bool> Icones;

    // --- Notes.
    int ChargementsKernel = 0;   // LoadLibrary("KERNEL") réussis
    int LiberationsKernel = 0;
    std::map<std::string, int> ModulesCharges;   // modules 32 bits, références tenues
    std::vector<std::string> Liberations;        // FreeLibrary32W, dans l'ordre
    std::vector<Appel32> Appels32;               // CallProc32W, dans l'ordre
    std::uint32_t DerniereErreur = 0;            // rendu par GetLastError
    std::vector<int> Fins;                       // codes de TerminerProcessus

    // Appels faits à cette fonction (nom exporté tel quel ou de base :
    // « GetVersionEx » compte aussi « GetVersionExA »).
    int Appels(const std::string& nom) const;
    // Nom exporté à cette adresse, vide s'il n'y en a pas.
    std::string NomALAdresse(std::uint32_t adresse) const;
    // Mémoire globale tenue : blocs et octets.
    std::size_t BlocsGlobaux() const { return blocs_.size(); }
    std::uint32_t OctetsGlobaux() const;

private:
    struct Exporte {
        std::string Module;
        std::string Nom;
    };

    void ExigerService(const char* nom) const;
    std::uint32_t Appeler(const Exporte& f, const std::vector<Argument32>& a, std::uint32_t masque);

    PlateformeSimulee& p_;
    std::vector<std::string> modules_;   // rang -> module (descripteur)
    std::vector<Exporte> adresses_;      // rang -> fonction (adresse)
    std::map<std::uint16_t, std::vector<std::byte>> blocs_;
    std::uint16_t prochainBloc_ = 0x0100;
};
