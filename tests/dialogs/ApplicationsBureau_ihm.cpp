// Les applications installées du bureau : lues dans les dossiers de
// l'environnement (un arbre d'essai), choisies dans la vraie liste (zone
// qui filtre, « Ok »), elles remplissent une icône et une tâche.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "BancOptions.h"
#include "dialogs/Agenda.h"
#include "dialogs/OptionsApplications.h"
#include "dialogs/OptionsControles.h"

namespace {

// Checks that applications installed on a desktop are read from the environment's folders and,
// once picked in the real list dialog, fill an icon or a scheduled task. A fixture tree replaces
// the desktop's own folders through two environment variables, which must be set before the
// entries are read. The dialogs are modal, so each test schedules its answers before the click
// that opens them. Results are then checked in the form and in the state that Ok writes. The last
// test covers the simulated machine, where the feature is absent.
const std::string Arbre = std::string(MPX_FIXTURES) + "/applications";

// Les dossiers de l'arbre d'essai à la place de ceux du bureau.
class EnvironnementEssai {
public:
    EnvironnementEssai() {
        // The old values are stored in the order of this list, and the destructor restores them by
        // position, so both must change together.
        for (const char* v : {"XDG_DATA_HOME", "XDG_DATA_DIRS"}) anciens_.push_back(qgetenv(v));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(Arbre + "/maison"));
        qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(Arbre + "/systeme"));
    }
    ~EnvironnementEssai() {
        qputenv("XDG_DATA_HOME", anciens_[0]);
        qputenv("XDG_DATA_DIRS", anciens_[1]);
    }

private:
    std::vector<QByteArray> anciens_;
};

// Quand le choix s'ouvre (modal), `filtre` est tapé puis « Ok » pressé.
void ChoisirDansLaListe(const QString& filtre, QStringList* montrees) {
    // The zero delay timer fires inside the modal dialog's own event loop, the only place where
    // code can still run while the opener is blocked. The list passed by the caller must therefore
    // outlive the dialog.
    QTimer::singleShot(0, [filtre, montrees] {
        // The cast also fails when another modal window is in front, such as the task editor, and
        // the function then simply schedules itself again.
        auto* choix = qobject_cast<TApplicationsForm*>(QApplication::activeModalWidget());
        if (!choix) {
            ChoisirDansLaListe(filtre, montrees);   // pas encore ouvert
            return;
        }
        QTest::keyClicks(choix->FiltreBox, filtre);
        // Filtering hides rows instead of removing them, so only the visible ones are collected,
        // after typing and before Ok closes the list.
        for (int i = 0; i < choix->ApplicationsList->count(); ++i)
            if (!choix->ApplicationsList->item(i)->isHidden())
                *montrees << choix->ApplicationsList->item(i)->text();
        QTest::mouseClick(choix->OkCmd, Qt::LeftButton);
    });
}

TEST(ApplicationsBureau, EntreesDesDossiersDeLEnvironnement) {
    EnvironnementEssai env;
    const std::vector<TEntreeBureau> e = ApplicationsInstallees();
    std::vector<std::string> noms;
    for (const TEntreeBureau& x : e) noms.push_back(x.Nom);
    // Celle de la maison masque celle du système ; cachée et lien absents.
    EXPECT_EQ(noms, (std::vector<std::string>{"Interpréteur de commandes", "Mon éditeur"}));
    ASSERT_EQ(e.size(), 2u);
    // The identifier joins the subfolder and the file name with a dash: outils/terminal.desktop
    // becomes outils-terminal.desktop.
    EXPECT_EQ(e[0].Id, "outils-terminal.desktop");
    const TApplicationChoisie a = ApplicationChoisie(e[1]);
    // The space in the path belongs to the program and must not be taken for the start of its
    // parameters.
    EXPECT_EQ(a.Programme, "/opt/Mon Appli/edit");
    EXPECT_EQ(a.Parametres, "--nouveau l'icône");
    EXPECT_EQ(a.Repertoire, "/srv/textes/");
    // The image is the path of the entry file itself, not of a picture.
    EXPECT_EQ(a.Image, Arbre + "/maison/applications/editeur.desktop");
}

class ApplicationsDansLesOptions : public BancOptions {
protected:
    EnvironnementEssai env;
    // The environment member is already in place when this body runs. The separator and the Linux
    // conventions must be set before the form is created, since they decide whether the
    // application buttons exist.
    ApplicationsDansLesOptions() {
        p.fichiersSimules.Separateur = '/';
        p.Usages() = Usages::Linux();
        ReglagesRiches();
    }
};

TEST_F(ApplicationsDansLesOptions, UneApplicationRemplitLIconeChoisie) {
    Creer();
    Onglet(5);
    f->IconList->setCurrentRow(1);
    QCoreApplication::processEvents();
    QStringList montrees;
    // Typed in capitals, yet it must find the name: the filter ignores case.
    ChoisirDansLaListe(QStringLiteral("INTERP"), &montrees);
    Cliquer("ApplicationsIconeCmd");
    EXPECT_EQ(montrees, QStringList{QStringLiteral("Interpréteur de commandes")});
    // The location of sh varies between machines, so the expected path is looked up rather than
    // fixed.
    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
    EXPECT_EQ(f->NomIconeBox->text(), QStringLiteral("Interpréteur de commandes"));
    EXPECT_EQ(f->LigneIconeBox->text(), sh);
    EXPECT_EQ(f->ParamIconeBox->text(), QStringLiteral(R"(-c "echo \"bonjour\"")"));
    EXPECT_EQ(f->IconList->item(1)->text(), QStringLiteral("Interpréteur de commandes"));
    QTest::mouseClick(f->OkCmd, Qt::LeftButton);
    const TIcone& i = *etat.Icones[1];
    EXPECT_EQ(i.Ligne, sh.toStdString());
    EXPECT_EQ(i.Param, R"(-c "echo \"bonjour\"")");
    // The working folder expected here is the program's own, with a closing slash.
    EXPECT_EQ(i.Rep, QFileInfo(sh).absolutePath().toStdString() + "/");
    EXPECT_EQ(i.FichierIcone, Arbre + "/systeme/applications/outils/terminal.desktop");
}

TEST_F(ApplicationsDansLesOptions, UneApplicationRemplitLaTache) {
    Creer();
    Onglet(4);
    W<QListWidget>("EvenementList")->setCurrentRow(1);
    QStringList montrees;
    // Runs once the task editor is open, so it has to be assigned before the click that opens it.
    dansEditeur = [&](TAgendaForm& e) {
        e.PageControl->setCurrentIndex(1);
        e.RepTacheBox->setText(QStringLiteral("/home/moi/"));
        // Matches the middle of "Mon éditeur", which shows that the filter is not limited to the
        // start of a name.
        ChoisirDansLaListe(QStringLiteral("DITEUR"), &montrees);
        QTest::mouseClick(e.ApplicationsTacheCmd, Qt::LeftButton);
        QTest::mouseClick(e.OkCmd, Qt::LeftButton);
    };
    Cliquer("ProprietesEvenementCmd");
    QTest::mouseClick(f->OkCmd, Qt::LeftButton);
    EXPECT_EQ(montrees, QStringList{QStringLiteral("Mon éditeur")});
    const TEvenement& t = *etat.Evenement[1];
    EXPECT_EQ(t.Type, GenreEvenement::Tache);
    EXPECT_EQ(t.Nom, "Mon éditeur");
    EXPECT_EQ(t.Ligne, "/opt/Mon Appli/edit");
    EXPECT_EQ(t.Param, "--nouveau l'icône");
    // The entry suggests /srv/textes/, but a folder typed beforehand takes precedence.
    EXPECT_EQ(t.Rep, "/home/moi/");   // déjà rempli : gardé
}

// Sur la machine simulée, ni bouton dans l'onglet ni dans l'éditeur.
TEST_F(BancOptions, PasDApplicationsDuBureauSousWindows) {
    ReglagesRiches();
    Creer();
    EXPECT_EQ(f->findChild<QPushButton*>(QStringLiteral("ApplicationsIconeCmd")), nullptr);
    // The editor's button is a member pointer that stays null here, whereas the tab's button is
    // searched for by name.
    dansEditeur = [](TAgendaForm& e) { EXPECT_EQ(e.ApplicationsTacheCmd, nullptr); };
    Onglet(4);
    W<QListWidget>("EvenementList")->setCurrentRow(1);
    Cliquer("ProprietesEvenementCmd");
}

}   // namespace
