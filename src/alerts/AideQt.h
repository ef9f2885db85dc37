// L'aide par numéro de contexte : des rubriques françaises en HTML,
// compilées dans le programme (:/aide/<numéro>.html, et le sommaire),
// montrées dans la fenêtre d'aide (sommaire, liens, précédent et suivant)
// ou dans une petite fenêtre surgissante sans bord au-dessus du tableau.
#pragma once

#include <QColor>
#include <QFrame>
#include <QPalette>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <vector>

class QListWidget;
class QTextBrowser;
class QToolButton;
class QWindow;

// Numéro du sommaire : la page d'accueil de la fenêtre d'aide.
constexpr int RubriqueSommaire = 0;

// Rubriques de la liste du sommaire, dans son ordre (le sommaire d'abord).
const std::vector<int>& RubriquesAide();
// Adresse de la rubrique d'un numéro, qu'elle existe ou non.
QUrl AdresseRubrique(int contexte);
bool RubriqueExiste(int contexte);
// Numéro d'une adresse de rubrique ; -1 quand ce n'en est pas une.
int ContexteDe(const QUrl& adresse);
// Titre (balise title) d'une rubrique ; vide si elle n'existe pas.
QString TitreRubrique(int contexte);

// Contraste de deux couleurs (luminance relative), et le minimum voulu.
inline constexpr double ContrasteMin = 4.5;
double Contraste(const QColor& a, const QColor& b);
// La palette d'une rubrique : fond et texte des rôles donnés (fenêtre ou
// bulle), liens rendus lisibles sur ce fond.
QPalette PaletteAide(QPalette palette, QPalette::ColorRole fond, QPalette::ColorRole texte);

// La fenêtre d'aide : sommaire à gauche, rubrique à droite, historique.
class TAideForm : public QWidget {
    Q_OBJECT
public:
    TAideForm();
    // Va à la rubrique (le sommaire pour un numéro inconnu) et se montre.
    void Montrer(int contexte);

    QToolButton* SommaireBouton = nullptr;
    QToolButton* PrecedentBouton = nullptr;
    QToolButton* SuivantBouton = nullptr;
    QListWidget* SommaireListe = nullptr;
    QTextBrowser* RubriqueTexte = nullptr;

private:
    void SourceChangee(const QUrl& adresse);
};

// Rubrique surgissante : se ferme au premier clic, à la première touche, ou
// quand une autre fenêtre prend le clavier. Un clic sur un lien demande la
// rubrique liée dans la fenêtre d'aide.
class TAideSurgissante : public QFrame {
    Q_OBJECT
public:
    explicit TAideSurgissante(int contexte);
    // Coin haut gauche au point donné, ramené dans l'écran qui le contient.
    void Placer(const QPoint& point);

    QTextBrowser* RubriqueTexte = nullptr;

signals:
    void LienDemande(int contexte);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    void FocusChange(QWindow* fenetre);
    void Clic(const QPoint& point);   // dans RubriqueTexte
    QPointer<QWindow> origine_;       // la fenêtre cliquée, qui peut prendre le clavier
};

// Les deux fenêtres d'aide du programme : une seule de chaque à la fois.
class TAideQt {
public:
    TAideQt() = default;
    TAideQt(const TAideQt&) = delete;
    TAideQt& operator=(const TAideQt&) = delete;
    ~TAideQt();

    void Ouvrir(int contexte);   // fenêtre d'aide, réutilisée d'une demande à l'autre
    void Surgir(int contexte);   // à la position de la souris
    void Fermer();

private:
    QPointer<TAideForm> fenetre_;
    QPointer<TAideSurgissante> surgissante_;
};
