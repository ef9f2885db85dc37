#include "dashboard/Outils.h"

#include <string>

#include "config/Etat.h"
#include "socle/BoiteMessage.h"

namespace {

constexpr unsigned SonQuestion = 0x20;

// Confirmation, puis la demande au système, dont la réponse vient plus tard
// (ou tout de suite). Un refus (un autre programme s'y oppose, l'utilisateur
// ne s'authentifie pas) ne change rien et n'est pas signalé ; quand personne
// n'a pu être prié, une boîte dit pourquoi.
void Relancer(TEtat& etat, const char* question, unsigned code) {
    if (BoiteMessage(etat, question, etat.TitreProgramme, Boite::OKAnnuler | Boite::IconeQuestion,
                     SonQuestion) != Bouton::OK)
        return;
    try {
        etat.P.Session().ExitWindows(code, [&etat, code](ResultatSession r) {
            if (r.Issue != IssueSession::Echec) return;
            const std::string tete = code == Redemarrer ? EchecRedemarrer : EchecFermerSession;
            BoiteMessage(etat, r.Raison.empty() ? tete : tete + "\r" + r.Raison,
                         etat.TitreProgramme, Boite::OK | Boite::IconeExclamation, 0);
        });
    } catch (const ServiceAbsent&) {
    }
}

}   // namespace

LegendesOutils LegendesMenuOutils(const Usages& usages) {
    // « A &propos » garde son p : le repositionnement prend le o.
    if (usages.BureauLinux)
        return {"Rep&ositionner les icones", "&Fermer la session", "&Redémarrer l'ordinateur"};
    return {"Re&positionner les icones", "Relancer &Windows", "&Réamorcer l'ordinateur"};
}

void RelancerWindowsMenuClick(TEtat& etat) {
    Relancer(etat, etat.P.Usages().BureauLinux ? QuestionFermerSession : QuestionRelancerWindows,
             RelancerSession);
}

void QuitterWindowsMenuClick(TEtat& etat) {
    Relancer(etat, etat.P.Usages().BureauLinux ? QuestionRedemarrer : QuestionReamorcer,
             Redemarrer);
}

void AProposMenuClick(TEtat& etat) {
    // Le programme ne joue aucun son à lui.
    BoiteMessage(etat, etat.TexteAPropos, etat.TitreProgramme, Boite::OK | Boite::IconeInformation,
                 0);
}
