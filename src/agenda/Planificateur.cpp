/*
 * Compares the clock with each agenda event and turns the due ones into queued messages, task
 * launches or backup launches, then does the same for a yearly greeting. The time test works on
 * text, so events are matched minute by minute rather than compared as dates. Each event's
 * Declenche latch limits it to one firing per matching period, while etat.MessageOuvert lets a
 * single message through at a time, across events and the greeting alike. Messages are only added
 * to the TAAfficher here; Montrer displays them later and lowers MessageOuvert.
 */
#include "agenda/Planificateur.h"

#include "agenda/Sauvegardes.h"
#include "agenda/Taches.h"
#include "alerts/AfficherMessage.h"
#include "config/Etat.h"
#include "config/Profil.h"
#include "socle/Format.h"
#include "socle/InterfaceUtilisateur.h"
#include "socle/Textes.h"

namespace {

bool JourConcorde(const DateHeure& m, JourEvenement jour) {
    // Zero means that the value is not a named weekday, and the groups and day numbers below are
    // tried. Weekdays run from 1 (Sunday) to 7 (Saturday), hence 2 to 6 for the working week.
    if (const int n = JourDeLaSemaine(jour)) return m.JourSemaine == n;
    switch (jour) {
    case JourEvenement::Tous: return true;
    case JourEvenement::Semaine: return m.JourSemaine >= 2 && m.JourSemaine <= 6;
    case JourEvenement::WeekEnd: return m.JourSemaine == 1 || m.JourSemaine == 7;
    // What remains is a day of the month; a 31 simply never matches in a shorter month.
    default: return m.Jour == Quantieme(jour);
    }
}

bool HeureConcorde(const DateHeure& m, const std::string& separateur, const std::string& heure) {
    const std::size_t n = LongueurTexte(heure);
    // No time given: the event matches all day long, so it fires on the first pass of that day.
    if (n == 0) return true;
    std::string attendu;
    // One or two characters are a minute of any hour: "5" is padded to "05" and matches 08:05,
    // 09:05 and so on.
    if (n <= 2) {
        AjouterDeuxChiffres(attendu, m.Minute);
        return (n == 1 ? "0" + heure : heure) == attendu;
    }
    // The full time is compared as text, so it needs two-digit hours and the regional separator:
    // with ":", "09:05" matches but "9:05" does not.
    AjouterDeuxChiffres(attendu, m.Heure);
    attendu += separateur;
    AjouterDeuxChiffres(attendu, m.Minute);
    return heure == attendu;
}

std::string NomMoisMinuscule(MoisEvenement mois) {
    return mois == MoisEvenement::Tous ? std::string() : MinusculesAscii(TexteMois(mois));
}

// Avril, août, octobre : élision « d' ».
bool Elision(MoisEvenement mois) {
    return mois == MoisEvenement::Avril || mois == MoisEvenement::Aout ||
           mois == MoisEvenement::Octobre;
}

// Un des jours nommés de la semaine (dimanche à samedi).
bool JourNomme(JourEvenement jour) { return JourDeLaSemaine(jour) != 0; }

// Vrai si l'anniversaire est dû mais retenu par un message ouvert.
bool Anniversaire(TEtat& etat, TAAfficher& a) {
    const DateHeure m = etat.P.Horloge().Maintenant();
    if (m.Jour != DateAnniversaire.Jour || m.Mois != DateAnniversaire.Mois) return false;
    if (!etat.AnniversaireAFaire) return false;
    // AnniversaireAFaire stays raised here, so a later pass on the same day tries again.
    if (etat.MessageOuvert) return true;
    etat.AnniversaireAFaire = false;
    a.Boite(TexteCourt(TexteAnniversaire(m.Annee)), TitreAnniversaire, Boite::IconeInformation);
    etat.MessageOuvert = true;
    return false;
}

}   // namespace

bool EvenementEchu(const DateHeure& m, const std::string& separateurHeure, MoisEvenement mois,
                   JourEvenement jour, const std::string& heure) {
    if (mois != MoisEvenement::Tous && NumeroMois(mois) != m.Mois) return false;
    if (!JourConcorde(m, jour)) return false;
    return HeureConcorde(m, separateurHeure, heure);
}

bool EvenementEchu(TEtat& etat, MoisEvenement mois, JourEvenement jour, const std::string& heure) {
    return EvenementEchu(etat.P.Horloge().Maintenant(),
                         etat.P.Regional().Parametres().SeparateurHeure, mois, jour, heure);
}

std::string DescriptionEvenement(GenreEvenement type, JourEvenement jour, MoisEvenement mois,
                                 const TexteOuAucun& nom, const std::string& heure) {
    std::string d;
    switch (type) {
    case GenreEvenement::Message: d = "Message "; break;
    case GenreEvenement::Tache:
        d = (nom && !nom->empty()) ? *nom + " " : std::string("Tâche ");
        break;
    case GenreEvenement::Sauvegarde: d = "Backup "; break;
    default: d = "<Indéfini> "; break;
    }
    const std::string jourTexte = MinusculesAscii(TexteJour(jour));
    const std::string moisTexte = NomMoisMinuscule(mois);
    const std::string liaison = Elision(mois) ? "d'" : "de ";
    const bool tousMois = mois == MoisEvenement::Tous;
    if (jour == JourEvenement::Tous) {
        d += tousMois ? "tous les jours" : "tous les jours " + liaison + moisTexte;
    } else if (Quantieme(jour) == 0) {
        // Named days take the plural ("tous les lundis"), whereas a group of days follows "tous
        // les jours de".
        if (tousMois)
            d += JourNomme(jour) ? "tous les " + jourTexte + "s" : "tous les jours de " + jourTexte;
        else d += "les " + jourTexte + "s " + liaison + moisTexte;
    } else {
        d += tousMois ? "tous les " + jourTexte
                      : "le " + std::to_string(Quantieme(jour)) + " " + moisTexte;
    }
    const std::size_t n = LongueurTexte(heure);
    // Mirrors HeureConcorde: a lone minute "5" reads "(+5')", a full time reads "à 12:00".
    if (n >= 1 && n <= 2) d += " (+" + heure + "')";
    else if (n > 2) d += " à " + heure;
    return TexteCourt(d);
}

std::string TexteAnniversaire(int annee) {
    // Subtracting years is enough because the caller has already matched day and month: 2021 gives
    // 50.
    return "L'auteur du programme fête ses " +
           std::to_string(annee - DateAnniversaire.AnneeNaissance) + " ans aujourd'hui.";
}

void ExecuterAgenda(TEtat& etat, TAAfficher& a) {
    // D'abord les sauvegardes finies depuis la passe précédente : aucun
    // enfant terminé n'attend plus d'un battement.
    NoterSauvegardesTerminees(etat);
    // Un message montré par cette passe : ce qu'il retient est repris à sa fermeture.
    bool montre = false;
    bool retenu = false;
    for (const auto& evenement : etat.Evenement) {
        TEvenement& e = *evenement;
        if (!EvenementEchu(etat, e.Mois, e.Jour, e.Heure)) {
            // Leaving the matching period rearms the event: one set for "12:00" fires once during
            // that minute and is ready again from 12:01.
            e.Declenche = false;
            continue;
        }
        if (e.Declenche) continue;
        switch (e.Type) {
        case GenreEvenement::Message:
            if (etat.MessageOuvert) {   // retenté à une passe suivante
                // Declenche is left down, so the message remains a candidate while the clock still
                // matches.
                retenu = true;
                break;
            }
            e.Declenche = true;
            // Un rappel n'est pas une alerte : l'icône d'information.
            a.Fenetre(e.Message, DescriptionEvenement(e.Type, e.Jour, e.Mois, e.Nom, e.Heure),
                      etat.Config.Sons ? Boite::IconeInformation : 0, Boite::IconeInformation);
            // Raised at queuing time, not at display, so that a second message due in this same
            // pass is held back.
            etat.MessageOuvert = true;
            montre = true;
            break;
        case GenreEvenement::Tache:
            // Latched before the launch: a refused task is logged once instead of being retried at
            // each pass.
            e.Declenche = true;
            LancerTache(etat, e);
            break;
        case GenreEvenement::Sauvegarde:
            // LancerSauvegarde sets the latch itself, so an event skipped here is tried again
            // later. The flag covers only the launch call, not the run of the copying program.
            if (!etat.SauvegardeEnCours) LancerSauvegarde(etat, e);
            break;
        default: break;   // sans genre : rien
        }
    }
    if (Anniversaire(etat, a)) retenu = true;
    // Reprendre is asked for only when this pass queued the message that holds another back; a
    // value already set by the caller is kept.
    a.Reprendre = a.Reprendre || (montre && retenu);
}
