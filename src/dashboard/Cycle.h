// Les deux battements du tableau de bord, sans Qt : l'horloge (texte de
// date et d'heure, agenda, réarmement) et le rafraîchissement (mémoire,
// ressources, disques, total, alertes). La fenêtre les appelle depuis ses
// minuteries HeureTimer et Minuterie, puis montre ce qu'ils rendent.
#pragma once

#include <string>

#include "alerts/AfficherMessage.h"
#include "config/LignesFixes.h"
#include "socle/Vues.h"

struct TEtat;

// Ce que les battements voient de la fenêtre, lignes des disques comprises.
class IVueTableau : public IVuesDisques {
public:
    virtual IVueLigne& Ligne(LigneFixe ligne) = 0;
    // DateHeureLabel : écrit à chaque battement et repeint aussitôt.
    virtual void EcrireDateHeure(const std::string& texte) = 0;
    // Minuterie de l'horloge (ms) ; ArmerHorloge la redémarre.
    virtual int IntervalleHorloge() = 0;
    virtual void ArmerHorloge(int intervalle) = 0;
    // Un rafraîchissement de plus dans `ms` (une part qui attend son premier
    // intervalle), une seule fois.
    virtual void RafraichirDans(int ms) { (void)ms; }
};

inline constexpr const char* TexteErreurHorloge =
    "Une erreur grâve est survenue lors des opérations sur date/heure (Id 00). "
    "L'application va se terminer.";
inline constexpr const char* TexteErreurRessources =
    "Une erreur grâve est survenue lors des opérations sur ressources (Id 01). "
    "L'application va se terminer.";
// Titre de l'application (boîte du message propre de l'erreur).
inline constexpr const char* TitreApplication = "Moniplex";

// Format de l'horloge selon Date et Heure.
std::string FormatHorloge(bool date, bool heure, const std::string& chaineDate,
                          const std::string& chaineHeure);
// Intervalle du prochain battement de l'horloge (mode 1 : minute).
int IntervalleProchainBattement(int modeHorloge, int seconde);

// Chaque battement rend ce qui est à montrer (message, boîtes d'une erreur),
// que la fenêtre montre (Montrer) une fois le battement fini : il ne
// s'arrête jamais sous une fenêtre modale.
[[nodiscard]] TAAfficher TicHorloge(TEtat& etat, IVueTableau& vue);
[[nodiscard]] TAAfficher TicRafraichissement(TEtat& etat, IVueTableau& vue);
// Ce qu'un battement a rendu, montré hors de lui ; une erreur en le montrant
// (un son, une fenêtre) est une erreur de ce battement : ses deux boîtes, puis la fin.
void MontrerRendu(TEtat& etat, const TAAfficher& a);
