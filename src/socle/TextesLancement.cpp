/*
 * Turns the code of a refused launch into a French sentence. One function maps the code to a fixed
 * text; the other completes it with what the launcher remembers of its last failure, so it is
 * meant for the launch that has just been refused.
 */
#include "socle/TextesLancement.h"

#include "socle/Contexte.h"

std::string TexteErreurLancement(int code) {
    switch (code) {
    case 0: return "Pas assez de mémoire ou fichier exécutable invalide.";
    case 2: return "Fichier non trouvé.";
    case 3: return "Répertoire par défaut inexistant.";
    case 5: return "Erreur de création de lien avec la tâche cible.";
    case 8: return "Pas assez de mémoire pour lancer l'application.";
    case 10: return "Mauvaise version de Windows.";
    case 11: return "Fichier exécutable invalide.";
    case 12:
    case 13:
    case 14: return "Cette application a été développée pour un autre système.";
    case 15: return "Ce programme requiert le mode réel de Windows.";
    case 16: return "Programme déjà lancé et non dupliquable.";
    case 19: return "Fichier exécutable compressé.";
    case 20: return "Une DLL de cette application est manquante.";
    case 21: return "Cette application requiert l'extension 32bits de Windows.";
    case 31: return "Il n'existe pas d'associations à ce fichier.";
    default: return "Impossible de lancer ce programme.";
    }
}

std::string TexteEchecLancement(TContexte& contexte, int code) {
    const EchecLancement echec = contexte.P.Lanceur().DernierEchec();
    if (echec.SansReponse)
        return "Pas de réponse du système de fichiers pour « " + echec.Chemin +
               " » : lancement abandonné.";
    std::string texte = TexteErreurLancement(code);
    if (echec.Chemin.empty()) return texte;
    // Every text of the table ends with a full stop, so back() does not meet an empty string. The
    // stop goes so that the path can follow: code 2 with /opt/x gives « Fichier non trouvé :
    // /opt/x ».
    if (texte.back() == '.') texte.pop_back();
    return texte + " : " + echec.Chemin;
}
