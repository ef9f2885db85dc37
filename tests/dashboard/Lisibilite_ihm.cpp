// Lisible sur tout thème : sous une palette claire et une sombre, chaque
// glyphe du tableau de bord (valeurs, noms, date, disques, légendes des
// boutons) contraste d'au moins 4,5:1 avec ce qui est peint derrière lui,
// sauf sur une barre dont le couple de couleurs réglé (texte de la bande,
// barre) ne le permet pas. Calculé sur une capture hors écran : la même
// fenêtre peinte avec puis sans ses textes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/ApparenceQt.h"
#include "dashboard/Monifrm.h"
#include "support/MachineSimulee.h"

namespace {

double Luminance(QRgb c) {
    auto lineaire = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineaire(qRed(c)) + 0.7152 * lineaire(qGreen(c)) + 0.0722 * lineaire(qBlue(c));
}

double Contraste(QRgb a, QRgb b) {
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// Un morceau de glyphe : pixels voisins qui changent quand le texte est
// peint, sur un même fond ; son contraste est celui de son pixel le plus
// encré contre le fond derrière lui.
struct Morceau {
    int Pixels = 0;
    double Contraste = 0;
    QRgb Fond = 0;
    QRgb Encre = 0;   // le pixel le plus encré
    QPoint Ou;
};

std::vector<Morceau> Morceaux(const QImage& avec, const QImage& sans, const QRect& zone) {
    std::vector<Morceau> morceaux;
    std::vector<char> vu(std::size_t(zone.width() * zone.height()), 0);
    auto indice = [&](QPoint p) {
        return std::size_t((p.y() - zone.y()) * zone.width() + p.x() - zone.x());
    };
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x) {
            const QPoint depart(x, y);
            if (vu[indice(depart)] || avec.pixel(depart) == sans.pixel(depart)) continue;
            Morceau m;
            m.Fond = sans.pixel(depart);
            m.Ou = depart;
            std::vector<QPoint> pile{depart};
            vu[indice(depart)] = 1;
            while (!pile.empty()) {
                const QPoint p = pile.back();
                pile.pop_back();
                ++m.Pixels;
                if (const double c = Contraste(avec.pixel(p), sans.pixel(p)); c > m.Contraste) {
                    m.Contraste = c;
                    m.Encre = avec.pixel(p);
                }
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q(p.x() + dx, p.y() + dy);
                        if (!zone.contains(q) || vu[indice(q)]) continue;
                        if (avec.pixel(q) == sans.pixel(q) || sans.pixel(q) != m.Fond) continue;
                        vu[indice(q)] = 1;
                        pile.push_back(q);
                    }
            }
            morceaux.push_back(m);
        }
    return morceaux;
}

QPalette PaletteSombre() {
    QPalette p;
    const QColor fond(0x35, 0x35, 0x35), texte(0xee, 0xee, 0xee);
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::AlternateBase})
        p.setColor(role, fond);
    for (auto role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::BrightText})
        p.setColor(role, texte);
    p.setColor(QPalette::Light, QColor(0x55, 0x55, 0x55));
    p.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    p.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::Mid, QColor(0x2a, 0x2a, 0x2a));
    p.setColor(QPalette::Shadow, Qt::black);
    return p;
}

class Lisibilite : public SurMachineSimulee, public ::testing::WithParamInterface<bool> {
protected:
    QPalette ancienne;
    std::unique_ptr<TMoniplexForm> fenetre;

    void SetUp() override {
        ancienne = QApplication::palette();
        QApplication::setPalette(GetParam() ? PaletteSombre()
                                            : QApplication::style()->standardPalette());
        // Des barres de chaque sorte sous les textes : système dans le vert,
        // graphique dans l'olive (texte du bas), utilisateur dans le rouge ;
        // C: dans l'olive (texte du haut), D: dans le brun, et le total.
        p.memoireSimulee.Ressources = {70, 45, 15};
        p.disquesSimules.DisqueDur('C', 300 * 1024 * 1024, 500 * 1024 * 1024);
        p.disquesSimules.DisqueDur('D', 100 * 1024 * 1024, 400 * 1024 * 1024);
        p.profilsSimules.PoserFichierUtf8("Moniplex.ini",
                                          "[Config]\r\nListeDisques=CD\r\nTotalDisque=Oui\r\n");
        fenetre = std::make_unique<TMoniplexForm>(etat);
        fenetre->show();
        QCoreApplication::sendPostedEvents();
    }
    void TearDown() override {
        fenetre.reset();
        QApplication::setPalette(ancienne);
    }
};

TEST_P(Lisibilite, ChaqueGlypheContrasteAvecSonFond) {
    TPanneauTableau* panneau = fenetre->MoniplexPanel;
    const QPalette palette = panneau->palette();
    const QRgb face = palette.color(QPalette::Button).rgb();
    ASSERT_GE(Contraste(palette.color(QPalette::ButtonText).rgb(), face), 4.5);

    // Les textes et ce que chacun a derrière lui : la barre de sa ligne, de
    // la couleur réglée de sa bande, ou la face.
    struct Texte {
        QLabel* Libelle;
        TImageJauge* Image;
    };
    std::vector<Texte> textes;
    for (QLabel* l : panneau->findChildren<QLabel*>()) {
        const QString nom = l->objectName();
        QString ligne = nom;
        ligne.replace(QStringLiteral("Label"), QString())
            .replace(QStringLiteral("Info"), QString());
        textes.push_back({l, panneau->findChild<TImageJauge*>(ligne + QStringLiteral("Image"))});
    }
    const QList<TPanneauBouton*> boutons = panneau->findChildren<TPanneauBouton*>();
    ASSERT_GE(textes.size(), 12u);
    ASSERT_EQ(boutons.size(), 4);

    // La couleur d'un glyphe est celle de son encre : capturée sans
    // anticrénelage, chaque pixel d'un glyphe la porte (un glyphe lissé de
    // 11 pixels n'atteint son encre qu'en peu de pixels).
    std::vector<QWidget*> ecrits;
    for (const Texte& t : textes) ecrits.push_back(t.Libelle);
    for (TPanneauBouton* b : boutons) ecrits.push_back(b);
    for (QWidget* w : ecrits) {
        QFont f = w->font();
        f.setStyleStrategy(QFont::NoAntialias);
        w->setFont(f);
    }
    const QImage avec = fenetre->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<QString> gardes;
    for (const Texte& t : textes) {
        gardes.push_back(t.Libelle->text());
        t.Libelle->setText(QString());
    }
    for (TPanneauBouton* b : boutons) b->hide();
    const QImage sans = fenetre->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (std::size_t i = 0; i < textes.size(); ++i) textes[i].Libelle->setText(gardes[i]);
    for (TPanneauBouton* b : boutons) b->show();

    // Les couleurs de texte réglées, que la bascule 50/51 choisit sur la barre.
    const QRgb reglees[] = {CouleurQt(etat.Config.CouleurInferieure).rgb(),
                            CouleurQt(etat.Config.CouleurSuperieure).rgb()};
    int verifies = 0, exemptes = 0;
    auto verifier = [&](const QRect& zone, QRgb barre, const QString& nom) {
        for (const Morceau& m : Morceaux(avec, sans, zone)) {
            std::ostringstream ou;
            ou << nom.toStdString() << " (" << m.Ou.x() << "," << m.Ou.y() << ") " << m.Pixels
               << " pixels, contraste " << m.Contraste;
            if (m.Fond != face) {
                ASSERT_EQ(m.Fond, barre) << "fond inattendu sous " << ou.str();
                ASSERT_TRUE(std::find(std::begin(reglees), std::end(reglees), m.Encre) !=
                            std::end(reglees))
                    << "encre qui n'est pas une couleur réglée sur la barre : " << ou.str();
                if (Contraste(m.Encre, barre) < 4.5) {
                    ++exemptes;   // les couleurs réglées ne le permettent pas
                    continue;
                }
            }
            ++verifies;
            EXPECT_GE(m.Contraste, 4.5) << ou.str();
        }
    };
    for (const Texte& t : textes) {
        if (!t.Libelle->isVisible()) continue;
        const QColor barre = t.Image ? t.Image->CouleurBarre() : QColor();
        verifier(t.Libelle->geometry(), barre.isValid() ? barre.rgb() : face,
                 t.Libelle->objectName());
    }
    for (TPanneauBouton* b : boutons)
        verifier(b->contentsRect().translated(b->pos()), face, b->objectName());
    std::cout << "glyphes vérifiés " << verifies << ", exemptés " << exemptes << "\n";
    EXPECT_GT(verifies, 40);
    // Les barres rouge, brune et olive sous un texte qui ne ressort pas.
    EXPECT_GT(exemptes, 0);
}

INSTANTIATE_TEST_SUITE_P(ClaireEtSombre, Lisibilite, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sombre" : "Claire"; });

}   // namespace
