// La fenêtre du tableau de bord : création, montrée (mise en page et
// départ des minuteries), cachée (position gardée), fermeture.
#include "dashboard/Monifrm.h"

#include <dlfcn.h>
#include <xcb/xcb.h>
#include <QAction>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>

#include "agenda/Taches.h"
#include "config/Chargement.h"
#include "config/ClesConfig.h"
#include "config/Etat.h"
#include "config/Profil.h"
#include "config/Sauvegarde.h"
#include "dashboard/Outils.h"
#include "dashboard/ReglagesEnregistres.h"
#include "dialogs/Options.h"
#include "icons/Icone.h"
#include "icons/Icones.h"
#include "pont/Pont32.h"
#include "socle/BoiteMessage.h"

namespace {

constexpr int HauteurDepart = 24;
constexpr int LargeurDepart = 165;

// Légende du bouton déplacer : « 8 », que Wingdings montre en souris.
const QString LegendeDeplacer = QStringLiteral("8");

// Hauteur du cadre d'une ligne : 17 au dessin ; le libellé et l'image ont 2 de moins.
void PlacerCadre(QFrame* cadre, int x, int y, int largeur, int hauteur) {
    cadre->setGeometry(x, y, largeur, hauteur);
}
// Taille fixe : un texte changé ne redemande pas de mise en page.
void PlacerLibelle(QLabel* libelle, int x, int y, int largeur, int hauteur) {
    libelle->setFixedSize(largeur, hauteur);
    libelle->move(x, y);
}
void PlacerImage(TImageJauge* image, int x, int y, int largeur, int hauteur) {
    image->setGeometry(x, y, largeur, hauteur);
}

// Une ligne pleine à (x, y) de son cadre, de cette largeur et de cette
// hauteur ; l'image est dans le creux du cadre.
void PlacerLignePleine(QFrame* cadre, TImageJauge* image, QLabel* libelle, int x, int y,
                       int largeur, int hauteur) {
    PlacerCadre(cadre, x, y, largeur, hauteur);
    PlacerLibelle(libelle, x, y + 2, largeur, hauteur - 2);
    if (image) PlacerImage(image, x + 1, y + 1, largeur - 2, hauteur - 2);
}

// Un tableau de bord, pas une fenêtre de travail : absent de la barre des
// tâches et du pager, sur tous les bureaux virtuels (EWMH), qu'il soit au-dessus
// des autres ou non. Posé sur la fenêtre X avant qu'elle soit montrée : Qt
// garde ces états en y ajoutant les siens (au-dessus). Les fonctions de xcb
// sont celles que la plate-forme xcb de Qt a chargées ; sans elle (hors écran,
// Wayland), rien.
void MarquerFenetreDeBureau(QWidget& fenetre) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    static const auto internerAtome = reinterpret_cast<decltype(&xcb_intern_atom)>(
        dlsym(RTLD_DEFAULT, "xcb_intern_atom"));
    static const auto reponseAtome = reinterpret_cast<decltype(&xcb_intern_atom_reply)>(
        dlsym(RTLD_DEFAULT, "xcb_intern_atom_reply"));
    static const auto changerPropriete = reinterpret_cast<decltype(&xcb_change_property)>(
        dlsym(RTLD_DEFAULT, "xcb_change_property"));
    if (!internerAtome || !reponseAtome || !changerPropriete) return;
    xcb_connection_t* c = x11->connection();
    auto atome = [&](const char* nom) -> xcb_atom_t {
        xcb_intern_atom_reply_t* r = reponseAtome(
            c, internerAtome(c, 0, std::uint16_t(std::strlen(nom)), nom), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    };
    static const xcb_atom_t etat = atome("_NET_WM_STATE");
    static const xcb_atom_t sansBarre = atome("_NET_WM_STATE_SKIP_TASKBAR");
    static const xcb_atom_t sansPager = atome("_NET_WM_STATE_SKIP_PAGER");
    static const xcb_atom_t bureau = atome("_NET_WM_DESKTOP");
    if (etat == XCB_ATOM_NONE || bureau == XCB_ATOM_NONE) return;
    const auto id = static_cast<xcb_window_t>(fenetre.winId());
    const xcb_atom_t etats[] = {sansBarre, sansPager};
    changerPropriete(c, XCB_PROP_MODE_REPLACE, id, etat, XCB_ATOM_ATOM, 32, 2, etats);
    const std::uint32_t tousLesBureaux = 0xFFFFFFFF;
    changerPropriete(c, XCB_PROP_MODE_REPLACE, id, bureau, XCB_ATOM_CARDINAL, 32, 1,
                     &tousLesBureaux);
}

int LirePosition(IProfils& profils, const Cle& cle) {
    const std::uint32_t valeur = profils.GetPrivateProfileInt(
        std::string(cle.Section), std::string(cle.Nom), cle.DefautEntier, FichierConfiguration);
    if (valeur > std::uint32_t(cle.Max)) ErreurEtendue();
    return int(valeur);
}

}   // namespace

TMoniplexForm::TMoniplexForm(TEtat& etat, QWidget* parent) : QWidget(parent), etat_(etat) {
    setObjectName(QStringLiteral("MoniplexForm"));
    setWindowTitle(QStringLiteral("Fenêtre Moniplex"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFont(FonteQt(TFonte()));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    InstallerAccessibiliteTableau();
    CreerControles();
    BrancherAides();
    FormCreate();
}

TMoniplexForm::~TMoniplexForm() {
    // Les fenêtres des icônes ne survivent pas au tableau qui les mène.
    DetruireFenetresIcones(etat_);
}

// ---------------------------------------------------------------------------
// Contrôles du dessin.

void TMoniplexForm::CreerLigne(const TDescriptionLigne& d) {
    TControlesLigne& l = Controles(d.Ligne);
    const QString nom = QString::fromUtf8(d.Controles);
    // Dans l'ordre : le libellé passe sur l'image, l'image sur le cadre, le nom sur tout.
    l.Cadre = new TCadreLigne(nom + QStringLiteral("Bevel"), MoniplexPanel);
    if (d.Jauge) l.Image = new TImageJauge(nom + QStringLiteral("Image"), MoniplexPanel);
    l.Libelle = new TLibelleLigne(nom + QStringLiteral("Label"), MoniplexPanel);
    l.Libelle->setAlignment(Qt::AlignCenter);
    l.Libelle->setToolTip(QString::fromUtf8(d.Bulle));
    if (d.Nom) {
        l.Info = new TLibelleLigne(nom + QStringLiteral("Info"), MoniplexPanel);
        l.Info->setText(QString::fromUtf8(d.Nom));
    }
}

void TMoniplexForm::CreerControles() {
    MoniplexPanel = new TPanneauTableau(this);
    MoniplexPanel->setGeometry(0, 0, 165, 145);

    QuitterPanel = new TPanneauBouton(QStringLiteral("QuitterPanel"), QStringLiteral("&Quitter"),
                                      QStringLiteral("Bouton quitter"), MoniplexPanel);
    QuitterPanel->setGeometry(4, 4, 41, 17);
    DeplacerPanel = new TPanneauBouton(QStringLiteral("DeplacerPanel"), LegendeDeplacer,
                                       QStringLiteral("Bouton déplacer"), MoniplexPanel);
    DeplacerPanel->setGeometry(48, 4, 29, 17);
    DeplacerPanel->MontrerSymboleSouris(true);
    DeplacerPanel->setAccessibleName(QStringLiteral("Déplacer"));
    {
        QFont symbole = font();
        symbole.setPixelSize(16);
        DeplacerPanel->setFont(symbole);
    }
    OptionsPanel = new TPanneauBouton(QStringLiteral("OptionsPanel"), QStringLiteral("&Config"),
                                      QStringLiteral("Configuration"), MoniplexPanel);
    OptionsPanel->setGeometry(80, 4, 41, 17);
    OutilsPanel = new TPanneauBouton(QStringLiteral("OutilsPanel"), QStringLiteral("&Outils"),
                                     QStringLiteral("Menu outils"), MoniplexPanel);
    OutilsPanel->setGeometry(124, 4, 37, 17);

    for (const TDescriptionLigne& d : LignesFixes) CreerLigne(d);
    const TConfig& c = etat_.Config;
    for (const TDescriptionLigne& d : LignesFixes) {
        TControlesLigne& l = Controles(d.Ligne);
        MoniplexPanel->AjouterLigne(l.Cadre, l.Image, l.Libelle, l.Info);
        // Lu par un lecteur d'écran : le nom de la ligne, sinon sa bulle.
        if (l.Image) l.Image->Decrire(l.Libelle, QString::fromUtf8(d.Nom ? d.Nom : d.Bulle));
        l.Vue = std::make_unique<TVueLigneQt>(c, l.Libelle, l.Image);
    }

    // Les battements tournent dans le gestionnaire de leur minuterie : ni
    // événement posté ni réveil de plus. Ils n'ouvrent aucune fenêtre : ce
    // qu'ils rendent se montre hors du gestionnaire (MontrerApres), si bien que
    // Qt redéclenche les deux minuteries sous une fenêtre modale.
    HeureTimer = new QTimer(this);
    HeureTimer->setObjectName(QStringLiteral("HeureTimer"));
    HeureTimer->setTimerType(Qt::PreciseTimer);
    // Le battement immédiat de la montrée encore en attente tient lieu du premier.
    connect(HeureTimer, &QTimer::timeout, this, [this] {
        if (!ferme_ && isVisible() && !horlogeEnAttente_) HeureTimerTimer();
    });
    Minuterie = new QTimer(this);
    Minuterie->setObjectName(QStringLiteral("Minuterie"));
    connect(Minuterie, &QTimer::timeout, this, [this] {
        if (!ferme_ && isVisible()) MinuterieTimer();
    });
    // Un rafraîchissement de plus quand une part attend son premier intervalle.
    Relecture = new QTimer(this);
    Relecture->setObjectName(QStringLiteral("Relecture"));
    Relecture->setSingleShot(true);
    Relecture->setTimerType(Qt::PreciseTimer);
    connect(Relecture, &QTimer::timeout, this, [this] {
        if (!ferme_ && isVisible()) MinuterieTimer();
    });

    connect(QuitterPanel, &TPanneauBouton::Appui, this,
            [this](QMouseEvent* e) { PanneauAppui(QuitterPanel, e); });
    connect(QuitterPanel, &TPanneauBouton::Mouvement, this,
            [this](QMouseEvent* e) { PanneauMouvement(QuitterPanel, e); });
    connect(QuitterPanel, &TPanneauBouton::Relache, this, [this](QMouseEvent* e) {
        if (PanneauRelache(QuitterPanel, e)) QuitterPanelClick();
    });
    connect(DeplacerPanel, &TPanneauBouton::Appui, this, &TMoniplexForm::DeplacerPanelMouseDown);
    connect(DeplacerPanel, &TPanneauBouton::Mouvement, this, [this](QMouseEvent* e) {
        if (deplacement_) move((e->globalPosition().toPoint() - ecartDeplacement_));
    });
    connect(DeplacerPanel, &TPanneauBouton::Relache, this, [this](QMouseEvent* e) {
        if (!deplacement_ || e->button() != Qt::LeftButton) return;
        deplacement_ = false;
        DeplacerPanel->Enfoncer(false);
    });
    for (TPanneauBouton* panneau : {OptionsPanel, OutilsPanel}) {
        connect(panneau, &TPanneauBouton::Appui, this,
                [this, panneau](QMouseEvent* e) { PanneauAppui(panneau, e); });
        connect(panneau, &TPanneauBouton::Mouvement, this,
                [this, panneau](QMouseEvent* e) { PanneauMouvement(panneau, e); });
    }
    connect(OptionsPanel, &TPanneauBouton::Relache, this, [this](QMouseEvent* e) {
        if (PanneauRelache(OptionsPanel, e)) OptionsPanelClick();
    });
    connect(OptionsPanel, &TPanneauBouton::Presse, this, &TMoniplexForm::OptionsPanelClick);
    connect(OutilsPanel, &TPanneauBouton::Relache, this, &TMoniplexForm::OutilsPanelMouseUp);

    // Du clavier ou d'un lecteur d'écran, comme un clic.
    connect(QuitterPanel, &TPanneauBouton::Presse, this, &TMoniplexForm::QuitterPanelClick);
    connect(OutilsPanel, &TPanneauBouton::Presse, this,
            [this] { MontrerOutils(OutilsPanel->mapToGlobal(QPoint(0, OutilsPanel->height()))); });
    connect(DeplacerPanel, &TPanneauBouton::Presse, this, [this] {
        // Le gestionnaire de fenêtres déplace la fenêtre au clavier, s'il le sait.
        if (QWindow* w = windowHandle()) w->startSystemMove();
    });

    CreerMenu();
}

void TMoniplexForm::CreerMenu() {
    OutilsMenu = new QMenu(this);
    OutilsMenu->setObjectName(QStringLiteral("OutilsMenu"));
    auto article = [this](const char* nom, const QString& legende) {
        QAction* a = OutilsMenu->addAction(legende);
        a->setObjectName(QString::fromLatin1(nom));
        return a;
    };
    auto separateur = [this](const char* nom) {
        QAction* a = OutilsMenu->addSeparator();
        a->setObjectName(QString::fromLatin1(nom));
        return a;
    };
    const LegendesOutils legendes = LegendesMenuOutils(etat_.P.Usages());
    PositionnerMenu = article("PositionnerMenu", QString::fromUtf8(legendes.Positionner));
    AlignerMenu = article("AlignerMenu", QStringLiteral("&Aligner les icones"));
    EnregistrerMenu = article("EnregistrerMenu", QStringLiteral("&Enregistrer les icones"));
    N1 = separateur("N1");
    RelancerWindowsMenu = article("RelancerWindowsMenu",
                                  QString::fromUtf8(legendes.RelancerSession));
    QuitterWindowsMenu = article("QuitterWindowsMenu", QString::fromUtf8(legendes.Redemarrer));
    N3 = separateur("N3");
    ErreursLancementMenu = article("ErreursLancementMenu", QStringLiteral("Erreurs de lancement"));
    EffacerErreurMenu = article("EffacerErreurMenu", QStringLiteral("Effacer fichier des erreurs"));
    N2 = separateur("N2");
    AProposMenu = article("AProposMenu", QStringLiteral("A &propos"));

    connect(PositionnerMenu, &QAction::triggered, this,
            [this] { CommandeIcones([this] { PositionnerMenuClick(etat_.Icones, *this); }); });
    connect(AlignerMenu, &QAction::triggered, this, [this] {
        CommandeIcones([this] { AlignerMenuClick(etat_.Icones, Espacements(etat_), *this); });
    });
    connect(EnregistrerMenu, &QAction::triggered, this,
            [this] { CommandeIcones([this] { EnregistrerMenuClick(etat_); }); });
    connect(RelancerWindowsMenu, &QAction::triggered, this,
            [this] { RelancerWindowsMenuClick(etat_); });
    connect(QuitterWindowsMenu, &QAction::triggered, this,
            [this] { QuitterWindowsMenuClick(etat_); });
    connect(ErreursLancementMenu, &QAction::triggered, this,
            [this] { ErreursLancementMenuClick(etat_); });
    connect(EffacerErreurMenu, &QAction::triggered, this,
            [this] { EffacerErreurMenuClick(etat_); });
    connect(AProposMenu, &QAction::triggered, this, [this] { AProposMenuClick(etat_); });
}

// ---------------------------------------------------------------------------
// Création, montrée, cachée, fermeture.

void TMoniplexForm::FormCreate() {
    // Crochet de toute l'application : une icône cliquée rend le clavier au tableau.
    qApp->installEventFilter(new TCrochetIcones(etat_, *this, this));
    etat_.IU.CurseurSablier();
    etat_.AnniversaireAFaire = true;
    etat_.IconesModifiees = true;
    etat_.SauvegardeEnCours = false;
    ChargerConfiguration(etat_);
    setWindowFlag(Qt::WindowStaysOnTopHint, etat_.Config.AuDessus);
}

void TMoniplexForm::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    if (!evenement->spontaneous()) FormShow();
}

void TMoniplexForm::hideEvent(QHideEvent* evenement) {
    QWidget::hideEvent(evenement);
    if (!evenement->spontaneous()) FormHide();
}

void TMoniplexForm::closeEvent(QCloseEvent* evenement) {
    FormClose();
    evenement->accept();
}

// Chaque montrée reconstruit toute la mise en page depuis les réglages.
void TMoniplexForm::FormShow() {
    const TConfig& c = etat_.Config;
    TLignesDisques& lignes = etat_.LignesDisques;
    const int nombre = std::min<int>(c.NombreDisques, NombreCasesDisques);

    etat_.MessageOuvert = false;
    for (int i = 1; i <= NombreCasesDisques; ++i)
        InitialiserLigneDisque(lignes, i, i <= nombre ? lignes[i].Lecteur : -1);
    MarquerFenetreDeBureau(*this);
    PlacerFenetre();
    RemettreLignesAuDepart();
    MontrerLignes();
    const QFont fonte = FonteQt(etat_.Fonte);
    DonnerFontes(fonte);
    ControlesDisques(fonte);
    // Largeurs souples : mesurées à nouveau depuis le dessin à chaque montrée.
    besoins_.fill(0);
    remesurer_ = etat_.P.Usages().LargeursSouples;
    MoniplexPanel->OublierDebord();
    PlacerLignes();

    etat_.DernieresMesures.Reinitialiser();
    for (const TControlesLigne& l : lignes_) l.Vue->DessinerJauge(0);
    if (c.AfficherDisques)
        for (int i = 1; i <= nombre; ++i)
            if (IVueLigne* v = Disque(i)) v->DessinerJauge(0);

    // Les battements immédiats tournent juste après la montrée : une alarme
    // levée dès le premier rafraîchissement s'ouvre sur un tableau visible.
    HeureTimer->start(1);
    DemanderBattement(horlogeEnAttente_, &TMoniplexForm::HeureTimerTimer);
    // Intervalle 0 : minuterie arrêtée, même si une montrée précédente l'avait lancée.
    if (c.Rafraichissement > 0) Minuterie->start(c.Rafraichissement);
    else Minuterie->stop();
    DemanderBattement(rafraichissementEnAttente_, &TMoniplexForm::MinuterieTimer);

    resize(MoniplexPanel->size());
    TenirSurEcran();

    if (NouveauShell(etat_))
        for (QAction* a : {PositionnerMenu, AlignerMenu, EnregistrerMenu, N1}) a->setVisible(false);
    else CommandeIcones([this] { MontrerIcones(etat_, *this); });

    etat_.IU.CurseurNormal();
}

void TMoniplexForm::PlacerFenetre() {
    // Lecture entière de la plate-forme : un texte qui n'est pas un nombre
    // donne 0 sans message ; une position hors de 0..32767 s'affiche comme
    // toute erreur d'un gestionnaire, et la fenêtre reste à 0.
    int haut = 0, gauche = 0;
    try {
        haut = LirePosition(etat_.P.Profils(), ClesFenetre::Haut);
        gauche = LirePosition(etat_.P.Profils(), ClesFenetre::Gauche);
    } catch (const std::exception& e) {
        haut = gauche = 0;
        etat_.IU.BoiteMessage(e.what(), TitreApplication, Boite::IconeArret);
    }
    move(gauche, haut);
    // Position demandée, même (0, 0) : sans cela le gestionnaire de
    // fenêtres place le tableau de bord où il veut (au centre, souvent).
    if (QWindow* fenetre = windowHandle()) fenetre->setPosition(gauche, haut);
}

void TMoniplexForm::RemettreLignesAuDepart() {
    for (const TControlesLigne& l : lignes_) {
        l.Cadre->move(4, 4);
        l.Libelle->move(4, 6);
        if (l.Image) l.Image->move(5, 5);
        if (l.Info) l.Info->move(12, 6);
    }
    MoniplexPanel->resize(LargeurDepart, HauteurDepart);
}

// Montrée par ses réglages, sur une machine qui l'a ; la visibilité ne
// dépend pas des réglages de jauge.
bool TMoniplexForm::Montree(const TDescriptionLigne& d) const {
    return LigneMontree(d, etat_.Config) && LigneDisponible(d, etat_.P);
}

void TMoniplexForm::MontrerLignes() {
    for (const TDescriptionLigne& d : LignesFixes) {
        const TControlesLigne& l = Controles(d.Ligne);
        const bool montree = Montree(d);
        for (QWidget* w : std::initializer_list<QWidget*>{l.Cadre, l.Image, l.Libelle, l.Info})
            if (w) w->setVisible(montree);
    }
}

// Le bouton déplacer garde sa fonte de symboles.
void TMoniplexForm::DonnerFontes(const QFont& fonte) {
    for (const TControlesLigne& l : lignes_) {
        l.Libelle->setFont(fonte);
        if (l.Info) l.Info->setFont(fonte);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{QuitterPanel, OptionsPanel, OutilsPanel})
        w->setFont(fonte);
    for (const TControlesLigne& l : lignes_) {
        if (!l.Info) continue;
        QPalette palette = l.Info->palette();
        palette.setColor(QPalette::WindowText, CouleurQt(etat_.Config.CouleurSuperieure));
        l.Info->setPalette(palette);
        l.Info->adjustSize();
        l.Info->setFixedSize(l.Info->size());
    }
}

// Contrôles des cases utilisées créés au besoin, ceux des autres libérés.
void TMoniplexForm::ControlesDisques(const QFont& fonte) {
    const TConfig& c = etat_.Config;
    const int nombre = c.AfficherDisques ? std::min<int>(c.NombreDisques, NombreCasesDisques) : 0;
    for (int i = 1; i <= nombre; ++i) {
        TControlesDisque& d = disques_[i];
        if (!d.Libelle) {
            const QString nom = QStringLiteral("Disque") + QString::number(i);
            d.Cadre = new TCadreLigne(nom + QStringLiteral("Bevel"), MoniplexPanel);
            d.Jauge = new TImageJauge(nom + QStringLiteral("Image"), MoniplexPanel);
            d.Libelle = new TDisqueLabel(nom + QStringLiteral("Label"), MoniplexPanel);
            d.Libelle->installEventFilter(this);
            MoniplexPanel->AjouterLigne(d.Cadre, d.Jauge, d.Libelle, nullptr);
            d.Jauge->Decrire(d.Libelle, QString());
            d.Vue = std::make_unique<TVueLigneQt>(c, d.Libelle, d.Jauge);
            for (QWidget* w : {static_cast<QWidget*>(d.Cadre), static_cast<QWidget*>(d.Jauge),
                               static_cast<QWidget*>(d.Libelle)})
                w->show();
        }
        d.Libelle->setFont(fonte);
    }
    // Sans disque affiché, aucune case n'a plus besoin de ses contrôles.
    for (int i = nombre + 1; i <= NombreCasesDisques; ++i) LibererDisque(i);
}

void TMoniplexForm::LibererDisque(int casier) {
    TControlesDisque& d = disques_[casier];
    d.Vue.reset();
    if (d.Cadre) MoniplexPanel->RetirerLigne(d.Cadre);
    delete d.Libelle;
    delete d.Cadre;
    delete d.Jauge;
    d = TControlesDisque();
}

namespace {
// Largeurs souples : marge de chaque côté d'une valeur (bord du cadre
// compris), écart entre le nom d'une ressource et sa valeur, marge de
// chaque côté de la légende d'un bouton (bord compris).
constexpr qreal MargeTexte = 4;
constexpr qreal EcartNom = 3;
constexpr qreal MargeLegende = 3;

int Plafond(qreal largeur) { return int(std::ceil(largeur - 1e-6)); }

int BesoinBouton(const TPanneauBouton* bouton) {
    QString legende = bouton->Legende();
    legende.remove(QLatin1Char('&'));
    return Plafond(QFontMetricsF(bouton->font()).horizontalAdvance(legende) + 2 * MargeLegende);
}
}   // namespace

// Ce que la valeur centrée garde de chaque côté : sa marge, ou la place de
// son nom (posé à decalageNom du bord de la ligne) et d'un écart.
qreal TMoniplexForm::ReserveNom(const QLabel* info, int decalageNom) {
    if (!info) return MargeTexte;
    return std::max(MargeTexte, decalageNom + MoniplexPanel->LargeurTexte(info) + EcartNom);
}

int TMoniplexForm::BesoinLigne(const QLabel* libelle, const QLabel* info, int decalageNom) {
    return Plafond(MoniplexPanel->LargeurTexte(libelle) + 2 * ReserveNom(info, decalageNom));
}

// Géométrie du dessin ; sur une machine aux largeurs souples, une ligne,
// les boutons et la fenêtre s'élargissent autant que leur texte le demande
// (jamais moins que le dessin), et chaque ligne garde ce qu'elle a demandé
// jusqu'à la prochaine mesure exacte (besoins_) ; lignes et boutons
// prennent aussi la hauteur d'une fonte plus haute que le dessin.
void TMoniplexForm::PlacerLignes() {
    const TConfig& c = etat_.Config;
    const bool colonne = c.ModeMoniplex == 1;
    const bool souple = etat_.P.Usages().LargeursSouples;
    const int decalageNom = colonne ? 8 : 4;
    const int nombre = c.AfficherDisques ? std::min<int>(c.NombreDisques, NombreCasesDisques) : 0;
    auto besoin = [&](int rang, const QLabel* libelle, const QLabel* info) {
        if (!souple) return 0;
        int& b = besoins_[std::size_t(rang)];
        b = std::max(b, BesoinLigne(libelle, info, decalageNom));
        return b;
    };
    auto place = [&](const QLabel* libelle, const QLabel* info, int largeur) {
        MoniplexPanel->DefinirPlace(libelle,
                                    souple ? largeur - 2 * ReserveNom(info, decalageNom) : -1.0);
    };
    // Rang de besoins_ d'une case de disque (1 à NombreCasesDisques).
    const auto rangDisque = [](int casier) { return int(NombreLignesFixes) + casier - 1; };
    std::array<bool, NombreLignesFixes> montrees{};
    for (const TDescriptionLigne& d : LignesFixes) montrees[std::size_t(d.Ligne)] = Montree(d);

    // Hauteur des lignes et des boutons : 17, ou la hauteur de la fonte et
    // le creux du cadre si elle n'y tient pas (une fonte pour tous).
    const QFont& fonte = lignes_.front().Libelle->font();
    const int haut = souple ? std::max(17, int(std::lround(QFontMetricsF(fonte).height())) + 2)
                            : 17;

    // Les boutons, dans l'ordre, 3 pixels entre eux.
    TPanneauBouton* const panneaux[] = {QuitterPanel, DeplacerPanel, OptionsPanel, OutilsPanel};
    int boutons[] = {41, 29, 41, 37};
    if (souple)
        for (int i : {0, 2, 3}) boutons[i] = std::max(boutons[i], BesoinBouton(panneaux[i]));
    const int rangee = 4 + boutons[0] + boutons[1] + boutons[2] + boutons[3] + 3 * 3 + 4;

    // En colonne, toutes les lignes pleines ont la même largeur.
    int pleineColonne = 157;
    if (colonne && souple) {
        pleineColonne = std::max(pleineColonne, rangee - 8);
        for (std::size_t r = 0; r < NombreLignesFixes; ++r)
            if (montrees[r])
                pleineColonne = std::max(pleineColonne,
                                         besoin(int(r), lignes_[r].Libelle, lignes_[r].Info));
        for (int i = 1; i <= nombre; ++i) {
            const int b = besoin(rangDisque(i), disques_[i].Libelle, nullptr);
            const bool demi = i % 2 == 0 || i != nombre;
            pleineColonne = std::max(pleineColonne, demi ? 2 * b + 3 : b);
        }
    }
    const int demiGauche = (pleineColonne - 3) / 2;
    const int demiDroite = pleineColonne - 3 - demiGauche;

    // En colonne, la rangée des boutons couvre la largeur des lignes.
    if (colonne && pleineColonne + 8 > rangee) {
        const int reste = pleineColonne + 8 - rangee;
        boutons[0] += reste / 3;
        boutons[2] += reste / 3;
        boutons[3] += reste - 2 * (reste / 3);
    }
    for (int i = 0, x = 4; i < 4; x += boutons[i] + 3, ++i)
        panneaux[i]->setGeometry(x, 4, boutons[i], haut);

    // La rangée des boutons, puis 3 pixels : 24 au dessin.
    const int depart = 4 + haut + 3;
    int h = depart, w = std::max(LargeurDepart, rangee);
    // Ligne pleine (avec son nom pour les ressources).
    auto pleine = [&](int rang, int largeurLigne) {
        const TControlesLigne& l = lignes_[std::size_t(rang)];
        if (colonne) {
            PlacerLignePleine(l.Cadre, l.Image, l.Libelle, 4, h, pleineColonne, haut);
            place(l.Libelle, l.Info, pleineColonne);
            if (l.Info) l.Info->move(12, h + 2);
            h += haut + 3;
        } else {
            const int largeur = std::max(largeurLigne, besoin(rang, l.Libelle, l.Info));
            PlacerLignePleine(l.Cadre, l.Image, l.Libelle, w, 4, largeur, haut);
            place(l.Libelle, l.Info, largeur);
            if (l.Info) l.Info->move(w + 4, 6);
            w += largeur + 3;
        }
    };

    // En ligne, une ligne dont un seul réglage est montré (la date sans
    // l'heure, ou l'inverse) n'a que la demi-largeur.
    for (const TDescriptionLigne& d : LignesFixes)
        if (montrees[std::size_t(d.Ligne)])
            pleine(int(d.Ligne), colonne || LigneEntiere(d, c) ? 133 : 77);

    for (int i = 1; i <= nombre; ++i) {
        TControlesDisque& d = disques_[i];
        int largeur = 0;
        if (!colonne) {
            largeur = std::max(77, besoin(rangDisque(i), d.Libelle, nullptr));
            PlacerLignePleine(d.Cadre, d.Jauge, d.Libelle, w, 4, largeur, haut);
            w += largeur + 3;
        } else if (i % 2 == 0) {
            largeur = demiDroite;
            PlacerLignePleine(d.Cadre, d.Jauge, d.Libelle, 4 + demiGauche + 3, h, largeur, haut);
            h += haut + 3;
        } else if (i == nombre) {
            // Une dernière case impaire prend toute la largeur.
            largeur = pleineColonne;
            PlacerLignePleine(d.Cadre, d.Jauge, d.Libelle, 4, h, largeur, haut);
            h += haut + 3;
        } else {
            largeur = demiGauche;
            PlacerLignePleine(d.Cadre, d.Jauge, d.Libelle, 4, h, largeur, haut);
        }
        place(d.Libelle, nullptr, largeur);
    }

    if (colonne) MoniplexPanel->resize(pleineColonne + 8, h);
    else MoniplexPanel->resize(w, depart);
}

// Un texte ne tient plus dans sa ligne, ou c'est la première lecture après
// une montrée (exacte : les lignes reviennent à ce que leurs textes
// demandent) : la mise en page se refait, les jauges se retracent à la
// largeur de leur image, la fenêtre suit le panneau.
void TMoniplexForm::AjusterLargeurs(bool exacte) {
    if (exacte) besoins_.fill(0);
    MoniplexPanel->OublierDebord();
    const QSize avant = MoniplexPanel->size();
    PlacerLignes();
    for (const TControlesLigne& l : lignes_) l.Vue->Retracer();
    for (int i = 1; i <= NombreCasesDisques; ++i)
        if (disques_[i].Vue) disques_[i].Vue->Retracer();
    MoniplexPanel->update();
    if (MoniplexPanel->size() != avant) {
        resize(MoniplexPanel->size());
        TenirSurEcran();
    }
}

QSize TMoniplexForm::TailleEcran() const {
    try {
        if (const auto taille = etat_.P.Ecran().Taille())
            return QSize(taille->Largeur, taille->Hauteur);
    } catch (const ServiceAbsent&) {
    }
    // Le bureau entier : la fenêtre peut vivre sur un second écran.
    const QScreen* ecran = QGuiApplication::primaryScreen();
    return ecran ? ecran->virtualGeometry().size() : QSize(1024, 768);
}

void TMoniplexForm::TenirSurEcran() {
    const QSize ecran = TailleEcran();
    int haut = y(), gauche = x();
    if (haut + height() > ecran.height()) haut = std::max(0, ecran.height() - height());
    if (gauche + width() > ecran.width()) gauche = std::max(0, ecran.width() - width());
    if (haut != y() || gauche != x()) move(gauche, haut);
}

void TMoniplexForm::FormHide() {
    try {
        IProfils& profils = etat_.P.Profils();
        if (y() < 0) move(x(), 0);
        EcrireNombre(profils, ClesFenetre::Haut, y());
        if (x() < 0) move(0, y());
        EcrireNombre(profils, ClesFenetre::Gauche, x());
        EcrireNombre(profils, ClesConfig::Version, ClesConfig::Version.DefautEntier);
    } catch (const std::exception& e) {
        etat_.IU.BoiteMessage(e.what(), TitreApplication, Boite::IconeArret);
    }
}

void TMoniplexForm::FormClose() {
    if (ferme_) return;
    ferme_ = true;
    hide();
    Minuterie->stop();
    HeureTimer->stop();
    etat_.Avertissement.clear();
    if (!NouveauShell(etat_)) etat_.Icones.clear();
    etat_.Evenement.clear();
    etat_.Fonte = TFonte();
    etat_.IU.FermerAide();
    etat_.IU.TerminerApplication();
}

// ---------------------------------------------------------------------------
// Battements.

IVueLigne& TMoniplexForm::Ligne(LigneFixe ligne) { return *Controles(ligne).Vue; }

// Les vues des disques appartiennent aux contrôles de leur case : une case
// libérée n'en a plus.
IVueLigne* TMoniplexForm::Disque(int casier) {
    if (casier < 1 || casier > NombreCasesDisques) return nullptr;
    return disques_[std::size_t(casier)].Vue.get();
}

// Repeint dans la même passe que le rafraîchissement : un texte inchangé
// ne coûte rien à l'écran.
void TMoniplexForm::EcrireDateHeure(const std::string& texte) {
    QLabel* libelle = Controles(LigneFixe::DateHeure).Libelle;
    const QString nouveau = QString::fromStdString(texte);
    if (nouveau == libelle->text()) return;
    libelle->setText(nouveau);
    TPanneauTableau::TexteChange(libelle);
}

void TMoniplexForm::RafraichirDans(int ms) {
    if (!Relecture->isActive()) Relecture->start(ms);
}

int TMoniplexForm::IntervalleHorloge() {
    return HeureTimer->isActive() ? HeureTimer->interval() : 0;
}

void TMoniplexForm::ArmerHorloge(int intervalle) {
    if (intervalle <= 0) {
        HeureTimer->stop();
        return;
    }
    // Loin du changement de minute, une minuterie grossière : le système la
    // groupe avec les réveils des autres programmes (à 5 % près, qui ne font
    // au pis qu'un battement de plus avant la minute). Près de la minute, ou
    // à la seconde, une précise : le battement tombe juste après le changement.
    HeureTimer->setTimerType(intervalle > 2000 ? Qt::CoarseTimer : Qt::PreciseTimer);
    HeureTimer->start(intervalle);
}

// Les battements immédiats de la montrée tournent juste après elle, sur un
// tableau de bord placé et visible. Une seule demande en attente par minuterie.
void TMoniplexForm::DemanderBattement(bool& enAttente, void (TMoniplexForm::*battement)()) {
    if (enAttente) return;
    enAttente = true;
    QMetaObject::invokeMethod(
        this,
        [this, &enAttente, battement] {
            enAttente = false;
            // Fenêtre fermée ou cachée (dialogue des options) : minuteries arrêtées.
            if (ferme_ || !isVisible()) return;
            (this->*battement)();
        },
        Qt::QueuedConnection);
}

// Ce qu'un battement a rendu se montre au tour suivant de la boucle, hors du
// gestionnaire de sa minuterie : sous la fenêtre modale, les battements
// continuent (et ne rendent rien tant que MessageOuvert est levé). Rien à
// montrer : rien de posté.
void TMoniplexForm::MontrerApres(TAAfficher&& a) {
    if (a.Vide()) return;
    QMetaObject::invokeMethod(
        this,
        [this, a = std::move(a)] {
            // Programme fermé entre-temps : plus rien à montrer.
            if (ferme_) {
                etat_.MessageOuvert = false;
                return;
            }
            MontrerRendu(etat_, a);
            // La passe de l'agenda reprend à la fermeture du message.
            if (a.Reprendre && !ferme_ && isVisible()) HeureTimerTimer();
        },
        Qt::QueuedConnection);
}

void TMoniplexForm::HeureTimerTimer() {
    MontrerApres(TicHorloge(etat_, *this));
    // La mesure exacte attend la première lecture des valeurs (remesurer_).
    if (MoniplexPanel->Deborde()) AjusterLargeurs(false);
}
// Compteur des bancs de mesure (bench/comparer_pairs.py) : présent seulement
// quand leur bibliothèque est préchargée ; sinon un pointeur nul.
extern "C" void mpx_count_tick() __attribute__((weak));

void TMoniplexForm::MinuterieTimer() {
    if (mpx_count_tick) mpx_count_tick();
    MontrerApres(TicRafraichissement(etat_, *this));
    // Deux booléens quand rien n'a changé : aucune mesure, aucune allocation.
    if (MoniplexPanel->Deborde() || remesurer_) {
        const bool exacte = remesurer_;
        remesurer_ = false;
        AjusterLargeurs(exacte);
    }
}

// ---------------------------------------------------------------------------
// Icônes de lancement.

void TMoniplexForm::DonnerFocusTableau() {
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

::TailleEcran TMoniplexForm::Ecran() {
    const QSize taille = TailleEcran();
    return {taille.width(), taille.height()};
}

// Une erreur d'une commande des icônes s'affiche comme celle de tout gestionnaire.
template <class F>
void TMoniplexForm::CommandeIcones(F commande) {
    try {
        commande();
    } catch (const std::exception& e) {
        etat_.IU.BoiteMessage(e.what(), TitreApplication, Boite::IconeArret);
    }
}

// ---------------------------------------------------------------------------
// Boutons et clavier.

void TMoniplexForm::PanneauAppui(TPanneauBouton* panneau, QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) panneau->Enfoncer(true);
}

void TMoniplexForm::PanneauMouvement(TPanneauBouton* panneau, QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton)) return;
    const QPoint p = e->position().toPoint();
    panneau->Enfoncer(p.x() > 0 && p.x() < panneau->width() && p.y() > 0 &&
                      p.y() < panneau->height());
}

// Rend vrai pour un clic : appui et relâchement dans le panneau.
bool TMoniplexForm::PanneauRelache(TPanneauBouton* panneau, QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return false;
    panneau->Enfoncer(false);
    return panneau->rect().contains(e->position().toPoint());
}

void TMoniplexForm::DeplacerPanelMouseDown(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    DeplacerPanel->Enfoncer(true);
    DeplacerPanel->repaint();
    // Déplacement qui suit la souris jusqu'au relâchement du bouton.
    deplacement_ = true;
    ecartDeplacement_ = e->globalPosition().toPoint() - pos();
}

// Le bouton et la touche Q : sur un bureau d'aujourd'hui, des réglages
// appliqués par « Ok » et pas écrits ne se perdent pas sans qu'on le dise.
// La fin de session et les signaux ferment sans rien demander (close()).
void TMoniplexForm::QuitterPanelClick() {
    if (etat_.P.Usages().ConfirmerReglagesNonEnregistres && ReglagesNonEnregistres(etat_)) {
        const int reponse = BoiteMessage(
            etat_, QuestionReglagesNonEnregistres, etat_.TitreProgramme,
            Boite::OuiNonAnnuler | Boite::IconeQuestion, Boite::IconeQuestion);
        if (reponse == Bouton::Annuler) return;
        if (reponse == Bouton::Oui) {
            // Comme « Sauver » ; le fichier non écrit, rien n'est perdu : on reste.
            if (const auto echec = SauverConfiguration(etat_)) {
                BoiteMessage(etat_, TexteEchecEnregistrement(*echec) + SuiteReglagesNonEcrits,
                             etat_.TitreProgramme, Boite::OK | Boite::IconeExclamation, 0);
                return;
            }
        }
    }
    close();
}

// Jamais depuis une minuterie : le dialogue est modal, et les minuteries
// sont arrêtées pendant qu'il est ouvert.
void TMoniplexForm::OptionsPanelClick() {
    etat_.IU.CurseurSablier();
    Minuterie->stop();
    HeureTimer->stop();
    {
        TCouturesOptions coutures = CouturesBureau();
        TOptionsForm options(etat_, std::move(coutures));
        hide();   // la position est gardée
        options.exec();
    }
    // Le tableau de bord reprend l'état « toujours au-dessus » des réglages,
    // puis se reconstruit et relance ses minuteries en se montrant. Quand cet
    // état change, la plate-forme xcb refait la fenêtre X en la montrant,
    // après le showEvent qui y pose les états du bureau (hors barre des
    // tâches, tous les bureaux), perdus alors : on la refait ici, avant.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != etat_.Config.AuDessus) {
        setWindowFlag(Qt::WindowStaysOnTopHint, etat_.Config.AuDessus);
        destroy();
    }
    show();
}

void TMoniplexForm::keyPressEvent(QKeyEvent* evenement) {
    const QString t = evenement->text();
    if (t == QStringLiteral("q") || t == QStringLiteral("Q")) {
        QuitterPanelClick();
        return;
    }
    if (t == QStringLiteral("o") || t == QStringLiteral("O")) {
        MontrerOutils(pos());
        return;
    }
    if (t == QStringLiteral("c") || t == QStringLiteral("C")) {
        OptionsPanelClick();
        return;
    }
    QWidget::keyPressEvent(evenement);
}

// ---------------------------------------------------------------------------
// Menu d'outils et aide par numéro de contexte.

void TMoniplexForm::MontrerOutils(const QPoint& point) { OutilsMenu->popup(point); }

void TMoniplexForm::OutilsPanelMouseUp(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    OutilsPanel->Enfoncer(false);
    const QPoint p = e->position().toPoint();
    // Strictement dans le panneau ; le menu s'ouvre au coin de la fenêtre
    // décalé du point de relâchement dans le panneau.
    if (p.x() > 0 && p.x() < OutilsPanel->width() && p.y() > 0 && p.y() < OutilsPanel->height())
        MontrerOutils(QPoint(x() + p.x(), y() + p.y()));
}

TMoniplexForm::AideControle TMoniplexForm::AideDe(const QObject* c, Qt::MouseButton bouton) const {
    const bool droit = bouton == Qt::RightButton;
    const bool milieu = bouton == Qt::MiddleButton;
    if (c == QuitterPanel && (droit || milieu)) return {101, true};
    if (c == DeplacerPanel && (droit || milieu)) return {102, true};
    if (c == OptionsPanel && (droit || milieu)) return {6, false};
    if (c == OutilsPanel && droit) return {9, false};
    if (!droit) return {};
    for (const TDescriptionLigne& d : LignesFixes) {
        const TControlesLigne& l = lignes_[std::size_t(d.Ligne)];
        if (c == l.Libelle || (l.Info && c == l.Info)) return {d.Aide, true};
    }
    if (dynamic_cast<const TDisqueLabel*>(c)) return {205, true};
    return {};
}

void TMoniplexForm::BrancherAides() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{QuitterPanel, DeplacerPanel, OptionsPanel, OutilsPanel})
        w->installEventFilter(this);
    for (const TControlesLigne& l : lignes_) {
        l.Libelle->installEventFilter(this);
        if (l.Info) l.Info->installEventFilter(this);
    }
}

bool TMoniplexForm::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(evenement);
        const AideControle aide = AideDe(objet, e->button());
        if (aide.Contexte != 0) {
            if (aide.Surgissante) etat_.IU.AideSurgissante(aide.Contexte);
            else etat_.IU.Aide(aide.Contexte);
            return true;
        }
    }
    return QWidget::eventFilter(objet, evenement);
}
