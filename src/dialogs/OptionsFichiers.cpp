/*
 * Builds Qt's own file-open dialog from a request and runs it modally. A pipe-separated filter
 * string becomes a list of Qt name filters, DialogueFichiers sets up the dialog with them, and
 * ChercherFichierQt executes that dialog and hands back the chosen path. When the request
 * designates one filter as based on permissions, a proxy model placed over the dialog's file
 * system model decides which rows are shown.
 */
#include "dialogs/OptionsFichiers.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Un filtre de noms ne sait pas choisir par permission : les lignes des
// fichiers non exécutables tombent ici, les répertoires restent.
class TFiltreExecutables : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void Activer(bool actif) {
        // invalidateFilter makes the view evaluate its rows again through filterAcceptsRow, so an
        // unchanged state skips that work.
        if (actif == actif_) return;
        actif_ = actif;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int ligne, const QModelIndex& parent) const override {
        if (!actif_) return true;
        const auto* modele = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Without a QFileSystemModel as source there is no permission to read, so the row stays
        // visible.
        if (!modele) return true;
        const QModelIndex i = modele->index(ligne, 0, parent);
        if (modele->isDir(i)) return true;
        return modele->fileInfo(i).isExecutable();
    }

private:
    bool actif_ = false;
};

}   // namespace

QStringList FiltresQt(const std::string& filtre) {
    const QStringList parties = Q(filtre).split(QLatin1Char('|'));
    QStringList filtres;
    // Labels sit at even positions and patterns at odd ones; a last label without patterns is
    // dropped. "A|*.x;*.y|B" gives the single filter "A (*.x *.y)".
    for (qsizetype i = 0; i + 1 < parties.size(); i += 2) {
        QString motifs = parties[i + 1];
        motifs.replace(QLatin1Char(';'), QLatin1Char(' '));
        filtres << (parties[i].contains(QLatin1Char('('))
                        ? parties[i]
                        : parties[i] + QStringLiteral(" (") + motifs + QLatin1Char(')'));
    }
    return filtres;
}

std::unique_ptr<QFileDialog> DialogueFichiers(const TDemandeFichier& demande, QWidget* parent) {
    QString repertoire = Q(demande.RepertoireInitial);
    // The fallback directory serves only when one is given and the initial path is not an existing
    // directory, which includes an empty path.
    if (!demande.RepertoireRepli.empty() && !QFileInfo(repertoire).isDir())
        repertoire = Q(demande.RepertoireRepli);
    auto dialogue = std::make_unique<QFileDialog>(parent, Q(demande.Titre), repertoire);
    // Celui de Qt, sur tout bureau : lui seul admet le filtre par permission.
    dialogue->setOption(QFileDialog::DontUseNativeDialog);
    dialogue->setFileMode(QFileDialog::ExistingFile);
    dialogue->setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filtres = FiltresQt(demande.Filtre);
    const int parPermission = demande.FiltreParPermission;
    // « Programmes (*) » dirait « tous » : le libellé seul.
    if (parPermission >= 0) dialogue->setOption(QFileDialog::HideNameFilterDetails);
    dialogue->setNameFilters(filtres);
    const int choisi = demande.FiltreChoisi;
    // An index outside the list leaves the dialog on its default filter.
    if (choisi >= 0 && choisi < filtres.size()) dialogue->selectNameFilter(filtres[choisi]);
    if (parPermission >= 0 && parPermission < filtres.size()) {
        auto* filtre = new TFiltreExecutables(dialogue.get());
        dialogue->setProxyModel(filtre);
        const QString programmes = filtres[parPermission];
        // The starting filter was selected before the connection below exists, so the initial
        // state has to be set by hand.
        filtre->Activer(choisi == parPermission);
        QObject::connect(
            dialogue.get(), &QFileDialog::filterSelected, filtre,
            [filtre, programmes](const QString& f) { filtre->Activer(f == programmes); });
    }
    if (!demande.NomFichier.empty()) dialogue->selectFile(Q(demande.NomFichier));
    return dialogue;
}

std::optional<std::string> ChercherFichierQt(const TDemandeFichier& demande, QWidget* parent) {
    const std::unique_ptr<QFileDialog> dialogue = DialogueFichiers(demande, parent);
    // Cancelling and an accepted dialog with no selection give the same empty result.
    if (dialogue->exec() != QDialog::Accepted || dialogue->selectedFiles().isEmpty())
        return std::nullopt;
    return dialogue->selectedFiles().front().toStdString();
}
