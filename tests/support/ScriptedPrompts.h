#pragma once

#include "Prompts.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

// Prompts answered from a script: each question takes the next queued answer (No when the
// queue is empty) and every text shown is recorded, so a test can check what the user saw.
class ScriptedPrompts : public Prompts
{
public:
    struct Shown
    {
        enum class Kind { Question, QuestionYesNoCancel, Error, Message, Text } kind;
        QString text;
        // The value a text question showed to start from.
        QString value = {};
    };

    void answer(Answer a) { m_answers.push_back(a); }
    void answerYes() { answer(Answer::Yes); }
    void answerNo() { answer(Answer::No); }
    void answerCancel() { answer(Answer::Cancel); }
    // The next text asked for gets this line (OK) or, for nothing, Cancel. With no line
    // queued a text question is answered with the value it shows.
    void answerText(std::optional<QString> line) { m_lines.push_back(std::move(line)); }
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }

    const std::deque<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    QStringList errors() const;
    QStringList questions() const;
    void clear() { m_shown.clear(); }

    bool question(const QString& text) override;
    Answer questionYesNoCancel(const QString& text) override;
    void error(const QString& text) override;
    void message(const QString& text) override;
    std::optional<QString> text(const QString& label, const QString& value) override;

private:
    Answer next();

    std::deque<Answer> m_answers;
    std::deque<std::optional<QString>> m_lines;
    std::deque<Shown> m_shown;
};
