#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

class ByteSink;

// Synthetic contest logs in the program's file format (windows-1251, CR LF, the program's
// header), the same bytes for the same seed on every machine: mixed calls, some with a
// portable suffix or a foreign prefix, six-character locators, several bands and modes, serial
// numbers, a few Cyrillic district names and a few quoted values holding semicolons and
// quotes. About 95 bytes per QSO.
class LogGenerator
{
public:
    struct Options
    {
        int records = 100000;
        std::uint64_t seed = 20240504;
        // The band labels drawn from, each with the same weight as in a VHF contest log when
        // empty: 144 most, then 430, 1300, 50 and 14.
        QStringList bands;
    };

    explicit LogGenerator(const Options& options);

    // Writes the whole file into the sink, in chunks.
    void write(ByteSink& sink);
    // Writes the file at path; throws AppError when it cannot be written.
    void writeFile(const QString& path);

private:
    std::uint64_t next();
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }
    void appendRecord(QByteArray& line, int serial);
    void appendCall(QByteArray& line);
    void appendNumber(QByteArray& line, int value, int width);

    Options m_options;
    std::uint64_t m_state;
    // Minutes since the first QSO; every QSO is up to three minutes after the one before.
    qint64 m_minutes = 0;
    QList<QByteArray> m_cyrillic;
};
