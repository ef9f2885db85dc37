// La fenêtre du tableau de bord, hors écran, sur la machine simulée.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "config/Profil.h"
#include "dashboard/Monifrm.h"
#include "support/MachineSimulee.h"

namespace {

// Drives the real dashboard window off screen on a simulated machine and checks what a user would
// see: line positions, gauge pixels, repainted regions, button behaviour, timers and texts. The
// fixture builds the window first. A test then adjusts the configuration or the simulated hardware
// and calls Montrer, because layout and line contents are settled when the window is shown. To try
// a second configuration, a test hides the window, changes the state and shows it again. Teardown
// fails on any message box still recorded, so a test that provokes one must clear the recorder
// itself.
class Tableau : public SurMachineSimulee {
protected:
    std::unique_ptr<TMoniplexForm> fenetre;

    void SetUp() override {
        // The first size is the free space and the second the capacity: C later reads as 300,00 Mo
        // free, and C with D gives a capacity of 900,00 Mo.
        p.disquesSimules.DisqueDur('C', 300 * 1024 * 1024, 500 * 1024 * 1024);
        p.disquesSimules.DisqueDur('D', 100 * 1024 * 1024, 400 * 1024 * 1024);
        p.disquesSimules.DisqueDur('E', 10 * 1024 * 1024, 40 * 1024 * 1024);
        fenetre = std::make_unique<TMoniplexForm>(etat);
        // Disk lines are off by default, so tests that ignore disks can rely on fixed window
        // sizes; Disques turns them back on.
        etat.Config.AfficherDisques = false;
    }
    void TearDown() override {
        // Ni erreur d'un battement ni boîte inattendue.
        EXPECT_TRUE(iu.TextesBoites().empty());
    }

    // Montrée, puis ses battements immédiats, qui suivent la montrée.
    void Montrer() {
        // Showing only queues the first beats. Delivering the posted events here fills the lines
        // before the caller reads them, without running a full event loop.
        fenetre->show();
        QCoreApplication::sendPostedEvents();
    }

    template <class T = QWidget>
    T* Controle(const char* nom) {
        // Gives null when no child has both this name and this type. Most callers dereference the
        // result at once, so a renamed control shows up as a crash rather than a failed
        // comparison.
        return fenetre->findChild<T*>(QString::fromLatin1(nom));
    }
    QRect Geometrie(const char* nom) {
        QWidget* w = Controle(nom);
        // A missing control yields a null rectangle, so a geometry comparison fails cleanly
        // instead of crashing.
        return w ? w->geometry() : QRect();
    }
    // Fills the disk slots from 1, the total first when asked for, then the drives in the given
    // order. Disques({3, 4}, true) puts the total in slot 1, drive 3 (C) in slot 2 and drive 4 (D)
    // in slot 3.
    void Disques(std::initializer_list<int> lecteurs, bool total) {
        TConfig& c = etat.Config;
        c.AfficherDisques = true;
        c.TotalDisque = total;
        int i = 1;
        if (total) InitialiserLigneDisque(etat.LignesDisques, i++, 0);
        for (int l : lecteurs) InitialiserLigneDisque(etat.LignesDisques, i++, l);
        // The index already points one past the last slot used: with a total and two drives it is
        // 4, so the count is 3.
        c.NombreDisques = i - 1;
        // Resets the remaining slots, so that a second call with fewer drives keeps nothing from
        // the first.
        for (; i <= NombreCasesDisques; ++i) InitialiserLigneDisque(etat.LignesDisques, i, 0);
    }
};

TEST_F(Tableau, ColonneAvecChaqueLigne) {
    Montrer();
    // Lines follow each other every 20 pixels from 24: six of them put the last at 124, and 124 +
    // 20 gives the height of 144.
    EXPECT_EQ(fenetre->size(), QSize(165, 144));
    EXPECT_EQ(Geometrie("MoniplexPanel"), QRect(0, 0, 165, 144));
    EXPECT_EQ(Geometrie("DateHeureBevel"), QRect(4, 24, 157, 17));
    EXPECT_EQ(Geometrie("DateHeureLabel"), QRect(4, 26, 157, 15));
    EXPECT_EQ(Geometrie("MemBevel"), QRect(4, 44, 157, 17));
    // The gauge image sits one pixel inside its bevel on each side, hence 155 by 15 within 157 by
    // 17.
    EXPECT_EQ(Geometrie("MemImage"), QRect(5, 45, 155, 15));
    EXPECT_EQ(Geometrie("MemLabel"), QRect(4, 46, 157, 15));
    EXPECT_EQ(Geometrie("UserBevel"), QRect(4, 124, 157, 17));
    EXPECT_EQ(Geometrie("GdiInfo").topLeft(), QPoint(12, 106));
    EXPECT_EQ(Geometrie("QuitterPanel"), QRect(4, 4, 41, 17));
    EXPECT_EQ(Geometrie("OutilsPanel"), QRect(124, 4, 37, 17));
}

TEST_F(Tableau, LigneEtLigneDeLHeureSeule) {
    etat.Config.ModeMoniplex = 2;
    etat.Config.MemPhysique = false;
    Montrer();
    // In row mode each full cell takes 136 pixels from x = 165. Without physical memory five cells
    // remain, and 165 + 5 × 136 = 845.
    EXPECT_EQ(fenetre->size(), QSize(845, 24));
    EXPECT_EQ(Geometrie("DateHeureBevel"), QRect(165, 4, 133, 17));
    EXPECT_EQ(Geometrie("SysBevel"), QRect(437, 4, 133, 17));
    EXPECT_EQ(Geometrie("SysImage"), QRect(438, 5, 131, 15));
    EXPECT_EQ(Geometrie("SysLabel"), QRect(437, 6, 133, 15));
    EXPECT_EQ(Geometrie("SysInfo").topLeft(), QPoint(441, 6));
    EXPECT_FALSE(Controle("RealMemBevel")->isVisible());

    fenetre->hide();
    TConfig& c = etat.Config;
    // Physical memory is already off, so the time is the only line left. Without the date its cell
    // narrows to 77 pixels, and the window ends at 165 + 80 = 245.
    c.Date = c.Mem = c.Sys = c.Gdi = c.User = false;
    Montrer();
    EXPECT_EQ(Geometrie("DateHeureBevel"), QRect(165, 4, 77, 17));
    EXPECT_EQ(Geometrie("DateHeureLabel"), QRect(165, 6, 77, 15));
    EXPECT_EQ(fenetre->size(), QSize(245, 24));
}

TEST_F(Tableau, SansDateNiHeureLaPremiereLigneEstEn24) {
    etat.Config.Date = etat.Config.Heure = false;
    Montrer();
    EXPECT_FALSE(Controle("DateHeureLabel")->isVisible());
    // Memory moves up into the place of the hidden line, and the window loses exactly one 20 pixel
    // step, from 144 to 124.
    EXPECT_EQ(Geometrie("MemBevel"), QRect(4, 24, 157, 17));
    EXPECT_EQ(fenetre->height(), 124);
}

TEST_F(Tableau, DemiLignesDesDisquesEtTotal) {
    Disques({3, 4}, true);
    Montrer();
    // Two disks share a line: 77 pixels, a gap of 3, then 77 again make the usual 157. The third
    // slot has no neighbour and takes the full width of the next line.
    EXPECT_EQ(Geometrie("Disque1Bevel"), QRect(4, 144, 77, 17));
    EXPECT_EQ(Geometrie("Disque1Image"), QRect(5, 145, 75, 15));
    EXPECT_EQ(Geometrie("Disque1Label"), QRect(4, 146, 77, 15));
    EXPECT_EQ(Geometrie("Disque2Bevel"), QRect(84, 144, 77, 17));
    EXPECT_EQ(Geometrie("Disque2Image"), QRect(85, 145, 75, 15));
    EXPECT_EQ(Geometrie("Disque3Bevel"), QRect(4, 164, 157, 17));
    EXPECT_EQ(Geometrie("Disque3Image"), QRect(5, 165, 155, 15));
    EXPECT_EQ(fenetre->size(), QSize(165, 184));
    // Le premier rafraîchissement a écrit les lignes, total compris.
    EXPECT_EQ(Controle<QLabel>("Disque2Label")->text().toStdString(), "C: 300,00 Mo");
    // The total adds up the chosen drives only: 300 + 100 free, and 500 + 400 of capacity in the
    // tooltip. E exists on the machine but is not counted.
    EXPECT_EQ(Controle<QLabel>("Disque1Label")->text().toStdString(), "400,00 Mo");
    EXPECT_EQ(Controle<QLabel>("Disque1Label")->toolTip().toStdString(),
              "Total des unités (900,00 Mo)");

    // Une unité de moins : les contrôles de la case 3 disparaissent.
    fenetre->hide();
    Disques({3}, true);
    Montrer();
    EXPECT_EQ(Controle("Disque3Label"), nullptr);
    EXPECT_EQ(Controle("Disque3Bevel"), nullptr);
    EXPECT_EQ(Controle("Disque3Image"), nullptr);
    EXPECT_EQ(fenetre->Disque(3), nullptr);
    EXPECT_NE(Controle("Disque2Label"), nullptr);
    // The two remaining slots fit on one line, so the window gives back 20 pixels.
    EXPECT_EQ(fenetre->height(), 164);

    // En ligne : 80 pixels par disque.
    fenetre->hide();
    etat.Config.ModeMoniplex = 2;
    Montrer();
    // The six ordinary cells end at 165 + 6 × 136 = 981, where the first disk starts. Two disks at
    // 80 pixels each bring the width to 1141.
    EXPECT_EQ(Geometrie("Disque1Bevel"), QRect(981, 4, 77, 17));
    EXPECT_EQ(Geometrie("Disque2Image"), QRect(1062, 5, 75, 15));
    EXPECT_EQ(fenetre->width(), 1141);
}

// Barre de la jauge pleine : 155 pixels.
TEST_F(Tableau, PixelsEtCouleursDeLaJauge) {
    Montrer();
    auto* image = Controle<TImageJauge>("MemImage");
    auto* libelle = Controle<QLabel>("MemLabel");
    ASSERT_EQ(image->width(), 155);
    // The background colour is read from the palette rather than written down, so the test does
    // not depend on the style in use.
    const QRgb face = image->palette().color(QPalette::Button).rgb();
    const auto& bandes = etat.Config.CouleursJauge;   // 61-100, 41-60, 21-40, 0-20
    struct Cas {
        int pourcentage, longueur;
        TCouleur barre;
    };
    // The bar length is 155 × percentage / 100, rounded down: 21 % gives 32.55, so 32 pixels, and
    // 50 % gives 77.5, so 77. The values sit on both sides of the colour band limits, and 150 %
    // must draw no bar at all.
    for (const Cas& c : {Cas{0, 0, 0}, Cas{1, 1, bandes[3]}, Cas{20, 31, bandes[3]},
                         Cas{21, 32, bandes[2]}, Cas{50, 77, bandes[1]}, Cas{60, 93, bandes[1]},
                         Cas{61, 94, bandes[0]}, Cas{100, 155, bandes[0]}, Cas{150, 0, 0}}) {
        DessinerJauge(etat.Config, *image, *libelle, c.pourcentage);
        const QImage& img = image->Image();
        ASSERT_EQ(img.size(), QSize(155, 15));
        if (c.longueur > 0) {
            // The top left and bottom right pixels of the bar are enough to show that it covers
            // the full height and reaches its last column.
            EXPECT_EQ(img.pixel(0, 0), CouleurQt(c.barre).rgb()) << c.pourcentage;
            EXPECT_EQ(img.pixel(c.longueur - 1, 14), CouleurQt(c.barre).rgb()) << c.pourcentage;
        }
        // The column just after the bar must be background, which catches a bar one pixel too
        // long. A full bar has no such column inside the image.
        if (c.longueur < 155) {
            EXPECT_EQ(img.pixel(c.longueur, 7), face) << c.pourcentage;
        }
        EXPECT_EQ(img.pixel(154, 0), c.longueur == 155 ? CouleurQt(c.barre).rgb() : face);
        // Le panneau peint ce que l'image décrit (sa ligne du haut, au-dessus du texte).
        const QImage peint = fenetre->MoniplexPanel->grab(image->geometry()).toImage();
        for (int x = 0; x < 155; ++x)
            ASSERT_EQ(peint.pixel(x, 0), img.pixel(x, 0)) << c.pourcentage << " x " << x;
    }

    // The low byte of a colour is red and the high one blue, the reverse of Qt's usual notation,
    // so a swapped conversion would show here.
    etat.Config.CouleurInferieure = 0x0000FF;   // rouge
    etat.Config.CouleurSuperieure = 0xFF0000;   // bleu
    // 50 still takes the lower colour and 51 is the first value to take the upper one.
    DessinerJauge(etat.Config, *image, *libelle, 50);
    EXPECT_EQ(libelle->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    DessinerJauge(etat.Config, *image, *libelle, 51);
    EXPECT_EQ(libelle->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // Et le texte est bien peint de cette couleur sur la barre (51 % de la
    // largeur, sous la moitié gauche du texte) : le panneau peint la ligne.
    libelle->setText(QStringLiteral("88888888"));
    const QImage rendu = fenetre->MoniplexPanel->grab(libelle->geometry()).toImage();
    int bleus = 0;
    for (int y = 0; y < rendu.height(); ++y)
        for (int x = 0; x < rendu.width(); ++x) {
            const QColor c = rendu.pixelColor(x, y);
            // Smoothed glyph edges blend with what lies beneath, so a pixel counts when it is
            // mostly blue, not only when it is pure blue.
            bleus += c.blue() > 200 && c.red() < 80 && c.green() < 80;
        }
    EXPECT_GT(bleus, 10);
}

// Un rafraîchissement sans changement ne peint rien ; un chiffre changé ne
// fait repeindre que les glyphes changés de sa ligne, sans toucher à la
// taille du libellé ; l'horloge inchangée ne peint rien non plus.
TEST_F(Tableau, UnRafraichissementNeRepeintQueCeQuiAChange) {
    Montrer();
    // Lets the paints caused by showing the window finish before the spy is installed; otherwise
    // they would be counted as refreshes.
    QCoreApplication::processEvents();
    struct Espion : QObject {
        std::vector<QRegion> Zones;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) Zones.push_back(static_cast<QPaintEvent*>(e)->region());
            // Returning false lets the event carry on to the panel, so the spy records paints
            // without preventing them.
            return false;
        }
    } espion;
    // The panel is watched rather than the labels because it is the one that paints the lines.
    fenetre->MoniplexPanel->installEventFilter(&espion);
    auto* mem = Controle<QLabel>("MemLabel");
    const QRect place = mem->geometry();
    // Equal minimum and maximum sizes pin the label, so a new text cannot resize it and trigger a
    // wider repaint.
    EXPECT_EQ(mem->minimumSize(), mem->maximumSize());

    fenetre->MinuterieTimer();
    // Writes back the text already displayed, which must count as no change.
    fenetre->EcrireDateHeure(Controle<QLabel>("DateHeureLabel")->text().toStdString());
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(espion.Zones.empty());

    const QString avant = mem->text();
    p.memoireSimulee.MemoireLibre += 4096;
    fenetre->MinuterieTimer();
    QCoreApplication::sendPostedEvents();
    ASSERT_NE(mem->text(), avant);
    EXPECT_EQ(mem->geometry(), place);
    // One paint event for one changed line, and its region must stay inside the label and cover
    // less than half of its width.
    ASSERT_EQ(espion.Zones.size(), 1u);
    const QRect zone = espion.Zones[0].boundingRect();
    EXPECT_TRUE(place.contains(zone))
        << zone.x() << "," << zone.y() << " " << zone.width() << "x" << zone.height();
    EXPECT_LT(zone.width(), place.width() / 2);

    // Les deux mémoires, lignes voisines, changent ensemble : un seul
    // rectangle (une seule image pour le serveur X). Une ligne loin de la
    // mémoire (USER, quatre lignes plus bas) garde le sien : les lignes
    // d'entre elles ne sont pas repeintes.
    struct Cas {
        const char* nom;
        bool physique, user;
        int rectangles;
    };
    for (const Cas c :
         {Cas{"mémoires voisines", true, false, 1}, Cas{"mémoire et USER", false, true, 2}}) {
        espion.Zones.clear();
        // Total memory changes in both cases. The flags add either the adjacent physical memory
        // line or the distant USER line, whose value is the third resource.
        p.memoireSimulee.MemoireLibre += 4096;
        if (c.physique) p.memoireSimulee.Info.PagesLibres += 1;
        if (c.user) p.memoireSimulee.Ressources[2] -= 1;
        fenetre->MinuterieTimer();
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(espion.Zones.size(), 1u) << c.nom;
        // The number of rectangles tells merging from separation: a single bounding box around
        // memory and USER would also give one event, but with one rectangle instead of two.
        EXPECT_EQ(espion.Zones[0].rectCount(), c.rectangles) << c.nom;
        const QRect tout = espion.Zones[0].boundingRect();
        EXPECT_TRUE(tout.intersects(mem->geometry())) << c.nom;
        if (c.physique) {
            EXPECT_TRUE(tout.intersects(Geometrie("RealMemLabel"))) << c.nom;
        }
        if (c.user) {
            EXPECT_TRUE(tout.intersects(Geometrie("UserLabel"))) << c.nom;
        }
    }
}

// À 100 %, le nom de la ressource ne mord pas sur la valeur centrée, dans
// les deux modes ; les légendes des boutons tiennent dans leur panneau.
TEST_F(Tableau, TextesSansChevauchementNiCoupure) {
    // 100% is the widest value these lines show here, so it leaves the least room for the name on
    // the left.
    p.memoireSimulee.Ressources = {100, 100, 100};
    for (int mode : {1, 2}) {
        etat.Config.ModeMoniplex = static_cast<std::uint8_t>(mode);
        Montrer();
        for (const char* ligne : {"Sys", "Gdi", "User"}) {
            auto* info = Controle<QLabel>((std::string(ligne) + "Info").c_str());
            auto* valeur = Controle<QLabel>((std::string(ligne) + "Label").c_str());
            ASSERT_EQ(valeur->text(), QStringLiteral("100%"));
            const int largeurTexte = valeur->fontMetrics().horizontalAdvance(valeur->text());
            // The value is centred in its label, so its text starts after half of the unused
            // width. The name starts at its own label's left edge.
            const int debutValeur = valeur->x() + (valeur->width() - largeurTexte) / 2;
            const int finNom = info->x() + info->fontMetrics().horizontalAdvance(info->text());
            EXPECT_LT(finNom, debutValeur) << ligne << " mode " << mode;
        }
        for (const char* bouton : {"QuitterPanel", "OptionsPanel", "OutilsPanel"}) {
            auto* panneau = Controle<TPanneauBouton>(bouton);
            QString legende = panneau->Legende();
            // The ampersand marks the shortcut key and is not drawn, so it must not count in the
            // measured width.
            legende.remove(QLatin1Char('&'));
            EXPECT_LE(panneau->fontMetrics().horizontalAdvance(legende),
                      panneau->contentsRect().width())
                << bouton;
        }
        fenetre->hide();
    }
}

TEST_F(Tableau, FenetreTenueSurLEcran) {
    EcrireEntier(p.Profils(), "MoniplexWindow", "Left", 1500);
    EcrireEntier(p.Profils(), "MoniplexWindow", "Top", 700);
    Montrer();
    // At 1500, 700 the window would leave the 1024 by 768 screen, so it is brought back until its
    // right and bottom edges touch the screen's: 859, 624.
    EXPECT_EQ(fenetre->pos(), QPoint(1024 - 165, 768 - 144));
}

// La position se lit par la lecture entière de la plate-forme : un texte
// qui n'est pas un nombre donne 0 sans message, l'hexadécimal n'est pas lu,
// une valeur au-delà de 32767 est une erreur d'étendue.
TEST_F(Tableau, PositionLueParLaLectureEntiereDeLaPlateForme) {
    struct Cas {
        const char* haut;
        const char* gauche;
        QPoint position;
        bool erreur;
    };
    // The texts are given top first, while the expected point is x then y: "abc" and "30" give 30,
    // 0. Digits before other characters still count, so "12abc" reads as 12 and "0x10" as 0. An
    // error on either value puts both coordinates at 0.
    for (const Cas& c : {Cas{"abc", "30", {30, 0}, false}, Cas{"0x10", "12abc", {12, 0}, false},
                         Cas{"40", " 25", {25, 40}, false}, Cas{"32768", "30", {0, 0}, true},
                         Cas{"40", "99999", {0, 0}, true}}) {
        p.Profils().WritePrivateProfileString("MoniplexWindow", "Top", c.haut, "Moniplex.ini");
        p.Profils().WritePrivateProfileString("MoniplexWindow", "Left", c.gauche, "Moniplex.ini");
        iu.Effacer();
        Montrer();
        EXPECT_EQ(fenetre->pos(), c.position) << c.haut << " " << c.gauche;
        const auto boites = iu.TextesBoites();
        if (c.erreur) {
            ASSERT_EQ(boites.size(), 1u) << c.haut << " " << c.gauche;
            EXPECT_EQ(boites[0], "Erreur de vérification d'étendue");
        } else {
            EXPECT_TRUE(boites.empty()) << c.haut << " " << c.gauche;
        }
        fenetre->hide();
        // Forgets the expected error boxes, both for the next case and for the teardown check.
        iu.Effacer();
    }
}

TEST_F(Tableau, QuitterParLaToucheQGardeLaPosition) {
    Montrer();
    // Leaves the window partly off the left edge: the saved Left must be 0, not -30, while Top
    // keeps its 12. The default of -1 used when reading back would reveal a key that was never
    // written.
    fenetre->move(-30, 12);
    QTest::keyClick(fenetre.get(), 'q');
    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_EQ(iu.Terminaisons, 1);
    EXPECT_EQ(LireEntier(p.Profils(), "MoniplexWindow", "Left", -1), 0);
    EXPECT_EQ(LireEntier(p.Profils(), "MoniplexWindow", "Top", -1), 12);
    EXPECT_EQ(LireEntier(p.Profils(), "Config", "Version", 0), 43101);
    EXPECT_FALSE(fenetre->findChild<QTimer*>("Minuterie")->isActive());
    EXPECT_TRUE(etat.Evenement.empty());
}

TEST_F(Tableau, BoutonQuitterRelacheDehorsNeQuittePas) {
    Montrer();
    auto* quitter = Controle<TPanneauBouton>("QuitterPanel");
    QTest::mousePress(quitter, Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));
    EXPECT_TRUE(quitter->Enfonce());
    // The button is 41 pixels wide, so x = 60 is outside. While the mouse button stays down, the
    // panel rises when the pointer leaves and sinks again when it returns.
    QTest::mouseMove(quitter, QPoint(60, 8));
    EXPECT_FALSE(quitter->Enfonce());
    QTest::mouseMove(quitter, QPoint(12, 8));
    EXPECT_TRUE(quitter->Enfonce());
    // Only the release point decides: released outside, the press is cancelled even though the
    // panel was down just before.
    QTest::mouseRelease(quitter, Qt::LeftButton, Qt::NoModifier, QPoint(60, 8));
    EXPECT_FALSE(quitter->Enfonce());
    EXPECT_EQ(iu.Terminaisons, 0);

    QTest::mouseClick(quitter, Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));
    EXPECT_EQ(iu.Terminaisons, 1);
}

TEST_F(Tableau, BoutonDeplacerSuitLaSouris) {
    Montrer();
    fenetre->move(100, 100);
    auto* deplacer = Controle<TPanneauBouton>("DeplacerPanel");
    QTest::mousePress(deplacer, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(deplacer->Enfonce());
    // The pointer moves 10 right and 5 down from where the panel was pressed, and the window
    // follows by the same offset, from 100, 100 to 110, 105.
    QTest::mouseMove(deplacer, QPoint(15, 10));
    EXPECT_EQ(fenetre->pos(), QPoint(110, 105));
    QTest::mouseRelease(deplacer, Qt::LeftButton, Qt::NoModifier, QPoint(15, 10));
    EXPECT_FALSE(deplacer->Enfonce());
}

TEST_F(Tableau, MinuteriesArmeesEtLignesEcritesALaMontree) {
    p.horlogeSimulee.Regler(1997, 4, 14, 10, 41, 37);
    etat.Config.Rafraichissement = 250;
    Montrer();
    auto* heure = fenetre->findChild<QTimer*>("HeureTimer");
    auto* minuterie = fenetre->findChild<QTimer*>("Minuterie");
    EXPECT_TRUE(heure->isActive());
    // The clock is set to 37 seconds past the minute, so the timer waits the 23 seconds left until
    // the displayed minute changes.
    EXPECT_EQ(heure->interval(), 23000);
    // Loin de la minute, une minuterie grossière, que le système groupe.
    EXPECT_EQ(heure->timerType(), Qt::CoarseTimer);
    EXPECT_EQ(minuterie->interval(), 250);
    EXPECT_EQ(Controle<QLabel>("DateHeureLabel")->text().toStdString(), "14/04/97 - 10:41");
    EXPECT_EQ(Controle<QLabel>("SysLabel")->text().toStdString(), "70%");
    EXPECT_EQ(iu.Sabliers, 1);
    EXPECT_GE(iu.CurseursNormaux, 1);

    // Rafraichissement 0 : la minuterie s'arrête, le battement immédiat a lieu.
    fenetre->hide();
    etat.Config.Rafraichissement = 0;
    // New values make the immediate beat visible: the label could not go from 70% to 40% without a
    // refresh at the second showing.
    p.memoireSimulee.Ressources = {40, 80, 75};
    Montrer();
    EXPECT_FALSE(minuterie->isActive());
    EXPECT_EQ(Controle<QLabel>("SysLabel")->text().toStdString(), "40%");
}

TEST_F(Tableau, NomsBullesEtTextesAccessibles) {
    Montrer();
    struct Cas {
        const char* nom;
        const char* bulle;
    };
    for (const Cas& c :
         {Cas{"QuitterPanel", "Bouton quitter"}, Cas{"DeplacerPanel", "Bouton déplacer"},
          Cas{"OptionsPanel", "Configuration"}, Cas{"OutilsPanel", "Menu outils"},
          Cas{"DateHeureLabel", "Date et/ou heure"}, Cas{"MemLabel", "Mémoire totale disponible"},
          Cas{"RealMemLabel", "Mémoire physique disponible"}, Cas{"SysLabel", "Ressources système"},
          Cas{"GdiLabel", "Ressources graphiques"}, Cas{"UserLabel", "Ressources utilisateur"}}) {
        QWidget* w = Controle(c.nom);
        ASSERT_NE(w, nullptr) << c.nom;
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(c.bulle)) << c.nom;
    }
    EXPECT_EQ(Controle("QuitterPanel")->accessibleName(), "Quitter");
    EXPECT_EQ(Controle("DeplacerPanel")->accessibleName(), QStringLiteral("Déplacer"));
    EXPECT_EQ(Controle<QLabel>("SysInfo")->text(), QString::fromUtf8("Système"));
    QLabel* sys = Controle<QLabel>("SysLabel");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(sys);
    ASSERT_NE(a, nullptr);
    // A screen reader must be given the current value as the name, not the tooltip describing the
    // line.
    EXPECT_EQ(a->text(QAccessible::Name), sys->text());
    EXPECT_EQ(sys->font().pixelSize(), 11);   // 8 points de « MS Sans Serif »
    EXPECT_EQ(fenetre->windowTitle(), QString::fromUtf8("Fenêtre Moniplex"));
    EXPECT_TRUE(fenetre->windowFlags() & Qt::FramelessWindowHint);
}

}   // namespace
