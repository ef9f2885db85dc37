/*
 * Lets the user pick an installed desktop application and turns the choice into a name, program,
 * parameters, directory and image. ChoisirApplication runs the whole chain: the .desktop files are
 * read, shown in a modal dialog, and the chosen entry is converted. The dialog owns the entries
 * and each row stores its index in that vector, so the vector must not be reordered once the list
 * is filled. Cancelling gives an empty result.
 */
#include "dialogs/OptionsApplications.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <cstdlib>

#include "dialogs/OptionsControles.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Une entrée trop grande pour en être une n'est pas lue en entier.
constexpr qint64 TailleEntreeMax = 1 << 20;

// An absolute path counts only if it names an existing file, otherwise the icon is null. Anything
// else is taken as a theme name: "/opt/a.png" is loaded as a file, "firefox" is looked up in the
// theme.
QIcon IconeDe(const TEntreeBureau& e) {
    const QString icone = Q(e.Icone);
    if (icone.isEmpty()) return {};
    if (QFileInfo(icone).isAbsolute()) return QFileInfo(icone).isFile() ? QIcon(icone) : QIcon();
    return QIcon::fromTheme(icone);
}

}   // namespace

// Collects the entries folder by folder, subfolders included, and leaves the final choice to
// EntreesMontrees. Under a folder /usr/share/applications, the file kde/foo.desktop gets the Id
// "kde-foo.desktop". The same Id found in two folders is passed on twice, in folder order.
std::vector<TEntreeBureau> ApplicationsInstallees() {
    std::vector<TEntreeBureau> lues;
    for (const std::string& dossier : DossiersApplications(
             std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), std::getenv("XDG_DATA_DIRS"))) {
        const QString racine = Q(dossier);
        QDirIterator it(racine, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString chemin = it.next();
            QFile f(chemin);
            // A file that cannot be opened or parsed is skipped without stopping the scan.
            if (!f.open(QIODevice::ReadOnly)) continue;
            // Reads at most 1,048,576 bytes; a longer file is cut there and its beginning is still
            // parsed.
            const QByteArray texte = f.read(TailleEntreeMax);
            std::optional<TEntreeBureau> e = AnalyserEntreeBureau(texte.toStdString());
            if (!e) continue;
            // L'identifiant : le chemin sous applications/, « / » devenu « - ».
            e->Id = QDir(racine)
                        .relativeFilePath(chemin)
                        .replace(QLatin1Char('/'), QLatin1Char('-'))
                        .toStdString();
            // The full path is kept because ApplicationChoisie later uses it as the image.
            e->Fichier = chemin.toStdString();
            lues.push_back(std::move(*e));
        }
    }
    return EntreesMontrees(std::move(lues));
}

// Needs at least one word in Commande, since front() on an empty vector is undefined. With "gedit"
// found at /usr/bin/gedit and no Repertoire, Programme becomes "/usr/bin/gedit" and Repertoire
// "/usr/bin/".
TApplicationChoisie ApplicationChoisie(const TEntreeBureau& e) {
    TApplicationChoisie a;
    a.Nom = e.Nom;
    QString programme = Q(e.Commande.front());
    // Just a bare name is searched in PATH; if it is not found, it stays as written.
    if (!programme.contains(QLatin1Char('/'))) {
        const QString trouve = QStandardPaths::findExecutable(programme);
        if (!trouve.isEmpty()) programme = trouve;
    }
    a.Programme = programme.toStdString();
    a.Parametres = LigneDeMots(e.Commande, 1);
    QString repertoire = Q(e.Repertoire);
    // The slash test matters: for a bare name, absolutePath() would give this process's current
    // directory.
    if (repertoire.isEmpty() && programme.contains(QLatin1Char('/')))
        repertoire = QFileInfo(programme).absolutePath();
    if (!repertoire.isEmpty() && !repertoire.endsWith(QLatin1Char('/')))
        repertoire += QLatin1Char('/');
    a.Repertoire = repertoire.toStdString();
    a.Image = e.Fichier;
    return a;
}

TApplicationsForm::TApplicationsForm(std::vector<TEntreeBureau> entrees, QWidget* parent)
    : QDialog(parent), entrees_(std::move(entrees)) {
    setObjectName(QStringLiteral("ApplicationsForm"));
    setWindowTitle(QStringLiteral("Applications du bureau"));
    FiltreBox = new QLineEdit(this);
    FiltreBox->setObjectName(QStringLiteral("FiltreBox"));
    FiltreBox->setClearButtonEnabled(true);
    FiltreBox->setPlaceholderText(QStringLiteral("Nom de l'application"));
    auto* libelle = new QLabel(QStringLiteral("&Chercher :"), this);
    Etiqueter(libelle, FiltreBox);
    ApplicationsList = new QListWidget(this);
    ApplicationsList->setObjectName(QStringLiteral("ApplicationsList"));
    ApplicationsList->setAccessibleName(QStringLiteral("Applications"));
    ApplicationsList->setIconSize(QSize(24, 24));
    for (std::size_t i = 0; i < entrees_.size(); ++i) {
        auto* ligne = new QListWidgetItem(IconeDe(entrees_[i]), Q(entrees_[i].Nom),
                                          ApplicationsList);
        // The index ties the row to its entry, whatever its text or visibility.
        ligne->setData(Qt::UserRole, int(i));
        ligne->setToolTip(Q(LigneDeMots(entrees_[i].Commande)));
    }
    if (ApplicationsList->count() > 0) ApplicationsList->setCurrentRow(0);
    OkCmd = new QPushButton(QStringLiteral("Ok"), this);
    OkCmd->setObjectName(QStringLiteral("OkCmd"));
    // Enter typed in the filter box therefore triggers Ok.
    OkCmd->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annuler"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);

    auto* haut = new QHBoxLayout;
    haut->addWidget(libelle);
    haut->addWidget(FiltreBox, 1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(OkCmd);
    boutons->addWidget(CancelBtn);
    auto* cadre = new QVBoxLayout(this);
    cadre->addLayout(haut);
    cadre->addWidget(ApplicationsList, 1);
    cadre->addLayout(boutons);
    resize(fontMetrics().averageCharWidth() * 50, fontMetrics().height() * 25);

    connect(FiltreBox, &QLineEdit::textChanged, this, &TApplicationsForm::Filtrer);
    connect(ApplicationsList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // Ok closes the dialog only if a visible row is current.
    connect(OkCmd, &QPushButton::clicked, this, [this] {
        if (Choisie()) accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Hides the rows whose name lacks the typed text, ignoring case and outer spaces; an empty filter
// shows them all. Rows are hidden rather than removed, so their stored indexes stay valid.
void TApplicationsForm::Filtrer() {
    const QString cherche = FiltreBox->text().trimmed();
    QListWidgetItem* premiere = nullptr;
    for (int i = 0; i < ApplicationsList->count(); ++i) {
        QListWidgetItem* ligne = ApplicationsList->item(i);
        const bool montree = ligne->text().contains(cherche, Qt::CaseInsensitive);
        ligne->setHidden(!montree);
        if (montree && !premiere) premiere = ligne;
    }
    QListWidgetItem* courante = ApplicationsList->currentItem();
    // A current row that is still visible is kept, otherwise the first visible one replaces it.
    // With no match premiere is null, and Choisie then returns nothing.
    if (!courante || courante->isHidden()) ApplicationsList->setCurrentItem(premiere);
}

// Returns a copy of the entry, which stays valid after the dialog is gone. A hidden current row
// counts as no choice.
std::optional<TEntreeBureau> TApplicationsForm::Choisie() const {
    const QListWidgetItem* ligne = ApplicationsList->currentItem();
    if (!ligne || ligne->isHidden()) return std::nullopt;
    return entrees_[std::size_t(ligne->data(Qt::UserRole).toInt())];
}

std::optional<TApplicationChoisie> ChoisirApplication(QWidget* parent) {
    TApplicationsForm choix(ApplicationsInstallees(), parent);
    if (choix.exec() != QDialog::Accepted) return std::nullopt;
    const std::optional<TEntreeBureau> e = choix.Choisie();
    if (!e) return std::nullopt;
    return ApplicationChoisie(*e);
}
