// Une fenêtre d'icône qui ne fait rien, pour les tests du cœur : chacun n'en
// récrit que ce qu'il observe.
#pragma once

#include <string>

#include "socle/Vues.h"

struct FenetreIconeMuette : IFenetreIcone {
    int Gauche() override { return 0; }
    int Haut() override { return 0; }
    void PlacerEtMontrer(int, int) override {}
    void Repeindre() override {}
    void Activer(bool) override {}
    bool EstActive() override { return false; }
    int Index() override { return 0; }
    void DefinirIndex(int) override {}
    void DefinirLegende(const std::string&) override {}
};
