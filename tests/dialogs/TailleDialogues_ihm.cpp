// Sur un bureau Linux, le dialogue des options et l'éditeur d'événement
// prennent la taille de leurs onglets, bornée à un écran de 1280 x 800 à
// l'échelle 1, 1,5 et 2, redimensionnables, leurs boutons toujours
// entiers sur l'écran. Qt lit l'échelle à son démarrage : chacune dans son
// propre processus, ce test relancé hors écran sur un écran décrit.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "BancOptions.h"
#include "support/RepertoireTemporaire.h"

namespace {

constexpr const char* Echelle = "MPX_ESSAI_ECHELLE";

// Le rectangle du contrôle sur l'écran.
QRect SurEcran(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

class TailleDialogues : public BancOptions {
protected:
    // Dialogue montré : redimensionnable, sur l'écran, ses boutons entiers
    // dedans et visibles ; rend sa taille.
    static QSize Verifier(QDialog& dialogue, const std::vector<QPushButton*>& boutons,
                          const char* nom) {
        SCOPED_TRACE(nom);
        const QRect dispo = dialogue.screen()->availableGeometry();
        EXPECT_NE(dialogue.minimumSize(), dialogue.maximumSize());
        EXPECT_TRUE(dispo.contains(dialogue.frameGeometry()))
            << dialogue.width() << "x" << dialogue.height();
        for (QPushButton* b : boutons) {
            EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
            EXPECT_TRUE(dispo.contains(SurEcran(b))) << b->objectName().toStdString();
            EXPECT_TRUE(dialogue.rect().contains(QRect(b->mapTo(&dialogue, QPoint()), b->size())))
                << b->objectName().toStdString();
            EXPECT_EQ(b->visibleRegion().boundingRect(), b->rect())
                << b->objectName().toStdString();
        }
        return dialogue.size();
    }

    // Dans le processus relancé : l'échelle et l'écran que Qt a pris.
    void VerifierALEchelle(double echelle) {
        const QRect dispo = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_NEAR(dispo.width(), 1280 / echelle, 1);
        ASSERT_NEAR(dispo.height(), 800 / echelle, 1);

        // La taille fixe de la machine simulée, pour comparer.
        Creer();
        const QSize fixe = f->size();
        f.reset();

        p.Usages().BureauLinux = true;
        ReglagesRiches();
        Creer();
        const QSize options = Verifier(
            *f, {f->OkCmd, f->SauverCmd, f->CancelBtn, f->AideCmd, f->AProposCmd}, "options");
        auto* defilement = W<QScrollArea>("PageControlDefilement");
        if (echelle == 1) {
            // Tout tient : la taille voulue, sans défilement, et sans la
            // bande vide des listes de 256 pixels.
            EXPECT_EQ(options, f->sizeHint());
            EXPECT_FALSE(defilement->horizontalScrollBar()->isVisible());
            EXPECT_FALSE(defilement->verticalScrollBar()->isVisible());
            EXPECT_LT(options.width(), fixe.width() - 100);
        }
        // Assez large mais trop bas : le défilement en hauteur seulement.
        if (echelle == 1.5) {
            EXPECT_TRUE(defilement->verticalScrollBar()->isVisible());
            EXPECT_FALSE(defilement->horizontalScrollBar()->isVisible());
        }
        // Réduit au plus petit : les boutons restent entiers, les onglets défilent.
        f->resize(f->minimumSize());
        QCoreApplication::processEvents();
        Verifier(*f, {f->OkCmd, f->SauverCmd, f->CancelBtn, f->AideCmd, f->AProposCmd},
                 "options réduit");

        QSize editeur;
        dansEditeur = [&](TAgendaForm& e) {
            editeur = Verifier(e, {e.OkCmd, e.CancelBtn}, "éditeur");
            if (echelle == 1) {
                EXPECT_EQ(editeur, e.sizeHint());
            }
        };
        f->resize(options);
        Cliquer(W<QPushButton>("AjouterEvenementCmd"));
        Cliquer(W<QPushButton>("ProprietesEvenementCmd"));
        EXPECT_TRUE(editeur.isValid());
        std::cerr << "Échelle " << echelle << " : écran " << dispo.width() << "x" << dispo.height()
                  << ", options " << options.width() << "x" << options.height() << " (voulue "
                  << f->sizeHint().width() << "x" << f->sizeHint().height() << ", fixe "
                  << fixe.width() << "x" << fixe.height() << "), éditeur " << editeur.width() << "x"
                  << editeur.height() << "\n";
    }
};

TEST_F(TailleDialogues, TiennentALEcranAUnUnEtDemiEtDeux) {
    if (const char* echelle = std::getenv(Echelle)) {
        VerifierALEchelle(std::atof(echelle));
        return;
    }
    RepertoireTemporaire dossier("ecran");
    const std::string config = (dossier / "ecran.json").string();
    std::ofstream(config) << R"({"screens": [{"name": "essai", "x": 0, "y": 0, "width": 1280,
        "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    for (const char* echelle : {"1", "1.5", "2"}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   QStringLiteral("offscreen:configfile=") + QString::fromStdString(config));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QLatin1String(echelle));
        env.insert(QLatin1String(Echelle), QLatin1String(echelle));
        QProcess enfant;
        enfant.setProcessEnvironment(env);
        enfant.setProcessChannelMode(QProcess::MergedChannels);
        enfant.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=TailleDialogues.*")});
        ASSERT_TRUE(enfant.waitForFinished(60000)) << echelle;
        const QString sortie = QString::fromUtf8(enfant.readAll());
        EXPECT_EQ(enfant.exitStatus(), QProcess::NormalExit) << echelle;
        EXPECT_EQ(enfant.exitCode(), 0) << echelle << "\n" << sortie.toStdString();
        for (const QString& ligne : sortie.split(QLatin1Char('\n')))
            if (ligne.startsWith(QStringLiteral("Échelle")))
                std::cerr << ligne.toStdString() << "\n";
    }
}

}   // namespace
