#include "CsvError.h"

namespace {

// The reason shown after the file's name: the message without the table name it may begin
// with (the file is named once), then the system's reason when the message lacks it.
QString reasonOf(const QString& message, const QString& fileName, const QString& detail)
{
    QString reason = message;
    const QString prefix = fileName + QStringLiteral(": ");
    if (!fileName.isEmpty() && reason.startsWith(prefix))
        reason.remove(0, prefix.size());
    if (!detail.isEmpty() && !reason.contains(detail))
        reason += QStringLiteral(": ") + detail;
    return reason;
}

} // namespace

CsvError::CsvError(const QString& message, int line, const QString& fileName, const QString& detail)
    : AppError(reasonOf(message, fileName, detail), fileName, line)
    , m_message(message)
    , m_detail(detail)
{
}
