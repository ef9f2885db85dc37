// Onglet « Icones » en Qt : la liste, l'image et les propriétés de
// l'icône choisie ; le dialogue « Parcourir », l'image d'un fichier et
// son écriture en fichier d'icône.
#include <QApplication>
#include <QBuffer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtEndian>
#include <algorithm>

#include "config/Etat.h"
#include "dialogs/Options.h"
#include "dialogs/OptionsApplications.h"
#include "dialogs/OptionsControles.h"
#include "dialogs/OptionsFichiers.h"
#include "icons/Icone.h"

namespace {

constexpr int CoteImage = 32;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Ratio 1.0 keeps the result independent of the screen's scaling, and the single ARGB32 format
// lets two renderings be compared pixel by pixel with ==. A null icon gives a null image, which
// OctetsIconeQt tests for.
QImage Rendu(const QIcon& icone) {
    return icone.pixmap(QSize(CoteImage, CoteImage), 1.0)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// L'image que montre Image ; la première icône d'un fichier qui n'en
// tient pas (celle du programme, repli de la règle) ne montre rien.
QIcon ImageMontree(ILectures& lectures, const TValeursOptions::TImageIcone& image) {
    using G = TValeursOptions::TImageIcone;
    if (image.Genre == G::Aucune) return {};
    const QIcon icone = ImageDuFichier(lectures, Q(image.Fichier));
    // QIcon has no equality operator, so the fallback is recognised by rendering both icons and
    // comparing their pixels. The test applies to PremiereIcone alone; for the other kinds the
    // icon found is shown even if it looks like the program's.
    if (image.Genre == G::PremiereIcone && Rendu(icone) == Rendu(IconeDuProgramme())) return {};
    return icone;
}

// Fichier d'icône à une image PNG : en-tête, une entrée, l'image (les
// fichiers .ico l'admettent depuis longtemps).
QByteArray IcoDePng(const QImage& image) {
    QByteArray png;
    QBuffer tampon(&png);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    // 6 bytes of header and 16 for the single directory entry. Filling with zeros already gives
    // the right value to the reserved fields, so only the others are written below.
    QByteArray ico(6 + 16, '\0');
    // Both helpers write in little-endian order at a byte offset, whatever the processor: mot(12,
    // 32) puts 32 in byte 12 and 0 in byte 13. They check no bounds, so offset plus size must stay
    // within the 22 bytes allocated.
    auto mot = [&ico](int place, quint16 v) { qToLittleEndian(v, ico.data() + place); };
    auto long_ = [&ico](int place, quint32 v) { qToLittleEndian(v, ico.data() + place); };
    mot(2, 1);   // type : icône
    mot(4, 1);   // une image
    // Each dimension has one byte, and the format uses 0 to mean 256. A 32-pixel image stores 32;
    // a 256-pixel one stores 0.
    ico[6] = char(image.width() >= 256 ? 0 : image.width());
    ico[7] = char(image.height() >= 256 ? 0 : image.height());
    mot(10, 1);    // plans
    mot(12, 32);   // bits par pixel
    long_(14, quint32(png.size()));
    // Offset of the PNG data from the start of the file: 6 + 16 = 22, just after the entry. It
    // must change if an entry is ever added.
    long_(18, 22);
    return ico + png;
}

// Returns the bytes of an .ico file for the picture the tab displays, or nothing when ImageMontree
// shows nothing or the rendering fails. Qt's ico writer is an optional image plugin, so its
// presence is tested at run time; without it, IcoDePng assembles the file around a PNG.
std::optional<std::string> OctetsIconeQt(ILectures& lectures,
                                         const TValeursOptions::TImageIcone& image) {
    const QIcon icone = ImageMontree(lectures, image);
    if (icone.isNull()) return std::nullopt;
    const QImage rendu = Rendu(icone);
    if (rendu.isNull()) return std::nullopt;
    QByteArray octets;
    if (QImageWriter::supportedImageFormats().contains("ico")) {
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        QImageWriter ecrivain(&tampon, "ico");
        if (!ecrivain.write(rendu)) return std::nullopt;
    } else {
        octets = IcoDePng(rendu);
    }
    return octets.toStdString();
}

// Finds the icon board by asking each top-level window whether it implements ITableauIcones; the
// first match wins, and null means no such window is open.
ITableauIcones* TableauDuBureau() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = dynamic_cast<ITableauIcones*>(w)) return t;
    return nullptr;
}

}   // namespace

// Creates the widgets, lays them out, then connects their signals, so the handlers connected here
// do not run while the page is being built. Liste and Zone receive a pointer to the
// TValeursOptions member that goes with each control. The returned page has no parent yet; the
// caller has to take it.
QWidget* TOptionsForm::CreerIcones() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("IconesPage"));
    IconList = Liste("IconList", &TValeursOptions::IconList, page);
    IconList->setAccessibleName(QStringLiteral("Icones"));

    const auto bouton = [](const char* nom, const QString& texte, QWidget* parent) {
        auto* b = new QPushButton(texte, parent);
        b->setObjectName(QLatin1String(nom));
        // In a dialog, push buttons are auto-default unless told otherwise, and Enter would then
        // press the one with the focus.
        b->setAutoDefault(false);
        return b;
    };
    AjouterIconeCmd = bouton("AjouterIconeCmd", QStringLiteral("A&jouter"), page);
    EffacerIconeCmd = bouton("EffacerIconeCmd", QStringLiteral("&Effacer"), page);

    auto* groupeImage = new QGroupBox(QStringLiteral("Image"), page);
    Image = new QLabel(groupeImage);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setFixedSize(CoteImage, CoteImage);
    Image->setAlignment(Qt::AlignCenter);
    Image->setAccessibleName(QStringLiteral("Image"));
    ParcourirIconeCmd = bouton("ParcourirIconeCmd", QStringLiteral("&Chercher le programme"),
                               groupeImage);
    IconeCmd = bouton("IconeCmd", QStringLiteral("C&hanger l'image de l'icone"), groupeImage);
    GarderCmd = bouton("GarderCmd", QStringLiteral("Garder l'image de l'icone"), groupeImage);
    auto* boutonsImage = new QVBoxLayout;
    for (QPushButton* b : {ParcourirIconeCmd, IconeCmd, GarderCmd}) boutonsImage->addWidget(b);
    // Sur un bureau Linux, ses applications installées à côté du dialogue.
    const Usages& u = etat_.P.Usages();
    // Elsewhere this button is never created, which is why later uses of ApplicationsIconeCmd test
    // it for null.
    if (u.BureauLinux) {
        ApplicationsIconeCmd = bouton("ApplicationsIconeCmd",
                                      QStringLiteral("Applications du &bureau"), groupeImage);
        // Position 1 puts it directly under ParcourirIconeCmd, ahead of the two image buttons
        // added before it.
        boutonsImage->insertWidget(1, ApplicationsIconeCmd);
    }
    auto* ligneImage = new QHBoxLayout(groupeImage);
    ligneImage->addWidget(Image, 0, Qt::AlignCenter);
    ligneImage->addLayout(boutonsImage, 1);

    auto* groupeProprietes = new QGroupBox(QStringLiteral("Propriétés du programme à lancer"),
                                           page);
    auto* grille = new QGridLayout(groupeProprietes);
    // Makes one label and input pair on row rang of the grid. The empty string passed to Zone
    // means no restriction on characters, and the event filter lets the dialog see the zone's
    // events before the zone does.
    const auto zone = [&](const char* nom, const QString& libelle, int limite, const QString& bulle,
                          TZone TValeursOptions::*valeur, int rang) {
        auto* l = new QLabel(libelle, groupeProprietes);
        TZoneSaisie* z = Zone(nom, limite, "", valeur, groupeProprietes);
        z->setToolTip(bulle);
        Etiqueter(l, z);
        grille->addWidget(l, rang, 0);
        grille->addWidget(z, rang, 1);
        z->installEventFilter(this);
        return z;
    };
    NomIconeBox = zone("NomIconeBox", QStringLiteral("Nom :"), Limite::NomIcone,
                       QStringLiteral("Nom de votre icone"), &TValeursOptions::NomIconeBox, 0);
    LigneIconeBox = zone(
        "LigneIconeBox", QStringLiteral("Commande :"), LimiteChemin(Limite::LigneIcone, u),
        QStringLiteral("Ligne de commande à exécuter"), &TValeursOptions::LigneIconeBox, 1);
    ParamIconeBox = zone("ParamIconeBox", QStringLiteral("Paramètres :"), Limite::ParamIcone,
                         QStringLiteral("Paramètres optionnels du programme"),
                         &TValeursOptions::ParamIconeBox, 2);
    RepIconeBox = zone(
        "RepIconeBox", QStringLiteral("Répertoire :"), LimiteChemin(Limite::RepIcone, u),
        QStringLiteral("Répertoire par défaut de l'application"), &TValeursOptions::RepIconeBox, 3);

    auto* boutonsListe = new QHBoxLayout;
    boutonsListe->addWidget(AjouterIconeCmd);
    boutonsListe->addWidget(EffacerIconeCmd);
    auto* gauche = new QVBoxLayout;
    gauche->addWidget(IconList, 1);
    gauche->addLayout(boutonsListe);
    auto* droite = new QVBoxLayout;
    droite->addWidget(groupeImage);
    droite->addWidget(groupeProprietes);
    droite->addStretch(1);
    auto* cadre = new QHBoxLayout(page);
    cadre->addLayout(gauche, 1);
    cadre->addLayout(droite, 2);

    // Un clic comme une flèche du clavier choisit ; un clic sur la ligne
    // déjà choisie aussi (il ôte une icône restée incomplète).
    const auto choisir = [this] { Agir([this] { IconListClick(d_, etat_); }); };
    connect(IconList, &QListWidget::itemSelectionChanged, this, choisir);
    connect(IconList, &QListWidget::itemClicked, this, choisir);
    // textEdited reports only what the user changes, so text set by the program does not call
    // NomIconeBoxChange.
    connect(NomIconeBox, &QLineEdit::textEdited, this,
            [this] { Agir([this] { NomIconeBoxChange(d_); }); });
    connect(AjouterIconeCmd, &QPushButton::clicked, this,
            [this] { Agir([this] { AjouterIconeCmdClick(d_, etat_, CouturesIcones()); }); });
    connect(EffacerIconeCmd, &QPushButton::clicked, this,
            [this] { Agir([this] { EffacerIconeCmdClick(d_, etat_); }); });
    connect(ParcourirIconeCmd, &QPushButton::clicked, this,
            [this] { Agir([this] { ParcourirIconeCmdClick(d_, etat_, CouturesIcones()); }); });
    connect(IconeCmd, &QPushButton::clicked, this,
            [this] { Agir([this] { IconeCmdClick(d_, etat_, CouturesIcones()); }); });
    if (ApplicationsIconeCmd)
        connect(ApplicationsIconeCmd, &QPushButton::clicked, this, [this] {
            // The chooser runs before Agir, so cancelling it returns without touching the dialog's
            // state.
            const std::optional<TApplicationChoisie> a = ChoisirApplication(this);
            if (!a) return;
            Agir([this, &a] {
                ApplicationIconeChoisie(d_, etat_, CouturesIcones(), a->Nom, a->Programme,
                                        a->Parametres, a->Repertoire, a->Image);
            });
        });
    connect(GarderCmd, &QPushButton::clicked, this,
            [this] { Agir([this] { GarderCmdClick(d_, etat_, CouturesIcones()); }); });
    return page;
}

// Builds the set of callbacks through which the icon rules reach windows, files and images without
// knowing Qt. Each one captures this, so the structure must not outlive the dialog; the handlers
// above ask for a fresh one at each click.
TCouturesIcones TOptionsForm::CouturesIcones() {
    TCouturesIcones k;
    k.CreerFenetre = [this](const TexteOuAucun& nom, const TexteOuAucun& fichier,
                            int index) -> std::unique_ptr<IFenetreIcone> {
        // A board supplied through coutures_ takes precedence over the search among open windows.
        // With neither, the callback returns null instead of a window.
        ITableauIcones* tableau = coutures_.Tableau ? coutures_.Tableau : TableauDuBureau();
        if (!tableau) return nullptr;
        return CreerFenetreIcone(etat_, *tableau, nom, fichier, index);
    };
    k.ChoisirFichier = [this](int filtre) {
        // A supplied chooser replaces the Qt dialog entirely, and the request from DemandeIcones
        // is then not built.
        if (coutures_.ChoisirFichier) return coutures_.ChoisirFichier(filtre, this);
        return ChercherFichierQt(
            DemandeIcones(filtre, d_.C.LigneIconeBox.Texte, etat_.P.Fichiers().SeparateurChemin(),
                          etat_.P.Usages()),
            this);
    };
    k.OctetsIcone = [this](const TValeursOptions::TImageIcone& image) {
        return OctetsIconeQt(etat_.P.Lectures(), image);
    };
    return k;
}

// Copies the state in d_.C to the tab's buttons and picture. IconList is null once
// OterOngletIcones has run, and the call then does nothing.
void TOptionsForm::MontrerOngletIcones() {
    if (!IconList) return;
    const TValeursOptions& c = d_.C;
    ParcourirIconeCmd->setEnabled(c.ParcourirIconeCmdActif);
    if (ApplicationsIconeCmd) ApplicationsIconeCmd->setEnabled(c.ParcourirIconeCmdActif);
    IconeCmd->setEnabled(c.IconeCmdActif);
    GarderCmd->setEnabled(c.GarderCmdActif);
    // The picture is loaded again only when its description changes, which avoids reading the file
    // at every refresh. Anything that must be updated each time belongs above this return.
    if (c.Image == imageMontree_) return;
    imageMontree_ = c.Image;
    const QIcon icone = ImageMontree(etat_.P.Lectures(), c.Image);
    // Unlike Rendu, this asks for the screen's own pixel ratio, so the 32-pixel picture stays
    // sharp on a scaled display. An empty pixmap clears the previous picture.
    Image->setPixmap(icone.isNull()
                         ? QPixmap()
                         : icone.pixmap(QSize(CoteImage, CoteImage), devicePixelRatioF()));
}

// Runs the exit rule of the zone being left, recognised by its pointer; any other widget is
// ignored. The first test also covers the removed tab, where a null zone would otherwise equal the
// null members.
void TOptionsForm::CompleterIcone(QWidget* zone) {
    if (!IconList || !zone) return;
    if (zone == NomIconeBox) NomIconeBoxExit(d_, etat_);
    else if (zone == LigneIconeBox) LigneIconeBoxExit(d_);
    else if (zone == ParamIconeBox) ParamIconeBoxExit(d_);
    else if (zone == RepIconeBox) RepIconeBoxExit(d_);
}

// Sous le nouveau shell : ni onglet ni contrôles des icônes.
void TOptionsForm::OterOngletIcones() {
    // The page is found through its list, so the tab must still exist when this is called.
    QWidget* page = IconList->parentWidget();
    PageControl->removeTab(PageControl->indexOf(page));
    const auto dedans = [page](QWidget* w) { return page->isAncestorOf(w); };
    // Both registries hold pointers to controls of this page. They are purged before the deletion
    // because isAncestorOf needs the page and its children alive.
    listes_.erase(std::remove_if(listes_.begin(), listes_.end(),
                                 [&](const LienListe& l) { return dedans(l.W); }),
                  listes_.end());
    zones_.erase(std::remove_if(zones_.begin(), zones_.end(),
                                [&](const LienZone& l) { return dedans(l.W); }),
                 zones_.end());
    // removeTab only detaches the page; deleting it destroys its child controls too. The members
    // are reset afterwards, since the null tests in the other methods depend on it.
    delete page;
    IconList = nullptr;
    AjouterIconeCmd = EffacerIconeCmd = ParcourirIconeCmd = IconeCmd = GarderCmd = nullptr;
    ApplicationsIconeCmd = nullptr;
    Image = nullptr;
    NomIconeBox = LigneIconeBox = ParamIconeBox = RepIconeBox = nullptr;
}
