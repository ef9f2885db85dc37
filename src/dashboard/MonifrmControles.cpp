// Contrôles du tableau de bord : images de jauge, panneaux-boutons,
// libellés de disques, et le dessin des jauges.
#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>

#include "dashboard/Jauge.h"
#include "dashboard/Monifrm.h"

// ---------------------------------------------------------------------------
TImageJauge::TImageJauge(const QString& nom, QWidget* parent) : QWidget(parent) {
    setObjectName(nom);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString TImageJauge::NomLu() const {
    if (!nom_.isEmpty() || !libelle_) return nom_;
    return libelle_->text();
}

void TImageJauge::DefinirPourcentage(int pourcentage) {
    if (pourcentage == pourcentage_) return;
    pourcentage_ = pourcentage;
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent changement(this, pourcentage);
        QAccessible::updateAccessibility(&changement);
    }
}

void TImageJauge::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    if (image_.isNull())
        peintre.fillRect(rect(), palette().color(QPalette::Button));
    else
        peintre.drawImage(0, 0, image_);
}

void DessinerJauge(const TConfig& config, TImageJauge& image, QLabel& libelle, int pourcentage) {
    const int largeur = image.width(), hauteur = image.height();
    QImage& img = image.Image();
    // L'image suit la taille du contrôle (qui change avec le mode d'affichage).
    if (img.width() != largeur || img.height() != hauteur)
        img = QImage(std::max(largeur, 1), std::max(hauteur, 1), QImage::Format_RGB32);

    const TraceJauge trace = CalculerJauge(config, pourcentage, largeur);
    const QRgb face = image.palette().color(QPalette::Button).rgb();
    const QRgb barre = trace.BarreFaceBouton ? face : CouleurQt(trace.CouleurBarre).rgb();
    const int longueur = std::clamp(trace.Longueur, 0, img.width());
    for (int y = 0; y < img.height(); ++y) {
        QRgb* ligne = reinterpret_cast<QRgb*>(img.scanLine(y));
        std::fill(ligne, ligne + longueur, barre);
        std::fill(ligne + longueur, ligne + img.width(), face);
    }
    image.update();
    image.DefinirPourcentage(pourcentage);

    const QColor texte = CouleurQt(trace.CouleurTexte);
    if (libelle.palette().color(QPalette::WindowText) != texte) {
        QPalette palette = libelle.palette();
        palette.setColor(QPalette::WindowText, texte);
        libelle.setPalette(palette);
    }
}

// ---------------------------------------------------------------------------
TPanneauBouton::TPanneauBouton(const QString& nom, const QString& legende, const QString& bulle,
                               QWidget* parent)
    : QFrame(parent), legende_(legende) {
    setObjectName(nom);
    setToolTip(bulle);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    // Texte lu par les lecteurs d'écran : la légende sans sa marque d'accélérateur.
    QString lu = legende;
    lu.remove(QLatin1Char('&'));
    setAccessibleName(lu);
    // Dans la chaîne du clavier, comme un bouton.
    setFocusPolicy(Qt::TabFocus);
}

void TPanneauBouton::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!e->isAutoRepeat()) emit Presse();
            return;
        default:
            // Les autres touches vont à la fenêtre (Q, C, O).
            e->ignore();
    }
}

void TPanneauBouton::Enfoncer(bool enfonce) {
    if (enfonce == enfonce_) return;
    enfonce_ = enfonce;
    setFrameShadow(enfonce ? QFrame::Sunken : QFrame::Raised);
}

// Souris à trois boutons vue de dessus, avec son fil : le glyphe « 8 » de
// Wingdings, redessiné pour une hauteur de fonte de 16 pixels.
static void DessinerSouris(QPainter& p, const QRect& zone, const QColor& encre) {
    const qreal h = 13.0, l = 9.0;
    const qreal x0 = zone.center().x() + 0.5 - l / 2, y0 = zone.center().y() + 1.0 - h / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen plume(encre, 1.0);
    p.setPen(plume);
    p.setBrush(Qt::NoBrush);
    QPainterPath fil;
    fil.moveTo(x0 + l / 2, y0 + 4);
    fil.cubicTo(x0 + l / 2, y0 + 1, x0 + l / 2 + 3, y0 + 2, x0 + l / 2 + 4, y0);
    p.drawPath(fil);
    const QRectF corps(x0, y0 + 4, l, h - 4);
    p.drawRoundedRect(corps, 4, 3.5);
    const qreal ligneBoutons = corps.top() + 3.5;
    p.drawLine(QPointF(corps.left() + 0.5, ligneBoutons), QPointF(corps.right() - 0.5, ligneBoutons));
    p.drawLine(QPointF(corps.left() + l / 3, corps.top() + 0.8),
               QPointF(corps.left() + l / 3, ligneBoutons));
    p.drawLine(QPointF(corps.left() + 2 * l / 3, corps.top() + 0.8),
               QPointF(corps.left() + 2 * l / 3, ligneBoutons));
    p.restore();
}

void TPanneauBouton::paintEvent(QPaintEvent* evenement) {
    QFrame::paintEvent(evenement);
    QPainter p(this);
    const QColor encre = palette().color(QPalette::WindowText);
    if (symboleSouris_) {
        DessinerSouris(p, contentsRect(), encre);
        if (hasFocus()) {
            QStyleOptionFocusRect cadre;
            cadre.initFrom(this);
            cadre.rect = contentsRect().adjusted(1, 1, -1, -1);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &cadre, &p, this);
        }
        return;
    }
    p.setPen(encre);
    p.setFont(font());
    p.drawText(contentsRect(), Qt::AlignCenter | Qt::TextShowMnemonic, legende_);
    if (hasFocus()) {
        QStyleOptionFocusRect cadre;
        cadre.initFrom(this);
        cadre.rect = contentsRect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &cadre, &p, this);
    }
}

void TPanneauBouton::mousePressEvent(QMouseEvent* e) { emit Appui(e); }
void TPanneauBouton::mouseMoveEvent(QMouseEvent* e) { emit Mouvement(e); }
void TPanneauBouton::mouseReleaseEvent(QMouseEvent* e) { emit Relache(e); }

// ---------------------------------------------------------------------------
TDisqueLabel::TDisqueLabel(const QString& nom, QWidget* parent) : QLabel(parent) {
    setObjectName(nom);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::ArrowCursor);
    // Sur le panneau (fond de bouton), la couleur du texte resterait sinon celle des boutons.
    setForegroundRole(QPalette::WindowText);
}

void TVueLigneQt::EcrireTexte(const std::string& texte) {
    libelle_->setText(QString::fromStdString(texte));
}

void TVueLigneQt::EcrireBulle(const std::string& bulle) {
    libelle_->setToolTip(QString::fromStdString(bulle));
}

void TVueLigneQt::DessinerJauge(int pourcentage) {
    ::DessinerJauge(config_, *image_, *libelle_, pourcentage);
}
