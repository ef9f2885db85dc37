/*
 * Builds the event editor dialog and moves its contents between the Qt controls and v_, the form's
 * own copy of the values. The constructor creates the three pages, then Montrer fills them from
 * v_; Lire makes the opposite trip. Handlers that change the values follow one cycle: Lire, a call
 * to a function that works on v_ without touching the controls, then Montrer. Skipping the first
 * step would make Montrer put back older text over what the user has just typed. Ok closes the
 * dialog only when VerifierEditeur returns no refusal, and the caller collects the result through
 * Valeurs.
 */
#include "dialogs/Agenda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

#include "config/Etat.h"
#include "dialogs/OngletGeneral.h"
#include "dialogs/OptionsApplications.h"
#include "dialogs/OptionsControles.h"
#include "dialogs/OptionsFichiers.h"

namespace {

// Takes the bytes as UTF-8, as toStdString in Lire produces them, so an accented text survives the
// round trip and compares equal in Montrer.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Longueur bornée à la frappe et, pour les répertoires, majuscules.
class TSaisieEditeur : public QValidator {
public:
    // The field is also the QObject parent: it owns the validator and destroys it, so the zone_
    // reference needs no other care.
    TSaisieEditeur(QLineEdit& zone, int limite, bool majuscules)
        : QValidator(&zone), zone_(zone), limite_(limite), majuscules_(majuscules) {}
    // Qt passes the text by reference and takes back what is left in it, which is how lower case
    // typed in a directory field turns into capitals. Answering Invalid rather than Intermediate
    // makes the field refuse the keystroke on the spot.
    State validate(QString& texte, int&) const override {
        // Capitals come before the measure because toUpper can lengthen a text: with a limit of 3,
        // "ABß" becomes "ABSS", 4 characters, and is measured as such.
        if (majuscules_) texte = texte.toUpper();
        if (TexteSaisissable(texte, "").size() <= limite_ || texte.size() < zone_.text().size())
            return Acceptable;
        return Invalid;
    }

private:
    QLineEdit& zone_;
    int limite_;
    bool majuscules_;
};

}   // namespace

// The values are copied into v_, so the caller's structure stays as it was whatever the user does
// here. The pages must exist before Montrer runs, since it dereferences their controls without
// testing them.
TAgendaForm::TAgendaForm(TEtat& etat, const TValeursEditeur& valeurs, TCouturesAgenda coutures,
                         QWidget* parent)
    : QDialog(parent), etat_(etat), coutures_(std::move(coutures)), v_(valeurs) {
    // Same limit as CreerBackup gives the two directory fields; it is set on the copy, replacing
    // whatever length the caller had put there.
    v_.LongueurChemins = std::size_t(LimiteChemin(Limite::Repertoire, etat_.P.Usages()));
    setObjectName(QStringLiteral("AgendaForm"));
    setWindowTitle(Q(TitreEditeur));
    // Redimensionnable sur un bureau Linux, de taille fixe sous Windows.
    const bool souple = etat_.P.Usages().BureauLinux;
    // CustomizeWindowHint turns off Qt's default window decorations, so just the title and the
    // close button named here are requested.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint |
                   (souple ? Qt::WindowFlags() : Qt::MSWindowsFixedSizeDialogHint));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setUsesScrollButtons(false);
    // The order of these three calls is a rule: Lire and Montrer convert the tab index straight to
    // and from PageEditeur, and showEvent picks the field to focus by the same index. Moving a tab
    // means changing those places too.
    PageControl->addTab(CreerMessages(), QStringLiteral("&Messages"));
    PageControl->addTab(CreerTaches(), QStringLiteral("&Tâches"));
    PageControl->addTab(CreerBackup(), QStringLiteral("&Backup"));

    OkCmd = new QPushButton(QStringLiteral("Ok"), this);
    OkCmd->setObjectName(QStringLiteral("OkCmd"));
    OkCmd->setToolTip(QStringLiteral("Valide la configuration et retourne à Moniplex"));
    OkCmd->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annuler"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setToolTip(QStringLiteral("Annule les modifications et retourne à Moniplex"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and one that has the focus
    // would then take the Enter key. Turning it off here and on the search buttons leaves Enter to
    // Ok.
    CancelBtn->setAutoDefault(false);
    // Un clic laisse le focus dans la zone, que « Ok » complète lui-même.
    for (QPushButton* b : {OkCmd, CancelBtn}) b->setFocusPolicy(Qt::TabFocus);
    auto* boutons = new QVBoxLayout;
    boutons->addWidget(OkCmd);
    boutons->addWidget(CancelBtn);
    boutons->addStretch(1);
    auto* cadre = new QHBoxLayout(this);
    // Souple : les onglets défilent sur un écran trop petit, les boutons restent.
    if (souple) cadre->addWidget(new TDefilement(PageControl), 1);
    else cadre->addWidget(PageControl, 1);
    cadre->addLayout(boutons);
    // The layout then holds the dialog at its size hint, so it cannot be stretched by hand.
    if (!souple) cadre->setSizeConstraint(QLayout::SetFixedSize);

    connect(OkCmd, &QPushButton::clicked, this, &TAgendaForm::OkCmdClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    Montrer();
    if (souple) resize(TailleSouple(*this));
}

// Every text field of the form comes from here, so the length limit and the input cleaning are
// attached in one place. The parent owns the field, which in turn owns its validator.
QLineEdit* TAgendaForm::Zone(const char* nom, int limite, bool majuscules, QWidget* parent) {
    auto* w = new QLineEdit(parent);
    w->setObjectName(QLatin1String(nom));
    w->setValidator(new TSaisieEditeur(*w, limite, majuscules));
    NettoyerSaisies(*w, "");
    return w;
}

// The page is created without a parent because addTab takes ownership of it; the other page
// builders rely on the same thing.
QWidget* TAgendaForm::CreerMessages() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("MessagesPage"));
    auto* groupe = new QGroupBox(QStringLiteral("Message"), page);
    AvertissementBox = Zone("AvertissementBox", Limite::Message, false, groupe);
    AvertissementBox->setAccessibleName(QStringLiteral("Message"));
    AvertissementBox->setMinimumWidth(AvertissementBox->fontMetrics().averageCharWidth() * 40);
    auto* l = new QVBoxLayout(groupe);
    l->addWidget(AvertissementBox);
    auto* colonne = new QVBoxLayout(page);
    colonne->addWidget(groupe);
    colonne->addStretch(1);
    return page;
}

QWidget* TAgendaForm::CreerTaches() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TachesPage"));
    auto* groupe = new QGroupBox(QStringLiteral("Propriétés de la tâche à lancer"), page);
    auto* grille = new QGridLayout(groupe);
    // Builds one row of the grid, label in column 0 and field in column 1, and returns the field
    // so that the member can keep it. The captures are references to locals, so the lambda must
    // not outlive this method.
    const auto ligne = [&](int rang, const char* libelle, const char* nom, int limite,
                           const char* bulle) {
        auto* l = new QLabel(QString::fromUtf8(libelle), groupe);
        QLineEdit* z = Zone(nom, limite, false, groupe);
        z->setToolTip(QString::fromUtf8(bulle));
        Etiqueter(l, z);
        grille->addWidget(l, rang, 0);
        grille->addWidget(z, rang, 1);
        return z;
    };
    NomTacheBox = ligne(0, "Nom :", "NomTacheBox", Limite::NomTache, "Nom de la tâche à lancer");
    const Usages& u = etat_.P.Usages();
    // The command and the directory are paths, so their limits go through LimiteChemin and depend
    // on the machine's usages; the name and the parameters have fixed limits.
    LigneTacheBox = ligne(1, "Commande :", "LigneTacheBox", LimiteChemin(Limite::LigneTache, u),
                          "Ligne de commande à exécuter");
    ParamTacheBox = ligne(2, "Paramètres :", "ParamTacheBox", Limite::ParamTache,
                          "Paramètres optionnels du programme");
    RepTacheBox = ligne(3, "Répertoire :", "RepTacheBox", LimiteChemin(Limite::RepTache, u),
                        "Répertoire par défaut de l'application");

    auto* mode = new QGroupBox(QStringLiteral("Mode de lancement"), page);
    LancementCombo = new QComboBox(mode);
    LancementCombo->setObjectName(QStringLiteral("LancementCombo"));
    LancementCombo->setToolTip(QStringLiteral("Mode de lancement de la tâche"));
    LancementCombo->setAccessibleName(QStringLiteral("Mode de lancement"));
    // The lines must be in place before Montrer sets the selection: on an empty list,
    // setCurrentIndex would leave the combo at -1.
    for (const std::string& l : v_.LancementCombo.Lignes) LancementCombo->addItem(Q(l));
    auto* lm = new QVBoxLayout(mode);
    lm->addWidget(LancementCombo);
    ParcourirTacheCmd = new QPushButton(QStringLiteral("&Chercher le programme"), page);
    ParcourirTacheCmd->setObjectName(QStringLiteral("ParcourirTacheCmd"));
    ParcourirTacheCmd->setAutoDefault(false);
    connect(ParcourirTacheCmd, &QPushButton::clicked, this, &TAgendaForm::ParcourirTacheCmdClick);

    auto* bas = new QHBoxLayout;
    bas->addWidget(mode);
    bas->addStretch(1);
    // Sur un bureau Linux, ses applications installées à côté du dialogue.
    if (u.BureauLinux) {
        // Created on a Linux desktop only; elsewhere the member stays null and must be tested
        // before use.
        ApplicationsTacheCmd = new QPushButton(QStringLiteral("&Applications du bureau"), page);
        ApplicationsTacheCmd->setObjectName(QStringLiteral("ApplicationsTacheCmd"));
        ApplicationsTacheCmd->setAutoDefault(false);
        connect(ApplicationsTacheCmd, &QPushButton::clicked, this,
                &TAgendaForm::ApplicationsTacheCmdClick);
        bas->addWidget(ApplicationsTacheCmd, 0, Qt::AlignBottom);
    }
    bas->addWidget(ParcourirTacheCmd, 0, Qt::AlignBottom);
    auto* colonne = new QVBoxLayout(page);
    colonne->addWidget(groupe);
    colonne->addLayout(bas);
    colonne->addStretch(1);
    return page;
}

QWidget* TAgendaForm::CreerBackup() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("BackupPage"));
    // Les répertoires passent en majuscules sous Windows, où la casse ne
    // compte pas ; sur une machine à « / », /home deviendrait /HOME, un autre
    // chemin, et la sauvegarde échouerait.
    const bool majuscules = etat_.P.Fichiers().SeparateurChemin() != '/';
    // Makes a titled box with its directory field and returns both: the box goes into the grid,
    // the field into a member. The event filter installed here is what lets eventFilter complete
    // the path when the field loses the focus.
    const auto repertoire = [&](const char* titre, const char* nom) {
        auto* g = new QGroupBox(QString::fromUtf8(titre), page);
        QLineEdit* z = Zone(nom, LimiteChemin(Limite::Repertoire, etat_.P.Usages()), majuscules, g);
        z->setAccessibleName(QString::fromUtf8(titre));
        z->installEventFilter(this);
        auto* l = new QVBoxLayout(g);
        l->addWidget(z);
        return std::make_pair(g, z);
    };
    auto [source, sourceBox] = repertoire("Source", "SourceBox");
    auto [dest, destBox] = repertoire("Destination", "DestBox");
    SourceBox = sourceBox;
    DestBox = destBox;

    auto* fichiers = new QGroupBox(QStringLiteral("Sauvegarder aussi les fichiers"), page);
    const auto caseA = [&](const char* nom, const char* texte) {
        auto* c = new QCheckBox(QString::fromUtf8(texte), fichiers);
        c->setObjectName(QLatin1String(nom));
        return c;
    };
    LectureCheck = caseA("LectureCheck", "Lecture seule");
    ArchiveCheck = caseA("ArchiveCheck", "Archives");
    CacherCheck = caseA("CacherCheck", "Cachés");
    SystemeCheck = caseA("SystemeCheck", "Système");
    auto* lf = new QGridLayout(fichiers);
    lf->addWidget(LectureCheck, 0, 0);
    lf->addWidget(ArchiveCheck, 0, 1);
    lf->addWidget(CacherCheck, 1, 0);
    lf->addWidget(SystemeCheck, 1, 1);

    // Radio buttons exclude each other among those sharing a parent. The parent given here
    // therefore defines the group: choosing Zip clears Rar but leaves Totale alone.
    const auto option = [](const char* nom, const char* texte, QWidget* parent) {
        auto* o = new QRadioButton(QString::fromUtf8(texte), parent);
        o->setObjectName(QLatin1String(nom));
        return o;
    };
    auto* type = new QGroupBox(QStringLiteral("Type de sauvegarde"), page);
    ModifOption = option("ModifOption", "Fichiers modifiés", type);
    TotalOption = option("TotalOption", "Totale", type);
    auto* lt = new QVBoxLayout(type);
    lt->addWidget(ModifOption);
    lt->addWidget(TotalOption);

    auto* compresseur = new QGroupBox(QStringLiteral("Compresseur"), page);
    AucunOption = option("AucunOption", "Aucun", compresseur);
    LhaOption = option("LhaOption", "Lha", compresseur);
    ArjOption = option("ArjOption", "Arj", compresseur);
    ZipOption = option("ZipOption", "Zip", compresseur);
    RarOption = option("RarOption", "Rar", compresseur);
    auto* lc = new QGridLayout(compresseur);
    lc->addWidget(AucunOption, 0, 0);
    // These three arrays run in parallel and must keep the same order. The index plus one serves
    // both as the grid row, row 0 being Aucun, and as the number given to ArchiveurCmdClick: Zip
    // has i = 2, so it sits on row 3 with ZipCmd and passes 3.
    QRadioButton* options[] = {LhaOption, ArjOption, ZipOption, RarOption};
    const char* noms[] = {"LhaCmd", "ArjCmd", "ZipCmd", "RarCmd"};
    // Addresses of the members, so that the loop can store each new button in its own field.
    QPushButton** boutons[] = {&LhaCmd, &ArjCmd, &ZipCmd, &RarCmd};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QStringLiteral("..."), compresseur);
        b->setObjectName(QLatin1String(noms[i]));
        b->setAccessibleName(QStringLiteral("Chercher le programme ") + options[i]->text());
        b->setAutoDefault(false);
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
        lc->addWidget(options[i], i + 1, 0);
        lc->addWidget(b, i + 1, 1);
        *boutons[i] = b;
        // i is captured by value, because the click arrives long after the loop has ended.
        connect(b, &QPushButton::clicked, this, [this, i] { ArchiveurCmdClick(i + 1); });
    }

    auto* grille = new QGridLayout(page);
    grille->addWidget(source, 0, 0, 1, 2);
    grille->addWidget(dest, 1, 0, 1, 2);
    grille->addWidget(fichiers, 2, 0);
    grille->addWidget(type, 3, 0);
    grille->addWidget(compresseur, 2, 1, 2, 1);
    // Row 4 is empty and absorbs the spare height, which keeps the boxes packed at the top.
    grille->setRowStretch(4, 1);
    return page;
}

// Copies every control into v_, including unchecked boxes and options, so no earlier state remains
// there.
void TAgendaForm::Lire() {
    // currentIndex is -1 when there is no current tab; the floor of 0 keeps the conversion to
    // PageEditeur from receiving a negative number.
    v_.Page = PageEditeur(std::max(0, PageControl->currentIndex()));
    const auto zone = [](TZone& z, QLineEdit* w) { z.Texte = w->text().toStdString(); };
    zone(v_.AvertissementBox, AvertissementBox);
    zone(v_.NomTacheBox, NomTacheBox);
    zone(v_.LigneTacheBox, LigneTacheBox);
    zone(v_.ParamTacheBox, ParamTacheBox);
    zone(v_.RepTacheBox, RepTacheBox);
    zone(v_.SourceBox, SourceBox);
    zone(v_.DestBox, DestBox);
    v_.LancementCombo.Selection = LancementCombo->currentIndex();
    v_.LectureCheck.Coche = LectureCheck->isChecked();
    v_.ArchiveCheck.Coche = ArchiveCheck->isChecked();
    v_.CacherCheck.Coche = CacherCheck->isChecked();
    v_.SystemeCheck.Coche = SystemeCheck->isChecked();
    v_.ModifOption.Choisie = ModifOption->isChecked();
    v_.TotalOption.Choisie = TotalOption->isChecked();
    v_.AucunOption.Choisie = AucunOption->isChecked();
    v_.LhaOption.Choisie = LhaOption->isChecked();
    v_.ArjOption.Choisie = ArjOption->isChecked();
    v_.ZipOption.Choisie = ZipOption->isChecked();
    v_.RarOption.Choisie = RarOption->isChecked();
}

void TAgendaForm::Montrer() {
    PageControl->setCurrentIndex(int(v_.Page));
    const auto zone = [](const TZone& z, QLineEdit* w) {
        // setText moves the cursor to the end and drops the undo history, so a field whose text
        // has not changed is left alone. This matters because Montrer runs after each completion,
        // not just at opening.
        if (w->text() != Q(z.Texte)) w->setText(Q(z.Texte));
    };
    zone(v_.AvertissementBox, AvertissementBox);
    zone(v_.NomTacheBox, NomTacheBox);
    zone(v_.LigneTacheBox, LigneTacheBox);
    zone(v_.ParamTacheBox, ParamTacheBox);
    zone(v_.RepTacheBox, RepTacheBox);
    zone(v_.SourceBox, SourceBox);
    zone(v_.DestBox, DestBox);
    LancementCombo->setCurrentIndex(v_.LancementCombo.Selection);
    LectureCheck->setChecked(v_.LectureCheck.Coche);
    ArchiveCheck->setChecked(v_.ArchiveCheck.Coche);
    CacherCheck->setChecked(v_.CacherCheck.Coche);
    SystemeCheck->setChecked(v_.SystemeCheck.Coche);
    // Only the chosen option is set, and Qt unchecks its siblings; asking an exclusive group to
    // uncheck its current button has no effect. If no option of a group is chosen in v_, the
    // display keeps its state; if two were, the later call would win.
    const auto option = [](const TOption& o, QRadioButton* w) {
        if (o.Choisie) w->setChecked(true);
    };
    option(v_.ModifOption, ModifOption);
    option(v_.TotalOption, TotalOption);
    option(v_.AucunOption, AucunOption);
    option(v_.LhaOption, LhaOption);
    option(v_.ArjOption, ArjOption);
    option(v_.ZipOption, ZipOption);
    option(v_.RarOption, RarOption);
}

// The reference points to v_, so it dies with the form and its contents change at the next
// reading. It reflects the controls even after Annuler: the caller has to look at the dialog's
// result before using it.
const TValeursEditeur& TAgendaForm::Valeurs() {
    Lire();
    return v_;
}

char TAgendaForm::Separateur() { return etat_.P.Fichiers().SeparateurChemin(); }

// The returned function holds this form, as does the file dialog's parent argument, so it must be
// used while the form is alive. The hook is tested at each request, with Qt's dialog as the
// fallback.
ChoixFichier TAgendaForm::Choix() {
    return [this](const TDemandeFichier& demande) {
        return coutures_.ChercherFichier ? coutures_.ChercherFichier(demande, this)
                                         : ChercherFichierQt(demande, this);
    };
}

bool TAgendaForm::eventFilter(QObject* objet, QEvent* e) {
    // Quittée pour de bon seulement : pas quand un menu ou une autre
    // fenêtre prend le clavier, la zone l'ayant encore au retour.
    if (e->type() == QEvent::FocusOut && (objet == SourceBox || objet == DestBox) &&
        RaisonUtilisateur(static_cast<QFocusEvent*>(e)->reason())) {
        Lire();
        // Only the field being left is completed, although Lire and Montrer handle the whole form.
        BoxExit(objet == SourceBox ? v_.SourceBox : v_.DestBox, Separateur());
        Montrer();
    }
    // The event goes on to the base class, so the field still processes its own loss of focus.
    return QDialog::eventFilter(objet, e);
}

void TAgendaForm::OkCmdClick() {
    // La zone au focus d'abord, comme quittée (Entrée comprise).
    Lire();
    // A mouse click on Ok does not take the focus, so the directory field still has it and has not
    // been through eventFilter. When Ok is reached with Tab, the filter has already done the work
    // and neither branch applies.
    QWidget* zone = focusWidget();
    if (zone == SourceBox) BoxExit(v_.SourceBox, Separateur());
    else if (zone == DestBox) BoxExit(v_.DestBox, Separateur());
    Montrer();
    // A refusal leaves the dialog open, with the completed paths already displayed, so the user
    // can correct them and try again.
    if (const char* refus = VerifierEditeur(v_)) {
        AvertirOptions(etat_, refus);
        return;
    }
    accept();
}

void TAgendaForm::ParcourirTacheCmdClick() {
    Lire();
    // The leading :: selects the free function; without it the name would resolve to this method,
    // which takes no arguments.
    const char* refus = ::ParcourirTacheCmdClick(v_, Choix(), Separateur(), etat_.P.Usages());
    // Shown before the warning, so that the message appears over fields that match v_, even on a
    // refusal.
    Montrer();
    if (refus) AvertirOptions(etat_, refus);
}

void TAgendaForm::ApplicationsTacheCmdClick() {
    const std::optional<TApplicationChoisie> a = ChoisirApplication(this);
    if (!a) return;
    // Read after the choice, so cancelling it touches nothing, and before the values are filled
    // in, so that Montrer keeps the other fields as typed.
    Lire();
    ApplicationTacheChoisie(v_, a->Programme, a->Parametres, a->Nom, a->Repertoire,
                            etat_.P.Usages());
    Montrer();
}

// Takes 1 to 4, in the order of the buttons. The call receives etat_.Config and not v_, so there
// is no Lire or Montrer around it and the chosen program is not part of what Valeurs returns.
void TAgendaForm::ArchiveurCmdClick(int archiveur) {
    if (const char* refus = ::ArchiveurCmdClick(etat_.Config, archiveur, Choix(), Separateur(),
                                                etat_.P.Usages()))
        AvertirOptions(etat_, refus);
}

void TAgendaForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Le clavier dans la première zone de la page montrée.
    QWidget* premiere[] = {AvertissementBox, NomTacheBox, SourceBox};
    // One entry per tab, in tab order; the clamp sends an index of -1 to the first field instead
    // of reading outside the array.
    premiere[std::clamp(PageControl->currentIndex(), 0, 2)]->setFocus(Qt::OtherFocusReason);
    CentrerSurEcran(*this);
}
