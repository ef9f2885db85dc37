/*
 * Keeps the option controls and the core values in d_.C in step, in both directions. Controls are
 * registered in link tables with the value they stand for; Lire copies controls to values, Montrer
 * copies values to controls, and Agir runs a core handler between the two. A typed zone is checked
 * by Completer when the user leaves it, which eventFilter detects, and once more when Valider
 * accepts the dialog. The tabs must be built before CreerOptions receives d_ and Montrer first
 * shows it. Once fermeture_ is set, late events and queued calls do nothing, and FermerOptions
 * runs a single time, from done or from the destructor.
 */
#include "dialogs/Options.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "config/ApparenceQt.h"
#include "config/Etat.h"
#include "dialogs/OngletAfficher.h"
#include "dialogs/OngletFontes.h"
#include "dialogs/OngletGeneral.h"
#include "dialogs/OptionsControles.h"
#include "socle/Vues.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Liste d'un dialogue souple : la taille voulue suit ses lignes (quelques
// lignes de haut), au lieu des 256 x 192 pixels de Qt qui laissaient
// l'onglet de l'agenda deux fois trop large.
class TListeAjustee : public QListWidget {
public:
    using QListWidget::QListWidget;
    // Only the first line is measured for the height, while the width comes from the column hint
    // held between 6 and 36 average characters. With 7-pixel characters, a hint of 400 is cut to
    // 252, and an empty list asks for 168.
    QSize sizeHint() const override {
        const QFontMetrics m = fontMetrics();
        const int caractere = m.averageCharWidth();
        const int ligne = count() > 0 ? std::max(sizeHintForRow(0), m.height()) : m.height() + 2;
        const int largeur = count() > 0
                                ? std::clamp(sizeHintForColumn(0), 6 * caractere, 36 * caractere)
                                : 24 * caractere;
        const int cadre = 2 * frameWidth();
        // Room for the scroll bar is reserved even when it is hidden. The height stays between 6
        // and 10 lines: an empty list still takes 6, a list of 30 takes 10 and scrolls.
        return {largeur + verticalScrollBar()->sizeHint().width() + cadre + caractere,
                ligne * std::clamp(count(), 6, 10) + cadre};
    }
};

// Refills the list only when a line differs, so a refresh that changes nothing leaves the scroll
// position alone. Equal counts are required before texts are compared, which keeps the index valid
// on both sides.
void MontrerLignes(QListWidget* w, const TListe& l) {
    bool memes = w->count() == int(l.Lignes.size());
    for (int i = 0; memes && i < w->count(); ++i)
        memes = w->item(i)->text() == Q(l.Lignes[std::size_t(i)]);
    if (!memes) {
        w->clear();
        for (const std::string& ligne : l.Lignes) w->addItem(Q(ligne));
        // The wanted size of TListeAjustee depends on its lines, so the layout must be told to ask
        // for it again.
        w->updateGeometry();
    }
    // Selection and current row are separate in Qt: both are cleared, so that no line keeps the
    // keyboard mark. Otherwise Selection must be the index of an existing line, since item() gives
    // null outside the list.
    if (!l.ASelection()) {
        w->clearSelection();
        w->setCurrentRow(-1);
    } else if (!w->item(l.Selection)->isSelected()) {
        w->setCurrentRow(l.Selection);
    }
    w->setEnabled(l.Actif);
}

}   // namespace

TCouturesOptions CouturesBureau() {
    TCouturesOptions c;
    c.ChoisirCouleur = [](TCouleur initiale, QWidget* parent) {
        const QColor q = QColorDialog::getColor(CouleurQt(initiale), parent,
                                                QStringLiteral("Couleur"));
        // getColor returns an invalid colour on cancel; handing back the initial one lets the
        // caller use the result without a test.
        return q.isValid() ? CouleurWindows(q) : initiale;
    };
    c.Polices = [] {
        // Une famille qu'ont plusieurs fonderies revient en « Nom [fonderie] » :
        // seul son nom compte (le tri ôte les doublons).
        std::vector<std::string> noms;
        for (const QString& f : QFontDatabase::families()) {
            if (QFontDatabase::isPrivateFamily(f)) continue;
            // In "Courier [abc]" the bracket is found at 7 and left(7) gives "Courier". A name
            // without a bracket gives -1 and is kept whole.
            const qsizetype crochet = f.indexOf(QLatin1String(" ["));
            noms.push_back((crochet > 0 ? f.left(crochet) : f).toStdString());
        }
        return noms;
    };
    return c;
}

// etat is kept by reference and used up to the destructor, so it must outlive the dialog.
TOptionsForm::TOptionsForm(TEtat& etat, TCouturesOptions coutures, QWidget* parent)
    : QDialog(parent),
      etat_(etat),
      coutures_(std::move(coutures)),
      souple_(etat.P.Usages().BureauLinux) {
    setObjectName(QStringLiteral("OptionsForm"));
    // Une case de fermeture, aucun autre bouton ; de taille fixe sous
    // Windows, redimensionnable sur un bureau Linux.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint |
                   (souple_ ? Qt::WindowFlags() : Qt::MSWindowsFixedSizeDialogHint));
    CreerCadre();

    // An empty Polices hook is allowed and gives an empty list of families; calling it untested
    // would throw.
    CreerOptions(d_, etat_, coutures_.Polices ? coutures_.Polices() : std::vector<std::string>{});
    // The icons tab is built with the others and taken away here, because its flag is read only
    // once CreerOptions has been given d_.
    if (!d_.C.OngletIcones) OterOngletIcones();
    Montrer();
    PageControl->setCurrentIndex(0);
    if (souple_) resize(TailleSouple(*this));
}

TOptionsForm::~TOptionsForm() {
    // Détruit sans être fermé : les copies de travail partent quand même.
    if (!fermeture_) {
        // Set before FermerOptions, so that an event arriving during the destruction is not
        // handled as user input.
        fermeture_ = true;
        FermerOptions(d_, etat_);
    }
}

// The tabs come first: the event filters installed at the end need the zones the tab builders
// create, whose pointers start out null.
void TOptionsForm::CreerCadre() {
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setUsesScrollButtons(false);
    PageControl->addTab(CreerAfficher(), QStringLiteral("&Afficher"));
    PageControl->addTab(CreerGeneral(), QStringLiteral("&Général"));
    PageControl->addTab(CreerFontes(), QStringLiteral("&Fontes"));
    PageControl->addTab(CreerMessages(), QStringLiteral("&Messages"));
    PageControl->addTab(CreerAgenda(), QStringLiteral("Agen&da"));
    PageControl->addTab(CreerIcones(), QStringLiteral("&Icones"));

    const auto bouton = [this](const char* nom, const QString& texte, const QString& bulle) {
        auto* b = new QPushButton(texte, this);
        b->setObjectName(QLatin1String(nom));
        if (!bulle.isEmpty()) b->setToolTip(bulle);
        // Un clic ne prend pas le focus : la zone qui l'a est complétée
        // par le bouton lui-même, une seule fois.
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    OkCmd = bouton("OkCmd", QStringLiteral("Ok"),
                   QStringLiteral("Valide la configuration et retourne à Moniplex"));
    SauverCmd = bouton("SauverCmd", QStringLiteral("Sauver"),
                       QStringLiteral("Sauve la configuration et retourne à Moniplex"));
    CancelBtn = bouton("CancelBtn", QStringLiteral("Annuler"),
                       QStringLiteral("Annule les modifications et retourne à Moniplex"));
    AideCmd = bouton("AideCmd", QStringLiteral("Aide"), QString());
    AProposCmd = bouton("AProposCmd", QStringLiteral("A propos"), QString());
    OkCmd->setDefault(true);
    // A button in a QDialog is autoDefault and would take the Enter key when focused. Turned off
    // here, Enter goes to OkCmd whichever of these four has the focus.
    for (QPushButton* b : {SauverCmd, CancelBtn, AideCmd, AProposCmd}) b->setAutoDefault(false);

    auto* boutons = new QVBoxLayout;
    for (QPushButton* b : {OkCmd, SauverCmd, CancelBtn, AideCmd, AProposCmd}) boutons->addWidget(b);
    boutons->addStretch(1);
    auto* cadre = new QHBoxLayout(this);
    if (souple_) {
        // Les onglets défilent sur un écran trop petit ; les boutons, hors
        // de la zone, restent toujours visibles.
        defilement_ = new TDefilement(PageControl);
        cadre->addWidget(defilement_, 1);
    } else {
        cadre->addWidget(PageControl, 1);
    }
    cadre->addLayout(boutons);
    // Taille fixe, mais celle que demandent les contrôles : la boîte reste
    // entière à toute échelle et avec une fonte plus grande.
    if (!souple_) cadre->setSizeConstraint(QLayout::SetFixedSize);

    connect(OkCmd, &QPushButton::clicked, this, [this] { Valider(OptionsOk); });
    connect(SauverCmd, &QPushButton::clicked, this, [this] { Valider(OptionsSauver); });
    // reject ends in done, as do the close box and the Escape key, so cancelling goes through the
    // same closing path as the other buttons.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(AideCmd, &QPushButton::clicked, this,
            [this] { AideCmdClick(etat_, PageControl->currentIndex()); });
    connect(AProposCmd, &QPushButton::clicked, this, [this] { AProposCmdClick(etat_); });

    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget* w :
         {static_cast<QWidget*>(HorizontalBox), static_cast<QWidget*>(VerticalBox),
          static_cast<QWidget*>(RafraichissementBox), static_cast<QWidget*>(NiceAvertissementBox),
          static_cast<QWidget*>(DisqueBox), static_cast<QWidget*>(ChaineDateBox),
          static_cast<QWidget*>(ChaineHeureBox), static_cast<QWidget*>(RepeterOption)})
        w->installEventFilter(this);
}

QCheckBox* TOptionsForm::Case(const char* nom, const QString& texte, TCase TValeursOptions::*valeur,
                              QWidget* parent) {
    return Case(nom, texte, d_.C.*valeur, parent);
}

// The address of the value is stored, not a copy. No signal is connected here: a tick reaches the
// value at the next Lire.
QCheckBox* TOptionsForm::Case(const char* nom, const QString& texte, TCase& valeur,
                              QWidget* parent) {
    auto* w = new QCheckBox(texte, parent);
    w->setObjectName(QLatin1String(nom));
    cases_.push_back({w, &valeur});
    return w;
}

QRadioButton* TOptionsForm::Option(const char* nom, const QString& texte,
                                   TOption TValeursOptions::*valeur, QWidget* parent) {
    auto* w = new QRadioButton(texte, parent);
    w->setObjectName(QLatin1String(nom));
    options_.push_back({w, valeur});
    // Changing option emits toggled for the one left and for the one chosen; acting only on the
    // checked one gives a single refresh per choice.
    connect(w, &QRadioButton::toggled, this, [this](bool coche) {
        if (coche) Agir({});
    });
    return w;
}

TZoneSaisie* TOptionsForm::Zone(const char* nom, int limite, const std::string& autorises,
                                TZone TValeursOptions::*valeur, QWidget* parent) {
    auto* w = new TZoneSaisie(QLatin1String(nom), limite, autorises, parent);
    zones_.push_back({w, valeur});
    // textEdited comes from the user's typing and not from setText, so Montrer never marks a zone
    // as modified. Each zone is queued once, however many keys are typed.
    connect(w, &QLineEdit::textEdited, this, [this, w] {
        if (std::find(aVerifier_.begin(), aVerifier_.end(), w) == aVerifier_.end())
            aVerifier_.push_back(w);
        Agir({});
    });
    return w;
}

QListWidget* TOptionsForm::Liste(const char* nom, TListe TValeursOptions::*valeur,
                                 QWidget* parent) {
    auto* w = souple_ ? new TListeAjustee(parent) : new QListWidget(parent);
    w->setObjectName(QLatin1String(nom));
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    listes_.push_back({w, valeur});
    return w;
}

// Overwrites the values with what the controls show, so a value changed by the core must pass
// through Montrer before the next Lire, or the change is lost. No selection is stored as -1, for
// lists and combo boxes alike.
void TOptionsForm::Lire() {
    TValeursOptions& c = d_.C;
    for (const LienCase& l : cases_) l.V->Coche = l.W->isChecked();
    for (const LienOption& l : options_) (c.*l.V).Choisie = l.W->isChecked();
    for (const LienZone& l : zones_) (c.*l.V).Texte = l.W->text().toStdString();
    for (const LienListe& l : listes_) {
        const QList<QListWidgetItem*> choisies = l.W->selectedItems();
        (c.*l.V).Selection = choisies.isEmpty() ? -1 : l.W->row(choisies.front());
    }
    c.DriveBox.Selection = DriveBox->currentIndex();
    c.EspaceDisqueCombo.Selection = EspaceDisqueCombo->currentIndex();
}

void TOptionsForm::Montrer() {
    const TValeursOptions& c = d_.C;
    // The blockers live until the function returns. Without them, setChecked would emit toggled,
    // which calls Agir, which would call Montrer again in the middle of the refresh.
    std::vector<std::unique_ptr<QSignalBlocker>> bloques;
    const auto bloquer = [&bloques](QObject* o) {
        bloques.push_back(std::make_unique<QSignalBlocker>(o));
    };
    for (const LienCase& l : cases_) bloquer(l.W);
    for (const LienOption& l : options_) bloquer(l.W);
    for (const LienZone& l : zones_) bloquer(l.W);
    for (const LienListe& l : listes_) bloquer(l.W);
    bloquer(DriveBox);

    setWindowTitle(Q(c.Titre));
    for (const LienCase& l : cases_) {
        l.W->setChecked(l.V->Coche);
        l.W->setEnabled(l.V->Actif);
    }
    // Chaque groupe a toujours une option choisie : la cocher défait les autres.
    for (const LienOption& l : options_) {
        if ((c.*l.V).Choisie && !l.W->isChecked()) l.W->setChecked(true);
        l.W->setEnabled((c.*l.V).Actif);
    }
    for (const LienZone& l : zones_) {
        const QString t = Q((c.*l.V).Texte);
        // setText moves the cursor to the end. As this runs after each key typed, an unchanged
        // text is left alone so that typing in the middle of a zone stays possible.
        if (l.W->text() != t) l.W->setText(t);
        l.W->setEnabled((c.*l.V).Actif);
    }
    for (const LienListe& l : listes_) MontrerLignes(l.W, c.*l.V);

    if (DriveBox->count() != int(c.DriveBox.Lignes.size())) {
        DriveBox->clear();
        for (const std::string& ligne : c.DriveBox.Lignes) DriveBox->addItem(Q(ligne));
    }
    DriveBox->setCurrentIndex(c.DriveBox.Selection);
    DriveBox->setEnabled(c.DriveBox.Actif);

    Shape1->DefinirCouleur(CouleurQt(c.Shape1));
    Shape2->DefinirCouleur(CouleurQt(c.Shape2));
    Shape3->DefinirCouleur(CouleurQt(c.Shape3));
    Shape4->DefinirCouleur(CouleurQt(c.Shape4));
    FontPanel->setFont(FonteQt(c.Exemple));
    Jauge49Label->DefinirCouleurs(CouleurQt(c.CouleurExemplesJauge), CouleurQt(c.Jauge49Couleur));
    Jauge51Label->DefinirCouleurs(CouleurQt(c.CouleurExemplesJauge), CouleurQt(c.Jauge51Couleur));
    MontrerOngletIcones();
    MontrerMessagesAgenda();
}

// Reading first gives the handler what the user sees; showing afterwards displays what it changed.
// An empty handler is allowed and only refreshes the controls.
void TOptionsForm::Agir(const std::function<void()>& gestionnaire) {
    if (fermeture_) return;
    Lire();
    if (gestionnaire) gestionnaire();
    Montrer();
}

bool TOptionsForm::Completer(QWidget* zone, Sortie sortie) {
    // Removed before the check, whatever its result: this is what lets the loop in Valider come to
    // an end.
    aVerifier_.erase(std::remove(aVerifier_.begin(), aVerifier_.end(), zone), aVerifier_.end());
    Lire();
    const char* message = nullptr;
    std::string refus;   // refus des onglets « Messages » et « Agenda »
    TValeursOptions& c = d_.C;
    // Only the branches that set message can refuse. DisqueBox, NiceAvertissementBox and the icon
    // zones are completed by their handler and then accepted.
    if (zone == HorizontalBox) message = VerifierEspacement(c.HorizontalBox);
    else if (zone == VerticalBox) message = VerifierEspacement(c.VerticalBox);
    else if (zone == RafraichissementBox) message = VerifierRafraichissement(c.RafraichissementBox);
    else if (zone == NiceAvertissementBox) NiceAvertissementBoxExit(c);
    else if (zone == DisqueBox) DisqueBoxExit(c);
    else if (zone == SeuilBox || zone == EvenementHeureBox || zone == EvenementRepeterBox) {
        refus = CompleterMessagesAgenda(zone);
        if (!refus.empty()) message = refus.c_str();
    } else CompleterIcone(zone);
    // Shown before any message, so the user already sees the text as the check left it.
    Montrer();
    if (!message) return true;
    if (sortie == Sortie::FocusPerdu) {
        // Un changement d'onglet est en cours : le faire suivre d'un autre.
        QMetaObject::invokeMethod(
            this,
            [this, zone] {
                if (!fermeture_) Refocaliser(zone);
            },
            Qt::QueuedConnection);
    } else {
        Refocaliser(zone);
    }
    // La boîte fermée, le dialogue reprend le clavier, dans la zone.
    const auto avertir = [this, zone, texte = std::string(message)] {
        if (fermeture_) return;
        AvertirOptions(etat_, texte.c_str());
        if (fermeture_) return;
        activateWindow();
        Refocaliser(zone);
    };
    // For a lost focus, the return to the zone was queued earlier and therefore runs before this
    // message.
    if (sortie == Sortie::Bouton) avertir();
    else QMetaObject::invokeMethod(this, avertir, Qt::QueuedConnection);
    return false;
}

// Climbs from the zone to the page that PageControl knows and selects it first, since a zone on a
// hidden page cannot take the focus. The flag keeps eventFilter from checking the control that
// loses the focus in this move.
void TOptionsForm::Refocaliser(QWidget* zone) {
    refocalisation_ = true;
    for (QWidget* p = zone; p; p = p->parentWidget()) {
        const int i = PageControl->indexOf(p);
        if (i >= 0) {
            PageControl->setCurrentIndex(i);
            break;
        }
    }
    zone->setFocus(Qt::OtherFocusReason);
    if (defilement_) defilement_->ensureWidgetVisible(zone);
    refocalisation_ = false;
}

bool TOptionsForm::eventFilter(QObject* objet, QEvent* e) {
    QWidget* w = qobject_cast<QWidget*>(objet);
    if (fermeture_ || !w) return QDialog::eventFilter(objet, e);
    if (e->type() == QEvent::MouseButtonRelease && w == choixAuRelachement_.first) {
        const int n = choixAuRelachement_.second;
        choixAuRelachement_ = {nullptr, 0};
        // Après le relâchement de la zone elle-même.
        QMetaObject::invokeMethod(
            this,
            [this, zone = static_cast<TZoneSaisie*>(w), n] {
                if (!fermeture_ && zone->hasFocus()) zone->setSelection(0, n);
            },
            Qt::QueuedConnection);
        return QDialog::eventFilter(objet, e);
    }
    if (e->type() == QEvent::FocusOut) {
        // Leaving the zone before the button is released drops the pending selection, which would
        // otherwise apply to a later click.
        if (w == choixAuRelachement_.first) choixAuRelachement_ = {nullptr, 0};
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // The controls listed here have no check on exit. Focus is used when another control has
        // received the focus and the zone is still visible; with no focused widget or a hidden
        // zone, FocusPerdu delays the return to it.
        if (!refocalisation_ && RaisonUtilisateur(reason) && w != ChaineDateBox &&
            w != ChaineHeureBox && w != RepeterOption && w != LancementOption && w != HeureOption &&
            w != RepeterHeureOption)
            Completer(w, QApplication::focusWidget() && w->isVisible() ? Sortie::Focus
                                                                       : Sortie::FocusPerdu);
    } else if (e->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (RaisonUtilisateur(reason) && !refocalisation_ &&
            (w == LancementOption || w == HeureOption || w == RepeterHeureOption ||
             w == EvenementHeureBox || w == EvenementRepeterBox)) {
            EntrerMessagesAgenda(w, reason);
        } else if (w == NiceAvertissementBox && RaisonUtilisateur(reason)) {
            Agir([this] { NiceAvertissementBoxEnter(d_.C); });
        } else if (w == RepeterOption && RaisonUtilisateur(reason) &&
                   reason != Qt::BacktabFocusReason) {
            // Entrer dans l'option mène à sa zone ; en arrière, on la
            // traverse, pour que le clavier ne reste pas pris.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!fermeture_ && RepeterOption->hasFocus())
                        NiceAvertissementBox->setFocus(Qt::TabFocusReason);
                },
                Qt::QueuedConnection);
        }
    } else if (e->type() == QEvent::KeyPress && (w == ChaineDateBox || w == ChaineHeureBox) &&
               static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
        etat_.IU.Aide(RubriqueFormats);
        // The key is consumed, so neither the zone nor the dialog handles F1 a second time.
        return true;
    }
    return QDialog::eventFilter(objet, e);
}

// Checks in three passes: the focused zone, the modified zones, then the enabled spacings. The
// first refusal has already shown its message, and returning there leaves the dialog open with
// nothing applied.
void TOptionsForm::Valider(int resultat) {
    if (fermeture_) return;
    // La zone qui a le focus, comme si on la quittait : une valeur
    // refusée garde le dialogue ouvert.
    QWidget* zone = focusWidget();
    // focusWidget() gives the control the dialog remembers, even when its window is not active. If
    // a button was reached with Tab, no zone matches and this pass does nothing.
    for (const LienZone& l : zones_)
        if (l.W == zone && !Completer(zone, Sortie::Bouton)) return;
    // Each call removes the front zone. With two zones queued and the second refused, the list is
    // empty on return, but the refused zone has regained the focus, so the pass above checks it on
    // the next try.
    while (!aVerifier_.empty())
        if (!Completer(aVerifier_.front(), Sortie::Bouton)) return;
    // Un espacement coché est appliqué : il passe la vérification de la
    // sortie, même jamais touché (celui du bureau, montré en cochant).
    for (TZoneSaisie* espacement : {HorizontalBox, VerticalBox})
        if (espacement->isEnabled() && !Completer(espacement, Sortie::Bouton)) return;
    // Picks up controls that send nothing by themselves, such as the check boxes, before the
    // values are applied.
    Lire();
    if (resultat == OptionsSauver) SauverCmdClick(d_, etat_);
    else OKCmdClick(d_, etat_);
    Montrer();
    // Comes after the values are applied, because done calls FermerOptions on the same d_.
    done(resultat);
}

// The flag makes a second call harmless and is set before QDialog::done, whose hiding of the
// window moves the focus and would otherwise start a zone check.
void TOptionsForm::done(int resultat) {
    if (fermeture_) return;
    fermeture_ = true;
    FermerOptions(d_, etat_);
    QDialog::done(resultat);
}

void TOptionsForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // QDialog may place the window itself in its own showEvent, so the centring comes after it to
    // have the last word.
    CentrerSurEcran(*this);
}
