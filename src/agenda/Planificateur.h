// Une passe de l'agenda, à chaque battement de l'horloge.
#pragma once

struct TEtat;

void ExecuterAgenda(TEtat& etat);
