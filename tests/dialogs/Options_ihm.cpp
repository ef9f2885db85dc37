// Le dialogue des options en Qt, hors écran, piloté par Qt Test et ses
// contrôles trouvés par leur nom : cadre, « Ok », « Annuler », Entrée et
// Échap, vérifications à la sortie des zones, filtre des touches,
// couleurs, polices, aide, clavier, lecteurs d'écran et disposition.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <deque>
#include <memory>
#include <optional>

#include "BancOptions.h"
#include "config/ApparenceQt.h"
#include "dialogs/Options.h"
#include "dialogs/OptionsControles.h"

namespace {

// The tests drive an off-screen options dialog with simulated clicks and keys, then compare the
// widgets, the calls recorded in `iu` and the settings held in `etat`. Each test puts its settings
// and simulated files in place first, since `Creer` builds the dialog from them, and then finds
// controls by name through `W`. The fixture replaces the colour picker with a queue of prepared
// answers, so no modal window blocks a test. `Taper` only edits a zone; its value is checked
// later, by leaving it or by confirming the dialog.
class DialogueOptions : public BancOptions {
protected:
    // Réponses du dialogue des couleurs ; absente : l'utilisateur annule.
    std::deque<std::optional<TCouleur>> couleurs;
    // Starting colour passed at each opening of the picker, in order. It shows both how often the
    // picker was opened and whether it started from the colour then in force.
    std::vector<TCouleur> couleursOuvertes;

    // Keeps the hooks of the base fixture and replaces only the colour picker. The lambda captures
    // `this`, so the fixture must outlive any dialog that still holds the hook.
    TCouturesOptions Coutures() override {
        TCouturesOptions k = BancOptions::Coutures();
        k.ChoisirCouleur = [this](TCouleur initiale, QWidget*) {
            couleursOuvertes.push_back(initiale);
            std::optional<TCouleur> r;
            // An empty queue and a queued `nullopt` end the same way: `r` stays empty and the
            // starting colour goes back, as on a cancel. A test that forgot to queue an answer
            // therefore sees an unchanged colour, not a crash.
            if (!couleurs.empty()) {
                r = couleurs.front();
                couleurs.pop_front();
            }
            return r.value_or(initiale);
        };
        return k;
    }

    // Replaces the content through key events, one per character, so the key filter of the zone
    // takes part; `setText` would skip those events. An empty `texte` leaves the zone empty, which
    // several tests use as an invalid value. The focus stays in the zone.
    void Taper(QLineEdit* zone, const QString& texte) {
        Focaliser(zone);
        zone->selectAll();
        QTest::keyClick(zone, Qt::Key_Delete);
        QTest::keyClicks(zone, texte);
    }
};

TEST_F(DialogueOptions, CadreTitreOngletsBoutonsEtBulles) {
    Creer();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Configuration de Moniplex"));
    QStringList onglets;
    for (int i = 0; i < f->PageControl->count(); ++i) onglets << f->PageControl->tabText(i);
    // The comparison covers the order and the mnemonics. In "Agen&da" the access key is D, as A
    // already belongs to "&Afficher".
    EXPECT_EQ(onglets,
              (QStringList{"&Afficher", "&Général", "&Fontes", "&Messages", "Agen&da", "&Icones"}));
    EXPECT_EQ(f->PageControl->currentIndex(), 0);
    QStringList boutons;
    for (const char* nom : {"OkCmd", "SauverCmd", "CancelBtn", "AideCmd", "AProposCmd"})
        boutons << W<QPushButton>(nom)->text();
    EXPECT_EQ(boutons, (QStringList{"Ok", "Sauver", "Annuler", "Aide", "A propos"}));
    // The default button is what makes Enter, typed in a zone, count as « Ok »; other tests rely
    // on it.
    EXPECT_TRUE(f->OkCmd->isDefault());
    // Taille fixe, une case de fermeture et aucun autre bouton de titre.
    EXPECT_EQ(f->minimumSize(), f->maximumSize());
    EXPECT_TRUE(f->windowFlags() & Qt::WindowCloseButtonHint);
    // The three flags are combined in one mask, so a single one of them being set is enough to
    // fail.
    EXPECT_FALSE(f->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowContextHelpButtonHint));

    // Seuls les contrôles qui en ont une dans le dessin montrent une bulle.
    QSet<QString> bulles;
    // The texts go into a set: order does not matter and a text shared by two controls counts
    // once. A missing bubble or an extra one makes the sets differ.
    for (QWidget* w : f->findChildren<QWidget*>())
        if (!w->toolTip().isEmpty()) bulles << w->toolTip();
    EXPECT_EQ(bulles,
              (QSet<QString>{
                  "Valide la configuration et retourne à Moniplex",
                  "Sauve la configuration et retourne à Moniplex",
                  "Annule les modifications et retourne à Moniplex",
                  "Sélectionnez ici les éléments de la fenêtre Moniplex",
                  "Sélectionnez les disques de la fenêtre Moniplex",
                  "Disque à afficher",
                  "Fréquence de réaffichage des éléments de Moniplex",
                  "L'avertissement de ressource faible sera réaffiché tous les n rafraichissements",
                  "Joue le fichier '.wav' associé par Windows",
                  "Jauge inférieure à 50%",
                  "Jauge supérieure à 50%",
                  "Liste des événements définis",
                  "Répétition m minutes après chaque heure",
                  "Nom de votre icone",
                  "Ligne de commande à exécuter",
                  "Paramètres optionnels du programme",
                  "Répertoire par défaut de l'application",
              }));
}

TEST_F(DialogueOptions, NouveauShellSansOngletDesIcones) {
    // Must be set before `Creer`, because the tabs are decided while the dialog is built.
    p.systemeSimule.Icones = false;
    Creer();
    EXPECT_EQ(f->PageControl->count(), 5);
    EXPECT_EQ(f->PageControl->tabText(4), QStringLiteral("Agen&da"));
    // The lookup must return null: the list of icons is not created at all, as opposed to sitting
    // on a hidden page.
    EXPECT_EQ(f->findChild<QListWidget*>(QStringLiteral("IconList")), nullptr);
    EXPECT_FALSE(W<QCheckBox>("HorizontalCheck")->isEnabled());
    EXPECT_FALSE(W<QCheckBox>("HorizontalCheck")->isChecked());
    EXPECT_FALSE(W<QLineEdit>("HorizontalBox")->isEnabled());
}

TEST_F(DialogueOptions, ListesDesAutresOngletsRemplies) {
    ReglagesRiches();
    Creer();
    EXPECT_EQ(W<QListWidget>("AvertirList")->item(1)->text(), QStringLiteral("Disque D < 50 Mo"));
    EXPECT_EQ(W<QListWidget>("IconList")->item(0)->text(), QStringLiteral("Editeur"));
    EXPECT_EQ(W<QListWidget>("EvenementList")->count(), 2);
    auto* jours = W<QListWidget>("JourList");
    EXPECT_EQ(jours->count(), 41);
    // The first row is current even though the list is disabled, so a selection exists before the
    // user can reach the list.
    EXPECT_EQ(jours->currentRow(), 0);
    EXPECT_FALSE(jours->isEnabled());
    // Rows count from 0, so August would be row 7 if January came first. Row 8 means one entry
    // comes before the months.
    EXPECT_EQ(W<QListWidget>("MoisList")->item(8)->text(), QStringLiteral("Août"));
}

TEST_F(DialogueOptions, OkSansChangementGardeLesReglages) {
    ReglagesRiches();
    // Copies taken before the dialog exists, so a change made while loading the controls would
    // show up as well as one made by « Ok ».
    const TConfig config = etat.Config;
    const TFonte fonte = etat.Fonte;
    Creer();
    QTest::mouseClick(f->OkCmd, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), OptionsOk);
    EXPECT_EQ(etat.Config, config);
    EXPECT_EQ(etat.Fonte, fonte);
    EXPECT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 0);
    // « Ok » puis la fermeture : sablier, appliquer, sablier de la fermeture.
    EXPECT_EQ(iu.Nombre(GenreAppel::CurseurSablier), 2);
}

TEST_F(DialogueOptions, SauverEcritLaConfiguration) {
    Creer();
    // The zone is still being edited when the button is clicked, so this also checks that « Sauver
    // » takes in a value the user has not left yet.
    Taper(W<QLineEdit>("RafraichissementBox"), "250");
    QTest::mouseClick(f->SauverCmd, Qt::LeftButton);
    EXPECT_EQ(f->result(), OptionsSauver);
    // `value_or("")` turns a missing file into an empty text, where `find` returns `npos`: the
    // test then fails cleanly and does not throw.
    EXPECT_NE(
        p.profilsSimules.FichierUtf8("Moniplex.ini").value_or("").find("Rafraichissement=250"),
        std::string::npos);
}

// Entrée ou « Ok » complètent d'abord la zone qui a le focus : une valeur
// refusée garde le dialogue ouvert, la zone remise et le clavier dedans.
TEST_F(DialogueOptions, ZoneAuFocusCompleteeAvantOk) {
    Creer();
    auto* zone = W<QLineEdit>("RafraichissementBox");
    // 0 lies just under the accepted range of 1 to 65535. The refusal puts 1000 back in the zone,
    // so the next attempt starts from a valid value.
    Taper(zone, "0");
    QTest::keyClick(zone, Qt::Key_Return);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(iu.TextesBoites(),
              std::vector<std::string>{"Valeur de rafraîchissement invalide (1 à 65535)."});
    EXPECT_EQ(zone->text(), QStringLiteral("1000"));
    EXPECT_TRUE(zone->hasFocus());

    // An empty zone is not a number at all, hence a different message from the one for a number
    // out of range.
    Taper(zone, "");
    QTest::mouseClick(f->OkCmd, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(iu.TextesBoites().back(), "Valeur entière incorrecte.");
    EXPECT_EQ(iu.TextesBoites().size(), 2u);   // une seule boîte par clic

    // 65535 is the upper bound and must be accepted. `Key_Enter` is the keypad key, where the
    // first attempt used the main `Key_Return`; both have to confirm.
    Taper(zone, "65535");
    QTest::keyClick(zone, Qt::Key_Enter);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(etat.Config.Rafraichissement, 65535);
    EXPECT_EQ(iu.TextesBoites().size(), 2u);
}

// Une zone modifiée puis quittée pendant que le dialogue n'avait pas le
// clavier (autre fenêtre active) est vérifiée quand même par « Ok ».
TEST_F(DialogueOptions, ZoneModifieeHorsDuClavierVerifieeParOk) {
    Creer();
    auto* zone = W<QLineEdit>("RafraichissementBox");
    Taper(zone, "0");
    QWidget autre;
    autre.show();
    autre.activateWindow();
    // Activation is asynchronous. Without this wait the dialog could still be active when the
    // focus moves, and the test would only repeat the ordinary exit from a zone.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&autre));
    W("SonoreCheck")->setFocus();
    // `focusWidget()` of the dialog is read here because `hasFocus()` is false for any control of
    // an inactive window. The same holds for the check after the refusal.
    ASSERT_EQ(f->focusWidget(), W("SonoreCheck"));
    QTest::mouseClick(f->OkCmd, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(iu.TextesBoites(),
              std::vector<std::string>{"Valeur de rafraîchissement invalide (1 à 65535)."});
    EXPECT_EQ(zone->text(), QStringLiteral("1000"));
    EXPECT_EQ(f->focusWidget(), zone);
    // The refused 0 was replaced by 1000, so the same click now succeeds without further typing.
    QTest::mouseClick(f->OkCmd, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(etat.Config.Rafraichissement, 1000);
}

// Quitter une zone par le clavier la vérifie ; refusée, elle garde le
// focus ; la boîte s'ouvre au tour suivant de la boucle.
TEST_F(DialogueOptions, SortieDesZonesDEspacement) {
    Creer();
    auto* coche = W<QCheckBox>("HorizontalCheck");
    auto* zone = W<QLineEdit>("HorizontalBox");
    f->PageControl->setCurrentIndex(1);
    EXPECT_FALSE(zone->isEnabled());
    // While the box is unchecked the zone is disabled and shows 75, the desktop spacing.
    EXPECT_EQ(zone->text(), QStringLiteral("75"));
    Cocher(coche);
    EXPECT_TRUE(zone->isEnabled());
    Taper(zone, "");
    Tabuler(zone);
    EXPECT_EQ(iu.TextesBoites(), std::vector<std::string>{"Valeur invalide (1 à 99)."});
    EXPECT_TRUE(zone->hasFocus());
    // A refused spacing leaves the zone empty, unlike the refresh zone, which goes back to 1000.
    // That is why the next values are typed directly with `keyClicks`, with no clearing first.
    EXPECT_EQ(zone->text(), QString());
    QTest::keyClicks(zone, "0");
    Tabuler(zone);
    EXPECT_EQ(iu.TextesBoites().size(), 2u);
    EXPECT_TRUE(zone->hasFocus());
    // The count of boxes stays at 2 after this value, which proves that 12 passed without a
    // message.
    QTest::keyClicks(zone, "12");
    Tabuler(zone);
    EXPECT_EQ(iu.TextesBoites().size(), 2u);
    EXPECT_FALSE(zone->hasFocus());
    // Décochée : la zone se ferme et reprend l'espacement du bureau.
    Cocher(coche);
    EXPECT_EQ(zone->text(), QStringLiteral("75"));
    EXPECT_FALSE(zone->isEnabled());
}

// Une seule règle à la sortie et à « Ok » : le réglage tient 1 à 255 ; 150
// lu du fichier est gardé, quitté ou non ; 300 du bureau, montré en
// cochant, est refusé par « Ok » comme à la sortie.
TEST_F(DialogueOptions, EspacementUneRegleALaSortieEtAOk) {
    // Written before `Creer`, so the dialog reads 300 as the desktop spacing. It exceeds 255 and
    // can only become a setting once the vertical box is checked.
    p.profilsSimules.PoserFichierUtf8("win.ini", "[Desktop]\r\nIconVerticalSpacing=300\r\n");
    etat.Config.EspacementHorizontal = 150;
    Creer();
    auto* horizontal = W<QLineEdit>("HorizontalBox");
    auto* vertical = W<QLineEdit>("VerticalBox");
    EXPECT_EQ(horizontal->text(), QStringLiteral("150"));
    // Enters and leaves the zone without typing: passing through must neither complain about 150
    // nor alter it.
    Focaliser(horizontal);
    Tabuler(horizontal);
    EXPECT_TRUE(iu.TextesBoites().empty());
    EXPECT_EQ(horizontal->text(), QStringLiteral("150"));
    Cliquer("VerticalCheck");
    EXPECT_EQ(vertical->text(), QStringLiteral("300"));
    // The user has not typed the 300 nor left the zone, so no exit check has seen it; « Ok » has
    // to examine it by itself.
    QTest::mouseClick(f->OkCmd, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(iu.TextesBoites(), std::vector<std::string>{"Valeur invalide (1 à 99)."});
    EXPECT_TRUE(vertical->hasFocus());
    EXPECT_EQ(vertical->text(), QString());
    QTest::keyClicks(vertical, "40");
    QTest::keyClick(vertical, Qt::Key_Return);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(etat.Config.EspacementHorizontal, 150);
    EXPECT_EQ(etat.Config.EspacementVertical, 40);
}

// Une vraie boîte prend le clavier : une fois fermée, le dialogue le
// reprend, dans la zone refusée.
TEST_F(DialogueOptions, BoiteFermeeLeClavierRevientALaZone) {
    Creer();
    QWidget boite;
    // Runs while the simulated message box counts as open, and plays the part of a real window
    // that takes activation and then closes. The `ASSERT` needs a function returning void, and on
    // failure it leaves only this lambda, not the test.
    iu.PendantOuverture = [&boite](const AppelIU&) {
        boite.show();
        boite.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&boite));
        boite.hide();
    };
    auto* zone = W<QLineEdit>("RafraichissementBox");
    Taper(zone, "");
    Tabuler(zone);
    ASSERT_EQ(iu.TextesBoites(), std::vector<std::string>{"Valeur entière incorrecte."});
    // The return of activation is asynchronous too, and `hasFocus()` can only be true once the
    // dialog is active again.
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    EXPECT_TRUE(zone->hasFocus());
}

// Une zone refusée quittée par un changement d'onglet : son onglet revient.
TEST_F(DialogueOptions, SortieParChangementDOnglet) {
    Creer();
    auto* zone = W<QLineEdit>("RafraichissementBox");
    Taper(zone, "70000");
    // 70000 has five digits, so the key filter lets it in although it exceeds 65535: the range is
    // only judged on exit.
    EXPECT_EQ(zone->text(), QStringLiteral("70000"));
    f->PageControl->setCurrentIndex(2);
    // The refusal is handled in a later turn of the event loop. Without this call, neither the
    // message nor the return to tab 1 would have happened yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(iu.TextesBoites(),
              std::vector<std::string>{"Valeur de rafraîchissement invalide (1 à 65535)."});
    EXPECT_EQ(f->PageControl->currentIndex(), 1);
    EXPECT_TRUE(zone->hasFocus());
    EXPECT_EQ(zone->text(), QStringLiteral("1000"));
}

TEST_F(DialogueOptions, FiltreEtLimiteDesZones) {
    Creer();
    struct Cas {
        const char* zone;
        const char* frappe;
        const char* texte;
    };
    // The filter drops refused characters, then the length limit cuts the rest. "x12a3456" loses x
    // and a, giving 123456, cut at five: 12345. "99-999" loses the dash and stops at four digits.
    // The date format stops at 20 characters, just after "hh:". The drive list passes unchanged.
    for (const Cas& k : {Cas{"RafraichissementBox", "x12a3456", "12345"},
                         Cas{"NiceAvertissementBox", "99-999", "9999"},
                         Cas{"ChaineDateBox", "dddd d mmmm yyyy hh:nn", "dddd d mmmm yyyy hh:"},
                         Cas{"DisqueBox", "c d Z,", "c d Z,"}}) {
        auto* zone = W<QLineEdit>(k.zone);
        Taper(zone, QString::fromUtf8(k.frappe));
        EXPECT_EQ(zone->text(), QString::fromUtf8(k.texte)) << k.zone;
        // Le retour arrière passe toujours.
        QTest::keyClick(zone, Qt::Key_Backspace);
        // `strlen` counts bytes, which equals the number of characters only because the expected
        // texts are plain ASCII.
        EXPECT_EQ(zone->text().size(), int(strlen(k.texte)) - 1) << k.zone;
    }
    // The vertical zone takes keys only once its box is checked. "1a2b3" then gives 12: the
    // letters are dropped and the limit is two characters.
    Cocher(W<QCheckBox>("VerticalCheck"));
    Taper(W<QLineEdit>("VerticalBox"), "1a2b3");
    EXPECT_EQ(W<QLineEdit>("VerticalBox")->text(), QStringLiteral("12"));
}

TEST_F(DialogueOptions, AnnulerEchapEtCaseDeFermetureNAppliquentRien) {
    ReglagesRiches();
    const TConfig config = etat.Config;
    // One dialog per way of leaving: button, Escape, window closing. Each pass first changes a
    // check box and two zones, so there is something to discard. The last zone is still being
    // edited at that moment, and leaving this way must not open a box about it.
    for (int maniere = 0; maniere < 3; ++maniere) {
        Creer();
        Cocher(W<QCheckBox>("DateCheck"));
        Taper(W<QLineEdit>("DisqueBox"), "Z");
        Taper(W<QLineEdit>("ChaineHeureBox"), "hh");
        if (maniere == 0) QTest::mouseClick(f->CancelBtn, Qt::LeftButton);
        else if (maniere == 1) QTest::keyClick(W<QLineEdit>("ChaineHeureBox"), Qt::Key_Escape);
        else f->close();
        EXPECT_FALSE(f->isVisible()) << maniere;
        EXPECT_EQ(f->result(), OptionsAnnuler) << maniere;
        EXPECT_EQ(etat.Config, config) << maniere;
        EXPECT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 0);
    }
}

TEST_F(DialogueOptions, CaseDUnElementEtSaJauge) {
    Creer();
    auto* jauge = W<QCheckBox>("SysJaugeCheck");
    ASSERT_TRUE(jauge->isEnabled() && jauge->isChecked());
    // Unchecking the element disables its gauge box but leaves it checked. The saved settings keep
    // `JaugeSys` true while `Sys` is false, so the gauge choice is not lost.
    Cocher(W<QCheckBox>("SysCheck"));
    EXPECT_FALSE(jauge->isEnabled());
    EXPECT_TRUE(jauge->isChecked());
    QTest::mouseClick(f->OkCmd, Qt::LeftButton);
    EXPECT_FALSE(etat.Config.Sys);
    EXPECT_TRUE(etat.Config.JaugeSys);
}

TEST_F(DialogueOptions, DisquesParLesBoutonsEtLaZone) {
    Creer();
    auto* zone = W<QLineEdit>("DisqueBox");
    auto* total = W<QCheckBox>("TotalCheck");
    auto* choix = W<QComboBox>("DriveBox");
    EXPECT_EQ(choix->currentText(), QStringLiteral("C: Disque dur"));
    EXPECT_EQ(zone->text(), QStringLiteral("C "));
    // C is already in the zone, so adding it again gives a message and leaves the text as it was.
    QTest::mouseClick(W<QPushButton>("AjouterDisqueCmd"), Qt::LeftButton);
    EXPECT_EQ(iu.TextesBoites(), std::vector<std::string>{"Ce disque est déjà définit."});
    choix->setCurrentIndex(choix->findText(QStringLiteral("D: Disque réseau")));
    QTest::mouseClick(W<QPushButton>("AjouterDisqueCmd"), Qt::LeftButton);
    EXPECT_EQ(zone->text(), QStringLiteral("C D "));
    Taper(zone, "");
    Cocher(total);   // quitter la zone vide
    EXPECT_FALSE(total->isEnabled());
    EXPECT_FALSE(total->isChecked());
    // Lower case is accepted and confirmed as "E C". The stored numbers count from A = 1, giving 5
    // and 3, in typed order and not sorted.
    Taper(zone, "e c");
    QTest::keyClick(zone, Qt::Key_Return);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(zone->text(), QStringLiteral("E C"));
    EXPECT_EQ(Lecteurs(), (std::vector<int>{5, 3}));
}

TEST_F(DialogueOptions, RepetitionParLOptionEtSaZone) {
    Creer();
    auto* jamais = W<QRadioButton>("JamaisRepeterOption");
    auto* repeter = W<QRadioButton>("RepeterOption");
    auto* zone = W<QLineEdit>("NiceAvertissementBox");
    ASSERT_TRUE(repeter->isChecked());
    EXPECT_EQ(zone->text(), QStringLiteral("60"));
    // Vidée puis quittée : ne jamais répéter.
    Taper(zone, "");
    Tabuler(zone);
    EXPECT_TRUE(jamais->isChecked());
    // Y entrer choisit l'option ; entrer dans l'option mène dans la zone,
    // au clavier comme à la souris.
    Focaliser(zone);
    EXPECT_TRUE(repeter->isChecked());
    Taper(zone, "5");
    Focaliser(jamais);
    // A radio button reacts only over its indicator and caption, which may be narrower than the
    // widget. A point 6 pixels from the left edge hits the indicator, where the default centre
    // could miss.
    QTest::mouseClick(repeter, Qt::LeftButton, {}, QPoint(6, repeter->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_TRUE(zone->hasFocus());
    EXPECT_TRUE(repeter->isChecked());
    Focaliser(jamais);
    // The reason matters: `TabFocusReason` imitates arriving by a forward Tab, which must lead on
    // into the zone. Arriving backwards is treated differently, as checked next.
    repeter->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(zone->hasFocus());
    // En arrière, l'option se traverse sans ramener dans la zone.
    Tabuler(zone, true);
    EXPECT_TRUE(repeter->hasFocus());
    Tabuler(repeter, true);
    EXPECT_FALSE(zone->hasFocus() || repeter->hasFocus() || jamais->hasFocus());
    QTest::mouseClick(f->OkCmd, Qt::LeftButton);
    EXPECT_EQ(etat.Config.RepeterAvertir, 5);
}

// La pastille 41 % - 60 % recolore aussitôt les exemples de jauge ;
// annuler le dialogue des couleurs garde la couleur.
TEST_F(DialogueOptions, CouleurDesPastillesEtDesExemples) {
    Creer();
    auto* pastille = W<TPastille>("Shape2");
    auto* j49 = W<TExempleJauge>("Jauge49Label");
    auto* j51 = W<TExempleJauge>("Jauge51Label");
    // The low byte is red, as 0x0000FF becoming `QColor(255, 0, 0)` shows. 32896 is 0x8080, so red
    // and green are both 128 and blue is 0.
    EXPECT_EQ(j49->Remplissage(), CouleurQt(32896));
    EXPECT_EQ(j49->Rempli(), 32);
    EXPECT_EQ(j51->Rempli(), 33);
    f->PageControl->setCurrentIndex(1);
    // First answer red, second a cancel. The second opening must start from red, which
    // `couleursOuvertes` confirms.
    couleurs = {TCouleur(0x0000FF), std::nullopt};
    QTest::mousePress(pastille, Qt::LeftButton);
    EXPECT_EQ(pastille->Couleur(), QColor(255, 0, 0));
    EXPECT_EQ(j49->Remplissage(), QColor(255, 0, 0));
    EXPECT_EQ(j51->Remplissage(), QColor(255, 0, 0));
    QTest::mousePress(pastille, Qt::LeftButton);
    EXPECT_EQ(pastille->Couleur(), QColor(255, 0, 0));
    EXPECT_EQ(couleursOuvertes, (std::vector<TCouleur>{32896, 0x0000FF}));
    // Au clavier aussi, et pour le texte des exemples.
    couleurs = {TCouleur(0x00FF00)};
    Focaliser(W<TPastille>("Shape4"));
    QTest::keyClick(W<TPastille>("Shape4"), Qt::Key_Space);
    f->PageControl->setCurrentIndex(2);
    couleurs = {TCouleur(0x112233)};
    QTest::mouseClick(j51, Qt::LeftButton);
    EXPECT_EQ(j51->CouleurTexte(), CouleurQt(0x112233));
    QTest::mouseClick(f->OkCmd, Qt::LeftButton);
    // `Shape2` feeds the second entry and `Shape4` the fourth; the first and third keep their
    // starting values. The click on the upper sample went to `CouleurSuperieure` instead.
    EXPECT_EQ(etat.Config.CouleursJauge,
              (std::array<TCouleur, 4>{32768, 0x0000FF, 16512, 0x00FF00}));
    EXPECT_EQ(etat.Config.CouleurSuperieure, 0x112233u);
}

TEST_F(DialogueOptions, PoliceTailleEtStyleDeLExemple) {
    Creer();
    // The page has to be shown first, since the clicks below rely on the laid-out positions of the
    // list rows.
    Onglet(2);
    auto* exemple = W<QLabel>("FontPanel");
    EXPECT_EQ(exemple->text(), QStringLiteral("AaBbCcDd%0123456789"));
    auto* polices = W<QListWidget>("FontList");
    EXPECT_EQ(polices->currentRow(), -1);   // « MS Sans Serif » n'est pas installée
    const auto cliquer = [](QListWidget* liste, const QString& texte) {
        const QList<QListWidgetItem*> l = liste->findItems(texte, Qt::MatchExactly);
        ASSERT_EQ(l.size(), 1);
        // A row outside the visible area has a rectangle outside the viewport, where the click
        // would miss it. The click goes to `viewport()` because that is the widget receiving mouse
        // events in an item view.
        liste->scrollToItem(l.front());
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualItemRect(l.front()).center());
    };
    cliquer(polices, "Courier New");
    cliquer(W<QListWidget>("TailleList"), "20");
    cliquer(W<QListWidget>("StyleList"), "Gras");
    EXPECT_EQ(exemple->font().family(), QStringLiteral("Courier New"));
    // 20 points at 96 pixels per inch make 20 × 96 / 72 = 26.67, rounded to 27 pixels. The setting
    // itself keeps 20.
    EXPECT_EQ(exemple->font().pixelSize(), 27);
    EXPECT_TRUE(exemple->font().bold());
    EXPECT_FALSE(exemple->font().italic());
    QTest::mouseClick(f->OkCmd, Qt::LeftButton);
    EXPECT_EQ(etat.Fonte, (TFonte{"Courier New", StyleFonte::Gras, 20}));
}

// « Aide » sur chaque onglet : la rubrique des réglages sur la machine
// Windows ; sur un bureau Linux, Messages, Agenda et Icones ont la leur.
TEST_F(DialogueOptions, AideDeChaqueOnglet) {
    for (bool linux : {false, true}) {
        SCOPED_TRACE(linux);
        p.Usages().BureauLinux = linux;
        // Drops the calls recorded in the previous pass; otherwise the second list would also hold
        // the first six topics.
        iu.Effacer();
        Creer();
        std::vector<int> rubriques;
        for (int onglet = 0; onglet < f->PageControl->count(); ++onglet) {
            f->PageControl->setCurrentIndex(onglet);
            QTest::mouseClick(f->AideCmd, Qt::LeftButton);
        }
        for (const AppelIU& a : iu.DuGenre(GenreAppel::Aide)) rubriques.push_back(a.Contexte);
        // `std::vector<int>(6, 6)` with parentheses is six elements equal to 6, one per tab;
        // braces would give only two elements.
        const std::vector<int> attendues = linux ? std::vector<int>{6, 6, 6, 11, 12, 13}
                                                 : std::vector<int>(6, 6);
        EXPECT_EQ(rubriques, attendues);
    }
}

TEST_F(DialogueOptions, AideEtAPropos) {
    Creer();
    QTest::mouseClick(f->AideCmd, Qt::LeftButton);
    f->PageControl->setCurrentIndex(1);
    // Three F1 presses follow the click on « Aide », yet only two topics 10 are expected after its
    // 6. One press must open nothing, and must not fall back on the general topic.
    for (const char* zone : {"ChaineDateBox", "ChaineHeureBox", "RafraichissementBox"}) {
        Focaliser(W(zone));
        QTest::keyClick(W(zone), Qt::Key_F1);
    }
    QTest::mouseClick(f->AProposCmd, Qt::LeftButton);
    std::vector<int> rubriques;
    for (const AppelIU& a : iu.DuGenre(GenreAppel::Aide)) rubriques.push_back(a.Contexte);
    EXPECT_EQ(rubriques, (std::vector<int>{6, 10, 10}));
    ASSERT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 1);
    EXPECT_EQ(iu.DuGenre(GenreAppel::BoiteMessage)[0].Drapeaux,
              Boite::OK | Boite::IconeInformation);
    EXPECT_TRUE(f->isVisible());
}

// Chaque contrôle : joignable au clavier et nommé pour les lecteurs d'écran.
TEST_F(DialogueOptions, ClavierEtLecteursDEcran) {
    Creer();
    int vus = 0;
    for (QWidget* w : f->findChildren<QWidget*>()) {
        const bool controle = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                              qobject_cast<QComboBox*>(w) || qobject_cast<QListWidget*>(w);
        // Unnamed widgets are left out, such as inner parts that Qt builds for itself. The name
        // also identifies the control in failure messages.
        if (!controle || w->objectName().isEmpty()) continue;
        ++vus;
        const std::string nom = w->objectName().toStdString();
        EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus) << nom;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr) << nom;
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << nom;
    }
    // Guards against an empty success: if the search or the filter matched nothing, the loop would
    // check nothing and still pass.
    EXPECT_GE(vus, 57);
    // Les libellés mènent à leur zone.
    auto* date = W<QLineEdit>("ChaineDateBox");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(date)->text(QAccessible::Name),
              QStringLiteral("Date"));
    // Tabulation : d'un contrôle au suivant dans l'ordre de lecture.
    Focaliser(W("DateCheck"));
    QStringList ordre;
    for (int i = 0; i < 4; ++i) {
        // Each step starts from the control that really has the focus, so the list follows the
        // actual tab chain and a single misplaced control changes it.
        Tabuler(QApplication::focusWidget());
        ordre << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(ordre, (QStringList{"HeureCheck", "MemCheck", "MemJaugeCheck", "RealMemCheck"}));
}

// Chaque contrôle a au moins la place qu'il demande, et tient dans son
// parent : aucune légende coupée, à la fonte du système comme à une
// fonte plus grande.
TEST_F(DialogueOptions, DispositionSansLegendeCoupee) {
    // The font is shared by the whole application, so it is kept here and put back at the end for
    // the tests that follow.
    const QFont systeme = QApplication::font();
    for (double facteur : {1.0, 1.6}) {
        QFont grande = systeme;
        // Relies on a system font sized in points: for a font sized in pixels `pointSizeF()`
        // returns -1 and the scaling would be meaningless.
        grande.setPointSizeF(systeme.pointSizeF() * facteur);
        QApplication::setFont(grande);
        Creer();
        for (int onglet = 0; onglet < f->PageControl->count(); ++onglet) {
            f->PageControl->setCurrentIndex(onglet);
            // Lets the page just shown finish its layout; sizes read before that could be stale.
            QCoreApplication::processEvents();
            for (QWidget* w : f->PageControl->currentWidget()->findChildren<QWidget*>()) {
                if (!w->isVisible() ||
                    !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ||
                      qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                      qobject_cast<QGroupBox*>(w)))
                    continue;
                const std::string nom = (w->objectName().isEmpty()
                                             ? w->metaObject()->className()
                                             : w->objectName().toStdString()) +
                                        " (x" + std::to_string(facteur) + ")";
                EXPECT_GE(w->width(), w->minimumSizeHint().width()) << nom;
                EXPECT_GE(w->height(), w->minimumSizeHint().height()) << nom;
                if (auto* l = qobject_cast<QLabel*>(w)) {
                    // Labels are held to their full `sizeHint`, a stricter test than the minimum,
                    // because a label narrower than that can cut or wrap its text. Line edits are
                    // not, as their preferred width is a comfort and not a need.
                    EXPECT_GE(l->width(), l->sizeHint().width()) << nom;
                }
                // `geometry()` is expressed in the parent's coordinates, so it compares directly
                // with the parent's `rect()`.
                EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << nom;
            }
        }
        // Destroys the dialog before the font changes again, so each one is built and measured
        // under a single font.
        f.reset();
    }
    QApplication::setFont(systeme);
}

}   // namespace
