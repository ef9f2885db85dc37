#include <gtest/gtest.h>

#include <sys/statvfs.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "plateforme/linux/PlateformeLinux.h"
#include "plateforme/linux/RacineTemporaire.h"
#include "support/Fichiers.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
bool SousMedia(const Montage& m) { return m.Point.starts_with("/media/"); }

// Lettre -> point de montage de la table (vide : pas d'unité).
std::string Point(const TableUnites& t, char lettre) {
    const auto& u = t[static_cast<std::size_t>(lettre - 'A' + 1)];
    return u ? u->Point : std::string();
}

int L(char lettre) { return lettre - 'A' + 1; }

constexpr const char* MontagesMachine =
    "26 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
    "27 26 0:25 / /dev/shm rw shared:4 - tmpfs tmpfs rw\n"
    "30 26 8:33 / /mnt/carte rw,relatime - vfat /dev/sdc1 rw\n"
    "31 26 8:48 / /mnt/disque rw,relatime - ext4 /dev/sdd rw\n"
    "32 26 11:0 / /mnt/cd ro - iso9660 /dev/sr0 ro\n"
    "33 26 0:55 / /mnt/nfs rw - nfs4 serveur:/export rw\n"
    "34 26 0:60 / /mnt/ssh rw - fuse.sshfs jean@hote:/ rw\n";
}   // namespace

TEST(parseMountinfo, ChampsEchappementsEtLignesAbimees) {
    std::vector<Montage> m = parseMountinfo(LireOctets(MPX_FIXTURES "/mountinfo/bureau.txt"));
    ASSERT_EQ(m.size(), 21u);
    const Montage& cle = m[15];
    EXPECT_EQ(cle.Identifiant, 37u);
    EXPECT_EQ(cle.Majeur, 8u);
    EXPECT_EQ(cle.Mineur, 17u);
    EXPECT_EQ(cle.Point, "/media/jean/CLE USB");
    EXPECT_EQ(cle.Type, "vfat");
    EXPECT_EQ(cle.Source, "/dev/sdb1");
    EXPECT_EQ(cle.Racine, "/");
    EXPECT_EQ(m[12].Racine, "/jean/projets");
    EXPECT_EQ(m[18].Type, "fuse.sshfs");

    // Sans champ facultatif, avec plusieurs, sans séparateur, illisible.
    m = parseMountinfo(
        "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "2 1 8:2 / /a\\134b\\011c rw shared:1 master:2 propagate_from:3 - ext4 /dev/sda2 rw\n"
        "3 1 8:3 / /sans-separateur rw ext4 /dev/sda3 rw\n"
        "n'importe quoi\n"
        "4 1 x:y / /z rw - ext4 /dev/sda4 rw\n"
        "5 1 8:5 / /fin\\04 rw - ext4 /dev/sda5");
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1].Point, "/a\\b\tc");
    EXPECT_EQ(m[1].Type, "ext4");
    EXPECT_EQ(m[2].Point, "/fin\\04");   // échappement incomplet gardé tel quel
    EXPECT_TRUE(parseMountinfo("").empty());
}

TEST(AttribuerLettres, PostesTypes) {
    struct Cas {
        const char* fichier;
        std::vector<std::pair<char, std::string>> attendu;
    };
    const Cas cas[] = {
        {"bureau",
         {{'A', "/media/jean/CLE USB"},
          {'B', "/media/jean/DISQUE_1996"},
          {'C', "/"},
          {'D', "/boot/efi"},
          {'E', "/home"},
          {'F', "/mnt/archives"},
          {'G', "/mnt/nfs"},
          {'H', "/mnt/ssh"},
          {'I', ""}}},
        // Conteneur : les fichiers liés de l'hôte ne sont pas des unités.
        {"conteneur", {{'A', ""}, {'C', "/"}, {'D', ""}}},
        // Sous-volumes btrfs d'un même système : une seule lettre.
        {"btrfs", {{'C', "/"}, {'D', "/boot/efi"}, {'E', "/mnt/donnees"}, {'F', ""}}},
    };
    for (const Cas& c : cas) {
        auto montages = parseMountinfo(
            LireOctets(std::string(MPX_FIXTURES "/mountinfo/") + c.fichier + ".txt"));
        TableUnites t = AttribuerLettres(montages, {}, SousMedia);
        for (const auto& [lettre, point] : c.attendu)
            EXPECT_EQ(Point(t, lettre), point) << c.fichier << " " << lettre;
    }
    // Le point monté deux fois montre le dernier montage.
    auto montages = parseMountinfo(LireOctets(MPX_FIXTURES "/mountinfo/bureau.txt"));
    TableUnites t = AttribuerLettres(montages, {}, SousMedia);
    EXPECT_EQ(t[static_cast<std::size_t>(L('F'))]->Type, "xfs");
    EXPECT_TRUE(t[static_cast<std::size_t>(L('A'))]->Amovible);
}

TEST(AttribuerLettres, SurchargesDeLaSectionUnites) {
    auto montages = parseMountinfo(LireOctets(MPX_FIXTURES "/mountinfo/bureau.txt"));
    std::array<std::string, 27> surcharges{};
    surcharges[static_cast<std::size_t>(L('D'))] = "/home/";
    surcharges[static_cast<std::size_t>(L('E'))] = "/media/jean/ABSENTE";
    surcharges[static_cast<std::size_t>(L('R'))] = "/dev/shm";
    TableUnites t = AttribuerLettres(montages, surcharges, SousMedia);
    EXPECT_EQ(Point(t, 'D'), "/home");
    EXPECT_EQ(Point(t, 'R'), "/dev/shm");
    EXPECT_EQ(t[static_cast<std::size_t>(L('R'))]->Type, "tmpfs");
    // Non monté : l'unité existe, amovible sous /media, pas prête.
    ASSERT_TRUE(t[static_cast<std::size_t>(L('E'))]);
    EXPECT_FALSE(t[static_cast<std::size_t>(L('E'))]->Monte);
    EXPECT_TRUE(t[static_cast<std::size_t>(L('E'))]->Amovible);
    // Les autres suivent sur les lettres libres, /home n'est pas repris.
    EXPECT_EQ(Point(t, 'F'), "/boot/efi");
    EXPECT_EQ(Point(t, 'G'), "/mnt/archives");
    EXPECT_EQ(Point(t, 'H'), "/mnt/nfs");
    EXPECT_EQ(Point(t, 'C'), "/");
}

TEST(DisquesLinux, SortesEtTaillesSurUneArborescenceDeTest) {
    RacineTemporaire r;
    EcrireOctets(r / "proc/self/mountinfo", MontagesMachine);
    // Partition d'une carte amovible : « removable » est porté par le disque.
    EcrireOctets(r / "sys/devices/sdc/removable", "1\n");
    fs::create_directories(r / "sys/devices/sdc/sdc1");
    fs::create_directories(r / "sys/dev/block");
    fs::create_directory_symlink("../../devices/sdc/sdc1", r / "sys/dev/block/8:33");
    EcrireOctets(r / "sys/dev/block/8:48/removable", "0\n");
    EcrireOctets(r / "config/Moniplex.ini", "[Unit\xe9s]\r\nR=/dev/shm\r\nS=/mnt/ailleurs\r\n");

    PlateformeLinux p(r.Chemins());
    DisquesLinux& d = p.disquesLinux;
    std::string racine = r.Chemins().Racine;
    d.DefinirStatvfs([racine](const std::string& chemin) -> std::optional<MesureVfs> {
        if (chemin == racine + "/") return MesureVfs{4096, 1000, 250};
        if (chemin == racine + "/mnt/carte") return MesureVfs{2048, 100, 0};
        return MesureVfs{1000, 10, 5};   // ni multiple de 512
    });

    struct Cas {
        char lettre;
        int amovible;
        std::optional<std::uint16_t> attributs;
        bool cd;
        std::optional<int> fat;
    };
    const Cas cas[] = {
        {'A', 0, 0, false, 2},   // /mnt/carte (sysfs)
        {'C', 1, 0, false, 2},
        {'D', 1, 0x1000, true, std::nullopt},    // /mnt/cd : cédérom, aussi distant
        {'E', 1, 0, false, 2},                   // /mnt/disque
        {'F', 1, 0x1000, false, std::nullopt},   // /mnt/nfs
        {'G', 1, 0x1000, false, std::nullopt},   // /mnt/ssh
        {'R', 1, 0, false, 1},                   // /dev/shm par [Unités] : disque mémoire
        {'S', 1, 0, false, 2},                   // non monté
        {'H', 0x0F, std::nullopt, false, std::nullopt},   // pas d'unité
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(d.EstAmovible(L(c.lettre)), c.amovible) << c.lettre;
        EXPECT_EQ(d.AttributsDistant(L(c.lettre)), c.attributs) << c.lettre;
        EXPECT_EQ(d.EstCederom(L(c.lettre)), c.cd) << c.lettre;
        EXPECT_EQ(d.NombreFAT(L(c.lettre)), c.fat) << c.lettre;
    }

    EspaceDisque e = d.EspaceDos(L('C'));
    EXPECT_EQ(e.Libre, 250 * 4096);
    EXPECT_EQ(e.Total, 1000 * 4096);
    std::optional<GeometrieDisque> g = d.GetDiskFreeSpace(L('C'));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->SecteursParCluster * g->OctetsParSecteur * g->ClustersTotal, 1000 * 4096);
    EXPECT_EQ(g->SecteursParCluster * g->OctetsParSecteur * g->ClustersLibres, 250 * 4096);
    g = d.GetDiskFreeSpace(L('E'));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->SecteursParCluster * g->OctetsParSecteur * g->ClustersTotal, 10000);
    EXPECT_EQ(d.EspaceDos(L('A')).Libre, 0);
    // Lettre non montée ou sans unité : -1.
    EXPECT_EQ(d.EspaceDos(L('S')).Total, -1);
    EXPECT_EQ(d.EspaceDos(L('H')).Total, -1);
    EXPECT_FALSE(d.GetDiskFreeSpace(L('S')));
    EXPECT_EQ(d.EspaceDos(0).Total, -1);
    EXPECT_EQ(d.EspaceDos(27).Total, -1);

    // La table n'est relue que sur demande (ou quand le noyau la signale).
    EcrireOctets(r / "proc/self/mountinfo", "26 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n");
    EXPECT_EQ(d.EstAmovible(L('E')), 1);
    d.Recharger();
    EXPECT_EQ(d.EstAmovible(L('E')), 0x0F);
    EXPECT_EQ(d.EstAmovible(L('C')), 1);
}

TEST(DisquesLinux, DistantMuetLuPasPretSansBloquer) {
    RacineTemporaire r;
    EcrireOctets(r / "proc/self/mountinfo", MontagesMachine);
    PlateformeLinux p(r.Chemins());
    DisquesLinux& d = p.disquesLinux;

    // État partagé avec les fils de sonde, qui peuvent survivre au test.
    struct Bascule {
        std::mutex m;
        std::condition_variable cv;
        bool libere = false;
        std::atomic<int> appels{0};
    };
    auto b = std::make_shared<Bascule>();
    d.DefinirStatvfs([b](const std::string& chemin) -> std::optional<MesureVfs> {
        if (chemin.ends_with("/mnt/nfs")) {
            ++b->appels;
            std::unique_lock v(b->m);
            b->cv.wait(v, [&] { return b->libere; });
        }
        return MesureVfs{4096, 1000, 250};
    });
    // Délai large : sur une machine chargée, un fil peut tarder à démarrer.
    d.DefinirDelai(500ms);
    // Sans sysfs, /mnt/carte n'est pas amovible : les lettres se cherchent par point.
    auto lettre = [&](const std::string& point) {
        for (int l = 1; l <= 26; ++l)
            if (d.Unite(l) && d.Unite(l)->Point == point) return l;
        return 0;
    };
    const int nfs = lettre("/mnt/nfs"), ssh = lettre("/mnt/ssh");
    ASSERT_TRUE(nfs && ssh);

    // Un distant qui répond : la première mesure attend son résultat.
    EXPECT_EQ(d.EspaceDos(ssh).Total, 1000 * 4096);

    auto debut = std::chrono::steady_clock::now();
    EXPECT_FALSE(d.GetDiskFreeSpace(nfs));
    auto duree = std::chrono::steady_clock::now() - debut;
    EXPECT_GE(duree, 450ms);
    EXPECT_LT(duree, 5s);

    // Appel toujours bloqué : réponse immédiate, pas d'autre appel empilé.
    debut = std::chrono::steady_clock::now();
    EXPECT_EQ(d.EspaceDos(nfs).Total, -1);
    // Bien moins que le délai : on n'a pas attendu l'appel bloqué.
    EXPECT_LT(std::chrono::steady_clock::now() - debut, 250ms);
    EXPECT_EQ(b->appels.load(), 1);
    // Les unités locales ne l'attendent pas.
    EXPECT_EQ(d.EspaceDos(L('C')).Total, 1000 * 4096);

    {
        std::lock_guard v(b->m);
        b->libere = true;
    }
    b->cv.notify_all();
    std::int64_t total = -1;
    for (int i = 0; i < 2000 && total < 0; ++i) {
        total = d.EspaceDos(nfs).Total;
        if (total < 0) std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(total, 1000 * 4096);
}

// Un nouveau montage au même point (numéro de montage ou périphérique neuf)
// a son propre sondeur : l'appel resté bloqué sur l'ancien ne le fait pas
// lire « pas prête ». La même table relue garde son sondeur, sans le relancer.
TEST(DisquesLinux, NouveauMontageAuMemePointSondeANeuf) {
    struct Cas {
        const char* quoi;
        const char* ligne;   // /mnt/nfs après le remontage
        std::int64_t attendu;
    };
    const Cas cas[] = {
        {"numéro de montage", "35 26 0:55 / /mnt/nfs rw - nfs4 serveur:/export rw\n", 1000 * 4096},
        {"périphérique", "33 26 0:56 / /mnt/nfs rw - nfs4 serveur:/export rw\n", 1000 * 4096},
        {"même montage", "33 26 0:55 / /mnt/nfs rw - nfs4 serveur:/export rw\n", -1},
    };
    for (const Cas& c : cas) {
        RacineTemporaire r;
        EcrireOctets(r / "proc/self/mountinfo", MontagesMachine);
        PlateformeLinux p(r.Chemins());
        DisquesLinux& d = p.disquesLinux;

        // Le serveur se tait tant que « muet » ; les appels pris sont
        // relâchés en fin de cas (le fil peut survivre au service).
        struct Serveur {
            std::mutex m;
            std::condition_variable cv;
            bool muet = true, fin = false;
            std::atomic<int> appels{0};
        };
        auto s = std::make_shared<Serveur>();
        struct Relache {
            std::shared_ptr<Serveur> s;
            ~Relache() {
                std::lock_guard v(s->m);
                s->fin = true;
                s->cv.notify_all();
            }
        } relache{s};
        d.DefinirStatvfs([s](const std::string& chemin) -> std::optional<MesureVfs> {
            if (chemin.ends_with("/mnt/nfs")) {
                ++s->appels;
                std::unique_lock v(s->m);
                if (s->muet) s->cv.wait(v, [&] { return s->fin; });
            }
            return MesureVfs{4096, 1000, 250};
        });
        d.DefinirDelai(500ms);
        const int nfs = L('G');   // sans sysfs, /mnt/carte n'est pas amovible
        ASSERT_EQ(d.Unite(nfs)->Point, "/mnt/nfs");
        EXPECT_EQ(d.EspaceDos(nfs).Total, -1) << c.quoi;

        {
            std::lock_guard v(s->m);
            s->muet = false;
        }
        std::string table = MontagesMachine;
        const std::string avant = "33 26 0:55 / /mnt/nfs rw - nfs4 serveur:/export rw\n";
        table.replace(table.find(avant), avant.size(), c.ligne);
        EcrireOctets(r / "proc/self/mountinfo", table);
        d.Recharger();
        ASSERT_EQ(d.Unite(nfs)->Point, "/mnt/nfs");
        auto debut = std::chrono::steady_clock::now();
        EXPECT_EQ(d.EspaceDos(nfs).Total, c.attendu) << c.quoi;
        if (c.attendu < 0) {
            // Même montage : ni seconde attente, ni second appel.
            EXPECT_LT(std::chrono::steady_clock::now() - debut, 250ms);
            EXPECT_EQ(s->appels.load(), 1);
        }
    }
}

// Taille puis espace libre d'une même unité dans un rafraîchissement : un
// seul statvfs ; au rafraîchissement suivant, une mesure neuve.
TEST(DisquesLinux, UneMesureParUniteEtParRafraichissement) {
    RacineTemporaire r;
    EcrireOctets(r / "proc/self/mountinfo", MontagesMachine);
    PlateformeLinux p(r.Chemins());
    DisquesLinux& d = p.disquesLinux;
    std::atomic<int> appels{0};
    std::atomic<std::uint64_t> libres{250};
    d.DefinirStatvfs([&](const std::string&) -> std::optional<MesureVfs> {
        ++appels;
        return MesureVfs{4096, 1000, libres.load()};
    });
    // Un fil préempté entre les deux appels relirait : quelques essais.
    bool partage = false;
    for (int essai = 0; essai < 10 && !partage; ++essai) {
        std::this_thread::sleep_for(1ms);
        appels = 0;
        d.SetErrorMode(1);
        std::optional<GeometrieDisque> taille = d.GetDiskFreeSpace(L('C'));
        d.SetErrorMode(0);
        std::optional<GeometrieDisque> libre = d.GetDiskFreeSpace(L('C'));
        d.EstAmovible(L('C'));
        ASSERT_TRUE(taille && libre);
        partage = appels == 1;
    }
    EXPECT_TRUE(partage);

    libres = 100;
    std::this_thread::sleep_for(1ms);
    EXPECT_EQ(d.EspaceDos(L('C')).Libre, 100 * 4096);
    EXPECT_EQ(d.EspaceDos(L('E')).Libre, 100 * 4096);   // chaque unité a sa mesure
}

// Sans fonction de test : un disque fixe se mesure sur son point gardé
// ouvert, un support amovible par son chemin ; les chiffres sont ceux de
// statvfs. Une table relue rouvre le point sur le montage du moment.
TEST(DisquesLinux, MesureReelleDUnDisqueFixeEtDUnAmovible) {
    RacineTemporaire r;
    EcrireOctets(r / "proc/self/mountinfo",
                 "26 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n"
                 "30 26 8:33 / /media/cle rw - vfat /dev/sdc1 rw\n");
    fs::create_directories(r / "media/cle");
    PlateformeLinux p(r.Chemins());
    DisquesLinux& d = p.disquesLinux;
    struct statvfs s {};
    ASSERT_EQ(::statvfs(r.Chemins().Racine.c_str(), &s), 0);
    const std::int64_t total = static_cast<std::int64_t>(s.f_blocks * s.f_frsize);
    for (int lettre : {L('C'), L('A')}) {
        EspaceDisque e = d.EspaceDos(lettre);
        EXPECT_EQ(e.Total, total) << lettre;
        EXPECT_GE(e.Libre, 0) << lettre;
        EXPECT_LE(e.Libre, e.Total) << lettre;
    }
    // La table relue, le point de C: est rouvert et se mesure de nouveau.
    d.Recharger();
    std::this_thread::sleep_for(1ms);
    EXPECT_EQ(d.EspaceDos(L('C')).Total, total);
}

TEST(DisquesLinux, CetteMachine) {
    PlateformeLinux p;
    IDisques& d = p.Disques();
    ASSERT_TRUE(p.disquesLinux.Unite(3));
    EXPECT_EQ(p.disquesLinux.Unite(3)->Point, "/");
    EXPECT_EQ(d.EstAmovible(3), 1);
    EspaceDisque e = d.EspaceDos(3);
    EXPECT_GT(e.Total, 0);
    EXPECT_GE(e.Libre, 0);
    EXPECT_LE(e.Libre, e.Total);
    // Sans changement de montage, les appels suivants ne relisent rien et concordent.
    EXPECT_EQ(d.EspaceDos(3).Total, e.Total);
    EXPECT_EQ(d.SetErrorMode(1), 0u);
    EXPECT_EQ(d.SetErrorMode(0), 1u);
}
