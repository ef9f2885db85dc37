// Service ILanceur de l'hôte Linux : ShellExecute sans shell. Le programme
// est démarré par double fork et execve avec un vecteur d'arguments tiré
// des paramètres (découpage à la manière du shell, mais sans shell : `;`,
// `$` ou `*` arrivent tels quels). Un document (fichier non exécutable)
// s'ouvre par xdg-open. Le résultat est connu avant le retour : un tube
// fermé à l'exec rapporte l'échec de chdir ou d'execve. Pour le visualiseur
// par défaut du journal (xdg-open), le verdict de xdg-open est attendu un
// court instant : « rien n'ouvre ce fichier » se dit alors comme un échec.
//
// Enfants : l'intermédiaire se termine aussitôt et est attendu ici ; le
// programme, rattaché à init (ou au sous-moissonneur de la session), n'est
// jamais un zombie chez nous, et aucun gestionnaire de SIGCHLD n'est posé
// (celui de Qt reste intact). Un programme surveillé (LancerSurveille) est
// au contraire notre enfant direct : ProgrammesTermines le moissonne par
// waitpid(WNOHANG) sur son seul pid, sans fil ni gestionnaire de signal.
//
// État de la fenêtre : ni X11 ni Wayland n'offrent de moyen commun de
// demander à un autre programme d'ouvrir sa première fenêtre réduite ou
// agrandie ; le mode est accepté et le programme choisit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plateforme/Plateforme.h"

class PlateformeLinux;

class LanceurLinux : public ILanceur {
public:
    explicit LanceurLinux(PlateformeLinux&) {}

    int ShellExecute(const std::string& fichier, const std::optional<std::string>& parametres,
                     const std::optional<std::string>& repertoire, ModeFenetre mode) override;
    int LancerSurveille(const std::string& fichier, const std::optional<std::string>& parametres,
                        const std::optional<std::string>& repertoire, ModeFenetre mode,
                        const std::string& etiquette) override;
    std::vector<FinSurveillee> ProgrammesTermines() override;

private:
    struct Surveille {
        int Pid;
        std::string Etiquette;
        std::string Fichier;
    };
    // pid rendu seulement pour un programme surveillé parti.
    int Lancer(const std::string& fichier, const std::optional<std::string>& parametres,
               const std::optional<std::string>& repertoire, int* pid);
    std::vector<Surveille> surveilles_;
};

// Mots des paramètres : blancs séparateurs, '...' littéral, "..." avec \ devant
// " \ $ ` seulement, \ hors guillemets protège le caractère suivant. Un
// guillemet non fermé court jusqu'à la fin.
std::vector<std::string> DecouperParametres(const std::string& parametres);

// Code de sortie non nul de xdg-open -> code de ShellExecute : 2 fichier
// absent, 3 (rien pour l'ouvrir) « pas d'association » 31, autre 1.
int CodeSortieXdgOpen(int code);

// errno d'un échec de lancement -> code de ShellExecute (32 ou moins).
int CodeLancementErrno(int erreur);
