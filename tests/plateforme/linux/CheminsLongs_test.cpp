// Sur la vraie machine Linux, un vrai Moniplex.ini : les chemins de 4095
// caractères (commande, image, source, archiveur) et les archiveurs par
// défaut, sans « .exe », passent par la sauvegarde et reviennent entiers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/Chargement.h"
#include "config/Etat.h"
#include "config/Sauvegarde.h"
#include "plateforme/linux/PlateformeLinux.h"
#include "support/InterfaceEnregistreuse.h"
#include "support/RepertoireTemporaire.h"

namespace {

TEST(CheminsLongs, SauvesEtRelusEntiers) {
    RepertoireTemporaire temporaire{"chemins-longs"};
    CheminsLinux c;
    c.RepertoireWindows = (temporaire / "config").string();
    c.RepertoireEtat = (temporaire / "etat").string();
    c.RepertoireDonnees = (temporaire / "donnees").string();
    c.RepertoireExecution = temporaire.Chemin().string();
    c.RepertoireExecutable = temporaire.Chemin().string();
    PlateformeLinux machine(c);
    InterfaceEnregistreuse iu;
    TEtat etat{machine, iu};
    ASSERT_EQ(machine.Usages().LongueurCheminMax, 4095u);

    ChargerConfiguration(etat);   // pas encore de fichier
    EXPECT_EQ(etat.Config.Lha, "lha");
    EXPECT_EQ(etat.Config.PkZip, "zip");

    std::string chemin;
    while (chemin.size() + 51 < 4090) chemin += "/" + std::string(50, 'r');
    chemin += "/" + std::string(4095 - chemin.size() - 6, 'd') + "/prog";
    ASSERT_EQ(chemin.size(), 4095u);
    auto icone = std::make_unique<TIcone>();
    AffecterTexte(*icone, ChampTexte::Nom, "Long");
    AffecterTexte(*icone, ChampTexte::Ligne, chemin, 4095);
    AffecterTexte(*icone, ChampTexte::FichierIcone, chemin, 4095);
    etat.Icones.push_back(std::move(icone));
    auto e = std::make_unique<TEvenement>();
    e->Type = GenreEvenement::Sauvegarde;
    e->Source = chemin;
    e->Destination = "/sauve/";
    etat.Evenement.push_back(std::move(e));
    etat.Config.Rar = chemin;
    SauverConfiguration(etat);

    ChargerConfiguration(etat);
    ASSERT_EQ(etat.Icones.size(), 1u);
    EXPECT_TRUE(etat.Icones[0]->Ligne == chemin);
    EXPECT_TRUE(etat.Icones[0]->FichierIcone == chemin);
    ASSERT_EQ(etat.Evenement.size(), 1u);
    EXPECT_TRUE(etat.Evenement[0]->Source == chemin);
    EXPECT_TRUE(etat.Config.Rar == chemin);
    EXPECT_EQ(etat.Config.Lha, "lha");   // écrit avec son défaut, relu tel quel
}

}   // namespace
