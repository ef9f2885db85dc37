#include "dashboard/Outils.h"

#include "config/Etat.h"
#include "socle/BoiteMessage.h"

namespace {

constexpr unsigned SonQuestion = 0x20;

// Confirmation, puis la demande au système ; un refus (un autre programme
// s'y oppose, l'utilisateur ne s'authentifie pas) ne change rien et n'est
// pas signalé.
void Relancer(TEtat& etat, const char* question, unsigned code) {
    if (BoiteMessage(etat, question, etat.TitreProgramme, Boite::OKAnnuler | Boite::IconeQuestion,
                     SonQuestion) != Bouton::OK)
        return;
    try {
        etat.P.Session().ExitWindows(code);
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
