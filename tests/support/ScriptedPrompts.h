#pragma once

#include "Prompts.h"

#include <QString>
#include <QStringList>

#include <deque>

// Prompts answered from a script: each question takes the next queued answer (No when the
// queue is empty) and every text shown is recorded, so a test can check what the user saw.
class ScriptedPrompts : public Prompts
{
public:
    struct Shown
    {
        enum class Kind { Question, QuestionYesNoCancel, Error, Message } kind;
        QString text;
    };

    void answer(Answer a) { m_answers.push_back(a); }
    void answerYes() { answer(Answer::Yes); }
    void answerNo() { answer(Answer::No); }
    void answerCancel() { answer(Answer::Cancel); }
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

private:
    Answer next();

    std::deque<Answer> m_answers;
    std::deque<Shown> m_shown;
};
