#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MachinePont.h"

namespace {
// Une machine Windows 95 dont le module « demo » exporte ces noms.
struct Demo : MachinePont {
    explicit Demo(std::set<std::string> noms = {}) {
        s.Exports["demo"] = std::move(noms);
        InitialiserPont32(contexte);
    }
    std::int32_t Declarer(const std::string& nom, const std::string& lettres,
                          const std::string& module = "demo") {
        return DeclarerFonction32(contexte, nom, module, lettres);
    }
    TFonction32 Entree(std::int32_t i) const { return contexte.Pont32->Entree(i); }
    std::string NomTrouve(std::int32_t i) const { return s.NomALAdresse(Entree(i).Adresse); }
};
}   // namespace

TEST(DeclarerFonction32, NomTelQuelDecoreOuAnsiEtMasques) {
    const std::string long121(121, 'L'), long122(122, 'M');
    Demo m({"Simple", "Double", "_Double@4", "_Deux@8", "TexteA", "TexteW", "_Trois@4",
            "_" + long121 + "@0", "_" + long122 + "@0", long122 + "A"});
    struct Cas {
        std::string nom, lettres, trouve;
        std::uint32_t pointeurs, fenetres;
    } cas[] = {
        {"Simple", "i", "Simple", 0, 0},
        {"Double", "p", "Double", 1, 0},             // le nom tel quel d'abord
        {"Deux", "pw", "_Deux@8", 2, 1},             // décoré de 4 x 2
        {"Texte", "wip", "TexteA", 1, 4},            // ANSI, pas Unicode
        {long121, "", "_" + long121 + "@0", 0, 0},   // assez court pour être décoré
        {long122, "", long122 + "A", 0, 0},          // trop long : ANSI seulement
    };
    std::int32_t attendu = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom.substr(0, 12));
        const std::int32_t id = m.Declarer(c.nom, c.lettres);
        ASSERT_EQ(id, attendu++);
        EXPECT_EQ(m.NomTrouve(id), c.trouve);
        EXPECT_EQ(m.Entree(id).MasquePointeurs, c.pointeurs);
        EXPECT_EQ(m.Entree(id).MasqueFenetres, c.fenetres);
        EXPECT_EQ(m.Entree(id).NombreArguments, c.lettres.size());
    }
    EXPECT_EQ(m.contexte.Pont32->Nombre, attendu);
    EXPECT_FALSE(m.contexte.Pont32Indisponible);
    // Une déclaration tient sa référence sur le module.
    EXPECT_EQ(m.s.ModulesCharges["demo"], attendu);

    // Décoré avec le nombre d'arguments de cette déclaration-là : « _Trois@4 »
    // ne répond pas à deux arguments.
    EXPECT_EQ(m.Declarer("Trois", "ii"), -3);
}

TEST(DeclarerFonction32, EchecsRendentMoinsUnMoinsNEtLePontResteIndisponible) {
    Demo m({"Simple"});
    struct Cas {
        std::string nom, lettres, module;
        std::int32_t resultat;
    } cas[] = {
        {"Simple", "ppx", "demo", -4},   // lettre inconnue
        {"Simple", std::string(33, 'i'), "demo", -34},
        {"Absente", "ii", "demo", -3},
        {"Simple", "i", "inconnu", -2},   // module introuvable
    };
    for (const Cas& c : cas) {
        Demo essai({"Simple"});
        EXPECT_EQ(essai.Declarer(c.nom, c.lettres, c.module), c.resultat) << c.lettres;
        EXPECT_TRUE(essai.contexte.Pont32Indisponible);
        EXPECT_EQ(essai.contexte.Pont32->Nombre, 0);
        // Le module chargé pour une recherche vaine est libéré.
        EXPECT_EQ(essai.s.ModulesCharges["demo"], 0);
    }

    // Un échec vaut pour toute la suite, même après des déclarations réussies.
    EXPECT_EQ(m.Declarer("Simple", "i"), 0);
    EXPECT_EQ(m.Declarer("Simple", "ppx"), -4);
    EXPECT_EQ(m.Declarer("Simple", std::string(32, 'p')), 1);   // 32 : la limite
    EXPECT_EQ(m.Entree(1).MasquePointeurs, 0xFFFFFFFFu);
    EXPECT_TRUE(m.contexte.Pont32Indisponible);
}

TEST(DeclarerFonction32, LePontDemarreUneFoisQuandSesCinqServicesSontLa) {
    // L'un des cinq manque : la déclaration échoue, rien ne reste chargé.
    const char* manques[] = {"CALLPROC32W", "FREELIBRARY32W", "LOADLIBRARYEX32W",
                             "GETPROCADDRESS32W", "GetLastError"};
    for (const char* manque : manques) {
        Demo m({"Simple"});
        m.s.ServicesPont.erase(manque);
        m.s.Exports["kernel32"].erase(manque);
        EXPECT_EQ(m.Declarer("Simple", "i"), -2) << manque;
        EXPECT_TRUE(m.contexte.Pont32Indisponible);
        EXPECT_FALSE(m.contexte.Pont32->Demarre);
        EXPECT_EQ(m.s.ChargementsKernel, m.s.LiberationsKernel) << manque;
        EXPECT_EQ(m.s.ModulesCharges["kernel32"], 0) << manque;
    }

    Demo m({"Simple"});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.Declarer("Simple", "i"), i);
    EXPECT_EQ(m.s.ChargementsKernel, 1);
    EXPECT_EQ(m.s.LiberationsKernel, 1);
    // kernel32 chargé pour y trouver GetLastError, puis rendu.
    EXPECT_EQ(m.s.ModulesCharges["kernel32"], 0);
}

TEST(DeclarerFonction32, SousWindows31ToutEchoueSansBruit) {
    MachinePont m(VersionSimulee::Windows310);
    m.Demarrer();
    EXPECT_TRUE(m.contexte.Pont32Indisponible);
    EXPECT_EQ(m.contexte.Pont32->Nombre, 0);
    EXPECT_EQ(m.contexte.Pont32->IdGetVersionEx, -2);
    EXPECT_EQ(m.contexte.Pont32->IdGetDiskFreeSpace, -6);
    // Chaque déclaration a tenté le démarrage, et n'a rien montré.
    EXPECT_EQ(m.s.ChargementsKernel, 4);
    EXPECT_TRUE(m.iu.Appels.empty());
}

TEST(TableFonctions32, DixEntreesPuisDixDePlusOuLEchecFauteDeMemoire) {
    Demo m({"F"});
    for (int i = 0; i < 10; ++i) ASSERT_EQ(m.Declarer("F", "i"), i);
    EXPECT_EQ(m.contexte.Pont32->Capacite, 10);
    EXPECT_EQ(m.s.OctetsGlobaux(), 200u);
    const TFonction32 premiere = m.Entree(0);

    EXPECT_EQ(m.Declarer("F", "pi"), 10);
    EXPECT_EQ(m.contexte.Pont32->Capacite, 20);
    EXPECT_EQ(m.s.OctetsGlobaux(), 400u);
    EXPECT_EQ(m.s.BlocsGlobaux(), 1u);
    // Le bloc a déménagé : les entrées d'avant l'ont suivi.
    EXPECT_EQ(m.Entree(0).Adresse, premiere.Adresse);
    EXPECT_EQ(m.Entree(0).Module, premiere.Module);
    EXPECT_EQ(m.Entree(10).MasquePointeurs, 2u);
    EXPECT_FALSE(m.contexte.Pont32Indisponible);

    // La mémoire pour dix de plus ne peut être obtenue : la onzième échoue.
    Demo serree({"F"});
    serree.s.LimiteMemoireGlobale = 200;
    for (int i = 0; i < 10; ++i) ASSERT_EQ(serree.Declarer("F", "i"), i);
    EXPECT_EQ(serree.Declarer("F", "pi"), -3);
    EXPECT_TRUE(serree.contexte.Pont32Indisponible);
    EXPECT_EQ(serree.contexte.Pont32->Capacite, 10);
    EXPECT_EQ(serree.contexte.Pont32->Nombre, 10);
    EXPECT_EQ(serree.Entree(9).Adresse, premiere.Adresse);

    Demo vide({"F"});
    vide.s.LimiteMemoireGlobale = 199;
    EXPECT_EQ(vide.Declarer("F", "i"), -2);
    EXPECT_EQ(vide.s.BlocsGlobaux(), 0u);
}

TEST(AppelerFonction32, TransmetArgumentsMasqueEtResultat) {
    MachinePont m;
    m.p.disquesSimules.DisqueDur('D', 3 * 4096, 10 * 4096);
    m.Demarrer();
    std::uint32_t spc = 0, bps = 0, libres = 0, total = 0;
    EXPECT_EQ(GetDiskFreeSpace(m.contexte, "D:\\", &spc, &bps, &libres, &total), 1u);
    EXPECT_EQ(spc * bps, 4096u);
    EXPECT_EQ(libres, 3u);
    EXPECT_EQ(total, 10u);
    ASSERT_EQ(m.s.Appels32.size(), 1u);
    EXPECT_EQ(m.s.Appels32[0].Nom, "GetDiskFreeSpaceA");
    EXPECT_EQ(m.s.Appels32[0].MasquePointeurs, 0x1Fu);
    EXPECT_EQ(m.s.Appels32[0].Arguments[3], reinterpret_cast<Argument32>(&libres));
    // Unité absente : FALSE, comme la vraie fonction.
    EXPECT_EQ(GetDiskFreeSpace(m.contexte, "Q:\\", &spc, &bps, &libres, &total), 0u);
    EXPECT_TRUE(m.iu.Appels.empty());
}

TEST(AppelerFonction32, QuestionCall32OuiRendZeroNonTermineAvecLeCode1) {
    for (int bouton : {Bouton::Oui, Bouton::Non}) {
        Demo m({"F"});
        ASSERT_EQ(m.Declarer("F", "i"), 0);
        const std::int32_t rate = m.Declarer("F", "iix");
        ASSERT_EQ(rate, -4);
        m.iu.Reponses = {bouton};
        EXPECT_EQ(AppelerFonction32(m.contexte, {1, 2, 3}, rate), 0u);

        ASSERT_EQ(m.iu.Appels.size(), 1u);
        EXPECT_EQ(m.iu.Appels[0].Texte, "Error calling 32 bit function, continue?");
        EXPECT_EQ(m.iu.Appels[0].Titre, "Call32");
        EXPECT_EQ(m.iu.Appels[0].Drapeaux, Boite::OuiNon | Boite::IconeQuestion);
        EXPECT_TRUE(m.p.sonsSimules.Joues.empty());
        EXPECT_TRUE(m.s.Appels32.empty());
        if (bouton == Bouton::Oui) {
            EXPECT_TRUE(m.s.Fins.empty());
            EXPECT_EQ(m.s.ModulesCharges["demo"], 1);
        } else {
            EXPECT_EQ(m.s.Fins, std::vector<int>{1});
            // La fin passe par la libération du pont, comme toute sortie.
            EXPECT_EQ(m.s.ModulesCharges["demo"], 0);
        }
    }

    // Après la libération, un identifiant d'hier n'est plus dans la table.
    MachinePont m;
    m.Demarrer();
    LibererPont32(m.contexte);
    OSVERSIONINFO info{};
    info.dwOSVersionInfoSize = sizeof info;
    EXPECT_EQ(GetVersionEx(m.contexte, &info), 0u);
    EXPECT_EQ(m.iu.TextesBoites(),
              std::vector<std::string>{"Error calling 32 bit function, continue?"});
    EXPECT_TRUE(m.s.Appels32.empty());
}

TEST(AppelerFonction32, DescripteurDeFenetreConvertiEtCaptureRendue) {
    constexpr std::uint16_t Cible = 0x0042, Autre = 0x0077;
    struct Cas {
        std::uint16_t captureAvant;
        Argument32 argument, passe;
        int appelsGetCapture;
    } cas[] = {
        {Autre, Cible, 0x00010042, 1},
        {0, Cible, 0x00010042, 1},            // personne n'avait la capture : relâchée
        {Autre, 0, 0, 0},                     // 0 reste 0
        {Autre, 0x0099, 0x0099, 0},           // pas une fenêtre
        {Autre, 0x00010042, 0x00010042, 0},   // mot haut non nul : déjà 32 bits
    };
    for (const Cas& c : cas) {
        Demo m({"Peindre"});
        m.s.Fenetres = {{Cible, 0x00010042}, {Autre, 0x00020077}};
        m.s.Capture = c.captureAvant;
        const std::int32_t id = m.Declarer("Peindre", "iw", "demo");
        ASSERT_GE(id, 0);
        AppelerFonction32(m.contexte, {Cible, c.argument}, id);
        ASSERT_FALSE(m.s.Appels32.empty());
        const Appel32& peindre = m.s.Appels32.back();
        EXPECT_EQ(peindre.Nom, "Peindre");
        // L'argument « i » n'est jamais converti, même s'il nomme une fenêtre.
        EXPECT_EQ(peindre.Arguments, (std::vector<Argument32>{Cible, c.passe})) << c.argument;
        EXPECT_EQ(m.s.Appels("GetCapture"), c.appelsGetCapture) << c.argument;
        EXPECT_EQ(m.s.Capture, c.captureAvant) << c.argument;
    }

    // GetCapture absent de user32 : l'argument passe tel quel, et on ne le
    // cherche qu'une fois.
    Demo m({"Peindre"});
    m.s.Fenetres = {{Cible, 0x00010042}};
    m.s.Exports["user32"].clear();
    const std::int32_t id = m.Declarer("Peindre", "w");
    for (int i = 0; i < 2; ++i) AppelerFonction32(m.contexte, {Cible}, id);
    EXPECT_EQ(m.s.Appels32.back().Arguments, std::vector<Argument32>{Cible});
    EXPECT_EQ(m.s.Liberations, (std::vector<std::string>{"kernel32", "user32"}));
    EXPECT_EQ(m.s.Capture, 0);
}

TEST(LibererPont32, ModulesRendusDeLaDerniereEntreeALaPremiere) {
    Demo m({"A"});
    m.s.Exports["gdi32"] = {"B"};
    m.s.Exports["user32"].insert("C");
    ASSERT_EQ(m.Declarer("A", "i"), 0);
    ASSERT_EQ(m.Declarer("B", "i", "gdi32"), 1);
    ASSERT_EQ(m.Declarer("C", "i", "user32"), 2);
    ASSERT_EQ(m.Declarer("GetLastError", "", "kernel32"), 3);
    m.s.Liberations.clear();

    LibererPont32(m.contexte);
    EXPECT_EQ(m.s.Liberations, (std::vector<std::string>{"kernel32", "user32", "gdi32", "demo"}));
    for (const auto& [module, references] : m.s.ModulesCharges) EXPECT_EQ(references, 0) << module;
    EXPECT_EQ(m.s.BlocsGlobaux(), 0u);
    EXPECT_EQ(m.contexte.Pont32->Nombre, 0);
    EXPECT_EQ(m.contexte.Pont32->Capacite, 0);

    // Une seconde fois : plus rien à rendre.
    LibererPont32(m.contexte);
    EXPECT_EQ(m.s.Liberations.size(), 4u);

    // Après les quatre déclarations du démarrage : quatre fois kernel32.
    MachinePont nt(VersionSimulee::NT40);
    nt.Demarrer();
    nt.s.Liberations.clear();
    LibererPont32(nt.contexte);
    EXPECT_EQ(nt.s.Liberations, std::vector<std::string>(4, "kernel32"));
}
