// La fenêtre de message : géométrie d'après la largeur du texte, touches,
// bouton par défaut, curseur.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "alerts/Message.h"

namespace {

// Checks the message window from its layout arithmetic up to its behaviour on screen.
// GeometrieMessage turns a text width and a minimum line count into sizes and positions, and
// TMessageForm applies them to its label, button and client area. The form tests then cover the
// text really measured and wrapped, the closing keys, centring, and the modal call Montrer with
// its cursor. They need a running QApplication, and the pixel values depend on the label font
// being 11 pixels high.
TEST(GeometrieMessage, SelonLaLargeurDuTexte) {
    struct Cas {
        int w0, requises, lignes, largeurLibelle, hauteurLibelle, largeur, hauteur, gauche, haut;
    };
    // Up to 150 pixels the text takes one line; beyond that, one plus the width over 301, rounded:
    // 452 gives 1 + 2 = 3. The larger of this and the required count wins. The label is clamped
    // between 133 and 301 wide, with 13 pixels per line. The window adds 80 to its width and 91 to
    // its height, the button sits 31 below the label height and is centred with truncation: (230 -
    // 93) / 2 = 68.
    const Cas cas[] = {
        {0, 0, 1, 133, 13, 213, 104, 60, 44},
        {100, 0, 1, 133, 13, 213, 104, 60, 44},   // le dessin d'origine
        {150, 1, 1, 150, 13, 230, 104, 68, 44},
        {151, 0, 2, 151, 26, 231, 117, 69, 57},   // 151/301 s'arrondit à 1
        {301, 2, 2, 301, 26, 381, 117, 144, 57},
        {452, 0, 3, 301, 39, 381, 130, 144, 70},
        {1000, 4, 4, 301, 52, 381, 143, 144, 83},
        // Le texte coupé demande plus de lignes que la règle : on les donne.
        {100, 3, 3, 133, 39, 213, 130, 60, 70},
        {1000, 5, 5, 301, 65, 381, 156, 144, 96},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.w0 << " requises " << c.requises);
        const TGeometrieMessage g = GeometrieMessage(c.w0, c.requises);
        EXPECT_EQ(g.Lignes, c.lignes);
        EXPECT_EQ(g.LargeurLibelle, c.largeurLibelle);
        EXPECT_EQ(g.HauteurLibelle, c.hauteurLibelle);
        EXPECT_EQ(g.LargeurFenetre, c.largeur);
        EXPECT_EQ(g.HauteurFenetre, c.hauteur);
        EXPECT_EQ(g.GaucheBouton, c.gauche);
        EXPECT_EQ(g.HautBouton, c.haut);
        EXPECT_EQ(g.LargeurBouton, 93);
        EXPECT_EQ(g.HauteurBouton, 25);
    }
}

TEST(MessageForm, CourtTexteDonneLeDessinDOrigine) {
    TMessageForm f(QStringLiteral("Bonjour"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Moniplex"));
    // The computed 213 by 104 includes the window frame. The client area is 8 narrower and 27
    // shorter, hence 205 by 77.
    EXPECT_EQ(f.size(), QSize(205, 77));
    EXPECT_EQ(f.MessageLabel->geometry(), QRect(60, 16, 133, 13));
    EXPECT_EQ(f.OkCmd->geometry(), QRect(60, 44, 93, 25));
    EXPECT_EQ(f.Image1->geometry(), QRect(12, 12, 32, 32));
    EXPECT_EQ(f.Image1->pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
    EXPECT_EQ(f.OkCmd->text(), QStringLiteral("&Continuer"));
    EXPECT_TRUE(f.OkCmd->isDefault());
    EXPECT_EQ(f.MessageLabel->text(), QStringLiteral("Bonjour"));
}

TEST(MessageForm, LongTexteSurPlusieursLignes) {
    const QString texte = QStringLiteral(
        "Les ressources système, les ressources graphiques, les ressources utilisateur, la "
        "mémoire totale, la mémoire physique ainsi que les disques C et D sont pratiquement "
        "épuisés.");
    TMessageForm f(texte, QStringLiteral("Alarme Moniplex (09:05)"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Alarme Moniplex (09:05)"));
    // La largeur est mesurée dans la fonte du libellé (11 pixels), au pixel entamé.
    EXPECT_EQ(f.MessageLabel->font().pixelSize(), 11);
    // Rounding up matters: a width truncated by a fraction of a pixel could put the text in a
    // label slightly too narrow for it.
    EXPECT_EQ(f.LargeurTexte(),
              std::ceil(QFontMetricsF(f.MessageLabel->font()).horizontalAdvance(texte)));
    const TGeometrieMessage g = GeometrieMessage(f.LargeurTexte());
    // Guards the checks that follow: a text short enough for one or two lines would not exercise
    // the widest layout.
    ASSERT_GT(g.Lignes, 2);
    EXPECT_EQ(f.MessageLabel->geometry(), QRect(60, 16, 301, g.HauteurLibelle));
    EXPECT_EQ(f.OkCmd->geometry(), QRect(144, g.HautBouton, 93, 25));
    EXPECT_EQ(f.size(), QSize(373, g.HauteurFenetre - 27));
    EXPECT_TRUE(f.MessageLabel->wordWrap());
}

TEST(MessageForm, RetourChariotSeulCoupeLaLigne) {
    TMessageForm f(QStringLiteral("Un\rDeux\rTrois"));
    // A lone carriage return becomes a line feed. The text is narrow enough for one line by width,
    // so the three lines, 3 × 13 = 39 pixels, come from the required count.
    EXPECT_EQ(f.MessageLabel->text(), QStringLiteral("Un\nDeux\nTrois"));
    // Trois lignes imposées : la hauteur les contient toutes.
    EXPECT_EQ(f.MessageLabel->height(), 39);
    EXPECT_EQ(f.OkCmd->y(), 39 + 31);
}

TEST(MessageForm, EntreeEtEchapFerment) {
    for (int touche : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Escape)}) {
        SCOPED_TRACE(touche);
        TMessageForm f(QStringLiteral("Texte"));
        f.show();
        QApplication::processEvents();
        ASSERT_TRUE(f.isVisible());
        QTest::keyClick(&f, static_cast<Qt::Key>(touche));
        EXPECT_FALSE(f.isVisible());
        // The result tells the keys apart: Escape rejects the dialog, while both Enter keys accept
        // it through the default button. A new form per key keeps one result from leaking into the
        // next.
        EXPECT_EQ(f.result(), touche == Qt::Key_Escape ? QDialog::Rejected : QDialog::Accepted);
    }
}

TEST(MessageForm, CentreeSurLEcran) {
    TMessageForm f(QStringLiteral("Texte"));
    f.Centrer();
    const QRect ecran = QGuiApplication::primaryScreen()->geometry();
    // Centring uses the outer size, 213 by 104, not the 205 by 77 of the client area.
    EXPECT_EQ(f.pos(), QPoint(ecran.x() + (ecran.width() - 213) / 2,
                              ecran.y() + (ecran.height() - 104) / 2));
}

// Montrer est modale : la flèche pendant l'ouverture, le curseur d'avant après.
TEST(MessageForm, MontrerModaleAvecLaFlecheNormale) {
    // Override cursors form a stack. Montrer has to push the arrow and pop it again, so that this
    // waiting cursor is back on top afterwards.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int formePendant = -1;
    QString titrePendant;
    bool modale = false;
    QTimer attente;
    // Montrer blocks until the window closes, so the checks have to run from a timer served by its
    // modal loop. The timer is started beforehand and tries again every 10 ms until a modal window
    // exists.
    QObject::connect(&attente, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        attente.stop();
        modale = true;
        titrePendant = w->windowTitle();
        if (QApplication::overrideCursor()) formePendant = QApplication::overrideCursor()->shape();
        // Closes the window; without this key Montrer would not return and the test would hang.
        QTest::keyClick(w, Qt::Key_Return);
    });
    attente.start(10);
    TMessageForm::Montrer("Le disque C est pratiquement remplit.", "");
    EXPECT_TRUE(modale);
    EXPECT_EQ(titrePendant, QStringLiteral("Moniplex"));
    EXPECT_EQ(formePendant, Qt::ArrowCursor);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Pops the waiting cursor pushed at the start, which would otherwise remain for the following
    // tests.
    QApplication::restoreOverrideCursor();
}

// Aucun texte ne déborde du libellé : chaque préfixe d'une longue phrase,
// mot après mot, tient dans la hauteur donnée.
TEST(MessageForm, RienNEstCoupe) {
    const QStringList mots =
        QStringLiteral(
            "Les ressources système, les ressources graphiques, les ressources utilisateur, la "
            "mémoire totale, la mémoire physique ainsi que les disques A, B, C, D, E, F, G, H, I, "
            "J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y et Z sont pratiquement épuisés. "
            "Anticonstitutionnellement iiiiiiii mmmmmmmm WWWWWWW lllll .....")
            .split(QLatin1Char(' '));
    QString texte;
    for (const QString& mot : mots) {
        texte += (texte.isEmpty() ? QString() : QStringLiteral(" ")) + mot;
        TMessageForm f(texte);
        const QLabel* l = f.MessageLabel;
        // heightForWidth gives the height the wrapped text really needs at the label's width.
        // Words do not fill their lines exactly, so some prefixes may need more lines than the
        // width rule grants; growing the phrase word by word passes through those borderline
        // lengths.
        EXPECT_LE(l->heightForWidth(l->width()), l->height())
            << texte.toStdString() << " w0=" << f.LargeurTexte();
    }
}
}   // namespace
