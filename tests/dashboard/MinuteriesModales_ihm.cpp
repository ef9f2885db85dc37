// Les deux minuteries continuent sous une fenêtre modale ouverte par leur
// propre battement : l'alarme levée par la minuterie de rafraîchissement,
// le message de l'agenda levé par celle de l'horloge. Vraies minuteries Qt,
// vraies fenêtres (hors écran), rien n'est appelé directement.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "alerts/InterfaceQt.h"
#include "alerts/Message.h"
#include "config/Etat.h"
#include "dashboard/Monifrm.h"
#include "plateforme/simulee/PlateformeSimulee.h"

namespace {

TMessageForm* FenetreOuverte() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<TMessageForm*>(w); m && m->isVisible()) return m;
    return nullptr;
}

// Déroulé d'un essai : des étapes (condition, action) prises dans l'ordre
// par une sonde qui tourne aussi dans la boucle d'une fenêtre modale ; le
// test ne peut pas attendre lui-même, il est bloqué sous la fenêtre.
struct Etape {
    std::function<bool()> Condition;
    std::function<void()> Action;
};

// Rend le nombre d'étapes faites ; au-delà du délai, ferme ce qui est ouvert.
std::size_t Derouler(std::vector<Etape> etapes, int delaiMs) {
    std::size_t faites = 0;
    QEventLoop boucle;
    QTimer sonde;
    sonde.setInterval(2);
    QObject::connect(&sonde, &QTimer::timeout, [&] {
        while (faites < etapes.size() && etapes[faites].Condition()) etapes[faites++].Action();
        if (faites == etapes.size()) boucle.quit();
    });
    QTimer delai;
    delai.setSingleShot(true);
    QObject::connect(&delai, &QTimer::timeout, [&] {
        sonde.stop();
        if (TMessageForm* m = FenetreOuverte()) m->accept();
        boucle.quit();
    });
    sonde.start();
    delai.start(delaiMs);
    boucle.exec();
    // La boucle a pu être quittée sous une fenêtre encore ouverte.
    while (TMessageForm* m = FenetreOuverte()) {
        m->accept();
        QCoreApplication::processEvents();
    }
    return faites;
}

class MinuteriesModales : public ::testing::Test {
protected:
    PlateformeSimulee machine;
    TInterfaceQt interface;
    TEtat etat{machine, interface};
    std::unique_ptr<TMoniplexForm> fenetre;

    void TearDown() override {
        if (TMessageForm* m = FenetreOuverte()) m->accept();
        if (fenetre) fenetre->close();
    }
};

TEST_F(MinuteriesModales, AlarmeOuverteParLaMinuterieDeRafraichissement) {
    machine.profilsSimules.PoserFichierUtf8(
        "Moniplex.ini",
        "[Config]\r\nRafraichissement=1\r\nRepeterAvertir=9999\r\nListeDisques=C\r\n"
        "NombreAvertissements=1\r\n[Avertissement_0]\r\nRessource=Système\r\nSeuil=10\r\n");
    machine.memoireSimulee.Ressources[0] = 50;
    fenetre = std::make_unique<TMoniplexForm>(etat);
    fenetre->show();
    QLabel* sys = fenetre->findChild<QLabel*>(QStringLiteral("SysLabel"));

    // Quelques rafraîchissements sans alarme, puis la ressource tombe : c'est
    // la minuterie qui lève l'alarme, bien après la montrée. Fenêtre ouverte,
    // on compte les rafraîchissements pendant une demi-seconde, et la ligne
    // suit la lecture.
    int& appels = machine.memoireSimulee.AppelsGetFreeSpace;
    int avant = 0, apres = 0;
    QString texteApres;
    QElapsedTimer chrono;
    TMessageForm* alarme = nullptr;
    const std::size_t faites = Derouler(
        {{[&] { return appels > 20; }, [&] { machine.memoireSimulee.Ressources[0] = 5; }},
         {[&] { return FenetreOuverte() != nullptr; },
          [&] {
              alarme = FenetreOuverte();
              chrono.start();
          }},
         {[&] { return chrono.elapsed() >= 100; },
          [&] {
              avant = appels;
              machine.memoireSimulee.Ressources[0] = 7;
          }},
         {[&] { return chrono.elapsed() >= 600; },
          [&] {
              apres = appels;
              texteApres = sys->text();
              alarme->accept();
          }},
         {[] { return FenetreOuverte() == nullptr; }, [] {}}},
        10000);

    ASSERT_EQ(faites, 5u);
    EXPECT_NE(alarme, nullptr);
    EXPECT_GT(apres - avant, 20);
    std::cout << "rafraîchissements en 500 ms sous l'alarme : " << apres - avant << "\n";
    EXPECT_EQ(texteApres, QStringLiteral("7%"));
    EXPECT_FALSE(etat.MessageOuvert);
    EXPECT_EQ(machine.sonsSimules.Joues.size(), 1u);
}

TEST_F(MinuteriesModales, MessageDeLHorlogeEtTacheEchueSousLeMessage) {
    // Horloge à la seconde ; un message à 12:01, une tâche à 12:02.
    machine.profilsSimules.PoserFichierUtf8(
        "Moniplex.ini",
        "[Config]\r\nRafraichissement=1000\r\nModeRafraichissementHorloge=Seconde\r\n"
        "ListeDisques=C\r\nNombreEvenements=2\r\n"
        "[Evenement_0]\r\nType=Message\r\nJour=Tous\r\nMois=Tous\r\nHeure=12:01\r\n"
        "Message=Réunion\r\n"
        "[Evenement_1]\r\nType=Tâche\r\nJour=Tous\r\nMois=Tous\r\nHeure=12:02\r\n"
        "Nom=Programme\r\nCommande=programme\r\n");
    machine.horlogeSimulee.Regler(1996, 11, 23, 12, 0, 59);
    fenetre = std::make_unique<TMoniplexForm>(etat);
    ASSERT_EQ(etat.Config.ModeRafraichissementHorloge, 2);
    ASSERT_EQ(etat.Evenement.size(), 2u);
    fenetre->show();
    QLabel* horloge = fenetre->findChild<QLabel*>(QStringLiteral("DateHeureLabel"));

    // La minute suivante arrive : le battement de la minuterie ouvre le
    // message. Sous le message, l'heure passe à 12:02:00 : l'horloge doit
    // continuer, et la tâche partir pendant que le message est encore ouvert.
    QElapsedTimer chrono;
    chrono.start();
    QString titre, texteHorloge;
    bool toujoursOuvert = false;
    const std::size_t faites = Derouler(
        {{[&] { return chrono.elapsed() >= 300; },
          [&] { machine.horlogeSimulee.Regler(1996, 11, 23, 12, 1, 0); }},
         {[] { return FenetreOuverte() != nullptr; },
          [&] {
              titre = FenetreOuverte()->windowTitle();
              machine.horlogeSimulee.Regler(1996, 11, 23, 12, 2, 0);
          }},
         {[&] { return !machine.lanceurSimule.Lancements.empty(); },
          [&] {
              toujoursOuvert = FenetreOuverte() != nullptr;
              texteHorloge = horloge->text();
              if (TMessageForm* m = FenetreOuverte()) m->accept();
          }},
         {[] { return FenetreOuverte() == nullptr; }, [] {}}},
        10000);

    ASSERT_EQ(faites, 4u);
    EXPECT_EQ(titre, QStringLiteral("Message tous les jours à 12:01"));
    EXPECT_TRUE(toujoursOuvert);
    ASSERT_EQ(machine.lanceurSimule.Lancements.size(), 1u);
    EXPECT_EQ(machine.lanceurSimule.Lancements[0].Fichier, "programme");
    EXPECT_TRUE(texteHorloge.contains(QStringLiteral("12:02"))) << texteHorloge.toStdString();
    EXPECT_FALSE(etat.MessageOuvert);
}

// Deux messages de la même minute, horloge à la minute : le second, retenu
// par le premier, s'ouvre dès que le premier se ferme, pas à la minute
// suivante (où il ne concorderait plus).
TEST_F(MinuteriesModales, SecondMessageDeLaMinuteALaFermetureDuPremier) {
    std::string ini =
        "[Config]\r\nRafraichissement=1000\r\nListeDisques=C\r\nNombreEvenements=2\r\n";
    for (const char* message : {"premier", "second"})
        ini += std::string("[Evenement_") + (message[0] == 'p' ? "0" : "1") +
               "]\r\nType=Message\r\nJour=Tous\r\nMois=Tous\r\nHeure=12:01\r\nMessage=" + message +
               "\r\n";
    machine.profilsSimules.PoserFichierUtf8("Moniplex.ini", ini);
    machine.horlogeSimulee.Regler(1996, 11, 23, 12, 1, 10);
    fenetre = std::make_unique<TMoniplexForm>(etat);
    ASSERT_EQ(etat.Config.ModeRafraichissementHorloge, 1);
    fenetre->show();
    auto texte = [] {
        TMessageForm* m = FenetreOuverte();
        QLabel* l = m ? m->findChild<QLabel*>(QStringLiteral("MessageLabel")) : nullptr;
        return l ? l->text() : QString();
    };
    std::vector<QString> vus;
    const std::size_t faites = Derouler({{[&] { return texte() == QStringLiteral("premier"); },
                                          [&] {
                                              vus.push_back(texte());
                                              FenetreOuverte()->accept();
                                          }},
                                         {[&] { return texte() == QStringLiteral("second"); },
                                          [&] {
                                              vus.push_back(texte());
                                              FenetreOuverte()->accept();
                                          }},
                                         {[] { return FenetreOuverte() == nullptr; }, [] {}}},
                                        5000);
    EXPECT_EQ(faites, 3u);
    EXPECT_EQ(vus, (std::vector<QString>{QStringLiteral("premier"), QStringLiteral("second")}));
    EXPECT_FALSE(etat.MessageOuvert);
}

// Une alarme levée dès le premier rafraîchissement s'ouvre sur un tableau
// de bord déjà montré.
TEST_F(MinuteriesModales, PremiereAlarmeApresLaMontree) {
    machine.profilsSimules.PoserFichierUtf8(
        "Moniplex.ini",
        "[Config]\r\nRafraichissement=1000\r\nListeDisques=C\r\n"
        "NombreAvertissements=1\r\n[Avertissement_0]\r\nRessource=Système\r\nSeuil=10\r\n");
    machine.memoireSimulee.Ressources[0] = 5;
    fenetre = std::make_unique<TMoniplexForm>(etat);
    bool tableauMontre = false;
    fenetre->show();   // rend la main avant l'alarme
    EXPECT_EQ(FenetreOuverte(), nullptr);
    const std::size_t faites = Derouler({{[] { return FenetreOuverte() != nullptr; },
                                          [&] {
                                              tableauMontre = fenetre->isVisible();
                                              FenetreOuverte()->accept();
                                          }}},
                                        5000);
    EXPECT_EQ(faites, 1u);
    EXPECT_TRUE(tableauMontre);
}

}   // namespace
