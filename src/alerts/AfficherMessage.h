// La fenêtre de message du programme, et ce qu'un battement rend à montrer :
// un battement n'attend jamais une fenêtre ; la fenêtre du tableau de bord
// montre ce qu'il rend une fois qu'il est fini.
#pragma once

#include <string>
#include <vector>

#include "socle/InterfaceUtilisateur.h"

struct TEtat;

// texte et titre : 255 caractères au plus ; titre vide : « Moniplex » ;
// son : 0x30, 0x40 ou 0 (aucun), joué par la plate-forme avant l'ouverture ;
// icone : celle de la fenêtre (avertissement pour les alertes).
void AfficherMessage(TEtat& etat, const std::string& texte, const std::string& titre, unsigned son,
                     unsigned icone = Boite::IconeExclamation);

// Ce qu'un battement rend à montrer, dans l'ordre ; vide, il ne coûte ni
// allocation ni construction de textes (le rafraîchissement peut tomber
// chaque milliseconde). Qui y ajoute quelque chose lève MessageOuvert : le message
// est « ouvert » dès qu'il est décidé, et Montrer le baisse à la fin.
struct TAAfficher {
    enum class GenreElement { FenetreMessage, Boite };
    struct TElement {
        GenreElement Genre = GenreElement::FenetreMessage;
        std::string Texte;
        std::string Titre;
        unsigned Son = 0;
        unsigned Drapeaux = 0;   // boîte : style ; fenêtre : icône
    };
    // Un message (alarme, agenda, anniversaire), puis les deux boîtes d'une erreur.
    std::vector<TElement> Elements;
    // Après les boîtes d'une erreur : la fin du programme.
    bool Terminer = false;
    // Un message de l'agenda en a retenu un autre de la même passe : une
    // passe de plus dès sa fermeture, comme si la passe reprenait là.
    bool Reprendre = false;
    // Texte de fin d'une erreur survenue en le montrant : celui du battement
    // qui l'a rendu (nul : l'erreur sort de Montrer).
    const char* TexteFin = nullptr;

    bool Vide() const { return Elements.empty() && !Terminer; }
    void Fenetre(const std::string& texte, const std::string& titre, unsigned son, unsigned icone);
    void Boite(const std::string& texte, const std::string& titre, unsigned drapeaux);
};

// Montre dans l'ordre ce qu'un battement a rendu (fenêtres modales), puis
// demande la fin s'il le faut ; baisse MessageOuvert à la fin, même sur une
// erreur. Jamais depuis un battement.
void Montrer(TEtat& etat, const TAAfficher& a);
