// Fenêtres d'icônes dont le fichier d'image est abîmé (tests/support/
// IconesAbimees.h) : une image de 100 Mo, un tube derrière un .desktop, un
// montage muet ; l'image de repli, sans jamais attendre.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QIcon>
#include <algorithm>

#include "support/IconesAbimees.h"

namespace {

namespace fs = std::filesystem;

// Une vraie image de 100 Mo : lue une fois, la fenêtre n'en garde qu'une
// image à sa mesure, pas les 130 Mo de pixels.
TEST_F(IconesAbimees, UneImageDeCentMegaOctets) {
    BmpCreux(Chemin("grande.bmp"));
    ASSERT_GE(fs::file_size(Chemin("grande.bmp")), 98'000'000u);
    TableauEssai tableau;
    QElapsedTimer duree;
    duree.start();
    auto f = CreerFenetreIcone(etat, tableau, "Grande", Chemin("grande.bmp"), 0);
    EXPECT_LT(duree.elapsed(), 3000);
    const QSize apercu = f->Apercu().deviceIndependentSize().toSize();
    EXPECT_EQ(std::max(apercu.width(), apercu.height()), 32);
    for (const QSize& taille : f->Image().availableSizes())
        EXPECT_LE(std::max(taille.width(), taille.height()), 256) << taille.width();
    f.reset();
    fs::remove(Chemin("grande.bmp"));
}

// Un .desktop dont l'Icon est un tube nommé, et une image sous un montage
// muet (réponse réglée de la machine) : l'image de repli, sans attendre.
TEST_F(IconesAbimees, UnTubeDerriereUnDesktopEtUnMontageMuet) {
    const std::string desktop = Chemin("tube.desktop");
    {
        QFile f(QString::fromStdString(desktop));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[Desktop Entry]\nName=T\nIcon=" + Chemin("tube.png") + "\n").c_str());
    }
    LectureBornee muet;
    muet.Issue = IssueLecture::DelaiDepasse;
    p.lecturesSimulees.Reponses["/m/x.png"] = muet;
    GardeTube garde(Chemin("tube.png"));
    TableauEssai tableau;
    const QImage programme = IconeDuProgramme().pixmap(QSize(32, 32), 1.0).toImage();
    QElapsedTimer duree;
    duree.start();
    for (const std::string& fichier : {desktop, std::string("/m/x.png")}) {
        const auto f = CreerFenetreIcone(etat, tableau, "Icone", fichier, 0);
        EXPECT_EQ(f->Image().pixmap(QSize(32, 32), 1.0).toImage(), programme) << fichier;
    }
    EXPECT_LT(duree.elapsed(), 1000);
    EXPECT_NE(std::find(p.lecturesSimulees.Demandes.begin(), p.lecturesSimulees.Demandes.end(),
                        Chemin("tube.png")),
              p.lecturesSimulees.Demandes.end());   // l'Icon passe aussi par la plate-forme
}

}   // namespace
