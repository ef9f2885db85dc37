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
#include "probes/Mesures.h"
#include "socle/Drapeau.h"
#include "socle/Erreurs.h"
#include "socle/Format.h"

namespace {

constexpr const char* TexteErreurInconnue = "Erreur inconnue";

// Une erreur dans un battement : deux boîtes puis la fin du programme ;
// rien si un message de minuterie est déjà à l'écran.
void SignalerErreur(TEtat& etat, const char* message, const char* texteFin) {
    if (etat.MessageOuvert) return;
    DrapeauLeve ouvert(etat.MessageOuvert);
    etat.IU.BoiteMessage(message, TitreApplication, Boite::IconeArret);
    etat.IU.BoiteMessage(texteFin, etat.TitreProgramme, Boite::IconeArret | Boite::OK);
    etat.IU.TerminerApplication();
}

template <class F>
void Proteger(TEtat& etat, const char* texteFin, F&& travail) {
    try {
        travail();
    } catch (const std::exception& e) {
        SignalerErreur(etat, e.what(), texteFin);
    } catch (...) {
        SignalerErreur(etat, TexteErreurInconnue, texteFin);
    }
}

void BattementHorloge(TEtat& etat, IVueTableau& vue) {
    const TConfig& c = etat.Config;
    const ParametresRegionaux& regional = etat.P.Regional().Parametres();
    const DateHeure maintenant = etat.P.Horloge().Maintenant();
    vue.EcrireDateHeure(FormaterDateHeure(
        FormatHorloge(c.Date, c.Heure, c.ChaineDate, c.ChaineHeure), maintenant, regional));

    ExecuterAgenda(etat);

    // L'agenda a pu durer (message ouvert) : les secondes se relisent.
    int intervalle = IntervalleProchainBattement(c.ModeRafraichissementHorloge,
                                                 etat.P.Horloge().Maintenant().Seconde);
    // Une sauvegarde en cours : sa fin se note dans la seconde, pas à la minute.
    if (SauvegardeSurveillee(etat)) intervalle = std::min(intervalle, 1000);
    // Même intervalle : la minuterie en cours n'est pas retardée.
    if (vue.IntervalleHorloge() != intervalle) vue.ArmerHorloge(intervalle);
}

// La lecture est comparée à la précédente avant de bâtir le moindre texte :
// un rafraîchissement sans changement n'alloue rien.
void LigneMemoire(TEtat& etat, IVueTableau& vue, bool physique) {
    const TConfig& c = etat.Config;
    TDernieresMesures& m = etat.DernieresMesures;
    IMemoire& memoire = etat.P.Memoire();
    std::int64_t& derniere = physique ? m.MemoirePhysiqueLibre : m.MemoireLibre;

    const std::int64_t lecture = physique ? LireMemoirePhysiqueLibre(memoire)
                                          : LireMemoireLibre(memoire);
    const std::int64_t precedente = derniere;
    derniere = lecture;
    if (!(physique ? c.MemPhysique : c.Mem) || lecture == precedente) return;

    IVueLigne& ligne = vue.Ligne(physique ? LigneFixe::RealMem : LigneFixe::Mem);
    const ParametresRegionaux& regional = etat.P.Regional().Parametres();
    const int chiffres = etat.P.Usages().ChiffresSignificatifs;
    ligne.EcrireTexte(
        physique ? TexteMemoirePhysiqueLue(lecture, c.ModeAffichageMemoire, regional, chiffres)
                 : TexteMemoire(lecture, c.ModeAffichageMemoire, regional, chiffres));
    if (physique ? c.JaugeMemPhysique : c.JaugeMem)
        ligne.DessinerJauge(physique ? PourcentageMemoirePhysique(etat.P, m)
                                     : PourcentageMemoire(etat.P, m));
}

void LigneRessource(TEtat& etat, IVueTableau& vue, TasRessources tas, std::uint8_t& derniere,
                    bool montree, bool jauge, LigneFixe quelle) {
    const std::uint8_t lecture = LireRessources(etat.P.Memoire(), tas);
    const std::uint8_t precedente = derniere;
    derniere = lecture;
    if (!montree || lecture == precedente) return;

    IVueLigne& ligne = vue.Ligne(quelle);
    ligne.EcrireTexte(std::to_string(lecture) + "%");
    if (jauge) ligne.DessinerJauge(lecture);
}

void LigneTotal(TEtat& etat) {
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
    if (!total.Vue) return;

    const ParametresRegionaux& regional = etat.P.Regional().Parametres();
    if (libre != libreAvant) {
        total.Vue->EcrireTexte(TexteLigneDisque(lignes, 1, regional));
        total.Vue->DessinerJauge(CalculerPourcentage(libre, taille));
    }
    if (taille != totalAvant) {
        total.Vue->DessinerJauge(CalculerPourcentage(libre, taille));
        total.Vue->EcrireBulle(BulleLigneDisque(lignes, 1, etat.P.Disques(), regional));
    }
}

void BattementRafraichissement(TEtat& etat, IVueTableau& vue) {
    const TConfig& c = etat.Config;
    TDernieresMesures& m = etat.DernieresMesures;

    LigneMemoire(etat, vue, false);
    LigneMemoire(etat, vue, true);
    LigneRessource(etat, vue, TasRessources::Systeme, m.RessourcesSysteme, c.Sys, c.JaugeSys,
                   LigneFixe::Sys);
    LigneRessource(etat, vue, TasRessources::GDI, m.RessourcesGDI, c.Gdi, c.JaugeGdi,
                   LigneFixe::Gdi);
    LigneRessource(etat, vue, TasRessources::USER, m.RessourcesUSER, c.User, c.JaugeUser,
                   LigneFixe::User);

    if (c.AfficherDisques) {
        const int n = std::min<int>(c.NombreDisques, NombreCasesDisques);
        for (int i = 1; i <= n; ++i)
            ActualiserLigneDisque(etat.LignesDisques, i, etat.P, c.JaugeDisque,
                                  !etat.Pont32Indisponible);
    }
    if (c.TotalDisque) LigneTotal(etat);

    EvaluerAvertissements(etat);
}

}   // namespace

std::string FormatHorloge(bool date, bool heure, const std::string& chaineDate,
                          const std::string& chaineHeure) {
    if (!date) return chaineHeure;
    if (!heure) return chaineDate;
    return chaineDate + " - " + chaineHeure;
}

int IntervalleProchainBattement(int modeHorloge, int seconde) {
    if (modeHorloge != 1) return 1000;
    // Une seconde intercalaire (60) ne doit pas donner 0, qui arrêterait l'horloge.
    return 60000 - 1000 * std::clamp(seconde, 0, 59);
}

void TicHorloge(TEtat& etat, IVueTableau& vue) {
    Proteger(etat, TexteErreurHorloge, [&] { BattementHorloge(etat, vue); });
}

void TicRafraichissement(TEtat& etat, IVueTableau& vue) {
    Proteger(etat, TexteErreurRessources, [&] { BattementRafraichissement(etat, vue); });
}
