// Les textes de Qt lui-même (dialogues des fichiers, des couleurs et des
// fontes, boutons standard, menus contextuels des zones) en français, comme
// tout le reste du programme.
#pragma once

class QCoreApplication;

// Charge les traductions françaises de Qt (paquet qt6-translations-l10n)
// et les installe sur l'application ; faux quand elles manquent (Qt parle
// alors anglais, rien d'autre ne change).
bool ChargerTraductionsQt(QCoreApplication& application);
