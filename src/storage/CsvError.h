#pragma once

#include <QString>

#include <stdexcept>

// A failure of the log file table: reading or writing a file, or a faulty column definition.
// Read errors carry the 1-based line of the file where they happened (0 when no line is to
// blame), so that the caller can show file, line and reason together.
class CsvError : public std::runtime_error
{
public:
    explicit CsvError(const QString& message,
        int line = 0,
        const QString& fileName = {},
        const QString& detail = {});

    QString message() const { return m_message; }
    int line() const { return m_line; }
    // The file being read or written, empty when the error concerns no file.
    QString fileName() const { return m_fileName; }
    // The system's reason where the message itself does not say it ("Stream write error").
    QString detail() const { return m_detail; }

private:
    QString m_message;
    int m_line;
    QString m_fileName;
    QString m_detail;
};
