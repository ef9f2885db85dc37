/*
 * Plays an optional sound before showing a shortened message, and filters typed characters against
 * an allowed list.
 */
#include "app/Aides.h"

#include "app/Etat.h"
#include "app/Textes.h"

int BoiteMessage(TEtat& etat, const std::string& texte, const std::string& titre,
                 unsigned drapeaux, unsigned son) {
    // Le son précède la boîte, qui est modale.
    if (son != 0) etat.P.Sons().MessageBeep(son);
    return etat.IU.BoiteMessage(TexteCourt(texte), titre, drapeaux);
}

// With ChiffresAutorises, '7' comes back unchanged and 'a' becomes 0.
char FiltrerTouche(const std::string& autorises, char touche) {
    if (touche == 8) return touche;
    if (touche == 0 || autorises.find(touche) == std::string::npos) return 0;
    return touche;
}
