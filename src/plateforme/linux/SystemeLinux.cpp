/*
 * Answers a program's library, memory and exit requests on Linux without loading any real DLL.
 * Loading a module or looking up a function only records its name in a table and returns a number
 * computed from its rank; calling that number turns it back into the name, which selects the host
 * code to run. A caller therefore goes through load, lookup and call in that order. Memory blocks
 * live apart, in a map keyed by 16-bit handles.
 */
#include "plateforme/linux/SystemeLinux.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "plateforme/linux/PlateformeLinux.h"

namespace {
constexpr std::uint16_t Kernel16 = 0x0117;
constexpr std::uint32_t BaseModules = 0x00400000, PasModules = 0x10000;
constexpr std::uint32_t BaseAdresses = 0x7F000010, PasAdresses = 0x10;

// Entries are only ever appended, so a rank, and the handle or address built on it, stays valid.
// The comparison is exact; callers normalise case beforehand if they want it ignored.
std::size_t Rang(std::vector<std::string>& table, const std::string& nom) {
    auto it = std::find(table.begin(), table.end(), nom);
    if (it == table.end()) it = table.insert(table.end(), nom);
    return static_cast<std::size_t>(it - table.begin());
}
}   // namespace

std::optional<std::string> SystemeLinux::NomSystemeHote() {
    utsname u{};
    if (uname(&u) != 0) return std::string("Linux");
    return std::string("Linux ") + u.release;
}

// Any other name gets 2, which GetProcAddress refuses because it differs from Kernel16.
std::uint16_t SystemeLinux::LoadLibrary(const std::string& module) {
    std::string m;
    for (unsigned char c : module) m += static_cast<char>(std::toupper(c));
    return m == "KERNEL" || m == "KERNEL.EXE" ? Kernel16 : 2;
}

std::uint32_t SystemeLinux::GetProcAddress(std::uint16_t module, const std::string& nom) {
    if (module != Kernel16) return 0;
    std::string n;
    for (unsigned char c : nom) n += static_cast<char>(std::toupper(c));
    const char* services[] = {"LOADLIBRARYEX32W", "GETPROCADDRESS32W", "FREELIBRARY32W",
                              "CALLPROC32W"};
    // The module goes in the high word: LOADLIBRARYEX32W gives 0x01170100, CALLPROC32W 0x01170130.
    for (std::uint32_t i = 0; i < 4; ++i)
        if (n == services[i]) return (std::uint32_t{Kernel16} << 16) | (0x100 + 0x10 * i);
    return 0;
}

// "USER32.DLL" and "user32" share one entry. The first module gets 0x00400000, the second
// 0x00410000.
std::uint32_t SystemeLinux::LoadLibraryEx32W(const std::string& module, std::uint32_t,
                                             std::uint32_t) {
    std::string m;
    for (unsigned char c : module) m += static_cast<char>(std::tolower(c));
    if (m.ends_with(".dll")) m.resize(m.size() - 4);
    return BaseModules + PasModules * static_cast<std::uint32_t>(Rang(modules_, m));
}

// Appels directs : toute fonction demandée existe, sous le nom demandé.
std::uint32_t SystemeLinux::GetProcAddress32W(std::uint32_t module, const std::string& nom) {
    // The module is only checked: names share one table, so the same function name has the same
    // address in every module.
    if (module < BaseModules || (module - BaseModules) / PasModules >= modules_.size()) return 0;
    return BaseAdresses + PasAdresses * static_cast<std::uint32_t>(Rang(noms_, nom));
}

// Nothing is removed, since that would shift the ranks behind handles already given out.
bool SystemeLinux::FreeLibrary32W(std::uint32_t module) {
    return module >= BaseModules && (module - BaseModules) / PasModules < modules_.size();
}

std::uint32_t SystemeLinux::CallProc32W(std::uint32_t adresse,
                                        const std::vector<Argument32>& arguments, std::uint32_t,
                                        std::uint32_t nombre) {
    // An address below the base wraps around here; the next test rejects it. 0x7F000020 gives rank
    // 1.
    const std::uint32_t rang = (adresse - BaseAdresses) / PasAdresses;
    if (adresse < BaseAdresses || rang >= noms_.size() || nombre != arguments.size()) return 0;
    return Appeler(noms_[rang], arguments);
}

// Ce qui a un équivalent sur l'hôte répond ; le reste échoue (0). La
// version ne se lit pas ainsi : l'hôte se nomme par NomSystemeHote.
std::uint32_t SystemeLinux::Appeler(const std::string& nom, const std::vector<Argument32>& a) {
    if (nom == "GetDiskFreeSpace" && a.size() == 5) {
        const char* racine = reinterpret_cast<const char*>(a[0]);
        // Drive 3 serves a null or unlettered root; "C:\" also gives 'C' - 'A' + 1 = 3.
        int lecteur = 3;
        if (racine && std::isalpha(static_cast<unsigned char>(racine[0])) && racine[1] == ':')
            lecteur = std::toupper(static_cast<unsigned char>(racine[0])) - 'A' + 1;
        std::optional<GeometrieDisque> g = p_.Disques().GetDiskFreeSpace(lecteur);
        if (!g) return 0;
        const std::int64_t valeurs[] = {g->SecteursParCluster, g->OctetsParSecteur,
                                        g->ClustersLibres, g->ClustersTotal};
        // Null outputs are skipped; larger counts are capped at 0xFFFFFFFF instead of wrapping.
        for (int i = 0; i < 4; ++i)
            if (auto* sortie = reinterpret_cast<std::uint32_t*>(a[1 + i]))
                *sortie = static_cast<std::uint32_t>(
                    std::clamp<std::int64_t>(valeurs[i], 0, 0xFFFFFFFF));
        return 1;
    }
    return 0;   // GetLastError, GetCapture : 0 ; les autres : échec
}

std::uint16_t SystemeLinux::GlobalAlloc(std::uint32_t octets) {
    const std::uint16_t bloc = prochainBloc_;
    prochainBloc_ = static_cast<std::uint16_t>(prochainBloc_ + 2);
    blocs_[bloc].resize(octets);
    return bloc;
}

// The handle survives resizing but the data may move, so a pointer from GlobalLock must be fetched
// again.
std::uint16_t SystemeLinux::GlobalReAlloc(std::uint16_t bloc, std::uint32_t octets) {
    auto it = blocs_.find(bloc);
    if (it == blocs_.end()) return 0;
    it->second.resize(octets);
    return bloc;
}

void* SystemeLinux::GlobalLock(std::uint16_t bloc) {
    auto it = blocs_.find(bloc);
    return it == blocs_.end() ? nullptr : it->second.data();
}

void SystemeLinux::TerminerProcessus(int code) {
    // Comme la fin de main : ce qui est écrit est vidé, rien n'est attendu.
    std::fflush(nullptr);
    // _exit skips the stdio flush and static destructors, hence the explicit fflush before it.
    _exit(code);
}
