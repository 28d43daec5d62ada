#include "ScriptedPrompts.h"

Prompts::Answer ScriptedPrompts::next()
{
    // front() must not be called on an empty deque.
    if (m_answers.empty())
        return Answer::No;
    const Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

bool ScriptedPrompts::question(const QString& text)
{
    m_shown.push_back({ Shown::Kind::Question, text });
    // A queued Cancel counts as not Yes and gives false.
    return next() == Answer::Yes;
}

Prompts::Answer ScriptedPrompts::questionYesNoCancel(const QString& text)
{
    m_shown.push_back({ Shown::Kind::QuestionYesNoCancel, text });
    return next();
}

void ScriptedPrompts::error(const QString& text)
{
    m_shown.push_back({ Shown::Kind::Error, text });
}

void ScriptedPrompts::message(const QString& text)
{
    m_shown.push_back({ Shown::Kind::Message, text });
}

std::optional<QString> ScriptedPrompts::text(const QString& label, const QString& value)
{
    m_shown.push_back({ Shown::Kind::Text, label, value });
    if (m_lines.empty())
        return value;
    const bool given = m_lines.front().has_value();
    const QString line = m_lines.front().value_or(QString());
    m_lines.pop_front();
    if (!given)
        return std::nullopt;
    return line;
}

QStringList ScriptedPrompts::texts() const
{
    QStringList out;
    for (const Shown& s : m_shown)
        out << s.text;
    return out;
}

QStringList ScriptedPrompts::errors() const
{
    QStringList out;
    for (const Shown& s : m_shown) {
        if (s.kind == Shown::Kind::Error)
            out << s.text;
    }
    return out;
}

// Holds both kinds of question together.
QStringList ScriptedPrompts::questions() const
{
    QStringList out;
    for (const Shown& s : m_shown) {
        if (s.kind == Shown::Kind::Question || s.kind == Shown::Kind::QuestionYesNoCancel)
            out << s.text;
    }
    return out;
}
