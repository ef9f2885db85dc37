// TIconeForm : une icône de lancement sur le bureau. L'équivalent Linux
// d'une fenêtre réduite de Windows 3.x : une petite fenêtre sans cadre,
// hors de la barre des tâches, sous les fenêtres normales, qui montre
// l'image du fichier de l'icône et son nom. Elle ne s'ouvre jamais : un
// double clic, ou Entrée quand elle a le clavier, lance son programme ; un
// clic la sélectionne ; on la déplace en la tirant.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <string>

#include "config/Enregistrements.h"
#include "icons/Icones.h"
#include "socle/Vues.h"

struct TEtat;

class TIconeForm : public QWidget, public IFenetreIcone {
    Q_OBJECT
public:
    static constexpr int TailleImage = 32;      // côté de l'image, pixels logiques
    static constexpr int LargeurFenetre = 72;   // tient dans une case de 75

    TIconeForm(TEtat& etat, ITableauIcones& tableau, const QString& nom, const QIcon& image,
               int index);

    // IFenetreIcone
    int Gauche() override { return pos().x(); }
    int Haut() override { return pos().y(); }
    void PlacerEtMontrer(int x, int y) override;
    void Repeindre() override { update(); }
    void Activer(bool active) override { setEnabled(active); }
    bool EstActive() override { return isActiveWindow(); }
    int Index() override { return index_; }
    void DefinirIndex(int index) override { index_ = index; }
    void DefinirLegende(const std::string& nom) override;

    TEtat& Etat() const { return etat_; }
    QString Legende() const { return nom_; }
    const QIcon& Image() const { return image_; }
    // L'image telle que la fenêtre la peint (TailleImage de côté).
    QPixmap Apercu() const { return apercu_; }
    QStringList Lignes() const { return lignes_; }
    bool Selectionnee() const { return selectionnee_; }
    // Montrée différée de CreerFenetreIcone : rien si déjà placée et montrée.
    void MontrerSiCachee();

    // Demande d'ouverture (WM_QUERYOPEN) : lance le programme, refuse l'ouverture.
    void FormQueryOpen();

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void mouseDoubleClickEvent(QMouseEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    void Disposer();
    void Selectionner();

    TEtat& etat_;
    ITableauIcones& tableau_;
    QString nom_;
    QIcon image_;
    int index_;
    QPixmap apercu_;
    QStringList lignes_;
    QRect cadreImage_;
    QRect cibleImage_;
    QRect plaque_;
    bool selectionnee_ = false;
    bool montree_ = false;
    bool saisie_ = false;     // bouton gauche enfoncé sur l'icône
    bool deplacee_ = false;   // tirée au-delà du seuil : elle suit la souris
    QPoint appui_;
    QPoint origine_;
};

// L'image d'un fichier (fenêtres d'icônes, onglet des icônes), lue par la
// plate-forme (200 ms sans réponse : l'image de repli), dans cet
// ordre : un fichier d'icône ou d'image tel quel (.ico : sa première
// image) ; l'Icon d'un fichier .desktop, cherchée dans le thème ; le nom
// d'un exécutable, cherché dans le thème ; l'icône du type MIME d'un
// document ; sinon l'icône du programme.
QIcon ImageDuFichier(ILectures& lectures, const QString& fichier);
QIcon IconeDuProgramme();

// Fenêtre d'une icône : nom sous l'image du fichier, index dans sa liste ;
// posée dans la première case libre de la grille du bureau et montrée au
// prochain tour de la boucle, à moins d'avoir été placée avant.
std::unique_ptr<TIconeForm> CreerFenetreIcone(TEtat& etat, ITableauIcones& tableau,
                                              const TexteOuAucun& nom,
                                              const TexteOuAucun& fichierIcone, int index);

// Étape des icônes de la montrée du tableau de bord (ancien shell).
void MontrerIcones(TEtat& etat, ITableauIcones& tableau);

// Toutes les fenêtres d'icônes de cet état (fin du programme).
void DetruireFenetresIcones(TEtat& etat);

// Crochet de l'application (AppMessage) : filtre d'événements posé sur
// l'application. Il rend le clavier au tableau de bord quand la souris
// vient d'agir sur une icône active ; les événements passent tels quels.
class TCrochetIcones : public QObject {
public:
    TCrochetIcones(TEtat& etat, ITableauIcones& tableau, QObject* parent)
        : QObject(parent), etat_(etat), tableau_(tableau) {}

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    TEtat& etat_;
    ITableauIcones& tableau_;
};
