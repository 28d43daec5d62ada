/*
 * Decides whether a write may go over an existing path, and repeats the save dialog until a name
 * is taken. mayReplace first rules out the cases that need no question, using sameFile for the
 * open file, and only then asks with the sentence that text builds. chooseFile is static and does
 * no such check itself: a caller brings one in through accepted.
 */
#include "ReplaceQuestion.h"

#include "MessageTexts.h"
#include "Prompts.h"

#include <QDir>
#include <QFileInfo>

ReplaceQuestion::ReplaceQuestion(Prompts& prompts, const MessageTexts& messages)
    : m_prompts(&prompts)
    , m_messages(&messages)
{
}

QString ReplaceQuestion::text(const QString& caption, const QString& path)
{
    const QString file = QDir::toNativeSeparators(path);
    // Each %1 in the caption is replaced, while a %1 inside the path is not expanded again.
    if (caption.contains(QStringLiteral("%1")))
        return QString(caption).replace(QStringLiteral("%1"), file);
    return caption + u' ' + file;
}

bool ReplaceQuestion::sameFile(const QString& a, const QString& b)
{
    // An empty ownFile, the default in mayReplace, thus matches no target.
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(a);
    const QFileInfo second(b);
    const QString canonicalFirst = first.canonicalFilePath();
    // The canonical path of a missing file is empty, so without the first test two different
    // missing files would count as the same.
    if (!canonicalFirst.isEmpty() && canonicalFirst == second.canonicalFilePath())
        return true;
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

bool ReplaceQuestion::mayReplace(const QString& path, const QString& ownFile) const
{
    const QFileInfo target(path);
    // A link whose file is gone is still replaced by the write: it is asked about too.
    if ((!target.exists() && !target.isSymLink()) || target.isDir())
        return true;
    if (sameFile(path, ownFile))
        return true;
    return m_prompts->question(text(m_messages->message(QStringLiteral("msgReplaceFile")), path));
}

std::optional<QString> ReplaceQuestion::chooseFile(FileDialogs& dialogs,
    FileDialogs::Request request,
    const std::function<bool(const QString& chosen)>& accepted)
{
    for (;;) {
        const std::optional<QString> chosen = dialogs.saveFile(request);
        if (!chosen || accepted(*chosen))
            return chosen;
        // Back to the dialog, where the name refused is proposed again.
        const QFileInfo refused(*chosen);
        request.folder = refused.absolutePath();
        request.fileName = refused.fileName();
    }
}
