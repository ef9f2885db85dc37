// Fenêtres des icônes de lancement : image et nom, clic, double clic,
// Entrée, déplacement ; l'image d'un fichier ; le crochet de l'application.
#include "icons/Icone.h"

#include <QApplication>
#include <QBitmap>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextLayout>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <map>
#include <optional>
#include <vector>

#include "config/Etat.h"
#include "pont/Pont32.h"

namespace {

constexpr int HautImage = 4;    // marge au-dessus de l'image
constexpr int EcartTexte = 3;   // entre l'image et la plaque du nom
constexpr int BordPlaque = 2;   // autour du texte, dans la plaque
constexpr int LignesMax = 2;

// ---------------------------------------------------------------------------
// Image d'un fichier. Tout chemin venu d'un réglage, d'un fichier .desktop ou
// d'un thème est lu par la plate-forme (fichier ordinaire, borné, abandonné
// au délai), et le lecteur d'images de Qt ne lit que ces octets en mémoire.

// Au-delà, une image n'est pas lue ; en deçà, elle est réduite : l'icône ne
// se peint qu'en 32 pixels (96 sur un écran HiDPI).
constexpr std::size_t TailleMaxImage = std::size_t(128) << 20;
constexpr std::size_t TailleMaxTexte = std::size_t(1) << 20;   // .desktop, index.theme
constexpr int CoteMaxImage = 256;
constexpr std::chrono::milliseconds DelaiLecture(200);

LectureBornee Lire(ILectures& l, const std::vector<std::string>& chemins, std::size_t max) {
    return l.LireFichierBorne(chemins, max, DelaiLecture);
}

std::string S(const QString& q) { return q.toStdString(); }

// Une image que Qt sait lire (une icône .ico donne sa première).
QIcon IconeDesOctets(const std::string& octets) {
    if (octets.empty()) return {};
    const QByteArray donnees = QByteArray::fromRawData(octets.data(), qsizetype(octets.size()));
    QBuffer tampon;
    tampon.setData(donnees);
    tampon.open(QIODevice::ReadOnly);
    QImageReader lecteur(&tampon);
    if (!lecteur.canRead()) return {};
    const QByteArray format = lecteur.format();
    if (format.startsWith("svg")) {
        // Un dessin vectoriel, rendu net à chaque taille d'écran.
        const QSize naturelle = lecteur.size().isValid() ? lecteur.size() : QSize(32, 32);
        QIcon icone;
        for (int cote : {16, 24, 32, 48, 64, 96, 128}) {
            QBuffer b;
            b.setData(donnees);
            b.open(QIODevice::ReadOnly);
            QImageReader r(&b, format);
            r.setScaledSize(naturelle.scaled(cote, cote, Qt::KeepAspectRatio));
            const QImage i = r.read();
            if (!i.isNull()) icone.addPixmap(QPixmap::fromImage(i));
        }
        return icone;
    }
    QImage image = lecteur.read();
    if (image.isNull()) return {};
    if (image.width() > CoteMaxImage || image.height() > CoteMaxImage)
        image = image.scaled(CoteMaxImage, CoteMaxImage, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    return QIcon(QPixmap::fromImage(image));
}

// Groupes et clés d'un petit fichier INI (.desktop, index.theme).
using Groupes = std::map<QString, std::map<QString, QString>>;
Groupes Analyser(const std::string& octets) {
    Groupes g;
    std::map<QString, QString>* courant = nullptr;
    const QStringList lignes =
        QString::fromUtf8(octets.data(), qsizetype(octets.size())).split(QLatin1Char('\n'));
    for (const QString& brute : lignes) {
        const QString ligne = brute.trimmed();
        if (ligne.isEmpty() || ligne.startsWith(QLatin1Char('#'))) continue;
        if (ligne.startsWith(QLatin1Char('[')) && ligne.endsWith(QLatin1Char(']'))) {
            courant = &g[ligne.mid(1, ligne.size() - 2)];
            continue;
        }
        const qsizetype egal = ligne.indexOf(QLatin1Char('='));
        if (!courant || egal <= 0) continue;
        courant->emplace(ligne.left(egal).trimmed(), ligne.mid(egal + 1).trimmed());
    }
    return g;
}

// -- Thèmes d'icônes (freedesktop) : un nom devient des chemins candidats.
struct DossierTheme {
    QString Nom;
    int Taille = 0, Min = 0, Max = 0, Seuil = 2;
    QString Type;
    int Ecart(int voulu) const {   // distance de taille, 0 s'il convient
        if (Type == QLatin1String("Scalable"))
            return voulu < Min ? Min - voulu : voulu > Max ? voulu - Max : 0;
        if (Type == QLatin1String("Threshold"))
            return voulu < Taille - Seuil   ? Taille - Seuil - voulu
                   : voulu > Taille + Seuil ? voulu - Taille - Seuil
                                            : 0;
        return std::abs(Taille - voulu);
    }
};
struct Theme {
    std::vector<DossierTheme> Dossiers;
    QStringList Herites;
};

// index.theme du premier dossier de recherche qui en a un ; gardé pour la
// session, sauf quand la lecture n'a pu se faire (montage muet).
const Theme* LireTheme(ILectures& l, const QString& nom) {
    static std::map<QString, std::optional<Theme>> connus;
    if (auto it = connus.find(nom); it != connus.end()) return it->second ? &*it->second : nullptr;
    std::vector<std::string> chemins;
    for (const QString& racine : QIcon::themeSearchPaths())
        chemins.push_back(S(racine + QLatin1Char('/') + nom + QStringLiteral("/index.theme")));
    const LectureBornee r = Lire(l, chemins, TailleMaxTexte);
    if (r.Issue == IssueLecture::DelaiDepasse) return nullptr;
    if (r.Issue != IssueLecture::Lu) {
        connus[nom] = std::nullopt;
        return nullptr;
    }
    const Groupes g = Analyser(r.Octets);
    Theme t;
    const auto entete = g.find(QStringLiteral("Icon Theme"));
    if (entete == g.end()) {
        connus[nom] = std::nullopt;
        return nullptr;
    }
    const auto valeur = [](const std::map<QString, QString>& m, const char* cle) {
        const auto it = m.find(QLatin1String(cle));
        return it == m.end() ? QString() : it->second;
    };
    t.Herites = valeur(entete->second, "Inherits").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& d :
         valeur(entete->second, "Directories").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto groupe = g.find(d.trimmed());
        if (groupe == g.end()) continue;
        DossierTheme dt;
        dt.Nom = d.trimmed();
        dt.Taille = valeur(groupe->second, "Size").toInt();
        if (valeur(groupe->second, "Scale").toInt() > 1) continue;   // gardés pour 1x
        dt.Type = valeur(groupe->second, "Type");
        if (dt.Type.isEmpty()) dt.Type = QStringLiteral("Threshold");
        const QString min = valeur(groupe->second, "MinSize"),
                      max = valeur(groupe->second, "MaxSize");
        dt.Min = min.isEmpty() ? dt.Taille : min.toInt();
        dt.Max = max.isEmpty() ? dt.Taille : max.toInt();
        if (const QString s = valeur(groupe->second, "Threshold"); !s.isEmpty())
            dt.Seuil = s.toInt();
        t.Dossiers.push_back(dt);
    }
    auto& place = connus[nom];
    place = std::move(t);
    return &*place;
}

// Les thèmes à parcourir : le thème choisi et ses parents, le thème de repli,
// hicolor en dernier.
QStringList ChaineDesThemes(ILectures& l) {
    QStringList chaine, aVoir = {QIcon::themeName(), QIcon::fallbackThemeName()};
    while (!aVoir.isEmpty()) {
        const QString nom = aVoir.takeFirst().trimmed();
        if (nom.isEmpty() || chaine.contains(nom) || nom == QLatin1String("hicolor")) continue;
        chaine << nom;
        if (const Theme* t = LireTheme(l, nom)) {
            QStringList herites = t->Herites;
            aVoir = herites + aVoir;
        }
    }
    chaine << QStringLiteral("hicolor");
    return chaine;
}

// Sans bureau qui choisisse un thème (une session nue), Qt n'a que hicolor,
// sans icônes de types MIME : le thème par défaut de freedesktop, s'il est
// là, sert alors de repli.
void PreparerTheme(ILectures& l) {
    static bool fait = false;
    if (fait) return;
    fait = true;
    const QString nu = QStringLiteral("hicolor");
    if (QIcon::themeName() != nu || QIcon::fallbackThemeName() != nu) return;
    if (LireTheme(l, QStringLiteral("Adwaita")))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

std::vector<std::string> CandidatsDuTheme(ILectures& l, const QString& nom) {
    constexpr int Voulu = 32;
    static const char* const Extensions[] = {".png", ".svg", ".xpm"};
    std::vector<std::string> chemins;
    const QStringList racines = QIcon::themeSearchPaths();
    for (const QString& theme : ChaineDesThemes(l)) {
        const Theme* t = LireTheme(l, theme);
        if (!t) continue;
        std::vector<const DossierTheme*> dossiers;
        for (const DossierTheme& d : t->Dossiers) dossiers.push_back(&d);
        std::stable_sort(dossiers.begin(), dossiers.end(),
                         [](const DossierTheme* a, const DossierTheme* b) {
                             return a->Ecart(Voulu) < b->Ecart(Voulu);
                         });
        for (const DossierTheme* d : dossiers)
            for (const QString& racine : racines)
                for (const char* ext : Extensions)
                    chemins.push_back(S(racine + QLatin1Char('/') + theme + QLatin1Char('/') +
                                        d->Nom + QLatin1Char('/') + nom) +
                                      ext);
    }
    for (const QString& racine : QIcon::fallbackSearchPaths())
        for (const char* ext : Extensions)
            chemins.push_back(S(racine + QLatin1Char('/') + nom) + ext);
    return chemins;
}

QIcon IconeDuTheme(ILectures& l, const QString& nom) {
    // Un nom de thème n'est qu'un nom : ni chemin, ni remontée.
    if (nom.isEmpty() || nom.contains(QLatin1Char('/'))) return {};
    PreparerTheme(l);
    const LectureBornee r = Lire(l, CandidatsDuTheme(l, nom), TailleMaxImage);
    return r.Issue == IssueLecture::Lu ? IconeDesOctets(r.Octets) : QIcon();
}

// Clé Icon du groupe [Desktop Entry] d'un fichier .desktop lu.
QString IconDuBureau(const std::string& octets) {
    const Groupes g = Analyser(octets);
    const auto entree = g.find(QStringLiteral("Desktop Entry"));
    if (entree == g.end()) return {};
    const auto icon = entree->second.find(QStringLiteral("Icon"));
    return icon == entree->second.end() ? QString() : icon->second;
}

QIcon IconeDeBureau(ILectures& l, const QString& valeur) {
    if (valeur.isEmpty()) return {};
    if (QDir::isAbsolutePath(valeur)) {
        const LectureBornee r = Lire(l, {S(valeur)}, TailleMaxImage);
        return r.Issue == IssueLecture::Lu ? IconeDesOctets(r.Octets) : QIcon();
    }
    QIcon icone = IconeDuTheme(l, valeur);
    if (icone.isNull()) {
        // « firefox.png » au lieu de « firefox » : le nom sans son extension.
        const QFileInfo i(valeur);
        if (!i.suffix().isEmpty()) icone = IconeDuTheme(l, i.completeBaseName());
    }
    return icone;
}

QIcon IconeExecutable(ILectures& l, const QString& chemin) {
    const QFileInfo programme(chemin);   // le nom seul : aucun accès au fichier
    QIcon icone = IconeDuTheme(l, programme.fileName());
    if (icone.isNull() && programme.completeBaseName() != programme.fileName())
        icone = IconeDuTheme(l, programme.completeBaseName());
    return icone;
}

// Un nom nu est un programme du PATH (« NOTEPAD.EXE » : notepad).
QIcon IconeDuPath(ILectures& l, const QString& nom) {
    std::vector<std::string> chemins;
    const QString bas = QFileInfo(nom).completeBaseName().toLower();
    for (const QString& d :
         qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        for (const QString& n : {nom, bas}) chemins.push_back(S(d + QLatin1Char('/') + n));
    // Rien n'est lu : seuls comptent le fichier trouvé et ses droits.
    const LectureBornee r = Lire(l, chemins, 0);
    if ((r.Issue != IssueLecture::Lu && r.Issue != IssueLecture::TropGros) || !r.Executable)
        return {};
    return IconeExecutable(l, QString::fromStdString(chemins[r.Indice]));
}

QIcon IconeDuType(ILectures& l, const QMimeType& type) {
    QIcon icone = IconeDuTheme(l, type.iconName());
    if (icone.isNull()) icone = IconeDuTheme(l, type.genericIconName());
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
    if (icone.isNull()) icone = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    return icone;
}

QIcon ImageDuFichier(ILectures& lectures, const QString& fichier) {
    if (fichier.isEmpty()) return IconeDuProgramme();
    const LectureBornee r = Lire(lectures, {S(fichier)}, TailleMaxImage);
    QIcon icone;
    const QMimeDatabase types;
    switch (r.Issue) {
    case IssueLecture::Lu:
        icone = IconeDesOctets(r.Octets);
        if (icone.isNull() && QFileInfo(fichier).suffix().compare(QStringLiteral("desktop"),
                                                                  Qt::CaseInsensitive) == 0)
            icone = IconeDeBureau(lectures, IconDuBureau(r.Octets));
        if (icone.isNull() && r.Executable) {
            // Un programme sans image dans le thème prend celle de Moniplex.
            icone = IconeExecutable(lectures, fichier);
            break;
        }
        if (icone.isNull())
            icone = IconeDuType(
                lectures, types.mimeTypeForFileNameAndData(
                              fichier, QByteArray::fromRawData(r.Octets.data(),
                                                               qsizetype(std::min<std::size_t>(
                                                                   r.Octets.size(), 16384)))));
        break;
    case IssueLecture::TropGros:
        icone = r.Executable ? IconeExecutable(lectures, fichier)
                             : IconeDuType(lectures, types.mimeTypeForFile(
                                                         fichier, QMimeDatabase::MatchExtension));
        break;
    case IssueLecture::PasUnFichier:
    case IssueLecture::Illisible:
        icone = IconeDuType(lectures,
                            types.mimeTypeForFile(fichier, QMimeDatabase::MatchExtension));
        break;
    case IssueLecture::Absent:
        if (!fichier.contains(QLatin1Char('/'))) icone = IconeDuPath(lectures, fichier);
        break;
    case IssueLecture::DelaiDepasse:
        // Un montage muet : l'image de repli, et un nouvel essai quand les
        // icônes seront refaites.
        break;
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

std::unique_ptr<TIconeForm> CreerFenetreIcone(TEtat& etat, ITableauIcones& tableau,
                                              const TexteOuAucun& nom,
                                              const TexteOuAucun& fichierIcone, int index) {
    auto f = std::make_unique<TIconeForm>(
        etat, tableau, QString::fromStdString(nom.value_or("")),
        ImageDuFichier(etat.P.Lectures(), QString::fromStdString(fichierIcone.value_or(""))),
        index);
    // Comme Windows range une fenêtre réduite : la première case libre,
    // hors des places enregistrées et des autres icônes.
    std::vector<PositionIcone> occupees;
    for (const auto& icone : etat.Icones)
        if (icone->X >= 0 && icone->Y >= 0) occupees.push_back({icone->X, icone->Y});
    for (TIconeForm* autre : FenetresDe(&etat))
        if (autre != f.get()) occupees.push_back({autre->Gauche(), autre->Haut()});
    const PositionIcone p = CaseLibre(occupees, tableau.Ecran(), Espacements(etat));
    f->move(p.X, p.Y);
    QTimer::singleShot(0, f.get(), &TIconeForm::MontrerSiCachee);
    return f;
}

void MontrerIcones(TEtat& etat, ITableauIcones& tableau) {
    MontrerFenetresIcones(
        etat.Icones, etat.IconesModifiees,
        [&etat, &tableau](const TIcone& icone, int index) -> std::unique_ptr<IFenetreIcone> {
            return CreerFenetreIcone(etat, tableau, icone.Nom, icone.FichierIcone, index);
        });
}

void DetruireFenetresIcones(TEtat& etat) {
    for (const auto& icone : etat.Icones) icone->Fenetre.reset();
}

// ---------------------------------------------------------------------------
// Crochet : sur le relâchement de la souris seulement, pour qu'une icône
// choisie au clavier (Alt+Tab) garde le clavier et s'ouvre par Entrée.
bool TCrochetIcones::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::MouseButtonRelease && objet->isWidgetType()) {
        if (auto* f = qobject_cast<TIconeForm*>(static_cast<QWidget*>(objet)->window())) {
            try {
                AppMessage(etat_.Icones, NouveauShell(etat_), tableau_, f);
            } catch (const std::exception&) {
                // Le crochet ne change jamais le sort de l'événement.
            }
        }
    }
    return QObject::eventFilter(objet, evenement);
}
