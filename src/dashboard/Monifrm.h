// TMoniplexForm : la fenêtre du tableau de bord, sans bordure, faite de
// contrôles Qt nommés comme ceux du dessin (MemLabel, SysImage...). Les
// battements du cœur (dashboard/Cycle.h) écrivent dans ses lignes.
#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "config/ApparenceQt.h"
#include "config/Configuration.h"
#include "dashboard/Cycle.h"
#include "dashboard/MonifrmTexte.h"
#include "icons/Icones.h"
#include "probes/Disques.h"

class QMenu;
class QAction;
class QTimer;
struct TEtat;

// Les contrôles d'une ligne (cadre, image de jauge, libellé, nom) ne
// peignent rien : ils donnent la place, le nom, la bulle, la souris et ce que
// lit un lecteur d'écran. Le panneau peint chaque ligne en une seule passe.
class TCadreLigne : public QFrame {
public:
    TCadreLigne(const QString& nom, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override {}
};

class TLibelleLigne : public QLabel {
public:
    TLibelleLigne(const QString& nom, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override {}
};

// Jauge d'une ligne : ce que DessinerJauge y a tracé (longueur et couleur de
// la barre), gardé jusqu'au tracé suivant.
class TImageJauge : public QWidget {
public:
    explicit TImageJauge(const QString& nom, QWidget* parent);
    // L'image de la jauge telle qu'elle est peinte : barre, puis face de bouton.
    QImage Image() const;
    int Longueur() const { return longueur_; }
    // Couleur de la barre ; invalide : la face de bouton (au-delà de 100 %).
    QColor CouleurBarre() const { return barre_; }
    // Ce qui a changé de l'image (coordonnées de l'image ; vide : rien) :
    // la bande entre l'ancienne et la nouvelle longueur, ou toute l'image si
    // la couleur change.
    QRect Tracer(int longueur, const QColor& barre);

    // Ce qu'en lit un lecteur d'écran : le nom de la ligne (vide : le texte
    // du libellé) et le pourcentage de la jauge.
    void Decrire(QLabel* libelle, const QString& nom) {
        libelle_ = libelle;
        nom_ = nom;
    }
    QString NomLu() const;
    int Pourcentage() const { return pourcentage_; }
    void DefinirPourcentage(int pourcentage);

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    QLabel* libelle_ = nullptr;
    QString nom_;
    int pourcentage_ = 0;
    int longueur_ = 0;
    QColor barre_;
};

// DessinerJauge(Image, Libelle, Pourcentage) : barre colorée selon la
// bande, reste en couleur de face de bouton, couleur du texte du libellé.
void DessinerJauge(const TConfig& config, TImageJauge& image, QLabel& libelle, int pourcentage);

// MoniplexPanel : il peint tout le tableau (fond, bord, et pour chaque ligne
// cadre enfoncé, jauge, valeur et nom) en une passe. Le texte est peint deux
// fois, rogné à la barre (couleur de sa bande) puis à la face (couleur du
// texte des boutons de la palette), pour rester lisible sur tout thème.
class TPanneauTableau : public QFrame {
public:
    explicit TPanneauTableau(QWidget* parent);
    void AjouterLigne(QFrame* cadre, TImageJauge* image, QLabel* libelle, QLabel* info);
    void RetirerLigne(const QFrame* cadre);
    // Zone du panneau à repeindre.
    void Endommager(const QRect& zone);
    // Une zone d'un contrôle de ligne (tout le contrôle si vide), s'il est
    // sur un panneau du tableau.
    static void EndommagerSous(const QWidget* controle, QRect zone = QRect());
    // Le texte d'un libellé a changé : seuls les glyphes changés se repeignent.
    static void TexteChange(const QLabel* libelle);

    // Largeur du texte d'un libellé d'une ligne (valeur ou nom), telle
    // qu'elle est peinte ; mesurée une fois par texte.
    qreal LargeurTexte(const QLabel* libelle);
    // Plus large valeur que la ligne de ce libellé tient sans couper ni
    // toucher son nom ; négative : aucune mesure au changement de texte.
    void DefinirPlace(const QLabel* libelle, qreal place);
    // Un texte changé depuis OublierDebord ne tient plus dans sa ligne.
    bool Deborde() const { return deborde_; }
    void OublierDebord() { deborde_ = false; }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    struct Ligne {
        QFrame* Cadre;
        TImageJauge* Image;
        QLabel* Libelle;
        QLabel* Info;
        TTexteLigne Texte, Nom;
        QRect Attente;      // ce qui est à repeindre de la ligne depuis la dernière peinture
        qreal Place = -1;   // voir DefinirPlace
    };
    Ligne* LigneDe(const QWidget* controle, TTexteLigne** texte = nullptr);
    QPointF Origine(const QLabel* libelle, const TTexteLigne& texte) const;
    void PeindreLigne(QPainter& p, Ligne& ligne, const QRect& zone);
    void PeindreTexte(QPainter& p, const QLabel* libelle, TTexteLigne& texte, const QRect& barre,
                      const QRect& zone);

    std::vector<Ligne> lignes_;
    QRect attente_;        // dernier rectangle demandé depuis la dernière peinture
    TFonteRapide fonte_;   // celle des libellés, presque toujours une seule
    bool deborde_ = false;
};

// Panneau servant de bouton : bord relevé au repos, enfoncé pendant l'appui.
class TPanneauBouton : public QFrame {
    Q_OBJECT
public:
    TPanneauBouton(const QString& nom, const QString& legende, const QString& bulle,
                   QWidget* parent);
    QString Legende() const { return legende_; }
    void Enfoncer(bool enfonce);
    bool Enfonce() const { return enfonce_; }
    // Le symbole « souris » que « 8 » donne en Wingdings, dessiné ici.
    void MontrerSymboleSouris(bool oui) {
        symboleSouris_ = oui;
        update();
    }
    // Pressé du clavier (Espace, Entrée) ou par un lecteur d'écran.
    void Presser() { emit Presse(); }

signals:
    void Appui(QMouseEvent* evenement);
    void Mouvement(QMouseEvent* evenement);
    void Relache(QMouseEvent* evenement);
    void Presse();

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;

private:
    QString legende_;
    bool enfonce_ = false;
    bool symboleSouris_ = false;
};

// Libellé d'une ligne de disque.
class TDisqueLabel : public TLibelleLigne {
public:
    TDisqueLabel(const QString& nom, QWidget* parent);
};

// Une ligne vue par le cœur : le libellé et l'image de sa jauge (nulle :
// ligne sans jauge, qui n'en trace aucune).
class TVueLigneQt : public IVueLigne {
public:
    TVueLigneQt(const TConfig& config, QLabel* libelle, TImageJauge* image)
        : config_(config), libelle_(libelle), image_(image) {}
    void EcrireTexte(const std::string& texte) override;
    void EcrireBulle(const std::string& bulle) override;
    void DessinerJauge(int pourcentage) override;
    // La jauge au même pourcentage, à la largeur qu'a prise son image.
    void Retracer() {
        if (image_) DessinerJauge(image_->Pourcentage());
    }

private:
    const TConfig& config_;
    QLabel* libelle_;
    TImageJauge* image_;
};

// Les panneaux et les jauges vus des lecteurs d'écran (une fois par programme).
void InstallerAccessibiliteTableau();

class TMoniplexForm : public QWidget, public IVueTableau, public ITableauIcones {
    Q_OBJECT
public:
    explicit TMoniplexForm(TEtat& etat, QWidget* parent = nullptr);
    ~TMoniplexForm() override;

    // Contrôles du dessin.
    TPanneauTableau* MoniplexPanel = nullptr;
    TPanneauBouton* QuitterPanel = nullptr;
    TPanneauBouton* DeplacerPanel = nullptr;
    TPanneauBouton* OptionsPanel = nullptr;
    TPanneauBouton* OutilsPanel = nullptr;
    QTimer* HeureTimer = nullptr;
    QTimer* Minuterie = nullptr;
    QTimer* Relecture = nullptr;   // un rafraîchissement de plus, une fois
    QMenu* OutilsMenu = nullptr;
    QAction* PositionnerMenu = nullptr;
    QAction* AlignerMenu = nullptr;
    QAction* EnregistrerMenu = nullptr;
    QAction* N1 = nullptr;
    QAction* RelancerWindowsMenu = nullptr;
    QAction* QuitterWindowsMenu = nullptr;
    QAction* N3 = nullptr;
    QAction* ErreursLancementMenu = nullptr;
    QAction* EffacerErreurMenu = nullptr;
    QAction* N2 = nullptr;
    QAction* AProposMenu = nullptr;

    // IVueTableau
    IVueLigne& Ligne(LigneFixe ligne) override;
    IVueLigne* Disque(int casier) override;
    void EcrireDateHeure(const std::string& texte) override;
    int IntervalleHorloge() override;
    void ArmerHorloge(int intervalle) override;
    void RafraichirDans(int ms) override;

    // ITableauIcones
    bool TableauVisible() override { return isVisible(); }
    void DonnerFocusTableau() override;
    ::TailleEcran Ecran() override;

    void HeureTimerTimer();
    void MinuterieTimer();
    void QuitterPanelClick();
    // Dialogue des options : minuteries arrêtées, tableau caché le temps du
    // dialogue, puis reconstruit.
    void OptionsPanelClick();
    // Menu d'outils à ce point de l'écran.
    void MontrerOutils(const QPoint& point);

    // Numéro d'aide d'un contrôle pour ce bouton de la souris (0 : aucune) ;
    // surgissante : rubrique dans une petite fenêtre, sinon l'aide ouverte.
    struct AideControle {
        int Contexte = 0;
        bool Surgissante = true;
    };
    AideControle AideDe(const QObject* controle, Qt::MouseButton bouton) const;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    // Les contrôles d'une ligne fixe, créés depuis sa description.
    struct TControlesLigne {
        QFrame* Cadre = nullptr;
        TImageJauge* Image = nullptr;   // nulle : ligne sans jauge
        QLabel* Libelle = nullptr;
        QLabel* Info = nullptr;   // nom de la ligne, s'il en a un
        std::unique_ptr<TVueLigneQt> Vue;
    };
    struct TControlesDisque {
        QFrame* Cadre = nullptr;
        TImageJauge* Jauge = nullptr;
        TDisqueLabel* Libelle = nullptr;
        std::unique_ptr<TVueLigneQt> Vue;
    };

    void CreerControles();
    void CreerLigne(const TDescriptionLigne& description);
    TControlesLigne& Controles(LigneFixe ligne) { return lignes_[std::size_t(ligne)]; }
    bool Montree(const TDescriptionLigne& description) const;
    void CreerMenu();
    void BrancherAides();
    void OutilsPanelMouseUp(QMouseEvent* evenement);

    void FormCreate();
    void FormShow();
    void FormHide();
    void FormClose();
    void PlacerFenetre();
    void RemettreLignesAuDepart();
    void MontrerLignes();
    void DonnerFontes(const QFont& fonte);
    void PlacerLignes();
    int BesoinLigne(const QLabel* libelle, const QLabel* info, int decalageNom);
    qreal ReserveNom(const QLabel* info, int decalageNom);
    void AjusterLargeurs(bool exacte);
    void ControlesDisques(const QFont& fonte);
    void LibererDisque(int casier);
    void TenirSurEcran();
    QSize TailleEcran() const;

    void PanneauAppui(TPanneauBouton* panneau, QMouseEvent* evenement);
    void PanneauMouvement(TPanneauBouton* panneau, QMouseEvent* evenement);
    bool PanneauRelache(TPanneauBouton* panneau, QMouseEvent* evenement);
    void DeplacerPanelMouseDown(QMouseEvent* evenement);
    void DemanderBattement(bool& enAttente, void (TMoniplexForm::*battement)());
    void MontrerApres(TAAfficher&& a);
    template <class F>
    void CommandeIcones(F commande);

    TEtat& etat_;
    std::array<TControlesLigne, NombreLignesFixes> lignes_;
    // Indices 1 à NombreCasesDisques, comme les cases.
    std::array<TControlesDisque, NombreCasesDisques + 1> disques_;
    bool ferme_ = false;
    bool deplacement_ = false;
    bool horlogeEnAttente_ = false;
    bool rafraichissementEnAttente_ = false;
    // Largeurs souples : ce que chaque ligne a demandé depuis la dernière
    // mesure exacte (les lignes fixes, puis les cases des disques) ; une ligne ne rétrécit qu'à la
    // première lecture qui suit une montrée (remesurer_), jamais d'un rafraîchissement à l'autre.
    std::array<int, NombreLignesFixes + NombreCasesDisques> besoins_{};
    bool remesurer_ = false;
    QPoint ecartDeplacement_;
};
