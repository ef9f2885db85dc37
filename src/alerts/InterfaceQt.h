// Service d'interface utilisateur réalisé avec Qt : vraies boîtes de
// message, fenêtre de message du programme, curseurs, aide, fin de la boucle.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>

#include "alerts/AideQt.h"
#include "socle/InterfaceUtilisateur.h"

// Texte d'une boîte : un retour chariot seul (ou suivi d'un saut de ligne)
// devient un saut de ligne.
QString TexteAffiche(const std::string& texte);

class TInterfaceQt : public IInterfaceUtilisateur {
public:
    int BoiteMessage(const std::string& texte, const std::string& titre,
                     unsigned drapeaux) override;
    void FenetreMessage(const std::string& texte, const std::string& titre,
                        unsigned icone) override;
    void CurseurSablier() override;
    void CurseurNormal() override;
    // Rubriques de aide/ : fenêtre d'aide ou rubrique surgissante.
    void Aide(int contexte) override;
    void AideSurgissante(int contexte) override;
    void FermerAide() override;
    void TerminerApplication() override;

    // Le tableau de bord : les boîtes et la fenêtre de message restent
    // au-dessus de lui quand il est toujours au-dessus, et s'ouvrent au centre
    // de l'écran qui le porte.
    void DefinirFenetrePrincipale(const QWidget* principale) { principale_ = principale; }

private:
    TAideQt aide_;
    QPointer<const QWidget> principale_;
};
