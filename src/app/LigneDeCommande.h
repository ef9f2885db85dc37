// Ligne de commande de moniplex, lue avant la moindre fenêtre (« --help »
// n'a pas besoin d'écran). Sans argument, le tableau de bord démarre comme
// toujours ; les options de Qt (-platform xcb, -style fusion…) lui restent.
#pragma once

#include <string>
#include <vector>

enum class ActionLigne { Lancer, Aide, Version, Erreur };

struct ResultatLigne {
    ActionLigne Action = ActionLigne::Lancer;
    std::string Texte;   // aide ou version (sortie standard), erreur (sortie d'erreur)
    int Code = 0;        // code de sortie quand le programme ne démarre pas
};

// Version du programme, celle du projet dans CMake.
const char* VersionMoniplex();

// `arguments` : argv sans le nom du programme ; `versionQt` : qVersion().
// Lue de gauche à droite : la première aide, version ou erreur l'emporte.
ResultatLigne LireLigneDeCommande(const std::vector<std::string>& arguments,
                                  const std::string& versionQt);

inline constexpr int CodeErreurLigne = 2;
