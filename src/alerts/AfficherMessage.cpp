#include "alerts/AfficherMessage.h"

#include "config/Etat.h"

void AfficherMessage(TEtat& etat, const std::string& texte, const std::string& titre, unsigned son,
                     unsigned icone) {
    // Le son annonce la fenêtre : joué avant qu'elle ne bloque dans sa boucle modale.
    if (son != 0) etat.P.Sons().MessageBeep(son);
    etat.IU.FenetreMessage(texte, titre, icone);
}
