// Service IMemoire de l'hôte Linux : /proc/meminfo pour la mémoire, trois
// réserves du noyau pour les « ressources » (table des tâches, /dev/shm,
// quota de tâches de l'utilisateur). Les fichiers chauds restent ouverts et
// sont relus par pread, sans allocation ; les limites, qui changent
// rarement, au plus une fois par seconde ; un fichier absent se lit 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plateforme/Plateforme.h"
#include "plateforme/linux/FichierGarde.h"
#include "plateforme/linux/LecturePartagee.h"

class PlateformeLinux;

// Chiffres de /proc/meminfo, en octets.
struct ChiffresMeminfo {
    std::uint64_t MemTotal = 0;
    std::uint64_t MemAvailable = 0;   // à défaut (noyau ancien) : MemFree + Buffers + Cached
    std::uint64_t SwapTotal = 0;
    std::uint64_t SwapFree = 0;
};
ChiffresMeminfo parseMeminfo(std::string_view texte);

// Nombre de tâches du système : 4e champ de /proc/loadavg « r/total ».
std::uint64_t parseLoadavg(std::string_view texte);
// Entier décimal en tête (blancs admis) ; absent : 0.
std::uint64_t parseEntier(std::string_view texte);
// pids.max : un nombre, ou « max » (pas de limite : absent).
std::optional<std::uint64_t> parsePidsMax(std::string_view texte);

// Chemins du groupe de contrôle de /proc/self/cgroup : unifié (ligne
// « 0::chemin ») et hiérarchie v1 du contrôleur pids.
struct CheminsCgroup {
    std::optional<std::string> Unifie;
    std::optional<std::string> Pids;
};
CheminsCgroup parseCgroup(std::string_view texte);

// Part libre en pour cent, tronquée : (limite - utilisé) / limite.
int PartLibre(std::uint64_t utilise, std::uint64_t limite);

class MemoireLinux : public IMemoire {
public:
    explicit MemoireLinux(PlateformeLinux& plateforme);

    std::int64_t GetFreeSpace() override;
    InfoMemoire MemManInfo() override;
    int GetFreeSystemResources(TasRessources tas) override;

    // Les trois réserves, chacune de son côté (pour cent libres).
    int PartTachesSysteme();
    int PartMemoirePartagee();
    int PartQuotaUtilisateur();

    // /proc/meminfo, lu une fois par rafraîchissement (la mémoire d'échange
    // des capteurs le partage).
    const ChiffresMeminfo& Meminfo() { return LireMeminfo(); }

private:
    const ChiffresMeminfo& LireMeminfo();
    std::uint64_t LireTaches();
    std::uint64_t LireEntier(FichierGarde& f, bool& present);
    void PreparerCgroup();

    // Un niveau du groupe de contrôle : pids.current, pids.max et sa dernière valeur.
    struct Niveau {
        FichierGarde Courant, Max;
        LecturePartagee<std::optional<std::uint64_t>> Limite{FenetreLimites};
    };
    static constexpr std::chrono::seconds FenetreLimites{1};

    std::string racine_;
    std::uint32_t taillePage_;
    FichierGarde meminfo_, loadavg_, threadsMax_, pidMax_;
    FichierGarde shm_;   // /dev/shm, pour fstatfs
    // Niveaux du groupe de contrôle, du nôtre vers la racine.
    std::vector<Niveau> niveaux_;
    bool cgroupPrepare_ = false;
    LecturePartagee<ChiffresMeminfo> meminfoPartage_;
    // Lu par les ressources système et par le repli des ressources USER.
    LecturePartagee<std::uint64_t> tachesPartage_;
    // Limites du noyau (threads-max, pid_max) et RLIMIT_NPROC.
    LecturePartagee<std::uint64_t> limiteTaches_{FenetreLimites};
    LecturePartagee<std::optional<std::uint64_t>> limiteProcessus_{FenetreLimites};
};
