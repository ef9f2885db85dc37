// Service IDisques de l'hôte Linux : les lettres A à Z attribuées aux
// points de montage (C est « / », A et B les premiers supports amovibles,
// les autres systèmes de fichiers réels à partir de D, section [Unités] de
// Moniplex.ini en surcharge), leurs sortes et leurs tailles par statvfs.
// Un système de fichiers distant est sondé sur un fil à lui : s'il ne
// répond pas dans le délai, l'unité se lit « pas prête » sans bloquer.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plateforme/Plateforme.h"
#include "plateforme/linux/MemoireLinux.h"

class PlateformeLinux;

// Une ligne de /proc/self/mountinfo.
struct Montage {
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
// Système de fichiers réel : adossé à un périphérique bloc ou à un partage réseau.
bool EstSystemeReel(const Montage& m);

struct UniteLinux {
    std::string Point;        // chemin sondé (sans la racine de test)
    std::string Type;         // vide : point de [Unités] non monté
    bool Amovible = false;
    bool Monte = false;
};
using TableUnites = std::array<std::optional<UniteLinux>, 27>;   // 1 A .. 26 Z

// Attribution des lettres. surcharges[l] : point de montage de [Unités]
// pour la lettre l (vide : aucun).
TableUnites AttribuerLettres(const std::vector<Montage>& montages,
                             const std::array<std::string, 27>& surcharges,
                             const std::function<bool(const Montage&)>& estAmovible);

// Résultat de statvfs.
struct MesureVfs {
    std::uint64_t TailleBloc = 0;   // f_frsize
    std::uint64_t Blocs = 0;        // f_blocks
    std::uint64_t BlocsLibres = 0;  // f_bavail
};
using FonctionStatvfs = std::function<std::optional<MesureVfs>(const std::string& chemin)>;

class DisquesLinux : public IDisques {
public:
    explicit DisquesLinux(PlateformeLinux& plateforme);
    ~DisquesLinux() override;
    DisquesLinux(const DisquesLinux&) = delete;
    DisquesLinux& operator=(const DisquesLinux&) = delete;

    int EstAmovible(int lecteur) override;
    std::optional<std::uint16_t> AttributsDistant(int lecteur) override;
    bool EstCederom(int lecteur) override;
    std::optional<int> NombreFAT(int lecteur) override;
    EspaceDisque EspaceDos(int lecteur) override;
    std::optional<GeometrieDisque> GetDiskFreeSpace(int lecteur) override;
    unsigned SetErrorMode(unsigned mode) override;

    // L'unité d'une lettre après la dernière lecture de la table des montages.
    const std::optional<UniteLinux>& Unite(int lecteur);
    // Relit les montages et [Unités] à l'appel suivant (la table est sinon
    // relue seulement quand le noyau signale un changement).
    void Recharger() { aRelire_ = true; }

    // Pour les tests : statvfs remplacé, délai des unités distantes.
    void DefinirStatvfs(FonctionStatvfs f) {
        statvfs_ = std::move(f);
        for (auto& m : mesures_) m.Oublier();
    }
    void DefinirDelai(std::chrono::milliseconds delai) { delai_ = delai; }

    struct Sondeur;   // fil de sonde d'un point de montage distant

private:
    void Actualiser();
    void Surveiller();
    void Relire();
    bool LireAmovibleSysfs(const Montage& m);
    const UniteLinux* Trouver(int lecteur);
    std::optional<MesureVfs> Mesurer(int lecteur);
    std::optional<MesureVfs> MesurerDistant(const std::string& chemin);

    PlateformeLinux& plateforme_;
    std::string racine_;
    int fd_ = -1;                 // /proc/self/mountinfo, gardé ouvert pour poll()
    bool aRelire_ = true;
    // Une surveillance de la table et une mesure par unité servent à tout
    // un rafraîchissement (taille, espace libre, classement de la bulle).
    LecturePartagee<bool> surveillance_;
    std::array<LecturePartagee<std::optional<MesureVfs>>, 27> mesures_{};
    std::string tampon_;
    TableUnites unites_{};
    std::array<std::string, 27> chemins_{};   // racine de test + point
    unsigned modeErreur_ = 0;
    FonctionStatvfs statvfs_;
    std::chrono::milliseconds delai_{200};
    std::map<std::string, std::shared_ptr<Sondeur>> sondeurs_;
};
