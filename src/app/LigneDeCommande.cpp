/*
 * Sorts the command line into four outcomes: start the dashboard, show help, show the version or
 * report an error. Arguments are read from left to right, and the first help, version or error
 * ends the reading at once. Options meant for Qt are recognised by name and skipped, together with
 * their value when they take one, so that they do not count as unknown. Nothing is printed here:
 * the text and exit code go back to the caller in a ResultatLigne.
 */
#include "app/LigneDeCommande.h"

#include <array>
#include <string_view>

#ifndef MONIPLEX_VERSION
#error "MONIPLEX_VERSION : la version du projet, posée par CMake"
#endif

namespace {

// Comme « --version » des outils GNU : la licence et l'absence de garantie.
constexpr const char* TexteLicence =
    "Logiciel libre sous licence GNU GPL, version 3 ou ultérieure "
    "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
    "Vous êtes libre de le modifier et de le redistribuer. Il n'y a AUCUNE GARANTIE,\n"
    "dans la mesure de ce que permet la loi.\n";

// Options que QApplication lit elle-même (sous « -x » comme « --x ») ;
// celles de la première liste prennent la valeur qui suit.
constexpr std::array<std::string_view, 16> OptionsQtAValeur = {"platform",
                                                               "platformpluginpath",
                                                               "platformtheme",
                                                               "plugin",
                                                               "qwindowgeometry",
                                                               "geometry",
                                                               "qwindowicon",
                                                               "icon",
                                                               "qwindowtitle",
                                                               "title",
                                                               "session",
                                                               "style",
                                                               "stylesheet",
                                                               "display",
                                                               "name",
                                                               "visual"};
// Names are listed without their dashes, as the parser strips them before searching. A name placed
// in the wrong list would make the parser swallow the next argument or reject a legitimate value.
constexpr std::array<std::string_view, 7> OptionsQtSeules = {
    "reverse", "testability", "widgetcount", "nograb", "dograb", "qdevel", "qdebug"};
// Formes « -nom=valeur » acceptées par Qt.
constexpr std::array<std::string_view, 3> OptionsQtEgal = {
    "style=", "stylesheet=", "qmljsdebugger="};

template <std::size_t N>
bool Parmi(const std::array<std::string_view, N>& liste, std::string_view nom) {
    for (std::string_view o : liste)
        if (o == nom) return true;
    return false;
}

template <std::size_t N>
bool CommenceParUn(const std::array<std::string_view, N>& liste, std::string_view nom) {
    // The value after the equals sign must not be empty: "style=fusion" matches, while "style="
    // alone does not and ends up as an unknown option. substr shortens itself when the name is
    // shorter than the prefix, so no length check is needed first.
    for (std::string_view o : liste)
        if (nom.substr(0, o.size()) == o && nom.size() > o.size()) return true;
    return false;
}

// This text is written by hand, so an option added to LireLigneDeCommande has to be added here
// too.
std::string TexteAide() {
    return "Usage : moniplex [OPTION]...\n"
           "Petit tableau de bord du bureau : date et heure, mémoire libre, ressources\n"
           "et espace libre des disques sous des jauges colorées, alertes quand une\n"
           "ressource baisse, agenda de messages, de lancements et de sauvegardes.\n"
           "\n"
           "  -h, --help       affiche cette aide et quitte\n"
           "      --version    affiche la version et quitte\n"
           "\n"
           "Les options de Qt (-platform xcb, -style fusion, -display :0…) sont\n"
           "transmises à Qt. Sans option, le tableau de bord démarre.\n"
           "\n"
           "Réglages : $XDG_CONFIG_HOME/moniplex/Moniplex.ini (par défaut\n"
           "~/.config/moniplex/Moniplex.ini).\n"
           "Variable MONIPLEX_SIMULATION : fichier de scénario d'une machine Windows\n"
           "simulée, sur laquelle le programme tourne au lieu de la machine Linux.\n"
           "\n"
           "Voir moniplex(1) et moniplex-copie(1).\n";
}

ResultatLigne Erreur(const std::string& message) {
    return {ActionLigne::Erreur,
            "moniplex : " + message + "\nEssayez « moniplex --help » pour en savoir plus.\n",
            CodeErreurLigne};
}

}   // namespace

const char* VersionMoniplex() { return MONIPLEX_VERSION; }

ResultatLigne LireLigneDeCommande(const std::vector<std::string>& arguments,
                                  const std::string& versionQt) {
    bool finDesOptions = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // No positional argument is accepted, so an empty string, a lone "-" or any word without a
        // dash is an error. After "--" everything is refused, even "--help" or a second "--".
        if (finDesOptions || a.empty() || a[0] != '-' || a == "-")
            return Erreur("argument inattendu « " + a + " »");
        // Must be tested before the dashes are stripped, since "--" would leave an empty name and
        // be reported as unknown.
        if (a == "--") {
            finDesOptions = true;
            continue;
        }
        // Returning here leaves the rest unread: "--help --foo" shows the help, whereas "--foo
        // --help" reports the unknown option.
        if (a == "-h" || a == "--help") return {ActionLigne::Aide, TexteAide(), 0};
        if (a == "--version")
            return {ActionLigne::Version,
                    std::string("Moniplex ") + VersionMoniplex() + "\nQt " + versionQt + "\n" +
                        TexteLicence,
                    0};
        // Qt lit « --platform » comme « -platform ».
        std::string_view nom(a);
        // The view points into the argument itself without copying it; only the name loses its
        // dashes, so error messages still quote what the user typed.
        nom.remove_prefix(a.compare(0, 2, "--") == 0 ? 2 : 1);
        if (Parmi(OptionsQtSeules, nom) || CommenceParUn(OptionsQtEgal, nom)) continue;
        if (Parmi(OptionsQtAValeur, nom)) {
            // The value is the next argument, so an option in last position has none. In
            // "-platform xcb", i moves past "xcb".
            if (i + 1 == arguments.size())
                return Erreur("l'option « " + a + " » demande une valeur");
            // The value is skipped without being examined: in "-title --help", "--help" is taken
            // as the title and no help is shown.
            ++i;
            continue;
        }
        return Erreur("option inconnue « " + a + " »");
    }
    // The default result means start the dashboard, with no text and code 0. It is reached with no
    // arguments, or when they were all Qt options or a final "--".
    return {};
}
