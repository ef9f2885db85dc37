/*
 * Edits the working list of launch icons, TempIcone, together with the list rows and the icon
 * windows that show it. A row number in IconList is also the index in TempIcone, so additions and
 * removals must keep both in step. Selecting a row loads the property fields, and leaving a field
 * stores its text in the selected icon. Icons lacking a name or a command line are dropped when a
 * row is clicked or an icon is added. Windows, file choice and image bytes are reached through the
 * functions of TCouturesIcones, each tested before it is called.
 */
#include "dialogs/OngletIcones.h"

#include "config/Etat.h"
#include "dialogs/OngletGeneral.h"
#include "socle/InterfaceUtilisateur.h"
#include "socle/Vues.h"

namespace {

using TImage = TValeursOptions::TImageIcone;

void ActiverProprietes(TValeursOptions& c, bool actif) {
    for (TZone* z : {&c.NomIconeBox, &c.LigneIconeBox, &c.ParamIconeBox, &c.RepIconeBox})
        z->Actif = actif;
    c.ParcourirIconeCmdActif = c.IconeCmdActif = c.GarderCmdActif = actif;
}

// An absent text and an empty one count alike as missing.
bool SansTexte(const TexteOuAucun& t) { return !t || t->empty(); }

// L'icône de la ligne choisie, aucune sans sélection.
TIcone* Choisie(TDialogueOptions& d) {
    // The pointer returned belongs to TempIcone and is valid only until that entry is removed.
    // Nullptr covers a missing working list, no selection and a row beyond the list.
    const TListe& l = d.C.IconList;
    if (!d.TempIcone || !l.ASelection() || std::size_t(l.Selection) >= d.TempIcone->size())
        return nullptr;
    return (*d.TempIcone)[std::size_t(l.Selection)].get();
}

void Detruire(const TCouturesIcones& k, TIcone& icone) {
    if (icone.Fenetre && k.DetruireFenetre) k.DetruireFenetre(icone.Fenetre);
    // Clearing the pointer makes a second call harmless and keeps the icon from pointing at a
    // destroyed window.
    icone.Fenetre = nullptr;
}

// Ôte l'icône `i` de la liste de travail et sa ligne ; la sélection suit
// sa ligne, ou disparaît avec elle.
void Oter(TDialogueOptions& d, const TCouturesIcones& k, std::size_t i) {
    TListe& l = d.C.IconList;
    // The window goes first, while the icon that holds its pointer still exists.
    Detruire(k, *(*d.TempIcone)[i]);
    d.TempIcone->erase(d.TempIcone->begin() + std::ptrdiff_t(i));
    if (i < l.Lignes.size()) l.Lignes.erase(l.Lignes.begin() + std::ptrdiff_t(i));
    // With row 2 selected, removing row 0 moves the selection to 1, still on the same icon;
    // removing row 2 itself leaves -1.
    if (l.Selection == int(i)) l.Selection = -1;
    else if (l.Selection > int(i)) --l.Selection;
    // The fields are switched off even if another row stays selected; IconListClick and
    // AjouterIconeCmdClick switch them on again afterwards.
    ActiverProprietes(d.C, false);
}

// Toutes les icônes sans nom ou sans ligne de commande partent, fenêtre comprise.
void OterIncompletes(TDialogueOptions& d, const TCouturesIcones& k) {
    if (!d.TempIcone) return;
    // Going from the end to the start means that erasing an entry shifts only entries already
    // visited. The decrement inside the test lets the unsigned index stop after 0 without
    // wrapping.
    for (std::size_t i = d.TempIcone->size(); i-- > 0;) {
        const TIcone& icone = *(*d.TempIcone)[i];
        if (SansTexte(icone.Nom) || SansTexte(icone.Ligne)) Oter(d, k, i);
    }
}

// Coupe un chemin à son dernier séparateur (« \ » ou « / »).
std::size_t FinRepertoire(const std::string& chemin) { return chemin.find_last_of("\\/"); }

}   // namespace

std::string NomIconeGardee(const std::string& fichierIcone) {
    // Directories are cut off first, so a dot in a directory name is not taken for an extension.
    // "C:\ICONS\APP.V2.DLL" gives "APP.V2.ICO": only the last extension goes. A dot in first
    // position is kept as part of the name.
    const std::size_t fin = FinRepertoire(fichierIcone);
    std::string nom = fin == std::string::npos ? fichierIcone : fichierIcone.substr(fin + 1);
    const std::size_t point = nom.find_last_of('.');
    if (point != std::string::npos && point > 0) nom.erase(point);
    return nom + ".ICO";
}

void IconListClick(TDialogueOptions& d, TEtat& etat, const TCouturesIcones& k) {
    // Pruning comes before the selection is read because it can move it: if row 3 is clicked while
    // row 1 is incomplete, the same icon is then found at row 2. If the clicked icon is itself
    // incomplete, it disappears and nothing is loaded.
    OterIncompletes(d, k);
    TIcone* icone = Choisie(d);
    if (!icone) return;
    TValeursOptions& c = d.C;
    ActiverProprietes(c, true);
    c.NomIconeBox.Texte = icone->Nom.value_or("");
    c.LigneIconeBox.Texte = icone->Ligne.value_or("");
    c.ParamIconeBox.Texte = icone->Param.value_or("");
    c.RepIconeBox.Texte = icone->Rep.value_or("");
    c.Image = {TImage::DuFichier, icone->FichierIcone.value_or("")};
    etat.IconesModifiees = true;
}

// Only the list row follows the typing; the icon's name and the window caption wait for
// NomIconeBoxExit.
void NomIconeBoxChange(TDialogueOptions& d) {
    TListe& l = d.C.IconList;
    if (l.ASelection()) l.Lignes[std::size_t(l.Selection)] = d.C.NomIconeBox.Texte;
}

void NomIconeBoxExit(TDialogueOptions& d, TEtat& etat) {
    TIcone* icone = Choisie(d);
    if (!icone) return;
    if (icone->Fenetre) icone->Fenetre->DefinirLegende(d.C.NomIconeBox.Texte);
    AffecterTexte(*icone, ChampTexte::Nom, d.C.NomIconeBox.Texte);
    etat.IconesModifiees = true;
}

void LigneIconeBoxExit(TDialogueOptions& d) {
    if (TIcone* icone = Choisie(d))
        AffecterTexte(*icone, ChampTexte::Ligne, d.C.LigneIconeBox.Texte);
}

void ParamIconeBoxExit(TDialogueOptions& d) {
    if (TIcone* icone = Choisie(d))
        AffecterTexte(*icone, ChampTexte::Param, d.C.ParamIconeBox.Texte);
}

void RepIconeBoxExit(TDialogueOptions& d) {
    if (TIcone* icone = Choisie(d)) AffecterTexte(*icone, ChampTexte::Rep, d.C.RepIconeBox.Texte);
}

void AjouterIconeCmdClick(TDialogueOptions& d, TEtat& etat, const TCouturesIcones& k) {
    if (!d.TempIcone) return;
    // Pruning before the count keeps abandoned entries from using up places under the limit.
    OterIncompletes(d, k);
    if (d.TempIcone->size() >= MaximumIcones) {
        AvertirOptions(etat, TexteMaximumIcones);
        return;
    }
    TValeursOptions& c = d.C;
    c.IconList.Lignes.push_back(TexteNouvelleIcone);
    c.IconList.Selection = int(c.IconList.Lignes.size()) - 1;
    ActiverProprietes(c, true);
    c.NomIconeBox.Texte = TexteNouvelleIcone;
    c.LigneIconeBox.Texte.clear();
    c.ParamIconeBox.Texte.clear();
    c.RepIconeBox.Texte.clear();

    auto icone = std::make_unique<TIcone>();
    // The new icon has a name but no command line yet, so the next pruning removes it unless
    // LigneIconeBoxExit or ParcourirIconeCmdClick has filled one in.
    AffecterTexte(*icone, ChampTexte::Nom, TexteNouvelleIcone);
    AffecterTexte(*icone, ChampTexte::FichierIcone, "");
    // The size before insertion is the index the icon will have: with three icons present, the new
    // one gets 3.
    if (k.CreerFenetre)
        icone->Fenetre = k.CreerFenetre(icone->Nom, icone->FichierIcone, int(d.TempIcone->size()));
    if (icone->Fenetre) icone->Fenetre->Activer(false);
    etat.IconesModifiees = true;
    d.TempIcone->push_back(std::move(icone));
}

void EffacerIconeCmdClick(TDialogueOptions& d, TEtat& etat, const TCouturesIcones& k) {
    // A non-null result proves that the selection is a valid index, which Oter needs.
    if (!Choisie(d)) return;
    Oter(d, k, std::size_t(d.C.IconList.Selection));
    etat.IconesModifiees = true;
}

void ParcourirIconeCmdClick(TDialogueOptions& d, TEtat& etat, const TCouturesIcones& k) {
    TIcone* icone = Choisie(d);
    if (!icone || !k.ChoisirFichier) return;
    const std::optional<std::string> choix = k.ChoisirFichier(FiltreProgrammesIcones);
    // Cancelling, an empty path and a path over the length limit all leave the icon unchanged.
    if (!choix || choix->empty() || choix->size() > LongueurFichierIcones) return;
    const std::string& chemin = *choix;
    TValeursOptions& c = d.C;
    const std::size_t fin = FinRepertoire(chemin);

    c.NomIconeBox.Texte = fin == std::string::npos ? chemin : chemin.substr(fin + 1);
    NomIconeBoxChange(d);
    AffecterTexte(*icone, ChampTexte::Nom, c.NomIconeBox.Texte);
    c.LigneIconeBox.Texte = chemin;
    AffecterTexte(*icone, ChampTexte::Ligne, chemin);
    // The directory is proposed only when its field is empty, so one already entered is kept. For
    // "C:\WIN\CALC.EXE" the name becomes "CALC.EXE" and the directory "C:\WIN\", separator
    // included.
    if (c.RepIconeBox.Texte.empty() && fin != std::string::npos)
        c.RepIconeBox.Texte = chemin.substr(0, fin + 1);
    AffecterTexte(*icone, ChampTexte::Rep, c.RepIconeBox.Texte);
    AffecterTexte(*icone, ChampTexte::FichierIcone, chemin);

    // The image is taken when a window is created, so the old window is replaced. It must be
    // destroyed before its pointer is overwritten.
    Detruire(k, *icone);
    if (k.CreerFenetre)
        icone->Fenetre = k.CreerFenetre(icone->Nom, icone->FichierIcone, c.IconList.Selection);
    if (IFenetreIcone* f = icone->Fenetre) {
        // A negative coordinate skips the placement, and the window stays where its creation put
        // it.
        if (icone->X >= 0 && icone->Y >= 0) f->PlacerEtMontrer(icone->X, icone->Y);
        f->Activer(false);
        f->Repeindre();
    }
    etat.IconesModifiees = true;
    c.Image = {TImage::PremiereIcone, chemin};
}

void IconeCmdClick(TDialogueOptions& d, const TCouturesIcones& k) {
    TIcone* icone = Choisie(d);
    if (!icone || !k.ChoisirFichier) return;
    const std::optional<std::string> choix = k.ChoisirFichier(FiltreImagesIcones);
    if (!choix || choix->empty() || choix->size() > LongueurFichierIcones) return;
    // La fenêtre garde son image jusqu'à sa prochaine création.
    AffecterTexte(*icone, ChampTexte::FichierIcone, *choix);
    d.C.Image = {TImage::DuFichier, *choix};
}

void GarderCmdClick(TDialogueOptions& d, TEtat& etat, const TCouturesIcones& k) {
    TIcone* icone = Choisie(d);
    if (!icone) return;
    etat.IU.CurseurSablier();
    // Writes the displayed image as an icon file in the data directory, then points the icon at
    // that copy. An icon without an image file has nothing to copy and only sees the cursor change
    // and return.
    if (icone->FichierIcone) {
        IFichiers& fichiers = etat.P.Fichiers();
        const std::string chemin = fichiers.RepertoireDonnees() + fichiers.SeparateurChemin() +
                                   NomIconeGardee(*icone->FichierIcone);
        const std::optional<std::string> octets = k.OctetsIcone ? k.OctetsIcone(d.C.Image)
                                                                : std::nullopt;
        // The new path is stored only after a successful write; on failure the icon keeps its
        // former file.
        if (octets && fichiers.EcrireFichier(chemin, *octets)) {
            AffecterTexte(*icone, ChampTexte::FichierIcone, chemin);
        } else {
            // The normal cursor must be back before the message box opens, since this path returns
            // early.
            etat.IU.CurseurNormal();
            AvertirOptions(etat, TexteImageIndefinie);
            return;
        }
    }
    etat.IU.CurseurNormal();
}
