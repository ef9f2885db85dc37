// Version de Windows et pont vers les fonctions 32 bits, bâti sur les
// services de modules du système (ISysteme). Sur l'hôte Linux, le pont est
// réalisé par des appels directs : il est disponible.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plateforme/Plateforme.h"
#include "socle/Contexte.h"

// Une entrée de TableFonctions32 : cinq champs de 32 bits, rangés tels
// quels dans le bloc de mémoire globale. Bit 0 des masques : le dernier
// argument.
struct TFonction32 {
    std::uint32_t Module = 0;   // module 32 bits chargé pour elle
    std::uint32_t Adresse = 0;
    std::uint32_t MasquePointeurs = 0;   // arguments à traduire en adresse plate
    std::uint32_t MasqueFenetres = 0;    // descripteurs de fenêtre à convertir
    std::uint32_t NombreArguments = 0;   // 32 au plus
};
static_assert(sizeof(TFonction32) == 20);

inline constexpr std::int32_t PremiereAllocation32 = 10;   // entrées
inline constexpr std::int32_t Croissance32 = 10;

// L'état du pont pour tout le processus, tenu par TContextePont.
struct TPont32 {
    // Adresses des six services ; 0 : pas (encore) trouvé.
    std::uint32_t CallProc32W = 0;
    std::uint32_t FreeLibrary32W = 0;
    std::uint32_t LoadLibraryEx32W = 0;
    std::uint32_t GetProcAddress32W = 0;
    std::uint32_t GetLastError = 0;
    std::uint32_t GetCapture = 0;
    bool Demarre = false;             // une fois démarré, il ne l'est plus à nouveau
    bool GetCaptureCherche = false;   // cherché à son premier usage seulement

    // TableFonctions32 : un bloc de mémoire globale déplaçable, verrouillé
    // tant qu'il vit ; Table est son adresse verrouillée.
    std::uint16_t Bloc = 0;
    std::byte* Table = nullptr;
    std::int32_t Nombre = 0;
    std::int32_t Capacite = 0;
    TFonction32 Entree(std::int32_t indice) const;

    // Identifiants des quatre déclarations de PreparerFonctions32 ; avant
    // elles, la valeur d'échec de chacune.
    std::int32_t IdGetVersionEx = -2;
    std::int32_t IdGlobalMemoryStatus = -2;
    std::int32_t IdGetDriveType = -2;
    std::int32_t IdGetDiskFreeSpace = -6;
};

// Le contexte du pont et des couches du dessus : celui du socle, avec l'état
// du pont 32 bits, que le socle n'a pas à connaître.
struct TContextePont : TContexte {
    using TContexte::TContexte;

    // Décidé au démarrage, pour toute la durée du programme.
    bool Pont32Indisponible = false;
    // Créé par InitialiserPont32.
    std::shared_ptr<TPont32> Pont32;
};

// Au démarrage, avant tout le reste : un pont neuf, aucun service connu.
// La libération à la sortie revient à la fin du programme (main, ou la fin
// demandée par la question « Call32 »), qui appelle LibererPont32.
void InitialiserPont32(TContextePont& contexte);
// Les quatre déclarations, dans l'ordre ; décide Pont32Indisponible pour
// toute la durée du programme.
void PreparerFonctions32(TContextePont& contexte);

// Rend l'indice de la fonction dans la table, ou -1 - (nombre d'arguments)
// en cas d'échec ; un échec laisse Pont32Indisponible vrai. `arguments` :
// une lettre par argument dans l'ordre d'appel, « p » pointeur, « i »
// valeur, « w » fenêtre.
std::int32_t DeclarerFonction32(TContextePont& contexte, const std::string& nom32,
                                const std::string& module, const std::string& arguments);

// Appelle la fonction déclarée sous cet identifiant, arguments dans l'ordre
// d'appel. Un identifiant d'échec pose la question « Call32 » : « Non »
// termine le programme (code 1), « Oui » rend 0.
std::uint32_t AppelerFonction32(TContextePont& contexte, const std::vector<Argument32>& arguments,
                                std::int32_t identifiant);

// À la sortie : libère les modules de la dernière entrée à la première,
// puis la table. Un second appel ne trouve plus rien à libérer.
void LibererPont32(TContextePont& contexte);

// Fiche de GlobalMemoryStatus (32 octets).
struct MEMORYSTATUS {
    std::uint32_t dwLength = sizeof(MEMORYSTATUS);
    std::uint32_t dwMemoryLoad = 0;
    std::uint32_t dwTotalPhys = 0;
    std::uint32_t dwAvailPhys = 0;
    std::uint32_t dwTotalPageFile = 0;
    std::uint32_t dwAvailPageFile = 0;
    std::uint32_t dwTotalVirtual = 0;
    std::uint32_t dwAvailVirtual = 0;
};

// Les points d'entrée des fonctions déclarées, liés au répartiteur
// AppelerFonction32 par leur identifiant. Pont jamais préparé (une couche
// essayée sans démarrage) : rien n'est appelé, la fonction échoue (0).
std::uint32_t GetVersionEx(TContextePont& contexte, OSVERSIONINFO* info);
void GlobalMemoryStatus(TContextePont& contexte, MEMORYSTATUS* etat);
std::uint32_t GetDriveType(TContextePont& contexte, const char* racine);
std::uint32_t GetDiskFreeSpace(TContextePont& contexte, const char* racine,
                               std::uint32_t* secteursParCluster, std::uint32_t* octetsParSecteur,
                               std::uint32_t* clustersLibres, std::uint32_t* clustersTotal);

// « Windows 3.10 », « Windows 95 V4.0 (Build … » ; sur l'hôte, son nom.
std::string TexteVersionWindows(TContextePont& contexte);
// Vrai sous le nouveau shell (Windows 95, NT 4) : pas d'icônes de lancement.
bool NouveauShell(TContextePont& contexte);

inline constexpr const char* TexteErreurCall32 = "Error calling 32 bit function, continue?";
inline constexpr const char* TitreCall32 = "Call32";
