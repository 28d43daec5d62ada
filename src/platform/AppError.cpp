/*
 * Stores the reason twice, as a QString for display and as UTF-8 for what(), and joins it with
 * file and line into one message.
 */
#include "AppError.h"

#include <QFileInfo>

AppError::AppError(const QString& reason, const QString& file, int line)
    : std::runtime_error(reason.toStdString())
    , m_reason(reason)
    , m_file(file)
    , m_line(line)
{
}

QString formatAppError(const AppError& error)
{
    if (error.file().isEmpty())
        return error.reason();
    QString text = QFileInfo(error.file()).fileName();
    // A line of 0 or less is left out: "contest.csv: Date expected".
    if (error.line() > 0)
        text += QStringLiteral(", line %1").arg(error.line());
    return text + QStringLiteral(": ") + error.reason();
}
