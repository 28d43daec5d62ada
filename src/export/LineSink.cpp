#include "LineSink.h"

#include "CodePage.h"

void LineSink::writeLine(QStringView line)
{
    QByteArray bytes = m_codePage.encode(line);
    bytes.append("\r\n", 2);
    m_sink.write(bytes);
}
