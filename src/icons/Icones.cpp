/*
 * Launches the program behind a desktop icon window, hands the keyboard back to the dashboard, and
 * lays icon windows out on a grid whose rows count up from the bottom of the screen. A window is
 * tied to its record in the icon list by its index, which the launch path checks before use. X and
 * Y in that record hold the stored position, and a negative value means none is set. Aligning
 * changes them in memory, while saving first copies the live window positions and then writes the
 * records out.
 */
#include "icons/Icones.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>

#include "config/Etat.h"
#include "config/Sauvegarde.h"
#include "pont/Pont32.h"
#include "socle/BoiteMessage.h"
#include "socle/TextesLancement.h"
#include "socle/Vues.h"

namespace {

constexpr int EspacementHorizontalBureau = 75;
constexpr int EspacementVerticalBureau = 72;

// Un espacement lu dans win.ini : 0 (ou illisible) donne celui par défaut.
int EspacementBureau(IProfils& p, const char* cle, int defaut) {
    const std::uint32_t v = p.GetProfileInt("Desktop", cle, defaut);
    // The upper bound keeps the cast to int in range, so a value read here is a divisor between 1
    // and 32767.
    if (v == 0 || v > 32767) return defaut;
    return static_cast<int>(v);
}

// Saturates instead of wrapping: 40000 becomes 32767, not -25536.
std::int16_t Court(int v) {
    return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

// Le clavier au tableau de bord, s'il est là pour le prendre.
void RendreFocus(ITableauIcones& tableau) {
    if (tableau.TableauVisible()) tableau.DonnerFocusTableau();
}

// Ties the hourglass to a scope, so the normal cursor returns even if the launch throws.
struct Sablier {
    IInterfaceUtilisateur& iu;
    explicit Sablier(IInterfaceUtilisateur& i) : iu(i) { iu.CurseurSablier(); }
    ~Sablier() { iu.CurseurNormal(); }
};

}   // namespace

// Each axis is decided alone, and win.ini is read only for an axis configured as 0.
EspacementIcones Espacements(TEtat& etat) {
    EspacementIcones e;
    const TConfig& c = etat.Config;
    e.H = c.EspacementHorizontal != 0
              ? c.EspacementHorizontal
              : EspacementBureau(etat.P.Profils(), "IconSpacing", EspacementHorizontalBureau);
    e.V = c.EspacementVertical != 0
              ? c.EspacementVertical
              : EspacementBureau(etat.P.Profils(), "IconVerticalSpacing", EspacementVerticalBureau);
    return e;
}

// The step must be positive. With 72, -30 first gives q = 0 and r = -30, corrected to q = -1 and r
// = 42, then rounds up to 0.
int ArrondiPair(int distance, int pas) {
    // Division par défaut (vers -inf), reste dans [0, pas).
    int q = distance / pas;
    int r = distance % pas;
    if (r < 0) {
        --q;
        r += pas;
    }
    // On a tie only an odd quotient moves up: with 72, both 108 (1.5) and 180 (2.5) give 2.
    if (2 * r > pas || (2 * r == pas && q % 2 != 0)) ++q;
    return q;
}

// With 75 by 72 steps on a 768-pixel-high screen, (100, 500) falls in column 1 and row 268 / 72,
// rounded to 4, so it lands at (96, 480).
PositionIcone PositionAlignee(int gauche, int haut, int hauteurEcran, EspacementIcones e) {
    const int colonne = gauche / e.H;   // tronquée vers zéro
    const int rangee = ArrondiPair(hauteurEcran - haut, e.V);
    return {colonne * e.H + MargeGrille, hauteurEcran - rangee * e.V};
}

PositionIcone CaseLibre(const std::vector<PositionIcone>& occupees, TailleEcran ecran,
                        EspacementIcones e) {
    // Cells are computed with the same formulas as PositionAlignee; the two must change together,
    // or a taken cell would look free.
    std::set<std::pair<int, int>> prises;   // (rangée, colonne)
    for (const PositionIcone& o : occupees)
        prises.insert({ArrondiPair(ecran.Hauteur - o.Y, e.V), o.X / e.H});
    const int colonnes = std::max(1, (ecran.Largeur - MargeGrille) / e.H);
    const int rangees = std::max(1, ecran.Hauteur / e.V);
    // Rows start at 1 because row 0 would have its top on the bottom edge of the screen. On an
    // empty 800 by 600 desktop with default steps, the first cell is (21, 528).
    for (int rangee = 1; rangee <= rangees; ++rangee)
        for (int colonne = 0; colonne < colonnes; ++colonne)
            if (!prises.count({rangee, colonne}))
                return {colonne * e.H + MargeGrille, ecran.Hauteur - rangee * e.V};
    // Bureau plein : la première case, par-dessus.
    return {MargeGrille, ecran.Hauteur - e.V};
}

void LancerIcone(TEtat& etat, ITableauIcones& tableau, IFenetreIcone& fenetre) {
    const int index = fenetre.Index();
    // A window whose index no longer matches a record launches nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= etat.Icones.size()) return;
    const TIcone& icone = *etat.Icones[static_cast<std::size_t>(index)];
    if (icone.X >= 0 && icone.Y >= 0) fenetre.PlacerEtMontrer(icone.X, icone.Y);
    fenetre.Repeindre();
    RendreFocus(tableau);
    int code = 0;
    {
        // The inner block ends before the message box, so the box appears with the normal cursor.
        Sablier sablier(etat.IU);
        code = etat.P.Lanceur().ShellExecute(icone.Ligne.value_or(""), icone.Param, icone.Rep,
                                             ModeFenetre::Normal);
    }
    // ShellExecute reports success only above 32; 2, for instance, means file not found.
    if (code <= 32)
        BoiteMessage(etat, TexteEchecLancement(etat, code), etat.TitreProgramme,
                     Boite::OK | Boite::IconeExclamation, 0);
}

void OuvrirIcone(TEtat& etat, ITableauIcones& tableau, IFenetreIcone& fenetre) {
    LancerIcone(etat, tableau, fenetre);
    // Also covers the early return of LancerIcone, which leaves the focus untouched.
    if (fenetre.EstActive()) RendreFocus(tableau);
}

void AppMessage(const ListeIcones& icones, bool nouveauShell, ITableauIcones& tableau,
                const IFenetreIcone* destinataire) {
    if (!destinataire || !tableau.TableauVisible() || nouveauShell) return;
    for (const auto& icone : icones) {
        // Matching is by address; a record without a window cannot match, since a null target was
        // refused above.
        if (icone->Fenetre.get() != destinataire) continue;
        if (icone->Fenetre->EstActive()) tableau.DonnerFocusTableau();
        return;
    }
}

void MontrerFenetresIcones(ListeIcones& icones, bool iconesModifiees,
                           const FabriqueFenetreIcone& creer) {
    // Une neuve se range hors des places des autres : les anciennes partent d'abord.
    if (iconesModifiees)
        for (const auto& icone : icones) icone->Fenetre.reset();
    for (std::size_t i = 0; i < icones.size(); ++i) {
        TIcone& icone = *icones[i];
        if (iconesModifiees) {
            // The position in the list becomes the window's index, which LancerIcone later uses to
            // find the record.
            if (creer) icone.Fenetre = creer(icone, static_cast<int>(i));
            if (!icone.Fenetre) continue;
            if (icone.X > -1 && icone.Y > -1) icone.Fenetre->PlacerEtMontrer(icone.X, icone.Y);
            icone.Fenetre->Repeindre();
        } else if (icone.Fenetre) {
            icone.Fenetre->Activer(true);
        }
    }
}

void PositionnerMenuClick(ListeIcones& icones, ITableauIcones& tableau) {
    for (const auto& icone : icones) {
        IFenetreIcone* f = icone->Fenetre.get();
        if (!f) continue;
        // Each axis falls back separately: X = -1 and Y = 200 keeps the current left edge and
        // moves the top to 200. The record itself is not changed.
        const int x = icone->X < 0 ? f->Gauche() : icone->X;
        const int y = icone->Y < 0 ? f->Haut() : icone->Y;
        f->PlacerEtMontrer(x, y);
        f->Repeindre();
        tableau.DonnerFocusTableau();
    }
}

void AlignerMenuClick(ListeIcones& icones, EspacementIcones e, ITableauIcones& tableau) {
    const int hauteur = tableau.Ecran().Hauteur;
    for (const auto& icone : icones) {
        IFenetreIcone* f = icone->Fenetre.get();
        if (!f) continue;
        const PositionIcone p = PositionAlignee(f->Gauche(), f->Haut(), hauteur, e);
        // En mémoire seulement : le fichier attend la commande d'enregistrement.
        icone->X = Court(p.X);
        icone->Y = Court(p.Y);
        // Placed from the clamped values, so the window and its record agree.
        f->PlacerEtMontrer(icone->X, icone->Y);
        f->Repeindre();
        tableau.DonnerFocusTableau();
    }
}

void EnregistrerMenuClick(TEtat& etat) {
    // Sous le nouveau shell, les sections des icônes du fichier restent telles quelles.
    if (NouveauShell(etat)) return;
    for (const auto& icone : etat.Icones) {
        // An icon without a window keeps its stored position and is still part of the list when it
        // is written.
        if (!icone->Fenetre) continue;
        icone->X = Court(icone->Fenetre->Gauche());
        icone->Y = Court(icone->Fenetre->Haut());
    }
    EcrireIcones(etat);
}
