// Seuils d'un bureau Linux levés par la vraie minuterie de
// rafraîchissement du tableau de bord, hors écran : un seuil de disque
// de 5 chiffres en Mo, et des seuils en % d'un disque et de la mémoire,
// comparés à la part libre que montre la jauge de leur ligne.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <memory>
#include <string>

#include "dashboard/Monifrm.h"
#include "support/MachineSimulee.h"

namespace {

constexpr std::int64_t Mo = 1024 * 1024;

class SeuilsLinux : public SurMachineSimulee {
protected:
    void SetUp() override {
        p.disquesSimules.DisqueDur('C', 15000 * Mo, 40000 * Mo);   // 15 000 Mo libres
        p.disquesSimules.DisqueDur('D', 1000 * Mo, 10000 * Mo);    // 10 %
        p.disquesSimules.DisqueDur('E', 6000 * Mo, 10000 * Mo);    // 60 %
        // Mémoire totale 75 % libre (12 Mo sur 16), physique 50 %.
        p.profilsSimules.PoserFichierUtf8(
            "Moniplex.ini",
            "[Config]\r\nRafraichissement=5\r\nRepeterAvertir=-1\r\nListeDisques=C\r\n"
            "NombreAvertissements=5\r\n"
            "[Avertissement_0]\r\nRessource=Disque\r\nDisque=C\r\nSeuil=20000\r\nUnité=Mo\r\n"
            "[Avertissement_1]\r\nRessource=Disque\r\nDisque=D\r\nSeuil=25\r\nUnité=%\r\n"
            "[Avertissement_2]\r\nRessource=Disque\r\nDisque=E\r\nSeuil=40\r\nUnité=%\r\n"
            "[Avertissement_3]\r\nRessource=Mémoire\r\nSeuil=80\r\nUnité=%\r\n"
            "[Avertissement_4]\r\nRessource=Mémoire physique\r\nSeuil=40\r\nUnité=%\r\n");
    }

    // Le tableau de bord montré ; la phrase de la première alarme que lève
    // sa minuterie (vide au bout du délai).
    std::string PremiereAlarme() {
        TMoniplexForm fenetre(etat);
        fenetre.show();
        QElapsedTimer chrono;
        chrono.start();
        while (iu.Nombre(GenreAppel::FenetreMessage) == 0 && chrono.elapsed() < 5000)
            QTest::qWait(5);
        fenetre.close();
        const auto alarmes = iu.DuGenre(GenreAppel::FenetreMessage);
        return alarmes.empty() ? std::string() : alarmes.front().Texte;
    }
};

TEST_F(SeuilsLinux, CinqChiffresEtPourcentsLevesParLaMinuterie) {
    p.Usages().BureauLinux = true;
    EXPECT_EQ(PremiereAlarme(),
              "La mémoire totale ainsi que les disques C et D sont pratiquement remplis.");
}

// La machine simulée garde la règle de 1996 : une unité « % » d'une
// mémoire ou d'un disque compte des octets ; seul le seuil en Mo lève.
TEST_F(SeuilsLinux, MachineSimuleeComptePourcentEnOctets) {
    EXPECT_EQ(PremiereAlarme(), "Le disque C est pratiquement remplit.");
}

}   // namespace
