// Onglets « Messages » et « Agenda » et l'éditeur d'événement en Qt, hors
// écran, par le nom des contrôles : souris, clavier, entrées et sorties
// des zones, éditeur modal, « Sauver ».
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <deque>
#include <memory>

#include "BancOptions.h"
#include "dialogs/Agenda.h"
#include "dialogs/Options.h"

namespace {

// Drives the alert and event tabs of the options dialog, and the modal event editor, by simulated
// mouse and keyboard input on controls found by name. Tests put settings in etat and the simulated
// machine first, then call Creer to build the form f. Edits go to working lists read through
// f->Dialogue(), and reach etat once the dialog is accepted with « Ok » or « Sauver ». Code for
// the modal editor is placed in dansEditeur before the click that opens it. Message boxes are
// recorded in iu, and file searches are answered from a queue, so no real dialog blocks the run.
class OngletsQt : public BancOptions {
protected:
    // Réponses du dialogue des fichiers ; épuisées : l'utilisateur annule.
    std::deque<std::optional<std::string>> fichiers;
    // Each request is kept here in order, including those answered by a cancel, so a test can
    // check both how many searches were made and what they asked for.
    std::vector<TDemandeFichier> demandes;

    // Takes the base hooks and replaces the file search alone. The lambda captures this, so the
    // fixture must outlive whatever calls the hook.
    TCouturesOptions Coutures() override {
        TCouturesOptions k = BancOptions::Coutures();
        k.ChercherFichierAgenda = [this](const TDemandeFichier& d, QWidget*) {
            demandes.push_back(d);
            std::optional<std::string> r;
            // front() on an empty deque is undefined behaviour, hence the test. With the queue
            // empty, r stays without a value, which is the cancel answer.
            if (!fichiers.empty()) {
                r = fichiers.front();
                fichiers.pop_front();
            }
            return r;
        };
        return k;
    }

    // Selects row i as a user would, with a click in the middle of it. The row must exist, since
    // item(i) returns null past the end of the list.
    void Ligne(QListWidget* l, int i) {
        Onglet(l);
        // Scrolling comes first because visualItemRect gives the row's current place in the
        // viewport; a row out of view would be clicked outside the visible area. Those coordinates
        // belong to the viewport, so the click is sent there and not to the list itself.
        l->scrollToItem(l->item(i));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualItemRect(l->item(i)).center());
        QCoreApplication::processEvents();
    }
    // Replaces the content of a box by real key events, so that length limits and per-key handling
    // apply, which setText would not exercise in the same way. The box keeps the focus afterwards:
    // a test that needs the value taken into account must still leave the box.
    void Taper(QLineEdit* zone, const QString& texte) {
        Onglet(zone);
        QTest::mouseClick(zone, Qt::LeftButton);
        QCoreApplication::processEvents();
        // A failed ASSERT returns from this helper, not from the calling test, so the test carries
        // on after the failure is recorded. The control's name in the message tells which call it
        // was.
        ASSERT_TRUE(zone->hasFocus()) << zone->objectName().toStdString();
        zone->selectAll();
        QTest::keyClick(zone, Qt::Key_Delete);
        QTest::keyClicks(zone, texte);
    }
    // Quitter une zone par un clic dans une autre liste.
    void Quitter(QWidget* zone) {
        // The box must hold the focus at this point, otherwise moving it elsewhere would send this
        // box no focus-out event and its exit handling would not run.
        ASSERT_TRUE(zone->hasFocus());
        // No click is really sent: the focus moves with the reason a click would give, which
        // leaves the current row of the other list alone.
        W("MoisList")->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
};

// Follows one alert through its whole life: creation, change of kind, threshold, unit, then
// deletion, checking after each step which controls are open and what the list row says.
TEST_F(OngletsQt, AvertissementAjouteEtModifieALaSouris) {
    Creer();
    auto* liste = W<QListWidget>("AvertirList");
    EXPECT_FALSE(W("SysOption")->isEnabled());
    EXPECT_FALSE(W("SeuilBox")->isEnabled());
    Cliquer(W<QPushButton>("AjouterAvertissementCmd"));
    ASSERT_EQ(liste->count(), 1);
    // A new alert starts as system resources below 0%, and it is selected at once, which opens the
    // editing controls. For this kind the unit can be « % » alone, so « Mo » and the drive choice
    // stay closed.
    EXPECT_EQ(liste->item(0)->text(), QStringLiteral("Système < 0%"));
    EXPECT_TRUE(liste->item(0)->isSelected());
    EXPECT_TRUE(W("PourcentOption")->isEnabled());
    EXPECT_FALSE(W("MegaOption")->isEnabled());
    EXPECT_FALSE(W("EspaceDisqueCombo")->isEnabled());

    // The change of kind moves the unit too: « % » is closed for a disk on this machine, so « Mo »
    // becomes checked without any further click.
    Cliquer(W<QRadioButton>("DisqueOption"));
    EXPECT_TRUE(W<QRadioButton>("MegaOption")->isChecked());
    EXPECT_FALSE(W("PourcentOption")->isEnabled());
    auto* choix = W<QComboBox>("EspaceDisqueCombo");
    EXPECT_TRUE(choix->isEnabled());
    auto* seuil = W<QLineEdit>("SeuilBox");
    Taper(seuil, "1234x");
    EXPECT_EQ(seuil->text(), QStringLiteral("123"));   // trois chiffres pour un disque
    // Leaving the box is what carries the typed number to the alert. The row is read after the Tab
    // for that reason.
    Tabuler(seuil);
    EXPECT_EQ(liste->item(0)->text(), QStringLiteral("Disque C < 123 Mo"));
    choix->setCurrentIndex(choix->findText(QStringLiteral("D: Disque réseau")));
    // Changing the unit relabels the number without converting it: 123 Mo becomes 123 Ko, and the
    // row follows at once, with no box to leave.
    Cliquer(W<QRadioButton>("KiloOption"));
    EXPECT_EQ(liste->item(0)->text(), QStringLiteral("Disque D < 123 Ko"));
    // Une ressource : « % » et deux chiffres, le texte déjà là gardé.
    Cliquer(W<QRadioButton>("GdiOption"));
    EXPECT_TRUE(W<QRadioButton>("PourcentOption")->isChecked());
    EXPECT_EQ(seuil->text(), QStringLiteral("123"));
    // The shorter limit acts on new typing: the 123 left from the disk stays as it is, whereas 456
    // typed afterwards stops at 45.
    Taper(seuil, "456");
    EXPECT_EQ(seuil->text(), QStringLiteral("45"));

    Cliquer(W<QPushButton>("EffacerAvertissementCmd"));
    EXPECT_EQ(liste->count(), 0);
    EXPECT_FALSE(W("GdiOption")->isEnabled());
    EXPECT_FALSE(choix->isEnabled());
    // Both the fixture's d and the form's own data are checked, so the deletion is verified in the
    // working lists and not merely in the displayed list.
    EXPECT_TRUE(d.TempAvertissement.empty() && f->Dialogue().TempAvertissement.empty());
}

// The selection moves from row 0 to row 1 by the Down key, with no click on the second row. The
// kind, drive, threshold and unit controls must all reload from the new row, and the row text must
// come through the reload unchanged.
TEST_F(OngletsQt, ChoisirUnAvertissementDisqueAuClavier) {
    ReglagesRiches();
    Creer();
    auto* liste = W<QListWidget>("AvertirList");
    Ligne(liste, 0);
    QTest::keyClick(liste, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_TRUE(W<QRadioButton>("DisqueOption")->isChecked());
    EXPECT_EQ(W<QComboBox>("EspaceDisqueCombo")->currentText().left(1), QStringLiteral("D"));
    EXPECT_EQ(W<QLineEdit>("SeuilBox")->text(), QStringLiteral("50"));
    EXPECT_TRUE(W<QRadioButton>("MegaOption")->isChecked());
    EXPECT_EQ(liste->item(1)->text(), QStringLiteral("Disque D < 50 Mo"));
}

// Heure tapée puis quittée ; refusée, la zone se vide et garde le focus.
TEST_F(OngletsQt, HeureEtMinutesQuitteesAuClavier) {
    ReglagesRiches();
    Creer();
    Ligne(W<QListWidget>("EvenementList"), 0);
    auto* heure = W<QLineEdit>("EvenementHeureBox");
    Taper(heure, "7:5");
    // The completion happens on exit: 7:5 is padded to 07:05, both in the box and in the working
    // event. Reading the event as well shows that the padded form is stored, not the raw text.
    Quitter(heure);
    EXPECT_EQ(heure->text(), QStringLiteral("07:05"));
    EXPECT_EQ(f->Dialogue().TempEvenement[0]->Heure, "07:05");
    // 25:00 has the right shape but an hour out of range, so it takes the refusal path: one
    // message, then an empty box that has the focus again, although Quitter had moved it to
    // another list.
    Taper(heure, "25:00");
    Quitter(heure);
    EXPECT_EQ(iu.TextesBoites(),
              std::vector<std::string>{"Heure incorrecte. L'heure doit être au format \"hh:mm\"."});
    EXPECT_EQ(iu.DuGenre(GenreAppel::BoiteMessage)[0].Drapeaux,
              Boite::OK | Boite::IconeExclamation);
    EXPECT_TRUE(heure->hasFocus());
    EXPECT_EQ(heure->text(), QString());

    auto* minutes = W<QLineEdit>("EvenementRepeterBox");
    Taper(minutes, "75");
    // Return accepts the form without a focus change, so the pending text has to be checked on
    // that path too. 75 is above 59, so the form must stay open with the focus back in the box.
    QTest::keyClick(minutes, Qt::Key_Return);   // « Ok » complète d'abord la zone
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(iu.TextesBoites().back(), "Donnez un nombre de minutes compris entre 0 et 59.");
    EXPECT_TRUE(minutes->hasFocus());
    // Typed without Taper, which would erase the box itself: the final 05 shows that nothing of
    // the refused 75 was left in front of the new digit.
    QTest::keyClicks(minutes, "5");
    QTest::keyClick(minutes, Qt::Key_Return);
    EXPECT_FALSE(f->isVisible());
    // The accepted form has now copied the event to etat. An hourly event keeps its minute as two
    // digits in Heure, where a precise time is kept as hh:mm, so 5 becomes 05.
    EXPECT_EQ(etat.Evenement[0]->Heure, "05");
}

// Un clic sur « A une heure précise » d'un événement horaire mène dans
// la zone de l'heure, qui montre « 00:00 ».
TEST_F(OngletsQt, EntrerDansLOptionDeLHeure) {
    ReglagesRiches();
    Creer();
    Ligne(W<QListWidget>("EvenementList"), 1);
    EXPECT_TRUE(W<QRadioButton>("RepeterHeureOption")->isChecked());
    EXPECT_EQ(W<QLineEdit>("EvenementRepeterBox")->text(), QStringLiteral("30"));
    // The click must do three things at once: move the focus to the time box, fill it with a
    // selected 00:00, and empty the minutes box that showed 30. The working event changes at the
    // same moment, before the box is left.
    Cliquer(W<QRadioButton>("HeureOption"));
    QCoreApplication::processEvents();
    auto* heure = W<QLineEdit>("EvenementHeureBox");
    EXPECT_TRUE(heure->hasFocus());
    EXPECT_EQ(heure->text(), QStringLiteral("00:00"));
    EXPECT_EQ(heure->selectedText(), QStringLiteral("00:00"));
    EXPECT_EQ(W<QLineEdit>("EvenementRepeterBox")->text(), QString());
    EXPECT_EQ(f->Dialogue().TempEvenement[1]->Heure, "00:00");
    // Going back to the launch option empties both the box and Heure. An empty Heure is thus how
    // an event run at launch is stored, next to hh:mm for a time and mm for an hourly one.
    Cliquer(W<QRadioButton>("LancementOption"));
    EXPECT_EQ(heure->text(), QString());
    EXPECT_EQ(f->Dialogue().TempEvenement[1]->Heure, "");
}

// Propriétés au clavier depuis la zone de l'heure : la zone est complétée
// d'abord, et l'éditeur s'ouvre le clavier dans son message.
TEST_F(OngletsQt, ProprietesCompletentLaZoneDeLHeure) {
    ReglagesRiches();
    Creer();
    Ligne(W<QListWidget>("EvenementList"), 0);
    Taper(W<QLineEdit>("EvenementHeureBox"), "9:7");
    // The checks inside the callback run only if the editor opens. This flag, tested at the end,
    // keeps the test from passing when it does not.
    bool ouvert = false;
    dansEditeur = [&](TAgendaForm& e) {
        ouvert = true;
        // Read while the editor is open: 9:7 must already be 09:07 in the working event, even
        // though the button was triggered by click(), which does not take the focus from the time
        // box.
        EXPECT_EQ(f->Dialogue().TempEvenement[0]->Heure, "09:07");
        EXPECT_TRUE(e.AvertissementBox->hasFocus());
        // End drops any selection and puts the caret after the text, so the mark is appended to
        // the existing message. Without it, a selected text would be replaced by the mark alone.
        QTest::keyClick(e.AvertissementBox, Qt::Key_End);
        QTest::keyClicks(e.AvertissementBox, "!");
        QTest::keyClick(e.AvertissementBox, Qt::Key_Return);
    };
    // Comme son raccourci : le bouton pressé sans prendre le focus.
    W<QPushButton>("ProprietesEvenementCmd")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ouvert);
    EXPECT_EQ(W<QLineEdit>("EvenementHeureBox")->text(), QStringLiteral("09:07"));
    EXPECT_EQ(f->Dialogue().TempEvenement[0]->Message, "Réunion!");
}

// Éditeur : « Ok » refusé sur un message vide, puis une sauvegarde dont
// les répertoires passent en majuscules et prennent leur séparateur final.
TEST_F(OngletsQt, EditeurRefuseLeVideEtCompleteLesRepertoires) {
    Creer();
    Cliquer(W<QPushButton>("AjouterEvenementCmd"));
    // Counts the openings, since the callback's checks mean nothing if it never runs. The refused
    // « Ok » must keep the same editor open, so the expected count is one.
    int ouvertures = 0;
    dansEditeur = [&](TAgendaForm& e) {
        ++ouvertures;
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Agenda - programmateur"));
        EXPECT_EQ(e.PageControl->currentIndex(), 0);
        EXPECT_EQ(e.LancementCombo->currentText(), QStringLiteral("Normal"));
        QTest::mouseClick(e.OkCmd, Qt::LeftButton);
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(iu.TextesBoites(),
                  std::vector<std::string>{"Veuillez remplir le message d'avertissement."});
        // Leaves the message page, whose empty text was just refused, for the backup page. The
        // page shown when « Ok » is accepted decides the kind of event saved, so the empty message
        // no longer matters.
        e.PageControl->setCurrentIndex(2);
        QCoreApplication::processEvents();
        e.SourceBox->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(e.SourceBox, "c:\\docs");
        // The two corrections come at different times: capitals appear while typing, and the final
        // separator waits until Tab leaves the box.
        EXPECT_EQ(e.SourceBox->text(), QStringLiteral("C:\\DOCS"));
        QTest::keyClick(e.SourceBox, Qt::Key_Tab);
        EXPECT_EQ(e.SourceBox->text(), QStringLiteral("C:\\DOCS\\"));
        e.DestBox->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(e.DestBox, "a:");
        // The click is aimed 6 pixels from the left edge, on the check mark side. The centre of a
        // wide check box can fall beyond its label, where a click does not toggle it.
        QTest::mouseClick(e.CacherCheck, Qt::LeftButton, {},
                          QPoint(6, e.CacherCheck->height() / 2));
        e.DestBox->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(e.DestBox, Qt::Key_Return);   // complétée avant la vérification
        EXPECT_FALSE(e.isVisible());
    };
    Cliquer(W<QPushButton>("ProprietesEvenementCmd"));
    EXPECT_EQ(ouvertures, 1);
    const TEvenement& ev = *f->Dialogue().TempEvenement.at(0);
    // The event was created as a message and takes its new kind from the page that was open at
    // acceptance.
    EXPECT_EQ(ev.Type, GenreEvenement::Sauvegarde);
    EXPECT_EQ(ev.Source, "C:\\DOCS\\");
    EXPECT_EQ(ev.Destination, "A:\\");
    // 35 is 1 + 2 + 32. The test clicked only the hidden box, worth 2, so the read-only and
    // archive bits, 33 together, were already set when the editor opened.
    EXPECT_EQ(ev.Attributs, 35);
    EXPECT_EQ(W<QListWidget>("EvenementList")->currentRow(), 0);
}

// Attributs 33 : « Lecture seule » et « Archives » ; inchangés, « Ok »
// récrit 33. Le double clic ouvre aussi l'éditeur.
TEST_F(OngletsQt, AttributsTrenteTroisAllerRetourParDoubleClic) {
    auto e = std::make_unique<TEvenement>();
    e->Type = GenreEvenement::Sauvegarde;
    e->Source = "C:\\";
    e->Destination = "A:\\";
    e->Attributs = 33;
    // The event goes into etat before Creer, because the form fills its working list from there.
    // After the move, e is null and must not be used again.
    etat.Evenement.push_back(std::move(e));
    Creer();
    dansEditeur = [](TAgendaForm& ed) {
        // The editor opens on the page of the event's kind: 0 for a message, 1 for a task, 2 for a
        // backup.
        EXPECT_EQ(ed.PageControl->currentIndex(), 2);
        EXPECT_TRUE(ed.LectureCheck->isChecked());
        EXPECT_TRUE(ed.ArchiveCheck->isChecked());
        EXPECT_FALSE(ed.CacherCheck->isChecked());
        EXPECT_FALSE(ed.SystemeCheck->isChecked());
        QTest::mouseClick(ed.OkCmd, Qt::LeftButton);
    };
    auto* liste = W<QListWidget>("EvenementList");
    Ligne(liste, 0);
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {},
                       liste->visualItemRect(liste->item(0)).center());
    QCoreApplication::processEvents();
    // The value is rebuilt from the four boxes on acceptance, so an untouched editor must give
    // back 1 + 32 exactly, with no bit gained or lost.
    EXPECT_EQ(f->Dialogue().TempEvenement[0]->Attributs, 33);
    EXPECT_EQ(f->Dialogue().TempEvenement[0]->Type, GenreEvenement::Sauvegarde);
}

// Le chemin d'un archiveur choisi par « ... » reste après « Annuler »
// dans les deux dialogues ; il n'atteint le fichier qu'avec « Sauver ».
TEST_F(OngletsQt, ArchiveurGardeApresAnnuler) {
    ReglagesRiches();
    etat.Config.Rar = "rar.exe";   // le nom que propose « ... »
    Creer();
    // One answer is queued for the one press of the button. A second search would be answered by a
    // cancel and would show up in the size of demandes.
    fichiers = {"c:\\arc\\rar.exe"};
    dansEditeur = [](TAgendaForm& e) {
        e.PageControl->setCurrentIndex(2);
        QTest::mouseClick(e.RarCmd, Qt::LeftButton);
        // Finding the program does not choose it: the event still uses no archiver after the path
        // has been returned.
        EXPECT_TRUE(e.AucunOption->isChecked());
        QTest::mouseClick(e.CancelBtn, Qt::LeftButton);
    };
    Ligne(W<QListWidget>("EvenementList"), 0);
    Cliquer(W<QPushButton>("ProprietesEvenementCmd"));
    ASSERT_EQ(demandes.size(), 1u);
    EXPECT_EQ(demandes[0].Titre, "Recherche du programme Rar");
    EXPECT_EQ(demandes[0].NomFichier, "rar.exe");
    // The path was written straight to etat.Config, bypassing the working copy, which is why
    // neither cancel takes it back. The event does go through the working copy, so it is still a
    // message although the backup page was shown.
    EXPECT_EQ(etat.Config.Rar, "c:\\arc\\rar.exe");
    QTest::mouseClick(f->CancelBtn, Qt::LeftButton);
    EXPECT_EQ(etat.Config.Rar, "c:\\arc\\rar.exe");
    EXPECT_EQ(etat.Evenement[0]->Type, GenreEvenement::Message);
    EXPECT_EQ(p.profilsSimules.FichierUtf8("Moniplex.ini").value_or("").find("rar.exe"),
              std::string::npos);
}

// Une tâche changée en message garde ses textes ; « Sauver » écrit
// l'alerte et l'événement ajoutés.
TEST_F(OngletsQt, TacheChangeeEnMessageEtSauver) {
    ReglagesRiches();
    Creer();
    // An alert is added first, so that one save has to carry changes from both tabs. The rich
    // settings hold two alerts, hence the three expected in etat after the save.
    Cliquer(W<QPushButton>("AjouterAvertissementCmd"));
    dansEditeur = [](TAgendaForm& e) {
        EXPECT_EQ(e.PageControl->currentIndex(), 1);
        EXPECT_EQ(e.NomTacheBox->text(), QStringLiteral("Rapport"));
        // Switching the page is all it takes to turn the task into a message. The task's fields
        // are not erased by it, so the name Rapport is still there after the save.
        e.PageControl->setCurrentIndex(0);
        e.AvertissementBox->setFocus();
        QTest::keyClicks(e.AvertissementBox, "Bonjour");
        QTest::mouseClick(e.OkCmd, Qt::LeftButton);
    };
    Ligne(W<QListWidget>("EvenementList"), 1);
    Cliquer(W<QPushButton>("ProprietesEvenementCmd"));
    QTest::mouseClick(f->SauverCmd, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    ASSERT_EQ(etat.Evenement.size(), 2u);
    EXPECT_EQ(etat.Evenement[1]->Type, GenreEvenement::Message);
    EXPECT_EQ(etat.Evenement[1]->Message, "Bonjour");
    EXPECT_EQ(etat.Evenement[1]->Nom, "Rapport");
    ASSERT_EQ(etat.Avertissement.size(), 3u);
    const std::string ini = p.profilsSimules.FichierUtf8("Moniplex.ini").value_or("");
    EXPECT_NE(ini.find("[Avertissement_2]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Bonjour"), std::string::npos) << ini;
}

// Sur une machine à « / », les répertoires gardent leur casse (/home n'est
// pas /HOME) et prennent le « / » final.
TEST_F(OngletsQt, RepertoiresSansMajusculesSurUneMachineAChemins) {
    // The separator is set before the form is built. The same directory boxes then follow the
    // other rule: no capitals, and a slash added on exit.
    p.fichiersSimules.Separateur = '/';
    Creer();
    Cliquer(W<QPushButton>("AjouterEvenementCmd"));
    // The text is copied out while the editor is alive. The editor is then cancelled, so the
    // working event would not hold the directory.
    QString source;
    dansEditeur = [&](TAgendaForm& e) {
        e.PageControl->setCurrentIndex(2);
        QCoreApplication::processEvents();
        e.SourceBox->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(e.SourceBox, "/home/moi/docs");
        QTest::keyClick(e.SourceBox, Qt::Key_Tab);
        source = e.SourceBox->text();
        QTest::mouseClick(e.CancelBtn, Qt::LeftButton);
    };
    Cliquer(W<QPushButton>("ProprietesEvenementCmd"));
    EXPECT_EQ(source, QStringLiteral("/home/moi/docs/"));
}

// Un clic sur le genre déjà choisi ne change rien (une alerte de 5 Ko
// reste en Ko) ; un autre genre prend « Mo », au clic comme aux flèches.
TEST_F(OngletsQt, GenreDejaChoisiGardeLUnite) {
    // The two alerts have units other than « Mo », the unit a change of kind would give. With « Mo
    // » here, a wrong reset could not be seen.
    etat.Avertissement.push_back(std::make_unique<TAvertissement>(
        TAvertissement{GenreAlerte::Memoire, 5, UniteAlerte::Ko, "C", 0}));
    etat.Avertissement.push_back(std::make_unique<TAvertissement>(
        TAvertissement{GenreAlerte::Disque, 7, UniteAlerte::Octet, "C", 0}));
    Creer();
    auto* liste = W<QListWidget>("AvertirList");
    Ligne(liste, 0);
    auto* memoire = W<QRadioButton>("MemOption");
    ASSERT_TRUE(memoire->isChecked());
    ASSERT_TRUE(W<QRadioButton>("KiloOption")->isChecked());
    // Clicking a radio button that is already checked still emits a click. The handler must notice
    // that the kind is the same, or 5 Ko would turn into 5 Mo.
    Cliquer(memoire);
    EXPECT_TRUE(W<QRadioButton>("KiloOption")->isChecked());
    EXPECT_EQ(liste->item(0)->text(), QStringLiteral("Mémoire totale < 5 Ko"));
    EXPECT_EQ(f->Dialogue().TempAvertissement[0]->Unite, UniteAlerte::Ko);

    Ligne(liste, 1);
    auto* disque = W<QRadioButton>("DisqueOption");
    Cliquer(disque);
    EXPECT_EQ(liste->item(1)->text(), QStringLiteral("Disque C < 7 octet(s)"));
    // An arrow key checks the neighbouring radio button without any mouse event, so this covers
    // the second way to change kind. Here the kind really changes: the number 7 is kept and the
    // unit goes from bytes to « Mo ».
    QTest::keyClick(disque, Qt::Key_Up);   // vers « Mémoire physique libre »
    QCoreApplication::processEvents();
    EXPECT_TRUE(W<QRadioButton>("RealMemOption")->isChecked());
    EXPECT_EQ(liste->item(1)->text(), QStringLiteral("Mémoire physique < 7 Mo"));
}

// Une alerte sur une unité que cette machine n'a pas (R) garde sa lettre,
// montrée dans le choix d'unité, à chaque mise à jour et après « Ok ».
TEST_F(OngletsQt, LettreAbsenteDuChoixGardee) {
    etat.Avertissement.push_back(std::make_unique<TAvertissement>(
        TAvertissement{GenreAlerte::Disque, 50, UniteAlerte::Mo, "R", 0}));
    Creer();
    auto* liste = W<QListWidget>("AvertirList");
    Ligne(liste, 0);
    auto* choix = W<QComboBox>("EspaceDisqueCombo");
    EXPECT_EQ(choix->currentText().left(1), QStringLiteral("R"));
    // findText looks for the whole text by default, so the added entry is exactly « R: », without
    // the description that present drives carry, and it is the current one.
    EXPECT_EQ(choix->findText(QStringLiteral("R:")), choix->currentIndex());
    auto* seuil = W<QLineEdit>("SeuilBox");
    Taper(seuil, "60");
    Tabuler(seuil);
    // Both the threshold and the unit are changed because each update rewrites the alert from the
    // controls. If the choice had no entry for R, either update could replace the letter by
    // another drive.
    Cliquer(W<QRadioButton>("KiloOption"));
    EXPECT_EQ(liste->item(0)->text(), QStringLiteral("Disque R < 60 Ko"));
    QTest::mouseClick(f->OkCmd, Qt::LeftButton);
    ASSERT_EQ(etat.Avertissement.size(), 1u);
    EXPECT_EQ(etat.Avertissement[0]->Disque, "R");
    EXPECT_EQ(etat.Avertissement[0]->Seuil, 60);
}

// Le séparateur final n'arrive qu'à une vraie sortie de la zone (Tab, un
// clic ailleurs dans l'éditeur) : ni un menu ouvert ni une autre fenêtre
// qui prend le clavier n'y touchent.
TEST_F(OngletsQt, RepertoireCompleteAUneVraieSortieSeulement) {
    Creer();
    Cliquer(W<QPushButton>("AjouterEvenementCmd"));
    // The texts are noted at each step inside the editor and compared after it closes; by then the
    // boxes can no longer be relied on.
    QString apresMenu, apresFenetre, apresClic, destApresTab;
    dansEditeur = [&](TAgendaForm& e) {
        e.PageControl->setCurrentIndex(2);
        QCoreApplication::processEvents();
        e.SourceBox->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(e.SourceBox, "c:\\docs");
        // Opening a popup menu makes the box lose the focus for a popup reason. The text must
        // still lack its separator once the menu has been closed.
        QMenu menu;
        menu.addAction(QStringLiteral("Copier"));
        menu.popup(e.SourceBox->mapToGlobal(QPoint(4, 4)));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
        QCoreApplication::processEvents();
        menu.close();
        QCoreApplication::processEvents();
        apresMenu = e.SourceBox->text();
        // Without a parent this widget is a window of its own. Activation may take effect later
        // than the call, so the wait is needed before reading the box, or the text would be read
        // before the focus had moved.
        QWidget autre;
        autre.show();
        autre.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&autre));
        apresFenetre = e.SourceBox->text();
        autre.close();
        // The editor is made active again and the box must get its focus back. The next step tests
        // a real exit, which can only happen from a focused box.
        e.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&e));
        EXPECT_TRUE(e.SourceBox->hasFocus());
        QTest::mouseClick(e.CacherCheck, Qt::LeftButton, {},
                          QPoint(6, e.CacherCheck->height() / 2));
        e.DestBox->setFocus(Qt::MouseFocusReason);   // le clic ailleurs
        apresClic = e.SourceBox->text();
        QTest::keyClicks(e.DestBox, "a:");
        QTest::keyClick(e.DestBox, Qt::Key_Tab);
        destApresTab = e.DestBox->text();
        QTest::mouseClick(e.CancelBtn, Qt::LeftButton);
    };
    Cliquer(W<QPushButton>("ProprietesEvenementCmd"));
    EXPECT_EQ(apresMenu, QStringLiteral("C:\\DOCS"));
    EXPECT_EQ(apresFenetre, QStringLiteral("C:\\DOCS"));
    EXPECT_EQ(apresClic, QStringLiteral("C:\\DOCS\\"));
    EXPECT_EQ(destApresTab, QStringLiteral("A:\\"));
}

// La zone de l'heure, pleine de « 00:00 » ou d'une heure, a son texte
// choisi quand on y entre, au clic (même glissé) comme par Tab : la
// frappe le remplace.
TEST_F(OngletsQt, HeureChoisieALEntreeLaFrappeLaRemplace) {
    ReglagesRiches();
    Creer();
    Cliquer(W<QPushButton>("AjouterEvenementCmd"));
    auto* heure = W<QLineEdit>("EvenementHeureBox");
    auto* lancement = W<QRadioButton>("LancementOption");
    ASSERT_TRUE(lancement->isChecked());
    // Par Tab, depuis l'option choisie : « 00:00 », choisi.
    lancement->setFocus(Qt::MouseFocusReason);
    // Entering from the launch option by Tab changes the event's timing as well: the box was empty
    // and now shows 00:00.
    Tabuler(lancement);
    ASSERT_TRUE(heure->hasFocus());
    EXPECT_EQ(heure->selectedText(), QStringLiteral("00:00"));
    // keyClicks is used directly and not Taper, which selects the whole text itself and would hide
    // a missing selection on entry.
    QTest::keyClicks(heure, "7:5");
    Quitter(heure);
    EXPECT_EQ(heure->text(), QStringLiteral("07:05"));
    // Au clic, appui et relâchement séparés, la souris bougeant entre les
    // deux vers le début du texte : l'heure montrée est remplacée.
    const QPoint milieu(heure->width() / 2, heure->height() / 2);
    // A drag from the middle to 3 pixels from the left would normally select just the first part
    // of the text. Events are processed between the steps, so any selection made later than the
    // press has its chance to act, and the whole 07:05 must be selected at the end.
    QTest::mousePress(heure, Qt::LeftButton, {}, milieu);
    QCoreApplication::processEvents();
    const QPoint debut(3, heure->height() / 2);
    QTest::mouseMove(heure, debut);
    QCoreApplication::processEvents();
    QTest::mouseRelease(heure, Qt::LeftButton, {}, debut);
    QCoreApplication::processEvents();
    EXPECT_EQ(heure->selectedText(), QStringLiteral("07:05"));
    QTest::keyClicks(heure, "9:30");
    Quitter(heure);
    EXPECT_EQ(heure->text(), QStringLiteral("09:30"));
    EXPECT_EQ(f->Dialogue().TempEvenement.back()->Heure, "09:30");
    // No refusal may have occurred on the way: both typed times were valid once the old text had
    // been replaced, and joined to it they would not have been.
    EXPECT_TRUE(iu.TextesBoites().empty());
}

// Bureau Linux : 5 chiffres et « % » pour la mémoire et les disques, le
// pourcentage gardé « Unité=% » ; au-delà de 32767, refusé. La machine
// simulée garde 3 chiffres et « % » fermé.
TEST_F(OngletsQt, SeuilsDeMemoireEtDeDisqueSurUnBureauLinux) {
    // The same steps run on both kinds of machine. The previous pass saved its alerts into etat
    // and left recorded messages, so both are cleared, and the machine is set before Creer builds
    // the form.
    for (const bool linux : {false, true}) {
        SCOPED_TRACE(linux ? "Linux" : "simulée");
        p.Usages().BureauLinux = linux;
        etat.Avertissement.clear();
        iu.Effacer();
        Creer();
        auto* liste = W<QListWidget>("AvertirList");
        auto* seuil = W<QLineEdit>("SeuilBox");
        Cliquer(W<QPushButton>("AjouterAvertissementCmd"));
        Cliquer(W<QRadioButton>("DisqueOption"));
        EXPECT_EQ(W("PourcentOption")->isEnabled(), linux);
        // Six digits are typed to exceed both limits: 12345 is kept on the Linux desktop and 123
        // on the simulated machine.
        Taper(seuil, "123456");
        EXPECT_EQ(seuil->text(), linux ? QStringLiteral("12345") : QStringLiteral("123"));
        Tabuler(seuil);
        EXPECT_EQ(liste->item(0)->text(), linux ? QStringLiteral("Disque C < 12345 Mo")
                                                : QStringLiteral("Disque C < 123 Mo"));
        Cliquer(W<QRadioButton>("MemOption"));
        EXPECT_EQ(W("PourcentOption")->isEnabled(), linux);
        if (linux) {
            // 99999 fits in five digits, so the length limit lets it through and the range check
            // on exit has to stop it. The largest accepted value, 32767, is typed next into the
            // emptied box.
            Taper(seuil, "99999");
            Tabuler(seuil);
            EXPECT_EQ(iu.TextesBoites(), std::vector<std::string>{"Seuil invalide (0 à 32767)."});
            EXPECT_TRUE(seuil->hasFocus());
            EXPECT_EQ(seuil->text(), QString());
            QTest::keyClicks(seuil, "32767");
            Tabuler(seuil);
            Cliquer(W<QPushButton>("AjouterAvertissementCmd"));
            Cliquer(W<QRadioButton>("DisqueOption"));
            // The percentage goes on a second alert, so the save has to keep one alert in « Mo »
            // and one in « % » side by side.
            Taper(seuil, "25");
            Cliquer(W<QRadioButton>("PourcentOption"));
            EXPECT_EQ(liste->item(1)->text(), QStringLiteral("Disque C < 25%"));
        }
        QTest::mouseClick(f->SauverCmd, Qt::LeftButton);
        ASSERT_FALSE(f->isVisible());
        const std::string ini = p.profilsSimules.FichierUtf8("Moniplex.ini").value_or("");
        if (linux) {
            ASSERT_EQ(etat.Avertissement.size(), 2u);
            EXPECT_EQ(etat.Avertissement[0]->Seuil, 32767);
            EXPECT_EQ(etat.Avertissement[0]->Unite, UniteAlerte::Mo);
            EXPECT_EQ(etat.Avertissement[1]->Seuil, 25);
            EXPECT_EQ(etat.Avertissement[1]->Unite, UniteAlerte::Pourcent);
            // The search spans the line break, so it proves that the threshold and its unit are
            // neighbours in the same section, and that lines end in CR LF.
            EXPECT_NE(ini.find("Seuil=25\r\nUnité=%"), std::string::npos) << ini;
        } else {
            ASSERT_EQ(etat.Avertissement.size(), 1u);
            EXPECT_EQ(etat.Avertissement[0]->Seuil, 123);
            EXPECT_EQ(etat.Avertissement[0]->Unite, UniteAlerte::Mo);
        }
        // Destroys the form before the next pass, which builds a new one for the other machine.
        f.reset();
    }
}

// Bureau Linux qui a ses capteurs : une alerte de chaque capteur, son genre
// choisi d'un clic, son seuil tapé ; un pour cent au-delà de 100 refusé,
// pas d'unité pour une température ; « Ok » les porte.
TEST_F(OngletsQt, AlertesDesCapteursALaSouris) {
    p.Usages().BureauLinux = true;
    p.BrancherCapteurs();
    Creer();
    auto* liste = W<QListWidget>("AvertirList");
    auto* seuil = W<QLineEdit>("SeuilBox");
    const char* const unites[] = {"PourcentOption", "OctetOption", "KiloOption", "MegaOption"};
    // Both helpers return the states in the order of unites: percent, bytes, Ko, Mo. One
    // comparison then checks the four buttons, including those that must be off.
    const auto unitesActives = [&] {
        std::vector<bool> v;
        for (const char* u : unites) v.push_back(W(u)->isEnabled());
        return v;
    };
    const auto unitesCochees = [&] {
        std::vector<bool> v;
        for (const char* u : unites) v.push_back(W<QRadioButton>(u)->isChecked());
        return v;
    };
    EXPECT_EQ(W<QRadioButton>("ProcesseurOption")->text(), QStringLiteral("Processeur libre"));
    EXPECT_EQ(W<QRadioButton>("EchangeOption")->text(), QStringLiteral("Mémoire d'échange libre"));
    EXPECT_EQ(W<QRadioButton>("TemperatureOption")->text(),
              QStringLiteral("Température (au-dessus de)"));
    EXPECT_EQ(W<QRadioButton>("BatterieOption")->text(),
              QStringLiteral("Charge de la batterie (hors charge)"));
    EXPECT_FALSE(W("ProcesseurOption")->isEnabled());   // éditeur fermé

    // Processeur : « % » seul, trois chiffres, 101 refusé.
    Cliquer(W<QPushButton>("AjouterAvertissementCmd"));
    Cliquer(W<QRadioButton>("ProcesseurOption"));
    // The expected vector stands in parentheses because the preprocessor would otherwise split the
    // macro's arguments at the commas inside the braces.
    EXPECT_EQ(unitesActives(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(unitesCochees(), (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(W("EspaceDisqueCombo")->isEnabled());
    // Three digits are allowed so that 100 can be typed. The final 5 is dropped, leaving 101, one
    // above the limit, which is refused on exit.
    Taper(seuil, "1015");
    EXPECT_EQ(seuil->text(), QStringLiteral("101"));
    Tabuler(seuil);
    EXPECT_EQ(iu.TextesBoites(), std::vector<std::string>{"Seuil invalide (0 à 100)."});
    EXPECT_TRUE(seuil->hasFocus());
    EXPECT_EQ(seuil->text(), QString());
    QTest::keyClicks(seuil, "55");
    Tabuler(seuil);
    EXPECT_EQ(liste->item(0)->text(), QStringLiteral("Processeur < 55%"));

    // Échange : les unités de la mémoire, « Mo » par défaut, puis « Ko ».
    Cliquer(W<QPushButton>("AjouterAvertissementCmd"));
    Cliquer(W<QRadioButton>("EchangeOption"));
    EXPECT_EQ(unitesActives(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(unitesCochees(), (std::vector<bool>{false, false, false, true}));
    Taper(seuil, "123456");
    EXPECT_EQ(seuil->text(), QStringLiteral("12345"));
    Tabuler(seuil);
    Cliquer(W<QRadioButton>("KiloOption"));
    EXPECT_EQ(liste->item(1)->text(), QStringLiteral("Échange < 12345 Ko"));

    // Température : aucune unité ouverte ni cochée.
    Cliquer(W<QPushButton>("AjouterAvertissementCmd"));
    // An exclusive radio group normally keeps one button checked, so having none is a state of its
    // own. The row has the opposite sign from the others: this alert fires above its threshold.
    Cliquer(W<QRadioButton>("TemperatureOption"));
    EXPECT_EQ(unitesActives(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(unitesCochees(), (std::vector<bool>{false, false, false, false}));
    Taper(seuil, "85");
    Tabuler(seuil);
    EXPECT_EQ(liste->item(2)->text(), QStringLiteral("Température > 85 °C"));

    // Batterie, choisie après la température : « % » revient coché.
    Cliquer(W<QPushButton>("AjouterAvertissementCmd"));
    Cliquer(W<QRadioButton>("BatterieOption"));
    // The units were all unchecked by the previous alert. The new one must get its own unit back
    // and not inherit the empty state.
    EXPECT_EQ(unitesCochees(), (std::vector<bool>{true, false, false, false}));
    Taper(seuil, "15");
    Tabuler(seuil);
    EXPECT_EQ(liste->item(3)->text(), QStringLiteral("Batterie < 15%"));

    // La ligne de l'échange rechargée : son genre et son unité.
    Ligne(liste, 1);
    EXPECT_TRUE(W<QRadioButton>("EchangeOption")->isChecked());
    EXPECT_TRUE(W<QRadioButton>("KiloOption")->isChecked());
    EXPECT_EQ(seuil->text(), QStringLiteral("12345"));

    // The refused 101 must be the single message of the whole test; none of the later thresholds
    // may add one.
    EXPECT_EQ(iu.TextesBoites().size(), 1u);
    QTest::mouseClick(f->OkCmd, Qt::LeftButton);
    ASSERT_FALSE(f->isVisible());
    // Whole structures are compared, so the fields that these kinds do not use count too: the
    // drive stays at C and the last field at 0.
    const TAvertissement attendues[] = {
        {GenreAlerte::Processeur, 55, UniteAlerte::Pourcent, "C", 0},
        {GenreAlerte::Echange, 12345, UniteAlerte::Ko, "C", 0},
        {GenreAlerte::Temperature, 85, UniteAlerte::Aucune, "C", 0},
        {GenreAlerte::Batterie, 15, UniteAlerte::Pourcent, "C", 0}};
    ASSERT_EQ(etat.Avertissement.size(), 4u);
    for (std::size_t n = 0; n < 4; ++n) EXPECT_EQ(*etat.Avertissement[n], attendues[n]) << n;
}

// Un genre choisi après coup garde le texte de la zone : au-delà de ce
// qu'il permet, « Ok » le refuse comme la sortie de la zone.
TEST_F(OngletsQt, SeuilDUnAutreGenreRefuseAOk) {
    p.Usages().BureauLinux = true;
    p.BrancherCapteurs();
    Creer();
    Cliquer(W<QPushButton>("AjouterAvertissementCmd"));
    Cliquer(W<QRadioButton>("EchangeOption"));
    auto* seuil = W<QLineEdit>("SeuilBox");
    // 250 is valid for swap memory and is accepted on exit. It goes wrong when the kind becomes
    // battery, whose percentage stops at 100, and the box is not left again before « Ok ».
    Taper(seuil, "250");
    Tabuler(seuil);
    Cliquer(W<QRadioButton>("BatterieOption"));
    QTest::mouseClick(f->OkCmd, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(iu.TextesBoites(), std::vector<std::string>{"Seuil invalide (0 à 100)."});
    EXPECT_TRUE(seuil->hasFocus());
    // Typed straight into the box: the accepted 25 shows that the refusal had emptied it and given
    // it the focus, as on a refused exit.
    QTest::keyClicks(seuil, "25");
    QTest::mouseClick(f->OkCmd, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    ASSERT_EQ(etat.Avertissement.size(), 1u);
    EXPECT_EQ(*etat.Avertissement[0],
              (TAvertissement{GenreAlerte::Batterie, 25, UniteAlerte::Pourcent, "C", 0}));
}

// Sur la machine simulée, et sur un bureau Linux sans capteurs, le groupe
// garde ses six genres ; un capteur absent a son option fermée, avec sa
// raison, mais son alerte se choisit et s'efface.
TEST_F(OngletsQt, OptionsDesCapteursSelonLaMachine) {
    const char* const noms[] = {"ProcesseurOption", "EchangeOption", "TemperatureOption",
                                "BatterieOption"};
    for (const bool linux : {false, true}) {
        SCOPED_TRACE(linux ? "Linux sans capteurs" : "simulée");
        p.Usages().BureauLinux = linux;
        Creer();
        // findChild is called directly because null is the expected answer: the sensor options
        // must not exist at all here, which is different from being closed.
        for (const char* nom : noms)
            EXPECT_EQ(f->findChild<QWidget*>(QLatin1String(nom)), nullptr) << nom;
        EXPECT_EQ(W("SysOption")->parentWidget()->findChildren<QRadioButton*>().size(), 6);
        f.reset();
    }

    p.Usages().BureauLinux = true;
    p.BrancherCapteurs();
    // The sensors are removed before Creer, which builds the form. Unlike the first part, the
    // machine has sensor support here, so the options exist and two of them are closed.
    p.capteursSimules.Possedes[std::size_t(Capteur::Batterie)] = false;
    p.capteursSimules.Possedes[std::size_t(Capteur::Temperature)] = false;
    // The alert comes from the settings because its option is closed and could not be clicked to
    // create it.
    etat.Avertissement.push_back(std::make_unique<TAvertissement>(
        TAvertissement{GenreAlerte::Batterie, 15, UniteAlerte::Pourcent, "C", 0}));
    Creer();
    auto* liste = W<QListWidget>("AvertirList");
    ASSERT_EQ(liste->count(), 1);
    EXPECT_EQ(liste->item(0)->text(), QStringLiteral("Batterie < 15%"));
    Ligne(liste, 0);
    auto* batterie = W<QRadioButton>("BatterieOption");
    // Checked and closed together: the option shows the kind of the selected alert but cannot be
    // chosen. Options for sensors that are present stay open and carry no reason in their tooltip.
    EXPECT_TRUE(batterie->isChecked());
    EXPECT_FALSE(batterie->isEnabled());
    EXPECT_EQ(batterie->toolTip(), QStringLiteral("Cette machine n'a pas de batterie"));
    EXPECT_EQ(W("TemperatureOption")->toolTip(),
              QStringLiteral("Cette machine n'a pas de capteur de température"));
    EXPECT_FALSE(W("TemperatureOption")->isEnabled());
    EXPECT_TRUE(W("ProcesseurOption")->isEnabled());
    EXPECT_EQ(W("ProcesseurOption")->toolTip(), QString());
    Cliquer(W<QPushButton>("EffacerAvertissementCmd"));
    EXPECT_EQ(liste->count(), 0);
    EXPECT_TRUE(f->Dialogue().TempAvertissement.empty());
}

}   // namespace
