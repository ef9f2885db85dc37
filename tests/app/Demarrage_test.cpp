/*
 * Checks the start-up sequence and the texts it prepares, on a simulated machine with an interface
 * that records calls instead of showing windows. The first tests compose the about text,
 * compilation date and credits directly from fixed inputs, and compare exact lengths and line
 * separators. The later ones run Demarrer on a whole TEtat, then read the outcome in three places:
 * the returned issue, the calls recorded by the interface and the fields left in the state.
 * Simulated faults, such as a second instance or an unusable lock, must be set before Demarrer is
 * called. The last test goes on to a disk probe, because the decision taken about the bridge at
 * start-up changes how free space is asked for.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/Demarrage.h"
#include "config/Etat.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "pont/Pont32.h"
#include "probes/Disques.h"
#include "socle/Textes.h"
#include "support/InterfaceEnregistreuse.h"

namespace {
// The order of the members matters: p and iu come before etat, which is built from both and so
// needs them constructed first. The Windows version is chosen in the constructor body, after etat
// exists but before a test can call Demarrer.
struct Machine {
    explicit Machine(VersionSimulee v = VersionSimulee::Windows310) { p.systemeSimule.Choisir(v); }
    PlateformeSimulee p;
    InterfaceEnregistreuse iu;
    TEtat etat{p, iu};
};
}   // namespace

TEST(TexteAPropos, LignesSepareesParUnRetourChariotSeul) {
    // An empty second credit still leaves its line, hence the leading "\r" in the expected text,
    // and the third credit of 61 characters comes out with 60.
    Credits c{"Moniplex", "", std::string(61, 'x'), "moniplex.example"};
    std::string t = ComposerTexteAPropos(c, "Windows 3.10");
    EXPECT_EQ(
        t, "\r- Compilé pour Windows 16/32 bits le 23 Novembre 1996\r- Système : Windows 3.10\r" +
               std::string(60, 'x') + "\r- Download gratuit sur moniplex.example");
    EXPECT_EQ(t.find('\n'), std::string::npos);
}

TEST(TexteAPropos, CreditsALeurLargeurPuisTexteA255) {
    Credits c{"M", std::string(45, 'a'), "é" + std::string(70, 'b'), std::string(50, 'c')};
    std::string t = ComposerTexteAPropos(c, "V");
    // rfind with position 0 is a prefix test: the 45 letters must be cut to 40 and followed at
    // once by the separator.
    EXPECT_EQ(t.rfind(std::string(40, 'a') + "\r", 0), 0u);
    // The limit counts characters, not bytes: "é" takes two bytes in UTF-8 but counts for one, so
    // 59 "b" follow it to make 60.
    EXPECT_NE(t.find("\ré" + std::string(59, 'b') + "\r"), std::string::npos);
    EXPECT_NE(t.find("sur " + std::string(40, 'c')), std::string::npos);
    EXPECT_EQ(t.find(std::string(41, 'c')), std::string::npos);

    // A system name of 300 characters pushes the whole text over its limit. LongueurTexte does the
    // counting because size() would count the accented letters of the fixed wording twice.
    std::string longue = ComposerTexteAPropos(c, std::string(300, 'v'));
    EXPECT_EQ(LongueurTexte(longue), 255u);
}

TEST(TexteAPropos, DateDeCompilationEnFrancais) {
    // The compiler pads a one-digit day with a space, as in "Jan  2 2027", so the conversion has
    // to drop that padding as well as translate the month.
    const std::pair<const char*, const char*> cas[] = {
        {"Jan  2 2027", "2 janvier 2027"},   {"Aug 15 1996", "15 août 1996"},
        {"Dec 31 2030", "31 décembre 2030"}, {"Feb 29 2028", "29 février 2028"},
        {"???  1 2027", "???  1 2027"},   // forme inconnue : telle quelle
    };
    for (const auto& [date, attendu] : cas) EXPECT_EQ(DateCompilationFrancaise(date), attendu);
    // The real compilation date changes with each build, so no fixed text can be expected. A
    // capital letter would betray an English month left untranslated, since the French names are
    // in lower case.
    EXPECT_EQ(DateCompilationFrancaise(__DATE__).find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
              std::string::npos);
}

TEST(TexteAPropos, BureauLinuxSansWindowsNiTelechargement) {
    Credits c{"Moniplex", "Moniplex 9.1, tableau de bord", "- Écrit par nous", "exemple.org"};
    EXPECT_EQ(ComposerTexteAProposLinux(c, "Linux 6.1.0-27-amd64", "2 janvier 2027"),
              "Moniplex 9.1, tableau de bord\r- Compilé le 2 janvier 2027\r- Système : Linux "
              "6.1.0-27-amd64\r- Écrit par nous\r- Logiciel libre sous licence GNU GPL, version "
              "3 ou ultérieure.\r- exemple.org");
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
    // The fingerprint is taken from the plain text, not from the scrambled one, so it can confirm
    // the result of unscrambling.
    std::uint32_t empreinte = EmpreinteCredit("moniplex.example");
    EXPECT_EQ(DesembrouillerCredit(range, empreinte), "moniplex.example");
    // Flipping the lowest bit of one byte keeps the length unchanged; even so small a change must
    // give no text at all rather than a slightly wrong one.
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
    // Neither a sound nor an about text: Demarrer has to return before it reaches those steps.
    EXPECT_TRUE(m.p.sonsSimules.Joues.empty());
    EXPECT_TRUE(m.etat.TexteAPropos.empty());
}

TEST(Demarrer, VerrouInutilisableRefuseDeDemarrerEtLeDitDansUneBoite) {
    Machine m;
    m.p.instanceSimulee.VerrouImpossible =
        "le répertoire « /tmp/moniplex-1000 » appartient à un autre utilisateur";
    std::ostringstream erreurs;
    const IssueDemarrage issue = Demarrer(m.etat, erreurs);
    EXPECT_EQ(issue, IssueDemarrage::VerrouImpossible);
    // Of the three refusals checked here, the lock failure alone gives a non-zero exit code; a
    // second instance and altered credits end with 0.
    EXPECT_NE(CodeSortie(issue), 0);
    EXPECT_EQ(erreurs.str(),
              "Moniplex ne peut pas démarrer : le répertoire « /tmp/moniplex-1000 » "
              "appartient à un autre utilisateur.\n");
    // Lancé depuis le menu du bureau, la sortie d'erreur ne se voit pas.
    ASSERT_EQ(m.iu.Appels.size(), 1u);
    EXPECT_EQ(m.iu.Appels[0].Genre, GenreAppel::BoiteMessage);
    EXPECT_EQ(m.iu.Appels[0].Texte,
              "Moniplex ne peut pas démarrer : le répertoire « /tmp/moniplex-1000 » "
              "appartient à un autre utilisateur.");
    EXPECT_EQ(m.iu.Appels[0].Titre, "Démarrage impossible");
    EXPECT_EQ(m.iu.Appels[0].Drapeaux, Boite::OK | Boite::IconeArret);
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

// Le pont est préparé avant le test d'instance, qu'il y ait ou non des
// fonctions 32 bits ; les sondes des disques suivent sa décision.
TEST(Demarrer, PreparerLePontAvantLInstanceEtSaDecisionGuideLesDisques) {
    struct {
        VersionSimulee version;
        bool pontIndisponible;
        bool nouveauShell;
        std::size_t sondesTaille;   // GetDiskFreeSpace en échec puis 36h, ou 36h seule
    } cas[] = {
        {VersionSimulee::Windows310, true, false, 1},
        {VersionSimulee::Windows95, false, true, 2},
        {VersionSimulee::NT351, false, false, 2},
        {VersionSimulee::NT40, false, true, 2},
    };
    for (const auto& c : cas) {
        Machine m(c.version);
        // The second instance makes Demarrer stop early. If the bridge were prepared after that
        // check, Pont32 would still be empty below.
        m.p.instanceSimulee.AutreInstanceLancee = true;
        EXPECT_EQ(Demarrer(m.etat), IssueDemarrage::DejaLance);
        ASSERT_TRUE(m.etat.Pont32);
        EXPECT_EQ(m.etat.Pont32->Nombre, c.pontIndisponible ? 0 : 4);
        EXPECT_EQ(m.etat.Pont32Indisponible, c.pontIndisponible);
        EXPECT_EQ(NouveauShell(m.etat), c.nouveauShell);
        // Seule la boîte « déjà lancé » : les échecs du pont sont muets.
        EXPECT_EQ(m.iu.Nombre(GenreAppel::BoiteMessage), 1);

        // With GetDiskFreeSpace failing on C, a machine with the bridge makes two probes, the
        // failed call and then 36h, while Windows 3.10 goes straight to 36h and makes one. Both
        // paths must find the same 50 MB.
        m.p.disquesSimules.Unite('C').EchecGetDiskFreeSpace = true;
        // Forgets earlier probes, so that the size checked below counts those of this one
        // EspaceLibre call.
        m.p.disquesSimules.LecteursSondes.clear();
        EXPECT_EQ(EspaceLibre(m.p.Disques(), !m.etat.Pont32Indisponible, 3), 50LL * 1024 * 1024);
        EXPECT_EQ(m.p.disquesSimules.LecteursSondes.size(), c.sondesTaille);
    }
}
