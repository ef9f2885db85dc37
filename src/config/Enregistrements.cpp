#include "config/Enregistrements.h"

#include <stdexcept>

#include "config/ClesConfig.h"
#include "socle/Textes.h"

namespace {

// Champ de texte d'une icône ou d'un événement (constant ou non).
template <class R>
auto& Champ(R& r, ChampTexte champ) {
    switch (champ) {
    case ChampTexte::Nom: return r.Nom;
    case ChampTexte::Ligne: return r.Ligne;
    case ChampTexte::Param: return r.Param;
    case ChampTexte::Rep: return r.Rep;
    case ChampTexte::FichierIcone:
        // The requires test drops this return for TEvenement, which has no such member and would
        // not compile; the call then reaches the throw.
        if constexpr (requires { r.FichierIcone; }) return r.FichierIcone;
        break;
    }
    // Un événement n'a pas de fichier d'icône : appel fautif.
    throw std::logic_error("Champ de texte absent de cet enregistrement");
}

// Règle commune : un texte vide laisse le champ à « aucun » ; seul le
// fichier d'icône garde un texte vide (sa clé est alors écrite vide).
void Affecter(TexteOuAucun& champ, const std::string& texte, bool garderVide, std::size_t largeur) {
    champ.reset();
    if (!texte.empty() || garderVide) champ = CouperTexte(texte, largeur);
}

}   // namespace

void AffecterTexte(TIcone& icone, ChampTexte champ, const std::string& texte, std::size_t largeur) {
    Affecter(Champ(icone, champ), texte, champ == ChampTexte::FichierIcone, largeur);
}

void AffecterTexte(TEvenement& evenement, ChampTexte champ, const std::string& texte,
                   std::size_t largeur) {
    Affecter(Champ(evenement, champ), texte, false, largeur);
}

void AffecterHeure(TEvenement& evenement, const std::string& texte) {
    evenement.Heure = CouperTexte(texte, ClesEvenement::Heure.Largeur);
}

void AffecterMessage(TEvenement& evenement, const std::string& texte) {
    evenement.Message = CouperTexte(texte, ClesEvenement::Message.Largeur);
}

void CopierAvertissement(const TAvertissement& source, TAvertissement& destination) {
    // Fields are listed by hand, so one added to TAvertissement must be added here too, whereas
    // the defaulted comparison picks it up by itself.
    destination.Ressource = source.Ressource;
    destination.Seuil = source.Seuil;
    destination.Unite = source.Unite;
    destination.Disque = source.Disque;
    destination.Compteur = source.Compteur;
}

void CopierIcone(const TIcone& source, TIcone& destination) {
    for (ChampTexte c : {ChampTexte::Nom, ChampTexte::Ligne, ChampTexte::Param, ChampTexte::Rep,
                         ChampTexte::FichierIcone}) {
        // Une copie garde le texte entier : il a déjà sa longueur.
        const TexteOuAucun& t = Champ(source, c);
        if (t) Affecter(Champ(destination, c), *t, c == ChampTexte::FichierIcone, t->size());
    }
    destination.X = source.X;
    destination.Y = source.Y;
}

void CopierEvenement(const TEvenement& source, TEvenement& destination) {
    destination.Type = source.Type;
    for (ChampTexte c : {ChampTexte::Nom, ChampTexte::Ligne, ChampTexte::Param, ChampTexte::Rep}) {
        const TexteOuAucun& t = Champ(source, c);
        if (t) Affecter(Champ(destination, c), *t, false, t->size());
    }
    destination.Jour = source.Jour;
    destination.Mois = source.Mois;
    destination.Heure = source.Heure;
    destination.Message = source.Message;
    destination.ModeLancement = source.ModeLancement;
    destination.Source = source.Source;
    destination.Destination = source.Destination;
    destination.Attributs = source.Attributs;
    destination.Totale = source.Totale;
    destination.Compresseur = source.Compresseur;
    // La copie peut se déclencher à nouveau dans la même période.
    destination.Declenche = false;
}
