#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

class QIODevice;

// One data specifier of an ADI file: the field's name in capitals and the bytes of its value
// as the file holds them (a length counts bytes, whatever the text's encoding).
struct AdifField
{
    QByteArray name;
    QByteArray value;
    // The line of the field's tag.
    int line = 0;
};

// Something the reader could not read as it stands, on the line where it is.
struct AdifProblem
{
    enum class Kind {
        // A field's tag without a length ("<CALL>") or with one that is no number.
        NoLength,
        // A value longer than the reader takes; it is passed over.
        ValueTooLong,
        // The file ends inside a value.
        EndInValue,
        // The file ends after fields that no <EOR> closes.
        NoEndOfRecord,
        // More fields in one record than the reader takes; the rest are passed over.
        TooManyFields,
        // An <EOH> after the first record: passed over.
        LateHeaderEnd,
        // The file is the XML form of ADIF (ADX), which this reader does not read.
        Xml,
    };

    Kind kind;
    int line = 0;
    // The tag as the file writes it ("<CALL:99999>"); empty where there is none.
    QString tag;
};

// One record: its fields in file order and the line of its first field.
struct AdifRecord
{
    int line = 0;
    std::vector<AdifField> fields;
    // The first problem met inside the record: a record with one is not whole.
    std::optional<AdifProblem> fault;

    // The value of the first field of that name (in capitals); nullptr when there is none.
    const QByteArray* value(std::string_view name) const;
};

// Reads ADI, the text form of ADIF (versions 1 to 3), one record at a time from a device, so
// that a file of any size takes only a block and one record of memory. A header is optional:
// text and fields up to <EOH>; when a file has header fields but no <EOH>, the header's own
// fields (ADIF_VER, PROGRAMID, ...) are taken out of the first record. Tags are read in any
// case, type letters after the length are passed over, lengths count bytes. Every length is
// bounded before anything is read for it: the file is outside input.
class AdifReader
{
public:
    static constexpr qsizetype kMaxValueBytes = 32 * 1024;
    static constexpr int kMaxFields = 256;

    // Reads from a device open for reading, which must outlive the reader.
    explicit AdifReader(QIODevice& device);

    // The next record; nothing at the end of the file.
    std::optional<AdifRecord> next();

    // The header's fields; complete once the first record has been read.
    const std::vector<AdifField>& header() const { return m_header; }
    // Problems outside any record, in file order (at most kMaxProblems of them).
    const std::vector<AdifProblem>& problems() const { return m_problems; }
    static constexpr int kMaxProblems = 100;

private:
    enum class Step { Field, EndOfRecord, EndOfHeader, End };

    // Makes at least n bytes available from m_pos on unless the file ends first; true when
    // they are.
    bool fill(qsizetype n);
    // Moves past n available bytes, counting their lines.
    void skip(qsizetype n);
    // Moves past n bytes that may not all be in the buffer; false when the file ends first.
    bool skipAcross(qint64 n);
    // Reads up to the next tag and what follows it; fills m_field for a field. A problem
    // met on the way becomes the record's fault unless it has one already.
    Step step(AdifRecord& record);
    // Moves the header's own fields out of the first record of a file without <EOH>.
    void takeHeaderFields(AdifRecord& record);
    void addProblem(const AdifProblem& problem);
    void start();

    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
    bool m_started = false;
    bool m_xml = false;
    int m_line = 1;
    // The line of the tag step() read last.
    int m_tagLine = 0;
    bool m_headerDone = false;
    AdifField m_field;
    std::vector<AdifField> m_header;
    std::vector<AdifProblem> m_problems;
};
