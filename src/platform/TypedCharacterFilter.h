#pragma once

#include <QObject>

#include <functional>

class QLineEdit;

// Puts every character typed into a line edit through a rule before the edit takes it. The
// rule gives the character to insert (a capital for a small Latin letter, say) or a null
// character to refuse it. Only typed characters pass the rule: pasted text is left alone.
// The line edit of an editable combo box is watched through the combo box too, which hands
// it the keys it does not use itself.
class TypedCharacterFilter : public QObject
{
    Q_OBJECT

public:
    using Rule = std::function<QChar(QChar)>;

    // The filter belongs to the edit and watches it from now on.
    static TypedCharacterFilter* install(QLineEdit* edit, Rule rule);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TypedCharacterFilter(QLineEdit* edit, Rule rule);

    QLineEdit* m_edit;
    QObject* m_combo = nullptr;
    Rule m_rule;
};
