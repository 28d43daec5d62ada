#pragma once

#include "FileDialogs.h"

#include <QString>

#include <functional>
#include <optional>

class MessageTexts;
class Prompts;

// The one question before a file that exists is replaced (msgReplaceFile, naming the file), for
// every command that writes a file the user named: Save, Save As and the exports. The file
// dialogs themselves never ask, because the extension is added only after they close.
class ReplaceQuestion
{
public:
    ReplaceQuestion(Prompts& prompts, const MessageTexts& messages);

    // True when a file may be written at path: nothing is there, it is ownFile (the open log's
    // own file, which Save replaces without a word), or the user answered Yes. A folder of that
    // name is not asked about: writing there fails with its own error.
    bool mayReplace(const QString& path, const QString& ownFile = {}) const;

    // The question's text: the caption with %1 as the file, or the file after the caption
    // when the caption has no %1.
    static QString text(const QString& caption, const QString& path);
    // The same file, also when one name goes through a link or a "..".
    static bool sameFile(const QString& a, const QString& b);

    // Shows the save dialog until it is cancelled or `accepted` takes the chosen name; a name
    // refused (a No to the question) is proposed again. The name taken, or nothing.
    static std::optional<QString> chooseFile(FileDialogs& dialogs,
        FileDialogs::Request request,
        const std::function<bool(const QString& chosen)>& accepted);

private:
    Prompts* m_prompts;
    const MessageTexts* m_messages;
};
