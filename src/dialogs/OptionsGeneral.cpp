// Onglet « Général » du dialogue des options.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/Etat.h"
#include "dialogs/OngletGeneral.h"
#include "dialogs/Options.h"
#include "dialogs/OptionsControles.h"
#include "socle/FiltreTouches.h"

// Builds the page group by group and returns it without a parent, for the caller to place. Helpers
// such as Case, Zone and Option receive a pointer to the field of TValeursOptions that goes with
// the widget, so a new control needs its field there as well. Within a group the widgets are
// created in reading order, which Qt takes as the default Tab order: moving a creation line
// changes the path of the keyboard.
QWidget* TOptionsForm::CreerGeneral() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("GeneralPage"));
    using V = TValeursOptions;

    auto* espacement = new QGroupBox(QStringLiteral("Espacement des icones"), page);
    HorizontalCheck = Case("HorizontalCheck", QStringLiteral("Horizontal"), &V::HorizontalCheck,
                           espacement);
    // Both spacing zones use the same limit and the same accepted characters, so what can be typed
    // in one can be typed in the other.
    HorizontalBox = Zone("HorizontalBox", Limite::Espacement, ChiffresAutorises, &V::HorizontalBox,
                         espacement);
    // The zone is introduced by a check box and not by a QLabel, so Etiqueter cannot name it; the
    // name for screen readers is given by hand.
    HorizontalBox->setAccessibleName(QStringLiteral("Espacement horizontal"));
    VerticalCheck = Case("VerticalCheck", QStringLiteral("Vertical"), &V::VerticalCheck,
                         espacement);
    VerticalBox = Zone("VerticalBox", Limite::Espacement, ChiffresAutorises, &V::VerticalBox,
                       espacement);
    VerticalBox->setAccessibleName(QStringLiteral("Espacement vertical"));
    auto* grilleEspacement = new QGridLayout(espacement);
    grilleEspacement->addWidget(HorizontalCheck, 0, 0);
    grilleEspacement->addWidget(HorizontalBox, 0, 1);
    grilleEspacement->addWidget(VerticalCheck, 1, 0);
    grilleEspacement->addWidget(VerticalBox, 1, 1);
    // clicked comes from the user's action and not from setChecked, so code that sets the box to
    // show a value does not run the rule. These two rules also receive etat_, besides the option
    // values.
    connect(HorizontalCheck, &QCheckBox::clicked, this,
            [this] { Agir([this] { HorizontalCheckClick(d_.C, etat_); }); });
    connect(VerticalCheck, &QCheckBox::clicked, this,
            [this] { Agir([this] { VerticalCheckClick(d_.C, etat_); }); });

    auto* format = new QGroupBox(QStringLiteral("Format d'affichage"), page);
    auto* libelleDate = new QLabel(QStringLiteral("&Date:"), format);
    ChaineDateBox = Zone("ChaineDateBox", Limite::Format, "", &V::ChaineDateBox, format);
    // The buddy makes Alt+D lead to the date zone, and the accessible name becomes "Date". The
    // mnemonic letters must stay distinct among the controls visible together, or Qt merely moves
    // the focus from one to the next.
    Etiqueter(libelleDate, ChaineDateBox);
    auto* libelleHeure = new QLabel(QStringLiteral("&Heure:"), format);
    ChaineHeureBox = Zone("ChaineHeureBox", Limite::Format, "", &V::ChaineHeureBox, format);
    Etiqueter(libelleHeure, ChaineHeureBox);
    auto* grilleFormat = new QGridLayout(format);
    grilleFormat->addWidget(libelleDate, 0, 0);
    grilleFormat->addWidget(ChaineDateBox, 0, 1);
    grilleFormat->addWidget(libelleHeure, 1, 0);
    grilleFormat->addWidget(ChaineHeureBox, 1, 1);

    auto* rafraichissement = new QGroupBox(QStringLiteral("Rafraîchissement"), page);
    rafraichissement->setToolTip(
        QStringLiteral("Fréquence de réaffichage des éléments de Moniplex"));
    auto* libelleRessources = new QLabel(QStringLiteral("&Ressources:"), rafraichissement);
    RafraichissementBox = Zone("RafraichissementBox", Limite::Rafraichissement, ChiffresAutorises,
                               &V::RafraichissementBox, rafraichissement);
    Etiqueter(libelleRessources, RafraichissementBox);
    // Left without a buddy: it heads two options, which carry their own texts and mnemonics.
    auto* libelleHorloge = new QLabel(QStringLiteral("Heure:"), rafraichissement);
    // These two options exclude each other because they share the parent "rafraichissement". The
    // groups Mode, Fenêtre and Mémoire libre each have their own box for the same reason: options
    // under a single parent would form one large exclusive set.
    HorlogeMinuteOption = Option("HorlogeMinuteOption", QStringLiteral("Min&ute"),
                                 &V::HorlogeMinuteOption, rafraichissement);
    HorlogeSecondeOption = Option("HorlogeSecondeOption", QStringLiteral("&Seconde"),
                                  &V::HorlogeSecondeOption, rafraichissement);
    auto* grilleRafraichissement = new QGridLayout(rafraichissement);
    grilleRafraichissement->addWidget(libelleRessources, 0, 0);
    grilleRafraichissement->addWidget(RafraichissementBox, 0, 1);
    // Tells the user the unit of the number typed in RafraichissementBox. Nothing else refers to
    // this label, so it has no variable; its parent destroys it.
    grilleRafraichissement->addWidget(new QLabel(QStringLiteral("ms"), rafraichissement), 0, 2);
    grilleRafraichissement->addWidget(libelleHorloge, 1, 0);
    grilleRafraichissement->addWidget(HorlogeMinuteOption, 1, 1);
    grilleRafraichissement->addWidget(HorlogeSecondeOption, 1, 2);

    auto* mode = new QGroupBox(QStringLiteral("Mode"), page);
    ModeColonneOption = Option("ModeColonneOption", QStringLiteral("Colo&nne"),
                               &V::ModeColonneOption, mode);
    ModeLigneOption = Option("ModeLigneOption", QStringLiteral("&Ligne"), &V::ModeLigneOption,
                             mode);
    auto* colonneMode = new QVBoxLayout(mode);
    colonneMode->addWidget(ModeColonneOption);
    colonneMode->addWidget(ModeLigneOption);

    auto* fenetre = new QGroupBox(QStringLiteral("Fenêtre"), page);
    AuDessusOption = Option("AuDessusOption", QStringLiteral("Toujours au dess&us"),
                            &V::AuDessusOption, fenetre);
    NormaleOption = Option("NormaleOption", QStringLiteral("Norma&le"), &V::NormaleOption, fenetre);
    auto* colonneFenetre = new QVBoxLayout(fenetre);
    colonneFenetre->addWidget(AuDessusOption);
    colonneFenetre->addWidget(NormaleOption);

    auto* memoire = new QGroupBox(QStringLiteral("Mémoire libre"), page);
    MemOctetOption = Option("MemOctetOption", QStringLiteral("&Octets"), &V::MemOctetOption,
                            memoire);
    MemKiloOption = Option("MemKiloOption", QStringLiteral("&Kilo octets"), &V::MemKiloOption,
                           memoire);
    MemMegaOption = Option("MemMegaOption", QStringLiteral("Mega o&ctets"), &V::MemMegaOption,
                           memoire);
    auto* colonneMemoire = new QVBoxLayout(memoire);
    // The buttons are laid out in the order of the list, from the smallest unit to the largest,
    // which matches their order of creation.
    for (QRadioButton* o : {MemOctetOption, MemKiloOption, MemMegaOption})
        colonneMemoire->addWidget(o);

    auto* couleurs = new QGroupBox(QStringLiteral("Couleur des jauges"), page);
    auto* grilleCouleurs = new QGridLayout(couleurs);
    // Builds one row of the colour group: the label of the band, the swatch and its connection.
    // The captures by reference are sound because the helper is called within this method and is
    // not stored; the lambda given to connect lives longer and therefore copies indice.
    const auto pastille = [&](const char* nom, const char* bande, int ligne, int indice) {
        auto* libelle = new QLabel(QString::fromUtf8(bande), couleurs);
        // The band text doubles as the accessible name, since a swatch has no text of its own for
        // a screen reader to announce.
        auto* p = new TPastille(QLatin1String(nom), libelle->text(), couleurs);
        libelle->setBuddy(p);
        grilleCouleurs->addWidget(libelle, ligne, 0);
        grilleCouleurs->addWidget(p, ligne, 1);
        // Connected to Choisir and not to clicked: a mouse press on a TPastille emits Choisir
        // directly and is not followed by clicked, so the mouse would have no effect with the
        // other signal.
        connect(p, &TPastille::Choisir, this, [this, indice] {
            Agir([this, indice] {
                // The rule receives the number of the swatch and a way to ask for a colour.
                // Without a ChoisirCouleur hook that function gives back the colour it was passed,
                // which amounts to no change.
                ShapeMouseDown(d_.C, indice, [this](TCouleur c) {
                    return coutures_.ChoisirCouleur ? coutures_.ChoisirCouleur(c, this) : c;
                });
            });
        });
        return p;
    };
    // The row counts from 0 and the number sent to the rule from 1: Shape3 sits on row 2 and sends
    // 3. The bands go down from the fullest to the emptiest, so reordering the rows must leave the
    // numbers attached to their bands.
    Shape1 = pastille("Shape1", "61% - 100%", 0, 1);
    Shape2 = pastille("Shape2", "41% - 60%", 1, 2);
    Shape3 = pastille("Shape3", "21% - 40%", 2, 3);
    Shape4 = pastille("Shape4", "00% - 20%", 3, 4);

    auto* messages = new QGroupBox(QStringLiteral("Messages"), page);
    JamaisRepeterOption = Option("JamaisRepeterOption", QStringLiteral("Ne &Jamais répéter"),
                                 &V::JamaisRepeterOption, messages);
    RepeterOption = Option("RepeterOption", QStringLiteral("Ré&péter tous les"), &V::RepeterOption,
                           messages);
    RepeterOption->setToolTip(QStringLiteral(
        "L'avertissement de ressource faible sera réaffiché tous les n rafraichissements"));
    // Created between RepeterOption and SonoreCheck so that Tab reaches the count right after the
    // option it completes.
    NiceAvertissementBox = Zone("NiceAvertissementBox", Limite::NiceAvertissement,
                                ChiffresAutorises, &V::NiceAvertissementBox, messages);
    // On screen the sentence is cut in two around the zone, "Répéter tous les" before and
    // "rafraîchissements" after; the accessible name restores it as a whole.
    NiceAvertissementBox->setAccessibleName(QStringLiteral("Répéter tous les n rafraîchissements"));
    SonoreCheck = Case("SonoreCheck", QStringLiteral("Jouer le fichier son associé"),
                       &V::SonoreCheck, messages);
    SonoreCheck->setToolTip(QStringLiteral("Joue le fichier '.wav' associé par Windows"));
    auto* repeter = new QHBoxLayout;
    repeter->addWidget(RepeterOption);
    repeter->addWidget(NiceAvertissementBox);
    repeter->addWidget(new QLabel(QStringLiteral("rafraîchissements"), messages));
    // Absorbs the spare width at the end of the row, so that the option, the number and the word
    // after it still read as one sentence when the dialog widens.
    repeter->addStretch(1);
    auto* colonneMessages = new QVBoxLayout(messages);
    colonneMessages->addWidget(JamaisRepeterOption);
    colonneMessages->addLayout(repeter);
    colonneMessages->addWidget(SonoreCheck);

    auto* grille = new QGridLayout(page);
    grille->addWidget(espacement, 0, 0);
    grille->addWidget(format, 1, 0);
    grille->addWidget(rafraichissement, 2, 0);
    grille->addWidget(mode, 0, 1);
    grille->addWidget(fenetre, 1, 1);
    grille->addWidget(memoire, 2, 1);
    // Spans rows 0 to 2 of the third column, beside the six small groups. AlignTop keeps the box
    // at its own height instead of stretching it over the three rows.
    grille->addWidget(couleurs, 0, 2, 3, 1, Qt::AlignTop);
    // Takes row 3 across the three columns; a fourth column would require widening this span.
    grille->addWidget(messages, 3, 0, 1, 3);
    // Row 4 is empty and takes the extra height, which would otherwise spread out the groups
    // above.
    grille->setRowStretch(4, 1);
    return page;
}
