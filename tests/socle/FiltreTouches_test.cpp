/*
 * Checks that FiltrerTouche returns an allowed key unchanged and 0 for a refused one.
 */
#include <gtest/gtest.h>

#include "socle/FiltreTouches.h"

TEST(FiltrerTouche, SeulesLesTouchesAutoriseesPassent) {
    const std::string heures = std::string(ChiffresAutorises) + ":";
    // Code 8, backspace, passes although it is not a digit; code 0 is refused.
    struct {
        const std::string& autorises;
        char touche;
        char attendu;
    } cas[] = {
        {ChiffresAutorises, '5', '5'}, {ChiffresAutorises, 'a', 0}, {ChiffresAutorises, 8, 8},
        {ChiffresAutorises, ':', 0},   {heures, ':', ':'},          {ChiffresAutorises, 0, 0},
        {ChiffresAutorises, '-', 0},
    };
    for (const auto& c : cas)
        EXPECT_EQ(FiltrerTouche(c.autorises, c.touche), c.attendu) << int(c.touche);
}
