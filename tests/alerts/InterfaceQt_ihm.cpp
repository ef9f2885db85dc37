// Les boîtes et la fenêtre de message du service Qt restent au-dessus d'un
// tableau de bord toujours au-dessus, et s'ouvrent au centre de son écran.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include "alerts/InterfaceQt.h"
#include "alerts/Message.h"

namespace {

struct Vu {
    bool Ouverte = false;
    bool AuDessus = false;
    QPoint Centre;
};

// Ce qu'on voit de la fenêtre modale ouverte, puis on la ferme.
void Regarder(Vu& vu) {
    QTimer::singleShot(0, [&vu] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        vu.Ouverte = true;
        vu.AuDessus = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        vu.Centre = w->frameGeometry().center();
        if (auto* boite = qobject_cast<QMessageBox*>(w)) boite->accept();
        else if (auto* dialogue = qobject_cast<QDialog*>(w)) dialogue->accept();
    });
}

TEST(InterfaceQt, BoitesEtMessagesAuDessusDuTableauDeBord) {
    for (bool auDessus : {true, false}) {
        QWidget tableau(nullptr, Qt::Window | Qt::FramelessWindowHint |
                                     (auDessus ? Qt::WindowStaysOnTopHint : Qt::Widget));
        tableau.resize(165, 144);
        tableau.show();
        TInterfaceQt interface;
        interface.DefinirFenetrePrincipale(&tableau);
        const QPoint centreEcran = tableau.screen()->geometry().center();

        Vu boite, message;
        Regarder(boite);
        interface.BoiteMessage("Voulez-vous ?", "Moniplex", 0x01 | 0x20);
        Regarder(message);
        interface.FenetreMessage("Les ressources système ont atteint un niveau trop faible.",
                                 "Alarme Moniplex (10:17)", Boite::IconeExclamation);

        for (const Vu* v : {&boite, &message}) {
            ASSERT_TRUE(v->Ouverte);
            EXPECT_EQ(v->AuDessus, auDessus);
            // La fenêtre de message se centre avec son cadre de Windows, absent hors écran.
            EXPECT_LE((v->Centre - centreEcran).manhattanLength(), 16)
                << v->Centre.x() << "," << v->Centre.y();
        }
    }
}

}   // namespace

namespace {

// L'image montrée par la fenêtre de message ouverte par le service.
QImage ImageDuMessage(TInterfaceQt& interface, unsigned icone) {
    QImage image;
    QTimer::singleShot(0, [&image] {
        auto* f = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
        if (!f) return;
        image = f->Image1->pixmap().toImage();
        f->accept();
    });
    interface.FenetreMessage("Réunion", "Message Moniplex", icone);
    return image;
}

}   // namespace

// Une alerte avertit ; un rappel de l'agenda informe.
TEST(InterfaceQt, IconeDeLaFenetreDeMessage) {
    TInterfaceQt interface;
    QStyle* style = QApplication::style();
    const QImage avertissement =
        style->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32).toImage();
    const QImage information =
        style->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32).toImage();
    ASSERT_NE(avertissement, information);
    EXPECT_EQ(ImageDuMessage(interface, Boite::IconeExclamation), avertissement);
    EXPECT_EQ(ImageDuMessage(interface, Boite::IconeInformation), information);
}
