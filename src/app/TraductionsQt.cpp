#include "app/TraductionsQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool ChargerTraductionsQt(QCoreApplication& application) {
    // Le programme ne parle que français, quelle que soit la langue de la
    // session : Qt suit, sans toucher à la locale des nombres et des dates
    // (ceux-là viennent des paramètres régionaux du programme).
    auto* traducteur = new QTranslator(&application);
    const bool lu = traducteur->load(QLocale(QLocale::French, QLocale::France),
                                     QStringLiteral("qtbase"), QStringLiteral("_"),
                                     QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!lu) {
        delete traducteur;
        return false;
    }
    QCoreApplication::installTranslator(traducteur);
    return true;
}
