// Service d'interface utilisateur : tout ce que le cœur montre à l'écran
// (boîtes de message, fenêtre de message du programme, curseurs, aide)
// passe par ici. La réalisation Qt ouvre de vraies fenêtres ; celle des
// tests enregistre chaque appel et répond comme le test l'a prévu.
#pragma once

#include <string>

// Drapeaux de style des boîtes de message (valeurs de Windows).
namespace Boite {
constexpr unsigned OK = 0x00;
constexpr unsigned OKAnnuler = 0x01;
constexpr unsigned OuiNonAnnuler = 0x03;
constexpr unsigned OuiNon = 0x04;
constexpr unsigned IconeArret = 0x10;
constexpr unsigned IconeQuestion = 0x20;
constexpr unsigned IconeExclamation = 0x30;
constexpr unsigned IconeInformation = 0x40;
}   // namespace Boite

// Boutons rendus (valeurs de Windows).
namespace Bouton {
constexpr int OK = 1;
constexpr int Annuler = 2;
constexpr int Oui = 6;
constexpr int Non = 7;
}   // namespace Bouton

class IInterfaceUtilisateur {
public:
    virtual ~IInterfaceUtilisateur() = default;

    // Boîte de message modale ; rend le bouton pressé. Les lignes du texte
    // sont séparées par un retour chariot seul.
    virtual int BoiteMessage(const std::string& texte, const std::string& titre,
                             unsigned drapeaux) = 0;

    // Fenêtre de message du programme (TMessageForm), modale, bouton
    // « &Continuer » ; titre vide : « Moniplex ». icone : Boite::IconeExclamation
    // (alertes) ou Boite::IconeInformation (agenda). Rend la main à sa fermeture.
    virtual void FenetreMessage(const std::string& texte, const std::string& titre,
                                unsigned icone) = 0;

    virtual void CurseurSablier() = 0;
    virtual void CurseurNormal() = 0;

    // Aide par numéro de contexte : rubrique complète ou rubrique surgissante.
    virtual void Aide(int contexte) = 0;
    virtual void AideSurgissante(int contexte) = 0;
    virtual void FermerAide() = 0;

    // Demande la fin de la boucle de messages (au tour suivant).
    virtual void TerminerApplication() = 0;
};
