// Fenêtres des icônes de lancement : image et nom, clic, double clic,
// Entrée, déplacement ; l'image d'un fichier ; le crochet de l'application.
#include "icons/Icone.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextLayout>
#include <QTimer>
#include <exception>
#include <vector>

#include "config/Etat.h"

namespace {

constexpr int HautImage = 4;    // marge au-dessus de l'image
constexpr int EcartTexte = 3;   // entre l'image et la plaque du nom
constexpr int BordPlaque = 2;   // autour du texte, dans la plaque
constexpr int LignesMax = 2;

// ---------------------------------------------------------------------------
// Image d'un fichier.

// Sans bureau qui choisisse un thème (une session nue), Qt n'a que hicolor,
// sans icônes de types MIME : le thème par défaut de freedesktop, s'il est
// là, sert alors de repli.
void PreparerTheme() {
    static bool fait = false;
    if (fait) return;
    fait = true;
    const QString nu = QStringLiteral("hicolor");
    if (QIcon::themeName() != nu || QIcon::fallbackThemeName() != nu) return;
    for (const QString& racine : QIcon::themeSearchPaths())
        if (QFileInfo::exists(racine + QStringLiteral("/Adwaita/index.theme"))) {
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
            return;
        }
}

QIcon IconeDuTheme(const QString& nom) {
    PreparerTheme();
    if (nom.isEmpty() || !QIcon::hasThemeIcon(nom)) return {};
    return QIcon::fromTheme(nom);
}

// Au-delà, une image lue est réduite : l'icône ne se peint qu'en 32 pixels
// (96 sur un écran HiDPI), et une photo de 100 Mo gardée telle quelle
// coûterait autant de mémoire à chaque fenêtre.
constexpr int CoteMaxImage = 256;

// Un fichier que Qt sait lire comme image (une icône .ico donne sa première).
QIcon IconeImage(const QString& chemin) {
    QImageReader lecteur(chemin);
    if (!lecteur.canRead()) return {};
    const QByteArray format = lecteur.format();
    QImage image = lecteur.read();
    if (image.isNull()) return {};
    // Un dessin vectoriel garde sa netteté à toute taille (écrans HiDPI).
    if (format.startsWith("svg")) return QIcon(chemin);
    if (image.width() > CoteMaxImage || image.height() > CoteMaxImage)
        image = image.scaled(CoteMaxImage, CoteMaxImage, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    return QIcon(QPixmap::fromImage(image));
}

// Clé Icon du groupe [Desktop Entry] d'un fichier .desktop.
QString IconDuBureau(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    bool entree = false;
    while (!f.atEnd()) {
        const QString ligne = QString::fromUtf8(f.readLine()).trimmed();
        if (ligne.startsWith(QLatin1Char('['))) {
            entree = ligne == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (!entree || !ligne.startsWith(QStringLiteral("Icon"))) continue;
        const QString reste = ligne.mid(4).trimmed();
        if (reste.startsWith(QLatin1Char('='))) return reste.mid(1).trimmed();
    }
    return {};
}

QIcon IconeDeBureau(const QString& valeur) {
    if (valeur.isEmpty()) return {};
    if (QFileInfo(valeur).isAbsolute()) return IconeImage(valeur);
    QIcon icone = IconeDuTheme(valeur);
    if (icone.isNull()) {
        // « firefox.png » au lieu de « firefox » : le nom sans son extension.
        const QFileInfo i(valeur);
        if (!i.suffix().isEmpty()) icone = IconeDuTheme(i.completeBaseName());
    }
    return icone;
}

QIcon IconeExecutable(const QFileInfo& programme) {
    QIcon icone = IconeDuTheme(programme.fileName());
    if (icone.isNull() && programme.completeBaseName() != programme.fileName())
        icone = IconeDuTheme(programme.completeBaseName());
    return icone;
}

// ---------------------------------------------------------------------------
// Nom sur deux lignes au plus, coupé aux mots (ou dans un mot trop long), la
// dernière ligne abrégée.
QStringList Couper(const QString& texte, const QFont& fonte, int largeur) {
    if (texte.isEmpty()) return {};
    QTextLayout mise(texte, fonte);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mise.setTextOption(option);
    QStringList lignes;
    int debutDerniere = 0;
    mise.beginLayout();
    for (QTextLine l = mise.createLine(); l.isValid(); l = mise.createLine()) {
        l.setLineWidth(largeur);
        if (lignes.size() == LignesMax - 1) debutDerniere = l.textStart();
        lignes << texte.mid(l.textStart(), l.textLength()).trimmed();
    }
    mise.endLayout();
    if (lignes.size() > LignesMax) {
        lignes = lignes.mid(0, LignesMax);
        lignes.back() = QFontMetrics(fonte).elidedText(texte.mid(debutDerniere).trimmed(),
                                                       Qt::ElideRight, largeur);
    }
    return lignes;
}

std::vector<TIconeForm*> FenetresDe(const TEtat* etat) {
    std::vector<TIconeForm*> fenetres;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TIconeForm*>(w))
            if (!etat || &f->Etat() == etat) fenetres.push_back(f);
    return fenetres;
}

}   // namespace

QIcon IconeDuProgramme() {
    QIcon icone = QApplication::windowIcon();
    if (icone.isNull()) icone = IconeDuTheme(QStringLiteral("utilities-system-monitor"));
    if (icone.isNull()) icone = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    return icone;
}

QIcon ImageDuFichier(const QString& fichier) {
    if (fichier.isEmpty()) return IconeDuProgramme();
    QFileInfo info(fichier);
    QIcon icone;
    if (info.isFile()) {
        icone = IconeImage(fichier);
        if (icone.isNull() &&
            info.suffix().compare(QStringLiteral("desktop"), Qt::CaseInsensitive) == 0)
            icone = IconeDeBureau(IconDuBureau(fichier));
        if (icone.isNull() && info.isExecutable()) {
            // Un programme sans image dans le thème prend celle de Moniplex.
            icone = IconeExecutable(info);
            return icone.isNull() ? IconeDuProgramme() : icone;
        }
    } else if (!info.exists() && !fichier.contains(QLatin1Char('/'))) {
        // Un nom nu est un programme du PATH (« NOTEPAD.EXE » : notepad).
        QString trouve = QStandardPaths::findExecutable(fichier);
        if (trouve.isEmpty())
            trouve = QStandardPaths::findExecutable(info.completeBaseName().toLower());
        if (trouve.isEmpty()) return IconeDuProgramme();
        icone = IconeExecutable(QFileInfo(trouve));
        return icone.isNull() ? IconeDuProgramme() : icone;
    }
    if (icone.isNull() && info.exists()) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
        icone = IconeDuTheme(type.iconName());
        if (icone.isNull()) icone = IconeDuTheme(type.genericIconName());
    }
    return icone.isNull() ? IconeDuProgramme() : icone;
}

// ---------------------------------------------------------------------------
// La fenêtre.

TIconeForm::TIconeForm(TEtat& etat, ITableauIcones& tableau, const QString& nom, const QIcon& image,
                       int index)
    : QWidget(nullptr), etat_(etat), tableau_(tableau), nom_(nom), image_(image), index_(index) {
    setObjectName(QStringLiteral("IconeForm"));
    // Hors de la barre des tâches (fenêtre outil), sans cadre, sous les
    // fenêtres normales ; elle ne prend pas le clavier en paraissant.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Un rôle pour les règles du gestionnaire de fenêtres (tous les bureaux…).
    setWindowRole(QStringLiteral("moniplex-icone"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    setWindowTitle(nom_);
    setAccessibleName(nom_);
    Disposer();
}

void TIconeForm::DefinirLegende(const std::string& nom) {
    nom_ = QString::fromStdString(nom);
    setWindowTitle(nom_);
    setAccessibleName(nom_);
    Disposer();
    update();
}

// Taille, place de l'image et de la plaque du nom, et la forme de la
// fenêtre : l'image (par sa transparence) et la plaque, le bureau autour.
void TIconeForm::Disposer() {
    const qreal ratio = devicePixelRatioF();
    const QSize cote(TailleImage, TailleImage);
    QPixmap pm = image_.pixmap(cote, ratio);
    if (!pm.isNull() && pm.deviceIndependentSize().toSize() != cote) {
        // Une icône plus petite (16 x 16) est agrandie à la taille des autres.
        pm = pm.scaled(cote * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pm.setDevicePixelRatio(ratio);
    }
    apercu_ = pm;

    const QFontMetrics fm(font());
    const int largeurTexte = LargeurFenetre - 2 * BordPlaque;
    lignes_ = Couper(nom_, font(), largeurTexte);
    int large = 0;
    for (const QString& l : lignes_) large = std::max(large, fm.horizontalAdvance(l));
    const int hautTexte = int(lignes_.size()) * fm.lineSpacing();

    cadreImage_ = QRect((LargeurFenetre - TailleImage) / 2, HautImage, TailleImage, TailleImage);
    // Une image qui n'est pas carrée garde ses proportions, centrée.
    cibleImage_ = QRect(QPoint(),
                        apercu_.isNull() ? QSize() : apercu_.deviceIndependentSize().toSize());
    cibleImage_.moveCenter(cadreImage_.center());
    const int largePlaque = std::min(LargeurFenetre, large + 2 * BordPlaque + 2);
    plaque_ = lignes_.isEmpty()
                  ? QRect()
                  : QRect((LargeurFenetre - largePlaque) / 2, cadreImage_.bottom() + 1 + EcartTexte,
                          largePlaque, hautTexte + 2 * BordPlaque);
    const int hauteur = (plaque_.isNull() ? cadreImage_.bottom() + 1 : plaque_.bottom() + 1) + 1;
    setFixedSize(LargeurFenetre, hauteur);

    // Hors écran, pas de bureau à laisser voir (et la plate-forme le refuse).
    if (QGuiApplication::platformName() == QStringLiteral("offscreen")) return;
    QBitmap forme(size());
    forme.fill(Qt::color0);
    {
        QPainter p(&forme);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::color1);
        if (!plaque_.isNull()) p.drawRoundedRect(plaque_, 3, 3);
        if (!apercu_.isNull()) {
            const QImage image = apercu_.toImage().scaled(cibleImage_.size());
            if (!image.hasAlphaChannel()) {
                p.drawRect(cibleImage_);
            } else {
                p.setPen(Qt::color1);
                p.setBackgroundMode(Qt::TransparentMode);
                p.drawPixmap(cibleImage_.topLeft(), QBitmap::fromImage(image.createAlphaMask()));
            }
        }
    }
    setMask(forme);
}

void TIconeForm::PlacerEtMontrer(int x, int y) {
    move(x, y);
    montree_ = true;
    show();
}

void TIconeForm::MontrerSiCachee() {
    if (montree_) return;
    montree_ = true;
    show();
}

void TIconeForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette::ColorGroup groupe = !isEnabled()       ? QPalette::Disabled
                                        : isActiveWindow() ? QPalette::Active
                                                           : QPalette::Inactive;
    const QPalette& pal = palette();
    if (!apercu_.isNull()) {
        QPixmap image = isEnabled() ? apercu_
                                    : image_.pixmap(QSize(TailleImage, TailleImage),
                                                    devicePixelRatioF(), QIcon::Disabled);
        if (selectionnee_) {
            // Teinte de la sélection sur l'image, sa transparence gardée.
            QPainter teinte(&image);
            teinte.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            QColor c = pal.color(groupe, QPalette::Highlight);
            c.setAlpha(110);
            teinte.fillRect(QRect(QPoint(0, 0), image.deviceIndependentSize().toSize()), c);
        }
        p.drawPixmap(cibleImage_, image);
    }
    if (plaque_.isNull()) return;
    p.setPen(Qt::NoPen);
    p.setBrush(pal.color(groupe, selectionnee_ ? QPalette::Highlight : QPalette::Window));
    p.drawRoundedRect(plaque_, 3, 3);
    p.setPen(pal.color(groupe, selectionnee_ ? QPalette::HighlightedText : QPalette::WindowText));
    const int interligne = fontMetrics().lineSpacing();
    QRect ligne(plaque_.left(), plaque_.top() + BordPlaque, plaque_.width(), interligne);
    for (const QString& l : lignes_) {
        p.drawText(ligne, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, l);
        ligne.translate(0, interligne);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = plaque_.adjusted(1, 1, -1, -1);
        o.backgroundColor = pal.color(groupe,
                                      selectionnee_ ? QPalette::Highlight : QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
}

void TIconeForm::Selectionner() {
    for (TIconeForm* f : FenetresDe(&etat_))
        if (f != this && f->selectionnee_) {
            f->selectionnee_ = false;
            f->update();
        }
    if (!selectionnee_) {
        selectionnee_ = true;
        update();
    }
}

void TIconeForm::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    Selectionner();
    saisie_ = true;
    deplacee_ = false;
    appui_ = e->globalPosition().toPoint();
    origine_ = pos();
}

void TIconeForm::mouseMoveEvent(QMouseEvent* e) {
    if (!saisie_ || !(e->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(e);
    const QPoint ecart = e->globalPosition().toPoint() - appui_;
    if (!deplacee_ && ecart.manhattanLength() < QApplication::startDragDistance()) return;
    deplacee_ = true;
    move(origine_ + ecart);
}

void TIconeForm::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    saisie_ = false;
    deplacee_ = false;
}

void TIconeForm::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(e);
    saisie_ = false;
    FormQueryOpen();
}

void TIconeForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        FormQueryOpen();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Une icône n'a pas de case de fermeture : le gestionnaire de fenêtres ne
// la ferme pas non plus.
void TIconeForm::closeEvent(QCloseEvent* e) {
    if (e->spontaneous()) e->ignore();
    else QWidget::closeEvent(e);
}

void TIconeForm::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) Disposer();
    // L'aspect actif ou inactif de la plaque suit la fenêtre active.
    if (e->type() == QEvent::ActivationChange || e->type() == QEvent::EnabledChange) update();
}

void TIconeForm::FormQueryOpen() {
    try {
        OuvrirIcone(etat_, tableau_, *this);
    } catch (const std::exception& ex) {
        etat_.IU.BoiteMessage(ex.what(), etat_.TitreProgramme, Boite::IconeArret);
    }
}

// ---------------------------------------------------------------------------
// Fabrique, montrée, destruction.

TIconeForm* CreerFenetreIcone(TEtat& etat, ITableauIcones& tableau, const TexteOuAucun& nom,
                              const TexteOuAucun& fichierIcone, int index) {
    auto* f = new TIconeForm(etat, tableau, QString::fromStdString(nom.value_or("")),
                             ImageDuFichier(QString::fromStdString(fichierIcone.value_or(""))),
                             index);
    // Comme Windows range une fenêtre réduite : la première case libre,
    // hors des places enregistrées et des autres icônes.
    std::vector<PositionIcone> occupees;
    for (const auto& icone : etat.Icones)
        if (icone->X >= 0 && icone->Y >= 0) occupees.push_back({icone->X, icone->Y});
    for (TIconeForm* autre : FenetresDe(&etat))
        if (autre != f) occupees.push_back({autre->Gauche(), autre->Haut()});
    const PositionIcone p = CaseLibre(occupees, tableau.Ecran(), Espacements(etat));
    f->move(p.X, p.Y);
    QTimer::singleShot(0, f, &TIconeForm::MontrerSiCachee);
    return f;
}

void MontrerIcones(TEtat& etat, ITableauIcones& tableau) {
    if (etat.IconesModifiees) {
        // Toutes les anciennes adresses sont jugées avant de créer la
        // moindre fenêtre : une neuve peut reprendre l'adresse d'une morte.
        for (const auto& icone : etat.Icones) {
            if (FenetreIconeVivante(icone->Fenetre)) DetruireFenetreIcone(icone->Fenetre);
            icone->Fenetre = nullptr;
        }
    }
    MontrerFenetresIcones(
        etat, [&etat, &tableau](const TIcone& icone, int index) -> IFenetreIcone* {
            return CreerFenetreIcone(etat, tableau, icone.Nom, icone.FichierIcone, index);
        });
}

bool FenetreIconeVivante(const IFenetreIcone* fenetre) {
    if (!fenetre) return false;
    for (TIconeForm* f : FenetresDe(nullptr))
        if (static_cast<const IFenetreIcone*>(f) == fenetre) return true;
    return false;
}

void DetruireFenetreIcone(IFenetreIcone* fenetre) {
    for (TIconeForm* f : FenetresDe(nullptr))
        if (static_cast<IFenetreIcone*>(f) == fenetre) {
            delete f;
            return;
        }
}

void DetruireFenetresIcones(TEtat& etat) {
    for (TIconeForm* f : FenetresDe(&etat)) delete f;
    for (const auto& icone : etat.Icones) icone->Fenetre = nullptr;
}

// ---------------------------------------------------------------------------
// Crochet : sur le relâchement de la souris seulement, pour qu'une icône
// choisie au clavier (Alt+Tab) garde le clavier et s'ouvre par Entrée.
bool TCrochetIcones::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::MouseButtonRelease && objet->isWidgetType()) {
        if (auto* f = qobject_cast<TIconeForm*>(static_cast<QWidget*>(objet)->window())) {
            try {
                AppMessage(etat_, tableau_, f);
            } catch (const std::exception&) {
                // Le crochet ne change jamais le sort de l'événement.
            }
        }
    }
    return QObject::eventFilter(objet, evenement);
}
