/*
 * Edits the working list of launch icons while the dialog is open: selection, text zones, adding,
 * deleting, picking files and keeping an image. A line of IconList and the entry of TempIcone at
 * the same index describe the same icon, and the handlers find their icon through the selection,
 * so both lists must grow and shrink together. Each icon owns its window, which is created,
 * replaced or destroyed along with the edit. Icons lacking a name or a command are removed at the
 * next selection or addition, not at once.
 */
#include "dialogs/OngletIcones.h"

#include "config/Etat.h"
#include "dialogs/CheminsChoisis.h"
#include "dialogs/OngletGeneral.h"
#include "socle/InterfaceUtilisateur.h"
#include "socle/Vues.h"

namespace {

using TImage = TValeursOptions::TImageIcone;

// The four zones and three buttons open and close as one; their texts are left untouched.
void ActiverProprietes(TValeursOptions& c, bool actif) {
    for (TZone* z : {&c.NomIconeBox, &c.LigneIconeBox, &c.ParamIconeBox, &c.RepIconeBox})
        z->Actif = actif;
    c.ParcourirIconeCmdActif = c.IconeCmdActif = c.GarderCmdActif = actif;
}

// An absent text and an empty one count alike.
bool SansTexte(const TexteOuAucun& t) { return !t || t->empty(); }

// L'icône de la ligne choisie, aucune sans sélection.
TIcone* Choisie(TDialogueOptions& d) {
    const TListe& l = d.C.IconList;
    // The bounds test covers a list whose lines outnumber the icons. The pointer returned is
    // borrowed from the list and dies when its entry is erased.
    if (!d.TempIcone || !l.ASelection() || std::size_t(l.Selection) >= d.TempIcone->size())
        return nullptr;
    return (*d.TempIcone)[std::size_t(l.Selection)].get();
}

// Ôte l'icône `i` de la liste de travail et sa ligne ; la sélection suit
// sa ligne, ou disparaît avec elle.
void Oter(TDialogueOptions& d, std::size_t i) {
    TListe& l = d.C.IconList;
    // Erasing the entry destroys the icon and the window it holds.
    d.TempIcone->erase(d.TempIcone->begin() + std::ptrdiff_t(i));
    if (i < l.Lignes.size()) l.Lignes.erase(l.Lignes.begin() + std::ptrdiff_t(i));
    if (l.Selection == int(i)) l.Selection = -1;
    else if (l.Selection > int(i)) --l.Selection;
    // Properties close even if another icon stays selected; IconListClick and AjouterIconeCmdClick
    // open them again afterwards.
    ActiverProprietes(d.C, false);
}

// Toutes les icônes sans nom ou sans ligne de commande partent, fenêtre comprise.
void OterIncompletes(TDialogueOptions& d) {
    if (!d.TempIcone) return;
    // Going backwards, an erase shifts only entries already tested. The test comes before the
    // decrement, so an empty list is never indexed despite the unsigned counter.
    for (std::size_t i = d.TempIcone->size(); i-- > 0;) {
        const TIcone& icone = *(*d.TempIcone)[i];
        if (SansTexte(icone.Nom) || SansTexte(icone.Ligne)) Oter(d, i);
    }
}

// Coupe un chemin à son dernier séparateur (« \ » ou « / »).
std::size_t FinRepertoire(const std::string& chemin) { return chemin.find_last_of("\\/"); }

// Le fichier que rend le dialogue, s'il est gardable : un nom plus long que
// ce que la machine passe par le dialogue est ignoré ; un nom à saut de
// ligne est refusé, dit.
std::optional<std::string> Choix(TEtat& etat, const TCouturesIcones& k, int filtre) {
    // ChoisirFichier must be set: both callers test it first. Cancelling, an empty path and one
    // that is too long all end silently.
    std::optional<std::string> choix = k.ChoisirFichier(filtre);
    if (!choix || choix->empty() || choix->size() > etat.P.Usages().LongueurCheminMax)
        return std::nullopt;
    if (NomAvecSautDeLigne(*choix)) {
        AvertirOptions(etat, TexteNomAvecSautDeLigne);
        return std::nullopt;
    }
    return choix;
}

}   // namespace

// "C:\APPS\outil.v2.exe" gives "outil.v2.ICO": only the last extension goes. A dot in first place
// is not taken for an extension, so ".profil" gives ".profil.ICO".
std::string NomIconeGardee(const std::string& fichierIcone) {
    const std::size_t fin = FinRepertoire(fichierIcone);
    std::string nom = fin == std::string::npos ? fichierIcone : fichierIcone.substr(fin + 1);
    const std::size_t point = nom.find_last_of('.');
    if (point != std::string::npos && point > 0) nom.erase(point);
    return nom + ".ICO";
}

void IconListClick(TDialogueOptions& d, TEtat& etat) {
    // The purge must come before Choisie, since it can shift the selection. If the clicked icon is
    // itself incomplete, it disappears and the click ends without a selection.
    OterIncompletes(d);
    TIcone* icone = Choisie(d);
    if (!icone) return;
    TValeursOptions& c = d.C;
    ActiverProprietes(c, true);
    c.NomIconeBox.Texte = icone->Nom.value_or("");
    c.LigneIconeBox.Texte = icone->Ligne.value_or("");
    c.ParamIconeBox.Texte = icone->Param.value_or("");
    c.RepIconeBox.Texte = icone->Rep.value_or("");
    c.Image = {TImage::DuFichier, icone->FichierIcone.value_or("")};
    // Merely selecting an icon counts as a change; the exits of the command, parameter and
    // directory zones do not raise this flag themselves.
    etat.IconesModifiees = true;
}

// While typing, only the list line follows; the icon and its window take the name in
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

// Leaving this zone empty makes the icon incomplete, so the next OterIncompletes removes it.
void LigneIconeBoxExit(TDialogueOptions& d) {
    if (TIcone* icone = Choisie(d))
        AffecterTexte(*icone, ChampTexte::Ligne, d.C.LigneIconeBox.Texte, d.LongueurChemins);
}

void ParamIconeBoxExit(TDialogueOptions& d) {
    if (TIcone* icone = Choisie(d))
        AffecterTexte(*icone, ChampTexte::Param, d.C.ParamIconeBox.Texte, d.LongueurChemins);
}

void RepIconeBoxExit(TDialogueOptions& d) {
    if (TIcone* icone = Choisie(d))
        AffecterTexte(*icone, ChampTexte::Rep, d.C.RepIconeBox.Texte, d.LongueurChemins);
}

void AjouterIconeCmdClick(TDialogueOptions& d, TEtat& etat, const TCouturesIcones& k) {
    if (!d.TempIcone) return;
    // Purging before counting frees places: with 100 icons, one of them incomplete, the addition
    // is accepted.
    OterIncompletes(d);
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
    // The icon receives a name but no command here, so it lasts past the next selection or
    // addition only if a command is given.
    AffecterTexte(*icone, ChampTexte::Nom, TexteNouvelleIcone);
    AffecterTexte(*icone, ChampTexte::FichierIcone, "", d.LongueurChemins);
    // The size before push_back is the index the icon is about to take: 0 for the first.
    if (k.CreerFenetre)
        icone->Fenetre = k.CreerFenetre(icone->Nom, icone->FichierIcone, int(d.TempIcone->size()));
    if (icone->Fenetre) icone->Fenetre->Activer(false);
    etat.IconesModifiees = true;
    d.TempIcone->push_back(std::move(icone));
}

void EffacerIconeCmdClick(TDialogueOptions& d, TEtat& etat) {
    // A non-null result also proves that the selection is a valid index for Oter.
    if (!Choisie(d)) return;
    Oter(d, std::size_t(d.C.IconList.Selection));
    etat.IconesModifiees = true;
}

namespace {

// Nom, commande, paramètres (absents : inchangés), répertoire s'il est
// vide, image ; puis la fenêtre refaite à la place de l'icône.
struct TProgrammeChoisi {
    std::string Nom, Ligne, Repertoire, Image;
    std::optional<std::string> Parametres;
};

void ProgrammeChoisi(TDialogueOptions& d, TEtat& etat, const TCouturesIcones& k, TIcone& icone,
                     const TProgrammeChoisi& p) {
    TValeursOptions& c = d.C;
    c.NomIconeBox.Texte = p.Nom;
    // The list line is updated by an explicit call, as the text was set from code.
    NomIconeBoxChange(d);
    AffecterTexte(icone, ChampTexte::Nom, c.NomIconeBox.Texte);
    c.LigneIconeBox.Texte = p.Ligne;
    AffecterTexte(icone, ChampTexte::Ligne, p.Ligne, d.LongueurChemins);
    if (p.Parametres) {
        c.ParamIconeBox.Texte = *p.Parametres;
        AffecterTexte(icone, ChampTexte::Param, c.ParamIconeBox.Texte, d.LongueurChemins);
    }
    // A directory already in the zone wins over the program's own. The zone is then stored either
    // way, including text typed but not yet validated by its exit.
    if (c.RepIconeBox.Texte.empty()) c.RepIconeBox.Texte = p.Repertoire;
    AffecterTexte(icone, ChampTexte::Rep, c.RepIconeBox.Texte, d.LongueurChemins);
    AffecterTexte(icone, ChampTexte::FichierIcone, p.Image, d.LongueurChemins);

    // L'ancienne fenêtre part avant que la neuve ne cherche sa place.
    icone.Fenetre.reset();
    if (k.CreerFenetre)
        icone.Fenetre = k.CreerFenetre(icone.Nom, icone.FichierIcone, c.IconList.Selection);
    if (IFenetreIcone* f = icone.Fenetre.get()) {
        // If either coordinate is negative, the new window stays where its creation put it.
        if (icone.X >= 0 && icone.Y >= 0) f->PlacerEtMontrer(icone.X, icone.Y);
        f->Activer(false);
        f->Repeindre();
    }
    etat.IconesModifiees = true;
}

}   // namespace

void ParcourirIconeCmdClick(TDialogueOptions& d, TEtat& etat, const TCouturesIcones& k) {
    TIcone* icone = Choisie(d);
    if (!icone || !k.ChoisirFichier) return;
    const std::optional<std::string> choix = Choix(etat, k, FiltreProgrammesIcones);
    if (!choix) return;
    const std::string& chemin = *choix;
    const std::size_t fin = FinRepertoire(chemin);
    TProgrammeChoisi p;
    // "C:\JEUX\ECHECS.EXE" gives the name "ECHECS.EXE" and the directory "C:\JEUX\", separator
    // included; the whole path serves as command and image. Without a separator the directory
    // stays empty.
    p.Nom = fin == std::string::npos ? chemin : chemin.substr(fin + 1);
    p.Ligne = p.Image = chemin;
    if (fin != std::string::npos) p.Repertoire = chemin.substr(0, fin + 1);
    ProgrammeChoisi(d, etat, k, *icone, p);
    d.C.Image = {TImage::PremiereIcone, chemin};
}

void ApplicationIconeChoisie(TDialogueOptions& d, TEtat& etat, const TCouturesIcones& k,
                             const std::string& nom, const std::string& programme,
                             const std::string& parametres, const std::string& repertoire,
                             const std::string& image) {
    TIcone* icone = Choisie(d);
    if (!icone) return;
    // The values follow the field order of TProgrammeChoisi, with the parameters last. They are
    // always present here, so even an empty string replaces the zone, whereas
    // ParcourirIconeCmdClick leaves it alone.
    ProgrammeChoisi(d, etat, k, *icone, {nom, programme, repertoire, image, parametres});
    d.C.Image = {TImage::DuFichier, image};
}

void IconeCmdClick(TDialogueOptions& d, TEtat& etat, const TCouturesIcones& k) {
    TIcone* icone = Choisie(d);
    if (!icone || !k.ChoisirFichier) return;
    const std::optional<std::string> choix = Choix(etat, k, FiltreImagesIcones);
    if (!choix) return;
    // La fenêtre garde son image jusqu'à sa prochaine création.
    AffecterTexte(*icone, ChampTexte::FichierIcone, *choix, d.LongueurChemins);
    d.C.Image = {TImage::DuFichier, *choix};
}

void GarderCmdClick(TDialogueOptions& d, TEtat& etat, const TCouturesIcones& k) {
    TIcone* icone = Choisie(d);
    if (!icone) return;
    etat.IU.CurseurSablier();
    // An icon without an image file has nothing to keep and ends without a message.
    if (icone->FichierIcone) {
        IFichiers& fichiers = etat.P.Fichiers();
        const std::string chemin = fichiers.RepertoireDonnees() + fichiers.SeparateurChemin() +
                                   NomIconeGardee(*icone->FichierIcone);
        // The bytes come from the image on display, while the file name comes from the icon's own
        // path.
        const std::optional<std::string> octets = k.OctetsIcone ? k.OctetsIcone(d.C.Image)
                                                                : std::nullopt;
        // The icon switches to the copy only once the write has succeeded; on failure it keeps its
        // former path.
        if (octets && fichiers.EcrireFichier(chemin, *octets)) {
            AffecterTexte(*icone, ChampTexte::FichierIcone, chemin, d.LongueurChemins);
        } else {
            // The cursor is restored before the message box, and this early return skips the call
            // at the end.
            etat.IU.CurseurNormal();
            AvertirOptions(etat, TexteImageIndefinie);
            return;
        }
    }
    etat.IU.CurseurNormal();
}
