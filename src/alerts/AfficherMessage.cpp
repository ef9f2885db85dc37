#include "alerts/AfficherMessage.h"

#include "config/Etat.h"
#include "socle/Drapeau.h"

void AfficherMessage(TEtat& etat, const std::string& texte, const std::string& titre, unsigned son,
                     unsigned icone) {
    // Le son annonce la fenêtre : joué avant qu'elle ne bloque dans sa boucle modale.
    if (son != 0) etat.P.Sons().MessageBeep(son);
    etat.IU.FenetreMessage(texte, titre, icone);
}

void TAAfficher::Fenetre(const std::string& texte, const std::string& titre, unsigned son,
                         unsigned icone) {
    Elements.push_back({GenreElement::FenetreMessage, texte, titre, son, icone});
}

void TAAfficher::Boite(const std::string& texte, const std::string& titre, unsigned drapeaux) {
    Elements.push_back({GenreElement::Boite, texte, titre, 0, drapeaux});
}

void Montrer(TEtat& etat, const TAAfficher& a) {
    if (a.Vide()) return;
    // Levé depuis la décision ; retombe aussi quand une fenêtre sort sur une erreur.
    DrapeauLeve ouvert(etat.MessageOuvert);
    for (const TAAfficher::TElement& e : a.Elements) {
        if (e.Genre == TAAfficher::GenreElement::FenetreMessage)
            AfficherMessage(etat, e.Texte, e.Titre, e.Son, e.Drapeaux);
        else etat.IU.BoiteMessage(e.Texte, e.Titre, e.Drapeaux);
    }
    if (a.Terminer) etat.IU.TerminerApplication();
}
