#include <gtest/gtest.h>

#include <sstream>

#include "app/Demarrage.h"
#include "config/Etat.h"
#include "pont/Pont32.h"
#include "socle/Textes.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "support/InterfaceEnregistreuse.h"

namespace {
struct Machine {
    explicit Machine(VersionSimulee v = VersionSimulee::Windows310) {
        p.systemeSimule.Choisir(v);
    }
    PlateformeSimulee p;
    InterfaceEnregistreuse iu;
    TEtat etat{p, iu};
};
}  // namespace

TEST(TexteAPropos, LignesSepareesParUnRetourChariotSeul) {
    Credits c{"Moniplex", "", std::string(61, 'x'), "moniplex.example"};
    std::string t = ComposerTexteAPropos(c, "Windows 3.10");
    EXPECT_EQ(t, "\r- Compilé pour Windows 16/32 bits le 23 Novembre 1996\r- Système : Windows 3.10\r" +
                     std::string(60, 'x') + "\r- Download gratuit sur moniplex.example");
    EXPECT_EQ(t.find('\n'), std::string::npos);
}

TEST(TexteAPropos, CreditsALeurLargeurPuisTexteA255) {
    Credits c{"M", std::string(45, 'a'), "é" + std::string(70, 'b'), std::string(50, 'c')};
    std::string t = ComposerTexteAPropos(c, "V");
    EXPECT_EQ(t.rfind(std::string(40, 'a') + "\r", 0), 0u);
    EXPECT_NE(t.find("\ré" + std::string(59, 'b') + "\r"), std::string::npos);
    EXPECT_NE(t.find("sur " + std::string(40, 'c')), std::string::npos);
    EXPECT_EQ(t.find(std::string(41, 'c')), std::string::npos);

    std::string longue = ComposerTexteAPropos(c, std::string(300, 'v'));
    EXPECT_EQ(LongueurTexte(longue), 255u);
}

TEST(Credits, IntactsEtBrouilles) {
    Credits c;
    ASSERT_TRUE(LireCredits(c));
    EXPECT_EQ(c.Credit1, "Moniplex");
    EXPECT_LE(LongueurTexte(c.Credit2), 40u);
    EXPECT_LE(LongueurTexte(c.Credit3), 60u);
    EXPECT_EQ(c.Credit4, "moniplex.example");

    std::string range = BrouillerCredit("moniplex.example");
    EXPECT_EQ(range.find("moniplex"), std::string::npos);
    std::uint32_t empreinte = EmpreinteCredit("moniplex.example");
    EXPECT_EQ(DesembrouillerCredit(range, empreinte), "moniplex.example");
    range[3] = static_cast<char>(range[3] ^ 1);
    EXPECT_EQ(DesembrouillerCredit(range, empreinte), std::nullopt);
}

TEST(Demarrer, DeuxiemeInstanceMontreLeMessageEtSArrete) {
    Machine m;
    m.p.instanceSimulee.AutreInstanceLancee = true;
    EXPECT_EQ(Demarrer(m.etat), IssueDemarrage::DejaLance);
    ASSERT_EQ(m.iu.Appels.size(), 1u);
    const AppelIU& a = m.iu.Appels[0];
    EXPECT_EQ(a.Genre, GenreAppel::BoiteMessage);
    EXPECT_EQ(a.Texte, "Moniplex est déjà lancé.");
    EXPECT_EQ(a.Titre, "Duplication impossible");
    EXPECT_EQ(a.Drapeaux, Boite::OK | Boite::IconeExclamation);
    EXPECT_TRUE(m.p.sonsSimules.Joues.empty());
    EXPECT_TRUE(m.etat.TexteAPropos.empty());
}

TEST(Demarrer, VerrouInutilisableRefuseDeDemarrerSansBoite) {
    Machine m;
    m.p.instanceSimulee.VerrouImpossible = "le répertoire « /tmp/moniplex-1000 » appartient à un autre utilisateur";
    std::ostringstream erreurs;
    const IssueDemarrage issue = Demarrer(m.etat, erreurs);
    EXPECT_EQ(issue, IssueDemarrage::VerrouImpossible);
    EXPECT_NE(CodeSortie(issue), 0);
    EXPECT_EQ(erreurs.str(), "Moniplex ne peut pas démarrer : le répertoire « /tmp/moniplex-1000 » "
                             "appartient à un autre utilisateur.\n");
    EXPECT_TRUE(m.iu.Appels.empty());
    EXPECT_TRUE(m.etat.TexteAPropos.empty());
    EXPECT_EQ(CodeSortie(IssueDemarrage::DejaLance), 0);
    EXPECT_EQ(CodeSortie(IssueDemarrage::CreditsAlteres), 0);
}

TEST(Demarrer, PremiereInstanceComposeLesTextes) {
    Machine m(VersionSimulee::NT40);
    EXPECT_EQ(Demarrer(m.etat), IssueDemarrage::Continuer);
    EXPECT_TRUE(m.iu.Appels.empty());
    EXPECT_EQ(m.etat.TitreProgramme, "Moniplex");
    EXPECT_FALSE(m.etat.Pont32Indisponible);
    EXPECT_NE(m.etat.TexteAPropos.find("\r- Système : Windows NT V4.0 (Build 1381)\r"),
              std::string::npos);
}

TEST(VersionWindows, SelonLeSysteme) {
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
        Machine m(c.version);
        InitialiserPont32(m.etat);
        PreparerFonctions32(m.etat);
        EXPECT_EQ(m.etat.Pont32Indisponible, c.pontIndisponible) << c.texte;
        EXPECT_EQ(TexteVersionWindows(m.etat), c.texte);
        EXPECT_EQ(NouveauShell(m.etat), c.nouveauShell) << c.texte;
    }
}

TEST(VersionWindows, Win32sHoteEtEchecDeGetVersionEx) {
    Machine m(VersionSimulee::Windows310);
    m.p.systemeSimule.Pont = true;
    m.p.systemeSimule.Exports = {{"kernel32", {"GetLastError", "GetVersionExA", "GlobalMemoryStatus",
                                               "GetDriveTypeA", "GetDiskFreeSpaceA"}}};
    m.p.systemeSimule.InfoEx = InfoVersion{1, 30, 172, 0};
    PreparerFonctions32(m.etat);
    EXPECT_EQ(TexteVersionWindows(m.etat), "Windows 3.10 + Win32s V1.30 (Build 172)");
    EXPECT_FALSE(NouveauShell(m.etat));

    // GetVersionEx en échec : la règle 16 bits (3.95 : nouveau shell).
    m.p.systemeSimule.InfoEx.reset();
    m.p.systemeSimule.Version = 0x5F03;
    EXPECT_EQ(TexteVersionWindows(m.etat), "Windows 3.95");
    EXPECT_TRUE(NouveauShell(m.etat));

    // Sur l'hôte, son nom et ses icônes de lancement priment.
    m.p.systemeSimule.NomHote = "Linux 6.1.0-test";
    m.p.systemeSimule.Icones = true;
    EXPECT_EQ(TexteVersionWindows(m.etat), "Linux 6.1.0-test");
    EXPECT_FALSE(NouveauShell(m.etat));
}

TEST(Pont32, DeclarationsEtNomsExportes) {
    Machine m(VersionSimulee::Windows95);
    m.p.systemeSimule.Exports["demo"] = {"_Deux@8", "TexteA", "Simple"};
    TablePont32 t;
    EXPECT_EQ(DeclarerFonction32(m.etat, t, "Simple", "demo", "i"), 0);
    EXPECT_EQ(DeclarerFonction32(m.etat, t, "Deux", "demo", "pw"), 1);
    EXPECT_EQ(t.Fonctions[1].NomTrouve, "_Deux@8");
    EXPECT_EQ(t.Fonctions[1].MasquePointeurs, 2u);
    EXPECT_EQ(t.Fonctions[1].MasqueFenetres, 1u);
    EXPECT_EQ(DeclarerFonction32(m.etat, t, "Texte", "demo", "p"), 2);
    EXPECT_EQ(t.Fonctions[2].NomTrouve, "TexteA");
    EXPECT_FALSE(m.etat.Pont32Indisponible);

    // Lettre inconnue : échec, et le pont reste indisponible ensuite.
    EXPECT_EQ(DeclarerFonction32(m.etat, t, "Simple", "demo", "ppx"), -4);
    EXPECT_TRUE(m.etat.Pont32Indisponible);
    EXPECT_EQ(DeclarerFonction32(m.etat, t, "Simple", "demo", "i"), 3);
    EXPECT_TRUE(m.etat.Pont32Indisponible);
    EXPECT_EQ(DeclarerFonction32(m.etat, t, "Absente", "demo", "ii"), -3);
    EXPECT_EQ(DeclarerFonction32(m.etat, t, "Simple", "demo", std::string(33, 'i')), -34);
}

TEST(Pont32, SansServicesToutesLesDeclarationsEchouent) {
    Machine m(VersionSimulee::Windows310);
    TablePont32 t;
    EXPECT_EQ(DeclarerFonction32(m.etat, t, "GetDiskFreeSpace", "kernel32", "ppppp"), -6);
    EXPECT_TRUE(m.etat.Pont32Indisponible);
    EXPECT_TRUE(t.Fonctions.empty());
}
