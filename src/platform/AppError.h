#pragma once

#include <QString>

#include <stdexcept>

// A failure that ends a command: a file that cannot be read or written, a template or a
// locator that does not read, a value that cannot be converted. It names the file (empty when
// no file is to blame), the 1-based line (0 when there is none) and the reason; the command
// runner and the command-line converter format it the same way (formatAppError).
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString& reason, const QString& file = {}, int line = 0);

    QString reason() const { return m_reason; }
    QString file() const { return m_file; }
    int line() const { return m_line; }

private:
    QString m_reason;
    QString m_file;
    int m_line;
};

// "contest.csv, line 3: Date expected" - the file without its folder, the line when there is
// one, then the reason. A reason alone when no file is named.
QString formatAppError(const AppError& error);
