/*
 * Fills in the options dialog, has it store its fields in an IniFile, then reads the same IniFile
 * through StationSettings and compares the two. A key or a value format that the two sides do not
 * share shows up as a difference.
 */
#include "IniFile.h"
#include "LabelledEdit.h"
#include "StationSettings.h"
#include "TOptions.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>

// What the options dialog stores is what the station data reader reads: the same keys, the
// same values.
class StationSettingsDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theReaderReadsWhatTheDialogStored()
    {
        QTemporaryDir dir;
        IniFile ini(dir.filePath(QStringLiteral("Scriblog.ini")));
        TOptions dialog(ini);
        // Restoring comes before the fields are filled in, so it cannot replace the values set
        // below.
        dialog.FormStorage().RestoreFormPlacement();
        // Some values hold a slash, a semicolon, a comma or blanks, which must come through
        // storing and reading unchanged.
        const std::pair<LabelledEdit*, QString> edits[] = {
            { dialog.leCall(), QStringLiteral("UA3ABC/P") },
            { dialog.leLocator(), QStringLiteral("KO85SS") },
            { dialog.leName(), QStringLiteral("Ivan") },
            { dialog.leZipCode(), QStringLiteral("101000") },
            { dialog.leCountry(), QStringLiteral("Russia") },
            { dialog.leCity(), QStringLiteral("Moscow") },
            { dialog.leAddress(), QStringLiteral("Main street 1; flat 2") },
            { dialog.leEmail(), QStringLiteral("op@example.org") },
            { dialog.leEquipment(), QStringLiteral("IC-7300, 100 W") },
        };
        for (const auto& [edit, text] : edits)
            edit->setText(text);
        dialog.cbSkipFilledField()->setChecked(true);
        dialog.cbCopyNumberAdd()->setChecked(true);
        dialog.cbSWLMode()->setChecked(true);
        // Puts the fields into ini; without it the reader would find none of the values set above.
        dialog.FormStorage().SaveFormPlacement();

        const StationData d = StationSettings::read(ini);
        QCOMPARE(d.call, dialog.stationCall());
        QCOMPARE(d.locator, dialog.stationLocator());
        QCOMPARE(d.name, dialog.operatorName());
        QCOMPARE(d.zipCode, dialog.zipCode());
        QCOMPARE(d.country, dialog.country());
        QCOMPARE(d.city, dialog.city());
        QCOMPARE(d.address, dialog.address());
        QCOMPARE(d.email, dialog.email());
        QCOMPARE(d.equipment, dialog.equipment());
        QCOMPARE(d.skipFilledField, true);
        // The one switch left unticked, so a reader that took a neighbour's key for it would be
        // caught.
        QCOMPARE(d.autoIncrementNumber, false);
        QCOMPARE(d.copyNumberAdd, true);
        QCOMPARE(d.swlMode, true);
        // The comparisons above would also pass if both sides were empty, so the call is checked
        // against the text itself.
        QCOMPARE(d.call, QStringLiteral("UA3ABC/P"));
    }
};

// The class is declared in a source file, so the generated moc code has to be included at the end.
QTEST_MAIN(StationSettingsDialogTest)
#include "StationSettingsDialogTest.moc"
