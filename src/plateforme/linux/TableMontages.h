// La table des montages du noyau (/proc/self/mountinfo) : lecture, sortes
// de systèmes de fichiers, et surveillance des changements.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Une ligne de /proc/self/mountinfo.
struct Montage {
    unsigned Identifiant = 0;   // numéro du montage : neuf à chaque montage
    unsigned Majeur = 0;
    unsigned Mineur = 0;
    std::string Racine;   // partie du système de fichiers montée (« / » : tout)
    std::string Point;    // point de montage, échappements \ooo défaits
    std::string Type;
    std::string Source;
};
std::vector<Montage> parseMountinfo(std::string_view texte);

bool EstTypeDistant(std::string_view type);   // nfs, cifs, smb3, sshfs, 9p…
bool EstTypeCederom(std::string_view type);   // iso9660, udf
bool EstTypeMemoire(std::string_view type);   // tmpfs, ramfs
// Types dont statfs peut rester bloqué (serveur muet, démon FUSE figé).
bool EstTypeLent(std::string_view type);
// Système de fichiers réel : adossé à un périphérique bloc ou à un partage réseau.
bool EstSystemeReel(const Montage& m);

// La table est gardée ouverte : le noyau signale par poll() qu'elle a changé.
class TableMontages {
public:
    explicit TableMontages(std::string chemin);   // chemin de mountinfo
    ~TableMontages();
    TableMontages(const TableMontages&) = delete;
    TableMontages& operator=(const TableMontages&) = delete;

    // Vrai quand la table vient d'être ouverte ou que le noyau l'a signalée
    // changée depuis l'appel précédent.
    bool Changee();
    // Les montages du moment ; aucun si la table n'a pas pu être ouverte.
    std::vector<Montage> Lire();

private:
    std::string chemin_;
    int fd_ = -1;
    std::string tampon_;
};
