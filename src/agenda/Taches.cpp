#include "agenda/Taches.h"

#include <optional>

#include "config/ClesConfig.h"
#include "config/Etat.h"
#include "config/Profil.h"
#include "socle/BoiteMessage.h"
#include "socle/Format.h"

namespace {

// Le sablier couvre le lancement et la note d'un refus ; il retombe même
// si l'un d'eux lève.
struct Sablier {
    IInterfaceUtilisateur& iu;
    explicit Sablier(IInterfaceUtilisateur& i) : iu(i) { iu.CurseurSablier(); }
    ~Sablier() { iu.CurseurNormal(); }
};

}   // namespace

ModeFenetre ModeDeLancement(std::uint8_t mode) {
    switch (mode) {
    case 1: return ModeFenetre::Reduit;
    case 2: return ModeFenetre::Agrandi;
    default: return ModeFenetre::Normal;
    }
}

void LancerTache(TEtat& etat, const TEvenement& e) {
    Sablier sablier(etat.IU);
    const int code = etat.P.Lanceur().ShellExecute(e.Ligne.value_or(""), e.Param, e.Rep,
                                                   ModeDeLancement(e.ModeLancement));
    if (code <= 32)
        NoterErreurLancement(etat, HorodatageErreur(etat) + " Lancement de la tâche \"" +
                                       e.Nom.value_or("") +
                                       "\" : " + TexteEchecLancement(etat, code));
}

std::string HorodatageErreur(TEtat& etat) {
    const DateHeure m = etat.P.Horloge().Maintenant();
    const ParametresRegionaux& r = etat.P.Regional().Parametres();
    std::string t = FormaterDateHeure(r.FormatDateCourt, m, r);
    // The milliseconds count too: the time is left out only at 00:00:00.000, and one millisecond
    // later it is back.
    if (m.Heure != 0 || m.Minute != 0 || m.Seconde != 0 || m.Milliseconde != 0)
        t += " " + FormaterDateHeure(r.FormatHeureLong, m, r);
    return "(" + t + ")";
}

std::string CheminJournal(TEtat& etat) {
    IFichiers& f = etat.P.Fichiers();
    std::string chemin = f.RepertoireProgramme();
    // The empty test must come first, since back() is undefined on an empty string. A directory
    // that already ends in a separator does not get a second one.
    if (chemin.empty() || chemin.back() != f.SeparateurChemin()) chemin += f.SeparateurChemin();
    return chemin + NomJournal;
}

void NoterErreurLancement(TEtat& etat, const std::string& ligne) {
    // Un journal impossible à écrire ne gêne ni le lancement ni l'écran :
    // l'échec rendu est ignoré.
    (void)etat.P.Fichiers().AjouterLigne(CheminJournal(etat), ligne);
}

void ErreursLancementMenuClick(TEtat& etat) {
    IFichiers& f = etat.P.Fichiers();
    const bool linux = etat.P.Usages().BureauLinux;
    if (!f.Existe(CheminJournal(etat))) {
        // Une bonne nouvelle n'est pas un avertissement.
        BoiteMessage(etat, TexteAucuneErreur, etat.TitreProgramme,
                     linux ? Boite::IconeInformation : Boite::IconeExclamation, 0);
        return;
    }
    const std::string viewer = LireTexte(etat.P.Profils(), ClesConfig::Viewer);
    int code;
    {
        // Sous Linux, le lecteur du bureau rend son verdict un court instant après.
        std::optional<Sablier> sablier;
        if (linux) sablier.emplace(etat.IU);
        code = etat.P.Lanceur().ShellExecute(viewer, std::string(NomJournal),
                                             f.RepertoireProgramme(), ModeFenetre::Normal);
    }
    if (code > 32) return;
    std::string texte = TexteErreurLancement(code) + " (" + viewer + ")";
    // Dit ce qui n'a pas marché, et où lire le fichier autrement.
    if (linux) texte = TexteJournalNonMontre + texte + "\r" + CheminJournal(etat);
    BoiteMessage(etat, texte, etat.TitreProgramme, Boite::IconeExclamation, 0);
}

void EffacerErreurMenuClick(TEtat& etat) {
    if (BoiteMessage(etat, QuestionEffacerJournal, etat.TitreProgramme,
                     Boite::OKAnnuler | Boite::IconeQuestion, Boite::IconeQuestion) != Bouton::OK)
        return;
    // The confirmation appears only when the deletion reports success.
    if (etat.P.Fichiers().SupprimerFichier(CheminJournal(etat)))
        BoiteMessage(etat, TexteJournalEfface, etat.TitreProgramme, Boite::IconeInformation, 0);
}
