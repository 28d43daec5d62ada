#pragma once

#include "AdifReader.h"
#include "QsoRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class MessageTexts;
class QIODevice;
class WorkingTable;

// Reads an ADIF file (ADI, version 2 or 3, from any program) into records a log can take:
// each record's fields mapped to the log's columns (STX/SRX and the NUMBER_ fields alike, FREQ
// to a band where no BAND is given), then passed through the rules a record read from a log
// file passes, so that its QSO date is computed as on Open. A record the log cannot take is
// refused with its line and the reason; a record that repeats a QSO of the log (same call,
// band and time within five minutes) is marked. Nothing is added to the log here: the caller
// chooses what to add and adds it as one change.
class AdifImport
{
public:
    // How many refused records and duplicates a report lists by their lines.
    static constexpr int kListed = 5;

    struct Refusal
    {
        int line = 0;
        QString call;
        QString reason;
    };

    struct Imported
    {
        QsoRecord qso;
        int line = 0;
        // The log's record (from 0) this one repeats; nothing when it repeats none.
        std::optional<int> repeats;
    };

    struct Result
    {
        // The records the log can take, in file order.
        std::vector<Imported> records;
        // The records of the file, taken or not.
        int fileRecords = 0;
        int refused = 0;
        // The first kListed refused records.
        std::vector<Refusal> refusals;
        // What the reader met outside records, as texts.
        QStringList notes;
        // Values with characters the log's code page lacks, written in Latin letters instead.
        int transliterated = 0;

        int duplicates() const;
        bool inTimeOrder() const;
    };

    enum class Order { File, Time };

    // The log gives the code page, the regional settings and the QSOs that duplicates are
    // found among; the texts word the reasons (names of AdifImport::texts()).
    AdifImport(const WorkingTable& log, const MessageTexts& texts);

    Result read(QIODevice& device) const;
    // Throws AppError when the file cannot be opened.
    Result read(const QString& path) const;

    // The records to add: all taken ones but the duplicates unless they are asked for, in
    // file order or sorted by QSO time (records of one time keep their file order).
    static std::vector<QsoRecord> chosen(const Result& result, Order order, bool withDuplicates);

    // The report shown once the import is over: how many records were added out of how many,
    // the refused ones (count and the first few with line and reason), the duplicates and
    // whether they were added, values written in Latin letters, the reader's notes. heldBack:
    // the good records were kept out because others were refused.
    QString report(
        const Result& result, int added, bool duplicatesAdded, bool heldBack = false) const;

    // The names of the texts an import uses, with their English words; %1, %2... stand for
    // the values each text names.
    static const QList<std::pair<QString, QString>>& texts();
    // The text of that name from the texts given, its English words where they have none.
    QString text(const QString& name) const;

private:
    struct Mapped;
    Mapped map(const AdifRecord& record) const;
    QString faultText(const AdifProblem& problem) const;

    const WorkingTable& m_log;
    const MessageTexts& m_texts;
};
