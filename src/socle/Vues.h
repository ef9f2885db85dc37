// Ce que le cœur sait d'une ligne du tableau de bord : son libellé (texte
// et bulle) et sa jauge. La fenêtre Qt réalise ces vues ; les tests les
// enregistrent.
#pragma once

#include <string>

class IVueLigne {
public:
    virtual ~IVueLigne() = default;
    virtual void EcrireTexte(const std::string& texte) = 0;   // légende du libellé
    virtual void EcrireBulle(const std::string& bulle) = 0;   // bulle d'aide du libellé
    // DessinerJauge(Image, Libelle, Pourcentage) de la ligne.
    virtual void DessinerJauge(int pourcentage) = 0;
};

// Les lignes des unités vues du cœur : celle d'une case (1 à 27), ou nul
// quand la case n'a pas de contrôles. La fenêtre les possède et les donne à
// chaque battement : aucune case ne garde de pointeur vers une vue.
class IVuesDisques {
public:
    virtual ~IVuesDisques() = default;
    virtual IVueLigne* Disque(int casier) = 0;
};

// Ce que le cœur sait d'une fenêtre d'icône de lancement : sa place sur le
// bureau (pixels logiques, pour qu'un écran HiDPI garde les places
// enregistrées), son numéro dans sa liste et ce qu'on lui fait. La fenêtre
// Qt (icons/Icone.h) la réalise ; les tests l'enregistrent.
class IFenetreIcone {
public:
    virtual ~IFenetreIcone() = default;
    // Coin haut gauche de la fenêtre (GetWindowRect).
    virtual int Gauche() = 0;
    virtual int Haut() = 0;
    // SetWindowPos à (x, y), puis la fenêtre est montrée.
    virtual void PlacerEtMontrer(int x, int y) = 0;
    virtual void Repeindre() = 0;
    // EnableWindow : une fenêtre inactive ne réagit ni à la souris ni au clavier.
    virtual void Activer(bool active) = 0;
    // Fenêtre active du bureau ?
    virtual bool EstActive() = 0;
    // Position de son icône dans la liste (0 pour la première).
    virtual int Index() = 0;
    virtual void DefinirIndex(int index) = 0;
    // Le nom montré sous l'image.
    virtual void DefinirLegende(const std::string& nom) = 0;
};
