#include "dialogs/OptionsControles.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWindow>

#include "socle/FiltreTouches.h"

// Red goes in the low byte: for red 255, green 128, blue 0 the result is 0x000080FF. Alpha is
// dropped. The casts come before the shifts so that they are done in TCouleur.
TCouleur CouleurWindows(const QColor& c) {
    return TCouleur(c.red()) | (TCouleur(c.green()) << 8) | (TCouleur(c.blue()) << 16);
}

QString TexteSaisissable(const QString& texte, const std::string& autorises) {
    QString r;
    r.reserve(texte.size());
    for (const QChar q : texte) {
        const QChar::Category c = q.category();
        if (c == QChar::Other_Control || c == QChar::Separator_Line ||
            c == QChar::Separator_Paragraph)
            continue;
        if (!autorises.empty()) {
            // A character from 0x80 up does not fit the filter's ASCII char and is passed as 0; a
            // result of 0 drops the character.
            const char a = q.unicode() < 0x80 ? char(q.unicode()) : 0;
            if (FiltrerTouche(autorises, a) == 0) continue;
        }
        r += q;
    }
    return r;
}

// The lambda outlives this call, so it keeps its own copy of autorises. With the zone as context,
// the connection ends with the zone.
void NettoyerSaisies(QLineEdit& zone, const std::string& autorises) {
    // textEdited : le collage, le dépôt, le clic du milieu, l'annulation ;
    // jamais setText. Branché avant tout autre, qui lit le texte propre.
    QObject::connect(&zone, &QLineEdit::textEdited, &zone, [&zone, autorises](const QString& t) {
        const QString propre = TexteSaisissable(t, autorises);
        // Leaves a clean text alone: calling setText for nothing would erase the undo history.
        if (propre == t) return;
        // Counts what survives to the left of the cursor: if "1a2" is cleaned to "12" with the
        // cursor after "a", then "1a" becomes "1" and the cursor goes to 1.
        const int curseur = TexteSaisissable(t.left(zone.cursorPosition()), autorises).size();
        // setText does not emit textEdited, so the lambda is not re-entered. It moves the cursor
        // to the end, which is why the position is restored afterwards.
        zone.setText(propre);
        zone.setCursorPosition(curseur);
    });
}

TZoneSaisie::TZoneSaisie(const QString& nom, int limite, const std::string& autorises,
                         QWidget* parent)
    : QLineEdit(parent), limite_(limite), autorises_(autorises) {
    setObjectName(nom);
    // The validator belongs to the zone and reads limite_ at each check, so DefinirLimite takes
    // effect without a new one. setMaxLength would not do, since it truncates text set by the
    // program.
    setValidator(new TLimite(*this));
    NettoyerSaisies(*this, autorises_);
    // Une zone courte garde la largeur de sa limite ; la liste des
    // disques prend la place qu'on lui donne.
    if (limite <= 20) setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TZoneSaisie::sizeHint() const {
    // Les chiffres de la limite (26 au plus), plus les marges du style.
    QSize taille = QLineEdit::sizeHint();
    // One digit is added for comfort: a limit of 5 gives the width of 6 zeros, a limit of 100 that
    // of 27.
    const int chiffres = std::min(limite_, 26) + 1;
    // The base class is named on purpose: this class's minimumSizeHint calls sizeHint, and an
    // unqualified call would recurse without end.
    taille.setWidth(fontMetrics().horizontalAdvance(QString(chiffres, QLatin1Char('0'))) +
                    QLineEdit::minimumSizeHint().width());
    return taille;
}

QSize TZoneSaisie::minimumSizeHint() const { return sizeHint(); }

// Runs before textEdited, on text not yet cleaned, hence the count after cleaning: with a limit of
// 5, pasting "12", a line feed and "345" counts as 5 and is accepted.
QValidator::State TZoneSaisie::TLimite::validate(QString& texte, int&) const {
    // Raccourcir un texte trop long posé par le programme reste permis ;
    // un collage compte pour ce qu'il en restera.
    if (TexteSaisissable(texte, zone_.autorises_).size() <= zone_.limite_ ||
        texte.size() < zone_.text().size())
        return Acceptable;
    return Invalid;
}

// Enter, Escape and Tab carry text too but must reach the base class, for the dialog and for focus
// changes. Other keys with control text, such as Backspace, do go through FiltrerTouche.
void TZoneSaisie::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    const bool caractere = !t.isEmpty() && e->key() != Qt::Key_Return &&
                           e->key() != Qt::Key_Enter && e->key() != Qt::Key_Escape &&
                           e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab;
    if (!autorises_.empty() && caractere) {
        const QChar q = t.at(0);
        const char c = q.unicode() < 0x80 ? char(q.unicode()) : 0;
        if (FiltrerTouche(autorises_, c) == 0) {
            // Accepted although refused: an ignored key would travel up to the parent widget.
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

TPastille::TPastille(const QString& nom, const QString& libelle, QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(nom);
    setAccessibleName(libelle);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Serves the keyboard: Space produces clicked, which is relayed as Choisir. The mouse emits
    // Choisir itself in mousePressEvent.
    connect(this, &QAbstractButton::clicked, this, &TPastille::Choisir);
}

void TPastille::DefinirCouleur(const QColor& couleur) {
    if (couleur == couleur_) return;
    couleur_ = couleur;
    update();
}

QSize TPastille::sizeHint() const {
    const int h = fontMetrics().height();
    return {h * 3, h};
}

void TPastille::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(couleur_);
    // A one-pixel outline falls one pixel beyond the rectangle on the right and at the bottom,
    // hence the -1.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
}

void TPastille::mousePressEvent(QMouseEvent* e) {
    // Dès l'appui, comme une forme sans bouton : pas d'état « enfoncé »
    // qui resterait pendant le dialogue des couleurs.
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton ||
        e->button() == Qt::MiddleButton) {
        // The base class is not called for these buttons, so no clicked follows on release and one
        // press gives one Choisir. The focus is taken before the signal, whose receiver may open a
        // dialog.
        setFocus(Qt::MouseFocusReason);
        emit Choisir();
        e->accept();
        return;
    }
    QAbstractButton::mousePressEvent(e);
}

TExempleJauge::TExempleJauge(const QString& nom, const QString& texte, const QString& bulle,
                             int rempli, QWidget* parent)
    : QAbstractButton(parent), rempli_(rempli) {
    setObjectName(nom);
    setText(texte);
    setToolTip(bulle);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TExempleJauge::DefinirCouleurs(const QColor& remplissage, const QColor& texte) {
    if (remplissage == remplissage_ && texte == texte_) return;
    remplissage_ = remplissage;
    texte_ = texte;
    update();
}

QSize TExempleJauge::sizeHint() const {
    // 65 pixels logiques (plus le cadre), et assez haut pour le texte.
    return {65 + 2, std::max(13, fontMetrics().height()) + 2};
}

void TExempleJauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect().adjusted(1, 1, -1, -1);
    p.fillRect(r, palette().color(QPalette::Button));
    // rempli_ is a number of pixels, not a percentage: 32 fills 32 of the 65 inner pixels, and the
    // rest keeps the Button colour.
    p.fillRect(QRect(r.left(), r.top(), rempli_, r.height()), remplissage_);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(texte_);
    p.drawText(r, Qt::AlignCenter, text());
    if (hasFocus()) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = r;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
}

// "&Date:" gives "Date". The second trim serves labels with a space before the colon: "Police :"
// gives "Police".
QString NomAccessible(const QString& texte) {
    QString n = texte;
    n.remove(QLatin1Char('&'));
    n = n.trimmed();
    if (n.endsWith(QLatin1Char(':'))) n.chop(1);
    return n.trimmed();
}

void Etiqueter(QLabel* libelle, QWidget* controle) {
    libelle->setBuddy(controle);
    controle->setAccessibleName(NomAccessible(libelle->text()));
}

bool RaisonUtilisateur(Qt::FocusReason r) {
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason &&
           r != Qt::MenuBarFocusReason;
}

TDefilement::TDefilement(QWidget* contenu) {
    setObjectName(contenu->objectName() + QStringLiteral("Defilement"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(contenu);
    viewport()->setAutoFillBackground(false);
}

QSize TDefilement::sizeHint() const {
    // Sans la borne de QScrollArea (24 lignes de haut) : tout le contenu.
    const QWidget* w = widget();
    const int cadre = 2 * frameWidth();
    return w ? w->sizeHint().expandedTo(w->minimumSizeHint()) + QSize(cadre, cadre)
             : QScrollArea::sizeHint();
}

QSize TailleSouple(const QWidget& dialogue) {
    const QSize voulue = dialogue.sizeHint();
    const QScreen* ecran = dialogue.screen();
    if (!ecran) return voulue;
    // Le cadre du gestionnaire de fenêtres n'est connu qu'une fois la
    // fenêtre montrée : une barre de titre et des bords larges d'ici là.
    QMargins cadre(8, 40, 8, 8);
    if (const QWindow* f = dialogue.windowHandle(); f && !f->frameMargins().isNull())
        cadre = f->frameMargins();
    const QSize dispo = ecran->availableGeometry().size() -
                        QSize(cadre.left() + cadre.right(), cadre.top() + cadre.bottom());
    QSize taille = voulue;
    // Trop haut : la barre de défilement verticale prend sa largeur à côté
    // des onglets, sans les faire défiler aussi en largeur.
    if (taille.height() > dispo.height())
        taille.rwidth() += dialogue.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return taille.boundedTo(dispo).expandedTo(dialogue.minimumSizeHint());
}

void CentrerSurEcran(QWidget& f) {
    const QScreen* ecran = f.screen();
    if (!ecran) return;
    const QRect zone = ecran->availableGeometry();
    const QSize taille = f.frameGeometry().size();
    const QPoint coin = zone.center() - QPoint(taille.width() / 2, taille.height() / 2);
    f.move(std::max(coin.x(), zone.left()), std::max(coin.y(), zone.top()));
}
