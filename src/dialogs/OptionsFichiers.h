// Le dialogue des fichiers de Qt, le même sur tout bureau, pour les
// demandes de CheminsChoisis.h : filtres par nom, ou par droit
// d'exécution pour les programmes d'un système Linux.
#pragma once

#include <QFileDialog>
#include <memory>
#include <optional>
#include <string>

#include "dialogs/CheminsChoisis.h"

// « Exécutables|*.exe;*.pif;*.com|… » en filtres de Qt : « Exécutables (*.exe *.pif *.com) »
// (un libellé qui porte déjà ses motifs reste tel quel).
QStringList FiltresQt(const std::string& filtre);

// Le dialogue prêt à s'ouvrir : un fichier qui existe, ses filtres, son
// dossier et son nom de départ.
std::unique_ptr<QFileDialog> DialogueFichiers(const TDemandeFichier& demande, QWidget* parent);

// Le dialogue ouvert : le fichier choisi, rien si l'on annule.
std::optional<std::string> ChercherFichierQt(const TDemandeFichier& demande, QWidget* parent);
