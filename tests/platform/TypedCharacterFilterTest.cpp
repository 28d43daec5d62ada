/*
 * Sends key events to line edits and checks what TypedCharacterFilter makes of them with the rule
 * below. The rule sees one character at a time and returns the one to insert, or a null QChar to
 * refuse it. The tests cover plain, masked and combo box edits, and then the limits of the filter:
 * undo, pasted text, shortcuts and read-only edits must behave as they do without it.
 */
#include "TypedCharacterFilter.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace {

// Small Latin letters become capitals, "#" is refused, everything else passes.
QChar rule(QChar c)
{
    if (c == u'#')
        return {};
    // Small and capital Latin letters lie 0x20 apart: "a" is 0x61 and "A" is 0x41.
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 0x20) : c;
}

} // namespace

// Real key events into a line edit watched by the filter.
class TypedCharacterFilterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this table with the test by the _data suffix, and QFETCH looks the columns up
    // by the names given here.
    void typedCharactersGoThroughTheRule_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::newRow("letters become capitals") << ""
                                                 << ""
                                                 << "ua3abc/p"
                                                 << "UA3ABC/P";
        QTest::newRow("refused character is left out") << ""
                                                       << ""
                                                       << "a#b"
                                                       << "AB";
        QTest::newRow("a capital replaces the selection") << "144"
                                                          << ""
                                                          << "x"
                                                          << "X";
        // The colon belongs to the mask: typing 1234 has to step over it, also when the filter
        // inserts the characters.
        QTest::newRow("mask positions are filled in turn") << ""
                                                           << "09:99;_"
                                                           << "1234"
                                                           << "12:34";
    }

    void typedCharactersGoThroughTheRule()
    {
        QFETCH(QString, start);
        QFETCH(QString, mask);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QLineEdit edit;
        edit.setInputMask(mask);
        edit.setText(start);
        // With the start text selected, the first accepted key replaces it, so "144" and "x" give
        // "X" and not "144X".
        edit.selectAll();
        TypedCharacterFilter::install(&edit, rule);
        QTest::keyClicks(&edit, keys);
        QCOMPARE(edit.text(), text);
    }

    void anEditableComboBoxTakesCapitalsToo()
    {
        QComboBox combo;
        combo.setEditable(true);
        combo.addItems({ QStringLiteral("CW"), QStringLiteral("SSB") });
        // Adding items to an empty combo box makes the first one current, so "CW" has to be
        // cleared before typing.
        combo.setEditText(QString());
        TypedCharacterFilter::install(combo.lineEdit(), rule);
        // These keys go to the combo box itself, the later "x" straight to its line edit; the rule
        // must apply on both routes. No item begins with F, so completion adds nothing to the
        // text.
        QTest::keyClicks(&combo, QStringLiteral("fm#"));
        QCOMPARE(combo.currentText(), QStringLiteral("FM"));
        QTest::keyClicks(combo.lineEdit(), QStringLiteral("x"));
        QCOMPARE(combo.currentText(), QStringLiteral("FMX"));
    }

    void aCapitalIsUndoneLikeATypedCharacter()
    {
        // An edit without the filter serves as the model: whatever one undo leaves of typed
        // capitals, the filtered edit must leave too.
        QLineEdit typed;
        QTest::keyClicks(&typed, QStringLiteral("AB"));
        typed.undo();
        QLineEdit filtered;
        TypedCharacterFilter::install(&filtered, rule);
        QTest::keyClicks(&filtered, QStringLiteral("ab"));
        QCOMPARE(filtered.text(), QStringLiteral("AB"));
        filtered.undo();
        QCOMPARE(filtered.text(), typed.text());
        // Without this the test would also pass if undo did nothing in either edit.
        QVERIFY(filtered.text() != QStringLiteral("AB"));
    }

    void pastedTextAndShortcutsPassUntouched()
    {
        QLineEdit edit;
        TypedCharacterFilter::install(&edit, rule);
        // This text would come out as "UA3" if the rule were applied to it, so the unchanged
        // "ua#3" proves that pasting goes around the rule.
        QApplication::clipboard()->setText(QStringLiteral("ua#3"));
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit.text(), QStringLiteral("ua#3"));
        // Ctrl+A selects all instead of typing a capital A.
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit.selectedText(), QStringLiteral("ua#3"));
    }

    void aReadOnlyEditIsLeftAlone()
    {
        QLineEdit edit(QStringLiteral("ab"));
        // Qt still lets code change the text of a read-only edit, so a filter that inserts
        // characters itself has to respect this flag.
        edit.setReadOnly(true);
        TypedCharacterFilter::install(&edit, rule);
        QTest::keyClicks(&edit, QStringLiteral("cd"));
        QCOMPARE(edit.text(), QStringLiteral("ab"));
    }
};

// Supplies main with a QApplication, which the widgets need. The include after it brings in the
// moc output, since the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TypedCharacterFilterTest)
#include "TypedCharacterFilterTest.moc"
