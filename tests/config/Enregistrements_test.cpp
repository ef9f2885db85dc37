/*
 * Exercises the functions that set texts on icon, event and alert records and those that copy one
 * record to another. Each test starts from fresh records, so the tests share no state. The setter
 * tests first store a value and then replace it, which separates clearing from a field that was
 * empty to begin with. The copy tests give the source recognisable values, then check what arrives
 * in the destination and what must stay behind, such as the window of an icon or the triggered
 * mark of an event.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "config/Enregistrements.h"
#include "socle/Textes.h"
#include "support/FenetreIconeMuette.h"

namespace {

// n counts repetitions, not bytes: with a UTF-8 motif such as "é", 300 turns make 300 characters
// but 600 bytes.
std::string Repete(const std::string& motif, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += motif;
    return r;
}

}   // namespace

TEST(AffecterTexte, TexteVideRemetAucunSaufPourLeFichierIcone) {
    TIcone i;
    for (ChampTexte c : {ChampTexte::Nom, ChampTexte::Ligne, ChampTexte::Param, ChampTexte::Rep,
                         ChampTexte::FichierIcone})
        AffecterTexte(i, c, "avant");
    // The fields hold "avant" at this point, so an empty optional afterwards proves that the empty
    // text erased it.
    for (ChampTexte c : {ChampTexte::Nom, ChampTexte::Ligne, ChampTexte::Param, ChampTexte::Rep,
                         ChampTexte::FichierIcone})
        AffecterTexte(i, c, "");
    EXPECT_FALSE(i.Nom);
    EXPECT_FALSE(i.Ligne);
    EXPECT_FALSE(i.Param);
    EXPECT_FALSE(i.Rep);
    ASSERT_TRUE(i.FichierIcone);   // vide, pas aucun
    EXPECT_EQ(*i.FichierIcone, "");

    TEvenement e;
    AffecterTexte(e, ChampTexte::Param, "/s");
    EXPECT_EQ(e.Param, "/s");
    AffecterTexte(e, ChampTexte::Param, "");
    EXPECT_FALSE(e.Param);
}

TEST(AffecterTexte, RemplaceEtCoupeA255Caracteres) {
    TIcone i;
    AffecterTexte(i, ChampTexte::Nom, "Ancien");
    AffecterTexte(i, ChampTexte::Nom, "Nouveau");
    EXPECT_EQ(i.Nom, "Nouveau");
    // A cut at 255 bytes would stop inside the 128th two-byte "é"; counting characters gives
    // exactly 255.
    AffecterTexte(i, ChampTexte::Ligne, Repete("é", 300));
    EXPECT_EQ(LongueurTexte(*i.Ligne), 255u);
}

TEST(AffecterTexte, UnEvenementNaPasDeFichierIcone) {
    TEvenement e;
    EXPECT_THROW(AffecterTexte(e, ChampTexte::FichierIcone, "x"), std::logic_error);
}

TEST(TextesLargeurFixe, CoupentEnCaracteres) {
    TEvenement e;
    AffecterMessage(e, Repete("è", 260));
    EXPECT_EQ(e.Message, Repete("è", 250));
    AffecterMessage(e, "Court");
    EXPECT_EQ(e.Message, "Court");
    AffecterHeure(e, "12:345");
    EXPECT_EQ(e.Heure, "12:34");
    // The limit of five characters is a maximum only: a shorter hour is neither padded nor
    // completed.
    AffecterHeure(e, "7");
    EXPECT_EQ(e.Heure, "7");
}

TEST(Copies, AvertissementGardeSonCompteur) {
    TAvertissement a{GenreAlerte::Disque, -12, UniteAlerte::Ko, "D", 42};
    TAvertissement b;
    CopierAvertissement(a, b);
    EXPECT_EQ(b.Ressource, GenreAlerte::Disque);
    EXPECT_EQ(b.Seuil, -12);
    EXPECT_EQ(b.Unite, UniteAlerte::Ko);
    EXPECT_EQ(b.Disque, "D");
    EXPECT_EQ(b.Compteur, 42);
}

TEST(Copies, IconeGardeAucunEtVideDistincts) {
    TIcone a;
    // Ownership moves into the record below, so a raw pointer is kept to check later that the same
    // window is still there.
    auto tenue = std::make_unique<FenetreIconeMuette>();
    IFenetreIcone* fenetre = tenue.get();
    a.Fenetre = std::move(tenue);
    AffecterTexte(a, ChampTexte::Nom, "Éditeur");
    AffecterTexte(a, ChampTexte::FichierIcone, "");
    a.X = 10;
    a.Y = -1;
    TIcone b;
    CopierIcone(a, b);
    // La fenêtre reste à la source, qui seule la tient.
    EXPECT_EQ(a.Fenetre.get(), fenetre);
    EXPECT_EQ(b.Fenetre, nullptr);
    EXPECT_EQ(b.Nom, "Éditeur");
    EXPECT_FALSE(b.Ligne);
    EXPECT_FALSE(b.Param);
    EXPECT_FALSE(b.Rep);
    EXPECT_EQ(b.FichierIcone, "");
    EXPECT_EQ(b.X, 10);
    EXPECT_EQ(b.Y, -1);
    // La destination garde la sienne.
    CopierIcone(TIcone{}, a);
    EXPECT_EQ(a.Fenetre.get(), fenetre);
}

TEST(Copies, EvenementCopieToutSaufLeDeclenchement) {
    TEvenement a;
    a.Type = GenreEvenement::Sauvegarde;
    AffecterTexte(a, ChampTexte::Nom, "Sauvegarde du soir");
    AffecterTexte(a, ChampTexte::Rep, "C:\\");
    a.Jour = JourDuMois(15);
    a.Mois = MoisEvenement::Decembre;
    a.Heure = "23:59";
    a.Message = "Bonsoir";
    // Set to true on purpose: since the destination must read false, a plain copy of the whole
    // record would fail here.
    a.Declenche = true;
    a.ModeLancement = 2;
    a.Source = "C:\\DOCS";
    a.Destination = "A:\\";
    a.Attributs = 35;
    a.Totale = true;
    a.Compresseur = 4;
    TEvenement b;
    CopierEvenement(a, b);
    EXPECT_FALSE(b.Declenche);
    EXPECT_EQ(b.Type, GenreEvenement::Sauvegarde);
    EXPECT_EQ(b.Nom, "Sauvegarde du soir");
    EXPECT_FALSE(b.Ligne);
    EXPECT_FALSE(b.Param);
    EXPECT_EQ(b.Rep, "C:\\");
    EXPECT_EQ(b.Jour, JourDuMois(15));
    EXPECT_EQ(b.Mois, MoisEvenement::Decembre);
    EXPECT_EQ(b.Heure, "23:59");
    EXPECT_EQ(b.Message, "Bonsoir");
    EXPECT_EQ(b.ModeLancement, 2);
    EXPECT_EQ(b.Source, "C:\\DOCS");
    EXPECT_EQ(b.Destination, "A:\\");
    EXPECT_EQ(b.Attributs, 35);
    EXPECT_TRUE(b.Totale);
    EXPECT_EQ(b.Compresseur, 4);
}
