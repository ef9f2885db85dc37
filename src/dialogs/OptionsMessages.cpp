// Onglet « Messages » du dialogue des options : la liste des
// avertissements et leur éditeur (règles dans OngletMessages).
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>

#include "config/Etat.h"
#include "dialogs/OngletMessages.h"
#include "dialogs/Options.h"
#include "dialogs/OptionsControles.h"
#include "socle/FiltreTouches.h"

QWidget* TOptionsForm::CreerMessages() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("MessagesPage"));
    using V = TValeursOptions;

    AvertirList = Liste("AvertirList", &V::AvertirList, page);
    AvertirList->setAccessibleName(QStringLiteral("Avertissements"));
    const auto bouton = [page](const char* nom, const QString& texte) {
        auto* b = new QPushButton(texte, page);
        b->setObjectName(QLatin1String(nom));
        b->setAutoDefault(false);
        return b;
    };
    AjouterAvertissementCmd = bouton("AjouterAvertissementCmd",
                                     QStringLiteral("A&jouter un avertissement"));
    EffacerAvertissementCmd = bouton("EffacerAvertissementCmd",
                                     QStringLiteral("&Effacer l'avertissement"));

    auto* genre = new QGroupBox(QStringLiteral("Type d'avertissement"), page);
    SysOption = Option("SysOption", QStringLiteral("Ressources système"), &V::SysOption, genre);
    GdiOption = Option("GdiOption", QStringLiteral("Ressources graphiques (GDI)"), &V::GdiOption,
                       genre);
    UserOption = Option("UserOption", QStringLiteral("Ressources système (USER)"), &V::UserOption,
                        genre);
    MemOption = Option("MemOption", QStringLiteral("Mémoire totale libre (physique+virtuelle)"),
                       &V::MemOption, genre);
    RealMemOption = Option("RealMemOption", QStringLiteral("Mémoire physique libre"),
                           &V::RealMemOption, genre);
    DisqueOption = Option("DisqueOption", QStringLiteral("Espace disponible sur l'unité :"),
                          &V::DisqueOption, genre);
    EspaceDisqueCombo = new QComboBox(genre);
    EspaceDisqueCombo->setObjectName(QStringLiteral("EspaceDisqueCombo"));
    EspaceDisqueCombo->setAccessibleName(QStringLiteral("Unité"));
    auto* colonneGenre = new QVBoxLayout(genre);
    for (QRadioButton* o :
         {SysOption, GdiOption, UserOption, MemOption, RealMemOption, DisqueOption})
        colonneGenre->addWidget(o);
    colonneGenre->addWidget(EspaceDisqueCombo);

    auto* seuil = new QGroupBox(QStringLiteral("Seuil d'activation"), page);
    SeuilBox = Zone("SeuilBox", 2, ChiffresAutorises, &V::SeuilBox, seuil);
    SeuilBox->setAccessibleName(QStringLiteral("Seuil d'activation"));
    PourcentOption = Option("PourcentOption", QStringLiteral("%"), &V::PourcentOption, seuil);
    OctetOption = Option("OctetOption", QStringLiteral("octets"), &V::OctetOption, seuil);
    KiloOption = Option("KiloOption", QStringLiteral("Ko"), &V::KiloOption, seuil);
    MegaOption = Option("MegaOption", QStringLiteral("Mo"), &V::MegaOption, seuil);
    auto* ligneSeuil = new QHBoxLayout(seuil);
    ligneSeuil->addWidget(SeuilBox);
    for (QRadioButton* o : {PourcentOption, OctetOption, KiloOption, MegaOption})
        ligneSeuil->addWidget(o);
    ligneSeuil->addStretch(1);

    auto* boutons = new QHBoxLayout;
    boutons->addWidget(AjouterAvertissementCmd);
    boutons->addWidget(EffacerAvertissementCmd);
    boutons->addStretch(1);
    auto* grille = new QGridLayout(page);
    grille->addWidget(AvertirList, 0, 0, 2, 1);
    grille->addWidget(genre, 0, 1);
    grille->addWidget(seuil, 1, 1);
    grille->addLayout(boutons, 2, 0, 1, 2);
    grille->setColumnStretch(0, 1);

    connect(AvertirList, &QListWidget::itemSelectionChanged, this,
            [this] { Agir([this] { AvertirListClick(d_); }); });
    connect(AvertirList, &QListWidget::itemClicked, this,
            [this] { Agir([this] { AvertirListClick(d_); }); });
    connect(AjouterAvertissementCmd, &QPushButton::clicked, this,
            [this] { Agir([this] { AjouterAvertissementCmdClick(d_, etat_); }); });
    connect(EffacerAvertissementCmd, &QPushButton::clicked, this,
            [this] { Agir([this] { EffacerAvertissementCmdClick(d_); }); });
    const std::pair<QRadioButton*, GenreAlerte> genres[] = {
        {SysOption, GenreAlerte::Systeme},
        {GdiOption, GenreAlerte::GDI},
        {UserOption, GenreAlerte::USER},
        {MemOption, GenreAlerte::Memoire},
        {RealMemOption, GenreAlerte::MemoirePhysique},
        {DisqueOption, GenreAlerte::Disque}};
    for (const auto& genre : genres) {
        const GenreAlerte g = genre.second;
        // Quand le genre change seulement : un clic sur l'option déjà
        // choisie ne remet pas l'unité par défaut.
        connect(genre.first, &QRadioButton::toggled, this, [this, g](bool coche) {
            if (!coche) return;
            Agir([this, g] {
                if (EstRessource(g)) RessourceOptionClick(d_, g);
                else MemoireOptionClick(d_, g);
            });
        });
    }
    for (QRadioButton* o : {PourcentOption, OctetOption, KiloOption, MegaOption})
        connect(o, &QRadioButton::clicked, this,
                [this] { Agir([this] { UniteOptionClick(d_); }); });
    connect(EspaceDisqueCombo, &QComboBox::currentIndexChanged, this,
            [this] { Agir([this] { EspaceDisqueComboChange(d_); }); });
    return page;
}

void TOptionsForm::MontrerMessagesAgenda() {
    const TValeursOptions& c = d_.C;
    const QSignalBlocker bloque(EspaceDisqueCombo);
    const TListe& l = c.EspaceDisqueCombo;
    bool memes = EspaceDisqueCombo->count() == int(l.Lignes.size());
    for (int i = 0; memes && i < EspaceDisqueCombo->count(); ++i)
        memes = EspaceDisqueCombo->itemText(i) == QString::fromStdString(l.Lignes[std::size_t(i)]);
    if (!memes) {
        EspaceDisqueCombo->clear();
        for (const std::string& ligne : l.Lignes)
            EspaceDisqueCombo->addItem(QString::fromStdString(ligne));
    }
    EspaceDisqueCombo->setCurrentIndex(l.Selection);
    EspaceDisqueCombo->setEnabled(l.Actif);
    SeuilBox->DefinirLimite(c.SeuilLongueur);
}
