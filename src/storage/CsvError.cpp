#include "CsvError.h"

CsvError::CsvError(const QString& message, int line, const QString& fileName, const QString& detail)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_line(line)
    , m_fileName(fileName)
    , m_detail(detail)
{
}
