/*
 * Checks the message given for a launch error code against a hand-written table. The test walks a
 * continuous range of codes rather than the table's keys, so codes with a text of their own and
 * codes that fall back to the general message go through the same comparison.
 */
#include "socle/TextesLancement.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(TexteErreurLancement, TouteLaTable) {
    const std::map<int, std::string> table = {
        {0, "Pas assez de mémoire ou fichier exécutable invalide."},
        {2, "Fichier non trouvé."},
        {3, "Répertoire par défaut inexistant."},
        {5, "Erreur de création de lien avec la tâche cible."},
        {8, "Pas assez de mémoire pour lancer l'application."},
        {10, "Mauvaise version de Windows."},
        {11, "Fichier exécutable invalide."},
        {12, "Cette application a été développée pour un autre système."},
        {13, "Cette application a été développée pour un autre système."},
        {14, "Cette application a été développée pour un autre système."},
        {15, "Ce programme requiert le mode réel de Windows."},
        {16, "Programme déjà lancé et non dupliquable."},
        {19, "Fichier exécutable compressé."},
        {20, "Une DLL de cette application est manquante."},
        {21, "Cette application requiert l'extension 32bits de Windows."},
        {31, "Il n'existe pas d'associations à ce fichier."},
    };
    // The range overshoots the table at both ends, and its gaps count too: 2 must give "Fichier
    // non trouvé.", while -1, 1, 4 and 33 must give the general message.
    for (int code = -1; code <= 33; ++code) {
        auto it = table.find(code);
        EXPECT_EQ(TexteErreurLancement(code),
                  it != table.end() ? it->second : "Impossible de lancer ce programme.")
            << code;
    }
}

}   // namespace
