// Onglet « Icones » en Qt, hors écran, avec de vraies fenêtres d'icônes :
// contrôles inactifs à l'ouverture, ajout et nouvelle icône ôtée au clic,
// nom suivi par la liste, programme choisi (fenêtre refaite, image), image
// gardée en fichier .ico, zone complétée par « Ok », et « Annuler ».
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "config/Etat.h"
#include "dialogs/Options.h"
#include "dialogs/OptionsControles.h"
#include "icons/Icone.h"
#include "support/MachineSimulee.h"
#include "support/RepertoireTemporaire.h"
#include "support/TableauIconesEssai.h"

namespace {

// Returns the first window with this legend, or nullptr. The tests use it both to find a window
// and to prove that one has been destroyed.
TIconeForm* FenetreNommee(const QString& nom) {
    for (TIconeForm* f : Fenetres())
        if (f->Legende() == nom) return f;
    return nullptr;
}

// Runs the real dialogue over simulated system services. A test first adds its icons with Icone(),
// then calls Creer(), which opens the dialogue on the icons page, and then drives it with mouse
// and keyboard events. Tests that look at what outlives the dialogue close it and reset f before
// checking etat and the windows left on the desktop.
class OngletIconesQt : public SurMachineSimulee {
protected:
    TableauEssai tableau;
    RepertoireTemporaire rep{"onglet-icones"};
    std::unique_ptr<TOptionsForm> f;
    // Answers for the file chooser, used from the front, one per call. An empty queue acts like a
    // user who cancels.
    std::deque<std::optional<std::string>> fichiers;

    // The dialogue goes first, then the windows held by the icons; the loop deletes only what is
    // still left after that, so a failed test leaves no window for the next one.
    void TearDown() override {
        f.reset();
        DetruireFenetresIcones(etat);
        for (TIconeForm* w : Fenetres()) delete w;
    }

    void Icone(const char* nom, const char* commande) {
        auto i = std::make_unique<TIcone>();
        AffecterTexte(*i, ChampTexte::Nom, nom);
        AffecterTexte(*i, ChampTexte::Ligne, commande);
        // The name must be set before this call, which uses it as the legend. The index is the
        // list size before the push, so the first icon gets 0 and the second 1.
        i->Fenetre = CreerFenetreIcone(etat, tableau, i->Nom, std::nullopt,
                                       int(etat.Icones.size()));
        etat.Icones.push_back(std::move(i));
    }

    void Creer() {
        TCouturesOptions k;
        // A fixed font list keeps the dialogue independent of the fonts installed on the machine.
        k.Polices = [] { return std::vector<std::string>{"DejaVu Sans"}; };
        k.Tableau = &tableau;
        // The lambda reads the queue when the button is pressed, not when it is created, so tests
        // may fill fichiers after Creer().
        k.ChoisirFichier = [this](int, QWidget*) {
            std::optional<std::string> r = fichiers.empty() ? std::nullopt : fichiers.front();
            if (!fichiers.empty()) fichiers.pop_front();
            return r;
        };
        f = std::make_unique<TOptionsForm>(etat, k);
        f->show();
        // Focus and key events need a window that is shown and active, hence both waits. A failed
        // ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        f->PageControl->setCurrentIndex(5);
        QCoreApplication::processEvents();
    }

    // The check is an EXPECT because ASSERT cannot be used in a function that returns a value. A
    // widget that is absent, or of another type than T, is reported by name and comes back as
    // nullptr.
    template <class T = QWidget>
    T* W(const char* nom) {
        T* w = f->findChild<T*>(QLatin1String(nom));
        EXPECT_NE(w, nullptr) << nom;
        return w;
    }
    void Cliquer(const char* bouton) {
        QTest::mouseClick(W<QPushButton>(bouton), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void ClicLigne(int ligne) {
        QListWidget* l = f->IconList;
        // Item rectangles are in viewport coordinates, so the click has to be sent to the viewport
        // and not to the list widget itself.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualItemRect(l->item(ligne)).center());
        QCoreApplication::processEvents();
    }
    // Un fichier image de 32 x 32, rouge.
    std::string ImageRouge(const char* nom) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const std::string chemin = (rep / nom).string();
        EXPECT_TRUE(image.save(QString::fromStdString(chemin), "PNG"));
        return chemin;
    }
    // The states come in a fixed order, the four boxes and then the three buttons that need a
    // chosen icon. The add and erase buttons are left out.
    std::vector<bool> Actifs() {
        std::vector<bool> a;
        for (const char* nom : {"NomIconeBox", "LigneIconeBox", "ParamIconeBox", "RepIconeBox",
                                "ParcourirIconeCmd", "IconeCmd", "GarderCmd"})
            a.push_back(W(nom)->isEnabled());
        return a;
    }
};

TEST_F(OngletIconesQt, ControlesEtTextes) {
    Creer();
    EXPECT_EQ(f->PageControl->tabText(5), QStringLiteral("&Icones"));
    // Icons or not, nothing is chosen when the dialogue opens, so all seven controls start
    // disabled.
    EXPECT_EQ(Actifs(), std::vector<bool>(7, false));
    EXPECT_EQ(W<QPushButton>("AjouterIconeCmd")->text(), QStringLiteral("A&jouter"));
    EXPECT_EQ(W<QPushButton>("EffacerIconeCmd")->text(), QStringLiteral("&Effacer"));
    EXPECT_EQ(W<QPushButton>("ParcourirIconeCmd")->text(),
              QStringLiteral("&Chercher le programme"));
    EXPECT_EQ(W<QPushButton>("IconeCmd")->text(), QStringLiteral("C&hanger l'image de l'icone"));
    EXPECT_EQ(W<QPushButton>("GarderCmd")->text(), QStringLiteral("Garder l'image de l'icone"));
    const std::pair<const char*, int> limites[] = {
        {"NomIconeBox", 50}, {"LigneIconeBox", 100}, {"ParamIconeBox", 50}, {"RepIconeBox", 100}};
    for (const auto& [nom, limite] : limites)
        EXPECT_EQ(W<TZoneSaisie>(nom)->Limite(), limite) << nom;
    EXPECT_EQ(W("NomIconeBox")->toolTip(), QStringLiteral("Nom de votre icone"));
    EXPECT_EQ(W("RepIconeBox")->toolTip(),
              QStringLiteral("Répertoire par défaut de l'application"));
}

TEST_F(OngletIconesQt, AjouterPuisCliquerOteLaNouvelleEtSaFenetre) {
    Icone("Editeur", "/usr/bin/editeur");
    Creer();
    Cliquer("AjouterIconeCmd");
    ASSERT_EQ(f->IconList->count(), 2);
    EXPECT_EQ(f->IconList->item(1)->text(), QStringLiteral("<Nouveau>"));
    EXPECT_TRUE(f->IconList->item(1)->isSelected());
    EXPECT_EQ(Actifs(), std::vector<bool>(7, true));
    EXPECT_EQ(W<QLineEdit>("NomIconeBox")->text(), QStringLiteral("<Nouveau>"));
    TIconeForm* nouvelle = FenetreNommee(QStringLiteral("<Nouveau>"));
    ASSERT_NE(nouvelle, nullptr);
    // The new icon gets a real window at once, but it stays disabled while the dialogue is open.
    EXPECT_FALSE(nouvelle->isEnabled());
    // The flag is already set by the addition, without waiting for "Ok".
    EXPECT_TRUE(etat.IconesModifiees);

    // This clicks the row that is already selected. The untouched new icon disappears with its
    // window, and as no icon is chosen any more the seven controls close again.
    ClicLigne(1);
    EXPECT_EQ(f->IconList->count(), 1);
    EXPECT_EQ(FenetreNommee(QStringLiteral("<Nouveau>")), nullptr);
    EXPECT_EQ(Actifs(), std::vector<bool>(7, false));
}

TEST_F(OngletIconesQt, LeNomTapeSuitLaLigneEtNommeLaFenetreALaSortie) {
    Icone("Editeur", "/usr/bin/editeur");
    Icone("Calc", "/usr/bin/calc");
    Creer();
    ClicLigne(0);
    auto* nom = W<QLineEdit>("NomIconeBox");
    EXPECT_EQ(nom->text(), QStringLiteral("Editeur"));
    nom->setFocus(Qt::MouseFocusReason);
    // Selecting the old text makes the keys replace "Editeur" instead of adding to it.
    nom->selectAll();
    QTest::keyClicks(nom, QStringLiteral("Texte"));
    EXPECT_EQ(f->IconList->item(0)->text(), QStringLiteral("Texte"));
    EXPECT_TRUE(f->IconList->item(0)->isSelected());
    // The click moves the focus first, so "Texte" must be stored for row 0 before row 1 is loaded;
    // in the other order the name could end up on "Calc". The checks below read TempIcone, the
    // dialogue's working list.
    ClicLigne(1);   // quitter la zone, puis choisir
    EXPECT_EQ((*f->Dialogue().TempIcone)[0]->Nom, std::optional<std::string>("Texte"));
    EXPECT_NE(FenetreNommee(QStringLiteral("Texte")), nullptr);
    EXPECT_EQ(nom->text(), QStringLiteral("Calc"));
}

TEST_F(OngletIconesQt, ProgrammeChoisiPuisOkDonneUneFenetreQuiLeLance) {
    Icone("Editeur", "/usr/bin/editeur");
    const std::string programme = ImageRouge("outil.png");
    Creer();
    Cliquer("AjouterIconeCmd");
    // The answer has to be queued before the button is clicked, because the chooser is called
    // during the click.
    fichiers = {programme};
    Cliquer("ParcourirIconeCmd");
    // The chosen path is split: its last part becomes the name, and the directory is kept with its
    // final slash.
    EXPECT_EQ(W<QLineEdit>("NomIconeBox")->text(), QStringLiteral("outil.png"));
    EXPECT_EQ(W<QLineEdit>("RepIconeBox")->text(),
              QString::fromStdString(rep.Chemin().string() + "/"));
    EXPECT_EQ(f->IconList->item(1)->text(), QStringLiteral("outil.png"));
    EXPECT_FALSE(f->Image->pixmap().isNull());   // l'image du fichier
    // The window is looked up only now because choosing a program replaces the one made by the
    // addition; a pointer taken earlier would no longer be valid.
    TIconeForm* fenetre = FenetreNommee(QStringLiteral("outil.png"));
    ASSERT_NE(fenetre, nullptr);
    EXPECT_FALSE(fenetre->isEnabled());
    // The centre pixel of the 32 x 32 image shows that the picture reached the window as well as
    // the dialogue's preview.
    EXPECT_EQ(fenetre->Apercu().toImage().pixelColor(16, 16), QColor(Qt::red));
    EXPECT_EQ(FenetreNommee(QStringLiteral("<Nouveau>")), nullptr);

    QTest::mouseClick(f->OkCmd, Qt::LeftButton);
    ASSERT_EQ(etat.Icones.size(), 2u);
    EXPECT_EQ(etat.Icones[1]->Fenetre.get(), static_cast<IFenetreIcone*>(fenetre));
    // The same check is made before and after this line: destroying the dialogue must not take
    // away the window that the live icon now holds.
    f.reset();
    // « Ok » : l'icône vivante tient la fenêtre faite par l'onglet.
    ASSERT_EQ(etat.Icones[1]->Fenetre.get(), static_cast<IFenetreIcone*>(fenetre));
    ASSERT_EQ(Fenetres().size(), 2u);
    MontrerFenetresIcones(etat.Icones, etat.IconesModifiees, {});   // le tableau de bord se montre
    // The window was disabled during the dialogue, and the double click below can launch the
    // program only once it is enabled again.
    EXPECT_TRUE(fenetre->isEnabled());
    QTest::mouseDClick(fenetre, Qt::LeftButton, {}, QPoint(36, 20));
    ASSERT_EQ(p.lanceurSimule.Lancements.size(), 1u);
    EXPECT_EQ(p.lanceurSimule.Lancements[0].Fichier, programme);
}

TEST_F(OngletIconesQt, ImageGardeeEnFichierIco) {
    Icone("Editeur", "/usr/bin/editeur");
    // The source picture is a real temporary file, but the .ico is written to the simulated file
    // system, which needs the target directory.
    p.fichiersSimules.PoserRepertoire("C:\\MONIPLEX");
    const std::string image = ImageRouge("EDIT.png");
    Creer();
    ClicLigne(0);
    fichiers = {image};
    Cliquer("IconeCmd");
    Cliquer("GarderCmd");
    EXPECT_TRUE(iu.TextesBoites().empty());
    // The target name comes from the picture's: EDIT.png is kept as EDIT.ICO in the C:\\MONIPLEX
    // directory.
    const std::optional<std::string> octets = p.fichiersSimules.LireFichier(
        "C:\\MONIPLEX\\EDIT.ICO");
    ASSERT_TRUE(octets);
    // The explicit length is required, since the literal starts with a null byte and would
    // otherwise give an empty string. These four bytes open an ICO file: a reserved zero, then
    // type 1 in little-endian order.
    EXPECT_EQ(octets->substr(0, 4), std::string("\0\0\1\0", 4));
    QByteArray donnees = QByteArray::fromStdString(*octets);
    // The buffer reads donnees in place, so the array must stay alive as long as the reader is in
    // use. Decoding the file again checks its content beyond the header.
    QBuffer tampon(&donnees);
    QImageReader lecteur(&tampon, "ico");
    const QImage relue = lecteur.read();
    ASSERT_FALSE(relue.isNull()) << lecteur.errorString().toStdString();
    EXPECT_EQ(relue.size(), QSize(32, 32));
    EXPECT_EQ(relue.pixelColor(16, 16), QColor(Qt::red));
    EXPECT_EQ((*f->Dialogue().TempIcone)[0]->FichierIcone,
              std::optional<std::string>("C:\\MONIPLEX\\EDIT.ICO"));
}

TEST_F(OngletIconesQt, SansImageMontreeGarderLeDit) {
    Icone("Editeur", "/usr/bin/editeur");
    const std::string vide = (rep / "rien.txt").string();
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the dialogue reads it.
    std::ofstream(vide) << "x";
    // Starting from another icon file lets the last check show that choosing the program replaced
    // this value.
    AffecterTexte(*etat.Icones[0], ChampTexte::FichierIcone, "EDIT.EXE");
    Creer();
    ClicLigne(0);
    fichiers = {vide};
    Cliquer("ParcourirIconeCmd");   // un fichier sans icône : aucune image
    EXPECT_TRUE(f->Image->pixmap().isNull());
    // With no picture shown, the button only brings up the message; FichierIcone stays on the
    // chosen file and no .ico path takes its place.
    Cliquer("GarderCmd");
    EXPECT_EQ(iu.TextesBoites(), (std::vector<std::string>{"Image de l'icone indéfinie."}));
    EXPECT_EQ((*f->Dialogue().TempIcone)[0]->FichierIcone, std::optional<std::string>(vide));
}

TEST_F(OngletIconesQt, LaZoneQuiALeClavierEstCompleteeParOk) {
    Icone("Editeur", "/usr/bin/editeur");
    Creer();
    ClicLigne(0);
    auto* ligne = W<QLineEdit>("LigneIconeBox");
    ligne->setFocus(Qt::MouseFocusReason);
    ligne->selectAll();
    QTest::keyClicks(ligne, QStringLiteral("/usr/bin/autre"));
    // Return closes the dialogue while the box still has the focus, with no click elsewhere to
    // make it store its text. "Ok" has to complete the box itself, or the new command would be
    // lost.
    QTest::keyClick(ligne, Qt::Key_Return);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(etat.Icones[0]->Ligne, std::optional<std::string>("/usr/bin/autre"));
}

TEST_F(OngletIconesQt, EffacerPuisAnnulerRebatitLaFenetre) {
    Icone("Editeur", "/usr/bin/editeur");
    Icone("Calc", "/usr/bin/calc");
    Creer();
    ClicLigne(0);
    // The window is destroyed at once, before the user has confirmed anything, so cancelling has
    // something to repair.
    Cliquer("EffacerIconeCmd");
    EXPECT_EQ(f->IconList->count(), 1);
    EXPECT_EQ(FenetreNommee(QStringLiteral("Editeur")), nullptr);
    QTest::mouseClick(f->CancelBtn, Qt::LeftButton);
    f.reset();
    ASSERT_EQ(etat.Icones.size(), 2u);
    // After "Annuler" both icons are still in etat, but the erased one has lost its window; this
    // call builds it again.
    MontrerIcones(etat, tableau);   // le tableau de bord se montre
    QCoreApplication::processEvents();
    EXPECT_EQ(Fenetres().size(), 2u);
    ASSERT_NE(FenetreNommee(QStringLiteral("Editeur")), nullptr);
    EXPECT_TRUE(FenetreNommee(QStringLiteral("Editeur"))->isVisible());
    // "Calc" moved up a row in the dialogue's list, yet after cancelling its window must have
    // index 1 as before.
    EXPECT_EQ(FenetreNommee(QStringLiteral("Calc"))->Index(), 1);
}

// Le dialogue détruit et refait des fenêtres (une icône changée, une
// ajoutée, une ôtée), puis se ferme par « Ok » ou « Annuler » ; le tableau
// de bord se montre. Chaque icône vivante tient alors une fenêtre vivante
// à elle, et il n'en reste aucune autre sur le bureau.
TEST_F(OngletIconesQt, ApresLeDialogueChaqueIconeTientSaFenetreVivante) {
    // Both ways of closing run the same changes. Each pass must start with no icons and no
    // windows, which is why the loop clears them at its end.
    for (const bool ok : {true, false}) {
        Icone("Editeur", "/usr/bin/editeur");
        Icone("Calc", "/usr/bin/calc");
        Icone("Terminal", "/usr/bin/terminal");
        const std::string programme = ImageRouge("outil.png");
        Creer();
        ClicLigne(0);
        fichiers = {programme};
        Cliquer("ParcourirIconeCmd");   // fenêtre refaite
        ClicLigne(1);
        Cliquer("EffacerIconeCmd");   // fenêtre détruite
        Cliquer("AjouterIconeCmd");   // fenêtre neuve
        // The cast gives both branches of the conditional the common type QWidget*.
        QTest::mouseClick(ok ? static_cast<QWidget*>(f->OkCmd) : f->CancelBtn, Qt::LeftButton);
        f.reset();
        MontrerIcones(etat, tableau);   // le tableau de bord se montre
        QCoreApplication::processEvents();

        // With "Ok", the changed icon keeps its place, "Calc" is gone and the new one comes last.
        // With "Annuler", the three original names return in their order.
        const std::vector<std::string> noms =
            ok ? std::vector<std::string>{"outil.png", "Terminal", "<Nouveau>"}
               : std::vector<std::string>{"Editeur", "Calc", "Terminal"};
        ASSERT_EQ(etat.Icones.size(), noms.size()) << ok;
        const std::vector<TIconeForm*> bureau = Fenetres();
        EXPECT_EQ(bureau.size(), noms.size()) << ok;
        for (std::size_t i = 0; i < noms.size(); ++i) {
            auto* w = dynamic_cast<TIconeForm*>(etat.Icones[i]->Fenetre.get());
            ASSERT_NE(w, nullptr) << ok << i;
            // Every icon's window must be among the live ones. Together with the equal counts
            // above, this shows that no stray window is left on the desktop.
            EXPECT_NE(std::find(bureau.begin(), bureau.end(), w), bureau.end()) << ok << i;
            EXPECT_EQ(w->Legende().toStdString(), noms[i]) << ok << i;
            // The index must follow the icon's present place: after "Ok", "Terminal" has moved
            // from 2 to 1 because "Calc" was erased.
            EXPECT_EQ(w->Index(), int(i)) << ok << i;
            EXPECT_TRUE(w->isEnabled()) << ok << i;
        }
        // The windows are destroyed while the icons still hold them; clearing the list comes
        // after. The flag is reset too, so that the second pass does not start with the first
        // one's changes marked.
        DetruireFenetresIcones(etat);
        EXPECT_TRUE(Fenetres().empty()) << ok;
        etat.Icones.clear();
        etat.IconesModifiees = false;
    }
}

}   // namespace
