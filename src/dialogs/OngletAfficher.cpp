/*
 * Carries the dashboard display settings between TConfig and the option controls. RemplirAfficher
 * and AppliquerAfficher walk the same LignesFixes table, whose member pointers tie check boxes to
 * settings; a null pointer means no setting. Disks travel as a text of letters: TexteDisques
 * writes it, the add and remove buttons edit it, and AppliquerAfficher hands it in capitals to
 * AppliquerListeDisques.
 */
#include "dialogs/OngletAfficher.h"

#include "config/Chargement.h"
#include "config/Etat.h"
#include "socle/BoiteMessage.h"
#include "socle/InterfaceUtilisateur.h"

namespace {

// Lettre de l'unité choisie dans DriveBox, 0 sans choix.
char LettreChoisie(const TValeursOptions& c) {
    const std::string ligne = c.DriveBox.Choisie();
    return ligne.empty() ? 0 : ligne[0];
}

}   // namespace

void RemplirAfficher(TValeursOptions& c, const TEtat& etat) {
    const TConfig& k = etat.Config;
    for (const TDescriptionLigne& d : LignesFixes) {
        TCasesLigne& cases = c.CasesLigne(d.Ligne);
        for (std::size_t i = 0; i < d.Montree.size(); ++i)
            if (d.Montree[i].Reglage) cases.Montree[i].Coche = k.*d.Montree[i].Reglage;
        // Une mesure que la machine n'a pas : ses cases restent grisées.
        const bool absente = LigneExiste(d, etat.P) && !LigneDisponible(d, etat.P);
        // Only the enabled state changes, not Coche: AppliquerAfficher copies Coche back even from
        // a greyed box, so the setting survives on a machine without that measure.
        if (absente) cases.Montree[0].Actif = false;
        if (!d.Jauge) continue;
        // Cocher un élément ouvre sa jauge ; une case laissée vide garde la
        // sienne fermée, comme le dessin la donne.
        if (cases.Montree[0].Coche) ActiverJauge(cases.Montree[0], cases.Jauge);
        cases.Jauge.Coche = k.*d.Jauge;
        // Must come after ActiverJauge, which would otherwise enable the gauge of an absent
        // measure again.
        if (absente) cases.Jauge.Actif = false;
    }
    c.TotalCheck.Coche = k.TotalDisque;
    c.DisqueJaugeCheck.Coche = k.JaugeDisque;
    c.DisqueBox.Texte = TexteDisques(k, etat.LignesDisques);
}

void AppliquerAfficher(TValeursOptions& c, TEtat& etat) {
    TConfig& k = etat.Config;
    for (const TDescriptionLigne& d : LignesFixes) {
        const TCasesLigne& cases = c.CasesLigne(d.Ligne);
        for (std::size_t i = 0; i < d.Montree.size(); ++i)
            if (d.Montree[i].Reglage) k.*d.Montree[i].Reglage = cases.Montree[i].Coche;
        if (d.Jauge) k.*d.Jauge = cases.Jauge.Coche;
    }
    k.TotalDisque = c.TotalCheck.Coche;
    k.JaugeDisque = c.DisqueJaugeCheck.Coche;
    // Après les majuscules, la règle du chargement est celle du texte :
    // chaque lettre A à Z fait une case, le reste est sauté.
    c.DisqueBox.Texte = MajusculesDisques(c.DisqueBox.Texte);
    AppliquerListeDisques(k, etat.LignesDisques, c.DisqueBox.Texte);
}

std::vector<std::string> LignesLecteurs(IDisques& disques) {
    std::vector<std::string> lignes;
    for (int lecteur = 1; lecteur <= 26; ++lecteur) {
        const TTypeLecteur type = ClasserLecteur(disques, lecteur);
        if (type.Invalide) continue;
        // Drives are numbered from 1 for A, so 3 gives 'A' + 3 - 1 = 'C'.
        lignes.push_back(std::string(1, char('A' + lecteur - 1)) + ": " + TexteTypeLecteur(type));
    }
    return lignes;
}

int LigneLecteurInitiale(const std::vector<std::string>& lignes) {
    // The first character is read without a test, so no line may be empty; LignesLecteurs starts
    // each one with its letter.
    for (std::size_t i = 0; i < lignes.size(); ++i)
        if (lignes[i][0] == 'C') return int(i);
    return lignes.empty() ? -1 : 0;
}

std::string TexteDisques(const TConfig& config, const TLignesDisques& lignes) {
    std::string texte;
    // Slot 0 is left out, and the count is held to NombreCasesDisques as well. Slots with drives
    // 3, 0 and 4 give "C D ".
    for (int i = 1; i <= config.NombreDisques && i <= NombreCasesDisques; ++i) {
        const int lecteur = lignes[std::size_t(i)].Lecteur;
        if (lecteur > 0) {
            texte += char('A' + lecteur - 1);
            texte += ' ';
        }
    }
    return texte;
}

std::string MajusculesDisques(const std::string& texte) {
    std::string r = texte;
    for (char& ch : r)
        if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    return r;
}

void AjouterDisqueCmdClick(TValeursOptions& c, TContexte& contexte) {
    const char lettre = LettreChoisie(c);
    if (lettre == 0) return;
    if (c.DisqueBox.Texte.find(lettre) != std::string::npos) {
        BoiteMessage(contexte, TexteDisqueDejaDefini, contexte.TitreProgramme,
                     Boite::OK | Boite::IconeExclamation, 0);
        return;
    }
    c.DisqueBox.Texte += lettre;
    c.DisqueBox.Texte += ' ';
}

void SupprimerDisqueCmdClick(TValeursOptions& c) {
    const char lettre = LettreChoisie(c);
    if (lettre == 0) return;
    const std::size_t i = c.DisqueBox.Texte.find(lettre);
    // Takes the letter and the blank that AjouterDisqueCmdClick put after it: removing C from "C D
    // " leaves "D ". erase stops at the end of the text if nothing follows the letter.
    if (i != std::string::npos) c.DisqueBox.Texte.erase(i, 2);
}

void DisqueBoxExit(TValeursOptions& c) {
    if (c.DisqueBox.Texte.empty()) {
        // Without disks there is nothing to total. Filling the box again enables the total but
        // does not check it again.
        c.TotalCheck.Coche = false;
        c.TotalCheck.Actif = false;
    } else {
        c.TotalCheck.Actif = true;
    }
}
