// Les clés que la sauvegarde écrit et celles que le chargement lit : mêmes
// noms, mêmes sections, et chacun dans son ordre.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/Chargement.h"
#include "config/ClesConfig.h"
#include "config/Etat.h"
#include "config/Profil.h"
#include "config/Sauvegarde.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "support/InterfaceEnregistreuse.h"
#include "support/ReglagesEloignes.h"

namespace {

// Note chaque lecture et chaque écriture de Moniplex.ini, « Section/Clé »
// (« Section/* » : la section supprimée), puis passe au vrai service.
class ProfilsEspions : public IProfils {
public:
    // Keeps only a reference, so the service passed in must outlive this object.
    explicit ProfilsEspions(IProfils& vrai) : vrai_(vrai) {}
    // Entries stand in call order, repeats included, and are never cleared here; the order test
    // compares them whole.
    std::vector<std::string> Lues, Ecrites;

    std::string GetPrivateProfileString(const std::string& section, const std::string& cle,
                                        const std::string& defaut, std::size_t taille,
                                        const std::string& fichier) override {
        // Noted before the call is passed on, so a read that falls back on the default still
        // counts. Files other than FichierConfiguration go through unrecorded.
        if (fichier == FichierConfiguration) Lues.push_back(section + "/" + cle);
        return vrai_.GetPrivateProfileString(section, cle, defaut, taille, fichier);
    }
    bool WritePrivateProfileString(const std::string& section,
                                   const std::optional<std::string>& cle,
                                   const std::optional<std::string>& valeur,
                                   const std::string& fichier) override {
        if (fichier == FichierConfiguration) Ecrites.push_back(section + "/" + cle.value_or("*"));
        return vrai_.WritePrivateProfileString(section, cle, valeur, fichier);
    }
    std::uint32_t GetPrivateProfileInt(const std::string& section, const std::string& cle,
                                       std::int32_t defaut, const std::string& fichier) override {
        // Passed on without a trace: a key read through this call would be missing from Lues, and
        // the order test would no longer find it there.
        return vrai_.GetPrivateProfileInt(section, cle, defaut, fichier);
    }
    std::uint32_t GetProfileInt(const std::string& section, const std::string& cle,
                                std::int32_t defaut) override {
        return vrai_.GetProfileInt(section, cle, defaut);
    }
    // Batch limits leave no mark in Ecrites, which shows the order of the writes but not how they
    // are grouped.
    void DebuterLot() override { vrai_.DebuterLot(); }
    bool TerminerLot() override { return vrai_.TerminerLot(); }
    std::optional<EchecProfil> DerniereErreur() const override { return vrai_.DerniereErreur(); }

private:
    IProfils& vrai_;
};

class MachineEspionnee : public PlateformeSimulee {
public:
    // Members are built before the constructor body runs, so espion already exists when it is
    // plugged in.
    MachineEspionnee() { Brancher(profils_, espion); }
    ProfilsEspions espion{profilsSimules};
};

// Chaque réglage loin de son défaut ; une alerte sans unité lue (système)
// et une de disque, une icône, un événement de chaque genre.
void Remplir(TEtat& e) {
    EloignerReglages(e.Config, e.Fonte);
    AppliquerListeDisques(e.Config, e.LignesDisques, "D,E");

    // Becomes Avertissement_0. Its unit is written but not read back, which is why the expected
    // reads stop at Seuil while the expected writes go on to Unité.
    e.Avertissement.push_back(std::make_unique<TAvertissement>(
        TAvertissement{GenreAlerte::Systeme, 20, UniteAlerte::Pourcent, "C", 0}));
    // Becomes Avertissement_1, the case that uses all four alert keys in both directions.
    e.Avertissement.push_back(std::make_unique<TAvertissement>(
        TAvertissement{GenreAlerte::Disque, 5, UniteAlerte::Ko, "D", 0}));

    auto i = std::make_unique<TIcone>();
    for (ChampTexte champ : {ChampTexte::Nom, ChampTexte::Ligne, ChampTexte::Param, ChampTexte::Rep,
                             ChampTexte::FichierIcone})
        AffecterTexte(*i, champ, "x");
    i->X = 1;
    i->Y = 2;
    e.Icones.push_back(std::move(i));

    // The order here sets the section numbers in the expected lists: Message gives Evenement_0,
    // Tache Evenement_1, Sauvegarde Evenement_2 and Aucun Evenement_3.
    for (GenreEvenement genre : {GenreEvenement::Message, GenreEvenement::Tache,
                                 GenreEvenement::Sauvegarde, GenreEvenement::Aucun}) {
        auto v = std::make_unique<TEvenement>();
        // Every event receives the fields of all the kinds, so the type alone decides which keys
        // reach the file: Evenement_0 also has a source and a destination, yet only Message is
        // expected there.
        v->Type = genre;
        v->Jour = JourEvenement::Mardi;
        v->Mois = MoisEvenement::Avril;
        v->Heure = "10:00";
        v->Message = "m";
        for (ChampTexte champ :
             {ChampTexte::Nom, ChampTexte::Ligne, ChampTexte::Param, ChampTexte::Rep})
            AffecterTexte(*v, champ, "t");
        v->ModeLancement = 1;
        v->Source = "s";
        v->Destination = "d";
        v->Attributs = 7;
        v->Totale = true;
        v->Compresseur = 2;
        e.Evenement.push_back(std::move(v));
    }
}

// Prefixes each key with its section and keeps the order: "Fonte" with Nom and Style gives
// "Fonte/Nom", "Fonte/Style".
std::vector<std::string> Dans(const std::string& section, const std::vector<std::string>& cles) {
    std::vector<std::string> r;
    for (const auto& c : cles) r.push_back(section + "/" + c);
    return r;
}

// Joins the pieces end to end without sorting or removing repeats, since the result is compared
// element by element with the log.
std::vector<std::string> Bout(std::vector<std::vector<std::string>> morceaux) {
    std::vector<std::string> r;
    for (auto& m : morceaux) r.insert(r.end(), m.begin(), m.end());
    return r;
}

// This list and the three after it serve both the expected reads and the expected writes, so
// reordering one moves both. Groups whose order differs between the two, such as Fonte, are
// spelled out in the test.
const std::vector<std::string> Drapeaux = {
    "Date",     "Heure",       "Sys",         "Gdi",        "User",
    "Mem",      "MemPhysique", "TotalDisque", "JaugeMem",   "JaugeMemPhysique",
    "JaugeSys", "JaugeGdi",    "JaugeUser",   "JaugeDisque"};
const std::vector<std::string> Couleurs = {"Couleur61To100",    "Couleur41To60",
                                           "Couleur21To40",     "Couleur0To20",
                                           "CouleurInférieure", "CouleurSupérieure"};
const std::vector<std::string> Modes = {"ModeAffichageMémoire", "ModeRafraichissementHorloge",
                                        "ModeMoniplex"};
const std::vector<std::string> Compresseurs = {"Lha", "Arj", "PkZip", "Rar"};
const std::vector<std::string> TextesTache = {"Nom", "Commande", "Paramètres", "Répertoire"};
const std::vector<std::string> CopieSauvegarde = {"Source", "Destination", "Attributs", "Totale",
                                                  "Compresseur"};

// Section sans son numéro : « Evenement_2/Jour » devient « Evenement_/Jour ».
std::string SansNumero(const std::string& s) {
    // The string must contain a slash; the entries built by the spy all do.
    const std::size_t barre = s.find('/');
    // Walks left from the slash over the digits only. For "Icone_12/X" the slash is at 8 and fin
    // stops at 6, giving "Icone_/X". Digits in the key are untouched, as in
    // "Config/Couleur61To100".
    std::size_t fin = barre;
    while (fin > 0 && s[fin - 1] >= '0' && s[fin - 1] <= '9') --fin;
    return s.substr(0, fin) + s.substr(barre);
}

class ClesDuFichier : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so both logs start empty.
    MachineEspionnee machine;
    InterfaceEnregistreuse iu;

    // Sauve l'état rempli, puis recharge le fichier dans un état neuf.
    void SauverPuisCharger() {
        TEtat plein(machine, iu);
        Remplir(plein);
        SauverConfiguration(plein);
        // Uses the same machine as the saved state, so it reads what was just written and the spy
        // logs both phases.
        TEtat relu(machine, iu);
        ChargerConfiguration(relu);
        // Neither saving nor loading may have called on the interface. ASSERT macros need a
        // function returning void, and they leave this helper, not the test that called it.
        ASSERT_TRUE(iu.Appels.empty());
        // The event of type Aucun must come back too, although no Type key is written for it.
        ASSERT_EQ(relu.Evenement.size(), 4u);
    }
};

}   // namespace

// L'ordre des lectures décide des réglages gardés après un entier fautif ;
// celui des écritures, de la disposition d'un fichier neuf.
TEST_F(ClesDuFichier, OrdreDesLecturesEtDesEcritures) {
    SauverPuisCharger();
    const auto& c = machine.espion;

    // Each count is read before the sections it governs, and Type comes first in an event because
    // the keys that follow depend on it.
    const std::vector<std::string> lues = Bout({
        {"Config/NombreTâches"},
        Dans("Config", Drapeaux),
        Dans("Fonte", {"Nom", "Style", "Taille"}),
        Dans("Config",
             {"EspacementHorizontal", "EspacementVertical", "AuDessus", "Rafraichissement"}),
        Dans("Config", Couleurs),
        Dans("Config", {"ChaineDate", "ChaineHeure", "RepeterAvertir", "Sons"}),
        Dans("Config", Modes),
        Dans("Compresseurs", Compresseurs),
        {"Config/ListeDisques", "Config/NombreAvertissements"},
        Dans("Avertissement_0", {"Ressource", "Seuil"}),
        Dans("Avertissement_1", {"Ressource", "Seuil", "Unité", "Disque"}),
        {"Config/NombreIcones"},
        Dans("Icone_0", {"Nom", "Commande", "Paramètres", "Répertoire", "Icone", "X", "Y"}),
        {"Config/NombreEvenements"},
        Dans("Evenement_0", {"Type", "Jour", "Mois", "Heure", "Message"}),
        Dans("Evenement_1", {"Type", "Jour", "Mois", "Heure"}),
        Dans("Evenement_1", TextesTache),
        {"Evenement_1/ModeLancement"},
        Dans("Evenement_2", {"Type", "Jour", "Mois", "Heure"}),
        Dans("Evenement_2", CopieSauvegarde),
        Dans("Evenement_3", {"Type", "Jour", "Mois", "Heure"}),
    });
    // Whole-vector equality: a missing, extra, repeated or displaced read fails.
    EXPECT_EQ(c.Lues, lues);

    // Here each numbered section is deleted before its keys are written, and each count follows
    // its sections. Type comes after Heure, and Evenement_3 has none.
    const std::vector<std::string> ecrites = Bout({
        Dans("Config", Drapeaux),
        Dans("Config", {"EspacementHorizontal", "EspacementVertical", "AuDessus",
                        "Rafraichissement", "RepeterAvertir", "Sons", "ChaineDate", "ChaineHeure"}),
        Dans("Config", Modes),
        Dans("Config", Couleurs),
        Dans("Compresseurs", Compresseurs),
        Dans("Fonte", {"Nom", "Taille", "Style"}),
        {"Config/ListeDisques"},
        Dans("Avertissement_0", {"*", "Ressource", "Seuil", "Unité"}),
        Dans("Avertissement_1", {"*", "Ressource", "Seuil", "Unité", "Disque"}),
        {"Config/NombreAvertissements"},
        Dans("Icone_0", {"*", "Nom", "Commande", "Paramètres", "Répertoire", "Icone", "X", "Y"}),
        {"Config/NombreIcones"},
        Dans("Evenement_0", {"*", "Jour", "Mois", "Heure", "Type", "Message"}),
        Dans("Evenement_1", {"*", "Jour", "Mois", "Heure", "Type"}),
        Dans("Evenement_1", TextesTache),
        {"Evenement_1/ModeLancement"},
        Dans("Evenement_2", {"*", "Jour", "Mois", "Heure", "Type"}),
        Dans("Evenement_2", CopieSauvegarde),
        Dans("Evenement_3", {"*", "Jour", "Mois", "Heure"}),
        {"Config/NombreEvenements"},
    });
    EXPECT_EQ(c.Ecrites, ecrites);
}

// Toute clé écrite est relue sous le même nom et dans la même section, et
// toute clé lue est écrite, sauf le compte des tâches d'avant 4.30.
TEST_F(ClesDuFichier, ChaqueCleEcriteEstRelueEtReciproquement) {
    SauverPuisCharger();
    // Sets drop order and repeats. With the numbers removed, Avertissement_0/Unité, written but
    // not read, is matched by the read of Avertissement_1/Unité; Evenement_3/Type, read but not
    // written, is matched in the same way.
    std::set<std::string> lues, ecrites;
    for (const auto& s : machine.espion.Lues) lues.insert(SansNumero(s));
    // Section deletions name no key and have no read to pair with, so they are left out.
    for (const auto& s : machine.espion.Ecrites)
        if (!s.ends_with("/*")) ecrites.insert(SansNumero(s));
    // The erase returns how many entries it removed, so this also checks that the key was read;
    // left in, it would break the equality below.
    EXPECT_TRUE(lues.erase("Config/NombreTâches"));
    EXPECT_EQ(lues, ecrites);
}

// Le banc des réglages loin de leur défaut suit la table : aucune clé n'y
// reste à son défaut, et le contrôle voit chaque clé d'une configuration neuve.
TEST(ReglagesEloignes, AucuneCleDeLaTableNeResteASonDefaut) {
    TConfig c;
    TFonte f;
    const std::vector<std::string> neufs = ReglagesAuDefaut(c, f);
    // Shows first that the check reports as many settings as the table holds; without this, the
    // empty result expected further down would prove little.
    EXPECT_EQ(neufs.size(), Reglages.size());
    EloignerReglages(c, f);
    EXPECT_EQ(ReglagesAuDefaut(c, f), std::vector<std::string>{});
    // Chacun dans ses bornes : écrit puis relu tel quel.
    PlateformeSimulee machine;
    EcrireReglages(machine.Profils(), c, f);
    // Starts from the defaults, while c is far from them, so a setting lost on the way would stay
    // at its default and show up in the comparison.
    TConfig relue;
    TFonte relue_fonte;
    LireReglages(machine.Profils(), relue, relue_fonte);
    EXPECT_EQ(relue, c);
    EXPECT_EQ(relue_fonte, f);
}
