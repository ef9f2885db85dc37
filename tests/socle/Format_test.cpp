#include <gtest/gtest.h>

#include <climits>

#include "socle/Format.h"
#include "support/Dates.h"

namespace {
// Samedi 23 novembre 1996, 22:41:07 ; lundi 5 février 1996, 09:05:03.
const DateHeure Soir = Le(1996, 11, 23, 22, 41, 7);
const DateHeure Matin = Le(1996, 2, 5, 9, 5, 3);

struct Cas {
    const char* format;
    DateHeure moment;
    const char* attendu;
};

void Verifier(const std::vector<Cas>& cas, const ParametresRegionaux& r) {
    for (const auto& c : cas)
        EXPECT_EQ(FormaterDateHeure(c.format, c.moment, r), c.attendu)
            << "format « " << c.format << " »";
}
}   // namespace

TEST(FormaterDateHeure, Specificateurs) {
    Verifier(
        {
            {"d/m/yy", Matin, "5/2/96"},
            {"dd/mm/yyyy", Matin, "05/02/1996"},
            {"DD/MM/YY", Soir, "23/11/96"},
            {"y yyy", Soir, "96 1996"},
            {"ddd dddd", Matin, "Lun Lundi"},
            {"ddd dddd", Soir, "Sam Samedi"},
            {"mmm mmmm", Matin, "Fév Février"},
            {"mmm", Le(1996, 8, 1, 0, 0, 0), "Aoû"},
            {"mmm mmmm", Le(1996, 12, 1, 0, 0, 0), "Déc Décembre"},
            {"ddddd", Matin, "05/02/96"},
            {"dddddd", Matin, "Lundi 5 Février 1996"},
            {"h:n:s", Matin, "9:5:3"},
            {"hh:nn:ss", Matin, "09:05:03"},
            {"t", Matin, "09:05"},
            {"tt", Matin, "09:05:03"},
            {"c", Matin, "05/02/96 09:05:03"},
            {"c", Le(1996, 2, 5, 0, 0, 0), "05/02/96"},
            // Le format par défaut de l'horloge, plus long que 20 caractères.
            {"dddd d mmmm yyyy - hh:mm:ss", Soir, "Samedi 23 Novembre 1996 - 22:41:07"},
        },
        ParametresRegionaux{});
}

TEST(FormaterDateHeure, MoisOuMinutesSelonLaLettrePrecedente) {
    Verifier(
        {
            {"hh:mm", Matin, "09:05"},
            {"h m", Matin, "9 5"},
            {"mm hh", Matin, "02 09"},
            {"hh'h'mm", Matin, "09h05"},       // le texte entre guillemets ne compte pas
            {"hh:nn mm", Matin, "09:05 02"},   // après les minutes : le mois
            {"hh:ss:mm", Matin, "09:03:02"},
        },
        ParametresRegionaux{});
}

// Seuls m et mm deviennent des minutes, et seulement quand le dernier
// spécificateur lettre est une heure : lettres recopiées, texte entre
// guillemets et séparateurs ne comptent pas.
TEST(FormaterDateHeure, MinutesSeulementPourMEtMmApresUneHeure) {
    Verifier(
        {
            {"hh:mmm", Matin, "09:Fév"},
            {"hh:MMM", Matin, "09:Fév"},
            {"hh:mmmm", Matin, "09:Février"},
            {"h:mmmmm", Matin, "9:Février"},
            {"h mmm mm", Matin, "9 Fév 02"},   // après un nom de mois : le mois
            {"hh:mm:mm", Matin, "09:05:02"},   // après des minutes : le mois
            {"H:M", Matin, "9:5"},
            {"h/m", Matin, "9/5"},
            {"hhxmm", Matin, "09x05"},   // lettre recopiée
            {"h b m", Matin, "9 b 5"},
            {"h a m", Matin, "9 a 5"},   // « a » seul : recopié
            {"h\"x\"m", Matin, "9x5"},
            {"h am/pm m", Matin, "9 am 2"},   // am/pm est un spécificateur
            {"h d m", Matin, "9 5 2"},
            {"h t m", Matin, "9 09:05 2"},
            {"m h", Matin, "2 9"},
        },
        ParametresRegionaux{});
}

TEST(FormaterDateHeure, DouzeHeures) {
    ParametresRegionaux r;
    r.TexteMatin = "mat";
    r.TexteApresMidi = "soir";
    Verifier(
        {
            {"h:nn am/pm", Soir, "10:41 pm"},
            {"hh:nn AM/PM", Soir, "10:41 PM"},
            {"hh:nn Am/pM", Matin, "09:05 Am"},
            {"h a/p", Soir, "10 p"},
            {"h A/P", Matin, "9 A"},
            {"h:nn ampm", Soir, "10:41 soir"},
            {"h:nn AMPM", Matin, "9:05 mat"},
            {"h:nn am/pm", Le(1996, 1, 1, 0, 15, 0), "12:15 am"},
            {"h:nn am/pm", Le(1996, 1, 1, 12, 0, 0), "12:00 pm"},
            {"hh:nn", Soir, "22:41"},
            // Une autre heure avant le am/pm : la première reste sur 24 heures.
            {"h h am/pm", Soir, "22 10 pm"},
            {"h 'am/pm'", Soir, "22 am/pm"},
        },
        r);
}

TEST(FormaterDateHeure, SeparateursEtFormatsDuSysteme) {
    ParametresRegionaux r;
    r.SeparateurDate = "-";
    r.SeparateurHeure = ".";
    r.FormatDateCourt = "yyyy/mm/dd";
    r.FormatHeureLong = "hh:nn:ss";
    Verifier(
        {
            {"dd/mm", Soir, "23-11"},
            {"hh:nn", Soir, "22.41"},
            {"c", Soir, "1996-11-23 22.41.07"},
        },
        r);
}

TEST(FormaterDateHeure, TexteEtLettresInconnues) {
    Verifier(
        {
            {"'Le' d \"à\" hh", Soir, "Le 23 à 22"},
            {"'ouvert", Soir, "ouvert"},   // guillemet jamais refermé
            {"Qx!#é jour", Soir, "Qx!#é jour"},
            {"a", Soir, "a"},
            {"", Soir, ""},
        },
        ParametresRegionaux{});
}

// Ce qu'on peut taper dans la zone de format (20 caractères).
TEST(FormaterDateHeure, FormatsSaisisParLUtilisateur) {
    ParametresRegionaux r;
    r.TexteMatin = "mat";
    r.TexteApresMidi = "soir";
    Verifier(
        {
            {"dd/mm/yyyy hh:nn:ss", Soir, "23/11/1996 22:41:07"},
            {"h:mm am/pm", Soir, "10:41 pm"},
            {"dddd d mmmm", Soir, "Samedi 23 Novembre"},
            {"'le' d", Soir, "le 23"},
            {"tt", Soir, "22:41:07"},
            {"yyyyy", Soir, "1996"},
            {"mmmmm ddddddd", Matin, "Février Lundi 5 Février 1996"},
            {"hhh:nnn:sss", Matin, "09:05:03"},
            {"AMPM", Soir, "soir"},
            {"A/P", Matin, "A"},
            {"xyz", Soir, "x96z"},   // y est l'année
            // Une suite se compte sans égard à la casse.
            {"Dddd", Matin, "Lundi"},
            {"Mmm yY", Matin, "Fév 96"},
            {"hH:Nn", Matin, "09:05"},
            // « a » n'est jamais une suite : le second ouvre « ampm ».
            {"h aampm", Soir, "10 asoir"},
            {"h aa/p", Matin, "9 aa"},
        },
        r);
}

TEST(FormaterDateHeure, MinuitALaSecondePres) {
    DateHeure minuit = Le(1996, 2, 5, 0, 0, 0);
    minuit.Milliseconde = 500;   // battement juste après la minute
    Verifier(
        {
            {"c", minuit, "05/02/96"},
            {"c", Le(1996, 2, 5, 0, 0, 1), "05/02/96 00:00:01"},
        },
        ParametresRegionaux{});
}

TEST(FormaterDateHeure, FormatDuSystemeQuiSeCiteNeBouclePas) {
    ParametresRegionaux r;
    r.FormatDateCourt = "c";
    r.FormatHeureLong = "tt";
    r.FormatHeureCourt = "ddddd";
    EXPECT_NO_THROW(FormaterDateHeure("c t ddddd", Soir, r));
}

TEST(FormaterNombres, EntiersGroupesParTrois) {
    ParametresRegionaux r;
    EXPECT_EQ(FormaterEntier(0, r), "0");
    EXPECT_EQ(FormaterEntier(999, r), "999");
    EXPECT_EQ(FormaterEntier(1000, r), "1 000");
    EXPECT_EQ(FormaterEntier(-1234567, r), "-1 234 567");
    EXPECT_EQ(FormaterEntier(LLONG_MIN, r), "-9 223 372 036 854 775 808");
    r.SeparateurMilliers = ".";
    EXPECT_EQ(FormaterEntier(4294967296LL, r), "4.294.967.296");
}

TEST(FormaterNombres, ReelsSeptChiffresSignificatifs) {
    ParametresRegionaux r;
    struct {
        double v;
        int decimales;
        const char* attendu;
    } cas[] = {
        {16000000.0 / 1024, 2, "15 625,00"},
        {1234567.89, 2, "1 234 568,00"},   // 7 chiffres puis des zéros
        {16777216.0, 2, "16 777 220,00"},
        {9999999.5, 2, "10 000 000,00"},   // retenue jusqu'en tête
        {0.125, 2, "0,13"},                // moitié : au plus loin de zéro
        {2.5, 0, "3"},
        {0.5, 0, "1"},
        {0.004, 2, "0,00"},
        {-0.004, 2, "0,00"},   // pas de « -0 »
        {-1536.75, 1, "-1 536,8"},
        {0.0, 2, "0,00"},
        {12.0, 0, "12"},
    };
    for (const auto& c : cas) EXPECT_EQ(FormaterReel(c.v, c.decimales, r), c.attendu) << c.v;
    r.SeparateurDecimal = ".";
    r.SeparateurMilliers = ",";
    EXPECT_EQ(FormaterReel(1048576.0 / 1024, 2, r), "1,024.00");
}
