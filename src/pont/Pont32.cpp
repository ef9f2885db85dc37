#include "pont/Pont32.h"

#include <algorithm>

#include "socle/Contexte.h"
#include "socle/Textes.h"

void InitialiserPont32(TContexte& etat) {
    // Rien n'est chargé avant la première déclaration : il n'y a rien à
    // libérer à la sortie hors de la table, qui vit le temps de la préparation.
    etat.Pont32Indisponible = false;
}

namespace {
bool DemarrerPont(Plateforme& p) {
    ISysteme& s = p.Systeme();
    return s.PontDisponible() && s.Exporte("kernel32", "GetLastError");
}

// Nom tel quel, puis décoré (« _Nom@4n »), puis variante ANSI (« NomA »).
std::string Chercher(ISysteme& s, const std::string& module, const std::string& nom, int n) {
    if (s.Exporte(module, nom)) return nom;
    if (nom.size() < 122) {
        std::string decore = "_" + nom + "@" + std::to_string(4 * n);
        if (s.Exporte(module, decore)) return decore;
    }
    if (nom.size() < 126 && s.Exporte(module, nom + "A")) return nom + "A";
    return {};
}
}  // namespace

std::int32_t DeclarerFonction32(TContexte& etat, TablePont32& table, const std::string& nom32,
                                const std::string& module, const std::string& arguments) {
    const bool avant = etat.Pont32Indisponible;
    etat.Pont32Indisponible = true;
    const int n = static_cast<int>(std::min<std::size_t>(arguments.size(), 1000));
    const std::int32_t echec = -1 - n;

    if (!table.Demarre) {
        if (!DemarrerPont(etat.P)) return echec;
        table.Demarre = true;
    }
    if (n > 32) return echec;
    TFonction32 f;
    for (char c : arguments) {
        f.MasquePointeurs <<= 1;
        f.MasqueFenetres <<= 1;
        if (c == 'p') f.MasquePointeurs |= 1;
        else if (c == 'w') f.MasqueFenetres |= 1;
        else if (c != 'i') return echec;
    }
    f.NomTrouve = Chercher(etat.P.Systeme(), module, nom32, n);
    if (f.NomTrouve.empty()) return echec;
    f.Module = module;
    f.NombreArguments = n;
    table.Fonctions.push_back(f);
    etat.Pont32Indisponible = avant;
    return static_cast<std::int32_t>(table.Fonctions.size() - 1);
}

void PreparerFonctions32(TContexte& etat) {
    TablePont32 table;
    DeclarerFonction32(etat, table, "GetVersionEx", "kernel32", "p");
    DeclarerFonction32(etat, table, "GlobalMemoryStatus", "kernel32", "p");
    DeclarerFonction32(etat, table, "GetDriveType", "kernel32", "p");
    DeclarerFonction32(etat, table, "GetDiskFreeSpace", "kernel32", "ppppp");
}

std::string TexteVersionWindows(TContexte& etat) {
    ISysteme& s = etat.P.Systeme();
    if (auto hote = s.NomSystemeHote()) return TexteCourt(*hote);

    const std::uint16_t v = s.GetVersion();
    std::string texte = "Windows " + std::to_string(v & 0xFF) + "." + std::to_string(v >> 8);
    if (!etat.Pont32Indisponible) {
        if (auto info = s.GetVersionEx()) {
            switch (info->PlatformId) {
            case 0: texte += " + Win32s"; break;
            case 1: texte = "Windows 95"; break;
            case 2: texte = "Windows NT"; break;
            default: break;
            }
            texte += " V" + std::to_string(static_cast<std::int16_t>(info->MajorVersion & 0xFFFF)) +
                     "." + std::to_string(static_cast<std::int32_t>(info->MinorVersion)) +
                     " (Build " + std::to_string(static_cast<std::int32_t>(info->BuildNumber)) + ")";
        }
    }
    return TexteCourt(texte);
}

bool NouveauShell(TContexte& etat) {
    ISysteme& s = etat.P.Systeme();
    if (auto icones = s.IconesDeLancement()) return !*icones;
    if (!etat.Pont32Indisponible) {
        if (auto info = s.GetVersionEx()) {
            switch (info->PlatformId) {
            case 0: return false;
            case 1: return true;
            case 2: return info->MajorVersion >= 4;
            default: break;  // plate-forme inconnue : la règle 16 bits
            }
        }
    }
    return (s.GetVersion() >> 8) == 95;
}
