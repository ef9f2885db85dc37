// Textes des lancements refusés, communs aux tâches de l'agenda et aux
// icônes de lancement.
#pragma once

#include <string>

struct TContexte;

// Texte français d'un code de lancement (32 ou moins).
std::string TexteErreurLancement(int code);
// Texte du lancement qui vient d'être refusé avec ce code : celui du code,
// nommant le fichier en cause quand la machine le dit (l'hôte Linux) ; le
// texte d'un système de fichiers qui n'a pas répondu à temps.
std::string TexteEchecLancement(TContexte& contexte, int code);
