// The log file reader with the loading rules behind it: any bytes give a log or an AppError,
// the same whether the file is read in one range or split in two, and the same as the tests'
// reader written from the file format gives.
// A log that reads is saved and read again and must come back the same: a save never loses
// or changes what an open showed. The file format itself drops blanks and tabs at the ends of
// a text, and reads a text that was never set as an empty one; nothing else may change.
#include "AppError.h"
#include "ByteSink.h"
#include "CodePage.h"
#include "FuzzInput.h"
#include "LogDocument.h"
#include "LogFileLoader.h"
#include "MessageTexts.h"
#include "ReferenceLogReader.h"
#include "RegionalSettings.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct NameMessages : MessageTexts
{
    QString message(const QString& name) const override { return name; }
};

QString withoutEndBlanks(QString text)
{
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove(0, 1);
    return text;
}

// A value in quotes with its line breaks and tabs visible, for the report of a finding.
QByteArray shown(const QString& text)
{
    QByteArray out = text.toUtf8();
    out.replace("\r", "\\r").replace("\n", "\\n").replace("\t", "\\t");
    return '"' + out + "\" (" + QByteArray::number(text.size()) + ")";
}

bool sameAfterSave(const QsoRecord& read, const QsoRecord& saved)
{
    for (const FieldDef& def : QsoFields::all()) {
        const Field f = def.field;
        const bool same = def.type == FieldType::Text
            ? read.text(f) == saved.text(f) || withoutEndBlanks(read.text(f)) == saved.text(f)
            : read.hasValue(f) == saved.hasValue(f) && read.integer(f) == saved.integer(f)
                && read.dateTime(f) == saved.dateTime(f);
        if (!same)
            return false;
    }
    return true;
}

// The records and the report of an open, or its error, as text.
template <typename Open> QByteArray outcomeOf(Open open)
{
    QByteArray out;
    try {
        const LogFileLoader::Loaded loaded = open();
        out += "records " + QByteArray::number(loaded.records.size()) + " lost "
            + QByteArray::number(loaded.valuesWithLostCharacters) + " first "
            + QByteArray::number(loaded.firstLostLine) + "\n";
        for (const QsoRecord& r : loaded.records) {
            for (const FieldDef& def : QsoFields::all()) {
                out += r.hasValue(def.field) ? "+" : "-";
                if (def.type == FieldType::Text)
                    out += QByteArray(r.textUtf8(def.field).data(),
                        static_cast<qsizetype>(r.textUtf8(def.field).size()));
                else if (def.type == FieldType::Integer)
                    out += QByteArray::number(r.integer(def.field).value_or(0));
                else if (r.dateTime(def.field))
                    out += QByteArray::number(r.dateTime(def.field)->days(), 'g', 17);
                out += ";";
            }
            out += "\n";
        }
    } catch (const AppError& e) {
        out = "error " + formatAppError(e).toUtf8();
    }
    return out;
}

void compareWithReference(const QString& path,
    const uint8_t* data,
    size_t size,
    const CodePage& codePage,
    const RegionalSettings& rs,
    const MessageTexts& messages)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray expected = outcomeOf([&] {
        const ReferenceLogReader::Result r = ReferenceLogReader::read(path, codePage, rs, messages);
        LogFileLoader::Loaded loaded;
        loaded.records = r.records;
        loaded.valuesWithLostCharacters = r.valuesWithLostCharacters;
        loaded.firstLostLine = r.firstLostLine;
        return loaded;
    });
    const LogFileLoader loader(codePage, rs, messages);
    for (const std::vector<qsizetype>& splits :
        { std::vector<qsizetype> {}, std::vector<qsizetype> { bytes.size() / 2 } }) {
        const QByteArray actual = outcomeOf([&] { return loader.loadBytes(bytes, path, splits); });
        if (actual != expected) {
            std::fprintf(stderr,
                "read from the bytes (%zu ranges):\n%s\nthe format's reader:\n%s\n",
                splits.size() + 1, actual.constData(), expected.constData());
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const CodePage codePage(QStringLiteral("windows-1251"));
    static const RegionalSettings rs;
    static const NameMessages messages;
    const QString path = inputFile(data, size, ".csv");
    compareWithReference(path, data, size, codePage, rs, messages);
    LogDocument document(codePage, rs);
    try {
        document.open(path, messages);
    } catch (const AppError&) {
        return 0;
    }
    const WorkingTable& t = document.table();
    for (int i = 0; i < t.recordCount(); ++i)
        for (const FieldDef& def : QsoFields::all())
            (void)t.valueText(t.record(i), def.field);

    ByteArraySink saved;
    document.write(saved);
    const QString again = inputFile(reinterpret_cast<const uint8_t*>(saved.bytes().constData()),
        static_cast<size_t>(saved.bytes().size()), "-saved.csv");
    LogDocument reread(codePage, rs);
    try {
        reread.open(again, messages);
    } catch (const AppError& e) {
        std::fprintf(stderr, "a saved log does not read: %s\n", qPrintable(formatAppError(e)));
        std::abort();
    }
    const WorkingTable& u = reread.table();
    if (u.recordCount() != t.recordCount()) {
        std::fprintf(
            stderr, "%d records read, %d after a save\n", t.recordCount(), u.recordCount());
        std::abort();
    }
    for (int i = 0; i < t.recordCount(); ++i) {
        if (!sameAfterSave(t.record(i), u.record(i))) {
            for (const FieldDef& def : QsoFields::all())
                std::fprintf(stderr, "record %d field %d: %s / %s\n", i,
                    static_cast<int>(def.field), shown(t.valueText(t.record(i), def.field)).data(),
                    shown(u.valueText(u.record(i), def.field)).data());
            std::abort();
        }
    }
    return 0;
}
