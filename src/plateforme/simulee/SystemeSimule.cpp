#include "plateforme/simulee/SystemeSimule.h"

#include <cctype>

namespace {
// « KERNEL32.DLL », « kernel32 » : même module.
std::string NomModule(const std::string& module) {
    std::string m;
    for (unsigned char c : module) m += static_cast<char>(std::tolower(c));
    if (m.size() > 4 && m.compare(m.size() - 4, 4, ".dll") == 0) m.resize(m.size() - 4);
    return m;
}

// Ce qu'exportent les noyaux 32 bits de Windows 95 et NT (variantes ANSI
// seulement pour les fonctions à texte, comme le vrai système).
std::map<std::string, std::set<std::string>> ExportsWin32() {
    return {
        {"kernel32",
         {"GetLastError", "GetVersionExA", "GetVersionExW", "GlobalMemoryStatus",
          "GetDriveTypeA", "GetDriveTypeW", "GetDiskFreeSpaceA", "GetDiskFreeSpaceW"}},
        {"user32", {"GetCapture"}},
    };
}
}  // namespace

SystemeSimule::SystemeSimule(PlateformeSimulee&) { Choisir(VersionSimulee::Windows310); }

void SystemeSimule::Choisir(VersionSimulee version) {
    NomHote.reset();
    Icones.reset();
    switch (version) {
    case VersionSimulee::Windows310:
        Version = 0x0A03;
        Pont = false;
        InfoEx.reset();
        Exports.clear();
        break;
    case VersionSimulee::Windows95:
        // Les programmes 16 bits y voient « 3.95 » ; le numéro de
        // compilation porte la version dans son mot haut.
        Version = 0x5F03;
        Pont = true;
        InfoEx = InfoVersion{4, 0, 0x040003B6, 1};
        Exports = ExportsWin32();
        break;
    case VersionSimulee::NT351:
        Version = 0x0A03;
        Pont = true;
        InfoEx = InfoVersion{3, 51, 1057, 2};
        Exports = ExportsWin32();
        break;
    case VersionSimulee::NT40:
        Version = 0x5F03;
        Pont = true;
        InfoEx = InfoVersion{4, 0, 1381, 2};
        Exports = ExportsWin32();
        break;
    }
}

bool SystemeSimule::Exporte(const std::string& module, const std::string& nom) {
    if (!Pont) return false;
    auto it = Exports.find(NomModule(module));
    return it != Exports.end() && it->second.count(nom) != 0;
}

std::optional<InfoVersion> SystemeSimule::GetVersionEx() {
    ++AppelsGetVersionEx;
    if (!Pont) return std::nullopt;
    return InfoEx;
}
