#pragma once

#include "Prompts.h"

class QWidget;

// Prompts answered by the user through standard message boxes. Texts are shown as plain
// text: they come from the language file and must never be read as markup.
class MessageBoxPrompts : public Prompts
{
public:
    explicit MessageBoxPrompts(QWidget* parent);

    bool question(const QString& text) override;
    Answer questionYesNoCancel(const QString& text) override;
    void error(const QString& text) override;
    void message(const QString& text) override;
    std::optional<QString> text(const QString& label, const QString& value) override;

private:
    QWidget* m_parent;
};
