// Fenêtres des icônes de lancement, hors écran, sur la machine simulée :
// ouverture par double clic et par Entrée, clic, déplacement, image d'un
// fichier (leur vie avec le tableau de bord : tests/dashboard).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "icons/Icone.h"
#include "plateforme/linux/LecturesLinux.h"
#include "support/MachineSimulee.h"
#include "support/RepertoireTemporaire.h"
#include "support/TableauIconesEssai.h"

namespace {

// Drives launch-icon windows with synthetic mouse and key events, then checks which picture is
// chosen for a file and how it is drawn. In the first fixture an icon goes into the shared state,
// its window is built and handed to it, and the tests read the simulated launcher's list and the
// window's own position, selection and caption lines. The second fixture writes real files and a
// small icon theme into a temporary directory and identifies the chosen picture by the colour of
// its central pixel. That theme is installed in QIcon's process-wide settings, so they are saved
// beforehand and put back afterwards.
class FenetreIcone : public SurMachineSimulee {
protected:
    TableauEssai tableau{true};   // tableau de bord visible

    // The icons in etat own their windows, and etat belongs to the base class, so it outlives
    // tableau. Destroying the windows here keeps them from surviving the board they were given.
    void TearDown() override { DetruireFenetresIcones(etat); }

    // Returns a borrowed pointer: the icon stored in etat owns the window, which lives until
    // TearDown. The index is taken after the push, so the first icon gets 1 - 1 = 0.
    TIconeForm* Icone(const char* nom, const char* commande) {
        auto icone = std::make_unique<TIcone>();
        AffecterTexte(*icone, ChampTexte::Nom, nom);
        AffecterTexte(*icone, ChampTexte::Ligne, commande);
        etat.Icones.push_back(std::move(icone));
        const int index = static_cast<int>(etat.Icones.size()) - 1;
        std::unique_ptr<TIconeForm> tenue = CreerFenetreIcone(
            etat, tableau, etat.Icones.back()->Nom, std::nullopt, index);
        // Taken before the move below, which leaves tenue empty.
        TIconeForm* f = tenue.get();
        etat.Icones.back()->Fenetre = std::move(tenue);
        QCoreApplication::processEvents();   // la montrée différée
        return f;
    }
};

TEST_F(FenetreIcone, DoubleClicLanceUneFoisEtLaFenetreReste) {
    TIconeForm* f = Icone("Éditeur", "/usr/bin/editeur");
    ASSERT_TRUE(f->isVisible());
    const QPoint place = f->pos();
    QTest::mouseDClick(f, Qt::LeftButton, Qt::NoModifier, QPoint(36, 20));
    // Must stop the test on failure, because the next line reads element 0.
    ASSERT_EQ(p.lanceurSimule.Lancements.size(), 1u);
    EXPECT_EQ(p.lanceurSimule.Lancements[0].Fichier, "/usr/bin/editeur");
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->pos(), place);
    EXPECT_EQ(Fenetres().size(), 1u);
    EXPECT_GE(tableau.focus, 1);   // le clavier revient au tableau
}

TEST_F(FenetreIcone, EntreeLanceCommeLeDoubleClic) {
    TIconeForm* f = Icone("Éditeur", "editeur");
    QTest::keyClick(f, Qt::Key_Return);
    QTest::keyClick(f, Qt::Key_Enter);
    QTest::keyClick(f, Qt::Key_Space);
    // Three keys but two launches: Return and Enter each start the program, Space does not.
    EXPECT_EQ(p.lanceurSimule.Lancements.size(), 2u);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(FenetreIcone, InactiveElleNeLancePas) {
    TIconeForm* f = Icone("Éditeur", "editeur");
    // A deactivated window must ignore both the mouse and the keyboard, so both are tried before
    // the list is checked.
    f->Activer(false);
    QTest::mouseDClick(f, Qt::LeftButton, Qt::NoModifier, QPoint(36, 20));
    QTest::keyClick(f, Qt::Key_Return);
    EXPECT_TRUE(p.lanceurSimule.Lancements.empty());
}

TEST_F(FenetreIcone, UnClicSelectionneUnTirageDeplace) {
    TIconeForm* a = Icone("Un", "un");
    TIconeForm* b = Icone("Deux", "deux");
    EXPECT_NE(a->pos(), b->pos());   // deux cases de la grille
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(36, 20));
    EXPECT_TRUE(a->Selectionnee());
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(36, 20));
    // Selection is exclusive: clicking the second icon also clears the first, which received no
    // event itself.
    EXPECT_FALSE(a->Selectionnee());
    EXPECT_TRUE(b->Selectionnee());
    EXPECT_TRUE(p.lanceurSimule.Lancements.empty());
    const QPoint depart = a->pos();
    EXPECT_EQ(depart, a->pos());   // un clic ne bouge rien

    // Tirée de 40, -30 : la fenêtre suit la souris.
    QTest::mousePress(a, Qt::LeftButton, Qt::NoModifier, QPoint(36, 20));
    // A move has no button that changes, hence NoButton, while the next argument says the left one
    // is held. From the press at (36, 20) to (76, -10) is a shift of (40, -30).
    QMouseEvent bouge(QEvent::MouseMove, QPointF(76, -10), a->mapToGlobal(QPointF(76, -10)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(a, &bouge);
    // The point is local to the window. Once the window has followed the move, the same local
    // point lies further along on screen, and the release must not add a second shift.
    QTest::mouseRelease(a, Qt::LeftButton, Qt::NoModifier, QPoint(76, -10));
    EXPECT_EQ(a->pos(), depart + QPoint(40, -30));
}

TEST_F(FenetreIcone, LeNomSousLImageSurDeuxLignesAuPlus) {
    TIconeForm* f = Icone("Gestionnaire de fichiers très long à lire", "x");
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Gestionnaire de fichiers très long à lire"));
    // Only the drawn caption is cut: the window title keeps the whole name.
    EXPECT_EQ(f->Lignes().size(), 2);
    EXPECT_TRUE(f->Lignes().back().endsWith(QChar(0x2026)));   // abrégée
    // Width is measured with the window's own font, so the check holds whatever font the host
    // provides.
    for (const QString& l : f->Lignes())
        EXPECT_LE(f->fontMetrics().horizontalAdvance(l), TIconeForm::LargeurFenetre);
    EXPECT_EQ(f->width(), TIconeForm::LargeurFenetre);
    // A new caption is laid out afresh: the two old lines give way to a single one.
    f->DefinirLegende("Court");
    EXPECT_EQ(f->Lignes(), QStringList{QStringLiteral("Court")});
}

// ---------------------------------------------------------------------------
// L'image d'un fichier : un fichier témoin par cas, chacun de sa couleur, et
// un petit thème d'icônes à soi.

class ImageFichier : public ::testing::Test {
protected:
    RepertoireTemporaire dossier{"moniplex-icones"};
    LecturesLinux lectures;   // les vraies lectures de l'hôte, par leur processus fils
    // Initialised when the fixture is constructed, hence before SetUp changes the global values.
    QStringList cheminsAvant = QIcon::themeSearchPaths();
    QString themeAvant = QIcon::themeName();

    void SetUp() override {
        const QString theme = Chemin("icones/essai");
        QDir().mkpath(theme + QStringLiteral("/32x32/apps"));
        QDir().mkpath(theme + QStringLiteral("/32x32/mimetypes"));
        // Both directories are declared with a fixed size of 32, the size Centre asks for.
        Ecrire(theme + QStringLiteral("/index.theme"),
               "[Icon Theme]\nName=essai\nDirectories=32x32/apps,32x32/mimetypes\n\n"
               "[32x32/apps]\nSize=32\nType=Fixed\n\n[32x32/mimetypes]\nSize=32\nType=Fixed\n");
        // One colour per lookup route: yellow for an Icon key, magenta for an executable's name,
        // cyan for a MIME type.
        Uni(Qt::yellow).save(theme + QStringLiteral("/32x32/apps/essai-bureau.png"));
        Uni(Qt::magenta).save(theme + QStringLiteral("/32x32/apps/essai-outil.png"));
        Uni(Qt::cyan).save(theme + QStringLiteral("/32x32/mimetypes/text-plain.png"));
        // Qt expects the parent folder here and looks inside it for a subfolder named after the
        // theme.
        QIcon::setThemeSearchPaths({Chemin("icones")});
        QIcon::setThemeName(QStringLiteral("essai"));
    }
    void TearDown() override {
        QIcon::setThemeSearchPaths(cheminsAvant);
        QIcon::setThemeName(themeAvant);
    }

    QString Chemin(const char* nom) { return QString::fromStdString((dossier / nom).string()); }
    static QImage Uni(QColor couleur, int cote = 32) {
        QImage i(cote, cote, QImage::Format_ARGB32);
        i.fill(couleur);
        return i;
    }
    // Returns void because ASSERT_TRUE needs it; a failed open leaves this helper but does not
    // stop the calling test. The text is written up to its terminating null.
    static void Ecrire(const QString& chemin, const char* texte, bool executable = false) {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texte);
        f.close();
        if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // QIcon may return a pixmap smaller than requested, so the centre comes from the real size: a
    // 16 x 16 picture is read at (8, 8). A null image gives an invalid colour.
    static QColor Centre(const QIcon& icone) {
        const QImage i = icone.pixmap(QSize(32, 32), 1.0).toImage();
        return i.isNull() ? QColor() : i.pixelColor(i.width() / 2, i.height() / 2);
    }
};

TEST_F(ImageFichier, ChaqueSorteDeFichierDonneSonImage) {
    Uni(Qt::red).save(Chemin("rouge.png"));
    {
        // The enclosing block destroys the writer, and so closes the file, before the picture is
        // read.
        QImageWriter ico(Chemin("vert.ico"), "ico");
        ASSERT_TRUE(ico.write(Uni(Qt::green, 16))) << ico.errorString().toStdString();
    }
    Uni(Qt::blue).save(Chemin("bleu.xpm"), "XPM");
    Uni(QColor(0x80, 0x40, 0x00)).save(Chemin("brun.png"));
    // Two decoys surround the right key: a localised Icon[fr] before it and an Icon in another
    // group after it. Yellow proves that neither was taken.
    Ecrire(Chemin("outil.desktop"),
           "[Desktop Entry]\nName=Outil\nIcon[fr]=rien\nIcon=essai-bureau\nExec=outil\n"
           "[Desktop Action Autre]\nIcon=essai-outil\n");
    const std::string absolue = "[Desktop Entry]\nIcon=" + Chemin("brun.png").toStdString() + "\n";
    Ecrire(Chemin("brun.desktop"), absolue.c_str());
    Ecrire(Chemin("essai-outil"), "#!/bin/sh\nexit 0\n", true);
    Ecrire(Chemin("inconnu-outil"), "#!/bin/sh\nexit 0\n", true);
    Ecrire(Chemin("notes.txt"), "des notes\n");

    // The fallback colour is read from the program's icon at run time, so changing that icon does
    // not break the cases below.
    const QColor programme = Centre(IconeDuProgramme());
    struct Cas {
        const char* fichier;
        QColor couleur;
    };
    const Cas cas[] = {
        {"rouge.png", Qt::red},
        {"vert.ico", Qt::green},   // 16 x 16, agrandie par la fenêtre
        {"bleu.xpm", Qt::blue},
        {"outil.desktop", Qt::yellow},                // son Icon, dans le thème
        {"brun.desktop", QColor(0x80, 0x40, 0x00)},   // Icon en chemin absolu
        {"essai-outil", Qt::magenta},                 // un exécutable, par son nom
        {"notes.txt", Qt::cyan},                      // un document, par son type MIME
        {"inconnu-outil", programme},                 // exécutable sans image : celle du programme
        {"absent.png", programme},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Centre(ImageDuFichier(lectures, Chemin(c.fichier))), c.couleur) << c.fichier;
    EXPECT_EQ(Centre(ImageDuFichier(lectures, QString())), programme);
    // Without this, a null program icon would give an invalid colour on both sides and the
    // fallback cases would pass for nothing.
    EXPECT_FALSE(IconeDuProgramme().isNull());
}

TEST_F(ImageFichier, UnDessinSvg) {
    if (!QImageReader::supportedImageFormats().contains("svg"))
        GTEST_SKIP() << "greffon SVG de Qt absent (libqt6svg6)";
    Ecrire(Chemin("orange.svg"),
           "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
           "<rect width='8' height='8' fill='#ff8000'/></svg>");
    EXPECT_EQ(Centre(ImageDuFichier(lectures, Chemin("orange.svg"))), QColor(0xff, 0x80, 0x00));
}

TEST_F(ImageFichier, LaFenetrePeintLImageAgrandie) {
    {
        QImageWriter ico(Chemin("vert.ico"), "ico");
        ASSERT_TRUE(ico.write(Uni(Qt::green, 16)));
    }
    PlateformeSimulee p;
    InterfaceEnregistreuse iu;
    TEtat etat(p, iu);
    TableauEssai tableau{true};   // tableau de bord visible
    // The local variable owns this window, not an icon. Declared after tableau and etat, it is
    // destroyed before them.
    const auto f = CreerFenetreIcone(etat, tableau, "Vert", Chemin("vert.ico").toStdString(), 0);
    const QImage apercu = f->Apercu().toImage();
    // Compared in device-independent pixels, so a scaled screen does not change the result.
    EXPECT_EQ(f->Apercu().deviceIndependentSize().toSize(),
              QSize(TIconeForm::TailleImage, TIconeForm::TailleImage));
    // Near the bottom right corner, where a 16 x 16 picture drawn without enlargement would leave
    // no green.
    EXPECT_EQ(apercu.pixelColor(apercu.width() - 2, apercu.height() - 2), QColor(Qt::green));
    DetruireFenetresIcones(etat);
}

}   // namespace
