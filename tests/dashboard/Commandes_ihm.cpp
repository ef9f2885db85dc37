// Les commandes du tableau de bord, par la souris et le clavier (Qt Test,
// hors écran) : aide par numéro de contexte, menu d'outils, redémarrages,
// « à propos », accessibilité des panneaux et des jauges.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "agenda/Taches.h"
#include "config/Etat.h"
#include "dashboard/Monifrm.h"
#include "dashboard/Outils.h"
#include "dialogs/Options.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "support/InterfaceEnregistreuse.h"

namespace {

// Drives the dashboard window with simulated mouse, keyboard, menu and screen-reader actions, then
// checks what the recording interface and the simulated machine received. The fixture prepares the
// machine, builds and shows the window, then clears the recorder, so the exact call counts
// asserted later cover only what the test itself triggers. Tests that replay several cases clear
// the recorder again between cases for the same reason. The options dialog is modal, so its tests
// schedule their actions on a timer before opening it. A derived fixture switches the machine to
// Linux desktop usage before the same window is built, and checks the captions and questions that
// change.
class Commandes : public ::testing::Test {
protected:
    PlateformeSimulee p;
    InterfaceEnregistreuse iu;
    // Built from p and iu, so it must stay declared after them: members are initialised in
    // declaration order.
    TEtat etat{p, iu};
    // Declared last so that it is destroyed first, while the state and the simulated platform
    // behind it still exist. It is created in SetUp because the disk and the ini file must be in
    // place beforehand.
    std::unique_ptr<TMoniplexForm> fenetre;

    void SetUp() override {
        // 300 MB free out of 500 MB, on the one drive that the ini file below lists.
        p.disquesSimules.DisqueDur('C', 300 * 1024 * 1024, 500 * 1024 * 1024);
        p.profilsSimules.PoserFichierUtf8("Moniplex.ini", "[Config]\r\nListeDisques=C\r\n");
        fenetre = std::make_unique<TMoniplexForm>(etat);
        fenetre->show();
        // Delivers what showing the window has posted, so that any call it causes is recorded
        // before Effacer wipes the recorder and not in the middle of a test.
        QCoreApplication::sendPostedEvents();
        iu.Effacer();
    }
    void TearDown() override {
        // A fatal assertion returns from the test early and can leave the popup open, so it is
        // closed here before the window goes away.
        if (fenetre->OutilsMenu->isVisible()) fenetre->OutilsMenu->hide();
    }

    // Finds a control by object name and type. A missing one is recorded as a failure but still
    // returned as null, because a fatal assertion cannot be used in a function that returns a
    // value.
    template <class T = QWidget>
    T* Controle(const char* nom) {
        T* w = fenetre->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(w, nullptr) << nom;
        return w;
    }
    // findChild searches the children of the menu object, so an action must be owned by
    // OutilsMenu, not merely added to it, to be found here. An unknown name gives null.
    QAction* Article(const char* nom) { return fenetre->OutilsMenu->findChild<QAction*>(nom); }

    // Un article de redémarrage, sa question et ce qui est demandé au système.
    struct CasRedemarrage {
        const char* article;
        const char* question;
        // Button code queued as the user's answer to the question.
        int reponse;
        // Requests expected at the session, in order; empty when the user declines.
        std::vector<unsigned> demandes;
    };
    // Plays one case from clean recorders: queue the answer, trigger the article, then check the
    // question, its sound and the resulting request. The fatal assertion inside leaves only this
    // helper, so a caller's loop still goes on to the next case.
    void Confirmer(const CasRedemarrage& c) {
        iu.Effacer();
        p.sessionSimulee.Demandes.clear();
        p.sonsSimules.Joues.clear();
        // Must be queued before the trigger, since the question is asked and answered while
        // trigger() runs.
        iu.Reponses.push_back(c.reponse);
        Article(c.article)->trigger();
        ASSERT_EQ(iu.Appels.size(), 1u) << c.article;
        EXPECT_EQ(iu.Appels[0].Texte, c.question);
        EXPECT_EQ(iu.Appels[0].Titre, etat.TitreProgramme);
        EXPECT_EQ(iu.Appels[0].Drapeaux, Boite::OKAnnuler | Boite::IconeQuestion);
        // Expected for both answers: the sound goes with the question, not with the restart.
        EXPECT_EQ(p.sonsSimules.Joues, std::vector<unsigned>{0x20});
        EXPECT_EQ(p.sessionSimulee.Demandes, c.demandes) << c.article << " " << c.reponse;
    }
};

// Chaque contrôle du tableau, par bouton de la souris : la rubrique attendue.
TEST_F(Commandes, AideParClicDroitOuDuMilieu) {
    struct Cas {
        const char* controle;
        Qt::MouseButton bouton;
        GenreAppel genre;
        int contexte;   // 0 : aucune aide
    };
    const GenreAppel S = GenreAppel::AideSurgissante, A = GenreAppel::Aide;
    // For a row whose context is 0, the kind is not read: no help of either kind may be called.
    // OutilsPanel, for example, gives topic 9 on the right button and nothing on the middle one.
    const Cas cas[] = {
        {"QuitterPanel", Qt::RightButton, S, 101},   {"QuitterPanel", Qt::MiddleButton, S, 101},
        {"DeplacerPanel", Qt::RightButton, S, 102},  {"DeplacerPanel", Qt::MiddleButton, S, 102},
        {"OptionsPanel", Qt::RightButton, A, 6},     {"OptionsPanel", Qt::MiddleButton, A, 6},
        {"OutilsPanel", Qt::RightButton, A, 9},      {"OutilsPanel", Qt::MiddleButton, A, 0},
        {"DateHeureLabel", Qt::RightButton, S, 201}, {"GdiLabel", Qt::RightButton, S, 202},
        {"GdiInfo", Qt::RightButton, S, 202},        {"UserLabel", Qt::RightButton, S, 203},
        {"UserInfo", Qt::RightButton, S, 203},       {"MemLabel", Qt::RightButton, S, 204},
        {"Disque1Label", Qt::RightButton, S, 205},   {"SysLabel", Qt::RightButton, S, 206},
        {"SysInfo", Qt::RightButton, S, 206},        {"RealMemLabel", Qt::RightButton, S, 207},
        {"SysLabel", Qt::MiddleButton, S, 0},        {"MemLabel", Qt::LeftButton, S, 0},
    };
    for (const Cas& c : cas) {
        iu.Effacer();
        QWidget* w = Controle(c.controle);
        ASSERT_NE(w, nullptr);
        QTest::mousePress(w, c.bouton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(w, c.bouton, Qt::NoModifier, QPoint(5, 5));
        // Both kinds are added up, so one call of the right kind accompanied by a stray call of
        // the other kind still fails.
        const int aides = iu.Nombre(GenreAppel::Aide) + iu.Nombre(GenreAppel::AideSurgissante);
        if (c.contexte == 0) {
            EXPECT_EQ(aides, 0) << c.controle << " " << c.bouton;
            continue;
        }
        ASSERT_EQ(aides, 1) << c.controle << " " << c.bouton;
        const auto appels = iu.DuGenre(c.genre);
        ASSERT_EQ(appels.size(), 1u) << c.controle;
        EXPECT_EQ(appels[0].Contexte, c.contexte) << c.controle;
    }
    // Help clicks must not open the tools menu, even those made on OutilsPanel.
    EXPECT_FALSE(fenetre->OutilsMenu->isVisible());
}

TEST_F(Commandes, MenuDOutilsDansSonOrdre) {
    struct Attendu {
        const char* nom;
        const char* legende;   // vide : séparateur
    };
    const Attendu attendus[] = {
        {"PositionnerMenu", "Re&positionner les icones"},
        {"AlignerMenu", "&Aligner les icones"},
        {"EnregistrerMenu", "&Enregistrer les icones"},
        {"N1", ""},
        {"RelancerWindowsMenu", "Relancer &Windows"},
        {"QuitterWindowsMenu", "&Réamorcer l'ordinateur"},
        {"N3", ""},
        {"ErreursLancementMenu", "Erreurs de lancement"},
        {"EffacerErreurMenu", "Effacer fichier des erreurs"},
        {"N2", ""},
        {"AProposMenu", "A &propos"},
    };
    const QList<QAction*> actions = fenetre->OutilsMenu->actions();
    // Fatal, because the loop below uses the action's position to index the expected table.
    ASSERT_EQ(actions.size(), int(std::size(attendus)));
    for (int i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i]->objectName().toStdString(), attendus[i].nom);
        // An empty caption has the terminator as its first character, so N1, N3 and N2 must be
        // separators and the other entries must not.
        EXPECT_EQ(actions[i]->isSeparator(), *attendus[i].legende == 0) << attendus[i].nom;
        if (*attendus[i].legende) {
            EXPECT_EQ(actions[i]->text(), QString::fromUtf8(attendus[i].legende));
        }
        EXPECT_TRUE(actions[i]->isVisible()) << attendus[i].nom;   // Windows 3.1
    }
    // Sous Windows 3.1, les commandes des icônes de lancement sont actives.
    for (const char* nom : {"PositionnerMenu", "AlignerMenu", "EnregistrerMenu"})
        EXPECT_TRUE(Article(nom)->isEnabled()) << nom;
}

TEST_F(Commandes, SousLeNouveauShellLesIconesSontCachees) {
    // The fixture has already shown the window under the default version. Hiding it, changing the
    // version and showing it again makes the menu follow the new shell.
    fenetre->hide();
    p.systemeSimule.Choisir(VersionSimulee::Windows95);
    // Le pont de la machine décide au démarrage : la décision est reprise ici.
    etat.Pont32Indisponible = false;
    fenetre->show();
    QCoreApplication::sendPostedEvents();
    // N1 is the separator right after the three icon commands; it has to disappear with them, or
    // the menu would begin with a separator.
    for (const char* nom : {"PositionnerMenu", "AlignerMenu", "EnregistrerMenu", "N1"})
        EXPECT_FALSE(Article(nom)->isVisible()) << nom;
    EXPECT_TRUE(Article("AProposMenu")->isVisible());
}

// « O » et le bouton des outils ouvrent le menu aux points prévus.
TEST_F(Commandes, MenuOuvertParLaToucheOEtLeBoutonOutils) {
    // A known window position makes the expected menu positions below exact.
    fenetre->move(200, 100);
    QTest::keyClick(fenetre.get(), Qt::Key_O, Qt::NoModifier);
    EXPECT_TRUE(fenetre->OutilsMenu->isVisible());
    EXPECT_EQ(fenetre->OutilsMenu->pos(), QPoint(200, 100));
    // Closed so that the next visibility check can only be satisfied by the button.
    fenetre->OutilsMenu->hide();

    auto* outils = Controle<TPanneauBouton>("OutilsPanel");
    QTest::mousePress(outils, Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));
    EXPECT_TRUE(outils->Enfonce());
    QTest::mouseRelease(outils, Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));
    EXPECT_FALSE(outils->Enfonce());
    ASSERT_TRUE(fenetre->OutilsMenu->isVisible());
    // The window corner (200, 100) plus the release point (10, 8) gives (210, 108), whereas the O
    // key opens the menu at the corner itself.
    EXPECT_EQ(fenetre->OutilsMenu->pos(), QPoint(210, 108));
    fenetre->OutilsMenu->hide();

    // Relâché sur le bord (x = 0) : pas strictement dedans, pas de menu.
    QTest::mousePress(outils, Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));
    QTest::mouseRelease(outils, Qt::LeftButton, Qt::NoModifier, QPoint(0, 8));
    EXPECT_FALSE(fenetre->OutilsMenu->isVisible());
    // The panel must come back up even when the release opens nothing.
    EXPECT_FALSE(outils->Enfonce());
}

TEST_F(Commandes, RedemarragesApresConfirmation) {
    const CasRedemarrage cas[] = {
        {"RelancerWindowsMenu", QuestionRelancerWindows, Bouton::OK, {0x42}},
        {"RelancerWindowsMenu", QuestionRelancerWindows, Bouton::Annuler, {}},
        {"QuitterWindowsMenu", QuestionReamorcer, Bouton::OK, {0x43}},
        {"QuitterWindowsMenu", QuestionReamorcer, Bouton::Annuler, {}},
    };
    for (const CasRedemarrage& c : cas) Confirmer(c);
    // Refusé par le système : rien de plus, le tableau de bord continue.
    p.sessionSimulee.Refuser = true;
    iu.Effacer();
    Article("QuitterWindowsMenu")->trigger();
    // The question is the only call: the refusal itself brings up no further message.
    EXPECT_EQ(iu.Appels.size(), 1u);
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_EQ(iu.Terminaisons, 0);
}

TEST_F(Commandes, AProposEtJournalDesErreurs) {
    etat.TexteAPropos = "Moniplex\rà propos";
    Article("AProposMenu")->trigger();
    ASSERT_EQ(iu.Appels.size(), 1u);
    EXPECT_EQ(iu.Appels[0].Texte, "Moniplex\rà propos");
    EXPECT_EQ(iu.Appels[0].Drapeaux, Boite::OK | Boite::IconeInformation);
    // Unlike the restart questions, this box makes no sound.
    EXPECT_TRUE(p.sonsSimules.Joues.empty());

    // Sans journal : le message « aucune erreur » ; avec : le lecteur est lancé.
    iu.Effacer();
    Article("ErreursLancementMenu")->trigger();
    ASSERT_EQ(iu.TextesBoites().size(), 1u);
    EXPECT_EQ(iu.TextesBoites()[0], TexteAucuneErreur);
}

// Le visualiseur du journal qui ne part pas (le lanceur simulé le refuse),
// par le vrai article du menu : sa raison et son nom ; sur un bureau Linux,
// aussi ce qui n'a pas pu se faire et où est le fichier.
TEST_F(Commandes, VisualiseurDuJournalQuiNePartPas) {
    struct Cas {
        bool linux;
        const char* ini;
        int code;
        const char* attendu;
    } cas[] = {
        {false, "[Config]\r\n", 31, "Il n'existe pas d'associations à ce fichier. (NotePad.exe)"},
        {false, "[Config]\r\nViewer=gedit\r\n", 2, "Fichier non trouvé. (gedit)"},
        {true, "[Config]\r\n", 31, "Il n'existe pas d'associations à ce fichier. (NotePad.exe)"},
        {true, "[Config]\r\nViewer=gedit\r\n", 2, "Fichier non trouvé. (gedit)"},
    };
    // The journal needs an entry first; with none, the article shows the "no error" text instead
    // of starting the viewer.
    NoterErreurLancement(etat, "(01/01/27) Lancement de la tâche \"x\" : Fichier non trouvé.");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.attendu);
        p.Usages().BureauLinux = c.linux;
        // The file is replaced while the window is already open, yet the expected name follows it,
        // so the viewer setting has to be read when the article is triggered.
        p.profilsSimules.PoserFichierUtf8("Moniplex.ini", c.ini);
        p.lanceurSimule.Codes = {c.code};
        iu.Effacer();
        Article("ErreursLancementMenu")->trigger();
        ASSERT_EQ(iu.TextesBoites().size(), 1u);
        // On Linux the cause is wrapped: the introductory text, the cause, a carriage return, then
        // the journal's path. Elsewhere the cause stands alone.
        const std::string attendu = c.linux ? std::string(TexteJournalNonMontre) + c.attendu +
                                                  "\r" + CheminJournal(etat)
                                            : std::string(c.attendu);
        EXPECT_EQ(iu.TextesBoites()[0], attendu);
        // Reading the last call also fixes the order: nothing may be recorded after the box, so
        // the normal cursor has to be restored before the message appears.
        EXPECT_EQ(iu.Appels.back().Drapeaux, Boite::IconeExclamation);
        // Le sablier couvre l'attente du verdict sous Linux ; rien de tel en 1996.
        EXPECT_EQ(iu.Nombre(GenreAppel::CurseurSablier), c.linux ? 1 : 0);
        EXPECT_EQ(iu.Nombre(GenreAppel::CurseurNormal), c.linux ? 1 : 0);
    }
    // Parti : rien à dire.
    iu.Effacer();
    // The journal still holds its entry, so the silence comes from the successful launch and not
    // from an empty journal.
    p.lanceurSimule.Codes = {33};
    Article("ErreursLancementMenu")->trigger();
    EXPECT_TRUE(iu.TextesBoites().empty());
}

// « Aucune erreur » : une bonne nouvelle, l'icône d'information sur un
// bureau Linux ; le point d'exclamation de 1996 sur la machine simulée.
TEST_F(Commandes, AucuneErreurAvecSonIcone) {
    for (bool linux : {false, true}) {
        // Switched with the window already built: the icon must depend on the usage in force when
        // the article is triggered.
        p.Usages().BureauLinux = linux;
        iu.Effacer();
        Article("ErreursLancementMenu")->trigger();
        ASSERT_EQ(iu.TextesBoites().size(), 1u);
        EXPECT_EQ(iu.TextesBoites()[0], TexteAucuneErreur);
        EXPECT_EQ(iu.Appels.back().Drapeaux,
                  linux ? Boite::IconeInformation : Boite::IconeExclamation);
    }
}

TEST_F(Commandes, PanneauxBoutonsEtJaugesPourLesLecteursDEcran) {
    for (const auto& [nom, lu] :
         {std::pair{"QuitterPanel", "Quitter"}, std::pair{"DeplacerPanel", "Déplacer"},
          std::pair{"OptionsPanel", "Config"}, std::pair{"OutilsPanel", "Outils"}}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Controle(nom));
        ASSERT_NE(a, nullptr) << nom;
        EXPECT_EQ(a->role(), QAccessible::Button) << nom;
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(lu)) << nom;
        ASSERT_NE(a->actionInterface(), nullptr) << nom;
        EXPECT_TRUE(a->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        // The focus policy is a set of bits; only the Tab bit matters here, so a policy that also
        // accepts clicks passes.
        EXPECT_TRUE(Controle(nom)->focusPolicy() & Qt::TabFocus) << nom;
    }
    // Presser « Outils » par le lecteur d'écran ouvre le menu.
    QAccessible::queryAccessibleInterface(Controle("OutilsPanel"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(fenetre->OutilsMenu->isVisible());
    fenetre->OutilsMenu->hide();

    // La jauge système dit son nom et sa valeur.
    p.memoireSimulee.Ressources[0] = 8;
    // The refresh is called directly, so the new value reaches the gauge without waiting for the
    // timer.
    fenetre->MinuterieTimer();
    QAccessibleInterface* jauge = QAccessible::queryAccessibleInterface(Controle("SysImage"));
    ASSERT_NE(jauge, nullptr);
    EXPECT_EQ(jauge->role(), QAccessible::ProgressBar);
    EXPECT_EQ(jauge->text(QAccessible::Name), QString::fromUtf8("Système"));
    EXPECT_EQ(jauge->text(QAccessible::Value), QStringLiteral("8 %"));
    ASSERT_NE(jauge->valueInterface(), nullptr);
    // The value interface gives the bare number on a scale up to 100, while the text read aloud
    // carries the percent sign.
    EXPECT_EQ(jauge->valueInterface()->currentValue().toInt(), 8);
    EXPECT_EQ(jauge->valueInterface()->maximumValue().toInt(), 100);
}

// Espace sur le panneau « Quitter » qui a le focus : comme un clic.
TEST_F(Commandes, QuitterAuClavierParLaChaineDuFocus) {
    auto* quitter = Controle<TPanneauBouton>("QuitterPanel");
    // The key goes to the panel itself, not to the window, so this exercises the panel's own
    // keyboard handling.
    quitter->setFocus();
    QTest::keyClick(quitter, Qt::Key_Space);
    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_EQ(iu.Terminaisons, 1);
    EXPECT_EQ(iu.Nombre(GenreAppel::FermerAide), 1);
}

// « C » : le dialogue des options, minuteries arrêtées et tableau caché le
// temps du dialogue ; « Sauver » en mode ligne reconstruit le tableau en
// ligne et écrit ModeMoniplex=Ligne.
TEST_F(Commandes, ToucheCOuvreLesOptionsEtSauverReconstruit) {
    // Filled in by the timer callback, because the hidden window and stopped timers can only be
    // observed while the dialog is open.
    bool vu = false, cache = false, arretees = false;
    QString titre;
    // Must be scheduled before the key press: the modal dialog keeps keyClick from returning, and
    // the timer fires inside the dialog's own event loop. The click on Sauver is what lets the
    // test continue.
    QTimer::singleShot(0, [&] {
        auto* options = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
        // With no options dialog open, vu stays false and the assertion after the key press
        // reports it.
        if (!options) return;
        vu = true;
        titre = options->windowTitle();
        cache = !fenetre->isVisible();
        arretees = !fenetre->Minuterie->isActive() && !fenetre->HeureTimer->isActive();
        options->ModeLigneOption->setChecked(true);
        QTest::mouseClick(options->SauverCmd, Qt::LeftButton);
    });
    QTest::keyClick(fenetre.get(), Qt::Key_C);
    QCoreApplication::sendPostedEvents();

    ASSERT_TRUE(vu);
    EXPECT_EQ(titre,
              QStringLiteral("Configuration de ") + QString::fromStdString(etat.TitreProgramme));
    EXPECT_TRUE(cache);
    EXPECT_TRUE(arretees);
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_TRUE(fenetre->Minuterie->isActive());
    // Mode 2 in memory is the one written to the file as "Ligne".
    EXPECT_EQ(etat.Config.ModeMoniplex, 2);
    EXPECT_EQ(fenetre->height(), 24);   // une seule rangée
    const auto ini = p.profilsSimules.FichierUtf8("Moniplex.ini");
    ASSERT_TRUE(ini.has_value());
    EXPECT_NE(ini->find("ModeMoniplex=Ligne"), std::string::npos) << *ini;
}

// Le bouton « Config » et « Annuler » : rien ne change, le tableau revient.
TEST_F(Commandes, BoutonConfigPuisAnnuler) {
    // A copy taken beforehand, since the dialog works while etat.Config stays in use.
    const TConfig avant = etat.Config;
    bool vu = false;
    QTimer::singleShot(0, [&] {
        auto* options = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
        if (!options) return;
        vu = true;
        // A real change is made before cancelling; otherwise the comparison below would pass even
        // if Annuler kept the edits.
        options->ModeLigneOption->setChecked(true);
        QTest::mouseClick(options->CancelBtn, Qt::LeftButton);
    });
    auto* config = Controle<TPanneauBouton>("OptionsPanel");
    QTest::mouseClick(config, Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(vu);
    EXPECT_TRUE(etat.Config == avant);
    EXPECT_TRUE(fenetre->isVisible());
}

// Sur un bureau Linux : le menu d'outils dit ce qu'il fait, chaque lettre
// soulignée une seule fois, et ses questions s'accordent.
class CommandesLinux : public Commandes {
protected:
    // The usage has to be set before the base SetUp, which builds the window and its menu. The
    // simulated platform is a member and already exists by then.
    void SetUp() override {
        p.Usages().BureauLinux = true;
        Commandes::SetUp();
    }
};

TEST_F(CommandesLinux, MenuDOutilsDUnBureauLinux) {
    const std::pair<const char*, const char*> attendus[] = {
        {"PositionnerMenu", "Rep&ositionner les icones"},
        {"AlignerMenu", "&Aligner les icones"},
        {"EnregistrerMenu", "&Enregistrer les icones"},
        {"RelancerWindowsMenu", "&Fermer la session"},
        {"QuitterWindowsMenu", "&Redémarrer l'ordinateur"},
        {"ErreursLancementMenu", "Erreurs de lancement"},
        {"EffacerErreurMenu", "Effacer fichier des erreurs"},
        {"AProposMenu", "A &propos"},
    };
    for (const auto& [nom, legende] : attendus)
        EXPECT_EQ(Article(nom)->text(), QString::fromUtf8(legende)) << nom;
    // Toutes les lettres soulignées du menu, chacune une fois.
    QSet<QChar> lettres;
    for (QAction* a : fenetre->OutilsMenu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        // Finds the underlined letter, the one after the ampersand. Captions without an ampersand,
        // or ending with one, are skipped.
        const qsizetype i = a->text().indexOf(QLatin1Char('&'));
        if (i < 0 || i + 1 >= a->text().size()) continue;
        // Lower case, so that the same letter in two different cases counts as a clash.
        const QChar lettre = a->text().at(i + 1).toLower();
        EXPECT_FALSE(lettres.contains(lettre)) << a->text().toStdString();
        lettres.insert(lettre);
    }
    // The letters are o, a, e, f, r and p; the two error entries have none. The other caption set
    // underlines p twice, in "Re&positionner" and "A &propos", which is why "Rep&ositionner" is
    // expected here.
    EXPECT_EQ(lettres.size(), 6);
    for (QAction* a : fenetre->OutilsMenu->actions())
        EXPECT_FALSE(a->text().contains(QStringLiteral("Windows"))) << a->text().toStdString();
}

TEST_F(CommandesLinux, QuestionsDeSessionEtDeRedemarrage) {
    const char* session = "Voulez-vous réellement fermer la session ?";
    const char* redemarrer = "Voulez-vous réellement redémarrer l'ordinateur ?";
    const CasRedemarrage cas[] = {
        {"RelancerWindowsMenu", session, Bouton::OK, {0x42}},
        {"RelancerWindowsMenu", session, Bouton::Annuler, {}},
        {"QuitterWindowsMenu", redemarrer, Bouton::OK, {0x43}},
        {"QuitterWindowsMenu", redemarrer, Bouton::Annuler, {}},
    };
    // Reuses the base helper with the same request codes as the Windows cases: only the wording of
    // the questions differs.
    for (const CasRedemarrage& c : cas) Confirmer(c);
}

}   // namespace
