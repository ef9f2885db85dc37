// Drapeau du processus levé le temps d'une portée (MessageOuvert,
// SauvegardeEnCours) : il retombe aussi quand une fenêtre sort sur une
// erreur, sinon plus aucun message ni aucune sauvegarde ne passerait.
#pragma once

class DrapeauLeve {
public:
    explicit DrapeauLeve(bool& drapeau) : drapeau_(drapeau) { drapeau_ = true; }
    ~DrapeauLeve() { drapeau_ = false; }
    DrapeauLeve(const DrapeauLeve&) = delete;
    DrapeauLeve& operator=(const DrapeauLeve&) = delete;

private:
    bool& drapeau_;
};
