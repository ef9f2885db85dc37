// Les dialogues de Qt parlent français : le dialogue des fichiers (celui de
// Qt, tel que les sélecteurs du programme l'ouvrent) montre « Annuler ».
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/TraductionsQt.h"

TEST(TraductionsQt, DialogueDesFichiersEtBoutonsStandardEnFrancais) {
    // The translations must be in place before the dialogs are built, since they take the texts of
    // their buttons at that moment. Without the file the rest would fail in English, hence the
    // ASSERT and its message.
    ASSERT_TRUE(ChargerTraductionsQt(*QCoreApplication::instance()))
        << "qtbase_fr.qm absent de "
        << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString()
        << " (paquet qt6-translations-l10n)";

    QFileDialog dialogue(nullptr, QStringLiteral("Chercher le programme"));
    // A native dialog would not contain Qt's own button box, and findChild would find nothing to
    // check.
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
    auto* boutons = dialogue.findChild<QDialogButtonBox*>();
    ASSERT_NE(boutons, nullptr);
    ASSERT_NE(boutons->button(QDialogButtonBox::Cancel), nullptr);
    // Qt marks the keyboard shortcut with "&" inside the text, so it is removed before comparing.
    EXPECT_EQ(boutons->button(QDialogButtonBox::Cancel)->text().remove(u'&'),
              QStringLiteral("Annuler"));
    dialogue.reject();

    QMessageBox boite(QMessageBox::Question, QStringLiteral("Moniplex"), QStringLiteral("?"),
                      QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(boite.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Oui"));
    EXPECT_EQ(boite.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Non"));
}
