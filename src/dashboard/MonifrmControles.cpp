// Contrôles du tableau de bord : images de jauge, panneaux-boutons,
// libellés de disques, et le dessin des jauges.
#include <QAccessible>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "dashboard/Jauge.h"
#include "dashboard/Monifrm.h"

// ---------------------------------------------------------------------------
// Contrôles des lignes : ils ne se repeignent pas eux-mêmes (le panneau peint
// tout), et un texte changé ne change ni leur taille ni la mise en page.

TCadreLigne::TCadreLigne(const QString& nom, QWidget* parent) : QFrame(parent) {
    setObjectName(nom);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setUpdatesEnabled(false);
    // Une taille dès la création : à la première montrée, Qt ne mesure pas un
    // contrôle que la mise en page va placer.
    resize(157, 17);
}

TLibelleLigne::TLibelleLigne(const QString& nom, QWidget* parent) : QLabel(parent) {
    setObjectName(nom);
    setTextFormat(Qt::PlainText);
    setCursor(Qt::ArrowCursor);
    // Le panneau a le fond des boutons : le texte garde la couleur que la jauge lui donne.
    setForegroundRole(QPalette::WindowText);
    setUpdatesEnabled(false);
    resize(157, 15);
}

TImageJauge::TImageJauge(const QString& nom, QWidget* parent) : QWidget(parent) {
    setObjectName(nom);
    setUpdatesEnabled(false);
    resize(155, 15);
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

QRect TImageJauge::Tracer(int longueur, const QColor& barre) {
    if (longueur == longueur_ && barre == barre_) return QRect();
    QRect change = rect();
    if (barre == barre_) {
        const int a = std::clamp(std::min(longueur, longueur_), 0, width());
        const int b = std::clamp(std::max(longueur, longueur_), 0, width());
        change = QRect(a, 0, b - a, height());
    }
    longueur_ = longueur;
    barre_ = barre;
    return change;
}

QImage TImageJauge::Image() const {
    QImage img(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    const QRgb face = palette().color(QPalette::Button).rgb();
    const QRgb barre = barre_.isValid() ? barre_.rgb() : face;
    const int longueur = std::clamp(longueur_, 0, img.width());
    for (int y = 0; y < img.height(); ++y) {
        QRgb* ligne = reinterpret_cast<QRgb*>(img.scanLine(y));
        std::fill(ligne, ligne + longueur, barre);
        std::fill(ligne + longueur, ligne + img.width(), face);
    }
    return img;
}

void DessinerJauge(const TConfig& config, TImageJauge& image, QLabel& libelle, int pourcentage) {
    const TraceJauge trace = CalculerJauge(config, pourcentage, image.width());
    const QColor barre = trace.BarreFaceBouton ? QColor() : CouleurQt(trace.CouleurBarre);
    const QRect change = image.Tracer(trace.Longueur, barre);
    if (!change.isEmpty()) TPanneauTableau::EndommagerSous(&image, change);
    image.DefinirPourcentage(pourcentage);

    const QColor texte = CouleurQt(trace.CouleurTexte);
    if (libelle.palette().color(QPalette::WindowText) != texte) {
        QPalette palette = libelle.palette();
        palette.setColor(QPalette::WindowText, texte);
        libelle.setPalette(palette);
        TPanneauTableau::EndommagerSous(&libelle);
    }
}

// ---------------------------------------------------------------------------
TPanneauTableau::TPanneauTableau(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("MoniplexPanel"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setBackgroundRole(QPalette::Button);
    // Tout le fond est peint ici : rien à peindre dessous.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPanneauTableau::AjouterLigne(QFrame* cadre, TImageJauge* image, QLabel* libelle,
                                   QLabel* info) {
    lignes_.push_back(Ligne{cadre, image, libelle, info, {}, {}, {}});
}

void TPanneauTableau::RetirerLigne(const QFrame* cadre) {
    std::erase_if(lignes_, [cadre](const Ligne& l) { return l.Cadre == cadre; });
}

namespace {
std::int64_t Aire(const QRect& r) { return std::int64_t(r.width()) * r.height(); }
}   // namespace

void TPanneauTableau::Endommager(const QRect& zone) {
    if (zone.isEmpty() || !isVisible()) return;
    // Un seul rectangle par ligne changée (texte et barre ensemble) : une
    // seule image de plus à pousser au serveur X.
    QRect demande = zone;
    for (Ligne& l : lignes_)
        if (!l.Cadre->isHidden() && l.Cadre->geometry().contains(zone)) {
            l.Attente |= zone;
            demande = l.Attente;
            break;
        }
    // Deux lignes voisines changées au même battement (les deux mémoires) :
    // un seul rectangle aussi, tant qu'il ne couvre guère plus que ce qui a
    // changé ; loin l'une de l'autre, les lignes d'entre elles seraient
    // repeintes pour rien.
    if (!attente_.isEmpty()) {
        const QRect ensemble = attente_ | demande;
        if (Aire(ensemble) <= 2 * (Aire(attente_) + Aire(demande))) demande = ensemble;
    }
    attente_ = demande;
    update(demande);
}

TPanneauTableau::Ligne* TPanneauTableau::LigneDe(const QWidget* controle, TTexteLigne** texte) {
    for (Ligne& l : lignes_) {
        if (l.Libelle == controle || l.Info == controle) {
            if (texte) *texte = l.Libelle == controle ? &l.Texte : &l.Nom;
            return &l;
        }
        if (l.Image == controle) return &l;
    }
    return nullptr;
}

void TPanneauTableau::EndommagerSous(const QWidget* controle, QRect zone) {
    auto* panneau = dynamic_cast<TPanneauTableau*>(controle->parentWidget());
    if (!panneau) return;
    zone = zone.isEmpty() ? controle->geometry() : zone.translated(controle->pos());
    // Dans le creux du cadre de sa ligne : le cadre, lui, ne change jamais.
    if (const Ligne* l = panneau->LigneDe(controle))
        zone &= l->Cadre->geometry().adjusted(1, 1, -1, -1);
    panneau->Endommager(zone);
}

QPointF TPanneauTableau::Origine(const QLabel* libelle, const TTexteLigne& texte) const {
    const QRect r = libelle->geometry();
    const QSizeF taille = texte.Taille();
    const Qt::Alignment alignement = libelle->alignment();
    qreal x = r.x();
    if (alignement & Qt::AlignHCenter) x += (r.width() - taille.width()) / 2;
    else if (alignement & Qt::AlignRight) x = r.right() + 1 - taille.width();
    const qreal y = r.y() + (r.height() - taille.height()) / 2;
    return QPointF(std::round(x), std::round(y));
}

void TPanneauTableau::TexteChange(const QLabel* libelle) {
    auto* panneau = dynamic_cast<TPanneauTableau*>(libelle->parentWidget());
    TTexteLigne* texte = nullptr;
    const Ligne* ligne = panneau ? panneau->LigneDe(libelle, &texte) : nullptr;
    if (!ligne || !texte) {
        if (panneau) EndommagerSous(libelle);
        return;
    }
    // Caché : tout sera peint à la montrée.
    if (!panneau->isVisible()) return;
    const TTexteLigne ancien = *texte;
    const QPointF avant = panneau->Origine(libelle, ancien);
    if (!texte->MettreEnPage(libelle->text(), libelle->font(), panneau->fonte_)) return;
    // Mesuré ici, une fois par texte changé : la fenêtre s'élargira après le battement.
    if (texte == &ligne->Texte && ligne->Place >= 0 && texte->Taille().width() > ligne->Place)
        panneau->deborde_ = true;
    const QPointF apres = panneau->Origine(libelle, *texte);
    QRectF zone;
    qreal debut = 0, fin = 0;
    if (avant == apres && !ancien.Texte().isEmpty() && texte->Difference(ancien, debut, fin)) {
        if (fin <= debut) return;
        zone = QRectF(apres.x() + debut, apres.y(), fin - debut, texte->Taille().height());
    } else {
        zone = QRectF(avant, ancien.Taille()) | QRectF(apres, texte->Taille());
    }
    // Les débords de l'anticrénelage compris.
    panneau->Endommager(zone.toAlignedRect().adjusted(-2, -1, 2, 1) & libelle->geometry() &
                        ligne->Cadre->geometry().adjusted(1, 1, -1, -1));
}

qreal TPanneauTableau::LargeurTexte(const QLabel* libelle) {
    TTexteLigne* texte = nullptr;
    if (!LigneDe(libelle, &texte) || !texte)
        return QFontMetricsF(libelle->font()).horizontalAdvance(libelle->text());
    texte->MettreEnPage(libelle->text(), libelle->font(), fonte_);
    return texte->Taille().width();
}

void TPanneauTableau::DefinirPlace(const QLabel* libelle, qreal place) {
    if (Ligne* l = LigneDe(libelle)) l->Place = place;
}

namespace {
// Bord d'un pixel : ombre en haut et à gauche pour un creux, lumière pour une bosse.
void PeindreBord(QPainter& p, const QRect& r, const QPalette& pal, bool creux) {
    const QColor haut = creux ? pal.color(QPalette::Dark) : pal.color(QPalette::Light);
    const QColor bas = creux ? pal.color(QPalette::Light) : pal.color(QPalette::Dark);
    p.fillRect(r.x(), r.y(), r.width() - 1, 1, haut);
    p.fillRect(r.x(), r.y() + 1, 1, r.height() - 2, haut);
    p.fillRect(r.x(), r.bottom(), r.width(), 1, bas);
    p.fillRect(r.right(), r.y(), 1, r.height() - 1, bas);
}
}   // namespace

// Chaque rectangle de la zone à repeindre, seul : deux lignes changées loin
// l'une de l'autre ne font pas repeindre celles d'entre elles.
void TPanneauTableau::paintEvent(QPaintEvent* evenement) {
    for (Ligne& ligne : lignes_) ligne.Attente = QRect();
    attente_ = QRect();
    QPainter p(this);
    const QBrush face = palette().brush(QPalette::Button);
    const QRect interieur = rect().adjusted(1, 1, -1, -1);
    for (const QRect& zone : evenement->region()) {
        p.fillRect(zone, face);
        if (!interieur.contains(zone)) PeindreBord(p, rect(), palette(), false);
        for (Ligne& ligne : lignes_)
            if (!ligne.Cadre->isHidden() && ligne.Cadre->geometry().intersects(zone))
                PeindreLigne(p, ligne, zone);
    }
}

void TPanneauTableau::PeindreLigne(QPainter& p, Ligne& ligne, const QRect& zone) {
    const QRect cadre = ligne.Cadre->geometry();
    if (!cadre.adjusted(1, 1, -1, -1).contains(zone)) PeindreBord(p, cadre, palette(), true);
    QRect barre;
    if (ligne.Image && !ligne.Image->isHidden()) {
        const QRect r = ligne.Image->geometry();
        const int longueur = std::clamp(ligne.Image->Longueur(), 0, r.width());
        const QColor couleur = ligne.Image->CouleurBarre();
        if (couleur.isValid() && longueur > 0) {
            barre = QRect(r.x(), r.y(), longueur, r.height());
            if (barre.intersects(zone)) p.fillRect(barre & zone, couleur);
        }
        // La face sous la jauge est celle du fond, déjà peinte.
    }
    if (ligne.Libelle && !ligne.Libelle->isHidden())
        PeindreTexte(p, ligne.Libelle, ligne.Texte, barre, zone);
    if (ligne.Info && !ligne.Info->isHidden()) PeindreTexte(p, ligne.Info, ligne.Nom, barre, zone);
}

void TPanneauTableau::PeindreTexte(QPainter& p, const QLabel* libelle, TTexteLigne& texte,
                                   const QRect& barre, const QRect& zone) {
    const QRect r = libelle->geometry();
    if (libelle->text().isEmpty() || !r.intersects(zone)) return;
    // Déjà mis en page au changement ; sinon (texte posé d'ailleurs, fonte
    // changée à la montrée) ici.
    texte.MettreEnPage(libelle->text(), libelle->font(), fonte_);
    const QPointF origine = Origine(libelle, texte);
    // Ce que les glyphes touchent, débords de l'anticrénelage compris.
    const QRect encre = QRectF(origine, texte.Taille()).toAlignedRect().adjusted(-2, -1, 2, 1) & r &
                        zone;
    if (encre.isEmpty()) return;

    // Sur la barre, la couleur de la bande ; sur la face, celle de la palette.
    const QRect surBarre = encre & barre;
    if (!surBarre.isEmpty()) {
        p.setClipRect(surBarre);
        p.setPen(libelle->palette().color(QPalette::WindowText));
        texte.Peindre(p, origine, surBarre.left(), surBarre.right());
    }
    if (surBarre != encre) {
        // La barre part du bord gauche : la face est à sa droite, et
        // au-dessus ou au-dessous d'elle si le texte en déborde.
        if (surBarre.isEmpty()) p.setClipRect(encre);
        else if (encre.top() >= barre.top() && encre.bottom() <= barre.bottom() &&
                 encre.left() >= barre.left())
            p.setClipRect(QRect(QPoint(barre.right() + 1, encre.top()), encre.bottomRight()));
        else p.setClipRegion(QRegion(encre).subtracted(barre));
        p.setPen(palette().color(QPalette::ButtonText));
        texte.Peindre(p, origine, surBarre.isEmpty() ? encre.left() : barre.right() + 1,
                      encre.right());
    }
    p.setClipping(false);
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
    p.drawLine(QPointF(corps.left() + 0.5, ligneBoutons),
               QPointF(corps.right() - 0.5, ligneBoutons));
    p.drawLine(QPointF(corps.left() + l / 3, corps.top() + 0.8),
               QPointF(corps.left() + l / 3, ligneBoutons));
    p.drawLine(QPointF(corps.left() + 2 * l / 3, corps.top() + 0.8),
               QPointF(corps.left() + 2 * l / 3, ligneBoutons));
    p.restore();
}

void TPanneauBouton::paintEvent(QPaintEvent* evenement) {
    QFrame::paintEvent(evenement);
    QPainter p(this);
    // Posé sur le panneau : la couleur du texte des boutons de la palette.
    const QColor encre = palette().color(QPalette::ButtonText);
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
TDisqueLabel::TDisqueLabel(const QString& nom, QWidget* parent) : TLibelleLigne(nom, parent) {
    setAlignment(Qt::AlignCenter);
}

void TVueLigneQt::EcrireTexte(const std::string& texte) {
    libelle_->setText(QString::fromStdString(texte));
    TPanneauTableau::TexteChange(libelle_);
}

void TVueLigneQt::EcrireBulle(const std::string& bulle) {
    // La bulle d'un disque revient à chaque changement d'espace libre, le plus
    // souvent la même : rien à prévenir alors.
    const QString texte = QString::fromStdString(bulle);
    if (texte != libelle_->toolTip()) libelle_->setToolTip(texte);
}

void TVueLigneQt::DessinerJauge(int pourcentage) {
    if (image_) ::DessinerJauge(config_, *image_, *libelle_, pourcentage);
}
