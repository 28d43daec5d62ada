#pragma once

#include <QByteArray>
#include <QByteArrayView>

class ByteSink;
class CodePageTable;

// Streams the lines of a log file into a sink: each line comes as UTF-8, is ended with CR LF
// and is handed on in the code page in chunks, so that a long log is never held whole a
// second time on its way to the disk.
class CsvLogWriter
{
public:
    CsvLogWriter(const CodePageTable& codePage, ByteSink& sink);

    void writeLine(QByteArrayView utf8);
    // Hands on what is still buffered; the sink is not committed here.
    void finish();

private:
    void flush();

    const CodePageTable& m_codePage;
    ByteSink& m_sink;
    QByteArray m_chunk;
};
