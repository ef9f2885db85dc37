// Le texte « à propos » composé au démarrage, montré par le vrai tableau de
// bord (menu d'outils, bouton du dialogue des options), hors écran.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <regex>
#include <string>

#include "app/Demarrage.h"
#include "app/LigneDeCommande.h"
#include "dashboard/Monifrm.h"
#include "dialogs/Options.h"
#include "support/MachineSimulee.h"

namespace {

class APropos : public SurMachineSimulee {
protected:
    std::unique_ptr<TMoniplexForm> fenetre;

    // Le tableau de bord d'un Moniplex.ini absent, montré.
    void SetUp() override {
        fenetre = std::make_unique<TMoniplexForm>(etat);
        fenetre->show();
        QCoreApplication::sendPostedEvents();
    }
    QAction* Article(const char* nom) { return fenetre->OutilsMenu->findChild<QAction*>(nom); }
};

// Le texte « à propos » composé au démarrage, montré par le vrai menu et par
// le bouton du dialogue des options : celui de 1996 sur la machine simulée,
// la vérité sur un bureau Linux.
TEST_F(APropos, DesDeuxMachines) {
    auto Montre = [this] {
        iu.Effacer();
        Article("AProposMenu")->trigger();
        EXPECT_EQ(iu.TextesBoites().size(), 1u);
        return iu.TextesBoites().empty() ? std::string() : iu.TextesBoites()[0];
    };
    ASSERT_TRUE(PreparerTextes(etat));
    EXPECT_EQ(Montre(), "Moniplex " + std::string(VersionMoniplex()) +
                            ", tableau de bord\r- Compilé pour Windows 16/32 bits le 23 Novembre "
                            "1996\r- Système : Windows 3.10\r- Écrit par l'équipe du projet "
                            "Moniplex\r- Download gratuit sur moniplex.example");

    p.Usages().BureauLinux = true;
    p.systemeSimule.NomHote = "Linux 6.1.0-27-amd64";
    ASSERT_TRUE(PreparerTextes(etat));
    const std::string linux = Montre();
    const std::regex forme(
        "Moniplex " + std::string(VersionMoniplex()) +
        ", tableau de bord\r- Compilé le [0-9]{1,2} (janvier|février|mars|avril|mai|juin|juillet|"
        "août|septembre|octobre|novembre|décembre) 20[0-9]{2}\r- Système : Linux "
        "6\\.1\\.0-27-amd64\r- Écrit par l'équipe du projet Moniplex\r- Logiciel libre sous "
        "licence GNU GPL, version 3 ou ultérieure\\.\r- moniplex\\.example");
    EXPECT_TRUE(std::regex_match(linux, forme)) << linux;
    for (const char* faux : {"Windows", "1996", "Download"})
        EXPECT_EQ(linux.find(faux), std::string::npos) << faux;

    // Le bouton « A propos » du dialogue montre le même texte.
    bool vu = false;
    QTimer::singleShot(0, [&] {
        auto* options = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
        if (!options) return;
        vu = true;
        iu.Effacer();
        QTest::mouseClick(options->findChild<QPushButton*>("AProposCmd"), Qt::LeftButton);
        QTest::mouseClick(options->CancelBtn, Qt::LeftButton);
    });
    QTest::keyClick(fenetre.get(), Qt::Key_C);
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(vu);
    ASSERT_FALSE(iu.TextesBoites().empty());
    EXPECT_EQ(iu.TextesBoites()[0], linux);
}

}   // namespace
