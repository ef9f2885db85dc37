// Fichiers entiers, octet pour octet, pour poser et relire ce que le code
// sous test lit ou écrit sur le disque.
#pragma once

#include <filesystem>
#include <string>

// Contenu du fichier ; vide s'il ne se lit pas.
std::string LireOctets(const std::filesystem::path& chemin);
// Remplace le contenu, en créant les répertoires qui manquent.
void EcrireOctets(const std::filesystem::path& chemin, const std::string& octets);
