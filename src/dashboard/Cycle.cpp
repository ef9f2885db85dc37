#include "dashboard/Cycle.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "agenda/Planificateur.h"
#include "agenda/Sauvegardes.h"
#include "alerts/Avertissements.h"
#include "config/Etat.h"
#include "dashboard/Jauge.h"
#include "probes/Disques.h"
#include "socle/Erreurs.h"
#include "socle/Format.h"

namespace {

constexpr const char* TexteErreurInconnue = "Erreur inconnue";

// Une erreur dans un battement : deux boîtes puis la fin du programme ;
// rien si un message d'un autre battement est déjà à l'écran (celui que ce
// battement a décidé passe d'abord, comme s'il avait été fermé).
void SignalerErreur(TEtat& etat, bool dejaOuvert, TAAfficher& a, const char* message,
                    const char* texteFin) {
    if (dejaOuvert) return;
    a.Boite(message, TitreApplication, Boite::IconeArret);
    a.Boite(texteFin, etat.TitreProgramme, Boite::IconeArret | Boite::OK);
    a.Terminer = true;
    etat.MessageOuvert = true;
}

template <class F>
TAAfficher Proteger(TEtat& etat, const char* texteFin, F&& travail) {
    TAAfficher a;
    a.TexteFin = texteFin;
    const bool dejaOuvert = etat.MessageOuvert;
    try {
        travail(a);
    } catch (const std::exception& e) {
        SignalerErreur(etat, dejaOuvert, a, e.what(), texteFin);
    } catch (...) {
        SignalerErreur(etat, dejaOuvert, a, TexteErreurInconnue, texteFin);
    }
    return a;
}

void BattementHorloge(TEtat& etat, IVueTableau& vue, TAAfficher& a) {
    const TConfig& c = etat.Config;
    const ParametresRegionaux& regional = etat.P.Regional().Parametres();
    const DateHeure maintenant = etat.P.Horloge().Maintenant();
    vue.EcrireDateHeure(FormaterDateHeure(
        FormatHorloge(c.Date, c.Heure, c.ChaineDate, c.ChaineHeure), maintenant, regional));

    ExecuterAgenda(etat, a);

    // L'agenda a pu durer (lancements) : les secondes se relisent.
    int intervalle = IntervalleProchainBattement(c.ModeRafraichissementHorloge,
                                                 etat.P.Horloge().Maintenant().Seconde);
    // Une sauvegarde en cours : sa fin se note dans la seconde, pas à la minute.
    if (SauvegardeSurveillee(etat)) intervalle = std::min(intervalle, 1000);
    // Même intervalle : la minuterie en cours n'est pas retardée.
    if (vue.IntervalleHorloge() != intervalle) vue.ArmerHorloge(intervalle);
}

// Une alerte de ce genre est dans la liste.
bool AlerteDuGenre(const TEtat& etat, GenreAlerte genre) {
    for (const auto& a : etat.Avertissement)
        if (a->Ressource == genre) return true;
    return false;
}

// Chaque ligne lue, montrée ou non (les alertes lisent ses mesures) ; une
// lecture inchangée ne bâtit aucun texte. Un capteur caché que nulle alerte
// ne regarde n'est pas lu.
void LignesFixesLues(TEtat& etat, IVueTableau& vue) {
    const TConfig& c = etat.Config;
    etat.Releves.PremiereValeurDans = 0;
    for (const TDescriptionLigne& d : LignesFixes) {
        if (!d.Lire || !LigneDisponible(d, etat.P)) continue;
        const bool montree = LigneMontree(d, c);
        if (d.Sonde && !montree && !AlerteDuGenre(etat, d.Genre)) continue;
        if (!d.Lire(etat) || !montree) continue;
        IVueLigne& ligne = vue.Ligne(d.Ligne);
        ligne.EcrireTexte(d.Texte(etat));
        if (d.BulleLue) ligne.EcrireBulle(d.BulleLue(etat));
        // Une mesure pas encore connue (-1) laisse la jauge telle quelle.
        if (d.Jauge && c.*d.Jauge)
            if (const int p = d.Pourcentage(etat); p >= 0) ligne.DessinerJauge(p);
    }
    // Une part attend son premier intervalle : relue dès qu'il a passé,
    // sans attendre un rafraîchissement plus lent.
    if (const std::uint64_t dans = etat.Releves.PremiereValeurDans;
        dans && dans < c.Rafraichissement)
        vue.RafraichirDans(static_cast<int>(dans));
}

void LigneTotal(TEtat& etat, IVuesDisques& vues) {
    const TConfig& c = etat.Config;
    TLignesDisques& lignes = etat.LignesDisques;
    TLigneDisque& total = lignes[1];
    const std::int64_t libreAvant = total.LibreKo;
    const std::int64_t totalAvant = total.TotalKo;

    // Une case pas encore lue (-1) ne retire rien à la somme.
    std::int64_t libre = 0, taille = 0;
    const int n = std::min<int>(c.NombreDisques, NombreCasesDisques);
    for (int i = 2; i <= n; ++i) {
        libre = Additionner(libre, std::max<std::int64_t>(lignes[i].LibreKo, 0));
        taille = Additionner(taille, std::max<std::int64_t>(lignes[i].TotalKo, 0));
    }
    total.LibreKo = libre;
    total.TotalKo = taille;
    IVueLigne* vue = vues.Disque(1);
    if (!vue) return;

    const ParametresRegionaux& regional = etat.P.Regional().Parametres();
    if (libre != libreAvant) {
        vue->EcrireTexte(TexteLigneDisque(lignes, 1, regional));
        vue->DessinerJauge(CalculerPourcentage(libre, taille));
    }
    if (taille != totalAvant) {
        vue->DessinerJauge(CalculerPourcentage(libre, taille));
        vue->EcrireBulle(BulleLigneDisque(lignes, 1, etat.P.Disques(), regional));
    }
}

void BattementRafraichissement(TEtat& etat, IVueTableau& vue, TAAfficher& a) {
    const TConfig& c = etat.Config;
    LignesFixesLues(etat, vue);

    if (c.AfficherDisques) {
        const int n = std::min<int>(c.NombreDisques, NombreCasesDisques);
        for (int i = 1; i <= n; ++i)
            ActualiserLigneDisque(etat.LignesDisques, i, etat.P, c.JaugeDisque,
                                  !etat.Pont32Indisponible, vue);
    }
    if (c.TotalDisque) LigneTotal(etat, vue);

    EvaluerAvertissements(etat, a);
}

}   // namespace

// With both options off, the time format is returned, since the date is tested first.
std::string FormatHorloge(bool date, bool heure, const std::string& chaineDate,
                          const std::string& chaineHeure) {
    if (!date) return chaineHeure;
    if (!heure) return chaineDate;
    return chaineDate + " - " + chaineHeure;
}

// In mode 1, the wait runs to the next minute: at second 45, 60000 - 45000 gives 15000 ms. The
// result stays between 1000 and 60000.
int IntervalleProchainBattement(int modeHorloge, int seconde) {
    if (modeHorloge != 1) return 1000;
    // Une seconde intercalaire (60) ne doit pas donner 0, qui arrêterait l'horloge.
    return 60000 - 1000 * std::clamp(seconde, 0, 59);
}

TAAfficher TicHorloge(TEtat& etat, IVueTableau& vue) {
    return Proteger(etat, TexteErreurHorloge,
                    [&](TAAfficher& a) { BattementHorloge(etat, vue, a); });
}

void MontrerRendu(TEtat& etat, const TAAfficher& a) {
    TAAfficher erreur;
    // Montrer a baissé MessageOuvert en sortant : seul un message d'un autre
    // battement encore ouvert retient l'erreur.
    try {
        Montrer(etat, a);
    } catch (const std::exception& e) {
        if (!a.TexteFin) throw;
        SignalerErreur(etat, etat.MessageOuvert, erreur, e.what(), a.TexteFin);
    } catch (...) {
        if (!a.TexteFin) throw;
        SignalerErreur(etat, etat.MessageOuvert, erreur, TexteErreurInconnue, a.TexteFin);
    }
    Montrer(etat, erreur);
}

TAAfficher TicRafraichissement(TEtat& etat, IVueTableau& vue) {
    return Proteger(etat, TexteErreurRessources,
                    [&](TAAfficher& a) { BattementRafraichissement(etat, vue, a); });
}
