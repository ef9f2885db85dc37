// Le dialogue des options vu sans boîte à outils : chaque contrôle est une
// valeur avec son état actif, et le dialogue ouvert tient ces valeurs et
// les copies de travail des trois listes. Les fenêtres Qt ne font que
// montrer ces valeurs et y porter ce que l'utilisateur fait.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "config/Configuration.h"
#include "config/Enregistrements.h"
#include "config/LignesFixes.h"

struct TCase {   // case à cocher
    bool Coche = false;
    bool Actif = true;
};

struct TOption {   // bouton d'option, exclusif dans son groupe
    bool Choisie = false;
    bool Actif = true;
};

struct TZone {   // zone de saisie d'une ligne
    std::string Texte;
    bool Actif = true;
};

struct TListe {   // liste (ou liste déroulante) à une sélection
    std::vector<std::string> Lignes;
    int Selection = -1;   // -1 : aucune ligne choisie
    bool Actif = true;

    bool ASelection() const { return Selection >= 0 && Selection < int(Lignes.size()); }
    // Ligne choisie, vide sans sélection.
    std::string Choisie() const { return ASelection() ? Lignes[std::size_t(Selection)] : ""; }
};

// Les cases d'une ligne fixe dans « Afficher » : une par réglage qui la
// montre (dans l'ordre de sa description), et « Avec jauge ».
struct TCasesLigne {
    std::array<TCase, ReglagesMontresParLigne> Montree;
    TCase Jauge{false, false};
};

// Choisit `choisie` et défait les autres options de son groupe.
inline void Choisir(TOption& choisie, std::initializer_list<TOption*> groupe) {
    for (TOption* o : groupe) o->Choisie = false;
    choisie.Choisie = true;
}

// Limites de saisie des zones (caractères).
namespace Limite {
constexpr int DisqueBox = 52;
constexpr int Espacement = 2;
constexpr int Format = 20;
constexpr int Rafraichissement = 5;
constexpr int NiceAvertissement = 4;
}   // namespace Limite

// Tous les contrôles des six onglets, avec les états du dessin du
// dialogue (ceux qu'il a avant tout remplissage).
struct TValeursOptions {
    std::string Titre;
    bool OngletIcones = true;

    // « Afficher » : éléments divers, une ligne fixe après l'autre.
    std::array<TCasesLigne, NombreLignesFixes> Lignes;
    TCasesLigne& CasesLigne(LigneFixe l) { return Lignes[std::size_t(l)]; }
    const TCasesLigne& CasesLigne(LigneFixe l) const { return Lignes[std::size_t(l)]; }
    // « Afficher » : espace restant sur disque.
    TCase DisqueJaugeCheck, TotalCheck;
    TListe DriveBox;   // « C: Disque dur » ; la lettre est le premier caractère
    TZone DisqueBox;

    // « Général ».
    TCase HorizontalCheck, VerticalCheck;
    TZone HorizontalBox{"", false}, VerticalBox{"", false};
    TOption ModeColonneOption{true}, ModeLigneOption;
    TOption AuDessusOption, NormaleOption{true};
    TZone ChaineDateBox, ChaineHeureBox;
    TOption MemOctetOption{true}, MemKiloOption, MemMegaOption;
    TCouleur Shape1 = 0, Shape2 = 0, Shape3 = 0, Shape4 = 0;
    TZone RafraichissementBox;
    TOption HorlogeMinuteOption{true}, HorlogeSecondeOption;
    TOption JamaisRepeterOption, RepeterOption;
    TZone NiceAvertissementBox;
    TCase SonoreCheck;

    // « Fontes ».
    TListe FontList, TailleList, StyleList;
    TFonte Exemple;                      // fonte de FontPanel, celle du dialogue au départ
    TCouleur CouleurExemplesJauge = 0;   // remplissage des deux exemples de jauge
    TCouleur Jauge49Couleur = 0;         // couleur du texte « 49% »
    TCouleur Jauge51Couleur = 0;         // couleur du texte « 51% »

    // « Messages » : la liste et l'éditeur, fermé à l'ouverture.
    TListe AvertirList;
    TOption SysOption{true, false}, GdiOption{false, false}, UserOption{false, false};
    TOption MemOption{false, false}, RealMemOption{false, false}, DisqueOption{false, false};
    TListe EspaceDisqueCombo{{}, -1, false};   // même lignes que DriveBox
    TOption PourcentOption{true, false}, OctetOption{false, false};
    TOption KiloOption{false, false}, MegaOption{false, false};
    TZone SeuilBox{"0", false};
    int SeuilLongueur = 2;   // chiffres permis à la frappe, selon le genre
    // Bureau Linux : seuils de mémoire et de disque sur 5 chiffres, et en %.
    bool SeuilsEtendus = false;
    // Bureau Linux qui a ses capteurs : quatre genres de plus, chacun ouvert
    // seulement si la machine a son capteur (dans l'ordre des options).
    TOption ProcesseurOption{false, false}, EchangeOption{false, false};
    TOption TemperatureOption{false, false}, BatterieOption{false, false};
    bool GenresCapteurs = false;
    std::array<bool, 4> CapteursPresents{};

    // « Agenda » : la liste, la date et le moment, fermés à l'ouverture.
    TListe JourList{{}, -1, false}, MoisList{{}, -1, false}, EvenementList;
    TOption LancementOption{true, false}, HeureOption{false, false};
    TOption RepeterHeureOption{false, false};
    TZone EvenementHeureBox{"", false}, EvenementRepeterBox{"", false};
    TListe IconList;

    // « Icones » : propriétés de l'icône choisie, actives ensemble.
    TZone NomIconeBox{"", false}, LigneIconeBox{"", false};
    TZone ParamIconeBox{"", false}, RepIconeBox{"", false};
    bool ParcourirIconeCmdActif = false, IconeCmdActif = false, GarderCmdActif = false;
    // Ce que montre Image : rien, l'image d'un fichier (avec ses replis),
    // ou la première icône que tient le fichier (rien s'il n'en tient pas).
    struct TImageIcone {
        enum Genre { Aucune, DuFichier, PremiereIcone } Genre = Aucune;
        std::string Fichier;
        bool operator==(const TImageIcone&) const = default;
    } Image;
};

// Le dialogue ouvert : ses contrôles et ses copies de travail.
struct TDialogueOptions {
    TValeursOptions C;
    ListeAvertissements TempAvertissement;
    std::optional<ListeIcones> TempIcone;   // absente sous le nouveau shell
    ListeEvenements TempEvenement;
    bool RemplissageAvertissement = false;   // chargement de l'éditeur des alertes
    // Longueur gardée des chemins des icônes (commande, paramètres,
    // répertoire, image) : celle que la machine permet.
    std::size_t LongueurChemins = 255;
};
