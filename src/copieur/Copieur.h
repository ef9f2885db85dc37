// Le copieur des sauvegardes sans archiveur : copie l'arbre de la source
// dans la destination (chemins relatifs et dates de modification gardés),
// selon les attributs choisis, tout ou seulement ce qui a changé.
//
// Il ne supprime rien, n'écrit que sous la destination (répertoires ouverts
// sans suivre les liens), ne suit aucun lien symbolique de la source (les
// liens sont ignorés), écrit chaque fichier sans nom (ou, à défaut, sous un
// nom temporaire) puis le renomme : une copie interrompue, même tuée, ne
// laisse jamais de fichier partiel.
//
// Ce qui est copié est jugé sur l'objet ouvert (sans attente : un tube mis
// à la place d'un fichier n'est jamais attendu), la source et la destination
// sont comparées par identité (une destination qui est la source est
// refusée), et la descente garde quelques descripteurs quelle que soit la
// profondeur, sans jamais former de chemin complet.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace AttributCopie {
constexpr unsigned LectureSeule = 1;   // pas de droit d'écriture du propriétaire
constexpr unsigned Cache = 2;          // nom commençant par « . »
constexpr unsigned Systeme = 4;        // fichier d'un autre propriétaire
constexpr unsigned Archive = 32;       // sans équivalent : accepté
}   // namespace AttributCopie

struct OptionsCopie {
    std::string Source;
    std::string Destination;
    unsigned Attributs = 33;
    bool Totale = false;
    // Essais : appelé après chaque bloc écrit (chemin relatif) ; vrai
    // interrompt la copie de ce fichier.
    std::function<bool(const std::string& relatif)> Interrompre;
    // Essais : appelé entre l'examen d'une entrée et son ouverture, pour y
    // glisser un changement au pire moment.
    std::function<void(const std::string& relatif)> AvantOuverture;
};

struct BilanCopie {
    int Copies = 0;
    int Inchanges = 0;                 // déjà à jour (copie des modifiés)
    std::vector<std::string> Echecs;   // un texte français par échec
};

BilanCopie CopierArbre(const OptionsCopie& options);

// Le programme : source destination attributs totale(0|1). Rend le code de
// sortie (0 tout copié, 1 au moins un échec, 2 arguments incorrects) et
// écrit les échecs dans `erreurs`.
int ExecuterCopieur(const std::vector<std::string>& arguments, std::ostream& erreurs);
