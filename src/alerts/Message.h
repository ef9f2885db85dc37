// TMessageForm : la fenêtre de message du programme (alertes, agenda),
// dimensionnée d'après la largeur de son texte.
#pragma once

#include <QDialog>
#include <QString>
#include <QStyle>
#include <string>

class QLabel;
class QPushButton;
class QScreen;

// Géométrie en pixels logiques, calculée de la largeur w0 du texte écrit sur
// une ligne dans la fonte du libellé ; lignesRequises : lignes qu'il occupe
// une fois coupé à la largeur du libellé, quand la règle en donne moins.
struct TGeometrieMessage {
    int Lignes = 1;
    int LargeurLibelle = 133;
    int HauteurLibelle = 13;
    int LargeurFenetre = 213;   // extérieure, cadre compris
    int HauteurFenetre = 104;
    int GaucheBouton = 60;   // dans la zone client
    int HautBouton = 44;
    int LargeurBouton = 93;
    int HauteurBouton = 25;
};

TGeometrieMessage GeometrieMessage(int w0, int lignesRequises = 0);

class TMessageForm : public QDialog {
    Q_OBJECT
public:
    // Cadre de dialogue du dessin d'origine : zone client 205 x 77 pour une
    // fenêtre extérieure de 213 x 104.
    static constexpr int CadreLargeur = 8;
    static constexpr int CadreHauteur = 27;

    // titre vide : « Moniplex ». Les retours chariot seuls séparent les lignes.
    // icone : l'image de Image1 (avertissement par défaut, celle des alertes).
    explicit TMessageForm(const QString& texte, const QString& titre = QString(),
                          QWidget* parent = nullptr,
                          QStyle::StandardPixmap icone = QStyle::SP_MessageBoxWarning);

    // Crée la fenêtre, la centre, la montre modale avec la flèche normale,
    // et rend la main à sa fermeture. Aucun son ici : l'appelant l'a joué.
    // principale : le tableau de bord ; la fenêtre reste au-dessus de lui
    // quand il est toujours au-dessus, et s'ouvre au centre de son écran.
    static void Montrer(const std::string& texte, const std::string& titre,
                        const QWidget* principale = nullptr,
                        QStyle::StandardPixmap icone = QStyle::SP_MessageBoxWarning);

    // Largeur mesurée du texte sur une ligne (w0) et géométrie appliquée.
    int LargeurTexte() const { return largeurTexte_; }
    const TGeometrieMessage& Geometrie() const { return geometrie_; }

    // Place la fenêtre au centre de cet écran (absent : celui qui la porte).
    void Centrer(QScreen* ecran = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* MessageLabel = nullptr;
    QPushButton* OkCmd = nullptr;

private:
    int largeurTexte_ = 0;
    TGeometrieMessage geometrie_;
};
