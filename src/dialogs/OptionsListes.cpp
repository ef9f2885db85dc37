// Onglets « Messages », « Agenda » et « Icones » : leurs listes, que le
// remplissage des options garnit ; leur édition vient avec ces onglets.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "dialogs/Options.h"
#include "dialogs/OptionsControles.h"

// Builds three option pages, each a parentless QWidget whose list is created by Liste from an
// object name and a pointer to the matching TValeursOptions member. No rows are added here, so the
// lists hold nothing of their own until the values are shown. The caller owns the returned page
// and must give it a parent or delete it; the controls and layouts go with it.
QWidget* TOptionsForm::CreerMessages() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("MessagesPage"));
    AvertirList = Liste("AvertirList", &TValeursOptions::AvertirList, page);
    AvertirList->setAccessibleName(QStringLiteral("Avertissements"));
    auto* colonne = new QVBoxLayout(page);
    colonne->addWidget(AvertirList);
    return page;
}

QWidget* TOptionsForm::CreerAgenda() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("AgendaPage"));
    EvenementList = Liste("EvenementList", &TValeursOptions::EvenementList, page);
    EvenementList->setToolTip(QStringLiteral("Liste des événements définis"));
    EvenementList->setAccessibleName(QStringLiteral("Evénements"));

    // JourList and MoisList take this box as parent, not the page, because its own grid places
    // them.
    auto* date = new QGroupBox(QStringLiteral("Date"), page);
    auto* libelleJour = new QLabel(QStringLiteral("Jour"), date);
    JourList = Liste("JourList", &TValeursOptions::JourList, date);
    Etiqueter(libelleJour, JourList);
    auto* libelleMois = new QLabel(QStringLiteral("Mois"), date);
    MoisList = Liste("MoisList", &TValeursOptions::MoisList, date);
    Etiqueter(libelleMois, MoisList);
    // Labels go in row 0 and lists in row 1, so each label sits above its list, day left and month
    // right.
    auto* grille = new QGridLayout(date);
    grille->addWidget(libelleJour, 0, 0);
    grille->addWidget(JourList, 1, 0);
    grille->addWidget(libelleMois, 0, 1);
    grille->addWidget(MoisList, 1, 1);

    auto* colonne = new QVBoxLayout(page);
    // Equal stretch factors of 1 share the spare height between the event list and the date box.
    colonne->addWidget(EvenementList, 1);
    colonne->addWidget(date, 1);
    return page;
}

QWidget* TOptionsForm::CreerIcones() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("IconesPage"));
    IconList = Liste("IconList", &TValeursOptions::IconList, page);
    IconList->setAccessibleName(QStringLiteral("Icones"));
    auto* colonne = new QVBoxLayout(page);
    colonne->addWidget(IconList);
    return page;
}
