// Une sauvegarde dont le copieur échoue, sur l'hôte réel, par la vraie
// horloge du tableau de bord réglée à la minute : son échec et les raisons
// du copieur sont au journal dans la seconde qui suit sa fin, pas à la
// minute suivante. Vraies minuteries Qt, vrai copieur, fenêtre hors écran.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include "alerts/InterfaceQt.h"
#include "config/Etat.h"
#include "dashboard/Monifrm.h"
#include "plateforme/linux/PlateformeLinux.h"
#include "support/Fichiers.h"
#include "support/RepertoireTemporaire.h"

namespace fs = std::filesystem;

namespace {

TEST(SauvegardeHorloge, EchecDuCopieurNoteDansLaSeconde) {
    RepertoireTemporaire r{"sauvegarde-horloge"};
    CheminsLinux c = CheminsLinux::DepuisEnvironnement();
    c.RepertoireWindows = (r / "config").string();
    c.RepertoireEtat = (r / "etat").string();
    c.RepertoireDonnees = (r / "donnees").string();
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    c.RepertoireExecutable = fs::path(std::string(exe, static_cast<std::size_t>(n)))
                                 .parent_path()
                                 .parent_path()
                                 .string();
    if (!fs::exists(fs::path(c.RepertoireExecutable) / "moniplex-copie"))
        GTEST_SKIP() << "moniplex-copie n'est pas construit";
    // Horloge à la minute ; la sauvegarde (sans heure) part à la première passe.
    std::ostringstream ini;
    ini << "[Config]\r\nModeRafraichissementHorloge=Minute\r\nListeDisques=C\r\n"
           "NombreEvenements=1\r\n[Evenement_0]\r\nType=Sauvegarde\r\nHeure=\r\nSource="
        << (r / "absente").string() << "/\r\nDestination=" << (r / "sauve").string() << "/\r\n";
    EcrireOctets(r / "config/Moniplex.ini", ini.str());

    PlateformeLinux p(c);
    TInterfaceQt interface;
    TEtat etat{p, interface};
    auto fenetre = std::make_unique<TMoniplexForm>(etat);
    QElapsedTimer chrono;
    chrono.start();
    fenetre->show();
    const fs::path journal = r / "etat/Taches.err";
    std::string texte;
    for (int i = 0; i < 400 && texte.find("source illisible") == std::string::npos; ++i) {
        QTest::qWait(10);
        texte = LireOctets(journal);
    }
    const qint64 ms = chrono.elapsed();
    std::cout << "échec de la sauvegarde noté au journal en " << ms << " ms\n";
    EXPECT_NE(texte.find("le programme \xAB " + c.RepertoireExecutable +
                         "/moniplex-copie \xBB s'est termin\xE9 en \xE9"
                         "chec (code 1).\r\n"),
              std::string::npos)
        << texte;
    EXPECT_NE(texte.find(" : 1 fichier(s) non sauvegard\xE9(s).\r\n"), std::string::npos) << texte;
    EXPECT_NE(texte.find("\xC9"
                         "chec : \xAB " +
                         (r / "absente").string() + "/" +
                         " \xBB : source illisible (fichier ou r\xE9pertoire introuvable)\r\n"),
              std::string::npos)
        << texte;
    EXPECT_LT(ms, 3000);
    fenetre->close();
}

}   // namespace
