// Le tableau de bord vu des fenêtres d'icônes, pour les tests : visible ou
// non, il compte les retours du clavier ; et les fenêtres d'icônes ouvertes.
// À n'inclure que d'un dossier qui voit la couche des icônes.
#pragma once

#include <QApplication>
#include <vector>

#include "icons/Icone.h"

struct TableauEssai : ITableauIcones {
    explicit TableauEssai(bool visibleAuDepart = false) : visible(visibleAuDepart) {}
    bool visible;
    int focus = 0;
    bool TableauVisible() override { return visible; }
    void DonnerFocusTableau() override { ++focus; }
    TailleEcran Ecran() override { return {640, 480}; }
};

inline std::vector<TIconeForm*> Fenetres() {
    std::vector<TIconeForm*> v;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TIconeForm*>(w)) v.push_back(f);
    return v;
}
