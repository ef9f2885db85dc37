// Icônes de lancement, côté cœur : lancer le programme d'une icône, rendre
// le clavier au tableau de bord, et les trois commandes du menu d'outils
// (repositionner, aligner sur la grille du bureau, enregistrer). Les
// fenêtres sont vues par IFenetreIcone (socle/Vues.h).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "plateforme/Plateforme.h"

#include "config/Enregistrements.h"

struct TEtat;

// Ce que les icônes demandent au tableau de bord (réalisé par sa fenêtre).
class ITableauIcones {
public:
    virtual ~ITableauIcones() = default;
    virtual bool TableauVisible() = 0;
    virtual void DonnerFocusTableau() = 0;
    // Taille de l'écran en pixels logiques.
    virtual TailleEcran Ecran() = 0;
};

inline constexpr int MargeGrille = 21;   // marge gauche des colonnes de la grille

struct EspacementIcones {
    int H = 75;
    int V = 72;
};

struct PositionIcone {
    int X = 0;
    int Y = 0;
    bool operator==(const PositionIcone&) const = default;
};

// EspacementHorizontal et EspacementVertical, ou ceux du bureau (win.ini
// [Desktop] IconSpacing et IconVerticalSpacing) quand ils valent 0. Un
// espacement 0 lu dans win.ini prend la valeur par défaut : la grille ne
// divise jamais par zéro.
EspacementIcones Espacements(TEtat& etat);

// (distance / pas) arrondi à l'entier le plus proche, moitiés vers le pair.
int ArrondiPair(int distance, int pas);

// Case de la grille la plus proche d'un coin (gauche, haut) : colonne
// comptée depuis la gauche (division tronquée), rangée depuis le bas.
PositionIcone PositionAlignee(int gauche, int haut, int hauteurEcran, EspacementIcones e);

// Première case de la grille qu'aucune place occupée ne prend : rangées
// depuis le bas, colonnes depuis la gauche dans chaque rangée. Une place
// occupée prend la case où l'alignement la mettrait.
PositionIcone CaseLibre(const std::vector<PositionIcone>& occupees, TailleEcran ecran,
                        EspacementIcones e);

// Lance le programme de l'icône de cette fenêtre (trouvée à son index) ; un
// refus est montré tout de suite (texte de TexteEchecLancement), sans note
// au journal.
void LancerIcone(TEtat& etat, ITableauIcones& tableau, IFenetreIcone& fenetre);

// Demande d'ouverture d'une fenêtre d'icône (double clic, Entrée) : lance,
// puis rend le clavier au tableau ; la fenêtre ne s'ouvre jamais.
void OuvrirIcone(TEtat& etat, ITableauIcones& tableau, IFenetreIcone& fenetre);

// Crochet de l'application, pour un événement destiné à cette fenêtre
// d'icône : une icône active rend le clavier au tableau de bord visible
// (ancien shell).
void AppMessage(const ListeIcones& icones, bool nouveauShell, ITableauIcones& tableau,
                const IFenetreIcone* destinataire);

// Étape des icônes de la montrée du tableau de bord (ancien shell) :
// quand IconesModifiees, les anciennes fenêtres détruites, toutes avant la
// première neuve, puis celles faites par `creer` pour toutes les icônes,
// posées à (X, Y) quand les deux sont positifs ou nuls ; sinon les fenêtres
// existantes redeviennent actives.
using FabriqueFenetreIcone =
    std::function<std::unique_ptr<IFenetreIcone>(const TIcone& icone, int index)>;
void MontrerFenetresIcones(ListeIcones& icones, bool iconesModifiees,
                           const FabriqueFenetreIcone& creer);

// Commandes du menu d'outils (Aligner : sur la grille de ces espacements).
void PositionnerMenuClick(ListeIcones& icones, ITableauIcones& tableau);
void AlignerMenuClick(ListeIcones& icones, EspacementIcones e, ITableauIcones& tableau);
void EnregistrerMenuClick(TEtat& etat);
