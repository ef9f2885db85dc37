// Les applications installées d'un bureau Linux : leurs entrées .desktop
// (groupe [Desktop Entry]) lues en texte, sans Qt ni système ; qui lit les
// fichiers passe leur texte ici.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TEntreeBureau {
    std::string Id;           // nom du fichier sous applications/, « / » devenu « - »
    std::string Fichier;      // chemin du fichier .desktop
    std::string Nom;          // Name[fr_FR], Name[fr] ou Name
    std::string Icone;        // Icon : un nom du thème ou un chemin
    std::string Repertoire;   // Path, peut être vide
    std::vector<std::string> Commande;   // Exec découpé, codes de champ ôtés
    bool Montree = false;                // Type=Application, ni NoDisplay ni Hidden
};

// Le groupe [Desktop Entry] d'un texte ; rien sans ce groupe, sans nom ou
// sans commande. Une entrée cachée est rendue (Montree faux) : elle masque
// celle du même identifiant dans les dossiers suivants.
std::optional<TEntreeBureau> AnalyserEntreeBureau(std::string_view texte);

// Exec : échappements de la valeur (\s \n \t \r \\), puis mots séparés par
// des blancs, groupés par des guillemets doubles (\" \` \$ \\ dedans) ;
// les codes %f %F %u %U %i %c %k (et les anciens %d %D %n %N %v %m) sont
// ôtés, « %% » est « % ». Rien si les guillemets ne se ferment pas.
std::optional<std::vector<std::string>> DecouperExec(std::string_view exec);

// Les dossiers applications/, du plus fort au plus faible :
// $XDG_DATA_HOME (défaut ~/.local/share) puis chaque $XDG_DATA_DIRS
// (défaut /usr/local/share:/usr/share). Une variable vide vaut son défaut.
std::vector<std::string> DossiersApplications(const char* xdgDataHome, const char* home,
                                              const char* xdgDataDirs);

// Les entrées lues (identifiant, entrée) dans l'ordre des dossiers : le
// premier identifiant gagne ; restent les entrées montrées, triées par nom.
std::vector<TEntreeBureau> EntreesMontrees(std::vector<TEntreeBureau> lues);

// Des mots en ligne de commande de Windows (celle des paramètres) : un mot
// vide ou à blanc entre guillemets, un guillemet écrit \" .
std::string LigneDeMots(const std::vector<std::string>& mots, std::size_t premier = 0);
