/*
 * Moves an agenda event between its TEvenement record and the editor's three pages. RemplirEditeur
 * opens the page of the event's kind and fills its controls, VerifierEditeur tests the shown page,
 * and AppliquerEditeur writes that page back. The browse functions take the file dialog as a
 * callback and cut what it returns before storing it. The task ones change only the controls, so
 * the event is untouched until AppliquerEditeur, whereas ArchiveurCmdClick writes straight into
 * TConfig.
 */
#include "dialogs/EditeurEvenement.h"

#include "config/Configuration.h"
#include "config/Enregistrements.h"
#include "socle/Textes.h"

namespace {

// The position in the table is the stored code: 0 none, 1 Lha, 2 Arj, 3 Zip, 4 Rar.
// CompresseurChoisi reads the same order back, so both tables must change together.
void ChoisirCompresseur(TValeursEditeur& v, int compresseur) {
    TOption* o[] = {&v.AucunOption, &v.LhaOption, &v.ArjOption, &v.ZipOption, &v.RarOption};
    // Une valeur hors des codes laisse « Aucun ».
    Choisir(*o[compresseur >= 0 && compresseur <= 4 ? compresseur : 0],
            {o[0], o[1], o[2], o[3], o[4]});
}

int CompresseurChoisi(const TValeursEditeur& v) {
    const TOption* o[] = {&v.AucunOption, &v.LhaOption, &v.ArjOption, &v.ZipOption, &v.RarOption};
    for (int i = 0; i < 5; ++i)
        if (o[i]->Choisie) return i;
    return 0;
}

GenreEvenement GenreDeLaPage(PageEditeur page) {
    switch (page) {
    case PageEditeur::Messages: return GenreEvenement::Message;
    case PageEditeur::Taches: return GenreEvenement::Tache;
    case PageEditeur::Backup: return GenreEvenement::Sauvegarde;
    }
    return GenreEvenement::Aucun;
}

std::string NomSeul(const std::string& chemin, char separateur) {
    const std::size_t p = chemin.rfind(separateur);
    return p == std::string::npos ? chemin : chemin.substr(p + 1);
}

}   // namespace

void RemplirEditeur(TValeursEditeur& v, const TEvenement& e) {
    switch (e.Type) {
    case GenreEvenement::Message:
        v.Page = PageEditeur::Messages;
        v.AvertissementBox.Texte = e.Message;
        break;
    case GenreEvenement::Tache:
        v.Page = PageEditeur::Taches;
        v.NomTacheBox.Texte = e.Nom.value_or("");
        v.LigneTacheBox.Texte = e.Ligne.value_or("");
        v.ParamTacheBox.Texte = e.Param.value_or("");
        v.RepTacheBox.Texte = e.Rep.value_or("");
        // A mode above 2 has no line in the list and shows as no selection; AppliquerEditeur
        // stores 0 if none is picked afterwards.
        v.LancementCombo.Selection = e.ModeLancement <= 2 ? e.ModeLancement : -1;
        break;
    case GenreEvenement::Sauvegarde: {
        v.Page = PageEditeur::Backup;
        v.SourceBox.Texte = e.Source;
        v.DestBox.Texte = e.Destination;
        // Du bit le plus fort au plus faible, comme une somme.
        int a = e.Attributs;
        // Each weight is taken off before the next test, so the order matters: 35 checks
        // ArchiveCheck and leaves 3, which is below 4, then checks CacherCheck and leaves 1 for
        // LectureCheck.
        v.ArchiveCheck.Coche = a >= 32;
        if (a >= 32) a -= 32;
        v.SystemeCheck.Coche = a >= 4;
        if (a >= 4) a -= 4;
        v.CacherCheck.Coche = a >= 2;
        if (a >= 2) a -= 2;
        v.LectureCheck.Coche = a >= 1;
        if (e.Totale) Choisir(v.TotalOption, {&v.ModifOption, &v.TotalOption});
        else Choisir(v.ModifOption, {&v.ModifOption, &v.TotalOption});
        ChoisirCompresseur(v, e.Compresseur);
        break;
    }
    default: break;
    }
}

void AppliquerEditeur(const TValeursEditeur& v, TEvenement& e) {
    const std::size_t chemin = v.LongueurChemins;
    // The kind follows the page, so an event without a kind, shown on Messages, becomes a Message
    // here.
    e.Type = GenreDeLaPage(v.Page);
    e.Declenche = false;
    switch (v.Page) {
    case PageEditeur::Messages: AffecterMessage(e, v.AvertissementBox.Texte); break;
    case PageEditeur::Taches:
        AffecterTexte(e, ChampTexte::Nom, v.NomTacheBox.Texte);
        AffecterTexte(e, ChampTexte::Ligne, v.LigneTacheBox.Texte, chemin);
        AffecterTexte(e, ChampTexte::Param, v.ParamTacheBox.Texte, chemin);
        AffecterTexte(e, ChampTexte::Rep, v.RepTacheBox.Texte, chemin);
        e.ModeLancement = std::uint8_t(v.LancementCombo.ASelection() ? v.LancementCombo.Selection
                                                                     : 0);
        break;
    case PageEditeur::Backup:
        e.Source = CouperTexte(v.SourceBox.Texte, chemin);
        e.Destination = CouperTexte(v.DestBox.Texte, chemin);
        // Same weights as in RemplirEditeur: LectureCheck and ArchiveCheck together give 1 + 32 =
        // 33.
        e.Attributs = std::uint16_t((v.LectureCheck.Coche ? 1 : 0) + (v.CacherCheck.Coche ? 2 : 0) +
                                    (v.SystemeCheck.Coche ? 4 : 0) +
                                    (v.ArchiveCheck.Coche ? 32 : 0));
        e.Totale = v.TotalOption.Choisie;
        e.Compresseur = std::uint8_t(CompresseurChoisi(v));
        break;
    }
}

void BoxExit(TZone& zone, char separateur) {
    if (!zone.Texte.empty() && zone.Texte.back() != separateur) zone.Texte += separateur;
}

const char* VerifierEditeur(const TValeursEditeur& v) {
    switch (v.Page) {
    case PageEditeur::Messages:
        return v.AvertissementBox.Texte.empty() ? TexteMessageVide : nullptr;
    case PageEditeur::Taches:
        // The name and parameters may stay empty; a missing command or directory gives the same
        // message.
        return v.LigneTacheBox.Texte.empty() || v.RepTacheBox.Texte.empty() ? TexteTacheIncomplete
                                                                            : nullptr;
    case PageEditeur::Backup:
        return v.SourceBox.Texte.empty() || v.DestBox.Texte.empty() ? TexteSauvegardeIncomplete
                                                                    : nullptr;
    }
    return nullptr;
}

const char* ParcourirTacheCmdClick(TValeursEditeur& v, const ChoixFichier& choisir, char separateur,
                                   const Usages& u) {
    if (!choisir) return nullptr;
    const std::optional<std::string> fichier = choisir(
        DemandeProgramme(TitreParcourir, v.LigneTacheBox.Texte, separateur, u));
    if (!fichier || fichier->empty()) return nullptr;
    // Tested on the full name, before any cut and before the first control is changed, so a
    // refusal leaves the page as it was.
    if (NomAvecSautDeLigne(*fichier)) return TexteNomAvecSautDeLigne;
    const std::string chemin = CouperTexte(*fichier, u.LongueurCheminMax);
    v.LigneTacheBox.Texte = CouperTexte(chemin, std::size_t(LimiteChemin(Limite::LigneTache, u)));
    // A directory already typed is kept. Otherwise it comes from the chosen path with its final
    // separator: "C:\W\A.EXE" gives "C:\W\", and the name below becomes "A.EXE".
    if (v.RepTacheBox.Texte.empty())
        v.RepTacheBox.Texte = CouperTexte(RepertoireDe(chemin, separateur),
                                          std::size_t(LimiteChemin(Limite::RepTache, u)));
    v.NomTacheBox.Texte = CouperTexte(NomSeul(chemin, separateur), Limite::NomTache);
    return nullptr;
}

void ApplicationTacheChoisie(TValeursEditeur& v, const std::string& programme,
                             const std::string& parametres, const std::string& nom,
                             const std::string& repertoire, const Usages& u) {
    v.LigneTacheBox.Texte = CouperTexte(programme,
                                        std::size_t(LimiteChemin(Limite::LigneTache, u)));
    v.ParamTacheBox.Texte = CouperTexte(parametres,
                                        std::size_t(LimiteChemin(Limite::ParamTache, u)));
    // Unlike the paths, the name keeps its fixed limit of 50, whatever the machine allows.
    v.NomTacheBox.Texte = CouperTexte(nom, Limite::NomTache);
    if (v.RepTacheBox.Texte.empty())
        v.RepTacheBox.Texte = CouperTexte(repertoire,
                                          std::size_t(LimiteChemin(Limite::RepTache, u)));
}

const char* ArchiveurCmdClick(TConfig& config, int archiveur, const ChoixFichier& choisir,
                              char separateur, const Usages& u) {
    // Points into config, so the assignment at the end changes the setting itself; nothing is
    // written before the line break test has passed.
    std::string* reglage = nullptr;
    const char* nom = nullptr;
    switch (archiveur) {
    case 1: reglage = &config.Lha, nom = "Lha"; break;
    case 2: reglage = &config.Arj, nom = "Arj"; break;
    case 3: reglage = &config.PkZip, nom = "PkZip"; break;
    case 4: reglage = &config.Rar, nom = "Rar"; break;
    default: return nullptr;
    }
    TDemandeFichier demande = DemandeProgramme(std::string("Recherche du programme ") + nom,
                                               *reglage, separateur, u);
    // On Linux DemandeProgramme has already derived the start directory, with its fallback;
    // elsewhere it leaves it empty.
    if (!u.BureauLinux) demande.RepertoireInitial = RepertoireDe(*reglage, separateur);
    demande.NomFichier = CouperTexte(*reglage, u.LongueurCheminMax);
    // Annuler rend le nom prérempli : le réglage reste (coupé à la longueur
    // du dialogue, 79 sous Windows).
    std::optional<std::string> fichier;
    if (choisir) fichier = choisir(demande);
    if (fichier && NomAvecSautDeLigne(*fichier)) return TexteNomAvecSautDeLigne;
    const std::string fin = fichier ? CouperTexte(*fichier, u.LongueurCheminMax)
                                    : demande.NomFichier;
    // An empty result never erases a setting: if the dialog returns an empty name, the old path
    // stays.
    if (!fin.empty()) *reglage = fin;
    return nullptr;
}
