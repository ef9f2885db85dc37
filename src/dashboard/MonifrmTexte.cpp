/*
 * Lays out one line of text and paints the part of it that falls in a horizontal band.
 * MettreEnPage asks the font cache for a glyph and an advance per character and builds parallel
 * arrays of indices, positions and advances; one refused character sends the whole line to
 * QStaticText instead. Difference and Peindre read those arrays, so MettreEnPage must have run
 * first.
 */
#include "dashboard/MonifrmTexte.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>
#include <algorithm>

void TFonteRapide::Preparer(const QFont& fonte) {
    if (preparee_ && fonte == fonte_) return;
    fonte_ = fonte;
    preparee_ = true;
    brute_ = QRawFont::fromFont(fonte);
    const QFontMetricsF mesures(fonte);
    ascendante_ = mesures.ascent();
    hauteur_ = mesures.height();
    // Zeroing the states is enough to invalidate latin_, whose old entries are not read until
    // learned again.
    etat_.fill(0);
    autres_.clear();
}

bool TFonteRapide::Apprendre(char16_t c, Entree& e) {
    const QChar q(c);
    // Ce que la pose glyphe à glyphe ne sait pas faire.
    if (q.isSurrogate() || q.isMark() || q.category() == QChar::Other_Control || q.isNonCharacter())
        return false;
    const QChar::Direction d = q.direction();
    if (d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO ||
        d == QChar::DirRLI)
        return false;
    quint32 glyphe = 0;
    int n = 1;
    // Index 0 is the font's missing-glyph box, so the character is refused and the full layout can
    // look for a fallback font.
    if (!brute_.isValid() || !brute_.glyphIndexesForChars(&q, 1, &glyphe, &n) || n != 1 ||
        glyphe == 0)
        return false;
    QPointF avance;
    if (!brute_.advancesForGlyphIndexes(&glyphe, &avance, 1)) return false;
    e = Entree{c, glyphe, avance.x()};
    return true;
}

// Characters below 0x250 use a direct table, others a linear search. Refusals are remembered too,
// as state 2 or as glyph 0, so the font is asked once per character.
bool TFonteRapide::Glyphe(char16_t c, quint32& glyphe, qreal& avance) {
    if (c < Latin) {
        if (etat_[c] == 0) etat_[c] = Apprendre(c, latin_[c]) ? 1 : 2;
        if (etat_[c] != 1) return false;
        glyphe = latin_[c].Glyphe;
        avance = latin_[c].Avance;
        return true;
    }
    for (const Entree& e : autres_)
        if (e.Caractere == c) {
            glyphe = e.Glyphe;
            avance = e.Avance;
            return e.Glyphe != 0;
        }
    Entree e{c, 0, 0};
    if (!Apprendre(c, e)) e.Glyphe = 0;
    autres_.push_back(e);
    glyphe = e.Glyphe;
    avance = e.Avance;
    return e.Glyphe != 0;
}

// ---------------------------------------------------------------------------
bool TTexteLigne::MettreEnPage(const QString& texte, const QFont& fonte, TFonteRapide& cache) {
    if (faite_ && texte == texte_ && fonte == fonte_) return false;
    faite_ = true;
    texte_ = texte;
    fonte_ = fonte;
    cache.Preparer(fonte);

    const int n = int(texte.size());
    indices_.resize(n);
    positions_.resize(n);
    avances_.resize(n);
    qreal x = 0;
    simple_ = true;
    for (int i = 0; i < n && simple_; ++i) {
        quint32 glyphe;
        qreal avance;
        simple_ = cache.Glyphe(texte[i].unicode(), glyphe, avance);
        indices_[i] = glyphe;
        positions_[i] = QPointF(x, 0);
        avances_[i] = avance;
        x += avance;
    }
    if (simple_) {
        ascendante_ = cache.Ascendante();
        taille_ = QSizeF(x, cache.Hauteur());
        // A new run drops the raw pointers that an earlier Peindre left on the index and position
        // arrays.
        glyphes_ = QGlyphRun();
        glyphes_.setRawFont(cache.Brute());
        glyphes_.setGlyphIndexes(indices_);
        glyphes_.setPositions(positions_);
        glyphes_.setUnderline(fonte.underline());
        glyphes_.setStrikeOut(fonte.strikeOut());
        glyphes_.setOverline(fonte.overline());
        statique_ = QStaticText();
        return true;
    }
    indices_.clear();
    positions_.clear();
    avances_.clear();
    glyphes_ = QGlyphRun();
    // Plain text keeps a value containing "<" from being read as markup.
    statique_.setTextFormat(Qt::PlainText);
    statique_.setText(texte);
    statique_.prepare(QTransform(), fonte);
    taille_ = statique_.size();
    return true;
}

bool TTexteLigne::Difference(const TTexteLigne& ancien, qreal& debut, qreal& fin) const {
    if (!simple_ || !ancien.simple_ || indices_.size() != ancien.indices_.size() ||
        taille_ != ancien.taille_ || fonte_ != ancien.fonte_)
        return false;
    const qsizetype n = indices_.size();
    qsizetype premier = 0;
    while (premier < n && indices_[premier] == ancien.indices_[premier] &&
           positions_[premier] == ancien.positions_[premier])
        ++premier;
    // Identical lines give an empty range and true: nothing to repaint.
    if (premier == n) {
        debut = fin = 0;
        return true;
    }
    qsizetype dernier = n - 1;
    while (dernier > premier && indices_[dernier] == ancien.indices_[dernier] &&
           positions_[dernier] == ancien.positions_[dernier])
        --dernier;
    debut = positions_[premier].x();
    // The wider advance covers both the old and the new glyph. With advances of 7, "12 %" becoming
    // "13 %" differs at index 1 alone and gives 7 to 14.
    fin = positions_[dernier].x() + std::max(avances_[dernier], ancien.avances_[dernier]);
    return true;
}

void TTexteLigne::Peindre(QPainter& p, const QPointF& origine, qreal gauche, qreal droite) {
    if (simple_) {
        // Ce qu'un glyphe peut déborder de son avance (davantage en italique).
        const qreal marge = fonte_.italic() ? taille_.height() / 2 : 2;
        const qsizetype n = indices_.size();
        qsizetype i = 0;
        while (i < n && origine.x() + positions_[i].x() + avances_[i] + marge < gauche) ++i;
        // With origin 0, advances of 7, a margin of 2 and a band of 20 to 22, i stops at 2 (21 + 2
        // reaches 20) and j at 4 (28 - 2 passes 22): glyphs 2 and 3 are drawn.
        qsizetype j = i;
        while (j < n && origine.x() + positions_[j].x() - marge <= droite) ++j;
        if (j == i) return;
        // Les glyphes du morceau, sans copie.
        glyphes_.setRawData(indices_.constData() + i, positions_.constData() + i, int(j - i));
        // Positions lie on the baseline, hence the added ascent; drawStaticText below takes the
        // top left corner itself.
        p.drawGlyphRun(origine + QPointF(0, ascendante_), glyphes_);
        return;
    }
    if (p.font() != fonte_) p.setFont(fonte_);
    p.drawStaticText(origine, statique_);
}
