#pragma once

#include "LogGrid.h"
#include "LogModel.h"
#include "ScriptedPrompts.h"
#include "TLngINISupp.h"
#include "TMainWindow.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QWindow>

#include "Version.h"

// The first start in an empty folder creates the language file after its warning; a test of
// something else takes that one warning out of the texts it checks.
inline void takeLanguageFileWarning(ScriptedPrompts& prompts)
{
    if (prompts.texts() == QStringList { QString::fromLatin1(TLngINISupp::kFileNotFound) })
        prompts.clear();
}

// Drives the main window the way a user does: real key events to whatever has the focus.
class GuiDriver
{
public:
    explicit GuiDriver(TMainWindow& window)
        : m_window(window)
    {
    }

    QWidget* focus() const
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w : &m_window.grid();
    }

    void type(const QString& text)
    {
        for (QChar c : text) {
            QTest::keyClick(focus(), c.toLatin1());
            ++m_keys;
        }
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(focus(), k, mods);
        ++m_keys;
    }
    // Keys pressed so far, a key with its modifiers counted once.
    int keysPressed() const { return m_keys; }
    void enter() { key(Qt::Key_Return); }

    // Types text into the current cell and commits it with Enter.
    void typeCell(const QString& text)
    {
        type(text);
        enter();
    }

    void gotoCell(int row, Field field)
    {
        LogGrid& g = m_window.grid();
        g.setCurrentIndex(m_window.model().index(row, LogModel::columnOfField(field)));
    }

    QString cell(int row, Field field) const { return m_window.table().rowText(row, field); }

    // A complete QSO put straight into the table: the pending record, or a new one at the end.
    void postQso(const QString& call,
        const QString& band = QStringLiteral("144"),
        const QString& time = QStringLiteral("12:00"))
    {
        WorkingTable& t = m_window.table();
        if (!t.isPending())
            QVERIFY(t.append());
        t.setText(Field::Call, call);
        t.setText(Field::Band, band);
        t.setText(Field::Mode, QStringLiteral("CW"));
        t.setText(Field::Time, time);
        QVERIFY(t.post());
    }

    // The calls of the posted records, in order.
    QStringList calls() const
    {
        QStringList out;
        for (int i = 0; i < m_window.table().recordCount(); ++i)
            out << m_window.table().record(i).text(Field::Call);
        return out;
    }

    Field currentField() const { return m_window.grid().fieldAt(m_window.grid().currentColumn()); }

private:
    TMainWindow& m_window;
    int m_keys = 0;
};

// The version the build sets (CMake's project version), four numbers.
inline QString buildVersion() { return QStringLiteral(SCRIBLOG_VERSION_TEXT); }

// The window's title as the build's version and the file name make it, with the desktop's
// mark of unsaved changes after it while the log has them.
inline QString titleFor(const QString& fileName = {}, bool unsaved = false)
{
    QString title = QStringLiteral("Scriblog  - ") + buildVersion();
    if (!fileName.isEmpty())
        title += QStringLiteral(" [") + fileName + u']';
    return unsaved ? title + u'*' : title;
}

// The title as the desktop shows it, the unsaved mark put in or left out.
inline QString shownTitle(const QWidget& window)
{
    return window.windowHandle() ? window.windowHandle()->title() : QString();
}
