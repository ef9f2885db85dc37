// Le pont sur l'hôte Linux : des appels directs, toujours disponibles.
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include "plateforme/linux/PlateformeLinux.h"
#include "pont/Pont32.h"
#include "support/InterfaceEnregistreuse.h"

TEST(PontHote, DisponibleVersionDeLHoteEtIconesDeLancement) {
    PlateformeLinux p(CheminsLinux{});
    InterfaceEnregistreuse iu;
    TContextePont contexte(p, iu);
    InitialiserPont32(contexte);
    PreparerFonctions32(contexte);
    EXPECT_FALSE(contexte.Pont32Indisponible);
    EXPECT_EQ(contexte.Pont32->Nombre, 4);

    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    EXPECT_EQ(TexteVersionWindows(contexte), std::string("Linux ") + u.release);
    EXPECT_FALSE(NouveauShell(contexte));
    // Pas de fenêtres 16 bits à convertir : l'argument passe tel quel.
    const std::int32_t id = DeclarerFonction32(contexte, "GetCapture", "user32", "w");
    ASSERT_EQ(id, 4);
    EXPECT_EQ(AppelerFonction32(contexte, {0x42}, id), 0u);
    EXPECT_TRUE(iu.Appels.empty());

    LibererPont32(contexte);
    EXPECT_EQ(contexte.Pont32->Nombre, 0);
    EXPECT_EQ(contexte.Pont32->Bloc, 0);
}
