// Version de Windows et pont vers les fonctions 32 bits. Sur l'hôte Linux,
// le pont est réalisé par des appels directs : il est disponible.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TContexte;

void InitialiserPont32(TContexte& etat);
// Décide Pont32Indisponible pour toute la durée du programme.
void PreparerFonctions32(TContexte& etat);
std::string TexteVersionWindows(TContexte& etat);
// Vrai sous le nouveau shell (Windows 95, NT 4) : pas d'icônes de lancement.
bool NouveauShell(TContexte& etat);

// Déclarations faites par le pont : le nom trouvé et les masques de
// traduction des arguments (bit 0 : dernier argument).
struct TFonction32 {
    std::string Module;
    std::string NomTrouve;
    std::uint32_t MasquePointeurs = 0;
    std::uint32_t MasqueFenetres = 0;
    int NombreArguments = 0;
};

struct TablePont32 {
    bool Demarre = false;
    std::vector<TFonction32> Fonctions;
};

// Rend l'indice de la fonction dans la table, ou -1 - (nombre d'arguments)
// en cas d'échec ; un échec laisse Pont32Indisponible vrai. `arguments` :
// une lettre par argument, « p » pointeur, « i » valeur, « w » fenêtre.
std::int32_t DeclarerFonction32(TContexte& etat, TablePont32& table, const std::string& nom32,
                                const std::string& module, const std::string& arguments);
