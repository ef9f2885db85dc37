// Onglet « Agenda » du dialogue des options : la liste des événements,
// leur date et leur moment (règles dans OngletAgenda), et l'ouverture de
// l'éditeur d'événement.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/Etat.h"
#include "dialogs/Agenda.h"
#include "dialogs/OngletAgenda.h"
#include "dialogs/OngletMessages.h"
#include "dialogs/Options.h"
#include "dialogs/OptionsControles.h"
#include "socle/FiltreTouches.h"

namespace {

// Reads the separator afresh on each call, so the entry and exit rules of the time box follow the
// current regional setting.
std::string SeparateurHeure(TEtat& etat) { return etat.P.Regional().Parametres().SeparateurHeure; }

}   // namespace

// Builds the page and returns it without a parent, for the caller to place. SeuilBox is not
// created here but gets an event filter at the end, so it must already exist when this runs.
QWidget* TOptionsForm::CreerAgenda() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("AgendaPage"));
    using V = TValeursOptions;
    EvenementList = Liste("EvenementList", &V::EvenementList, page);
    EvenementList->setToolTip(QStringLiteral("Liste des événements définis"));
    EvenementList->setAccessibleName(QStringLiteral("Evénements"));
    // In a QDialog, an auto-default button becomes the one Enter triggers once it has the focus.
    // Turning this off keeps these three from taking over that role.
    const auto bouton = [page](const char* nom, const QString& texte) {
        auto* b = new QPushButton(texte, page);
        b->setObjectName(QLatin1String(nom));
        b->setAutoDefault(false);
        return b;
    };
    AjouterEvenementCmd = bouton("AjouterEvenementCmd", QStringLiteral("Ajouter un é&vénement"));
    ProprietesEvenementCmd = bouton("ProprietesEvenementCmd",
                                    QStringLiteral("Pr&opriétés de l'événement"));
    EffacerEvenementCmd = bouton("EffacerEvenementCmd", QStringLiteral("&Effacer l'événement"));

    auto* date = new QGroupBox(QStringLiteral("Date"), page);
    auto* libelleJour = new QLabel(QStringLiteral("Jour"), date);
    JourList = Liste("JourList", &V::JourList, date);
    Etiqueter(libelleJour, JourList);
    auto* libelleMois = new QLabel(QStringLiteral("Mois"), date);
    MoisList = Liste("MoisList", &V::MoisList, date);
    Etiqueter(libelleMois, MoisList);
    auto* grille = new QGridLayout(date);
    grille->addWidget(libelleJour, 0, 0);
    grille->addWidget(JourList, 1, 0);
    grille->addWidget(libelleMois, 0, 1);
    grille->addWidget(MoisList, 1, 1);

    auto* active = new QGroupBox(QStringLiteral("Activé"), page);
    LancementOption = Option("LancementOption", QStringLiteral("Au lancement de Moniplex"),
                             &V::LancementOption, active);
    HeureOption = Option("HeureOption", QStringLiteral("A une heure précise"), &V::HeureOption,
                         active);
    // Créés dans l'ordre de lecture, qui est celui de la tabulation.
    const std::string heure = std::string(ChiffresAutorises) + SeparateurHeure(etat_);
    EvenementHeureBox = Zone("EvenementHeureBox", Limite::EvenementHeure, heure,
                             &V::EvenementHeureBox, active);
    EvenementHeureBox->setAccessibleName(QStringLiteral("Heure précise"));
    RepeterHeureOption = Option("RepeterHeureOption", QStringLiteral("Ré&péter / Heure"),
                                &V::RepeterHeureOption, active);
    RepeterHeureOption->setToolTip(QStringLiteral("Répétition m minutes après chaque heure"));
    EvenementRepeterBox = Zone("EvenementRepeterBox", Limite::EvenementRepeter, ChiffresAutorises,
                               &V::EvenementRepeterBox, active);
    EvenementRepeterBox->setAccessibleName(QStringLiteral("Minutes après chaque heure"));
    auto* grilleActive = new QGridLayout(active);
    grilleActive->addWidget(LancementOption, 0, 0, 1, 2);
    grilleActive->addWidget(HeureOption, 1, 0);
    grilleActive->addWidget(EvenementHeureBox, 1, 1);
    grilleActive->addWidget(RepeterHeureOption, 2, 0);
    grilleActive->addWidget(EvenementRepeterBox, 2, 1);
    // Column 2 holds no widget and takes the spare width, so the boxes stay next to their options.
    grilleActive->setColumnStretch(2, 1);

    auto* boutons = new QVBoxLayout;
    for (QPushButton* b : {AjouterEvenementCmd, ProprietesEvenementCmd, EffacerEvenementCmd})
        boutons->addWidget(b);
    boutons->addStretch(1);
    auto* haut = new QHBoxLayout;
    haut->addWidget(EvenementList, 1);
    haut->addLayout(boutons);
    auto* bas = new QHBoxLayout;
    // The date group takes the extra width, and the activation group keeps its natural size.
    bas->addWidget(date, 1);
    bas->addWidget(active);
    auto* colonne = new QVBoxLayout(page);
    colonne->addLayout(haut, 1);
    colonne->addLayout(bas, 1);

    // Covers any change of selection, including one made with the keyboard.
    connect(EvenementList, &QListWidget::itemSelectionChanged, this,
            [this] { Agir([this] { EvenementListClick(d_); }); });
    // A click on the row already selected changes no selection, so it needs this second signal. A
    // click that does change it runs EvenementListClick twice, which must therefore bear being
    // repeated.
    connect(EvenementList, &QListWidget::itemClicked, this,
            [this] { Agir([this] { EvenementListClick(d_); }); });
    connect(EvenementList, &QListWidget::itemDoubleClicked, this,
            [this] { ProprietesEvenement(); });
    // Day and month share one handler, which is not told which of the two lists changed.
    for (QListWidget* l : {JourList, MoisList})
        connect(l, &QListWidget::itemSelectionChanged, this,
                [this] { Agir([this] { EvenementClick(d_); }); });
    connect(AjouterEvenementCmd, &QPushButton::clicked, this,
            [this] { Agir([this] { AjouterEvenementCmdClick(d_, etat_); }); });
    connect(EffacerEvenementCmd, &QPushButton::clicked, this,
            [this] { Agir([this] { EffacerEvenementCmdClick(d_); }); });
    connect(ProprietesEvenementCmd, &QPushButton::clicked, this, [this] { ProprietesEvenement(); });
    // The casts give the braced list a single element type. From here on, the form's event filter
    // receives the events of these six widgets before they do.
    for (QWidget* w :
         {static_cast<QWidget*>(SeuilBox), static_cast<QWidget*>(EvenementHeureBox),
          static_cast<QWidget*>(EvenementRepeterBox), static_cast<QWidget*>(LancementOption),
          static_cast<QWidget*>(HeureOption), static_cast<QWidget*>(RepeterHeureOption)})
        w->installEventFilter(this);
    return page;
}

// Runs the exit rule that belongs to the zone and returns the text it gives. The result is empty
// both when the rule returns nothing and when the zone is none of the three, so a caller cannot
// tell these cases apart.
std::string TOptionsForm::CompleterMessagesAgenda(QWidget* zone) {
    std::optional<std::string> refus;
    if (zone == SeuilBox) refus = SeuilBoxExit(d_);
    else if (zone == EvenementHeureBox) refus = EvenementHeureBoxExit(d_, SeparateurHeure(etat_));
    else if (zone == EvenementRepeterBox) refus = EvenementRepeterBoxExit(d_);
    return refus.value_or("");
}

// Reacts to focus entering one of the agenda's widgets, and ignores any other. The rules run at
// once through Agir, while focus moves and text selection are queued for the next turn of the
// event loop.
void TOptionsForm::EntrerMessagesAgenda(QWidget* w, Qt::FocusReason raison) {
    // Entrer dans une option d'heure mène à sa zone ; en arrière, on la
    // traverse, pour que le clavier ne reste pas pris.
    const auto mener = [this, raison](QWidget* option, QWidget* zone) {
        if (raison == Qt::BacktabFocusReason) return;
        // Queued so that the focus change in progress finishes before another one starts.
        QMetaObject::invokeMethod(
            this,
            [this, option, zone] {
                // Conditions are checked again when the call runs, since the form may be closing
                // or the focus may have moved on meanwhile. The Tab reason makes a QLineEdit
                // select its text, as if the user had tabbed into it.
                if (!fermeture_ && option->hasFocus()) zone->setFocus(Qt::TabFocusReason);
            },
            Qt::QueuedConnection);
    };
    const auto choisirTexte = [this, raison](TZoneSaisie* zone, int n) {
        // Au tour suivant : un clic de souris placerait sinon le curseur ;
        // et au relâchement de ce clic, qu'un glissé ne laisse pas le texte
        // à moitié choisi (la frappe le remplace, même zone pleine).
        if (raison == Qt::MouseFocusReason) choixAuRelachement_ = {zone, n};
        QMetaObject::invokeMethod(
            this,
            [this, zone, n] {
                // The length passed is the zone's limit, not that of its text. Qt stops at the end
                // of the text, so a limit of 5 over 3 characters selects those 3.
                if (!fermeture_ && zone->hasFocus()) zone->setSelection(0, n);
            },
            Qt::QueuedConnection);
    };
    if (w == LancementOption) {
        Agir([this] { LancementOptionEnter(d_); });
    } else if (w == HeureOption) {
        mener(HeureOption, EvenementHeureBox);
    } else if (w == RepeterHeureOption) {
        mener(RepeterHeureOption, EvenementRepeterBox);
    } else if (w == EvenementHeureBox) {
        // The entry rule comes before the selection, which is queued and so applies to whatever
        // text the rule leaves in the box.
        Agir([this] { EvenementHeureBoxEnter(d_, SeparateurHeure(etat_)); });
        choisirTexte(EvenementHeureBox, Limite::EvenementHeure);
    } else if (w == EvenementRepeterBox) {
        Agir([this] { EvenementRepeterBoxEnter(d_); });
        choisirTexte(EvenementRepeterBox, Limite::EvenementRepeter);
    }
}

// Opens the event editor, from the button or from a double click in the list. Nothing happens once
// the form is closing, or when the focused zone refuses its content.
void TOptionsForm::ProprietesEvenement() {
    if (fermeture_) return;
    // La zone au focus d'abord, comme quittée : l'éditeur voit l'heure tapée.
    QWidget* zone = focusWidget();
    // Just these three zones have an exit rule to run first; with the focus elsewhere, Completer
    // is not called and the editor opens directly.
    if ((zone == EvenementHeureBox || zone == EvenementRepeterBox || zone == SeuilBox) &&
        !Completer(zone, Sortie::Bouton))
        return;
    Agir([this] {
        // The callback gets the values to edit and reports whether they were accepted. It runs the
        // editor modally, so the rule resumes after the editor has closed.
        ProprietesEvenementCmdClick(d_, [this](TValeursEditeur& v) {
            TCouturesAgenda coutures;
            coutures.ChercherFichier = coutures_.ChercherFichierAgenda;
            TAgendaForm editeur(etat_, v, coutures, this);
            // When set, ExecuterEditeur stands in for exec() and must return the same QDialog
            // result codes. This lets the editor be driven without its own modal loop.
            const int resultat = coutures_.ExecuterEditeur ? coutures_.ExecuterEditeur(editeur)
                                                           : editeur.exec();
            // Any result other than Accepted leaves v as it was. The accepted values are copied
            // out before the editor, a local object, is destroyed.
            if (resultat != QDialog::Accepted) return false;
            v = editeur.Valeurs();
            return true;
        });
    });
}
