#pragma once

#include "AppError.h"

#include <QString>

// A failure of the log file: reading or writing it, or a faulty column definition.
// It is an AppError, so the command runner shows it like any other file error: the file, the
// 1-based line where reading failed (0 when no line is to blame) and the reason. message()
// keeps the format's own text, which for some messages begins with the table's name.
class CsvError : public AppError
{
public:
    explicit CsvError(const QString& message,
        int line = 0,
        const QString& fileName = {},
        const QString& detail = {});

    QString message() const { return m_message; }
    // The file being read or written, empty when the error concerns no file.
    QString fileName() const { return file(); }
    // The system's reason where the message itself does not say it ("Stream write error").
    QString detail() const { return m_detail; }

private:
    QString m_message;
    QString m_detail;
};
