// Service d'interface utilisateur réalisé avec Qt : vraies boîtes de
// message, fenêtre de message du programme, curseurs, aide, fin de la boucle.
#pragma once

#include <QString>
#include <string>

#include "app/AideQt.h"
#include "socle/InterfaceUtilisateur.h"

// Texte d'une boîte : un retour chariot seul (ou suivi d'un saut de ligne)
// devient un saut de ligne.
QString TexteAffiche(const std::string& texte);

class TInterfaceQt : public IInterfaceUtilisateur {
public:
    int BoiteMessage(const std::string& texte, const std::string& titre,
                     unsigned drapeaux) override;
    void FenetreMessage(const std::string& texte, const std::string& titre) override;
    void CurseurSablier() override;
    void CurseurNormal() override;
    // Rubriques de aide/ : fenêtre d'aide ou rubrique surgissante.
    void Aide(int contexte) override;
    void AideSurgissante(int contexte) override;
    void FermerAide() override;
    void TerminerApplication() override;

private:
    TAideQt aide_;
};
