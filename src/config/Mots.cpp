// Les tables de mots du fichier de configuration, tenues comme des données :
// la lecture et l'écriture s'y réfèrent toutes deux.
#include <string>
#include <string_view>

#include "config/Profil.h"

// The last value, 0, is the code returned for an unknown word, so a misspelt style reads as
// "Standard". No digits are accepted here, unlike in most of the tables below.
const TableMots MotsStyleFonte{"Style",
                               {
                                   {0, "Standard", {}},
                                   {1, "Gras", {}},
                                   {2, "Italique", {}},
                                   {3, "Gras Italique", {"italique gras"}},
                               },
                               0};

// Case is ignored for ASCII letters only, which is why unaccented spellings are listed and why
// "Échange" also needs "échange". "SYSTEME" is found through "systeme", but "SYSTÈME" matches
// nothing because È is not folded to è.
const TableMots MotsRessource{
    "Ressource",
    {
        {CodeFichier(GenreAlerte::Systeme), "Système", {"systeme", "sys", "1"}},
        {CodeFichier(GenreAlerte::GDI), "Graphique", {"gdi", "2"}},
        {CodeFichier(GenreAlerte::USER), "Utilisateur", {"user", "3"}},
        {CodeFichier(GenreAlerte::Memoire), "Mémoire", {"memoire", "mem", "4"}},
        {CodeFichier(GenreAlerte::MemoirePhysique),
         "Mémoire physique",
         {"memoire physique", "physique"}},
        {CodeFichier(GenreAlerte::Disque), "Disque", {"disk", "5"}},
        {CodeFichier(GenreAlerte::Processeur), "Processeur", {}},
        {CodeFichier(GenreAlerte::Echange), "Échange", {"échange", "echange"}},
        {CodeFichier(GenreAlerte::Batterie), "Batterie", {}},
        {CodeFichier(GenreAlerte::Temperature), "Température", {"temperature"}},
    },
    CodeFichier(GenreAlerte::Aucun)};

// Digits have a meaning proper to each table: "2" is Octet here but Ko in MotsAffichageMemoire.
// "kilo octets" reads as Octet, not as Ko, in both.
const TableMots MotsUnite{
    "Unité",
    {
        {CodeFichier(UniteAlerte::Pourcent), "%", {"1"}},
        {CodeFichier(UniteAlerte::Octet), "Octet", {"octets", "kilo octets", "2"}},
        {CodeFichier(UniteAlerte::Ko), "Ko", {"3"}},
        {CodeFichier(UniteAlerte::Mo), "Mo", {"4"}},
    },
    CodeFichier(UniteAlerte::Aucune)};

const TableMots MotsAffichageMemoire{"ModeAffichageMémoire",
                                     {
                                         {1, "Octet", {"octets", "kilo octets", "1"}},
                                         {2, "Ko", {"2"}},
                                         {3, "Mo", {"3"}},
                                     },
                                     1};

const TableMots MotsModeHorloge{"ModeRafraichissementHorloge",
                                {
                                    {1, "Minute", {"minutes", "1"}},
                                    {2, "Seconde", {"secondes", "2"}},
                                },
                                1};

const TableMots MotsModeMoniplex{"ModeMoniplex",
                                 {
                                     {1, "Colonne", {"1"}},
                                     {2, "Ligne", {"2"}},
                                 },
                                 1};

// Aucun has no row, so an unknown type reads as Aucun, and MotDuCode finds no word to write for
// it.
const TableMots MotsTypeEvenement{
    "Type",
    {
        {CodeFichier(GenreEvenement::Message), "Message", {"msg", "1"}},
        {CodeFichier(GenreEvenement::Tache), "Tâche", {"tache", "2"}},
        {CodeFichier(GenreEvenement::Sauvegarde), "Sauvegarde", {"backup", "3"}},
    },
    CodeFichier(GenreEvenement::Aucun)};

const TableMots MotsModeLancement{"ModeLancement",
                                  {
                                      {0, "Normal", {"0"}},
                                      {1, "Icone", {"1"}},
                                      {2, "Agrandi", {"2"}},
                                  },
                                  0};

const TableMots MotsCompresseur{"Compresseur",
                                {
                                    {0, "Aucun", {"0"}},
                                    {1, "Lha", {"1"}},
                                    {2, "Arj", {"2"}},
                                    {3, "PkZip", {"zip", "3"}},
                                    {4, "Rar", {"4"}},
                                },
                                0};

// Bytes outside A to Z pass unchanged, so accented letters keep their case.
std::string MinusculesAscii(const std::string& texte) {
    std::string r = texte;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

namespace {
char MinusculeAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Égaux une fois leurs lettres ASCII en minuscules ; sans copie, car chaque
// mot lu est comparé à toute sa table.
bool EgauxSansCasseAscii(std::string_view a, std::string_view b) {
    // Folding never changes a length, so different sizes cannot match; the test also keeps b[i]
    // within bounds in the loop.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (MinusculeAscii(a[i]) != MinusculeAscii(b[i])) return false;
    return true;
}

// The first match wins, the written form of a row being tried before its other spellings, so a
// spelling repeated in a later row would never be reached. The pointer returned leads into the
// table itself and is null for an unknown word.
const LigneMot* LigneDuMot(const TableMots& table, const std::string& valeur) {
    for (const auto& ligne : table.Lignes) {
        if (EgauxSansCasseAscii(valeur, ligne.Ecrit)) return &ligne;
        for (const char* autre : ligne.AussiAccepte)
            if (EgauxSansCasseAscii(valeur, autre)) return &ligne;
    }
    return nullptr;
}
}   // namespace

// The result alone does not tell an unknown word from a known one with the same code: in
// MotsStyleFonte, "Standard" and "xyz" both give 0. MotConnu makes that distinction.
int CodeDuMot(const TableMots& table, const std::string& valeur) {
    const LigneMot* ligne = LigneDuMot(table, valeur);
    return ligne ? ligne->Code : table.NonTrouve;
}

bool MotConnu(const TableMots& table, const std::string& valeur) {
    return LigneDuMot(table, valeur) != nullptr;
}

bool RessourceASignaler(const std::string& valeur) {
    // The value is lowered before the comparison, so RessourceNonTrouvee can match only if it is
    // itself in lower case.
    return !MotConnu(MotsRessource, valeur) && MinusculesAscii(valeur) != RessourceNonTrouvee;
}

// A code without a row gives an empty string, which EcrireMot then writes as the value: 3 in
// MotsModeHorloge, for instance.
std::string MotDuCode(const TableMots& table, int code) {
    for (const auto& ligne : table.Lignes)
        if (ligne.Code == code) return ligne.Ecrit;
    return {};
}

int LireMot(IProfils& p, const TableMots& table, const std::string& section, const std::string& cle,
            const std::string& defaut) {
    // The default is a word, not a code, and goes through the same table as a value from the file.
    return CodeDuMot(table, LireTexte(p, section, cle, defaut));
}

void EcrireMot(IProfils& p, const TableMots& table, const std::string& section,
               const std::string& cle, int code) {
    // The main spelling is always the one written, so a value read as "zip" comes back as "PkZip".
    EcrireTexte(p, section, cle, MotDuCode(table, code));
}

std::string TexteJour(JourEvenement jour) {
    // A result of 0 means that the day is not a weekday; otherwise n starts at 1 and the array of
    // names at 0.
    if (const int n = JourDeLaSemaine(jour)) return NomsJours[n - 1];
    switch (jour) {
    case JourEvenement::Tous: return "Tous";
    case JourEvenement::Semaine: return "Semaine";
    case JourEvenement::WeekEnd: return "Week-end";
    default: break;
    }
    // Only the upper bound is tested, so weekdays and the group values must have been dealt with
    // above. What remains is a day of the month, written "15 du mois" for the 15th.
    if (CodeFichier(jour) <= DernierCodeDuMois) return std::to_string(Quantieme(jour)) + " du mois";
    return {};
}

std::string TexteMois(MoisEvenement mois) {
    // Tous must be handled before the range test below, which checks the upper bound only, before
    // indexing with the month number minus one.
    if (mois == MoisEvenement::Tous) return "Tous";
    if (NumeroMois(mois) <= 12) return NomsMois[NumeroMois(mois) - 1];
    return {};
}

JourEvenement CodeJour(const std::string& valeur) {
    // Each code is turned into text and compared, so reading follows whatever TexteJour writes,
    // without a second table to maintain. A text that matches no code falls back to Tous.
    for (int code = 1; code <= DernierCodeDuMois; ++code) {
        const auto jour = GenreDuCode<JourEvenement>(code);
        if (EgauxSansCasseAscii(valeur, TexteJour(jour))) return jour;
    }
    return JourEvenement::Tous;
}

// The word "Tous" is not looked for: it ends the loop unmatched like any unknown month, and both
// give the same result.
MoisEvenement CodeMois(const std::string& valeur) {
    for (int code = 1; code <= 12; ++code)
        if (EgauxSansCasseAscii(valeur, NomsMois[code - 1]))
            return GenreDuCode<MoisEvenement>(code);
    return MoisEvenement::Tous;
}
