// Texte de la version de Windows et test du nouveau shell.
#include <string>

#include "pont/Pont32.h"
#include "socle/Textes.h"

namespace {
// GetVersionEx par le pont, la fiche à la taille qu'il attend (148).
bool LireVersionEx(TContextePont& contexte, OSVERSIONINFO& info) {
    info = OSVERSIONINFO{};
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
    return GetVersionEx(contexte, &info) != 0;
}

// Règle 16 bits : Windows 95 se montre en « 3.95 ».
bool MineurDe95(ISysteme& s) { return (s.GetVersion() >> 8) == 95; }
}   // namespace

std::string TexteVersionWindows(TContextePont& contexte) {
    ISysteme& s = contexte.P.Systeme();
    if (auto hote = s.NomSystemeHote()) return TexteCourt(*hote);

    const std::uint16_t v = s.GetVersion();
    std::string texte = "Windows " + std::to_string(v & 0xFF) + "." + std::to_string(v >> 8);
    OSVERSIONINFO info;
    // GetVersionEx en échec : le texte 16 bits reste seul.
    if (!contexte.Pont32Indisponible && LireVersionEx(contexte, info)) {
        switch (info.dwPlatformId) {
        case 0: texte += " + Win32s"; break;
        case 1: texte = "Windows 95"; break;
        case 2: texte = "Windows NT"; break;
        default: break;   // plate-forme inconnue : le texte 16 bits, puis les numéros
        }
        texte += " V" + std::to_string(static_cast<std::int16_t>(info.dwMajorVersion & 0xFFFF)) +
                 "." + std::to_string(static_cast<std::int32_t>(info.dwMinorVersion)) + " (Build " +
                 std::to_string(static_cast<std::int32_t>(info.dwBuildNumber)) + ")";
    }
    return TexteCourt(texte);
}

bool NouveauShell(TContextePont& contexte) {
    ISysteme& s = contexte.P.Systeme();
    if (auto icones = s.IconesDeLancement()) return !*icones;
    OSVERSIONINFO info;
    if (!contexte.Pont32Indisponible && LireVersionEx(contexte, info)) {
        switch (info.dwPlatformId) {
        case 0: return false;
        case 1: return true;
        case 2: return info.dwMajorVersion >= 4;
        default: break;
        }
    }
    // GetVersionEx en échec ou plate-forme inconnue : comme sans pont, la
    // version 16 bits décide (un système qu'on ne sait pas nommer est jugé
    // sur ce qu'il montre aux programmes 16 bits).
    return MineurDe95(s);
}
