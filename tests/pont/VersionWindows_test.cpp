#include <gtest/gtest.h>

#include <optional>

#include "MachinePont.h"

TEST(VersionWindows, LesQuatreSystemes) {
    struct {
        VersionSimulee version;
        const char* texte;
        bool pontIndisponible;
        bool nouveauShell;
    } cas[] = {
        {VersionSimulee::Windows310, "Windows 3.10", true, false},
        {VersionSimulee::Windows95, "Windows 95 V4.0 (Build 67109814)", false, true},
        {VersionSimulee::NT351, "Windows NT V3.51 (Build 1057)", false, false},
        {VersionSimulee::NT40, "Windows NT V4.0 (Build 1381)", false, true},
    };
    for (const auto& c : cas) {
        MachinePont m(c.version);
        m.Demarrer();
        EXPECT_EQ(m.contexte.Pont32Indisponible, c.pontIndisponible) << c.texte;
        EXPECT_EQ(TexteVersionWindows(m.contexte), c.texte);
        EXPECT_EQ(NouveauShell(m.contexte), c.nouveauShell) << c.texte;
        // Sans pont, GetVersionEx n'est jamais appelé ; avec, une fois par question.
        EXPECT_EQ(m.s.Appels("GetVersionEx"), c.pontIndisponible ? 0 : 2) << c.texte;
        EXPECT_TRUE(m.iu.Appels.empty()) << c.texte;
    }
}

// Chaque valeur de dwPlatformId, et GetVersionEx en échec (absent).
TEST(VersionWindows, SelonLaPlateFormeRapportee) {
    struct {
        std::uint16_t version16;
        std::optional<InfoVersion> info;
        const char* texte;
        bool nouveauShell;
    } cas[] = {
        {0x0A03, InfoVersion{1, 30, 172, 0}, "Windows 3.10 + Win32s V1.30 (Build 172)", false},
        {0x5F03, InfoVersion{4, 10, 0x040A07CE, 1}, "Windows 95 V4.10 (Build 67766222)", true},
        {0x0A03, InfoVersion{3, 10, 511, 2}, "Windows NT V3.10 (Build 511)", false},
        {0x5F03, InfoVersion{5, 0, 2195, 2}, "Windows NT V5.0 (Build 2195)", true},
        // Mot haut de la version majeure ignoré, mot bas lu signé.
        {0x0A03, InfoVersion{0x0003FFFF, 0, 7, 2}, "Windows NT V-1.0 (Build 7)", true},
        // Plate-forme inconnue : le texte 16 bits garde la tête, et la
        // version 16 bits décide du shell.
        {0x0A03, InfoVersion{4, 0, 9, 3}, "Windows 3.10 V4.0 (Build 9)", false},
        {0x5F03, InfoVersion{4, 0, 9, 3}, "Windows 3.95 V4.0 (Build 9)", true},
        // GetVersionEx rend FALSE : la règle 16 bits.
        {0x0A03, std::nullopt, "Windows 3.10", false},
        {0x5F03, std::nullopt, "Windows 3.95", true},
    };
    for (const auto& c : cas) {
        MachinePont m(VersionSimulee::Windows95);
        m.s.Version = c.version16;
        m.s.InfoEx = c.info;
        m.Demarrer();
        ASSERT_FALSE(m.contexte.Pont32Indisponible);
        EXPECT_EQ(TexteVersionWindows(m.contexte), c.texte);
        EXPECT_EQ(NouveauShell(m.contexte), c.nouveauShell) << c.texte;
    }
}

TEST(VersionWindows, PontIndisponibleLaVersion16BitsSeule) {
    // Une fonction manque sous Windows 95 : tout le pont passe pour absent,
    // même si GetVersionEx, lui, a été trouvé.
    MachinePont m(VersionSimulee::Windows95);
    m.s.Exports["kernel32"].erase("GetDiskFreeSpaceA");
    m.Demarrer();
    EXPECT_GE(m.contexte.Pont32->IdGetVersionEx, 0);
    EXPECT_TRUE(m.contexte.Pont32Indisponible);
    EXPECT_EQ(TexteVersionWindows(m.contexte), "Windows 3.95");
    EXPECT_TRUE(NouveauShell(m.contexte));
    EXPECT_EQ(m.s.Appels("GetVersionEx"), 0);
    EXPECT_TRUE(m.iu.Appels.empty());

    // NT 3.51 vu sans pont : 3.10, donc l'ancien shell.
    MachinePont nt(VersionSimulee::NT351);
    nt.s.ServicesPont.erase("CALLPROC32W");
    nt.Demarrer();
    EXPECT_EQ(TexteVersionWindows(nt.contexte), "Windows 3.10");
    EXPECT_FALSE(NouveauShell(nt.contexte));
}

TEST(VersionWindows, HoteEtPontJamaisPrepare) {
    // Sur l'hôte, son nom et ses icônes de lancement priment, sans appel.
    MachinePont hote(VersionSimulee::NT40);
    hote.s.NomHote = "Linux 6.1.0-test";
    hote.s.Icones = true;
    hote.Demarrer();
    EXPECT_EQ(TexteVersionWindows(hote.contexte), "Linux 6.1.0-test");
    EXPECT_FALSE(NouveauShell(hote.contexte));
    EXPECT_EQ(hote.s.Appels("GetVersionEx"), 0);

    // Une couche essayée sans démarrage : la version 16 bits, sans question.
    MachinePont m(VersionSimulee::Windows95);
    EXPECT_EQ(TexteVersionWindows(m.contexte), "Windows 3.95");
    EXPECT_TRUE(NouveauShell(m.contexte));
    EXPECT_TRUE(m.iu.Appels.empty());
}
