/*
 * Derives the host's directories from environment variables, and the program's own directory from
 * the kernel's link to the running executable. An unset variable or a failed link read has a
 * fallback, and nothing is created or checked on disk here.
 */
#include <unistd.h>
#include <cstdlib>

#include "plateforme/linux/PlateformeLinux.h"

namespace {
std::string Variable(const char* nom) {
    const char* v = std::getenv(nom);
    return (v && *v) ? std::string(v) : std::string();
}

// $VAR, sinon $HOME/defaut (règle XDG : une valeur relative est ignorée).
std::string RepertoireXdg(const char* variable, const char* defaut) {
    // With the variable unset and HOME=/h, the default ".config" gives /h/.config.
    std::string v = Variable(variable);
    if (!v.empty() && v[0] == '/') return v;
    std::string maison = Variable("HOME");
    if (maison.empty()) maison = "/tmp";
    return maison + "/" + defaut;
}

std::string RepertoireDeLExecutable() {
    char chemin[4096];
    ssize_t n = readlink("/proc/self/exe", chemin, sizeof chemin - 1);
    if (n <= 0) return ".";
    // readlink writes no terminating zero, so the length must come from n.
    std::string s(chemin, static_cast<std::size_t>(n));
    auto pos = s.rfind('/');
    return pos == std::string::npos ? std::string(".") : s.substr(0, pos);
}
}   // namespace

CheminsLinux CheminsLinux::DepuisEnvironnement() {
    CheminsLinux c;
    c.RepertoireWindows = RepertoireXdg("XDG_CONFIG_HOME", ".config") + "/moniplex";
    c.RepertoireEtat = RepertoireXdg("XDG_STATE_HOME", ".local/state") + "/moniplex";
    c.RepertoireDonnees = RepertoireXdg("XDG_DATA_HOME", ".local/share") + "/moniplex";
    // Used as it stands, with no subdirectory added, unlike the three above.
    std::string execution = Variable("XDG_RUNTIME_DIR");
    c.RepertoireExecution = (!execution.empty() && execution[0] == '/') ? execution
                                                                        : std::string("/tmp");
    c.RepertoireExecutable = RepertoireDeLExecutable();
    return c;
}
