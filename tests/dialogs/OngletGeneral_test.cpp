// Onglet « Général » : espacement des icônes, vérifications des zones,
// options, répétition et couleurs.
#include <gtest/gtest.h>

#include "MachineOptions.h"
#include "dialogs/OngletGeneral.h"

namespace {

using General = SurOptions;

TEST_F(General, EspacementNulMontreCeluiDuBureau) {
    // The first pass has an empty win.ini and expects the fallbacks 75 and 72; the second reads 80
    // and 90 from the [Desktop] section.
    for (const char* winIni : {"", "[Desktop]\r\nIconSpacing=80\r\nIconVerticalSpacing=90\r\n"}) {
        p.profilsSimules.PoserFichierUtf8("win.ini", winIni);
        TDialogueOptions dialogue;
        // A stored 0 means that the desktop's spacing applies: the box is unticked and closed but
        // still shows the number in force.
        etat.Config.EspacementHorizontal = 0;
        etat.Config.EspacementVertical = 30;
        CreerOptions(dialogue, etat, polices);
        // v is a reference to the dialogue's values, so it sees the later changes made through
        // dialogue.C.
        const TValeursOptions& v = dialogue.C;
        const bool bureau = *winIni != 0;
        EXPECT_FALSE(v.HorizontalCheck.Coche);
        EXPECT_FALSE(v.HorizontalBox.Actif);
        EXPECT_EQ(v.HorizontalBox.Texte, bureau ? "80" : "75");
        EXPECT_TRUE(v.VerticalCheck.Coche);
        EXPECT_TRUE(v.VerticalBox.Actif);
        EXPECT_EQ(v.VerticalBox.Texte, "30");
        // An unticked box is written back as 0 and not as the number it shows; otherwise pressing
        // "Ok" would fix the desktop's 75 or 80 in the settings.
        AppliquerGeneral(v, etat.Config);
        EXPECT_EQ(etat.Config.EspacementHorizontal, 0);
        EXPECT_EQ(etat.Config.EspacementVertical, 30);

        // Décochée, la zone se ferme et reprend l'espacement du bureau.
        dialogue.C.VerticalCheck.Coche = false;
        VerticalCheckClick(dialogue.C, etat);
        EXPECT_FALSE(v.VerticalBox.Actif);
        EXPECT_EQ(v.VerticalBox.Texte, bureau ? "90" : "72");
        dialogue.C.HorizontalCheck.Coche = true;
        HorizontalCheckClick(dialogue.C, etat);
        // Ticking the box keeps the number shown, which now becomes a real setting: 75 or 80 is
        // stored. The vertical box goes the other way, showing 72 or 90 but storing 0.
        EXPECT_TRUE(v.HorizontalBox.Actif);
        AppliquerGeneral(v, etat.Config);
        EXPECT_EQ(etat.Config.EspacementHorizontal, bureau ? 80 : 75);
        EXPECT_EQ(etat.Config.EspacementVertical, 0);
    }
}

TEST_F(General, VerificationDesEspacements) {
    struct Cas {
        const char* texte;
        bool accepte;
    };
    for (const Cas& k :
         {Cas{"", false}, Cas{"0", false}, Cas{"00", false}, Cas{"1", true}, Cas{"99", true},
          Cas{"150", true}, Cas{"255", true}, Cas{"256", false}, Cas{"-5", false}}) {
        TZone zone{k.texte};
        const char* message = VerifierEspacement(zone);
        // The null pointer that means acceptance must be tested first, because a std::string
        // cannot be built from it.
        EXPECT_EQ(message ? std::string(message) : std::string(),
                  k.accepte ? "" : "Valeur invalide (1 à 99).")
            << k.texte;
        // A refused text is wiped from the box, while an accepted one stays exactly as typed.
        EXPECT_EQ(zone.Texte, k.accepte ? k.texte : "") << k.texte;
    }
    // La boîte que la fenêtre montre pour un refus.
    AvertirOptions(etat, "Valeur invalide (1 à 99).");
    EXPECT_EQ(iu.TextesBoites(), std::vector<std::string>{"Valeur invalide (1 à 99)."});
    EXPECT_EQ(iu.Appels.back().Titre, "Moniplex");
    EXPECT_EQ(iu.Appels.back().Drapeaux, Boite::OK | Boite::IconeExclamation);
    EXPECT_TRUE(p.sonsSimules.Joues.empty());
}

TEST_F(General, VerificationDuRafraichissement) {
    struct Cas {
        const char* texte;
        const char* message;   // nullptr : accepté
    };
    const char* plage = "Valeur de rafraîchissement invalide (1 à 65535).";
    for (const Cas& k :
         {Cas{"0", plage}, Cas{"65536", plage}, Cas{"99999", plage},
          Cas{"", "Valeur entière incorrecte."}, Cas{"1", nullptr}, Cas{"65535", nullptr}}) {
        TZone zone{k.texte};
        const char* message = VerifierRafraichissement(zone);
        EXPECT_EQ(message ? std::string(message) : std::string(), k.message ? k.message : "")
            << k.texte;
        // Here a refusal puts "1000" in the box instead of emptying it, even when the box was
        // empty to begin with.
        EXPECT_EQ(zone.Texte, k.message ? "1000" : k.texte);
        // Accepted texts are also carried into the settings and read back. 65535 does not fit a
        // signed 16-bit integer, so this guards the width of the field.
        if (!k.message) {
            TValeursOptions v;
            v.RafraichissementBox = zone;
            AppliquerGeneral(v, etat.Config);
            EXPECT_EQ(std::to_string(etat.Config.Rafraichissement), k.texte);
        }
    }
}

TEST_F(General, RepetitionDesAvertissements) {
    // "Never repeat" is stored as -1 and shown as an empty box, which leaves 0 free as an ordinary
    // value, as the loop below checks.
    etat.Config.RepeterAvertir = -1;
    Ouvrir();
    EXPECT_TRUE(c.JamaisRepeterOption.Choisie);
    EXPECT_FALSE(c.RepeterOption.Choisie);
    EXPECT_EQ(c.NiceAvertissementBox.Texte, "");
    // Entering the box chooses repetition before anything is typed; leaving it empty must undo
    // that choice.
    NiceAvertissementBoxEnter(c);
    EXPECT_TRUE(c.RepeterOption.Choisie);
    EXPECT_FALSE(c.JamaisRepeterOption.Choisie);
    NiceAvertissementBoxExit(c);   // vide : jamais
    EXPECT_TRUE(c.JamaisRepeterOption.Choisie);
    EXPECT_FALSE(c.RepeterOption.Choisie);
    for (const char* n : {"0", "9999", "127"}) {
        NiceAvertissementBoxEnter(c);
        c.NiceAvertissementBox.Texte = n;
        NiceAvertissementBoxExit(c);
        AppliquerGeneral(c, etat.Config);
        EXPECT_EQ(std::to_string(etat.Config.RepeterAvertir), n);
    }
    // The box still holds "127" from the loop, yet -1 is stored: the chosen option wins over the
    // text.
    Choisir(c.JamaisRepeterOption, {&c.JamaisRepeterOption, &c.RepeterOption});
    AppliquerGeneral(c, etat.Config);
    EXPECT_EQ(etat.Config.RepeterAvertir, -1);

    etat.Config.RepeterAvertir = 60;
    // A second dialogue is created because the controls are filled from the settings at creation;
    // the first one would not see the 60.
    TDialogueOptions autre;
    CreerOptions(autre, etat, polices);
    EXPECT_TRUE(autre.C.RepeterOption.Choisie);
    EXPECT_EQ(autre.C.NiceAvertissementBox.Texte, "60");
}

// Une valeur hors de ses codes laisse l'option que le dialogue a au départ.
TEST_F(General, OptionsDesModes) {
    etat.Config.AuDessus = true;
    etat.Config.ModeAffichageMemoire = 2;
    etat.Config.ModeRafraichissementHorloge = 2;
    etat.Config.ModeMoniplex = 2;
    Ouvrir();
    EXPECT_TRUE(c.AuDessusOption.Choisie && c.MemKiloOption.Choisie &&
                c.HorlogeSecondeOption.Choisie && c.ModeLigneOption.Choisie);
    // None of the partner options may stay chosen, so each choice has to clear the other option of
    // its group.
    EXPECT_FALSE(c.NormaleOption.Choisie || c.MemOctetOption.Choisie ||
                 c.HorlogeMinuteOption.Choisie || c.ModeColonneOption.Choisie);

    etat.Config.AuDessus = false;
    etat.Config.ModeAffichageMemoire = 7;
    etat.Config.ModeRafraichissementHorloge = 0;
    etat.Config.ModeMoniplex = 9;
    TDialogueOptions hors;
    CreerOptions(hors, etat, polices);
    const TValeursOptions& v = hors.C;
    EXPECT_TRUE(v.NormaleOption.Choisie && v.MemOctetOption.Choisie &&
                v.HorlogeMinuteOption.Choisie && v.ModeColonneOption.Choisie);
    // The codes are written back from the chosen options, so the stored 7, 0 and 9 are all
    // replaced by 1.
    AppliquerGeneral(v, etat.Config);
    EXPECT_FALSE(etat.Config.AuDessus);
    EXPECT_EQ(etat.Config.ModeAffichageMemoire, 1);
    EXPECT_EQ(etat.Config.ModeRafraichissementHorloge, 1);
    EXPECT_EQ(etat.Config.ModeMoniplex, 1);
}

TEST_F(General, FormatsCoupesAVingtCaracteres) {
    Ouvrir();
    c.ChaineDateBox.Texte = "dddd d mmmm yyyy éèàçù";   // 22 caractères
    c.ChaineHeureBox.Texte = "hh:nn";
    AppliquerGeneral(c, etat.Config);
    // The limit counts characters, not bytes. The kept text has 20 characters but 23 bytes in
    // UTF-8; a cut at 20 bytes would split the "è".
    EXPECT_EQ(etat.Config.ChaineDate, "dddd d mmmm yyyy éèà");
    EXPECT_EQ(etat.Config.ChaineHeure, "hh:nn");
}

// La pastille 41 % - 60 % colore aussi les exemples de jauge ; annuler
// le dialogue des couleurs garde la couleur.
TEST_F(General, CouleursDesPastilles) {
    Ouvrir();
    EXPECT_EQ(c.Shape2, 32896u);
    EXPECT_EQ(c.CouleurExemplesJauge, 32896u);
    std::vector<TCouleur> ouvertes;
    const auto choisir = [&ouvertes](TCouleur rendue) {
        return [&ouvertes, rendue](TCouleur initiale) {
            ouvertes.push_back(initiale);
            return rendue == 0 ? initiale : rendue;   // 0 : l'utilisateur annule
        };
    };
    ShapeMouseDown(c, 2, choisir(0x0000FF));
    EXPECT_EQ(c.Shape2, 0x0000FFu);
    EXPECT_EQ(c.CouleurExemplesJauge, 0x0000FFu);
    ShapeMouseDown(c, 2, choisir(0));
    EXPECT_EQ(c.Shape2, 0x0000FFu);
    ShapeMouseDown(c, 1, choisir(0x123456));
    EXPECT_EQ(c.Shape1, 0x123456u);
    EXPECT_EQ(c.CouleurExemplesJauge, 0x0000FFu);
    // The second opening must start from the 0x0000FF just chosen, not from the first colour
    // 32896. The third starts from swatch 1's own 32768.
    EXPECT_EQ(ouvertes, (std::vector<TCouleur>{32896, 0x0000FF, 32768}));
    AppliquerGeneral(c, etat.Config);
    // Swatches 3 and 4 were not clicked and keep their opening values, 16512 and 128.
    EXPECT_EQ(etat.Config.CouleursJauge, (std::array<TCouleur, 4>{0x123456, 0x0000FF, 16512, 128}));
}

}   // namespace
