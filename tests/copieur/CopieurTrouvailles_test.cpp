// Trouvailles des épreuves du copieur, gardées en tests ordinaires.
#include "copieur/ArbreCopie.h"

namespace {

using namespace copieur_essais;

// Une destination que le système refuse de créer (support en lecture
// seule, répertoire interdit) : l'échec dit la raison du refus de la
// création, pas « introuvable » (l'ouverture qui suit ne trouve rien,
// forcément). Sous /sys, mkdir est refusé à tous, root compris (EPERM ou
// EACCES), et le chemin n'existe pas.
TEST_F(CopieurTest, DestinationQuiNePeutEtreCreeeDitPourquoi) {
    Ecrire(source / "a.txt", "a");
    OptionsCopie o = Options(33, true);
    o.Destination = "/sys/moniplex-copie-essai/";
    const BilanCopie b = CopierArbre(o);
    ASSERT_EQ(b.Echecs.size(), 1u);
    EXPECT_NE(b.Echecs[0].find("destination inaccessible (accès refusé)"), std::string::npos)
        << b.Echecs[0];
    EXPECT_FALSE(fs::exists("/sys/moniplex-copie-essai"));
}

}   // namespace
