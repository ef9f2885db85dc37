// Service IDisques de la machine simulée : les unités A à Z avec les
// réponses que DOS et le pont 32 bits donneraient, réglées par le test.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

struct UniteSimulee {
    int ReponseAmovible = 0x0F;   // 44h/08h : 0, 1 ou code d'erreur (0Fh unité invalide)
    std::optional<std::uint16_t> Attributs;   // 44h/09h ; absent : erreur
    bool Cederom = false;                     // extensions CD-ROM
    std::optional<int> NombreFAT;             // 32h ; absent : pas de bloc
    std::int64_t Libre = -1;                  // octets quand l'unité est prête
    std::int64_t Total = -1;
    bool Prete = false;                   // support présent et lisible
    bool EchecGetDiskFreeSpace = false;   // la voie 32 bits échoue (repli DOS)
};

class DisquesSimules : public IDisques {
public:
    explicit DisquesSimules(PlateformeSimulee&);

    int EstAmovible(int lecteur) override;
    std::optional<std::uint16_t> AttributsDistant(int lecteur) override;
    bool EstCederom(int lecteur) override;
    std::optional<int> NombreFAT(int lecteur) override;
    EspaceDisque EspaceDos(int lecteur) override;
    std::optional<GeometrieDisque> GetDiskFreeSpace(int lecteur) override;
    unsigned SetErrorMode(unsigned mode) override;

    // Indices 1 (A) à 26 (Z) ; l'indice 0 n'est pas une unité.
    std::array<UniteSimulee, 27> Unites{};
    UniteSimulee& Unite(char lettre);

    // Raccourcis pour décrire une machine.
    UniteSimulee& DisqueDur(char lettre, std::int64_t libre, std::int64_t total);
    UniteSimulee& Disquette(char lettre);   // lecteur vide
    UniteSimulee& DisqueReseau(char lettre, std::int64_t libre, std::int64_t total);
    UniteSimulee& LecteurCederom(char lettre, std::int64_t total);
    UniteSimulee& DisqueMemoire(char lettre, std::int64_t libre, std::int64_t total);
    void Retirer(char lettre);   // unité invalide

    // Mode d'erreur courant et chaque valeur passée à SetErrorMode (les
    // notes ne gardent que les quelques milliers les plus récentes).
    unsigned ModeErreur = 0;
    std::vector<unsigned> ModesDemandes;
    // Mode en vigueur lors de chaque sonde de taille ou d'espace.
    std::vector<unsigned> ModesPendantSondes;

    // Appels, pour vérifier ce qui est sondé et combien de fois.
    int AppelsClassement = 0;   // EstAmovible, AttributsDistant, EstCederom, NombreFAT
    int AppelsTaille = 0;       // EspaceDos, GetDiskFreeSpace
    std::vector<int> LecteursSondes;

private:
    UniteSimulee* Trouver(int lecteur);
};
