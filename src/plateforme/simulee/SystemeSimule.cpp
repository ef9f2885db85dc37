/*
 * Plays the 16-bit KERNEL, the bridge from 16-bit code to 32-bit modules, the Win32 functions
 * behind it and the global heap. Choisir decides which bridge services and exports exist. A 32-bit
 * call goes through LoadLibraryEx32W for a module handle, GetProcAddress32W for an address, then
 * CallProc32W, which decodes the address, logs the call and lets Appeler carry it out. Handles and
 * addresses encode ranks in modules_ and adresses_, whose entries must therefore stay in place.
 * Calling an absent service or passing malformed arguments throws, while ordinary failures return
 * 0.
 */
#include "plateforme/simulee/SystemeSimule.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

#include "plateforme/simulee/PlateformeSimulee.h"

namespace {
constexpr std::uint16_t Kernel16 = 0x0117;
// Handle = base + rank * step: the third module loaded gets 0x00420000. The base keeps 0 free to
// mean failure.
constexpr std::uint32_t BaseModules = 0x00400000, PasModules = 0x10000;
constexpr std::uint32_t BaseAdresses = 0x7F000010, PasAdresses = 0x10;

// Les quatre services du pont, dans l'ordre de leurs adresses dans KERNEL.
const char* const ServicesKernel[] = {"LOADLIBRARYEX32W", "GETPROCADDRESS32W", "FREELIBRARY32W",
                                      "CALLPROC32W"};

// Codes de GetLastError.
constexpr std::uint32_t ErreurFichierIntrouvable = 2, ErreurNonPrete = 21, ErreurNonRealisee = 120,
                        ErreurTampon = 122, ErreurFonctionAbsente = 127;

std::string Minuscules(const std::string& s) {
    std::string m;
    for (unsigned char c : s) m += static_cast<char>(std::tolower(c));
    return m;
}

std::string Majuscules(const std::string& s) {
    std::string m;
    for (unsigned char c : s) m += static_cast<char>(std::toupper(c));
    return m;
}

// « KERNEL32.DLL », « kernel32 » : même module.
std::string NomModule(const std::string& module) {
    std::string m = Minuscules(module);
    if (m.size() > 4 && m.compare(m.size() - 4, 4, ".dll") == 0) m.resize(m.size() - 4);
    return m;
}

// Fonctions que la machine réalise, sous leur nom de base.
bool Realisee(const std::string& nom) {
    return nom == "GetVersionEx" || nom == "GetDiskFreeSpace" || nom == "GetCapture" ||
           nom == "GetLastError";
}

// « _GetVersionEx@4 », « GetVersionExA » -> « GetVersionEx ».
std::string NomDeBase(std::string nom) {
    // "_GetVersionEx@4" loses its underscore, then everything from the last @.
    if (!nom.empty() && nom[0] == '_') {
        nom.erase(0, 1);
        std::size_t arobase = nom.rfind('@');
        if (arobase != std::string::npos) nom.resize(arobase);
    }
    // The final letter goes only if the rest is a function realised here: "GetVersionExW" is
    // shortened, "GetDriveTypeA" stays whole.
    if (!Realisee(nom) && nom.size() > 1 && (nom.back() == 'A' || nom.back() == 'W') &&
        Realisee(nom.substr(0, nom.size() - 1)))
        nom.pop_back();
    return nom;
}

// Ce qu'exportent les noyaux 32 bits de Windows 95 et NT (variantes ANSI
// et Unicode seulement pour les fonctions à texte, comme le vrai système).
std::map<std::string, std::set<std::string>> ExportsWin32() {
    return {
        {"kernel32",
         {"GetLastError", "GetVersionExA", "GetVersionExW", "GlobalMemoryStatus", "GetDriveTypeA",
          "GetDriveTypeW", "GetDiskFreeSpaceA", "GetDiskFreeSpaceW"}},
        {"user32", {"GetCapture"}},
    };
}

std::uint32_t Sature32(std::int64_t v) {
    // Clamped rather than truncated: a negative count gives 0 and 0x100000000 gives 0xFFFFFFFF,
    // not 0.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, 0xFFFFFFFF));
}
}   // namespace

// Choisir touches only this object's own fields, so it can run while the rest of the machine is
// still being built.
SystemeSimule::SystemeSimule(PlateformeSimulee& p) : p_(p) { Choisir(VersionSimulee::Windows310); }

// Replaces the version, the services and the exports, and clears NomHote and Icones. Loaded
// modules, addresses, global blocks and logs are kept, so a change of version in mid-run does not
// erase the history.
void SystemeSimule::Choisir(VersionSimulee version) {
    NomHote.reset();
    Icones.reset();
    if (version == VersionSimulee::Windows310) {
        // Major number in the low byte, minor in the high one: 0x03 and 0x0A read as 3.10.
        Version = 0x0A03;
        ServicesPont.clear();
        InfoEx.reset();
        Exports.clear();
        return;
    }
    ServicesPont = {std::begin(ServicesKernel), std::end(ServicesKernel)};
    Exports = ExportsWin32();
    switch (version) {
    case VersionSimulee::Windows95:
        // Les programmes 16 bits y voient « 3.95 » ; le numéro de
        // compilation porte la version dans son mot haut.
        Version = 0x5F03;
        InfoEx = InfoVersion{4, 0, 0x040003B6, 1};
        break;
    case VersionSimulee::NT351:
        // The same value as Windows 3.10: here a 16-bit program can tell the two apart only
        // through the bridge and InfoEx.
        Version = 0x0A03;
        InfoEx = InfoVersion{3, 51, 1057, 2};
        break;
    default:
        Version = 0x5F03;
        InfoEx = InfoVersion{4, 0, 1381, 2};
        break;
    }
}

std::uint16_t SystemeSimule::LoadLibrary(const std::string& module) {
    std::string m = Majuscules(module);
    if (m.size() > 4 && (m.ends_with(".EXE") || m.ends_with(".DLL"))) m.resize(m.size() - 4);
    // By the 16-bit convention a result below 32 is an error code, not a handle; Kernel16 lies
    // above that.
    if (m != "KERNEL") return 2;   // fichier introuvable
    ++ChargementsKernel;
    return Kernel16;
}

std::uint32_t SystemeSimule::GetProcAddress(std::uint16_t module, const std::string& nom) {
    if (module != Kernel16) return 0;
    const std::string n = Majuscules(nom);   // les noms 16 bits ignorent la casse
    // The address has the module in its high word and an offset set by rank in the low one:
    // GETPROCADDRESS32W, rank 1, gives 0x01170110. A service missing from ServicesPont gives 0
    // without shifting the others.
    for (std::uint32_t i = 0; i < std::size(ServicesKernel); ++i)
        if (n == ServicesKernel[i] && ServicesPont.count(n))
            return (std::uint32_t{Kernel16} << 16) | (0x100 + 0x10 * i);
    return 0;
}

void SystemeSimule::FreeLibrary(std::uint16_t module) {
    if (module == Kernel16) ++LiberationsKernel;
}

// Un service que KERNEL n'offre pas n'a pas d'adresse : l'appeler serait
// une faute du programme, que le test doit voir.
void SystemeSimule::ExigerService(const char* nom) const {
    if (!ServicesPont.count(nom))
        throw std::logic_error(std::string("service du pont appelé sans être offert : ") + nom);
}

std::uint32_t SystemeSimule::LoadLibraryEx32W(const std::string& module, std::uint32_t,
                                              std::uint32_t) {
    ExigerService("LOADLIBRARYEX32W");
    const std::string m = NomModule(module);
    if (!Exports.count(m)) {
        DerniereErreur = ErreurFichierIntrouvable;
        return 0;
    }
    auto it = std::find(modules_.begin(), modules_.end(), m);
    // A module loaded again finds its old rank and so gets the same handle; each load adds one
    // reference for FreeLibrary32W to give back.
    if (it == modules_.end()) it = modules_.insert(modules_.end(), m);
    ++ModulesCharges[m];
    return BaseModules + PasModules * static_cast<std::uint32_t>(it - modules_.begin());
}

std::uint32_t SystemeSimule::GetProcAddress32W(std::uint32_t module, const std::string& nom) {
    ExigerService("GETPROCADDRESS32W");
    // The subtraction is unsigned and wraps for a handle below the base. The rank means nothing
    // then, so the test below checks the base first and the bounds before indexing.
    const std::uint32_t rang = (module - BaseModules) / PasModules;
    // The last condition refuses a handle whose module has been released as many times as it was
    // loaded.
    if (module < BaseModules || (module - BaseModules) % PasModules || rang >= modules_.size() ||
        ModulesCharges[modules_[rang]] == 0)
        return 0;
    const std::string& m = modules_[rang];
    // Les noms 32 bits distinguent la casse.
    if (!Exports[m].count(nom)) {
        DerniereErreur = ErreurFonctionAbsente;
        return 0;
    }
    auto it = std::find_if(adresses_.begin(), adresses_.end(),
                           [&](const Exporte& e) { return e.Module == m && e.Nom == nom; });
    // Asking again for the same name in the same module returns the same address.
    if (it == adresses_.end()) it = adresses_.insert(adresses_.end(), Exporte{m, nom});
    return BaseAdresses + PasAdresses * static_cast<std::uint32_t>(it - adresses_.begin());
}

bool SystemeSimule::FreeLibrary32W(std::uint32_t module) {
    ExigerService("FREELIBRARY32W");
    const std::uint32_t rang = (module - BaseModules) / PasModules;
    if (module < BaseModules || rang >= modules_.size()) return false;
    int& references = ModulesCharges[modules_[rang]];
    if (references == 0) return false;
    --references;
    // Every successful release is noted, even when references remain.
    Liberations.push_back(modules_[rang]);
    return true;
}

std::uint32_t SystemeSimule::CallProc32W(std::uint32_t adresse,
                                         const std::vector<Argument32>& arguments,
                                         std::uint32_t masquePointeurs, std::uint32_t nombre) {
    ExigerService("CALLPROC32W");
    const std::uint32_t rang = (adresse - BaseAdresses) / PasAdresses;
    // An address that GetProcAddress32W did not hand out is refused here, before it can index
    // adresses_.
    if (adresse < BaseAdresses || (adresse - BaseAdresses) % PasAdresses ||
        rang >= adresses_.size())
        throw std::logic_error("appel 32 bits à une adresse inconnue");
    if (nombre != arguments.size())
        throw std::logic_error("appel 32 bits : nombre d'arguments faux");
    const Exporte f = adresses_[rang];
    // Logged before it is carried out, so a call that Appeler rejects by throwing still appears in
    // Appels32.
    Appels32.push_back(Appel32{f.Module, f.Nom, arguments, masquePointeurs});
    return Appeler(f, arguments, masquePointeurs);
}

std::uint32_t SystemeSimule::Appeler(const Exporte& f, const std::vector<Argument32>& a,
                                     std::uint32_t masque) {
    const std::string nom = NomDeBase(f.Nom);
    // Un pointeur non traduit, ou un argument de trop, ferait lire n'importe
    // quoi à la vraie fonction : ici, une faute visible.
    auto exiger = [&](std::size_t n, std::uint32_t pointeurs) {
        if (a.size() != n || masque != pointeurs)
            throw std::logic_error("appel 32 bits mal formé : " + f.Nom);
    };
    if (nom == "GetVersionEx") {
        exiger(1, 1);
        auto* info = reinterpret_cast<OSVERSIONINFO*>(a[0]);
        // The caller must fill in the structure size before the call, as Win32 requires; otherwise
        // nothing is written.
        if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) {
            DerniereErreur = ErreurTampon;
            return 0;
        }
        // Choisir leaves InfoEx empty for Windows 3.10, so this is met when services and exports
        // are set up by hand without a version.
        if (!InfoEx) {
            DerniereErreur = ErreurNonRealisee;
            return 0;
        }
        info->dwMajorVersion = InfoEx->MajorVersion;
        info->dwMinorVersion = InfoEx->MinorVersion;
        info->dwBuildNumber = InfoEx->BuildNumber;
        info->dwPlatformId = InfoEx->PlatformId;
        std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
        return 1;
    }
    if (nom == "GetDiskFreeSpace") {
        // One mask bit per argument: 0x1F is five bits, for the root and the four outputs, all
        // pointers.
        exiger(5, 0x1F);
        const char* racine = reinterpret_cast<const char*>(a[0]);
        // Pas de racine : l'unité courante, C.
        int lecteur = 3;
        // "c:\" gives 'C' - 'A' + 1 = 3. The second character is read only once the first is known
        // to be a letter, so an empty string is not overrun; it keeps drive 3, like any root
        // without a letter and colon.
        if (racine && std::isalpha(static_cast<unsigned char>(racine[0])) && racine[1] == ':')
            lecteur = std::toupper(static_cast<unsigned char>(racine[0])) - 'A' + 1;
        std::optional<GeometrieDisque> g = p_.disquesSimules.GetDiskFreeSpace(lecteur);
        if (!g) {
            DerniereErreur = ErreurNonPrete;
            return 0;
        }
        const std::int64_t valeurs[] = {g->SecteursParCluster, g->OctetsParSecteur,
                                        g->ClustersLibres, g->ClustersTotal};
        // Outputs a[1] to a[4] follow the order of valeurs; a null output is skipped.
        for (int i = 0; i < 4; ++i)
            if (auto* sortie = reinterpret_cast<std::uint32_t*>(a[1 + i]))
                *sortie = Sature32(valeurs[i]);
        return 1;
    }
    if (nom == "GetCapture") {
        exiger(0, 0);
        // Translates the 16-bit window handle into its 32-bit counterpart; no capture, or a window
        // not listed, gives 0.
        auto it = Fenetres.find(Capture);
        return it == Fenetres.end() ? 0 : it->second;
    }
    if (nom == "GetLastError") {
        exiger(0, 0);
        // Successful calls do not reset the code, so it says something only right after a failure.
        return DerniereErreur;
    }
    // Reached by functions that are exported but not realised, such as GlobalMemoryStatus.
    DerniereErreur = ErreurNonRealisee;
    return 0;
}

std::uint16_t SystemeSimule::SetCapture(std::uint16_t fenetre) {
    const std::uint16_t avant = Capture;
    Capture = fenetre;
    return avant;
}

std::uint32_t SystemeSimule::OctetsGlobaux() const {
    std::uint64_t total = 0;
    for (const auto& [bloc, octets] : blocs_) total += octets.size();
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(total, 0xFFFFFFFF));
}

std::uint16_t SystemeSimule::GlobalAlloc(std::uint32_t octets) {
    // Added in 64 bits: in 32, a huge request would wrap round and pass under the limit. No limit
    // set means no refusal.
    if (LimiteMemoireGlobale && std::uint64_t{OctetsGlobaux()} + octets > *LimiteMemoireGlobale)
        return 0;
    const std::uint16_t bloc = prochainBloc_;
    prochainBloc_ = static_cast<std::uint16_t>(prochainBloc_ + 2);
    // resize fills the new block with zeros.
    blocs_[bloc].resize(octets);
    return bloc;
}

std::uint16_t SystemeSimule::GlobalReAlloc(std::uint16_t bloc, std::uint32_t octets) {
    auto it = blocs_.find(bloc);
    if (it == blocs_.end()) return 0;
    // The block's old size is taken off first: with a limit of 100 and 80 in use, 30 of them here,
    // growing to 50 makes exactly 100 and passes. A refusal leaves the block and its address as
    // they were.
    if (LimiteMemoireGlobale &&
        std::uint64_t{OctetsGlobaux()} - it->second.size() + octets > *LimiteMemoireGlobale)
        return 0;
    // Le bloc déménage : une adresse prise avant ne vaut plus.
    std::vector<std::byte> neuf(octets);
    std::copy_n(it->second.begin(), std::min<std::size_t>(octets, it->second.size()), neuf.begin());
    // The new buffer was allocated while the old one still existed, so the address really changes;
    // resizing in place could hide the use of a stale pointer.
    it->second.swap(neuf);
    return bloc;
}

// The pointer holds until the block is reallocated or freed; allocating other blocks does not move
// it. An unknown handle gives null.
void* SystemeSimule::GlobalLock(std::uint16_t bloc) {
    auto it = blocs_.find(bloc);
    return it == blocs_.end() ? nullptr : it->second.data();
}

void SystemeSimule::GlobalUnlock(std::uint16_t) {}

void SystemeSimule::GlobalFree(std::uint16_t bloc) { blocs_.erase(bloc); }

// One missing service is enough to make the bridge unavailable.
bool SystemeSimule::PontDisponible() {
    return std::all_of(std::begin(ServicesKernel), std::end(ServicesKernel),
                       [&](const char* s) { return ServicesPont.count(s) != 0; });
}

// A base name counts all its variants, so "GetVersionEx" includes calls to GetVersionExA and
// GetVersionExW, while "GetVersionExA" counts only itself.
int SystemeSimule::Appels(const std::string& nom) const {
    return static_cast<int>(std::count_if(Appels32.begin(), Appels32.end(), [&](const Appel32& a) {
        return a.Nom == nom || NomDeBase(a.Nom) == nom;
    }));
}

std::string SystemeSimule::NomALAdresse(std::uint32_t adresse) const {
    const std::uint32_t rang = (adresse - BaseAdresses) / PasAdresses;
    // The same decoding as in CallProc32W, but an unknown address gives an empty name instead of
    // throwing.
    if (adresse < BaseAdresses || (adresse - BaseAdresses) % PasAdresses ||
        rang >= adresses_.size())
        return {};
    return adresses_[rang].Nom;
}
