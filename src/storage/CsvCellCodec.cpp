#include "CsvCellCodec.h"

#include "CodePageTable.h"
#include "CsvDateTime.h"
#include "CsvError.h"
#include "CsvFieldDef.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace CsvCellCodec {

namespace {

    constexpr int kRecordTextSize = 2048;
    constexpr qint64 kTimeZoneCorrection = 0;

    // Drops the outer quotes and undoes doubled quotes inside; a lone quote stays.
    QByteArray unquoted(std::string_view t)
    {
        QByteArray out;
        out.reserve(static_cast<qsizetype>(t.size()));
        const std::string_view inner = t.substr(1, t.size() - 2);
        for (std::size_t i = 0; i < inner.size(); ++i) {
            out.append(inner[i]);
            if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"')
                ++i;
        }
        return out;
    }

    QString fromUtf8(std::string_view s)
    {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }

    CsvError conversionError(const QString& tableName)
    {
        return CsvError(CsvFieldDef::withTableName(
            tableName, QStringLiteral("SetFieldData Error - TimeT-to-DateTime conversion error")));
    }

    CsvError notHandled(const QString& tableName, const CsvColumn& column)
    {
        return CsvError(CsvFieldDef::withTableName(tableName,
            QStringLiteral("SetFieldData Error - Field type not handled (%1)")
                .arg(static_cast<int>(column.kind))));
    }

    FieldValue decodeText(std::string_view t,
        const CsvColumn& column,
        const FieldDef& field,
        const CodePageTable& cp,
        bool* lost)
    {
        if (column.kind == CsvColumnKind::StringUtf8) {
            // Wide text always stands in quotes: the first and last characters go.
            const QString inner = t.size() >= 2 ? QString::fromUtf8(unquoted(t)) : QString();
            return inner.left(field.size);
        }
        const bool quotedCell = t.size() >= 2 && t.front() == '"' && t.back() == '"';
        const QString text = quotedCell ? QString::fromUtf8(unquoted(t)) : fromUtf8(t);
        return cp.fitted(text, std::min(field.size, kRecordTextSize), lost);
    }

    FieldValue decodeInteger(std::string_view t, const CsvColumn& column)
    {
        if (column.letter == u'!') {
            const auto n = readInteger(t);
            return qint32(n && *n != 0 ? 1 : 0);
        }
        if (column.letter == u'&') {
            bool ok = false;
            const double d = QByteArray(t.data(), static_cast<qsizetype>(t.size())).toDouble(&ok);
            if (!ok || !(d >= -2147483648.0 && d <= 2147483647.0))
                return {};
            return static_cast<qint32>(std::trunc(d));
        }
        if (const auto n = readInteger(t))
            return *n;
        return {};
    }

    FieldValue decodeDateTime(std::string_view t, const CsvColumn& column, const QString& tableName)
    {
        const QString s = fromUtf8(t);
        std::optional<DateTime> v;
        switch (column.kind) {
        case CsvColumnKind::AsciiDateTime:
            v = CsvDateTime::parseDateTime(s);
            break;
        case CsvColumnKind::AsciiDate:
            v = CsvDateTime::parseDate(s);
            break;
        case CsvColumnKind::AsciiTime:
            v = CsvDateTime::parseTime(s);
            break;
        case CsvColumnKind::GmtDateTime:
            v = CsvDateTime::parseUnixHex(s);
            break;
        case CsvColumnKind::TzDateTime:
            v = CsvDateTime::parseUnixHex(s, kTimeZoneCorrection);
            break;
        default:
            throw conversionError(tableName);
        }
        if (!v)
            return {};
        return *v;
    }

} // namespace

std::string_view trimmed(std::string_view s)
{
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

std::optional<qint32> readInteger(std::string_view t)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    if (i == t.size())
        return std::nullopt;
    qint64 n = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            return std::nullopt;
        n = n * 10 + (t[i] - '0');
        if (n > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    n = negative ? -n : n;
    if (n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(n);
}

QString quoted(const QString& text, bool always)
{
    bool needs = always;
    for (QChar c : text) {
        if (c == u';' || c == u'"' || c == u'\r' || c == u'\n') {
            needs = true;
            break;
        }
    }
    if (!needs)
        return text;
    QString out;
    out.reserve(text.size() + 2);
    out.append(u'"');
    for (QChar c : text) {
        out.append(c);
        if (c == u'"')
            out.append(u'"');
    }
    out.append(u'"');
    return out;
}

FieldValue decode(std::string_view cell,
    const CsvColumn& column,
    const FieldDef& field,
    const CodePageTable& codePage,
    const QString& tableName,
    bool* lost)
{
    const std::string_view t = trimmed(cell);
    if (field.type == FieldType::Text)
        return decodeText(t, column, field, codePage, lost);
    // Every other type reads an empty cell as no value, and keeps quotes as they are.
    if (t.empty())
        return {};
    if (field.type == FieldType::Integer)
        return decodeInteger(t, column);
    return decodeDateTime(t, column, tableName);
}

QByteArray encode(const FieldValue& value,
    const CsvColumn& column,
    const FieldDef& field,
    const CodePageTable& codePage,
    const QString& tableName)
{
    if (isNull(value))
        return {};
    switch (field.type) {
    case FieldType::Text: {
        QString text;
        if (const auto* s = std::get_if<QString>(&value))
            text = *s;
        else if (const auto* i = std::get_if<qint32>(&value))
            text = QString::number(*i);
        else
            text = CsvDateTime::formatDateTime(std::get<DateTime>(value));
        if (column.kind == CsvColumnKind::StringUtf8)
            return quoted(text.left(field.size), true).toUtf8();
        return quoted(codePage.fitted(text, field.size)).toUtf8();
    }
    case FieldType::Integer: {
        std::optional<qint32> n;
        if (const auto* i = std::get_if<qint32>(&value))
            n = *i;
        else if (const auto* s = std::get_if<QString>(&value))
            n = readInteger(trimmed(s->toStdString()));
        if (!n)
            throw notHandled(tableName, column);
        if (column.letter == u'!')
            return *n != 0 ? "1" : "0";
        return QByteArray::number(*n);
    }
    case FieldType::Date:
    case FieldType::DateTime: {
        const auto* d = std::get_if<DateTime>(&value);
        if (!d)
            throw notHandled(tableName, column);
        switch (column.kind) {
        case CsvColumnKind::AsciiDateTime: {
            QByteArray out;
            CsvDateTime::appendDateTime(out, *d);
            return out;
        }
        case CsvColumnKind::AsciiDate:
            return CsvDateTime::formatDate(*d).toLatin1();
        case CsvColumnKind::AsciiTime:
            return CsvDateTime::formatTime(*d).toLatin1();
        case CsvColumnKind::GmtDateTime:
            return CsvDateTime::formatUnixHex(*d).toLatin1();
        case CsvColumnKind::TzDateTime:
            return CsvDateTime::formatUnixHex(*d, kTimeZoneCorrection).toLatin1();
        default:
            throw notHandled(tableName, column);
        }
    }
    }
    return {};
}

char* writeText(char* o, std::string_view utf8, int size, const CodePageTable& codePage)
{
    char held[kLongestText];
    int n = 0;
    bool quote = false;
    size = std::min(size, kLongestText);
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end && n < size) {
        const unsigned char c = *p;
        char byte = '?';
        if (c < 0x80) {
            byte = static_cast<char>(c);
            quote = quote || c == ';' || c == '"' || c == '\r' || c == '\n';
            ++p;
        } else {
            const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
            char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : c & 0x1F;
            ++p;
            for (int i = 0; i < extra && p < end; ++i, ++p)
                cp = (cp << 6) | (*p & 0x3F);
            if (const int b = codePage.byteOf(cp); b >= 0)
                byte = static_cast<char>(b);
        }
        held[n++] = byte;
    }
    if (!quote)
        return std::copy_n(held, n, o);
    *o++ = '"';
    for (int i = 0; i < n; ++i) {
        *o++ = held[i];
        if (held[i] == '"')
            *o++ = '"';
    }
    *o++ = '"';
    return o;
}

FieldValue fieldValue(const QsoRecord& record, Field field)
{
    if (!record.hasValue(field))
        return {};
    switch (QsoFields::def(field).type) {
    case FieldType::Text:
        return record.text(field);
    case FieldType::Integer:
        return *record.integer(field);
    case FieldType::Date:
        // A date field holds a day; whatever time came with it is not part of the value.
        return record.dateTime(field)->dateOnly();
    case FieldType::DateTime:
        return *record.dateTime(field);
    }
    return {};
}

void appendCell(QByteArray& out,
    const QsoRecord& record,
    Field field,
    const CsvColumn& column,
    const FieldDef& fileField,
    const CodePageTable& codePage,
    const QString& tableName)
{
    if (!record.hasValue(field))
        return;
    const FieldType type = QsoFields::def(field).type;
    if (type == FieldType::Text && fileField.type == FieldType::Text
        && column.kind == CsvColumnKind::String) {
        const std::string_view utf8 = record.textUtf8(field);
        bool plain = utf8.size() <= static_cast<std::size_t>(fileField.size);
        for (std::size_t i = 0; plain && i < utf8.size(); ++i) {
            const char c = utf8[i];
            plain = static_cast<unsigned char>(c) < 0x80 && c != ';' && c != '"' && c != '\r'
                && c != '\n';
        }
        if (plain) {
            out.append(utf8.data(), static_cast<qsizetype>(utf8.size()));
            return;
        }
    } else if ((type == FieldType::Date || type == FieldType::DateTime)
        && fileField.type == FieldType::DateTime && column.kind == CsvColumnKind::AsciiDateTime) {
        const DateTime value = *record.dateTime(field);
        CsvDateTime::appendDateTime(out, type == FieldType::Date ? value.dateOnly() : value);
        return;
    }
    out.append(encode(fieldValue(record, field), column, fileField, codePage, tableName));
}

} // namespace CsvCellCodec
