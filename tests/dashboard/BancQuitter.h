// Le banc des tests de la sortie : un tableau de bord sur la machine
// simulée, avec une alerte, un événement et une icône, le dialogue des
// options ouvert par la touche C, et la sortie par le bouton ou la touche Q.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/Etat.h"
#include "dashboard/Monifrm.h"
#include "dashboard/ReglagesEnregistres.h"
#include "dialogs/Options.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "support/InterfaceEnregistreuse.h"

// Une alerte, un événement et une icône : « Ok » sans changement doit les
// redonner tels que le fichier les tient.
constexpr const char* Ini =
    "[Config]\r\nListeDisques=C\r\nNombreAvertissements=1\r\nNombreEvenements=1\r\n"
    "NombreIcones=1\r\n"
    "[Avertissement_0]\r\nRessource=Système\r\nSeuil=10\r\n"
    "[Evenement_0]\r\nType=Message\r\nJour=Tous\r\nMois=Tous\r\nHeure=08:30\r\n"
    "Message=Réunion d'équipe\r\n"
    "[Icone_0]\r\nNom=Éditeur\r\nCommande=/usr/bin/gedit\r\nX=10\r\nY=20\r\n";

class Quitter : public ::testing::Test {
protected:
    PlateformeSimulee p;
    InterfaceEnregistreuse iu;
    TEtat etat{p, iu};
    std::unique_ptr<TMoniplexForm> fenetre;

    void Ouvrir(bool linux) {
        p.Usages().ConfirmerReglagesNonEnregistres = linux;
        p.disquesSimules.DisqueDur('C', 300 * 1024 * 1024, 500 * 1024 * 1024);
        p.profilsSimules.PoserFichierUtf8("Moniplex.ini", Ini);
        fenetre = std::make_unique<TMoniplexForm>(etat);
        fenetre->show();
        QCoreApplication::sendPostedEvents();
        iu.Effacer();
    }
    // Le dialogue par la touche C ; `changer` agit sur lui avant le bouton.
    void Options(const char* bouton, const std::function<void(TOptionsForm&)>& changer = {}) {
        bool vu = false;
        QTimer::singleShot(0, [&] {
            auto* options = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
            if (!options) return;
            vu = true;
            if (changer) changer(*options);
            QTest::mouseClick(options->findChild<QPushButton*>(bouton), Qt::LeftButton);
        });
        QTest::keyClick(fenetre.get(), Qt::Key_C);
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(vu);
        iu.Effacer();
    }
    static void Ligne(TOptionsForm& o) { o.ModeLigneOption->setChecked(true); }
    void QuitterPar(bool touche) {
        if (touche) {
            QTest::keyClick(fenetre.get(), Qt::Key_Q);
        } else {
            QTest::mouseClick(fenetre->findChild<QWidget*>("QuitterPanel"), Qt::LeftButton,
                              Qt::NoModifier, QPoint(10, 8));
        }
        QCoreApplication::sendPostedEvents();
    }
    std::string Fichier() { return p.profilsSimules.FichierUtf8("Moniplex.ini").value_or(""); }
    std::vector<AppelIU> Questions() {
        std::vector<AppelIU> r;
        for (const AppelIU& a : iu.DuGenre(GenreAppel::BoiteMessage))
            if (a.Texte == QuestionReglagesNonEnregistres) r.push_back(a);
        return r;
    }
};
