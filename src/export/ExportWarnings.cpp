/*
 * Collects the names of doubtful header values in two lists and turns them into warning lines or a
 * question. requireValue() and checkAscii() fill the lists, so they have to run before lines() or
 * ask() reads them. Each text is looked up in the language file first, then in the built-in
 * English table. ask() only maps the answer to a Choice; writing the values in Latin letters is
 * left to its caller.
 */
#include "ExportWarnings.h"

#include "MessageTexts.h"
#include "Prompts.h"
#include "Transliteration.h"

namespace {

QString text(const MessageTexts& messages, const QString& name)
{
    const QString found = messages.message(name);
    // A message that comes back empty or as its own name counts as missing, so the user reads the
    // English text and not a key.
    if (!found.isEmpty() && found != name)
        return found;
    for (const auto& [key, english] : ExportWarnings::englishTexts()) {
        if (key == name)
            return english;
    }
    return name;
}

// The text with its "%1" replaced; a text without one gets the value after a blank.
QString fill(const QString& text, const QString& value)
{
    return text.contains(QStringLiteral("%1")) ? QString(text).replace(QStringLiteral("%1"), value)
                                               : text + u' ' + value;
}

} // namespace

const QList<std::pair<QString, QString>>& ExportWarnings::englishTexts()
{
    static const QList<std::pair<QString, QString>> texts {
        { QStringLiteral("msgExportEmpty"),
            QStringLiteral("These values of the file are empty, and contest robots may refuse "
                           "it: %1.") },
        { QStringLiteral("msgExportNotAscii"),
            QStringLiteral("These values hold characters outside ASCII, which contest robots "
                           "refuse: %1.") },
        { QStringLiteral("msgExportAsciiChoice"),
            QStringLiteral("Write them in Latin letters (Yes), as they are (No), or not at all "
                           "(Cancel)?") },
        { QStringLiteral("msgExportGoOn"), QStringLiteral("Write the file all the same?") },
    };
    return texts;
}

void ExportWarnings::requireValue(const QString& name, const QString& value)
{
    // Blanks alone count as empty, so a value of two spaces is named too.
    if (value.trimmed().isEmpty())
        m_empty << name;
}

void ExportWarnings::checkAscii(const QString& name, const QString& value)
{
    if (!Transliteration::isAscii(value))
        m_notAscii << name;
}

QStringList ExportWarnings::lines(const MessageTexts& messages) const
{
    QStringList out;
    if (!m_empty.isEmpty())
        out << fill(text(messages, QStringLiteral("msgExportEmpty")), m_empty.join(u", "));
    if (!m_notAscii.isEmpty())
        out << fill(text(messages, QStringLiteral("msgExportNotAscii")), m_notAscii.join(u", "));
    return out;
}

ExportWarnings::Choice ExportWarnings::ask(Prompts& prompts, const MessageTexts& messages) const
{
    if (isEmpty())
        return Choice::AsTyped;
    QStringList question = lines(messages);
    // The second list decides the question: with an empty PSect and another value outside ASCII,
    // both warning lines are shown, but the three-way question is put.
    if (m_notAscii.isEmpty()) {
        question << text(messages, QStringLiteral("msgExportGoOn"));
        return prompts.question(question.join(u'\n')) ? Choice::AsTyped : Choice::Stop;
    }
    question << text(messages, QStringLiteral("msgExportAsciiChoice"));
    switch (prompts.questionYesNoCancel(question.join(u'\n'))) {
    case Prompts::Answer::Yes:
        return Choice::Ascii;
    case Prompts::Answer::No:
        return Choice::AsTyped;
    case Prompts::Answer::Cancel:
        // Cancel falls out of the switch to Stop, so nothing is written.
        break;
    }
    return Choice::Stop;
}
