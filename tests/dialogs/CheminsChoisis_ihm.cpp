// Les chemins choisis par les dialogues des fichiers, dans les vraies
// fenêtres : sur un bureau Linux, un chemin de 200 ou de 4095 caractères
// passe entier (icônes, éditeur d'événement, archiveurs) ; un nom à saut de
// ligne est refusé, dit, et rien ne change ; « Sauver » puis la relecture
// gardent tout ; le vrai dialogue de Qt montre
// les programmes par leur droit d'exécution ; les applications du bureau
// remplissent une icône et une tâche.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <fstream>

#include "BancOptions.h"
#include "config/Chargement.h"
#include "dialogs/Agenda.h"
#include "dialogs/OptionsApplications.h"
#include "dialogs/OptionsControles.h"
#include "dialogs/OptionsFichiers.h"
#include "support/RepertoireTemporaire.h"

namespace fs = std::filesystem;

namespace {

// Un chemin absolu de `n` octets finissant par « /fin », fait de
// répertoires de 50 lettres au plus.
std::string CheminDe(std::size_t n, const std::string& fin = "prog") {
    // Sets aside the last "/" and `fin`, then spends the rest on directories, so the result has
    // exactly `n` bytes. `n` must be at least the length of `fin` plus 2, because the subtractions
    // are unsigned and would wrap below that.
    std::size_t reste = n - fin.size() - 1;
    std::string c;
    // Each turn uses 51 bytes, and stopping below 52 leaves at least 1 for the final "/". With n =
    // 200 and "prog", 195 remain: three turns bring that to 42, filled by "/" and 41 letters d,
    // and "/prog" adds the last 5.
    while (reste >= 52) {
        c += "/" + std::string(50, 'r');
        reste -= 51;
    }
    c += "/" + std::string(reste - 1, 'd');
    return c + "/" + fin;
}

// Puts scripted file dialogues under the real options window: a test queues its answers in
// `fichiers`, clicks, then looks at the boxes, at what was asked and at `etat`. The Linux usages
// and the rich settings are in place before `Creer` builds the window.
class CheminsChoisis : public BancOptions {
protected:
    // One queue serves both kinds of dialogue, so answers must be listed in the order of the
    // clicks that open them.
    std::deque<std::optional<std::string>> fichiers;   // réponses des dialogues
    std::vector<int> filtres;
    std::vector<TDemandeFichier> demandes;

    CheminsChoisis() {
        p.fichiersSimules.Separateur = '/';
        p.Usages() = Usages::Linux();
        ReglagesRiches();
    }

    // An exhausted queue answers like a cancelled dialogue, so a click the test did not plan for
    // brings no path.
    std::optional<std::string> Reponse() {
        std::optional<std::string> r = fichiers.empty() ? std::nullopt : fichiers.front();
        if (!fichiers.empty()) fichiers.pop_front();
        return r;
    }
    TCouturesOptions Coutures() override {
        // Starts from the common seams, so the scripted editor and the colour answer stay in place
        // and only the two file dialogues are replaced. `Creer` calls this virtual method from the
        // test body, when the override is already active.
        TCouturesOptions k = BancOptions::Coutures();
        k.ChoisirFichier = [this](int filtre, QWidget*) {
            filtres.push_back(filtre);
            return Reponse();
        };
        k.ChercherFichierAgenda = [this](const TDemandeFichier& d, QWidget*) {
            demandes.push_back(d);
            return Reponse();
        };
        return k;
    }
    // « Sauver », puis relu comme au démarrage suivant.
    void SauverEtRelire() {
        QTest::mouseClick(f->SauverCmd, Qt::LeftButton);
        // Reloads into the same `etat` the open dialogue works on. What the tests read afterwards
        // has therefore been through the saved profile and is not just what "Ok" left in memory.
        ChargerConfiguration(etat);
    }
    void ChoisirIcone(int ligne) {
        Onglet(5);
        f->IconList->setCurrentRow(ligne);
        QCoreApplication::processEvents();
    }
    // L'éditeur de l'événement de cette ligne, piloté par `faire`, puis « Ok ».
    void Editer(int ligne, std::function<void(TAgendaForm&)> faire) {
        Onglet(4);
        W<QListWidget>("EvenementList")->setCurrentRow(ligne);
        // `faire` is copied into the hook, which the bench runs once the editor is shown and
        // active. The click on "Ok" must come last: an editor still open when the hook returns is
        // rejected by the bench and its changes are lost.
        dansEditeur = [faire](TAgendaForm& e) {
            faire(e);
            QTest::mouseClick(e.OkCmd, Qt::LeftButton);
        };
        // The whole edit happens inside this click, so the caller's locals captured by reference
        // are still alive. The hook stays set afterwards, and another editor must not be opened
        // without replacing it.
        Cliquer("ProprietesEvenementCmd");
    }
};

TEST_F(CheminsChoisis, UnCheminLongPasseEntierDansLOngletDesIcones) {
    // 4095 bytes is the longest path Linux takes through PATH_MAX, which is 4096 with the
    // terminating null; 200 is already far beyond the 79 characters kept under the Windows usages.
    for (const std::size_t n : {200u, 4095u}) {
        SCOPED_TRACE(n);
        const std::string programme = CheminDe(n);
        const std::string image = CheminDe(n, "image.png");
        ASSERT_EQ(programme.size(), n);
        Creer();
        ChoisirIcone(0);
        // Emptied first, so that the directory checked below can only come from the chosen
        // program.
        W<QLineEdit>("RepIconeBox")->clear();
        // The program answers the first button and the image the second; swapped, the image path
        // would land in the command line.
        fichiers = {programme, image};
        Cliquer("ParcourirIconeCmd");
        Cliquer("IconeCmd");
        EXPECT_EQ(f->LigneIconeBox->text().toStdString(), programme);
        // Dropping the 4 letters of "prog" leaves the directory with its final "/": 196 bytes for
        // n = 200.
        EXPECT_EQ(f->RepIconeBox->text().toStdString(), programme.substr(0, n - 4));
        EXPECT_EQ(f->NomIconeBox->text(), QStringLiteral("prog"));
        SauverEtRelire();
        ASSERT_EQ(etat.Icones.size(), 2u);
        const TIcone& i = *etat.Icones[0];
        EXPECT_TRUE(i.Ligne == programme);
        EXPECT_TRUE(i.Rep == programme.substr(0, n - 4));
        EXPECT_TRUE(i.FichierIcone == image);
        // Ce qu'on tape au-delà de 100 caractères reste aussi, jusqu'à la
        // longueur du système.
        Creer();
        ChoisirIcone(0);
        QTest::keyClicks(f->LigneIconeBox, QStringLiteral("x"));
        // One more letter gives 201 for the short path, while the long one is already full and
        // stays at 4095. The path is plain ASCII, so the QString length can be compared with a
        // number of bytes.
        EXPECT_EQ(std::size_t(f->LigneIconeBox->text().size()), std::min<std::size_t>(n + 1, 4095));
        // Closed without "Ok" or "Sauver", so the typed letter never reaches the settings used by
        // the next round.
        f.reset();
    }
}

TEST_F(CheminsChoisis, UnCheminLongPasseEntierDansLEditeurEtLesArchiveurs) {
    for (const std::size_t n : {200u, 4095u}) {
        SCOPED_TRACE(n);
        const std::string programme = CheminDe(n);
        const std::string archiveur = CheminDe(n, "rar");
        etat.Config.Rar = archiveur;
        Creer();
        // The first answer goes to the search for the program, the second cancels the one for the
        // archiver.
        fichiers = {programme, std::nullopt};
        Editer(1, [&](TAgendaForm& e) {
            e.PageControl->setCurrentIndex(1);
            e.RepTacheBox->clear();
            QTest::mouseClick(e.ParcourirTacheCmd, Qt::LeftButton);
            EXPECT_EQ(e.LigneTacheBox->text().toStdString(), programme);
            // « ... » puis Annuler : le réglage reste entier.
            e.PageControl->setCurrentIndex(2);
            QTest::mouseClick(e.RarCmd, Qt::LeftButton);
            // The page shown at "Ok" decides the kind of event that is written. Left on page 2,
            // this task would be handled as a backup and its command line would not be stored.
            e.PageControl->setCurrentIndex(1);
        });
        SauverEtRelire();
        ASSERT_EQ(etat.Evenement.size(), 2u);
        const TEvenement& t = *etat.Evenement[1];
        EXPECT_TRUE(t.Ligne == programme);
        EXPECT_TRUE(t.Rep == programme.substr(0, n - 4));
        EXPECT_EQ(t.Nom, "prog");
        EXPECT_TRUE(etat.Config.Rar == archiveur);
        ASSERT_EQ(demandes.size(), 2u);
        EXPECT_EQ(demandes[1].NomFichier, archiveur);
        // Removing the 3 letters of "rar" keeps the final "/". Request 0 belongs to the program,
        // request 1 to the archiver.
        EXPECT_EQ(demandes[1].RepertoireInitial, archiveur.substr(0, n - 3));
        // `etat` and the recorded requests outlive the dialogue, so without this the next round
        // would count four requests instead of two.
        demandes.clear();
        f.reset();
    }
}

TEST_F(CheminsChoisis, LaSourceDUneSauvegardeGardeToutSaLongueur) {
    // 3001 bytes in all; the final "/" is already there, so completing the directory has nothing
    // to add.
    const std::string source = CheminDe(3000, "src") + "/";
    Creer();
    // Event 0 starts as a message. Pressing "Ok" on page 2 turns it into a backup, which is why
    // its type is checked after the reload.
    Editer(0, [&](TAgendaForm& e) {
        e.PageControl->setCurrentIndex(2);
        // QLineEdit cuts `setText` at its maximum length, so this also shows that the box itself
        // accepts 3001 characters.
        e.SourceBox->setText(QString::fromStdString(source));
        e.DestBox->setText(QStringLiteral("/sauve/"));
    });
    SauverEtRelire();
    ASSERT_EQ(etat.Evenement.size(), 2u);
    EXPECT_EQ(etat.Evenement[0]->Type, GenreEvenement::Sauvegarde);
    EXPECT_TRUE(etat.Evenement[0]->Source == source);
}

TEST_F(CheminsChoisis, UnNomASautDeLigneEstRefuseEtRienNeChange) {
    for (const char* fin : {"a\nb", "a\rb"}) {
        SCOPED_TRACE(fin);
        const std::string nom = std::string("/opt/") + fin;
        Creer();
        ChoisirIcone(0);
        const QString ligne = f->LigneIconeBox->text();
        // One bad name for each button, hence the two identical message boxes expected below.
        fichiers = {nom, nom};
        Cliquer("ParcourirIconeCmd");
        Cliquer("IconeCmd");
        EXPECT_EQ(iu.TextesBoites(), (std::vector<std::string>(2, TexteNomAvecSautDeLigne)));
        EXPECT_EQ(f->LigneIconeBox->text(), ligne);
        // Forgets those two boxes, so that the next check sees only the one raised by the editor.
        iu.Effacer();
        fichiers = {nom};
        Editer(1, [&](TAgendaForm& e) {
            e.PageControl->setCurrentIndex(1);
            // The line and the directory are both filled because "Ok" demands them on the task
            // page. The refused name must leave this line alone, and the edit can still be
            // accepted.
            e.LigneTacheBox->setText(QStringLiteral("/bin/true"));
            e.RepTacheBox->setText(QStringLiteral("/tmp/"));
            QTest::mouseClick(e.ParcourirTacheCmd, Qt::LeftButton);
            EXPECT_EQ(e.LigneTacheBox->text(), QStringLiteral("/bin/true"));
        });
        EXPECT_EQ(iu.TextesBoites(), (std::vector<std::string>{TexteNomAvecSautDeLigne}));
        // Applies the options, so the checks that follow bear on the live settings and not only on
        // the text of the boxes.
        QTest::mouseClick(f->OkCmd, Qt::LeftButton);
        EXPECT_EQ(etat.Icones[0]->Ligne, "prog.exe");
        EXPECT_EQ(etat.Icones[0]->FichierIcone, std::nullopt);
        EXPECT_EQ(etat.Evenement[1]->Ligne, "/bin/true");
        f.reset();
        iu.Effacer();
    }
}

// ---------------------------------------------------------------------------
// Le vrai dialogue de Qt.

// Les noms que montre la vue en liste du dialogue, une fois le répertoire lu.
QStringList NomsMontres(QFileDialog& d, const QString& repertoire) {
    // These children exist only when Qt draws the dialogue itself; a native one has neither. The
    // empty list then returned would satisfy every "is not shown" check, so callers must also
    // check for a name that has to be present.
    auto* modele = d.findChild<QFileSystemModel*>();
    auto* vue = d.findChild<QListView*>(QStringLiteral("listView"));
    if (!modele || !vue) return {};
    // Listening starts before the directory changes, since the signal could otherwise pass unseen.
    QSignalSpy lu(modele, &QFileSystemModel::directoryLoaded);
    d.setDirectory(repertoire);
    d.show();
    if (!QTest::qWaitForWindowExposed(&d)) return {};
    // Counts through the view's own model and root, so a filter placed between the view and the
    // file system is taken into account.
    const auto lignes = [vue] { return vue->model()->rowCount(vue->rootIndex()); };
    // Le modèle lit le répertoire dans son propre fil (déjà lu : pas de signal).
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lu.isEmpty() || lignes() > 0; }, 10000));
    // The wait above may end on the very first row; this lets later rows and filtering settle
    // before the names are read.
    QTest::qWait(100);
    QStringList noms;
    for (int i = 0; i < lignes(); ++i)
        noms << vue->model()->index(i, 0, vue->rootIndex()).data().toString();
    return noms;
}

class DialogueDesProgrammes : public ::testing::Test {
protected:
    RepertoireTemporaire rep{"programmes"};
    void SetUp() override {
        // The files set the two rules against each other: "outil" is executable without an
        // extension, "vieux.exe" has the extension without the permission, and "notes.txt" has
        // neither.
        std::ofstream(rep / "outil") << "#!/bin/sh\n";
        fs::permissions(rep / "outil", fs::perms::owner_all);
        std::ofstream(rep / "notes.txt") << "rien\n";
        std::ofstream(rep / "vieux.exe") << "MZ";
        fs::create_directory(rep / "sous");
    }
};

TEST_F(DialogueDesProgrammes, ProgrammesParPermissionSurLinux) {
    const TDemandeFichier demande = DemandeProgramme("Parcourir", "", '/', Usages::Linux());
    EXPECT_EQ(demande.RepertoireInitial, "/usr/bin");
    std::unique_ptr<QFileDialog> d = DialogueFichiers(demande, nullptr);
    EXPECT_EQ(d->nameFilters(), (QStringList{QStringLiteral("Programmes (*)"),
                                             QStringLiteral("Tous les fichiers (*)")}));
    EXPECT_EQ(d->directory().absolutePath(), QStringLiteral("/usr/bin"));
    // Le répertoire du réglage quand il existe, sinon là où vivent les programmes.
    const QString ici = QString::fromStdString(rep.Chemin().string());
    // The starting directory is read before the temporary dialogue is destroyed at the end of the
    // expression. A program in the test directory must open there, and a missing directory must
    // fall back to /usr/bin.
    const auto depart = [](const std::string& actuel) {
        return DialogueFichiers(DemandeProgramme("Parcourir", actuel, '/', Usages::Linux()),
                                nullptr)
            ->directory()
            .absolutePath();
    };
    EXPECT_EQ(depart(rep.Chemin().string() + "/outil"), ici);
    EXPECT_EQ(depart("/nulle/part/lha"), QStringLiteral("/usr/bin"));
    // Reads the real system directory, where either of two very common names is enough.
    const QStringList bin = NomsMontres(*d, QStringLiteral("/usr/bin"));
    EXPECT_TRUE(bin.contains(QStringLiteral("sh")) || bin.contains(QStringLiteral("ls")))
        << bin.size();

    const QStringList noms = NomsMontres(*d, ici);
    EXPECT_TRUE(noms.contains(QStringLiteral("outil")));
    EXPECT_TRUE(noms.contains(QStringLiteral("sous")));   // un répertoire reste parcourable
    EXPECT_FALSE(noms.contains(QStringLiteral("notes.txt")));
    EXPECT_FALSE(noms.contains(QStringLiteral("vieux.exe")));
    // « Tous les fichiers » : tout.
    d->selectNameFilter(d->nameFilters()[1]);
    // `selectNameFilter` does not send this signal, which Qt keeps for a choice made by the user.
    // It is emitted by hand so that whatever listens to it reacts as it would to a click.
    emit d->filterSelected(d->nameFilters()[1]);
    const QStringList tous = NomsMontres(*d, ici);
    EXPECT_TRUE(tous.contains(QStringLiteral("notes.txt")));
    EXPECT_TRUE(tous.contains(QStringLiteral("outil")));
}

TEST_F(DialogueDesProgrammes, ExecutablesParExtensionSurLaMachineSimulee) {
    // The Windows usages on the same files reverse the result: the extension alone counts, so
    // "vieux.exe" appears without being executable and "outil" disappears.
    const TDemandeFichier demande = DemandeProgramme("Parcourir", "", '\\', Usages::Windows());
    std::unique_ptr<QFileDialog> d = DialogueFichiers(demande, nullptr);
    EXPECT_EQ(d->nameFilters(), (QStringList{QStringLiteral("Exécutables (*.exe *.pif *.com)"),
                                             QStringLiteral("Tous fichiers (*.*)")}));
    const QStringList noms = NomsMontres(*d, QString::fromStdString(rep.Chemin().string()));
    EXPECT_TRUE(noms.contains(QStringLiteral("vieux.exe")));
    EXPECT_FALSE(noms.contains(QStringLiteral("outil")));
}

TEST(DialogueDesImages, FiltresDesImagesSurLinux) {
    std::unique_ptr<QFileDialog> d = DialogueFichiers(DemandeIcones(1, "", '/', Usages::Linux()),
                                                      nullptr);
    EXPECT_EQ(d->nameFilters(),
              (QStringList{QStringLiteral("Images (*.png *.svg *.ico *.xpm *.bmp *.jpg *.jpeg)"),
                           QStringLiteral("Tous les fichiers (*)")}));
    // With the Windows usages the check bears on the filter selected at opening, not on the whole
    // list.
    std::unique_ptr<QFileDialog> w = DialogueFichiers(DemandeIcones(1, "", '\\', Usages::Windows()),
                                                      nullptr);
    EXPECT_EQ(w->selectedNameFilter(), QStringLiteral("Fichiers icones (*.ico *.dll *.exe)"));
}

}   // namespace
