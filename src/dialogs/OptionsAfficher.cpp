// Onglet « Afficher » du dialogue des options.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "config/Etat.h"
#include "dialogs/OngletAfficher.h"
#include "dialogs/Options.h"
#include "dialogs/OptionsControles.h"

// Builds the page that chooses what the main window displays: a group of elements, with gauge
// boxes beside most of them, and a group of disks. The boxes and the disk zone are registered
// through Case and Zone, so Lire and Montrer handle them without further code here, while DriveBox
// is handled by name. Clicks go through Agir, which reads the widgets, runs the core handler and
// shows the result. The widgets are created empty or unticked, and their values arrive with the
// first Montrer, after all pages are built.
QWidget* TOptionsForm::CreerAfficher() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("AfficherPage"));
    using V = TValeursOptions;

    auto* elements = new QGroupBox(QStringLiteral("Eléments divers"), page);
    elements->setToolTip(QStringLiteral("Sélectionnez ici les éléments de la fenêtre Moniplex"));
    // DateCheck and HeureCheck have no gauge and no handler: their state enters the core at the
    // next Lire, at the latest in Valider.
    DateCheck = Case("DateCheck", QStringLiteral("&Date"), &V::DateCheck, elements);
    HeureCheck = Case("HeureCheck", QStringLiteral("&Heure"), &V::HeureCheck, elements);
    MemCheck = Case("MemCheck", QStringLiteral("Mémoire libre (physique+virtuelle)"), &V::MemCheck,
                    elements);
    MemJaugeCheck = Case("MemJaugeCheck", QStringLiteral("Avec jauge"), &V::MemJaugeCheck,
                         elements);
    RealMemCheck = Case("RealMemCheck", QStringLiteral("Mémoire physique libre"), &V::RealMemCheck,
                        elements);
    RealMemJaugeCheck = Case("RealMemJaugeCheck", QStringLiteral("Avec jauge"),
                             &V::RealMemJaugeCheck, elements);
    SysCheck = Case("SysCheck", QStringLiteral("Ressources &système"), &V::SysCheck, elements);
    SysJaugeCheck = Case("SysJaugeCheck", QStringLiteral("Avec jauge"), &V::SysJaugeCheck,
                         elements);
    GdiCheck = Case("GdiCheck", QStringLiteral("Ressources graphi&ques (GDI)"), &V::GdiCheck,
                    elements);
    GdiJaugeCheck = Case("GdiJaugeCheck", QStringLiteral("Avec jauge"), &V::GdiJaugeCheck,
                         elements);
    UserCheck = Case("UserCheck", QStringLiteral("Ressources &utilisateur (USER)"), &V::UserCheck,
                     elements);
    UserJaugeCheck = Case("UserJaugeCheck", QStringLiteral("Avec jauge"), &V::UserJaugeCheck,
                          elements);

    // Chaque « Avec jauge » sous sa case, en retrait ; mémoires à gauche,
    // ressources à droite.
    auto* grille = new QGridLayout(elements);
    // The indent is the width of the style's tick box plus 6 pixels, so the gauge box starts under
    // the text of its element. With a 13-pixel indicator this gives 19.
    const int retrait = style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6;
    // A pair takes two rows, the element on ligne and its gauge on ligne + 1, so the starting rows
    // go up by two: 1, 3 and 5. Adding a pair at row 2 would put it over the first gauge.
    const auto paire = [&](QCheckBox* element, QCheckBox* jauge, int ligne, int colonne) {
        grille->addWidget(element, ligne, colonne);
        auto* decale = new QHBoxLayout;
        decale->addSpacing(retrait);
        decale->addWidget(jauge);
        grille->addLayout(decale, ligne + 1, colonne);
    };
    grille->addWidget(DateCheck, 0, 0);
    grille->addWidget(HeureCheck, 0, 1);
    paire(MemCheck, MemJaugeCheck, 1, 0);
    paire(RealMemCheck, RealMemJaugeCheck, 3, 0);
    paire(SysCheck, SysJaugeCheck, 1, 1);
    paire(GdiCheck, GdiJaugeCheck, 3, 1);
    paire(UserCheck, UserJaugeCheck, 5, 1);

    // The member pointers are captured by value because the connection outlives this method. By
    // the time ActiverJauge runs, Agir has already read the new tick into the element's value, and
    // the Montrer that follows shows what the handler did to the gauge.
    const auto lier = [this](QCheckBox* element, TCase V::*e, TCase V::*j) {
        // clicked is sent for a user's action and not for setChecked, so ticks restored by Montrer
        // do not run the handler.
        connect(element, &QCheckBox::clicked, this,
                [this, e, j] { Agir([this, e, j] { ActiverJauge(d_.C.*e, d_.C.*j); }); });
    };
    lier(MemCheck, &V::MemCheck, &V::MemJaugeCheck);
    lier(RealMemCheck, &V::RealMemCheck, &V::RealMemJaugeCheck);
    lier(SysCheck, &V::SysCheck, &V::SysJaugeCheck);
    lier(GdiCheck, &V::GdiCheck, &V::GdiJaugeCheck);
    lier(UserCheck, &V::UserCheck, &V::UserJaugeCheck);

    auto* disques = new QGroupBox(QStringLiteral("Espace restant sur disque"), page);
    disques->setToolTip(QStringLiteral("Sélectionnez les disques de la fenêtre Moniplex"));
    // These two boxes depend on no other and are linked to nothing; Lire picks them up with the
    // rest.
    DisqueJaugeCheck = Case("DisqueJaugeCheck", QStringLiteral("Avec jauge"), &V::DisqueJaugeCheck,
                            disques);
    TotalCheck = Case("TotalCheck", QStringLiteral("Tota&l"), &V::TotalCheck, disques);
    auto* disponibles = new QLabel(QStringLiteral("Liste des disques disponibles :"), disques);
    // Left empty here: Montrer fills it from the core's lines and sets its selection.
    DriveBox = new QComboBox(disques);
    DriveBox->setObjectName(QStringLiteral("DriveBox"));
    DriveBox->setToolTip(QStringLiteral("Disque à afficher"));
    Etiqueter(disponibles, DriveBox);
    AjouterDisqueCmd = new QPushButton(QStringLiteral("A&jouter ce disque"), disques);
    AjouterDisqueCmd->setObjectName(QStringLiteral("AjouterDisqueCmd"));
    SupprimerDisqueCmd = new QPushButton(QStringLiteral("Su&pprimer ce disque"), disques);
    SupprimerDisqueCmd->setObjectName(QStringLiteral("SupprimerDisqueCmd"));
    auto* affiches = new QLabel(QStringLiteral("Liste des disques à afficher :"), disques);
    // Typing in this zone calls Agir and marks it for checking. CreerCadre later installs the
    // event filter on it, so leaving it runs DisqueBoxExit.
    DisqueBox = Zone("DisqueBox", Limite::DisqueBox, "", &V::DisqueBox, disques);
    Etiqueter(affiches, DisqueBox);

    auto* cases = new QHBoxLayout;
    cases->addWidget(DisqueJaugeCheck);
    cases->addWidget(TotalCheck);
    cases->addStretch(1);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(DriveBox, 1);
    boutons->addWidget(AjouterDisqueCmd);
    boutons->addWidget(SupprimerDisqueCmd);
    auto* colonne = new QVBoxLayout(disques);
    colonne->addLayout(cases);
    colonne->addWidget(disponibles);
    colonne->addLayout(boutons);
    colonne->addWidget(affiches);
    colonne->addWidget(DisqueBox);

    // Agir reads the widgets first, so both handlers work on the drive and the text now on screen,
    // not on those of the last display.
    connect(AjouterDisqueCmd, &QPushButton::clicked, this,
            [this] { Agir([this] { AjouterDisqueCmdClick(d_.C, etat_); }); });
    connect(SupprimerDisqueCmd, &QPushButton::clicked, this,
            [this] { Agir([this] { SupprimerDisqueCmdClick(d_.C); }); });
    // Unlike clicked, this signal is also sent when code changes the index, which is why Montrer
    // blocks DriveBox while it fills it. The empty handler just stores the new choice and
    // refreshes the page.
    connect(DriveBox, &QComboBox::currentIndexChanged, this, [this] { Agir({}); });

    // The final stretch takes the spare height, so the two groups stay at the top when another tab
    // is taller.
    auto* tout = new QVBoxLayout(page);
    tout->addWidget(elements);
    tout->addWidget(disques);
    tout->addStretch(1);
    // The page has no parent yet; addTab in CreerCadre gives it one, and with it the ownership of
    // all the widgets built here.
    return page;
}
