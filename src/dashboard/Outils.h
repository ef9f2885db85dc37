// Commandes du menu d'outils qui ne dépendent pas de la fenêtre : relancer
// la session ou l'ordinateur après confirmation, le texte « à propos ».
#pragma once

struct TEtat;
struct Usages;

inline constexpr const char* QuestionRelancerWindows = "Voulez-vous réellement relancer Windows?";
inline constexpr const char* QuestionReamorcer =
    "Voulez-vous réellement relancer votre ordinateur?";
// Sur un bureau Linux : la session se ferme, l'ordinateur redémarre.
inline constexpr const char* QuestionFermerSession = "Voulez-vous réellement fermer la session ?";
inline constexpr const char* QuestionRedemarrer =
    "Voulez-vous réellement redémarrer l'ordinateur ?";

// Codes d'ExitWindows.
inline constexpr unsigned RelancerSession = 0x42;
inline constexpr unsigned Redemarrer = 0x43;

// Légendes des articles qui changent avec la machine ; sur un bureau Linux,
// chaque lettre soulignée n'y sert qu'une fois dans tout le menu.
struct LegendesOutils {
    const char* Positionner;
    const char* RelancerSession;
    const char* Redemarrer;
};
LegendesOutils LegendesMenuOutils(const Usages& usages);
// Première ligne de la boîte quand personne n'a pu être prié ; la raison
// donnée par la plate-forme suit.
inline constexpr const char* EchecFermerSession = "La session n'a pas pu être fermée.";
inline constexpr const char* EchecRedemarrer = "L'ordinateur n'a pas pu être redémarré.";

void RelancerWindowsMenuClick(TEtat& etat);
void QuitterWindowsMenuClick(TEtat& etat);
void AProposMenuClick(TEtat& etat);
