/*
 * Lets 16-bit code call 32-bit functions through the services exported by KERNEL.
 * DeclarerFonction32 starts the bridge when first needed, resolves a function and appends its
 * record to a table in global memory; the record's index is the identifier that AppelerFonction32
 * expects. PreparerFonctions32 must run before the wrappers at the end, since they use the
 * identifiers it stores. LibererPont32 gives back the modules and the table, after which old
 * identifiers count as failures.
 */
#include "pont/Pont32.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

#include "socle/BoiteMessage.h"

// The table is raw bytes in a global block, so the record is copied out. The index is not checked
// here: callers must keep it between 0 and Nombre - 1.
TFonction32 TPont32::Entree(std::int32_t indice) const {
    TFonction32 f;
    std::memcpy(&f, Table + sizeof(TFonction32) * static_cast<std::size_t>(indice), sizeof f);
    return f;
}

namespace {

TPont32& Pont(TContextePont& contexte) {
    if (!contexte.Pont32) contexte.Pont32 = std::make_shared<TPont32>();
    return *contexte.Pont32;
}

template <class T>
Argument32 Adresse(T* pointeur) {
    return reinterpret_cast<Argument32>(pointeur);
}

// Les quatre services de KERNEL, puis GetLastError de kernel32 : le pont ne
// compte pour démarré que si les cinq sont là.
bool DemarrerPont(ISysteme& s, TPont32& pont) {
    const std::uint16_t kernel = s.LoadLibrary("KERNEL");
    // 16-bit LoadLibrary reports errors as values below 32, so only higher ones are module
    // handles.
    if (kernel < 32) return false;
    pont.CallProc32W = s.GetProcAddress(kernel, "CALLPROC32W");
    pont.FreeLibrary32W = s.GetProcAddress(kernel, "FREELIBRARY32W");
    pont.LoadLibraryEx32W = s.GetProcAddress(kernel, "LOADLIBRARYEX32W");
    pont.GetProcAddress32W = s.GetProcAddress(kernel, "GETPROCADDRESS32W");
    s.FreeLibrary(kernel);
    // These three services are needed to reach GetLastError, so they are tested before use;
    // CallProc32W is only checked in the final result.
    if (pont.FreeLibrary32W && pont.LoadLibraryEx32W && pont.GetProcAddress32W) {
        if (const std::uint32_t kernel32 = s.LoadLibraryEx32W("kernel32", 0, 0)) {
            pont.GetLastError = s.GetProcAddress32W(kernel32, "GetLastError");
            s.FreeLibrary32W(kernel32);
        }
    }
    return pont.CallProc32W && pont.FreeLibrary32W && pont.LoadLibraryEx32W &&
           pont.GetProcAddress32W && pont.GetLastError;
}

// Dix entrées de plus (dix d'abord) ; faux si la mémoire manque, la table
// restant alors telle qu'elle était.
bool Agrandir(ISysteme& s, TPont32& pont) {
    const std::int32_t capacite = pont.Capacite + (pont.Bloc ? Croissance32 : PremiereAllocation32);
    const auto octets = static_cast<std::uint32_t>(capacite * sizeof(TFonction32));
    if (!pont.Bloc) {
        const std::uint16_t bloc = s.GlobalAlloc(octets);
        if (!bloc) return false;
        auto* table = static_cast<std::byte*>(s.GlobalLock(bloc));
        // The bridge records the block only once it is locked, so a failure here leaves Bloc at 0
        // and the next attempt allocates afresh.
        if (!table) {
            s.GlobalFree(bloc);
            return false;
        }
        pont.Bloc = bloc;
        pont.Table = table;
    } else {
        // Déverrouillé, le bloc peut déménager : son adresse se reprend.
        s.GlobalUnlock(pont.Bloc);
        const std::uint16_t bloc = s.GlobalReAlloc(pont.Bloc, octets);
        if (bloc) pont.Bloc = bloc;
        // The lock is retaken even when the reallocation failed: the old block still holds the
        // records, but it was unlocked above and its address must be fetched again. Capacite then
        // keeps its old value.
        pont.Table = static_cast<std::byte*>(s.GlobalLock(pont.Bloc));
        if (!bloc) return false;
    }
    pont.Capacite = capacite;
    return true;
}

// Le nom tel quel, puis décoré (« _Nom@4n »), puis sa variante ANSI (« NomA »).
std::uint32_t Chercher(ISysteme& s, std::uint32_t module, const std::string& nom, std::size_t n) {
    // For GetDiskFreeSpace with 5 arguments, the names tried are GetDiskFreeSpace,
    // _GetDiskFreeSpace@20 and GetDiskFreeSpaceA. Names too long for a variant skip that variant.
    if (const std::uint32_t a = s.GetProcAddress32W(module, nom)) return a;
    if (nom.size() < 122) {
        if (const std::uint32_t a = s.GetProcAddress32W(module,
                                                        "_" + nom + "@" + std::to_string(4 * n)))
            return a;
    }
    if (nom.size() < 126) return s.GetProcAddress32W(module, nom + "A");
    return 0;
}

// Descripteur 16 bits d'une fenêtre -> celui de la même fenêtre en 32 bits :
// la fenêtre prend la capture le temps que GetCapture (32 bits) la nomme,
// puis la capture revient à qui l'avait.
Argument32 ConvertirFenetre(ISysteme& s, TPont32& pont, Argument32 argument) {
    // Zero and values wider than 16 bits cannot be 16-bit window handles, so they pass through
    // unchanged.
    if (argument == 0 || argument > 0xFFFF) return argument;
    const auto fenetre = static_cast<std::uint16_t>(argument);
    if (!s.IsWindow(fenetre)) return argument;
    if (!pont.GetCaptureCherche) {
        // Set before the search, so that a failed lookup is not repeated at each call; handles
        // then go through unconverted.
        pont.GetCaptureCherche = true;
        if (const std::uint32_t user32 = s.LoadLibraryEx32W("user32", 0, 0)) {
            pont.GetCapture = s.GetProcAddress32W(user32, "GetCapture");
            s.FreeLibrary32W(user32);
        }
    }
    if (!pont.GetCapture) return argument;
    const std::uint16_t avant = s.SetCapture(fenetre);
    const std::uint32_t fenetre32 = s.CallProc32W(pont.GetCapture, {}, 0, 0);
    if (avant) s.SetCapture(avant);
    else s.ReleaseCapture();
    return fenetre32 ? fenetre32 : argument;
}

}   // namespace

void InitialiserPont32(TContextePont& contexte) {
    contexte.Pont32 = std::make_shared<TPont32>();
    contexte.Pont32Indisponible = false;
}

std::int32_t DeclarerFonction32(TContextePont& contexte, const std::string& nom32,
                                const std::string& module, const std::string& arguments) {
    TPont32& pont = Pont(contexte);
    ISysteme& s = contexte.P.Systeme();
    const bool avant = contexte.Pont32Indisponible;
    // The flag is raised in advance so that every early return leaves it set. Success restores the
    // previous value rather than false, so one failed declaration stays visible after later ones
    // succeed.
    contexte.Pont32Indisponible = true;
    const std::size_t n = arguments.size();
    // The failure value encodes the argument count: no argument gives -1, "ppppp" gives -6. It is
    // negative whatever the count, so it cannot be taken for an index.
    const std::int32_t echec = -1 - static_cast<std::int32_t>(std::min<std::size_t>(
                                        n, std::numeric_limits<std::int32_t>::max() - 1));

    if (!pont.Demarre) {
        if (!DemarrerPont(s, pont)) return echec;
        pont.Demarre = true;
    }
    if (pont.Nombre == pont.Capacite && !Agrandir(s, pont)) return echec;
    // The masks describe one argument per bit and CallProc32W takes a 32-bit mask, so 32 arguments
    // is the limit.
    if (n > 32) return echec;

    TFonction32 f;
    for (char lettre : arguments) {
        // Shifting before each letter puts the last argument in bit 0: "piw" gives a pointer mask
        // of 4 and a window mask of 1.
        f.MasquePointeurs <<= 1;
        f.MasqueFenetres <<= 1;
        if (lettre == 'p') f.MasquePointeurs |= 1;
        else if (lettre == 'w') f.MasqueFenetres |= 1;
        else if (lettre != 'i') return echec;
    }
    f.NombreArguments = static_cast<std::uint32_t>(n);
    f.Module = s.LoadLibraryEx32W(module, 0, 0);
    if (!f.Module) return echec;
    f.Adresse = Chercher(s, f.Module, nom32, n);
    if (!f.Adresse) {
        // On failure the module reference is dropped at once; on success the record keeps it until
        // LibererPont32.
        s.FreeLibrary32W(f.Module);
        return echec;
    }

    std::memcpy(pont.Table + sizeof(TFonction32) * static_cast<std::size_t>(pont.Nombre), &f,
                sizeof f);
    const std::int32_t indice = pont.Nombre++;
    contexte.Pont32Indisponible = avant;
    return indice;
}

void PreparerFonctions32(TContextePont& contexte) {
    // Les points d'entrée sont liés au répartiteur à la compilation : il
    // reste à déclarer les fonctions et à garder leurs identifiants.
    TPont32& pont = Pont(contexte);
    pont.IdGetVersionEx = DeclarerFonction32(contexte, "GetVersionEx", "kernel32", "p");
    pont.IdGlobalMemoryStatus = DeclarerFonction32(contexte, "GlobalMemoryStatus", "kernel32", "p");
    pont.IdGetDriveType = DeclarerFonction32(contexte, "GetDriveType", "kernel32", "p");
    pont.IdGetDiskFreeSpace = DeclarerFonction32(contexte, "GetDiskFreeSpace", "kernel32", "ppppp");
}

std::uint32_t AppelerFonction32(TContextePont& contexte, const std::vector<Argument32>& arguments,
                                std::int32_t identifiant) {
    TPont32* pont = contexte.Pont32.get();
    // Un identifiant hors de la table (pont déjà libéré) vaut un échec.
    if (identifiant < 0 || !pont || identifiant >= pont->Nombre) {
        const int bouton = BoiteMessage(contexte, TexteErreurCall32, TitreCall32,
                                        Boite::OuiNon | Boite::IconeQuestion, 0);
        if (bouton == Bouton::Non) {
            // Comme tout arrêt du programme, la sortie libère d'abord le pont.
            LibererPont32(contexte);
            contexte.P.Systeme().TerminerProcessus(1);
        }
        // Reached after any answer, and also after Non if TerminerProcessus returns, as it does on
        // the simulated system.
        return 0;
    }
    const TFonction32 f = pont->Entree(identifiant);
    if (arguments.size() != f.NombreArguments)
        throw std::logic_error("fonction 32 bits appelée avec un nombre d'arguments faux");
    ISysteme& s = contexte.P.Systeme();
    if (f.MasqueFenetres == 0)
        return s.CallProc32W(f.Adresse, arguments, f.MasquePointeurs, f.NombreArguments);
    std::vector<Argument32> convertis = arguments;
    // Argument i matches bit size - 1 - i, the order built at declaration: of three arguments, the
    // first is bit 2 and the last bit 0.
    for (std::size_t i = 0; i < convertis.size(); ++i)
        if (f.MasqueFenetres & (1u << (convertis.size() - 1 - i)))
            convertis[i] = ConvertirFenetre(s, *pont, convertis[i]);
    return s.CallProc32W(f.Adresse, convertis, f.MasquePointeurs, f.NombreArguments);
}

void LibererPont32(TContextePont& contexte) {
    TPont32* pont = contexte.Pont32.get();
    if (!pont) return;
    ISysteme& s = contexte.P.Systeme();
    // This must come before the block is freed, because the module handles are read from the
    // table. Each record holds its own reference, so a module declared four times is released four
    // times.
    for (std::int32_t i = pont->Nombre - 1; i >= 0; --i) s.FreeLibrary32W(pont->Entree(i).Module);
    if (pont->Bloc) {
        s.GlobalUnlock(pont->Bloc);
        s.GlobalFree(pont->Bloc);
    }
    // With Nombre at 0, old identifiers fail the range check and a second release finds nothing to
    // free. Demarre stays set, so a later declaration reuses the service addresses and allocates a
    // new table.
    pont->Bloc = 0;
    pont->Table = nullptr;
    pont->Nombre = 0;
    pont->Capacite = 0;
}

std::uint32_t GetVersionEx(TContextePont& contexte, OSVERSIONINFO* info) {
    // This covers only a context with no bridge at all; when the bridge exists but the declaration
    // failed, AppelerFonction32 asks the user.
    if (!contexte.Pont32) return 0;
    return AppelerFonction32(contexte, {Adresse(info)}, contexte.Pont32->IdGetVersionEx);
}

void GlobalMemoryStatus(TContextePont& contexte, MEMORYSTATUS* etat) {
    // Without a bridge the structure is left as the caller prepared it, and no result reports
    // this.
    if (!contexte.Pont32) return;
    AppelerFonction32(contexte, {Adresse(etat)}, contexte.Pont32->IdGlobalMemoryStatus);
}

std::uint32_t GetDriveType(TContextePont& contexte, const char* racine) {
    if (!contexte.Pont32) return 0;
    return AppelerFonction32(contexte, {Adresse(racine)}, contexte.Pont32->IdGetDriveType);
}

std::uint32_t GetDiskFreeSpace(TContextePont& contexte, const char* racine,
                               std::uint32_t* secteursParCluster, std::uint32_t* octetsParSecteur,
                               std::uint32_t* clustersLibres, std::uint32_t* clustersTotal) {
    if (!contexte.Pont32) return 0;
    // The five pointers must match the "ppppp" declaration in number, otherwise AppelerFonction32
    // throws std::logic_error.
    return AppelerFonction32(
        contexte,
        {Adresse(racine), Adresse(secteursParCluster), Adresse(octetsParSecteur),
         Adresse(clustersLibres), Adresse(clustersTotal)},
        contexte.Pont32->IdGetDiskFreeSpace);
}
