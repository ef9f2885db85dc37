#include "config/ApparenceQt.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdlib>

namespace {
constexpr int ChasseSansSerif = 90;   // pour cent de la chasse d'Arial
}   // namespace

QColor CouleurQt(TCouleur c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QFont FonteQt(const TFonte& fonte) {
    QFont q;
    const QString nom = QString::fromStdString(fonte.Nom);
    if (nom.isEmpty() || nom.compare(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive) == 0) {
        // Les sans empattement aux chasses d'Arial sont les plus proches ;
        // sinon celle du système. Resserrées à 90 % : à hauteur égale,
        // Arial est plus large d'un dixième, et « Graphique » mordrait sur
        // « 100% » en mode ligne.
        q.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                       QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica"),
                       QStringLiteral("Arial"), QStringLiteral("Sans Serif")});
        q.setStyleHint(QFont::SansSerif);
        q.setStretch(ChasseSansSerif);
    } else {
        // Dite explicitement : sinon la chasse resserrée de la fenêtre serait
        // héritée, et la fonte choisie montrée plus étroite qu'elle n'est.
        q.setFamily(nom);
        q.setStretch(QFont::Unstretched);
    }
    // Pixels logiques, comme Windows à 96 ppp : la fenêtre garde ses proportions.
    q.setPixelSize(std::max(1, (std::abs(int(fonte.Taille)) * 96 + 36) / 72));
    q.setBold(fonte.Style & StyleFonte::Gras);
    q.setItalic(fonte.Style & StyleFonte::Italique);
    q.setUnderline(fonte.Style & StyleFonte::Souligne);
    q.setStrikeOut(fonte.Style & StyleFonte::Barre);
    return q;
}
