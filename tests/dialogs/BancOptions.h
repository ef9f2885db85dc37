// Banc des tests en fenêtres du dialogue des options : le vrai dialogue
// Qt, montré et actif, ses contrôles trouvés par leur nom, et l'éditeur
// d'événement montré sans boucle imbriquée pour que le test le pilote.
// À part de MachineOptions.h, que des tests sans fenêtres incluent aussi.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "MachineOptions.h"
#include "dialogs/Agenda.h"
#include "dialogs/Options.h"

class BancOptions : public SurOptions {
protected:
    std::unique_ptr<TOptionsForm> f;
    // Ce que fait l'utilisateur dans l'éditeur, ouvert et montré ; resté
    // ouvert ensuite, l'éditeur est annulé.
    std::function<void(TAgendaForm&)> dansEditeur;

    void TearDown() override { f.reset(); }

    // Les coutures communes ; chaque banc y met ses propres réponses
    // (dialogue des couleurs, dialogue des fichiers).
    virtual TCouturesOptions Coutures() {
        TCouturesOptions k;
        k.ChoisirCouleur = [](TCouleur c, QWidget*) { return c; };
        k.Polices = [this] { return polices; };
        // L'éditeur est montré sans boucle imbriquée : le test le pilote,
        // puis le ferme par l'un de ses boutons.
        k.ExecuterEditeur = [this](TAgendaForm& e) {
            e.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&e));
            e.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&e));
            if (dansEditeur) dansEditeur(e);
            if (e.isVisible()) e.reject();
            return e.result();
        };
        return k;
    }

    // Le dialogue montré et actif ; les appels de son ouverture oubliés.
    void Creer() {
        f = std::make_unique<TOptionsForm>(etat, Coutures());
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        iu.Effacer();
    }

    template <class T = QWidget>
    T* W(const char* nom) {
        T* w = f->findChild<T*>(QLatin1String(nom));
        EXPECT_NE(w, nullptr) << nom;
        return w;
    }

    void Onglet(int i) {
        f->PageControl->setCurrentIndex(i);
        QCoreApplication::processEvents();
    }
    // Montre l'onglet qui tient ce contrôle.
    void Onglet(QWidget* w) {
        MontrerOnglet(w);
        QCoreApplication::processEvents();
    }
    // Montre l'onglet du contrôle et lui donne le clavier.
    void Focaliser(QWidget* w) {
        MontrerOnglet(w);
        w->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(w->hasFocus()) << w->objectName().toStdString();
    }
    // Un clic sur la case elle-même (une case à cocher large ne répond pas
    // en son milieu, loin de son texte).
    static void Cocher(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // Le clic de l'utilisateur : l'onglet du bouton d'abord montré.
    void Cliquer(QAbstractButton* b) {
        Onglet(b);
        Cocher(b);
        QCoreApplication::processEvents();
    }
    void Cliquer(const char* nom) { Cliquer(W<QAbstractButton>(nom)); }
    static void Tabuler(QWidget* w, bool arriere = false) {
        QTest::keyClick(w, arriere ? Qt::Key_Backtab : Qt::Key_Tab,
                        arriere ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::processEvents();
    }

private:
    void MontrerOnglet(QWidget* w) {
        for (QWidget* p = w; p; p = p->parentWidget())
            if (f->PageControl->indexOf(p) >= 0) f->PageControl->setCurrentWidget(p);
    }
};
