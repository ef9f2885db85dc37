// Les lignes des capteurs d'un bureau Linux dans le vrai tableau de bord,
// hors écran, sur la machine simulée munie de capteurs décrits : présence
// selon les réglages et la machine, texte, jauge, valeur lue par un lecteur
// d'écran et bulle de chaque ligne, par la vraie minuterie ; la première
// part dès qu'un intervalle a passé ; une alarme de chaque genre ; le choix
// des lignes dans l'onglet « Afficher » puis « Sauver ».
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "dashboard/Monifrm.h"
#include "dialogs/Options.h"
#include "support/MachineSimulee.h"

namespace {

constexpr std::int64_t Gio = 1024LL * 1024 * 1024;

class LignesCapteurs : public SurMachineSimulee {
protected:
    CapteursSimules& c = p.capteursSimules;
    std::unique_ptr<TMoniplexForm> fenetre;
    // Le temps des capteurs avance avec la vraie horloge : 10 ms de relevés
    // toutes les 10 ms, un quart du processeur occupé, 1,2 Mo/s reçus et
    // 35 Ko/s envoyés sur eth0.
    QTimer temps;

    void SetUp() override {
        p.Usages().BureauLinux = true;
        p.Usages().LargeursSouples = true;
        p.BrancherCapteurs();
        p.disquesSimules.DisqueDur('C', 300 * 1024 * 1024, 500 * 1024 * 1024);
        c.Temps = TempsProcesseur{0, 0};
        c.InfoEchange_ = InfoEchange{2 * Gio, Gio};
        c.Temperature_ = Temperature{54.4, 90.0, "coretemp Package id 0"};
        c.Batteries_ = EtatBatteries{64, false, 130};
        c.Interfaces = {{"eth0", 0, 0}};
        temps.setInterval(10);
        QObject::connect(&temps, &QTimer::timeout, [this] {
            c.Instant += 10;
            c.Temps->Total += 40;
            c.Temps->Occupe += 10;
            c.Interfaces[0].Recus += 12583;   // 1 258 300 o/s
            c.Interfaces[0].Envoyes += 358;   // 35 800 o/s
        });
    }
    void TearDown() override {
        temps.stop();
        if (fenetre) fenetre->close();
    }

    void Demarrer(const std::string& config) {
        p.profilsSimules.PoserFichierUtf8("Moniplex.ini",
                                          "[Config]\r\nListeDisques=C\r\n" + config);
        fenetre = std::make_unique<TMoniplexForm>(etat);
        temps.start();
        fenetre->show();
    }
    template <class T = QWidget>
    T* Controle(const std::string& nom) {
        return fenetre->findChild<T*>(QString::fromStdString(nom));
    }
    bool Visible(const std::string& ligne) {
        QWidget* w = Controle(ligne + "Label");
        return w && w->isVisible();
    }
    QString Texte(const std::string& ligne) { return Controle<QLabel>(ligne + "Label")->text(); }
    bool Attendre(const std::function<bool()>& condition, int ms = 5000) {
        QElapsedTimer chrono;
        chrono.start();
        while (!condition() && chrono.elapsed() < ms) QTest::qWait(5);
        return condition();
    }
    std::string PremiereAlarme() {
        Attendre([&] { return iu.Nombre(GenreAppel::FenetreMessage) > 0; });
        const auto alarmes = iu.DuGenre(GenreAppel::FenetreMessage);
        return alarmes.empty() ? std::string() : alarmes.front().Texte;
    }
};

// Un fichier sans les clés des capteurs : le processeur et, sur un
// portable, la batterie ; les autres attendent d'être choisies.
TEST_F(LignesCapteurs, DemarrageMontreLeProcesseurEtLaBatterieDUnPortable) {
    Demarrer("");
    for (const char* l : {"Processeur", "Batterie"}) EXPECT_TRUE(Visible(l)) << l;
    for (const char* l : {"Echange", "Temperature", "Reseau"}) EXPECT_FALSE(Visible(l)) << l;
    EXPECT_TRUE(Controle("ProcesseurImage")->isVisible());
    // Les lignes suivent l'ordre de la table : processeur sous la mémoire
    // physique, au-dessus des ressources ; la batterie sous les ressources.
    const int y = Controle("ProcesseurLabel")->mapTo(fenetre.get(), QPoint()).y();
    EXPECT_GT(y, Controle("RealMemLabel")->mapTo(fenetre.get(), QPoint()).y());
    EXPECT_LT(y, Controle("SysLabel")->mapTo(fenetre.get(), QPoint()).y());
    EXPECT_GT(Controle("BatterieLabel")->mapTo(fenetre.get(), QPoint()).y(),
              Controle("UserLabel")->mapTo(fenetre.get(), QPoint()).y());
}

TEST_F(LignesCapteurs, SansBatterieNiCapteursPasDeLigne) {
    c.Possedes[std::size_t(Capteur::Batterie)] = false;
    c.Possedes[std::size_t(Capteur::Temperature)] = false;
    Demarrer("Batterie=Oui\r\nTemperature=Oui\r\n");
    EXPECT_TRUE(Visible("Processeur"));
    EXPECT_FALSE(Visible("Batterie"));
    EXPECT_FALSE(Visible("Temperature"));
}

// Un capteur caché n'est lu que si une alerte le regarde.
TEST_F(LignesCapteurs, CapteurCacheLuSeulementPourUneAlerte) {
    Demarrer(
        "Rafraichissement=5\r\nProcesseur=Non\r\nNombreAvertissements=1\r\n"
        "[Avertissement_0]\r\nRessource=Processeur\r\nSeuil=10\r\nUnité=%\r\n");
    QTest::qWait(400);
    EXPECT_FALSE(Visible("Processeur"));
    EXPECT_GT(c.LecturesProcesseur, 0);
    EXPECT_EQ(c.LecturesReseau, 0);
}

// Le clic droit sur une ligne d'un capteur, sa valeur ou son nom : sa rubrique.
TEST_F(LignesCapteurs, AideDuClicDroit) {
    Demarrer("Echange=Oui\r\nTemperature=Oui\r\nReseau=Oui\r\n");
    const std::pair<const char*, int> cas[] = {
        {"ProcesseurLabel", 208}, {"ProcesseurInfo", 208}, {"EchangeLabel", 209},
        {"TemperatureInfo", 210}, {"BatterieLabel", 211},  {"ReseauLabel", 212},
    };
    for (const auto& [nom, rubrique] : cas) {
        iu.Effacer();
        QWidget* w = Controle(nom);
        ASSERT_NE(w, nullptr) << nom;
        QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(w, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        const auto appels = iu.DuGenre(GenreAppel::AideSurgissante);
        ASSERT_EQ(appels.size(), 1u) << nom;
        EXPECT_EQ(appels[0].Contexte, rubrique) << nom;
    }
}

// Windows 3.1 n'a pas ces lignes, même si le fichier les demande.
TEST(LignesCapteursSimulee, LaMachineSimuleeNeLesMontreJamais) {
    MachineSimulee m;
    m.p.profilsSimules.PoserFichierUtf8(
        "Moniplex.ini", "[Config]\r\nProcesseur=Oui\r\nEchange=Oui\r\nReseau=Oui\r\n");
    TMoniplexForm fenetre(m.etat);
    fenetre.show();
    QTest::qWait(20);
    for (const char* l : {"Echange", "Processeur", "Temperature", "Batterie", "Reseau"}) {
        auto* w = fenetre.findChild<QWidget*>(QString::fromLatin1(l) + "Label");
        EXPECT_TRUE(!w || !w->isVisible()) << l;
    }
    EXPECT_FALSE(m.etat.Config.Processeur);
}

TEST_F(LignesCapteurs, ChaqueLigneParLaVraieMinuterie) {
    Demarrer("Rafraichissement=20\r\nEchange=Oui\r\nTemperature=Oui\r\nReseau=Oui\r\n");
    // Au moins une seconde de relevés pour le processeur et le réseau.
    ASSERT_TRUE(Attendre([&] { return c.Instant >= 1300 && Texte("Processeur") == "75%"; }))
        << Texte("Processeur").toStdString();
    ASSERT_TRUE(Attendre([&] {
        return Texte("Reseau") == QString::fromUtf8("↓ 1,2 Mo/s ↑ 35 Ko/s");
    })) << Texte("Reseau").toStdString();

    struct Cas {
        const char* ligne;
        const char* texte;
        int jauge;   // -1 : sans jauge
        const char* bulle;
    };
    const Cas cas[] = {
        {"Echange", "1 073 741 824 octets libres", 50, nullptr},
        {"Processeur", "75%", 75, nullptr},
        {"Temperature", "54 °C", 40,
         "Capteur le plus chaud : coretemp Package id 0 (critique à 90 °C)"},
        {"Batterie", "64%", 64, "Sur batterie, 2 h 10 restantes"},
        {"Reseau", "↓ 1,2 Mo/s ↑ 35 Ko/s", -1, "eth0 : ↓ 1,2 Mo/s ↑ 35 Ko/s"},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.ligne);
        EXPECT_TRUE(Visible(k.ligne));
        EXPECT_EQ(Texte(k.ligne), QString::fromUtf8(k.texte));
        if (k.bulle) {
            EXPECT_EQ(Controle(std::string(k.ligne) + "Label")->toolTip(),
                      QString::fromUtf8(k.bulle));
        }
        auto* image = Controle<TImageJauge>(std::string(k.ligne) + "Image");
        if (k.jauge < 0) {
            EXPECT_TRUE(!image || !image->isVisible());
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Pourcentage(), k.jauge);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(image);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::ProgressBar);
        ASSERT_NE(a->valueInterface(), nullptr);
        EXPECT_EQ(a->valueInterface()->currentValue().toInt(), k.jauge);
    }
    // Un relevé tous les 250 ms au plus, quelle que soit la période.
    const int releves = c.LecturesProcesseur;
    EXPECT_LE(releves, int(c.Instant / 250) + 2);
}

// Un rafraîchissement lent montre la part dès que l'intervalle a passé,
// sans attendre le suivant.
TEST_F(LignesCapteurs, PremierePartDesLePremierIntervalle) {
    Demarrer("Rafraichissement=10000\r\n");
    QElapsedTimer chrono;
    chrono.start();
    ASSERT_TRUE(Attendre([&] { return Texte("Processeur").endsWith('%'); }, 3000));
    EXPECT_LT(chrono.elapsed(), 2000);
}

// Une alerte de chaque genre par la vraie minuterie : une fenêtre, la
// phrase commune à la place de la mémoire d'échange, puis chaque capteur
// dans l'ordre du tableau de bord ; sans répétition, chacune une fois.
// Une batterie en charge ne lève rien.
TEST_F(LignesCapteurs, UneAlarmeDeChaqueGenre) {
    const std::string alertes =
        "Rafraichissement=5\r\nRepeterAvertir=-1\r\nNombreAvertissements=5\r\n"
        "[Avertissement_0]\r\nRessource=Batterie\r\nSeuil=70\r\nUnité=%\r\n"
        "[Avertissement_1]\r\nRessource=Température\r\nSeuil=50\r\n"
        "[Avertissement_2]\r\nRessource=Processeur\r\nSeuil=80\r\nUnité=%\r\n"
        "[Avertissement_3]\r\nRessource=Échange\r\nSeuil=60\r\nUnité=%\r\n"
        "[Avertissement_4]\r\nRessource=Système\r\nSeuil=100\r\nUnité=%\r\n";
    Demarrer(alertes);
    // Le processeur n'a sa part qu'après un intervalle : il lève à part,
    // dans une seconde fenêtre.
    ASSERT_TRUE(Attendre([&] { return iu.Nombre(GenreAppel::FenetreMessage) >= 2; }));
    const auto alarmes = iu.DuGenre(GenreAppel::FenetreMessage);
    EXPECT_EQ(alarmes[0].Texte,
              "Les ressources système ainsi que la mémoire d'échange sont pratiquement épuisés. "
              "La température de la machine est trop élevée. La batterie est presque vide.");
    EXPECT_EQ(alarmes[1].Texte, "Le processeur est presque entièrement occupé.");
    EXPECT_EQ(alarmes.size(), 2u);
}

TEST_F(LignesCapteurs, BatterieEnChargeEtTemperatureSousLeSeuil) {
    c.Batteries_->EnCharge = true;
    Demarrer(
        "Rafraichissement=5\r\nNombreAvertissements=3\r\n"
        "[Avertissement_0]\r\nRessource=Batterie\r\nSeuil=70\r\nUnité=%\r\n"
        "[Avertissement_1]\r\nRessource=Température\r\nSeuil=60\r\n"
        "[Avertissement_2]\r\nRessource=Échange\r\nSeuil=2000\r\nUnité=Mo\r\n");
    EXPECT_EQ(PremiereAlarme(), "La mémoire d'échange est pratiquement remplie.");
}

// « Afficher » : cocher le réseau et la température, « Sauver » : les
// lignes se montrent et leurs clés s'écrivent ; celles restées à leur
// défaut ne s'écrivent pas.
TEST_F(LignesCapteurs, ChoisiesDansAfficherPuisSauver) {
    c.Possedes[std::size_t(Capteur::Echange)] = false;
    Demarrer("");
    bool vu = false, echangeGrise = false;
    QString pourquoi;
    QTimer::singleShot(0, [&] {
        auto* options = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
        if (!options) return;
        vu = true;
        for (const char* nom : {"ReseauCheck", "TemperatureCheck"}) {
            auto* w = options->findChild<QCheckBox*>(QString::fromLatin1(nom));
            if (!w) return;
            w->setChecked(true);
            emit w->clicked(true);
        }
        if (auto* e = options->findChild<QCheckBox*>(QStringLiteral("EchangeCheck"))) {
            echangeGrise = !e->isEnabled();
            pourquoi = e->toolTip();
        }
        QTest::mouseClick(options->SauverCmd, Qt::LeftButton);
    });
    QTest::keyClick(fenetre.get(), Qt::Key_C);
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(vu);
    EXPECT_TRUE(echangeGrise);
    EXPECT_EQ(pourquoi, QString::fromUtf8("Cette machine n'a pas de mémoire d'échange"));
    EXPECT_TRUE(Visible("Reseau"));
    EXPECT_TRUE(Visible("Temperature"));
    const auto ini = p.profilsSimules.FichierUtf8("Moniplex.ini");
    ASSERT_TRUE(ini.has_value());
    EXPECT_NE(ini->find("Reseau=Oui"), std::string::npos) << *ini;
    EXPECT_NE(ini->find("Temperature=Oui"), std::string::npos) << *ini;
    for (const char* cle : {"Processeur=", "JaugeProcesseur=", "Batterie=", "Echange="})
        EXPECT_EQ(ini->find(cle), std::string::npos) << cle << "\n" << *ini;
}

}   // namespace
