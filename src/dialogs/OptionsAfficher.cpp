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

// Builds the page and returns it without a parent, so the caller takes ownership by placing it in
// its own window. The table-driven boxes come first, then the disk group, then the signal
// connections, which need both to exist.
QWidget* TOptionsForm::CreerAfficher() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("AfficherPage"));
    using V = TValeursOptions;

    auto* elements = new QGroupBox(QStringLiteral("Eléments divers"), page);
    elements->setToolTip(QStringLiteral("Sélectionnez ici les éléments de la fenêtre Moniplex"));

    // Chaque ligne fixe : ses cases à leur place de la grille, chaque
    // « Avec jauge » sous sa case, en retrait (mémoires à gauche, ressources
    // à droite). Créées dans l'ordre de la table : c'est celui du clavier.
    auto* grille = new QGridLayout(elements);
    // The width of the style's check indicator plus 6 pixels, so the indent follows the theme in
    // use.
    const int retrait = style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6;
    for (const TDescriptionLigne& d : LignesFixes) {
        // Une ligne que cette sorte de machine n'a pas n'a pas de case ; une
        // mesure que cette machine-ci n'a pas, une case grisée qui dit pourquoi.
        if (!LigneExiste(d, etat_.P)) continue;
        // Serves both as flag and as text: empty means the measure is available, otherwise it is
        // the tooltip put on each box of the row.
        const QString absente = LigneDisponible(d, etat_.P) ? QString()
                                                            : QString::fromUtf8(d.Absente);
        TCasesLigne& cases = d_.C.CasesLigne(d.Ligne);
        QCheckBox* element = nullptr;
        for (std::size_t i = 0; i < d.Montree.size(); ++i) {
            const TReglageMontre& r = d.Montree[i];
            // A skipped entry still uses up its index, so the others keep their columns: with no
            // setting at index 0, the box of index 1 still lands in Colonne + 1.
            if (!r.Reglage) continue;
            QCheckBox* w = Case(r.Case, QString::fromUtf8(r.Legende), cases.Montree[i], elements);
            if (!absente.isEmpty()) w->setToolTip(absente);
            grille->addWidget(w, d.Onglet.Ligne, d.Onglet.Colonne + int(i));
            // Remembers the first box created in the row, whose click drives the gauge box below.
            if (!element) element = w;
        }
        if (!d.Jauge) continue;
        const std::string nom = std::string(d.Controles) + "JaugeCheck";
        QCheckBox* jauge = Case(nom.c_str(), QStringLiteral("Avec jauge"), cases.Jauge, elements);
        if (!absente.isEmpty()) jauge->setToolTip(absente);
        // A layout of its own carries the indent. It takes the grid row after the measure, so a
        // line at row 2, column 0 puts its gauge at row 3, column 0, and the table must leave that
        // cell free.
        auto* decale = new QHBoxLayout;
        decale->addSpacing(retrait);
        decale->addWidget(jauge);
        grille->addLayout(decale, d.Onglet.Ligne + 1, d.Onglet.Colonne);
        // Copied by value because the lambda runs long after this loop has ended.
        const LigneFixe ligne = d.Ligne;
        // Qt emits clicked for user actions but not for setChecked, so filling the boxes from code
        // does not start ActiverJauge. The row's boxes are looked up again at each click.
        connect(element, &QCheckBox::clicked, this, [this, ligne] {
            Agir([this, ligne] {
                TCasesLigne& c = d_.C.CasesLigne(ligne);
                ActiverJauge(c.Montree[0], c.Jauge);
            });
        });
    }

    auto* disques = new QGroupBox(QStringLiteral("Espace restant sur disque"), page);
    disques->setToolTip(QStringLiteral("Sélectionnez les disques de la fenêtre Moniplex"));
    DisqueJaugeCheck = Case("DisqueJaugeCheck", QStringLiteral("Avec jauge"), &V::DisqueJaugeCheck,
                            disques);
    TotalCheck = Case("TotalCheck", QStringLiteral("Tota&l"), &V::TotalCheck, disques);
    auto* disponibles = new QLabel(QStringLiteral("Liste des disques disponibles :"), disques);
    DriveBox = new QComboBox(disques);
    DriveBox->setObjectName(QStringLiteral("DriveBox"));
    DriveBox->setToolTip(QStringLiteral("Disque à afficher"));
    Etiqueter(disponibles, DriveBox);
    AjouterDisqueCmd = new QPushButton(QStringLiteral("A&jouter ce disque"), disques);
    AjouterDisqueCmd->setObjectName(QStringLiteral("AjouterDisqueCmd"));
    SupprimerDisqueCmd = new QPushButton(QStringLiteral("Su&pprimer ce disque"), disques);
    SupprimerDisqueCmd->setObjectName(QStringLiteral("SupprimerDisqueCmd"));
    auto* affiches = new QLabel(QStringLiteral("Liste des disques à afficher :"), disques);
    DisqueBox = Zone("DisqueBox", Limite::DisqueBox, "", &V::DisqueBox, disques);
    Etiqueter(affiches, DisqueBox);

    auto* cases = new QHBoxLayout;
    cases->addWidget(DisqueJaugeCheck);
    cases->addWidget(TotalCheck);
    cases->addStretch(1);
    auto* boutons = new QHBoxLayout;
    // The stretch gives the spare width to the drive list, and the two buttons keep their natural
    // size.
    boutons->addWidget(DriveBox, 1);
    boutons->addWidget(AjouterDisqueCmd);
    boutons->addWidget(SupprimerDisqueCmd);
    auto* colonne = new QVBoxLayout(disques);
    colonne->addLayout(cases);
    colonne->addWidget(disponibles);
    colonne->addLayout(boutons);
    colonne->addWidget(affiches);
    colonne->addWidget(DisqueBox);

    connect(AjouterDisqueCmd, &QPushButton::clicked, this,
            [this] { Agir([this] { AjouterDisqueCmdClick(d_.C, etat_); }); });
    connect(SupprimerDisqueCmd, &QPushButton::clicked, this,
            [this] { Agir([this] { SupprimerDisqueCmdClick(d_.C); }); });
    // This signal also fires when code changes the current index, not just on a user's choice. The
    // action is empty, so any effect comes from Agir itself.
    connect(DriveBox, &QComboBox::currentIndexChanged, this, [this] { Agir({}); });

    // The final stretch absorbs spare height and keeps both groups at the top.
    auto* tout = new QVBoxLayout(page);
    tout->addWidget(elements);
    tout->addWidget(disques);
    tout->addStretch(1);
    return page;
}
