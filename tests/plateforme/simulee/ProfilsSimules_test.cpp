// Service de profils de la machine simulée.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plateforme/simulee/PlateformeSimulee.h"

namespace {
const std::string Ini = "Moniplex.ini";

class ProfilsSimulesTest : public ::testing::Test {
protected:
    PlateformeSimulee machine;
    // Two views of one machine: tests act through p and check the stored bytes through disque.
    // Both refer into machine, which must therefore be declared before them.
    ProfilsSimules& disque = machine.profilsSimules;
    IProfils& p = machine.Profils();

    // The default marker tells a missing key from an empty value. taille counts the terminating
    // zero, so 250 returns at most 249 characters.
    std::string Lire(const std::string& s, const std::string& c, std::size_t taille = 250,
                     const std::string& defaut = "<défaut>") {
        return p.GetPrivateProfileString(s, c, defaut, taille, Ini);
    }
    std::string Octets() { return disque.Fichier(Ini).value_or("<absent>"); }
};
}   // namespace

TEST_F(ProfilsSimulesTest, FichierAbsentDonneLesDefautsSansRienCreer) {
    EXPECT_EQ(Lire("Config", "Date"), "<défaut>");
    EXPECT_EQ(p.GetPrivateProfileInt("MoniplexWindow", "Top", 7, Ini), 7u);
    // Without a file name, the value is looked up in win.ini.
    EXPECT_EQ(p.GetProfileInt("Desktop", "IconSpacing", 75), 75u);
    // Supprimer ce qui n'existe pas ne crée pas le fichier.
    EXPECT_TRUE(p.WritePrivateProfileString("S", std::nullopt, std::nullopt, Ini));
    // No value deletes the key; no key either, as above, deletes the whole section. Having nothing
    // to delete counts as success.
    EXPECT_TRUE(p.WritePrivateProfileString("S", std::string("K"), std::nullopt, Ini));
    EXPECT_FALSE(disque.Fichier(Ini));
    EXPECT_EQ(disque.NombreEcritures, 0);
}

TEST_F(ProfilsSimulesTest, TailleDuTampon) {
    disque.PoserFichierUtf8(Ini, "[S]\r\nK=abcdef\r\nE=ééé\r\n");
    EXPECT_EQ(Lire("S", "K", 0), "");
    EXPECT_EQ(Lire("S", "K", 1), "");
    // One place goes to the terminator: 4 leaves three characters, 7 just holds "abcdef", and 0 or
    // 1 leaves nothing.
    EXPECT_EQ(Lire("S", "K", 4), "abc");
    EXPECT_EQ(Lire("S", "K", 7), "abcdef");
    EXPECT_EQ(Lire("S", "E", 3), "éé");   // caractères, pas octets UTF-8
    // The default is cut to the buffer like a stored value.
    EXPECT_EQ(Lire("S", "absente", 4, "défaut"), "déf");
}

TEST_F(ProfilsSimulesTest, UnicodeEnMemoireWindows1252SurDisque) {
    ASSERT_TRUE(p.WritePrivateProfileString("Icone_0", std::string("Paramètres"),
                                            std::string("€ été 日"), Ini));
    // One byte per character on disk: è is E8, € is 80, é is E9. 日 does not exist in Windows-1252
    // and becomes a question mark, which the next read returns: the loss is final. Names are
    // matched without regard to case, accented letters included.
    EXPECT_EQ(Octets(), "[Icone_0]\r\nParam\xE8tres=\x80 \xE9t\xE9 ?\r\n");
    EXPECT_EQ(Lire("ICONE_0", "PARAMÈTRES"), "€ été ?");
}

// Un fichier réécrit par un éditeur UTF-8 se lit et s'écrit en UTF-8 ; un
// fichier ASCII reste en 1252 quand on y écrit un accent.
TEST_F(ProfilsSimulesTest, FichierUtf8LuEtEcritEnUtf8) {
    const std::string brut = "[Config]\nModeAffichageMémoire=3\nNom=Éditeur 日本\n[Icone_0]\nX=1\n";
    disque.PoserFichier(Ini, brut);
    EXPECT_EQ(Lire("Config", "MODEAFFICHAGEMÉMOIRE"), "3");
    EXPECT_EQ(Lire("Config", "Nom", 4), "Édi");   // caractères, pas octets
    EXPECT_EQ(Lire("Config", "Nom"), "Éditeur 日本");
    ASSERT_TRUE(
        p.WritePrivateProfileString("Icone_0", std::string("Paramètres"), std::string("€ œ"), Ini));
    // The new key ends with a lone LF, as the file's other lines do, not with CR LF.
    std::string attendu = brut + "Paramètres=€ œ\n";
    EXPECT_EQ(Octets(), attendu);
    EXPECT_EQ(disque.FichierUtf8(Ini), attendu);

    disque.PoserFichier(Ini, "[S]\r\nK=1\r\n");
    ASSERT_TRUE(p.WritePrivateProfileString("S", std::string("Clé"), std::string("été"), Ini));
    EXPECT_EQ(Octets(), "[S]\r\nK=1\r\nCl\xE9=\xE9t\xE9\r\n");
}

TEST_F(ProfilsSimulesTest, EntiersDuProfil) {
    disque.PoserFichier(Ini, "[W]\nTop=  120\nLeft=-3\nVide=\nMot=abc\nCite=\"5\"\n");
    disque.PoserFichier("win.ini", "[Desktop]\nIconSpacing=90\n");
    EXPECT_EQ(p.GetPrivateProfileInt("W", "Top", 0, Ini), 120u);
    // The key exists, so its negative number gives 0 and not the default 9; text that is no number
    // does the same below.
    EXPECT_EQ(p.GetPrivateProfileInt("W", "Left", 9, Ini), 0u);
    EXPECT_EQ(p.GetPrivateProfileInt("W", "Vide", 9, Ini), 9u);   // vide : comme absente
    EXPECT_EQ(p.GetPrivateProfileInt("W", "Mot", 9, Ini), 0u);
    EXPECT_EQ(p.GetPrivateProfileInt("W", "Cite", 9, Ini), 5u);
    EXPECT_EQ(p.GetProfileInt("desktop", "iconspacing", 75), 90u);
    EXPECT_EQ(p.GetProfileInt("Desktop", "IconVerticalSpacing", 72), 72u);
}

TEST_F(ProfilsSimulesTest, NomsEtValeursQuiCasseraientLeFichierSontRefuses) {
    disque.PoserFichier(Ini, "[S]\r\nK=1\r\n");
    const std::string avant = Octets();
    // Written as is, this value would open a [Config] section of its own. The names below would
    // likewise break the line: "A=B" would read back as key A, and ";K" as a comment.
    EXPECT_FALSE(p.WritePrivateProfileString("S", std::string("K"),
                                             std::string("x\n[Config]\nDate=Non"), Ini));
    EXPECT_FALSE(p.WritePrivateProfileString("S]\r\n[T", std::string("K"), std::string("v"), Ini));
    EXPECT_FALSE(p.WritePrivateProfileString("S", std::string("A=B"), std::string("v"), Ini));
    EXPECT_FALSE(p.WritePrivateProfileString("S", std::string(""), std::string("v"), Ini));
    EXPECT_FALSE(p.WritePrivateProfileString("S", std::string(";K"), std::string("v"), Ini));
    EXPECT_FALSE(p.WritePrivateProfileString("", std::nullopt, std::nullopt, Ini));
    EXPECT_EQ(Octets(), avant);
    // Un CR seul (séparateur de lignes des messages) reste une valeur.
    EXPECT_TRUE(p.WritePrivateProfileString("S", std::string("M"), std::string("a\rb"), Ini));
    EXPECT_EQ(Lire("S", "M"), "a\rb");
}

TEST_F(ProfilsSimulesTest, EchecDEcritureLaisseDisqueEtImageIntacts) {
    disque.PoserFichier(Ini, "[S]\nK=1\n");
    // This first read loads the file into the memory image, so the last reads can show that a
    // failed write did not leave "2" there.
    EXPECT_EQ(Lire("S", "K"), "1");
    disque.LectureSeule = true;
    EXPECT_FALSE(p.WritePrivateProfileString("S", std::string("K"), std::string("2"), Ini));
    EXPECT_FALSE(p.WritePrivateProfileString("S", std::nullopt, std::nullopt, Ini));
    EXPECT_EQ(Octets(), "[S]\nK=1\n");
    EXPECT_EQ(Lire("S", "K"), "1");
    EXPECT_FALSE(disque.Fichier("autre.ini"));
    // A failed write must not leave a new, empty file behind either.
    EXPECT_FALSE(p.WritePrivateProfileString("S", std::string("K"), std::string("2"), "autre.ini"));
    EXPECT_FALSE(disque.Fichier("autre.ini"));
}

TEST_F(ProfilsSimulesTest, ImageRelueQuandLeDisqueChange) {
    disque.PoserFichier(Ini, "[S]\nK=1\n");
    EXPECT_EQ(Lire("S", "K"), "1");
    // With the length unchanged, comparing sizes would not be enough to notice the new content.
    disque.PoserFichier(Ini, "[S]\nK=2\n");   // même taille
    EXPECT_EQ(Lire("S", "K"), "2");
    // Une écriture part du disque actuel, pas d'une image périmée.
    disque.PoserFichier(Ini, "[S]\nK=2\nJ=9\n");
    ASSERT_TRUE(p.WritePrivateProfileString("S", std::string("K"), std::string("3"), Ini));
    EXPECT_EQ(Octets(), "[S]\nK=3\nJ=9\n");
    disque.SupprimerFichier(Ini);
    EXPECT_EQ(Lire("S", "K"), "<défaut>");
}

TEST_F(ProfilsSimulesTest, LotsImbriquesUnSeulRemplacementParFichier) {
    p.DebuterLot();
    p.WritePrivateProfileString("A", std::string("K"), std::string("1"), Ini);
    p.DebuterLot();
    p.WritePrivateProfileString("B", std::string("K"), std::string("2"), Ini);
    p.WritePrivateProfileString("A", std::nullopt, std::nullopt, Ini);
    p.WritePrivateProfileString("W", std::string("K"), std::string("3"), "win.ini");
    // Closes only the inner batch: nothing reaches the disk until the outer one ends, as the zero
    // count below shows.
    EXPECT_TRUE(p.TerminerLot());
    EXPECT_EQ(Lire("B", "K"), "2");   // le lot se lit lui-même
    EXPECT_EQ(disque.NombreEcritures, 0);
    EXPECT_FALSE(disque.Fichier(Ini));
    EXPECT_TRUE(p.TerminerLot());
    // Four changes but two files, Ini and win.ini, hence two writes. Section A, added then deleted
    // within the batch, never reaches the disk.
    EXPECT_EQ(disque.NombreEcritures, 2);
    EXPECT_EQ(Octets(), "[B]\r\nK=2\r\n");
    EXPECT_TRUE(p.TerminerLot());   // Terminer en trop : sans effet
}

TEST_F(ProfilsSimulesTest, LotEchoueRevientAuDisque) {
    disque.PoserFichier(Ini, "[S]\nK=1\n");
    p.DebuterLot();
    p.WritePrivateProfileString("S", std::string("K"), std::string("2"), Ini);
    // The disk fails only after the change was accepted into the batch, so the error appears at
    // TerminerLot. The pending "2" is then dropped and reads give the disk's "1" again.
    disque.LectureSeule = true;
    EXPECT_FALSE(p.TerminerLot());
    EXPECT_EQ(Octets(), "[S]\nK=1\n");
    EXPECT_EQ(Lire("S", "K"), "1");
}

TEST_F(ProfilsSimulesTest, EntreesHostilesSansPerte) {
    std::string poubelle;
    // 37 and 256 share no factor, so 512 steps produce each byte value exactly twice, among them
    // NUL, CR, LF and brackets.
    for (int i = 0; i < 512; ++i) poubelle += static_cast<char>((i * 37) % 256);
    const std::string grande(100 * 1024, 'x');
    const std::string brut = poubelle + "\n[S]\r\nGrande=" + grande +
                             "\r\n=\r\n[[S]]\r\n[S]\r\nK=0";
    disque.PoserFichier(Ini, brut);
    EXPECT_EQ(Lire("S", "Grande").size(), 249u);
    // K=0 sits in the second [S], and only the first section of that name is searched.
    EXPECT_EQ(Lire("S", "K"), "<défaut>");
    ASSERT_TRUE(p.WritePrivateProfileString("S", std::string("K"), std::string("1"), Ini));
    // Tout le reste est gardé ; la clé va dans la première section S.
    std::string attendu = brut;
    // Skipping the two characters of the CR LF lands at the start of the "=" line: K=1 goes right
    // after Grande, before that nameless line.
    attendu.insert(attendu.find("\r\n=\r\n") + 2, "K=1\r\n");
    EXPECT_TRUE(Octets() == attendu);   // pas de comparaison affichée : 100 ko
    EXPECT_EQ(Lire("S", "K"), "1");
}
