// Onglet « Fontes » du dialogue des options.
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

#include "config/ApparenceQt.h"
#include "config/Etat.h"
#include "dialogs/OngletFontes.h"
#include "dialogs/Options.h"
#include "dialogs/OptionsControles.h"

namespace {

// Largeur d'une liste qui montre sa plus longue ligne sans la couper.
void AjusterLargeur(QListWidget* liste, const std::vector<QString>& lignes) {
    // Stays 0 for an empty vector; the list then keeps the width of its scroll bar, frames and
    // margin.
    int largeur = 0;
    for (const QString& l : lignes)
        largeur = std::max(largeur, liste->fontMetrics().horizontalAdvance(l));
    // Room is kept for the vertical scroll bar even while it is hidden, so its arrival does not
    // cover the text. With a longest line of 60 pixels, a bar of 16 and a frame of 1, the width is
    // 60 + 16 + 4 + 12 = 92.
    liste->setFixedWidth(largeur + liste->verticalScrollBar()->sizeHint().width() +
                         4 * liste->frameWidth() + 12);
}

}   // namespace

QWidget* TOptionsForm::CreerFontes() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("FontesPage"));
    using V = TValeursOptions;

    auto* libellePolice = new QLabel(QStringLiteral("Police :"), page);
    FontList = Liste("FontList", &V::FontList, page);
    Etiqueter(libellePolice, FontList);
    auto* libelleTaille = new QLabel(QStringLiteral("Taille :"), page);
    TailleList = Liste("TailleList", &V::TailleList, page);
    Etiqueter(libelleTaille, TailleList);
    // Measured on a sample text, not on the rows of the list, so the width does not depend on what
    // the list holds at this point.
    AjusterLargeur(TailleList, {QStringLiteral("24")});
    auto* libelleStyle = new QLabel(QStringLiteral("Style :"), page);
    StyleList = Liste("StyleList", &V::StyleList, page);
    Etiqueter(libelleStyle, StyleList);
    std::vector<QString> styles;
    for (const char* s : LignesStyles) styles.push_back(QString::fromUtf8(s));
    // Uses the same LignesStyles texts for the measurement, decoded from UTF-8 first, since
    // accented letters read byte by byte would give a wrong width.
    AjusterLargeur(StyleList, styles);
    // Listening to the selection and not to clicks lets the arrow keys run the rule as well. The
    // two connections that follow work the same way for the size and the style.
    connect(FontList, &QListWidget::itemSelectionChanged, this,
            [this] { Agir([this] { FontListClick(d_.C); }); });
    connect(TailleList, &QListWidget::itemSelectionChanged, this,
            [this] { Agir([this] { TailleListClick(d_.C); }); });
    connect(StyleList, &QListWidget::itemSelectionChanged, this,
            [this] { Agir([this] { StyleListClick(d_.C); }); });

    auto* listes = new QGridLayout;
    listes->addWidget(libellePolice, 0, 0);
    listes->addWidget(FontList, 1, 0);
    listes->addWidget(libelleTaille, 0, 1);
    listes->addWidget(TailleList, 1, 1);
    listes->addWidget(libelleStyle, 0, 2);
    listes->addWidget(StyleList, 1, 2);
    // The font column alone takes the spare width; the other two lists were given a fixed width
    // above.
    listes->setColumnStretch(0, 1);

    auto* exemple = new QGroupBox(QStringLiteral("Exemple"), page);
    FontPanel = new QLabel(QString::fromUtf8(TexteExemple), exemple);
    FontPanel->setObjectName(QStringLiteral("FontPanel"));
    FontPanel->setAccessibleName(QStringLiteral("Exemple"));
    FontPanel->setAlignment(Qt::AlignCenter);
    FontPanel->setFrameShape(QFrame::Panel);
    FontPanel->setFrameShadow(QFrame::Sunken);
    // De quoi montrer l'exemple dans la plus grande taille sans que le
    // dialogue change de taille à chaque choix.
    TFonte grande;
    // Bold and italic at TailleMaximale stand for the widest case. The other fields keep the
    // defaults of TFonte, and the 24 and 16 pixels added below leave a margin around the text
    // inside the sunken frame.
    grande.Taille = TailleMaximale;
    grande.Style = StyleFonte::Gras | StyleFonte::Italique;
    const QFontMetrics mesure(FonteQt(grande));
    FontPanel->setMinimumSize(mesure.horizontalAdvance(FontPanel->text()) + 24,
                              mesure.height() + 16);
    auto* colonneExemple = new QVBoxLayout(exemple);
    colonneExemple->addWidget(FontPanel);

    auto* texte = new QGroupBox(QStringLiteral("Couleur du texte"), page);
    // Rempli49 and Rempli51 are the filled widths in pixels that paintEvent draws; the text "49%"
    // or "51%" is a plain label and is not computed from them.
    Jauge49Label = new TExempleJauge(QStringLiteral("Jauge49Label"), QStringLiteral("49%"),
                                     QStringLiteral("Jauge inférieure à 50%"), Rempli49, texte);
    Jauge51Label = new TExempleJauge(QStringLiteral("Jauge51Label"), QStringLiteral("51%"),
                                     QStringLiteral("Jauge supérieure à 50%"), Rempli51, texte);
    // Without a ChoisirCouleur hook the colour received is returned unchanged, so the rule sees
    // the same colour as before.
    const auto choisir = [this](TCouleur c) {
        return coutures_.ChoisirCouleur ? coutures_.ChoisirCouleur(c, this) : c;
    };
    // choisir is captured by copy in both lambdas: it is a local of this method, and a reference
    // to it would dangle as soon as the page is returned. Space triggers clicked as the mouse
    // does, so the keyboard reaches the same rule.
    connect(Jauge49Label, &QAbstractButton::clicked, this,
            [this, choisir] { Agir([this, choisir] { Jauge49LabelClick(d_.C, choisir); }); });
    connect(Jauge51Label, &QAbstractButton::clicked, this,
            [this, choisir] { Agir([this, choisir] { Jauge51LabelClick(d_.C, choisir); }); });
    auto* colonneTexte = new QVBoxLayout(texte);
    colonneTexte->addWidget(Jauge49Label);
    colonneTexte->addWidget(Jauge51Label);
    colonneTexte->addStretch(1);

    auto* bas = new QHBoxLayout;
    bas->addWidget(exemple, 1);
    bas->addWidget(texte);
    auto* tout = new QVBoxLayout(page);
    // The lists take the extra height, while the example and the colours stay at their natural
    // height below.
    tout->addLayout(listes, 1);
    tout->addLayout(bas);
    return page;
}
