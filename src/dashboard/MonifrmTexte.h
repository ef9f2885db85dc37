// Texte d'une ligne du tableau de bord, mis en page une fois par changement.
// Les textes des lignes (chiffres, lettres latines, « % », « Mo ») sont posés
// glyphe par glyphe depuis un cache de la fonte : ni mise en forme complète
// à chaque valeur, ni glyphe repeint quand il n'a pas changé. Un texte qui
// demande davantage (caractère absent de la fonte, marque combinante, écriture
// de droite à gauche) passe par QStaticText.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QSizeF>
#include <QStaticText>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class QPainter;

// Glyphe et avance de chaque caractère d'une fonte, appris au premier usage.
class TFonteRapide {
public:
    // Vide le cache si la fonte change.
    void Preparer(const QFont& fonte);
    // Faux : ce caractère demande la mise en forme complète.
    bool Glyphe(char16_t c, quint32& glyphe, qreal& avance);
    const QRawFont& Brute() const { return brute_; }
    qreal Ascendante() const { return ascendante_; }
    qreal Hauteur() const { return hauteur_; }

private:
    struct Entree {
        char16_t Caractere;
        quint32 Glyphe;
        qreal Avance;
    };
    static constexpr int Latin = 0x250;   // latin de base et étendu A et B
    bool Apprendre(char16_t c, Entree& e);

    QFont fonte_;
    bool preparee_ = false;
    QRawFont brute_;
    qreal ascendante_ = 0, hauteur_ = 0;
    std::array<std::uint8_t, Latin> etat_{};   // 0 inconnu, 1 su, 2 refusé
    std::array<Entree, Latin> latin_{};
    std::vector<Entree> autres_;   // espaces fines, symboles : peu nombreux
};

class TTexteLigne {
public:
    // Vrai si le texte ou la fonte a changé (et la mise en page refaite).
    bool MettreEnPage(const QString& texte, const QFont& fonte, TFonteRapide& cache);
    const QString& Texte() const { return texte_; }
    QSizeF Taille() const { return taille_; }
    // Abscisses (depuis l'origine du texte) de ce qui diffère d'une ancienne
    // mise en page de même origine ; faux si tout peut avoir bougé.
    bool Difference(const TTexteLigne& ancien, qreal& debut, qreal& fin) const;
    // Origine : coin haut gauche du texte ; seuls les glyphes qui touchent
    // les abscisses [gauche, droite] du panneau sont peints.
    void Peindre(QPainter& p, const QPointF& origine, qreal gauche, qreal droite);

private:
    QString texte_;
    QFont fonte_;
    bool faite_ = false;
    bool simple_ = false;
    QGlyphRun glyphes_;   // texte simple : glyphes posés depuis le cache
    QList<quint32> indices_;
    QList<QPointF> positions_;   // sur la ligne de base, x depuis l'origine
    QList<qreal> avances_;
    qreal ascendante_ = 0;
    QStaticText statique_;   // sinon
    QSizeF taille_;
};
