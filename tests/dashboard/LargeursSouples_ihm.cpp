// Largeurs souples (l'hôte Linux) : à toute fonte et toute lecture, chaque
// texte du tableau de bord tient dans sa ligne, nom et valeur séparés, les
// légendes dans leurs boutons ; la fenêtre ne change de largeur que quand
// un texte ne tient plus. La machine simulée garde ses 165 pixels.
// Mesuré avec QFontMetrics sur la vraie fenêtre, hors écran, avec une vraie fonte.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "dashboard/Monifrm.h"
#include "dialogs/Options.h"
#include "support/MachineSimulee.h"

namespace {

constexpr std::int64_t Go18 = 18LL * 1024 * 1024 * 1024;   // 19 327 352 832 octets
constexpr std::int64_t Octets20Go = 20058664960LL;

const TFonte DejaVuGras10{"DejaVu Sans", StyleFonte::Gras, 10};
const TFonte DejaVu8{"DejaVu Sans", 0, 8};

class LargeursSouples : public SurMachineSimulee {
protected:
    std::unique_ptr<TMoniplexForm> fenetre;

    void SetUp() override {
        p.Usages().LargeursSouples = true;
        p.memoireSimulee.Ressources = {100, 100, 100};
        fenetre = std::make_unique<TMoniplexForm>(etat);
        etat.Config.AfficherDisques = false;
        etat.Config.ModeAffichageMemoire = 1;   // octets
    }
    void TearDown() override { EXPECT_TRUE(iu.TextesBoites().empty()); }

    void Montrer() {
        fenetre->show();
        QCoreApplication::sendPostedEvents();
    }
    void Remontrer() {
        fenetre->hide();
        Montrer();
    }
    template <class T = QWidget>
    T* Controle(const std::string& nom) {
        return fenetre->findChild<T*>(QString::fromStdString(nom));
    }
    void Disques(std::initializer_list<int> lecteurs) {
        TConfig& c = etat.Config;
        c.AfficherDisques = c.TotalDisque = true;
        int i = 1;
        InitialiserLigneDisque(etat.LignesDisques, i++, 0);
        for (int l : lecteurs) InitialiserLigneDisque(etat.LignesDisques, i++, l);
        c.NombreDisques = i - 1;
    }

    // Les rangs montrés : cadre, libellé, nom éventuel.
    struct Rang {
        std::string nom;
        QFrame* cadre;
        QLabel* libelle;
        QLabel* info;
    };
    std::vector<Rang> Rangs() {
        std::vector<Rang> rangs;
        // Toutes les lignes fixes, celles à venir comprises.
        for (const TDescriptionLigne& d : LignesFixes) {
            const std::string nom = d.Controles;
            auto* cadre = Controle<QFrame>(nom + "Bevel");
            if (!cadre || !cadre->isVisible()) continue;
            QLabel* info = d.Nom ? Controle<QLabel>(nom + "Info") : nullptr;
            EXPECT_EQ(info != nullptr, d.Nom != nullptr) << nom;
            rangs.push_back({nom, cadre, Controle<QLabel>(nom + "Label"), info});
        }
        for (int i = 1; i <= NombreCasesDisques; ++i) {
            const std::string nom = "Disque" + std::to_string(i);
            if (auto* cadre = Controle<QFrame>(nom + "Bevel"))
                rangs.push_back({nom, cadre, Controle<QLabel>(nom + "Label"), nullptr});
        }
        return rangs;
    }

    // Chaque texte entier dans le creux de son cadre, le nom avant la valeur,
    // les lignes sans se chevaucher dans la fenêtre ; chaque légende dans son bouton.
    void ToutTient(const std::string& cas) {
        const QRect panneau = fenetre->MoniplexPanel->rect();
        EXPECT_EQ(fenetre->size(), panneau.size()) << cas;
        const auto rangs = Rangs();
        ASSERT_FALSE(rangs.empty());
        for (std::size_t i = 0; i < rangs.size(); ++i) {
            const Rang& r = rangs[i];
            const QString texte = r.libelle->text();
            EXPECT_FALSE(texte.isEmpty()) << cas << " " << r.nom;
            const QFontMetrics mesures(r.libelle->font());
            const int largeur = mesures.horizontalAdvance(texte);
            EXPECT_LE(mesures.height(), r.libelle->height() + 1) << cas << " " << r.nom;
            EXPECT_TRUE(r.cadre->geometry().contains(r.libelle->geometry())) << cas << " " << r.nom;
            const QRect creux = r.cadre->geometry().adjusted(1, 1, -1, -1);
            const int debut = r.libelle->x() + (r.libelle->width() - largeur) / 2;
            EXPECT_EQ(r.libelle->geometry().left(), r.cadre->geometry().left()) << cas;
            EXPECT_GE(debut, creux.left()) << cas << " " << r.nom << " « " << texte.toStdString()
                                           << " » " << largeur << " px dans " << r.libelle->width();
            EXPECT_LE(debut + largeur, creux.right() + 1) << cas << " " << r.nom;
            EXPECT_TRUE(panneau.adjusted(1, 1, -1, -1).contains(r.cadre->geometry()))
                << cas << " " << r.nom;
            if (r.info) {
                const int finNom = r.info->x() +
                                   QFontMetrics(r.info->font()).horizontalAdvance(r.info->text());
                EXPECT_LT(finNom, debut) << cas << " " << r.nom;
            }
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(rangs[j].cadre->geometry().intersects(r.cadre->geometry()))
                    << cas << " " << rangs[j].nom << " / " << r.nom;
        }
        QRect precedent;
        for (const char* nom : {"QuitterPanel", "DeplacerPanel", "OptionsPanel", "OutilsPanel"}) {
            auto* bouton = Controle<TPanneauBouton>(nom);
            QString legende = bouton->Legende();
            legende.remove(QLatin1Char('&'));
            if (bouton != Controle<TPanneauBouton>("DeplacerPanel")) {
                const QFontMetrics mesures(bouton->font());
                EXPECT_LE(mesures.horizontalAdvance(legende), bouton->contentsRect().width())
                    << cas << " " << nom;
                EXPECT_LE(mesures.height(), bouton->contentsRect().height() + 1)
                    << cas << " " << nom;
            }
            EXPECT_TRUE(panneau.contains(bouton->geometry())) << cas << " " << nom;
            EXPECT_FALSE(bouton->geometry().intersects(precedent)) << cas << " " << nom;
            for (const Rang& r : rangs)
                EXPECT_FALSE(bouton->geometry().intersects(r.cadre->geometry()))
                    << cas << " " << nom << " / " << r.nom;
            precedent = bouton->geometry();
        }
    }
};

TEST_F(LargeursSouples, LaFonteDuBureauExisteIci) {
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
    EXPECT_EQ(QFontInfo(FonteQt(DejaVuGras10)).family(), QStringLiteral("DejaVu Sans"));
}

// DejaVu Sans 10 gras et 18 Go libres en octets ; la fonte par défaut et
// 20 058 664 960 octets libres, ici en Liberation Sans, et en DejaVu Sans
// 8, ce qu'elle devient sur une machine sans Liberation Sans. Chaque
// chiffre, chaque légende, chaque nom entier, en colonne et en ligne.
TEST_F(LargeursSouples, GrandsNombresEtGrandeFonteTiennentEntiers) {
    struct Cas {
        const char* nom;
        TFonte fonte;
        std::int64_t libre;
        const char* texte;
        bool plusLarge;   // en colonne, plus large que le dessin
    };
    for (const Cas& cas :
         {Cas{"DejaVu Sans 10 gras, 18 Go", DejaVuGras10, Go18, "19 327 352 832 octets libres",
              true},
          Cas{"fonte par défaut, 20 Go", TFonte(), Octets20Go, "20 058 664 960 octets libres",
              false},
          Cas{"DejaVu Sans 8, 20 Go", DejaVu8, Octets20Go, "20 058 664 960 octets libres", true},
          Cas{"DejaVu Sans 16, 18 Go", TFonte{"DejaVu Sans", 0, 16}, Go18,
              "19 327 352 832 octets libres", true}}) {
        etat.Fonte = cas.fonte;
        p.memoireSimulee.MemoireLibre = cas.libre;
        for (int mode : {1, 2}) {
            etat.Config.ModeMoniplex = std::uint8_t(mode);
            Remontrer();
            const std::string nom = std::string(cas.nom) + (mode == 1 ? ", colonne" : ", ligne");
            ASSERT_EQ(Controle<QLabel>("MemLabel")->text(), QString::fromUtf8(cas.texte)) << nom;
            ToutTient(nom);
            std::cout << "[largeurs] " << nom << " : fenêtre " << fenetre->width() << "x"
                      << fenetre->height() << std::endl;
            if (mode != 1) continue;
            if (cas.plusLarge) {
                EXPECT_GT(fenetre->width(), 165) << nom;
            }
            // Les lignes pleines ont toutes la largeur de la colonne, la barre
            // d'une jauge pleine toute son image, les boutons toute la rangée.
            const int largeur = fenetre->width() - 8;
            for (const char* cadre : {"DateHeureBevel", "MemBevel", "UserBevel"})
                EXPECT_EQ(Controle(cadre)->width(), largeur) << nom << " " << cadre;
            auto* user = Controle<TImageJauge>("UserImage");
            EXPECT_EQ(user->width(), largeur - 2) << nom;
            EXPECT_EQ(user->Longueur(), user->width()) << nom;
            EXPECT_EQ(Controle("OutilsPanel")->geometry().right(), fenetre->width() - 5) << nom;
        }
    }
}

// Avec la fonte et les lectures du dessin, la géométrie du dessin, à la lettre.
TEST_F(LargeursSouples, TextesQuiTiennentGardentLaGeometrieDuDessin) {
    Montrer();
    ToutTient("défaut");
    EXPECT_EQ(fenetre->size(), QSize(165, 144));
    EXPECT_EQ(Controle("MemBevel")->geometry(), QRect(4, 44, 157, 17));
    EXPECT_EQ(Controle("QuitterPanel")->geometry(), QRect(4, 4, 41, 17));
    EXPECT_EQ(Controle("OutilsPanel")->geometry(), QRect(124, 4, 37, 17));
    etat.Config.ModeMoniplex = 2;
    Remontrer();
    EXPECT_EQ(fenetre->size(), QSize(165 + 6 * 136, 24));
    EXPECT_EQ(Controle("SysBevel")->geometry(), QRect(573, 4, 133, 17));
}

// Les disques et leur total, en demi-lignes en colonne, à la grande fonte.
TEST_F(LargeursSouples, DemiLignesDesDisques) {
    p.disquesSimules.DisqueDur('C', 300 * 1024 * 1024, 500 * 1024 * 1024);
    p.disquesSimules.DisqueDur('D', 100 * 1024 * 1024, 400 * 1024 * 1024);
    p.disquesSimules.DisqueDur('E', 10 * 1024 * 1024, 40 * 1024 * 1024);
    etat.Fonte = DejaVuGras10;
    Disques({3, 4, 5});
    for (int mode : {1, 2}) {
        etat.Config.ModeMoniplex = std::uint8_t(mode);
        Remontrer();
        ToutTient(mode == 1 ? "disques en colonne" : "disques en ligne");
    }
    etat.Config.ModeMoniplex = 1;
    Remontrer();
    // Total et C: partagent la première ligne, D: et E: la suivante.
    EXPECT_EQ(Controle("Disque1Bevel")->y(), Controle("Disque2Bevel")->y());
    EXPECT_EQ(Controle("Disque2Bevel")->geometry().right(), fenetre->width() - 5);
}

// Le vrai rafraîchissement, par sa minuterie : des lectures de même largeur
// ne changent rien ; un nombre qui gagne des chiffres élargit la fenêtre une
// fois ; revenu plus court, il ne la rétrécit pas (pas d'oscillation) ; la
// montrée suivante (retour du dialogue des options) la remesure.
TEST_F(LargeursSouples, LaLargeurNeChangeQueQuandUnTexteNeTientPlus) {
    constexpr std::int64_t Po = 1LL << 50;   // 1 125 899 906 842 624 octets
    constexpr std::int64_t Mo300 = 300 * 1024 * 1024;
    etat.Config.Rafraichissement = 1;
    p.memoireSimulee.MemoireLibre = Mo300;
    Montrer();
    auto* mem = Controle<QLabel>("MemLabel");
    const QSize court = fenetre->size();
    EXPECT_EQ(court, QSize(165, 144));
    auto rafraichir = [&](std::int64_t libre) {
        p.memoireSimulee.MemoireLibre = libre;
        const QString avant = mem->text();
        EXPECT_TRUE(QTest::qWaitFor([&] { return mem->text() != avant; }, 2000));
    };

    rafraichir(Po);
    const QSize large = fenetre->size();
    EXPECT_GT(large.width(), court.width());
    const QRect ligne = mem->geometry();
    ToutTient("1 Po");
    // Chiffres de même chasse : même largeur de texte, rien ne bouge.
    for (std::int64_t libre : {Po - 4096, Po + 8192, Po + 999999}) {
        rafraichir(libre);
        EXPECT_EQ(fenetre->size(), large);
        EXPECT_EQ(mem->geometry(), ligne);
    }
    // Plus court : la fenêtre ne rétrécit pas d'un rafraîchissement à l'autre.
    rafraichir(Mo300);
    EXPECT_EQ(fenetre->size(), large);
    rafraichir(Po);
    EXPECT_EQ(fenetre->size(), large);
    rafraichir(Mo300);
    EXPECT_EQ(fenetre->size(), large);
    // Reconstruite (retour du dialogue des options), elle reprend la largeur
    // que ses textes demandent.
    Remontrer();
    EXPECT_EQ(fenetre->size(), court);
}

// Le retour du vrai dialogue des options (touche C, mode Mo, « Ok ») est
// une reconstruction : la fenêtre reprend la largeur de ses nouveaux textes.
TEST_F(LargeursSouples, LeDialogueDesOptionsLaRemesure) {
    p.memoireSimulee.MemoireLibre = 1LL << 50;   // 1 125 899 906 842 624 octets
    Montrer();
    ASSERT_GT(fenetre->width(), 165);
    bool vu = false;
    QTimer::singleShot(0, [&] {
        auto* options = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
        if (!options) return;
        vu = true;
        options->MemMegaOption->setChecked(true);
        QTest::mouseClick(options->OkCmd, Qt::LeftButton);
    });
    QTest::keyClick(fenetre.get(), Qt::Key_C);
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(vu);
    ASSERT_TRUE(fenetre->isVisible());
    EXPECT_TRUE(Controle<QLabel>("MemLabel")->text().endsWith(QStringLiteral(",00 Mo libres")));
    EXPECT_EQ(fenetre->width(), 165);
    ToutTient("après les options");
}

// Mesurer au changement seulement : un rafraîchissement sans changement ne
// peint rien, un chiffre changé qui tient ne repeint que sa ligne.
TEST_F(LargeursSouples, UnRafraichissementInchangeNePeintRien) {
    etat.Fonte = DejaVuGras10;
    p.memoireSimulee.MemoireLibre = Go18;
    Montrer();
    QCoreApplication::processEvents();
    struct Espion : QObject {
        std::vector<QRect> Zones;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                Zones.push_back(static_cast<QPaintEvent*>(e)->region().boundingRect());
            return false;
        }
    } espion;
    fenetre->MoniplexPanel->installEventFilter(&espion);
    const QSize taille = fenetre->size();
    fenetre->MinuterieTimer();
    QCoreApplication::processEvents();
    EXPECT_TRUE(espion.Zones.empty());

    p.memoireSimulee.MemoireLibre += 4096;
    fenetre->MinuterieTimer();
    QCoreApplication::processEvents();
    EXPECT_EQ(fenetre->size(), taille);
    ASSERT_EQ(espion.Zones.size(), 1u);
    EXPECT_TRUE(Controle("MemBevel")->geometry().contains(espion.Zones[0]));
}

// Le texte de l'horloge aussi : un format long élargit la ligne à son battement.
TEST_F(LargeursSouples, LeTexteDeLHorlogeElargitSaLigne) {
    p.horlogeSimulee.Regler(1997, 9, 24, 10, 41, 37);
    etat.Config.ChaineDate = "dddd dd mmmm yyyy";
    etat.Config.ChaineHeure = "hh:nn:ss";
    for (int mode : {1, 2}) {
        etat.Config.ModeMoniplex = std::uint8_t(mode);
        Remontrer();
        ASSERT_EQ(Controle<QLabel>("DateHeureLabel")->text(),
                  QString::fromUtf8("Mercredi 24 Septembre 1997 - 10:41:37"));
        ToutTient(mode == 1 ? "horloge en colonne" : "horloge en ligne");
        EXPECT_GT(Controle("DateHeureBevel")->width(), mode == 1 ? 157 : 133);
    }
}

// La machine simulée garde la géométrie du dessin, même quand un texte n'y tient pas.
TEST_F(LargeursSouples, LaMachineSimuleeGardeSes165Pixels) {
    p.Usages().LargeursSouples = false;
    etat.Fonte = DejaVuGras10;
    p.memoireSimulee.MemoireLibre = Go18;
    Montrer();
    EXPECT_EQ(fenetre->size(), QSize(165, 144));
    EXPECT_EQ(Controle("MemLabel")->geometry(), QRect(4, 46, 157, 15));
    EXPECT_EQ(Controle("QuitterPanel")->geometry(), QRect(4, 4, 41, 17));
    for (int i = 0; i < 3; ++i) fenetre->MinuterieTimer();
    EXPECT_EQ(fenetre->size(), QSize(165, 144));
}

}   // namespace
