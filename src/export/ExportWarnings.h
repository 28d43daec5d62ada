#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class MessageTexts;
class Prompts;

// What an export warns about before it writes its file: header values a contest robot wants
// that were left empty, and values with characters outside ASCII, which robots that read
// their files as ASCII or UTF-8 refuse. The values are named as the file names them (PSect,
// RHBBS, CATEGORY-OPERATOR...); the texts come from the language file. The window asks, the
// command line prints the same texts and goes on.
class ExportWarnings
{
public:
    enum class Choice {
        Stop,
        // Write the values as they are.
        AsTyped,
        // Write the values outside ASCII in Latin letters (Transliteration::toAscii).
        Ascii,
    };

    // Names a value that should not be empty; nothing when it is not.
    void requireValue(const QString& name, const QString& value);
    // Names a value that holds characters outside ASCII; nothing when it does not.
    void checkAscii(const QString& name, const QString& value);

    bool isEmpty() const { return m_empty.isEmpty() && m_notAscii.isEmpty(); }
    const QStringList& emptyValues() const { return m_empty; }
    const QStringList& valuesNotAscii() const { return m_notAscii; }

    // One line per kind of warning, for the command line's error stream.
    QStringList lines(const MessageTexts& messages) const;
    // The question the window asks: with values outside ASCII, Yes writes them in Latin
    // letters, No as they are, Cancel stops; else Yes goes on and No stops. AsTyped without a
    // question when there is nothing to warn about.
    Choice ask(Prompts& prompts, const MessageTexts& messages) const;

    // The names and the English texts of the messages, which a language file without them shows.
    static const QList<std::pair<QString, QString>>& englishTexts();

private:
    QStringList m_empty;
    QStringList m_notAscii;
};
