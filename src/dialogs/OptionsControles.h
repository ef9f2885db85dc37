// Contrôles Qt propres au dialogue des options : zone de saisie filtrée,
// pastille de couleur et exemple de jauge.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLineEdit>
#include <QScrollArea>
#include <QString>
#include <QValidator>
#include <string>

#include "config/Configuration.h"

class QLabel;

// Couleur Windows 0x00BBGGRR d'une couleur Qt.
TCouleur CouleurWindows(const QColor& couleur);

// Ce que la frappe aurait laissé d'un texte collé ou déposé : ni caractère
// de contrôle ni fin de ligne (Qt les refuse à la frappe) et, quand
// `autorises` n'est pas vide, ses seuls caractères (FiltrerTouche).
QString TexteSaisissable(const QString& texte, const std::string& autorises);
// Chaque modification de l'utilisateur passe par TexteSaisissable ; un
// texte posé par le programme reste tel quel.
void NettoyerSaisies(QLineEdit& zone, const std::string& autorises);

// Zone de saisie : les touches de caractère passent par FiltrerTouche
// quand `autorises` n'est pas vide, un collage par TexteSaisissable ; la
// longueur est limitée à la frappe et au collage, mais un texte posé par
// le programme n'est pas coupé.
class TZoneSaisie : public QLineEdit {
    Q_OBJECT
public:
    TZoneSaisie(const QString& nom, int limite, const std::string& autorises, QWidget* parent);
    int Limite() const { return limite_; }
    // Une nouvelle limite ne coupe pas le texte déjà là.
    void DefinirLimite(int limite) { limite_ = limite; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    class TLimite : public QValidator {
    public:
        TLimite(TZoneSaisie& zone) : QValidator(&zone), zone_(zone) {}
        State validate(QString& texte, int& position) const override;

    private:
        TZoneSaisie& zone_;
    };

    int limite_;
    std::string autorises_;
};

// Pastille de couleur (Shape1 à Shape4) : l'appui de la souris, ou Espace
// au clavier, demande une couleur.
class TPastille : public QAbstractButton {
    Q_OBJECT
public:
    TPastille(const QString& nom, const QString& libelle, QWidget* parent);
    void DefinirCouleur(const QColor& couleur);
    QColor Couleur() const { return couleur_; }
    QSize sizeHint() const override;

signals:
    void Choisir();

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;

private:
    QColor couleur_;
};

// Exemple de jauge de l'onglet « Fontes » : « 49% » sur 32 des 65 pixels
// remplis, dans sa couleur de texte ; un clic demande cette couleur.
class TExempleJauge : public QAbstractButton {
    Q_OBJECT
public:
    TExempleJauge(const QString& nom, const QString& texte, const QString& bulle, int rempli,
                  QWidget* parent);
    void DefinirCouleurs(const QColor& remplissage, const QColor& texte);
    QColor Remplissage() const { return remplissage_; }
    QColor CouleurTexte() const { return texte_; }
    int Rempli() const { return rempli_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    int rempli_;
    QColor remplissage_;
    QColor texte_;
};

// Les onglets d'un dialogue souple (bureau Linux) : ils défilent quand
// l'écran est trop petit pour eux, les boutons du dialogue restant hors
// de la zone ; la taille voulue est celle des onglets entiers.
class TDefilement : public QScrollArea {
public:
    explicit TDefilement(QWidget* contenu);
    QSize sizeHint() const override;
};

// Taille d'un dialogue souple : celle que demandent ses contrôles, bornée
// à la zone disponible de son écran, cadre de la fenêtre compris.
QSize TailleSouple(const QWidget& dialogue);

// Au centre de la zone disponible de son écran, le coin haut gauche
// toujours dessus.
void CentrerSurEcran(QWidget& fenetre);

// Une sortie ou une entrée de zone vient de l'utilisateur (Tab, clic dans
// le même dialogue), pas d'une fenêtre qui passe devant (boîte, menu).
bool RaisonUtilisateur(Qt::FocusReason raison);

// Libellé d'un contrôle : le compagnon du raccourci et le nom que lisent
// les lecteurs d'écran (le texte sans « & » ni « : » final).
void Etiqueter(QLabel* libelle, QWidget* controle);
QString NomAccessible(const QString& texte);
