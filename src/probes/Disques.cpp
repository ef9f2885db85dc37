/*
 * Classifies drives, measures their space and keeps their lines up to date in the views.
 * ActualiserLigneDisque leads: it reads the size, then the free space, stores both in Ko in the
 * table entry, and only then has the text and the bubble built from that entry.
 * InitialiserLigneDisque must have assigned a drive beforehand, since entries at 0 or below are
 * skipped. A drive without a size goes into a rest counted in refreshes, after which its entry is
 * reset and read again.
 */
#include "probes/Disques.h"

#include "socle/Erreurs.h"
#include "socle/Format.h"
#include "socle/Pourcentage.h"
#include "socle/Vues.h"

namespace {
constexpr std::uint16_t BitDistant = 0x1000;
constexpr unsigned SansErreurCritique = 1;   // SEM_FAILCRITICALERRORS

std::string Lettre(int lecteur) {
    // Drives count from 1, so 3 gives « C »; a number outside 1..26 gives an empty string.
    if (lecteur < 1 || lecteur > 26) return std::string();
    return std::string(1, static_cast<char>('A' + lecteur - 1));
}

std::int64_t Produit(const GeometrieDisque& g, std::int64_t clusters) {
    // Bytes per cluster come first: 8 sectors of 512 bytes make 4096, and 1000 clusters make
    // 4096000 bytes.
    return Multiplier(Multiplier(g.SecteursParCluster, g.OctetsParSecteur), clusters);
}
}   // namespace

void InitialiserLigneDisque(TLignesDisques& lignes, int casier, int lecteur) {
    // The checked access throws if casier is outside the table, before anything is changed.
    TLigneDisque& l = lignes.at(static_cast<std::size_t>(casier));
    l.Lecteur = static_cast<std::int8_t>(lecteur);
    // Marks the entry as unread, so that the next reading counts as a change and is written to the
    // view.
    l.LibreKo = -1;
    l.TotalKo = 0;
    l.Attente = 0;
}

TTypeLecteur ClasserLecteur(IDisques& d, int lecteur) {
    TTypeLecteur t;
    // 0 means removable and 1 fixed; another answer is invalid and ends the classification before
    // the remaining queries.
    int amovible = d.EstAmovible(lecteur);
    if (amovible == 0) t.Amovible = true;
    else if (amovible == 1) t.Fixe = true;
    else {
        t.Invalide = true;
        return t;
    }
    std::optional<std::uint16_t> attributs = d.AttributsDistant(lecteur);
    // No answer leaves the drive local. The CD-ROM query depends on this bit, so a local drive is
    // not asked.
    if (attributs && (*attributs & BitDistant)) t.Reseau = true;
    if (t.Reseau && d.EstCederom(lecteur)) t.Cederom = true;
    if (t.Fixe && !t.Reseau && !t.Cederom) {
        // A single FAT marks a memory disk. Only local fixed drives get this far, and no answer
        // leaves them as plain hard disks.
        std::optional<int> fat = d.NombreFAT(lecteur);
        if (fat && *fat == 1) t.DisqueMemoire = true;
    }
    return t;
}

std::string TexteTypeLecteur(const TTypeLecteur& type) {
    // Le dernier présent l'emporte : un cédérom est aussi distant.
    const char* texte = "Unité invalide";
    if (type.Amovible) texte = "Disque amovible";
    if (type.Fixe) texte = "Disque dur";
    if (type.Reseau) texte = "Disque réseau";
    if (type.Cederom) texte = "Cédérom";
    if (type.DisqueMemoire) texte = "Disque mémoire";
    return texte;
}

std::int64_t EspaceLibre(IDisques& d, bool pont32, int lecteur) {
    // Without the bridge, or when it returns no geometry, the DOS figures are used instead.
    if (pont32) {
        if (std::optional<GeometrieDisque> g = d.GetDiskFreeSpace(lecteur))
            return Produit(*g, g->ClustersLibres);
    }
    return d.EspaceDos(lecteur).Libre;
}

std::int64_t TailleLecteur(IDisques& d, bool pont32, int lecteur) {
    if (pont32) {
        if (std::optional<GeometrieDisque> g = d.GetDiskFreeSpace(lecteur))
            return Produit(*g, g->ClustersTotal);
    }
    return d.EspaceDos(lecteur).Total;
}

TexteKo FormaterKo(std::int64_t ko, const ParametresRegionaux& regional) {
    double v = static_cast<double>(ko);
    const char* unite = "Ko";
    // The bounds are strict: 1024 stays in Ko, while 1536 becomes 1.5 Mo. Go is the last unit, so
    // larger sizes only increase the number.
    if (v > 1024) {
        unite = "Mo";
        v /= 1024;
        if (v > 1024) {
            unite = "Go";
            v /= 1024;
        }
    }
    return TexteKo{FormaterReel(v, 2, regional), unite};
}

std::string TexteLigneDisque(const TLignesDisques& lignes, int casier,
                             const ParametresRegionaux& regional) {
    const TLigneDisque& l = lignes.at(static_cast<std::size_t>(casier));
    // The total line has Lecteur at 0 and therefore gets no letter.
    std::string texte = l.Lecteur > 0 ? Lettre(l.Lecteur) + ": " : std::string();
    if (l.LibreKo > 0) {
        TexteKo k = FormaterKo(l.LibreKo, regional);
        texte += k.Nombre;
        texte += ' ';
        texte += k.Unite;
    } else {
        texte += "Plein";
    }
    return texte;
}

std::string BulleLigneDisque(const TLignesDisques& lignes, int casier, IDisques& d,
                             const ParametresRegionaux& regional) {
    const TLigneDisque& l = lignes.at(static_cast<std::size_t>(casier));
    // Le classement est refait à chaque bulle : le support a pu changer.
    std::string bulle = l.Lecteur == 0 ? std::string("Total des unités")
                                       : TexteTypeLecteur(ClasserLecteur(d, l.Lecteur));
    if (l.TotalKo > 0) {
        TexteKo k = FormaterKo(l.TotalKo, regional);
        bulle += " (" + k.Nombre + " " + k.Unite + ")";
    }
    return bulle;
}

void ActualiserLigneDisque(TLignesDisques& lignes, int casier, Plateforme& p, bool jauge,
                           bool pont32, IVuesDisques& vues) {
    TLigneDisque& l = lignes.at(static_cast<std::size_t>(casier));
    if (l.Lecteur <= 0) return;
    // With 60 set, the next sixty calls only count down. The sixtieth resets the entry, and the
    // sixty-first reads the drive again.
    if (l.Attente != 0) {
        // Au bout du repos, la case repart de zéro : la lecture suivante
        // ne peut valoir -1 et réécrit la ligne.
        if (--l.Attente == 0) InitialiserLigneDisque(lignes, casier, l.Lecteur);
        return;
    }

    IDisques& d = p.Disques();
    // Pas d'invite « Abandon, Reprise, Ignorer » pour un lecteur vide.
    unsigned precedent = d.SetErrorMode(SansErreurCritique);
    std::int64_t taille;
    try {
        taille = TailleLecteur(d, pont32, l.Lecteur);
    } catch (...) {
        // The previous mode has to be put back on this path too, or it would stay changed once the
        // exception leaves.
        d.SetErrorMode(precedent);
        throw;
    }
    d.SetErrorMode(precedent);

    if (taille <= 0) {
        const ParametresRegionaux& regional = p.Regional().Parametres();
        IVueLigne* vue = vues.Disque(casier);
        if (vue) vue->EcrireTexte(Lettre(l.Lecteur) + ": Indisponible");
        // Cleared before the bubble is built, so that it gives the drive type without a size.
        l.LibreKo = 0;
        l.TotalKo = 0;
        if (vue) vue->DessinerJauge(0);
        l.Attente = AttenteIndisponible;
        if (vue) vue->EcrireBulle(BulleLigneDisque(lignes, casier, d, regional));
        // La case 1 peut être la ligne du total, dont la bulle suit les unités.
        if (IVueLigne* total = casier != 1 ? vues.Disque(1) : nullptr)
            total->EcrireBulle(BulleLigneDisque(lignes, 1, d, regional));
        return;
    }

    std::int64_t ancien = l.LibreKo;
    l.TotalKo = taille / 1024;
    // Division tronquée : une sonde ratée (-1) donne 0.
    l.LibreKo = EspaceLibre(d, pont32, l.Lecteur) / 1024;
    // Compared in whole Ko: 1048576 and 1049000 bytes both give 1024, so the view is not
    // rewritten.
    if (l.LibreKo == ancien) return;

    const ParametresRegionaux& regional = p.Regional().Parametres();
    IVueLigne* vue = vues.Disque(casier);
    // Without a view, the entry still keeps its new figures.
    if (!vue) return;
    vue->EcrireTexte(TexteLigneDisque(lignes, casier, regional));
    if (jauge) vue->DessinerJauge(CalculerPourcentage(l.LibreKo, l.TotalKo));
    vue->EcrireBulle(BulleLigneDisque(lignes, casier, d, regional));
}
