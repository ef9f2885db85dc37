// Service IDisques de l'hôte Linux : les lettres A à Z attribuées aux
// points de montage (LettresUnites), leurs sortes et leurs tailles par
// statfs (un disque fixe sur son point gardé ouvert). Un système de fichiers
// distant est mesuré par un processus à part (SondeDistante) : s'il ne
// répond pas dans le délai, l'unité se lit « pas prête » sans bloquer, et
// rien ne retient la fin du programme.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "plateforme/Plateforme.h"
#include "plateforme/linux/FichierGarde.h"
#include "plateforme/linux/LecturePartagee.h"
#include "plateforme/linux/LettresUnites.h"
#include "plateforme/linux/SondeDistante.h"
#include "plateforme/linux/TableMontages.h"

class PlateformeLinux;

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

    // Pour les tests : statvfs remplacé (les unités distantes l'appellent
    // alors sur un fil, dans ce processus), délai des unités distantes.
    void DefinirStatvfs(FonctionStatvfs f);
    void DefinirDelai(std::chrono::milliseconds delai) { delai_ = delai; }

private:
    // Le sondeur d'un point distant vaut pour un montage : un nouveau
    // montage au même point en a un neuf.
    struct SondeMontage {
        unsigned Identifiant = 0, Majeur = 0, Mineur = 0;
        std::unique_ptr<SondeDistante> Sonde;
        bool Pour(const UniteLinux& u) const {
            return Identifiant == u.IdentifiantMontage && Majeur == u.Majeur && Mineur == u.Mineur;
        }
    };

    void Actualiser();
    void Relire();
    bool LireAmovibleSysfs(const Montage& m);
    const UniteLinux* Trouver(int lecteur);
    std::optional<MesureVfs> Mesurer(int lecteur);
    std::optional<MesureVfs> MesurerDistant(const UniteLinux& u, const std::string& chemin);
    std::optional<MesureVfs> MesurerGarde(std::size_t lettre);

    PlateformeLinux& plateforme_;
    std::string racine_;
    TableMontages table_;
    bool aRelire_ = true;
    // Une surveillance de la table et une mesure par unité servent à tout
    // un rafraîchissement (taille, espace libre, classement de la bulle).
    LecturePartagee<bool> surveillance_;
    std::array<LecturePartagee<std::optional<MesureVfs>>, 27> mesures_{};
    TableUnites unites_{};
    std::array<std::string, 27> chemins_{};   // racine de test + point
    std::array<FichierGarde, 27> gardes_{};   // points des disques fixes, pour fstatfs
    unsigned modeErreur_ = 0;
    FonctionStatvfs statvfs_;
    bool statvfsRemplace_ = false;
    std::chrono::milliseconds delai_{200};
    Fossoyeur fossoyeur_;   // avant les sondes : elles lui confient leurs processus
    std::map<std::string, SondeMontage> sondes_;   // par chemin complet
};
