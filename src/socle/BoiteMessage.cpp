#include "socle/BoiteMessage.h"

#include "socle/Contexte.h"
#include "socle/Textes.h"

int BoiteMessage(TContexte& contexte, const std::string& texte, const std::string& titre,
                 unsigned drapeaux, unsigned son) {
    // Le son précède la boîte, qui est modale.
    if (son != 0) contexte.P.Sons().MessageBeep(son);
    return contexte.IU.BoiteMessage(TexteCourt(texte), titre, drapeaux);
}
