// Interface utilisateur des tests : enregistre chaque appel, répond selon
// une file préparée par le test et peut agir « pendant que la fenêtre est
// ouverte » (pour faire tourner des tops d'horloge imbriqués).
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "socle/InterfaceUtilisateur.h"

enum class GenreAppel {
    BoiteMessage,
    FenetreMessage,
    CurseurSablier,
    CurseurNormal,
    Aide,
    AideSurgissante,
    FermerAide,
    TerminerApplication,
};

struct AppelIU {
    GenreAppel Genre;
    std::string Texte;
    std::string Titre;
    unsigned Drapeaux = 0;   // boîtes ; icône de la fenêtre de message
    int Contexte = 0;        // aides
    int Reponse = 0;         // bouton rendu (boîtes de message)
};

class InterfaceEnregistreuse : public IInterfaceUtilisateur {
public:
    // Tous les appels, dans l'ordre.
    std::vector<AppelIU> Appels;
    // Boutons rendus par les boîtes suivantes ; vide : OK, ou Oui pour une
    // question Oui/Non.
    std::deque<int> Reponses;
    // Appelé pendant qu'une boîte ou la fenêtre de message est ouverte. Un
    // appel imbriqué (boîte ouverte depuis le rappel) ne le relance pas.
    std::function<void(const AppelIU&)> PendantOuverture;

    // Fenêtres modales ouvertes en ce moment (utile depuis le rappel).
    int Ouvertes = 0;
    int Sabliers = 0;
    int CurseursNormaux = 0;
    int Terminaisons = 0;

    int BoiteMessage(const std::string& texte, const std::string& titre,
                     unsigned drapeaux) override;
    void FenetreMessage(const std::string& texte, const std::string& titre,
                        unsigned icone) override;
    void CurseurSablier() override;
    void CurseurNormal() override;
    void Aide(int contexte) override;
    void AideSurgissante(int contexte) override;
    void FermerAide() override;
    void TerminerApplication() override;

    // Appels d'un genre donné, dans l'ordre.
    std::vector<AppelIU> DuGenre(GenreAppel genre) const;
    int Nombre(GenreAppel genre) const;
    // Textes des boîtes de message, dans l'ordre.
    std::vector<std::string> TextesBoites() const;
    bool Terminee() const { return Terminaisons > 0; }
    void Effacer();

private:
    void Ouvrir(const AppelIU& appel);
    bool dansRappel_ = false;
};
