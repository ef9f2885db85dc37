/*
 * Turns help context numbers into addresses of HTML pages compiled into the program and shows them
 * in two ways: a browsing window with a topic list and history, and a borderless popup at the
 * mouse. Numbers become addresses and addresses become numbers again, which is how the list
 * follows the page being read and how a link finds its topic. A link clicked in the popup is not
 * followed there: the popup closes and signals the number, and TAideQt opens it in the large
 * window. TAideQt creates that window at the first request and reuses it, whereas each popup is
 * new and destroys itself on closing.
 */
#include "alerts/AideQt.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>

// Les rubriques sont dans une bibliothèque statique : sans cette référence,
// l'éditeur de liens laisserait leur fichier de ressources de côté.
static void InitialiserRessourcesAide() { Q_INIT_RESOURCE(aide); }

namespace {

const QString Racine = QStringLiteral("qrc:/aide/");
constexpr int LargeurSurgissante = 320;   // pixels logiques, marges comprises
constexpr int MargeSurgissante = 6;

// The static local registers the resources once, at the first call; the comma expression only
// gives it a value to hold.
void PreparerRessources() {
    static const bool pretes = (InitialiserRessourcesAide(), true);
    (void)pretes;
}

// QFile opens ":/aide/101.html" where the browser takes "qrc:/aide/101.html"; borrowing the file
// name from AdresseRubrique keeps the two forms on the same page.
QString CheminRubrique(int contexte) {
    PreparerRessources();
    return QStringLiteral(":/aide/") + AdresseRubrique(contexte).fileName();
}

}   // namespace

// The order of the colours does not matter, since the lighter one is always the numerator. The
// result goes from 1 for equal luminances to 21 for black on white: (1 + 0.05) / (0 + 0.05).
double Contraste(const QColor& a, const QColor& b) {
    const auto lum = [](const QColor& c) {
        const auto canal = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    const double la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Une couleur de lien lisible sur ce fond : celle de la palette, éclaircie
// ou assombrie jusqu'à 4,5:1 (le bleu foncé des palettes sombres de Qt).
static QColor LienLisible(QColor lien, const QColor& fond) {
    const bool fondSombre = fond.lightnessF() < 0.5;
    // The count bounds the search, because lightening multiplies the brightness: a pure black link
    // would stay black on a dark background however many steps were taken.
    for (int i = 0; i < 40 && Contraste(lien, fond) < ContrasteMin; ++i)
        lien = fondSombre ? lien.lighter(115) : lien.darker(115);
    // When the steps were not enough, the extreme opposite to the background ends the search.
    if (Contraste(lien, fond) < ContrasteMin)
        lien = fondSombre ? QColor(Qt::white) : QColor(Qt::black);
    return lien;
}

// L'analyse du HTML donne aux liens la couleur de la palette de
// l'application : la feuille par défaut du document y met la lisible.
static void LiensDeLaPalette(QTextBrowser* t) {
    // A default style sheet only affects HTML loaded afterwards, and the colour is read from the
    // widget's palette now. So the order is: setPalette, this call, then setSource.
    t->document()->setDefaultStyleSheet(
        QStringLiteral("a { color: %1; }").arg(t->palette().color(QPalette::Link).name()));
}

// Works on its own copy of the palette. The background is copied to Base and the text to Text
// because those are the roles a text browser paints with; this lets the popup use the tooltip
// colours. Each colour group gets its links adjusted against its own background.
QPalette PaletteAide(QPalette p, QPalette::ColorRole fond, QPalette::ColorRole texte) {
    for (auto groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor f = p.color(groupe, fond);
        p.setColor(groupe, QPalette::Base, f);
        p.setColor(groupe, QPalette::Text, p.color(groupe, texte));
        p.setColor(groupe, QPalette::Link, LienLisible(p.color(groupe, QPalette::Link), f));
        p.setColor(groupe, QPalette::LinkVisited,
                   LienLisible(p.color(groupe, QPalette::LinkVisited), f));
    }
    return p;
}

// The list is built once and returned by reference. It only fills the contents list: a page
// missing from it can still be opened, since RubriqueExiste looks for the file and not for the
// number here.
const std::vector<int>& RubriquesAide() {
    static const std::vector<int> rubriques = {
        RubriqueSommaire, 101, 102, 6, 9, 11, 12, 13,
        // Les lignes du tableau de bord dans son ordre, celles d'un bureau Linux comprises.
        201, 204, 207, 209, 208, 206, 202, 203, 210, 211, 212, 205, 10};
    return rubriques;
}

// Number 0 gives "sommaire.html" and 101 gives "101.html". ContexteDe undoes this naming, so the
// two must change together.
QUrl AdresseRubrique(int contexte) {
    PreparerRessources();
    const QString nom = contexte == RubriqueSommaire ? QStringLiteral("sommaire")
                                                     : QString::number(contexte);
    return QUrl(Racine + nom + QStringLiteral(".html"));
}

// Negative numbers are refused before any file is looked up; -1 is what ContexteDe returns for an
// address that is not a topic.
bool RubriqueExiste(int contexte) {
    return contexte >= 0 && QFile::exists(CheminRubrique(contexte));
}

int ContexteDe(const QUrl& adresse) {
    if (adresse.scheme() != QLatin1String("qrc") ||
        !adresse.path().startsWith(QLatin1String("/aide/")))
        return -1;
    const QString nom = adresse.fileName();
    if (!nom.endsWith(QLatin1String(".html"))) return -1;
    // Drops the five characters of ".html": "101.html" leaves "101".
    const QString base = nom.chopped(5);
    if (base == QLatin1String("sommaire")) return RubriqueSommaire;
    bool nombre = false;
    const int n = base.toInt(&nombre);
    // Zero is refused in figures, because the contents page is recognised by its name just above.
    return nombre && n > 0 ? n : -1;
}

// Parses the whole page to read its title element, so each call costs a file read and an HTML
// analysis; the help window does it once per list line, when it is built.
QString TitreRubrique(int contexte) {
    QFile f(CheminRubrique(contexte));
    if (contexte < 0 || !f.open(QIODevice::ReadOnly)) return {};
    QTextDocument document;
    document.setHtml(QString::fromUtf8(f.readAll()));
    return document.metaInformation(QTextDocument::DocumentTitle);
}

// ---------------------------------------------------------------------------
// La fenêtre d'aide.

TAideForm::TAideForm() {
    setObjectName(QStringLiteral("AideForm"));
    setWindowTitle(QStringLiteral("Aide de Moniplex"));
    // Fermer l'aide ne ferme jamais le programme, même tableau de bord caché.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(700, 500);

    auto bouton = [this](const char* nom, const QString& texte, QStyle::StandardPixmap image) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nom));
        b->setText(texte);
        b->setIcon(style()->standardIcon(image));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        return b;
    };
    SommaireBouton = bouton("SommaireBouton", QStringLiteral("&Sommaire"), QStyle::SP_DirHomeIcon);
    PrecedentBouton = bouton("PrecedentBouton", QStringLiteral("&Précédent"), QStyle::SP_ArrowBack);
    SuivantBouton = bouton("SuivantBouton", QStringLiteral("S&uivant"), QStyle::SP_ArrowForward);
    // There is no history yet. From here on, the browser's backwardAvailable and forwardAvailable
    // signals switch the two buttons.
    PrecedentBouton->setEnabled(false);
    SuivantBouton->setEnabled(false);

    SommaireListe = new QListWidget;
    SommaireListe->setObjectName(QStringLiteral("SommaireListe"));
    SommaireListe->setAccessibleName(QStringLiteral("Sommaire"));
    for (int contexte : RubriquesAide()) {
        auto* ligne = new QListWidgetItem(TitreRubrique(contexte), SommaireListe);
        // The number travels with the line: the selection handler reads it to load a page, and
        // SourceChangee reads it to find the line of a page.
        ligne->setData(Qt::UserRole, contexte);
    }

    RubriqueTexte = new QTextBrowser;
    RubriqueTexte->setObjectName(QStringLiteral("RubriqueTexte"));
    RubriqueTexte->setAccessibleName(QStringLiteral("Rubrique"));
    RubriqueTexte->setPalette(PaletteAide(palette(), QPalette::Base, QPalette::Text));
    LiensDeLaPalette(RubriqueTexte);
    // Le sommaire aussi large que sa plus longue ligne : rien n'y est coupé.
    const int largeurSommaire = SommaireListe->sizeHintForColumn(0) +
                                2 * SommaireListe->frameWidth() +
                                style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    SommaireListe->setMinimumWidth(largeurSommaire);

    auto* partage = new QSplitter(Qt::Horizontal);
    partage->addWidget(SommaireListe);
    partage->addWidget(RubriqueTexte);
    // Only the page pane takes the extra width when the window grows.
    partage->setStretchFactor(1, 1);
    partage->setCollapsible(0, false);
    // The page keeps at least about 480 pixels beside the list: a list of 260 widens the window
    // from 700 to 740. The resize comes before setSizes, which shares out the new width.
    resize(std::max(width(), largeurSommaire + 480), height());
    partage->setSizes({largeurSommaire, width() - largeurSommaire});

    auto* barre = new QHBoxLayout;
    barre->addWidget(SommaireBouton);
    barre->addWidget(PrecedentBouton);
    barre->addWidget(SuivantBouton);
    barre->addStretch(1);
    auto* tout = new QVBoxLayout(this);
    tout->setContentsMargins(4, 4, 4, 4);
    tout->addLayout(barre);
    tout->addWidget(partage, 1);

    connect(SommaireBouton, &QToolButton::clicked, this,
            [this] { RubriqueTexte->setSource(AdresseRubrique(RubriqueSommaire)); });
    connect(PrecedentBouton, &QToolButton::clicked, RubriqueTexte, &QTextBrowser::backward);
    connect(SuivantBouton, &QToolButton::clicked, RubriqueTexte, &QTextBrowser::forward);
    connect(RubriqueTexte, &QTextBrowser::backwardAvailable, PrecedentBouton,
            &QToolButton::setEnabled);
    connect(RubriqueTexte, &QTextBrowser::forwardAvailable, SuivantBouton,
            &QToolButton::setEnabled);
    // Every change of page comes through here, whether from the list, a link, the history or
    // Montrer, so the selected line needs no other upkeep.
    connect(RubriqueTexte, &QTextBrowser::sourceChanged, this, &TAideForm::SourceChangee);
    connect(SommaireListe, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* ligne) {
        // The current line is null when nothing is selected.
        if (!ligne) return;
        const QUrl adresse = AdresseRubrique(ligne->data(Qt::UserRole).toInt());
        // A page already shown is left alone, with its scroll position.
        if (RubriqueTexte->source() != adresse) RubriqueTexte->setSource(adresse);
    });
    // Les raccourcis habituels d'un navigateur, et Échap pour fermer.
    auto* retour = new QShortcut(QKeySequence::Back, this);
    connect(retour, &QShortcut::activated, RubriqueTexte, &QTextBrowser::backward);
    auto* avance = new QShortcut(QKeySequence::Forward, this);
    connect(avance, &QShortcut::activated, RubriqueTexte, &QTextBrowser::forward);
    auto* fermer = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(fermer, &QShortcut::activated, this, &QWidget::close);
}

// Loads the page before showing the window. A minimised window needs showNormal, as show would
// leave it minimised; raise and activateWindow serve when it is already open behind another.
void TAideForm::Montrer(int contexte) {
    const QUrl adresse = AdresseRubrique(RubriqueExiste(contexte) ? contexte : RubriqueSommaire);
    if (RubriqueTexte->source() != adresse) RubriqueTexte->setSource(adresse);
    if (isMinimized()) showNormal();
    else show();
    raise();
    activateWindow();
}

void TAideForm::SourceChangee(const QUrl& adresse) {
    // La liste suit la rubrique montrée, sans la redemander.
    const int contexte = ContexteDe(adresse);
    // Without the blocker, selecting a line would emit currentItemChanged and ask for a page in
    // the middle of a page change. It holds until the end of the method.
    const QSignalBlocker bloque(SommaireListe);
    // Cleared first, so that a page outside the list leaves no line selected.
    SommaireListe->setCurrentRow(-1);
    for (int i = 0; i < SommaireListe->count(); ++i)
        if (SommaireListe->item(i)->data(Qt::UserRole).toInt() == contexte)
            SommaireListe->setCurrentRow(i);
}

// ---------------------------------------------------------------------------
// La rubrique surgissante.

TAideSurgissante::TAideSurgissante(int contexte)
    : QFrame(nullptr, Qt::Popup | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("AideSurgissante"));
    // The popup destroys itself once closed, so whoever keeps a pointer to it needs a guarded one,
    // as TAideQt does.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);

    RubriqueTexte = new QTextBrowser(this);
    RubriqueTexte->setObjectName(QStringLiteral("RubriqueTexte"));
    RubriqueTexte->setFrameStyle(QFrame::NoFrame);
    // The frame takes the keyboard instead of the text, so that a key closes the popup rather than
    // scrolling it.
    RubriqueTexte->setFocusPolicy(Qt::NoFocus);
    RubriqueTexte->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RubriqueTexte->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Stops the browser from following links itself; Clic decides what becomes of them.
    RubriqueTexte->setOpenLinks(false);
    // Le curseur en main sur les liens ; le clic lui-même est pris plus bas.
    RubriqueTexte->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    RubriqueTexte->setPalette(
        PaletteAide(RubriqueTexte->palette(), QPalette::ToolTipBase, QPalette::ToolTipText));
    LiensDeLaPalette(RubriqueTexte);
    RubriqueTexte->setSource(AdresseRubrique(contexte));
    // Mouse presses reach the viewport and not the browser, so both objects are filtered.
    RubriqueTexte->viewport()->installEventFilter(this);
    RubriqueTexte->installEventFilter(this);

    // La hauteur du texte à largeur fixe (dans la fonte qu'il aura à
    // l'écran), sans dépasser l'écran.
    const int largeurTexte = LargeurSurgissante - 2 * (MargeSurgissante + lineWidth());
    // The text width is 320 - 2 * (6 + 1) = 306 pixels. In this wrap mode the value given next is
    // read as pixels, and the document height then follows from it.
    RubriqueTexte->setLineWrapMode(QTextEdit::FixedPixelWidth);
    RubriqueTexte->setLineWrapColumnOrWidth(largeurTexte);
    // Applies the style's font before the measurement; measured earlier, the height could belong
    // to another font.
    RubriqueTexte->ensurePolished();
    int hauteur = static_cast<int>(std::ceil(RubriqueTexte->document()->size().height()));
    // Limited to three quarters of the primary screen's available height, for example 780 out of
    // 1040; a longer page gets its vertical scroll bar.
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        hauteur = std::min(hauteur, ecran->availableGeometry().height() * 3 / 4);
    RubriqueTexte->setFixedSize(largeurTexte, hauteur);
    auto* cadre = new QVBoxLayout(this);
    cadre->setContentsMargins(MargeSurgissante, MargeSurgissante, MargeSurgissante,
                              MargeSurgissante);
    cadre->addWidget(RubriqueTexte);
    // Fixes the final size now, because Placer relies on width and height before the popup is
    // shown.
    adjustSize();

    // Taken before the popup appears, while the window under the mouse is still the one that was
    // clicked.
    origine_ = QGuiApplication::topLevelAt(QCursor::pos());
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &TAideSurgissante::FocusChange);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState etat) {
                if (etat != Qt::ApplicationActive) close();
            });
}

void TAideSurgissante::Placer(const QPoint& point) {
    const QScreen* ecran = QGuiApplication::screenAt(point);
    // A point outside every screen falls back on the primary one; with no screen at all, the point
    // is used as it is.
    if (!ecran) ecran = QGuiApplication::primaryScreen();
    QPoint coin = point;
    if (ecran) {
        const QRect zone = ecran->availableGeometry();
        // Ramené à droite puis à gauche : plus large que l'écran, il part du bord gauche.
        coin.setX(std::max(zone.left(), std::min(coin.x(), zone.right() + 1 - width())));
        // QRect's bottom is the last row inside, hence the + 1: on rows 0 to 1039, a popup 200
        // high starts at 840 at the lowest. If it is taller than the screen, its top edge wins.
        coin.setY(std::max(zone.top(), std::min(coin.y(), zone.bottom() + 1 - height())));
    }
    move(coin);
}

void TAideSurgissante::FocusChange(QWindow* fenetre) {
    // Le clavier parti ailleurs que sur elle ou sur la fenêtre cliquée
    // (que le gestionnaire de fenêtres active parfois juste après le clic).
    if (fenetre && fenetre != windowHandle() && fenetre != origine_) close();
}

void TAideSurgissante::Clic(const QPoint& point) {
    // The link is resolved against the current page, so "102.html" read from "qrc:/aide/101.html"
    // gives 102. No link, or a link leading outside the help, gives -1 and the click only closes
    // the popup.
    const QString lien = RubriqueTexte->anchorAt(point);
    const int contexte = lien.isEmpty() ? -1
                                        : ContexteDe(RubriqueTexte->source().resolved(QUrl(lien)));
    // Closing before the signal means the popup is gone when the help window opens. The object is
    // still alive for the emit, since deletion on close is deferred to the event loop.
    close();
    if (contexte >= 0) emit LienDemande(contexte);
}

// Returning true keeps the event from the browser, which would otherwise select, scroll or follow
// links. The press position is relative to the viewport, as anchorAt expects.
bool TAideSurgissante::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::MouseButtonPress && objet == RubriqueTexte->viewport()) {
        Clic(static_cast<QMouseEvent*>(evenement)->position().toPoint());
        return true;
    }
    if (evenement->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(evenement));
        return true;
    }
    return QFrame::eventFilter(objet, evenement);
}

// Receives presses on the margin around the text and, because the window is a Qt::Popup, those
// made outside it.
void TAideSurgissante::mousePressEvent(QMouseEvent*) { close(); }

void TAideSurgissante::keyPressEvent(QKeyEvent* evenement) {
    // Une touche de modification seule (Maj, Ctrl…) n'est pas encore une touche.
    switch (evenement->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock: return;
    default: close();
    }
}

// ---------------------------------------------------------------------------

TAideQt::~TAideQt() {
    // The guarded pointers are null if Qt has already destroyed a window, and deleting null does
    // nothing.
    delete surgissante_;
    delete fenetre_;
}

void TAideQt::Ouvrir(int contexte) {
    if (surgissante_) surgissante_->close();
    // Closing this window only hides it, so its page and history are still there at the next
    // request.
    if (!fenetre_) fenetre_ = new TAideForm;
    // Demandée d'une boîte modale (la configuration), l'aide lui est rattachée :
    // sinon la boîte la bloquerait. Sans boîte, elle ne dépend de personne.
    QWidget* modale = QApplication::activeModalWidget();
    // Forces the native window into existence; before the first show, windowHandle would otherwise
    // be null and no parent could be set.
    fenetre_->winId();
    if (QWindow* natif = fenetre_->windowHandle())
        natif->setTransientParent(
            modale && modale->window() != fenetre_ ? modale->window()->windowHandle() : nullptr);
    fenetre_->Montrer(contexte);
}

// Shows nothing for an unknown number, unlike Ouvrir, which falls back on the contents page.
void TAideQt::Surgir(int contexte) {
    if (surgissante_) surgissante_->close();
    if (!RubriqueExiste(contexte)) return;
    surgissante_ = new TAideSurgissante(contexte);
    // The popup is also the context object of the connection, which therefore disappears with it.
    QObject::connect(surgissante_, &TAideSurgissante::LienDemande, surgissante_,
                     [this](int lie) { Ouvrir(lie); });
    surgissante_->Placer(QCursor::pos());
    surgissante_->show();
}

// The popup is destroyed by this, while the help window is hidden and kept for the next Ouvrir.
void TAideQt::Fermer() {
    if (surgissante_) surgissante_->close();
    if (fenetre_) fenetre_->close();
}
