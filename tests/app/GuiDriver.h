#pragma once

#include "LogGrid.h"
#include "LogModel.h"
#include "ScriptedPrompts.h"
#include "TLngINISupp.h"
#include "TMainWindow.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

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

    Field currentField() const { return m_window.grid().fieldAt(m_window.grid().currentColumn()); }

private:
    TMainWindow& m_window;
    int m_keys = 0;
};
