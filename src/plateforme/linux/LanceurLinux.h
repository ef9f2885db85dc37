// Service ILanceur de l'hôte Linux : ShellExecute sans shell. Les
// paramètres sont découpés en mots comme une ligne de commande Windows
// (DecouperParametres : une apostrophe est une lettre) et passés à execve
// tels quels. Un document (fichier non exécutable) s'ouvre par xdg-open.
// Pour le visualiseur par défaut du journal (xdg-open), le verdict de
// xdg-open est attendu un court instant : « rien n'ouvre ce fichier » se dit
// alors comme un échec.
//
// Aucun chemin donné par l'utilisateur n'est touché par ce processus : la
// recherche du programme (PATH, nom Windows repris en minuscules, xdg-open),
// le chdir et l'execve se font dans l'enfant du lancement, qui ne fait que
// des appels système sur un plan calculé avant le fork. Il rend compte par
// un tube fermé à l'exec ; sans réponse dans le délai (un montage mort), le
// lancement est abandonné : l'enfant est tué sans être attendu (pris dans
// le noyau, il ne meurt qu'une fois relâché) et ramassé plus tard.
//
// Enfants : pour ShellExecute, un intermédiaire crée le programme, rend son
// pid et se termine aussitôt ; le programme, rattaché à init (ou au
// sous-moissonneur de la session), n'est jamais un zombie chez nous, et
// aucun gestionnaire de SIGCHLD n'est posé. Un programme surveillé
// (LancerSurveille) est au contraire notre enfant direct : ProgrammesTermines
// le moissonne par waitpid(WNOHANG) et lit sa sortie d'erreur, prise dans un
// tube jamais attendu.
//
// État de la fenêtre : ni X11 ni Wayland n'offrent de moyen commun de
// demander à un autre programme d'ouvrir sa première fenêtre réduite ou
// agrandie ; le mode est accepté et le programme choisit.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "plateforme/Plateforme.h"
#include "plateforme/commun/LigneCommande.h"
#include "plateforme/linux/SondeDistante.h"

class PlateformeLinux;

class LanceurLinux : public ILanceur {
public:
    explicit LanceurLinux(PlateformeLinux&) {}
    ~LanceurLinux() override;
    LanceurLinux(const LanceurLinux&) = delete;
    LanceurLinux& operator=(const LanceurLinux&) = delete;

    int ShellExecute(const std::string& fichier, const std::optional<std::string>& parametres,
                     const std::optional<std::string>& repertoire, ModeFenetre mode) override;
    int LancerSurveille(const std::string& fichier, const std::optional<std::string>& parametres,
                        const std::optional<std::string>& repertoire, ModeFenetre mode,
                        const std::string& etiquette) override;
    std::vector<FinSurveillee> ProgrammesTermines() override;
    bool SurveillesEnCours() override { return !surveilles_.empty(); }
    EchecLancement DernierEchec() override { return dernierEchec_; }

    // Attente de la réponse de l'enfant (tests).
    void DefinirDelai(std::chrono::milliseconds delai) { delai_ = delai; }
    // Enfants abandonnés pas encore ramassés (tests).
    std::size_t Abandonnes() const { return fossoyeur_.Nombre(); }

    // Borne de la sortie d'erreur gardée d'un programme surveillé.
    static constexpr std::size_t ErreursGardees = 8192;

private:
    struct Surveille {
        int Pid;
        std::string Etiquette;
        std::string Fichier;
        int Erreurs = -1;   // notre bout du tube de sa sortie d'erreur
        std::string Texte;
        std::size_t Lignes = 0;
        bool LigneEntamee = false;   // un caractère non blanc depuis la fin de ligne
    };
    // pid et tube d'erreurs rendus seulement pour un programme surveillé parti.
    int Lancer(const std::string& fichier, const std::optional<std::string>& parametres,
               const std::optional<std::string>& repertoire, Surveille* surveille);
    static void Vider(Surveille& s);

    std::vector<Surveille> surveilles_;
    Fossoyeur fossoyeur_;
    std::chrono::milliseconds delai_{500};
    EchecLancement dernierEchec_;
};

// Code de sortie non nul de xdg-open -> code de ShellExecute : 2 fichier
// absent, 3 (rien pour l'ouvrir) « pas d'association » 31, autre 1.
int CodeSortieXdgOpen(int code);

// errno d'un échec de lancement -> code de ShellExecute (32 ou moins).
int CodeLancementErrno(int erreur);
