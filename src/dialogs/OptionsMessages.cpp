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
#include <algorithm>
#include <utility>
#include <vector>

#include "config/Etat.h"
#include "dialogs/OngletMessages.h"
#include "dialogs/Options.h"
#include "dialogs/OptionsControles.h"
#include "socle/FiltreTouches.h"

// Builds the page and ties its controls to the rules that edit d_. The warning kinds and the
// threshold units live in two separate group boxes: radio buttons exclude one another only among
// siblings, so one kind and one unit can be chosen at the same time. Signals are connected last,
// once the controls exist.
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
    // Les capteurs d'un bureau Linux ; ailleurs le groupe reste tel quel.
    std::vector<std::pair<QRadioButton*, GenreAlerte>> capteurs;
    if (OffreCapteurs(etat_.P)) {
        // One row per sensor button: W is the address of the dialog member that will receive the
        // button, V the state it is tied to, Genre the kind it selects, Lu the sensor to look for,
        // and Absent the end of the tooltip shown when that sensor is missing.
        struct Capteurs {
            QRadioButton** W;
            const char* Nom;
            QString Texte;
            TOption TValeursOptions::*V;
            GenreAlerte Genre;
            Capteur Lu;
            QString Absent;
        };
        const Capteurs options[] = {
            {&ProcesseurOption, "ProcesseurOption", QStringLiteral("Processeur libre"),
             &V::ProcesseurOption, GenreAlerte::Processeur, Capteur::Processeur,
             QStringLiteral("processeur lisible")},
            {&EchangeOption, "EchangeOption", QStringLiteral("Mémoire d'échange libre"),
             &V::EchangeOption, GenreAlerte::Echange, Capteur::Echange,
             QStringLiteral("mémoire d'échange")},
            {&TemperatureOption, "TemperatureOption", QStringLiteral("Température (au-dessus de)"),
             &V::TemperatureOption, GenreAlerte::Temperature, Capteur::Temperature,
             QStringLiteral("capteur de température")},
            {&BatterieOption, "BatterieOption",
             QStringLiteral("Charge de la batterie (hors charge)"), &V::BatterieOption,
             GenreAlerte::Batterie, Capteur::Batterie, QStringLiteral("batterie")},
        };
        for (const Capteurs& o : options) {
            *o.W = Option(o.Nom, o.Texte, o.V, genre);
            // A missing sensor does not remove or disable its button here; only a tooltip explains
            // it. For the battery it reads "Cette machine n'a pas de batterie".
            if (!etat_.P.Capteurs().Possede(o.Lu))
                (*o.W)->setToolTip(QStringLiteral("Cette machine n'a pas de ") + o.Absent);
            colonneGenre->addWidget(*o.W);
            capteurs.emplace_back(*o.W, o.Genre);
        }
    }

    auto* seuil = new QGroupBox(QStringLiteral("Seuil d'activation"), page);
    // Two characters is only the starting limit; MontrerMessagesAgenda replaces it with the one
    // held in the state.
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
    // The list spans rows 0 and 1, next to both groups, and the buttons take the whole width of
    // row 2. Only the list's column stretches when the dialog is widened.
    grille->addWidget(AvertirList, 0, 0, 2, 1);
    grille->addWidget(genre, 0, 1);
    grille->addWidget(seuil, 1, 1);
    grille->addLayout(boutons, 2, 0, 1, 2);
    grille->setColumnStretch(0, 1);

    // Selection changes cover the keyboard, while itemClicked also catches a click on the row
    // already selected, which changes no selection. A click on another row triggers both, so
    // AvertirListClick may run twice.
    connect(AvertirList, &QListWidget::itemSelectionChanged, this,
            [this] { Agir([this] { AvertirListClick(d_); }); });
    connect(AvertirList, &QListWidget::itemClicked, this,
            [this] { Agir([this] { AvertirListClick(d_); }); });
    connect(AjouterAvertissementCmd, &QPushButton::clicked, this,
            [this] { Agir([this] { AjouterAvertissementCmdClick(d_, etat_); }); });
    connect(EffacerAvertissementCmd, &QPushButton::clicked, this,
            [this] { Agir([this] { EffacerAvertissementCmdClick(d_); }); });
    std::vector<std::pair<QRadioButton*, GenreAlerte>> genres = {
        {SysOption, GenreAlerte::Systeme},
        {GdiOption, GenreAlerte::GDI},
        {UserOption, GenreAlerte::USER},
        {MemOption, GenreAlerte::Memoire},
        {RealMemOption, GenreAlerte::MemoirePhysique},
        {DisqueOption, GenreAlerte::Disque}};
    // From here on, sensor kinds go through the same connection loop as the six fixed ones.
    genres.insert(genres.end(), capteurs.begin(), capteurs.end());
    for (const auto& genre : genres) {
        // Copied to a local because the lambda outlives both the loop variable and the vector.
        const GenreAlerte g = genre.second;
        // Quand le genre change seulement : un clic sur l'option déjà
        // choisie ne remet pas l'unité par défaut.
        connect(genre.first, &QRadioButton::toggled, this, [this, g](bool coche) {
            // Switching options emits toggled twice, once for the button released and once for the
            // button chosen; only the second one counts.
            if (!coche) return;
            // The kind is applied first, so the SeuilTropGrand test that follows reads d_.C after
            // the change. The search in aVerifier_ keeps SeuilBox from being queued twice when
            // several kinds are tried in a row.
            Agir([this, g] {
                // Three families of kinds have their own rule: resources, sensors, and everything
                // else, which here means memory and disk.
                if (EstRessource(g)) RessourceOptionClick(d_, g);
                else if (EstCapteur(g)) CapteurOptionClick(d_, g);
                else MemoireOptionClick(d_, g);
            });
            // Le texte déjà là reste, mais un seuil que ce genre ne permet
            // pas (250 pour un pour cent) est refusé à « Ok » comme à la
            // sortie de la zone.
            if (SeuilTropGrand(d_.C) &&
                std::find(aVerifier_.begin(), aVerifier_.end(), SeuilBox) == aVerifier_.end())
                aVerifier_.push_back(SeuilBox);
        });
    }
    // clicked, unlike toggled, is not emitted by setChecked, so the unchecking done in
    // MontrerMessagesAgenda does not come back as a choice of unit.
    for (QRadioButton* o : {PourcentOption, OctetOption, KiloOption, MegaOption})
        connect(o, &QRadioButton::clicked, this,
                [this] { Agir([this] { UniteOptionClick(d_); }); });
    // This signal is also emitted when the program changes the index, hence the blocker in
    // MontrerMessagesAgenda.
    connect(EspaceDisqueCombo, &QComboBox::currentIndexChanged, this,
            [this] { Agir([this] { EspaceDisqueComboChange(d_); }); });
    return page;
}

// Brings the drive list, the threshold's length limit and the units into line with d_.C. It writes
// to the widgets only and leaves the state as it is.
void TOptionsForm::MontrerMessagesAgenda() {
    const TValeursOptions& c = d_.C;
    // Clearing, filling and selecting would each be able to emit currentIndexChanged and run
    // EspaceDisqueComboChange on a half-built list. The block lasts until the method returns.
    const QSignalBlocker bloque(EspaceDisqueCombo);
    const TListe& l = c.EspaceDisqueCombo;
    // The list is rebuilt only if it differs. Counts are compared first: with 2 items against 3
    // lines, memes is false and the loop never starts, so the index into Lignes always stays in
    // range.
    bool memes = EspaceDisqueCombo->count() == int(l.Lignes.size());
    for (int i = 0; memes && i < EspaceDisqueCombo->count(); ++i)
        memes = EspaceDisqueCombo->itemText(i) == QString::fromStdString(l.Lignes[std::size_t(i)]);
    if (!memes) {
        EspaceDisqueCombo->clear();
        for (const std::string& ligne : l.Lignes)
            EspaceDisqueCombo->addItem(QString::fromStdString(ligne));
    }
    // Set after any rebuild, because clear loses the current index, and set even when the lines
    // have not changed. A selection of -1 leaves no drive shown.
    EspaceDisqueCombo->setCurrentIndex(l.Selection);
    EspaceDisqueCombo->setEnabled(l.Actif);
    SeuilBox->DefinirLimite(c.SeuilLongueur);
    // Une température n'a pas d'unité : aucune n'est cochée (le groupe
    // exclusif ne se laisse pas vider autrement).
    if (!c.PourcentOption.Choisie && !c.OctetOption.Choisie && !c.KiloOption.Choisie &&
        !c.MegaOption.Choisie)
        for (QRadioButton* o : {PourcentOption, OctetOption, KiloOption, MegaOption})
            if (o->isChecked()) {
                // Qt ignores a request to uncheck the chosen button of an exclusive group, so the
                // order matters: lift the exclusivity, uncheck, then restore it so that the next
                // choice of unit again releases the others.
                o->setAutoExclusive(false);
                o->setChecked(false);
                o->setAutoExclusive(true);
            }
}
