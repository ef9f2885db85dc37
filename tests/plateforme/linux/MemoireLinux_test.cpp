/*
 * Checks the Linux memory figures at two levels: the parsers alone, fed with literal text or
 * fixture files, then IMemoire reached through a PlateformeLinux rooted in a fixture tree, a
 * temporary directory, a missing path or the real machine. Parsed meminfo figures become free
 * space and page counts, while task counts, limits and /dev/shm become free shares from 0 to 100.
 * Expected page counts are divided by the page size the code reports, so they hold whatever that
 * size is. The last test rewrites its files between reads and depends on elapsed time.
 */
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "plateforme/linux/PlateformeLinux.h"
#include "support/Fichiers.h"
#include "support/RepertoireTemporaire.h"

namespace {
// Both paths lie inside the same tree, so a probe test does not depend on a configuration
// directory elsewhere on the machine.
CheminsLinux Racine(const std::string& racine) {
    CheminsLinux c;
    c.Racine = racine;
    c.RepertoireWindows = racine + "/config";
    return c;
}
}   // namespace

TEST(parseMeminfo, ChampsEnOctets) {
    ChiffresMeminfo c = parseMeminfo(LireOctets(MPX_FIXTURES "/meminfo/debian12.txt"));
    EXPECT_EQ(c.MemTotal, 16235712ULL * 1024);
    EXPECT_EQ(c.MemAvailable, 10938044ULL * 1024);
    EXPECT_EQ(c.SwapTotal, 2097148ULL * 1024);
    EXPECT_EQ(c.SwapFree, 1835004ULL * 1024);
}

TEST(parseMeminfo, NoyauSansMemAvailableEtTexteAbime) {
    // Avant 3.14 : libre + tampons + cache.
    ChiffresMeminfo c = parseMeminfo(LireOctets(MPX_FIXTURES "/meminfo/noyau-2.6.txt"));
    // The sum is 488992 kB. The ULL on its first term makes the whole calculation 64-bit.
    EXPECT_EQ(c.MemAvailable, (123456ULL + 65536 + 300000) * 1024);
    EXPECT_EQ(c.SwapTotal, 0u);
    // Lecture vide, tronquée ou sans unité : rien ne casse.
    EXPECT_EQ(parseMeminfo("").MemTotal, 0u);
    // Without a unit the number is taken as it stands: 12 stays 12 and is not multiplied by 1024.
    EXPECT_EQ(parseMeminfo("MemTotal:  12").MemTotal, 12u);
    // Three kinds of damage in one text: a label without a number, a value that is not a number,
    // and a line cut inside its label.
    EXPECT_EQ(parseMeminfo("MemTotal:\nSwapFree: x kB\nMemAv").SwapFree, 0u);
}

TEST(parseProc, TachesLimitesEtGroupes) {
    // The total is the part after the slash in the fourth field, so "1/239" gives 239 and not the
    // 1 before it. Text that stops before that field gives 0.
    EXPECT_EQ(parseLoadavg("0.17 0.09 0.03 1/239 9904\n"), 239u);
    EXPECT_EQ(parseLoadavg("0.17 0.09"), 0u);
    EXPECT_EQ(parseEntier("192690\n"), 192690u);
    EXPECT_EQ(parseEntier(""), 0u);
    // "max" means there is no limit, which an empty optional keeps distinct from a limit of 0.
    EXPECT_EQ(parsePidsMax("max\n"), std::nullopt);
    EXPECT_EQ(parsePidsMax("4915\n"), 4915u);

    CheminsCgroup v2 = parseCgroup("0::/user.slice/user-1000.slice/session-2.scope\n");
    EXPECT_EQ(v2.Unifie, "/user.slice/user-1000.slice/session-2.scope");
    EXPECT_EQ(v2.Pids, std::nullopt);
    // Hiérarchie mixte (v1 et v2).
    CheminsCgroup mixte = parseCgroup(
        "9:name=systemd:/\n8:pids:/docker/abc\n2:cpu,cpuacct:/\n0::/\n");
    // The pids line fills Pids and the "0::" line fills Unifie; the systemd and cpu lines must not
    // disturb either.
    EXPECT_EQ(mixte.Pids, "/docker/abc");
    EXPECT_EQ(mixte.Unifie, "/");
}

TEST(PartLibre, TronqueeEtBornee) {
    struct Cas {
        std::uint64_t utilise, limite;
        int attendu;
    };
    // The free share is cut down, not rounded: 1 used of 1000 leaves 99.9, which gives 99. Use
    // beyond the limit (150 of 100) stops at 0, and a limit of 0 gives 0 instead of a division by
    // zero.
    for (Cas c : {Cas{0, 100, 100}, Cas{1, 100, 99}, Cas{1, 1000, 99}, Cas{100, 100, 0},
                  Cas{150, 100, 0}, Cas{5, 0, 0}, Cas{30000, 120000, 75}})
        EXPECT_EQ(PartLibre(c.utilise, c.limite), c.attendu) << c.utilise << "/" << c.limite;
}

TEST(MemoireLinux, LitUneArborescenceDeTest) {
    PlateformeLinux p(Racine(MPX_FIXTURES "/racine-sondes"));
    IMemoire& m = p.Memoire();
    // Free space adds available memory and free swap: 10938044 + 1835004 = 12773048 kB.
    EXPECT_EQ(m.GetFreeSpace(), static_cast<std::int64_t>((10938044ULL + 1835004) * 1024));
    InfoMemoire i = m.MemManInfo();
    // Must stop the test on failure, because the next lines divide by the page size.
    ASSERT_GT(i.TaillePage, 0u);
    EXPECT_EQ(i.TotalPages, 16235712ULL * 1024 / i.TaillePage);
    EXPECT_EQ(i.PagesLibres, 10938044ULL * 1024 / i.TaillePage);
    EXPECT_EQ(i.PagesFichierEchange, 2097148ULL * 1024 / i.TaillePage);
    // 30000 tâches sur min(120000, 4194304).
    EXPECT_EQ(m.GetFreeSystemResources(TasRessources::Systeme), 75);
    // Le niveau le plus serré : la session, 150 sur 200 (l'utilisateur : 2500 sur 10000).
    EXPECT_EQ(m.GetFreeSystemResources(TasRessources::USER), 25);
    // Pas de /dev/shm dans l'arborescence : lecture nulle.
    EXPECT_EQ(m.GetFreeSystemResources(TasRessources::GDI), 0);
}

// /dev/shm est mesuré sur son répertoire gardé ouvert : les mêmes chiffres
// que statvfs par son chemin.
TEST(MemoireLinux, MemoirePartageeParLeRepertoireGarde) {
    const RepertoireTemporaire r("sondes-shm");
    std::filesystem::create_directories(r / "dev/shm");
    PlateformeLinux p(Racine(r.Chemin().string()));
    struct statvfs s {};
    ASSERT_EQ(::statvfs((r / "dev/shm").c_str(), &s), 0);
    // f_bavail leaves out the blocks reserved for privileged users, so those count as used. The
    // min keeps the unsigned subtraction from wrapping round if f_bavail were larger than
    // f_blocks.
    const int attendu = PartLibre(s.f_blocks - std::min<std::uint64_t>(s.f_bavail, s.f_blocks),
                                  s.f_blocks);
    const int lu = p.Memoire().GetFreeSystemResources(TasRessources::GDI);
    // Le système de fichiers de test vit sa vie entre les deux lectures.
    EXPECT_NEAR(lu, attendu, 1);
    // Tells a real measurement from the 0 of a failed read, which the tolerance of 1 would accept
    // on an almost full disk.
    EXPECT_GT(lu, 0);
}

TEST(MemoireLinux, FichiersAbsentsLisentZeroSansLever) {
    PlateformeLinux p(Racine("/nulle-part-sondes"));
    IMemoire& m = p.Memoire();
    EXPECT_EQ(m.GetFreeSpace(), 0);
    EXPECT_EQ(m.MemManInfo().TotalPages, 0u);
    EXPECT_EQ(m.GetFreeSystemResources(TasRessources::Systeme), 0);
    EXPECT_EQ(m.GetFreeSystemResources(TasRessources::GDI), 0);
    // The fallback depends on the limits of the account running the test, so only the range can be
    // checked.
    int user = m.GetFreeSystemResources(TasRessources::USER);   // repli RLIMIT_NPROC
    EXPECT_GE(user, 0);
    EXPECT_LE(user, 100);
}

TEST(MemoireLinux, CetteMachine) {
    PlateformeLinux p;
    IMemoire& m = p.Memoire();
    InfoMemoire i = m.MemManInfo();
    ASSERT_GT(i.TotalPages, 0u);
    EXPECT_LE(i.PagesLibres, i.TotalPages);
    // RAM plus swap, in bytes, is the ceiling for free space, since that figure adds the free part
    // of both.
    std::int64_t total = static_cast<std::int64_t>((i.TotalPages + i.PagesFichierEchange) *
                                                   i.TaillePage);
    EXPECT_GT(m.GetFreeSpace(), 0);
    EXPECT_LE(m.GetFreeSpace(), total);
    for (TasRessources t : {TasRessources::Systeme, TasRessources::GDI, TasRessources::USER}) {
        int v = m.GetFreeSystemResources(t);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 100);
    }
    // Only Systeme has to be above 0 here; the loop lets the other two read 0.
    EXPECT_GT(m.GetFreeSystemResources(TasRessources::Systeme), 0);
}

// Une lecture sert à tout un rafraîchissement, jamais au suivant : ce qui
// change entre deux rafraîchissements (1 ms au plus court) se voit. Les
// limites du noyau, elles, se relisent au plus une fois par seconde.
TEST(MemoireLinux, UnChangementSeVoitAuRafraichissementSuivant) {
    const RepertoireTemporaire r("sondes-memoire");
    // With swap at 0, free space equals the available memory alone, so the expected value is
    // simply the argument times 1024.
    auto meminfo = [](int disponible) {
        return "MemTotal: 1000 kB\nMemAvailable: " + std::to_string(disponible) +
               " kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n";
    };
    EcrireOctets(r / "proc/meminfo", meminfo(500));
    EcrireOctets(r / "proc/loadavg", "0.00 0.00 0.00 1/100 42\n");
    EcrireOctets(r / "proc/sys/kernel/threads-max", "1000\n");
    // Far above threads-max, so threads-max is the smaller limit and the one that counts.
    EcrireOctets(r / "proc/sys/kernel/pid_max", "4194304\n");
    {
        PlateformeLinux p(Racine(r.Chemin().string()));
        IMemoire& m = p.Memoire();
        // Taken before the first read, so the time measured later covers at least the whole age of
        // the limits read below.
        const auto debut = std::chrono::steady_clock::now();
        EXPECT_EQ(m.GetFreeSpace(), 500 * 1024);
        EXPECT_EQ(m.GetFreeSystemResources(TasRessources::Systeme), 90);

        EcrireOctets(r / "proc/meminfo", meminfo(250));
        EcrireOctets(r / "proc/loadavg", "0.00 0.00 0.00 1/500 42\n");
        // Raised tenfold so that the result shows which limit was used: 500 tasks leave 50 out of
        // 1000, but 95 out of 10000.
        EcrireOctets(r / "proc/sys/kernel/threads-max", "10000\n");   // sysctl
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(m.GetFreeSpace(), 250 * 1024);
        InfoMemoire i = m.MemManInfo();
        EXPECT_EQ(i.PagesLibres, 250u * 1024 / i.TaillePage);
        // Les tâches relues, la limite pas encore (500 sur 1000), sauf si la
        // machine a traîné au point que la seconde est passée.
        const int systeme = m.GetFreeSystemResources(TasRessources::Systeme);
        // The clock is checked after the read, so less than 900 ms here proves that the read fell
        // within the second during which the old limit is kept.
        if (std::chrono::steady_clock::now() - debut < std::chrono::milliseconds(900)) {
            EXPECT_EQ(systeme, 50);
        }
        // Longer than the one second the limits are kept, so the next read has to pick up 10000.
        std::this_thread::sleep_for(std::chrono::milliseconds(1050));
        EXPECT_EQ(m.GetFreeSystemResources(TasRessources::Systeme), 95);
    }
}
