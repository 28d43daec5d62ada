#include "CabrilloTemplate.h"

#include "CodePage.h"
#include "Conversions.h"
#include "QsoRecord.h"
#include "StationData.h"

#include <QFile>
#include <QFileInfo>
#include <QLatin1StringView>
#include <QStringDecoder>

#include <array>
#include <utility>

namespace {

using Source = CabrilloColumn::Source;

const std::array<std::pair<const char*, Source>, 14>& names()
{
    static constexpr std::array<std::pair<const char*, Source>, 14> table { {
        { "FREQ", Source::Freq },
        { "MODE", Source::Mode },
        { "DATE", Source::Date },
        { "TIME", Source::Time },
        { "MYCALL", Source::MyCall },
        { "MYRST", Source::MyRst },
        { "MYNUMBER", Source::MyNumber },
        { "MYNUMBERADD", Source::MyNumberAdd },
        { "MYLOCATOR", Source::MyLocator },
        { "CALL", Source::Call },
        { "RST", Source::Rst },
        { "NUMBER", Source::Number },
        { "NUMBERADD", Source::NumberAdd },
        { "LOCATOR", Source::Locator },
    } };
    return table;
}

enum class Fill { None, LeftSpaces, RightSpaces, LeftZeros };

QString filled(const QString& value, int width, Fill fill)
{
    const qsizetype missing = width - value.size();
    if (missing <= 0 || fill == Fill::None)
        return value;
    switch (fill) {
    case Fill::LeftSpaces:
        return QString(missing, u' ') + value;
    case Fill::LeftZeros:
        return QString(missing, u'0') + value;
    case Fill::RightSpaces:
    case Fill::None:
        break;
    }
    return value + QString(missing, u' ');
}

DateTime qsoDate(const QsoRecord& record)
{
    return record.dateTime(Field::QsoDate).value_or(DateTime());
}

[[noreturn]] void mappingError(QStringView line)
{
    throw AppError(QStringLiteral("Error Cabrillo format mapping - ") + line.toString());
}

} // namespace

CabrilloColumn readCabrilloColumn(QStringView line)
{
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        mappingError(line);
    const std::optional<int> width = parseStrictInt(line.mid(colon + 1));
    if (!width)
        mappingError(line);
    CabrilloColumn column;
    column.width = *width;
    const QStringView name = line.left(colon);
    for (const auto& [text, source] : names()) {
        if (name == QLatin1StringView(text)) {
            column.source = source;
            break;
        }
    }
    return column;
}

QString cabrilloFieldText(
    const CabrilloColumn& column, const QsoRecord& record, const StationData& station)
{
    const int w = column.width;
    switch (column.source) {
    case Source::Freq:
        return filled(CabrilloFrequency(record.text(Field::Band)), w, Fill::LeftSpaces);
    case Source::Mode:
        return CabrilloMode(record.text(Field::Mode));
    case Source::Date:
        return qsoDate(record).date().toString(QStringLiteral("yyyy-MM-dd"));
    case Source::Time:
        return qsoDate(record).time().toString(QStringLiteral("HHmm"));
    case Source::MyCall: {
        // Only SWL mode fills the record's own call; a line without the sent call is refused
        // by every robot, so the station's call stands in for an empty one.
        const QString own = record.text(Field::MyCall);
        return filled(own.isEmpty() ? station.call : own, w, Fill::RightSpaces);
    }
    case Source::MyRst:
        return filled(record.text(Field::RstSent), w, Fill::RightSpaces);
    case Source::MyNumber:
        return filled(record.text(Field::NumberSent), w, Fill::LeftZeros);
    case Source::MyNumberAdd:
        return filled(record.text(Field::NumberAddSent), w, Fill::RightSpaces);
    case Source::MyLocator:
        return filled(station.locator, w, Fill::RightSpaces);
    case Source::Call:
        return filled(record.text(Field::Call), w, Fill::RightSpaces);
    case Source::Rst:
        return filled(record.text(Field::RstRcvd), w, Fill::RightSpaces);
    case Source::Number:
        return filled(record.text(Field::NumberRcvd), w, Fill::LeftZeros);
    case Source::NumberAdd:
        return filled(record.text(Field::NumberAddRcvd), w, Fill::RightSpaces);
    case Source::Locator:
        return filled(record.text(Field::GridSquare), w, Fill::RightSpaces);
    case Source::Unknown:
        break;
    }
    return {};
}

QString CabrilloField(QStringView line, const QsoRecord& record, const StationData& station)
{
    return cabrilloFieldText(readCabrilloColumn(line), record, station);
}

QStringList CabrilloTemplate::splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        lines << text.mid(start, i - start).toString();
        i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        start = i;
    }
    if (start < text.size())
        lines << text.mid(start).toString();
    return lines;
}

CabrilloTemplate CabrilloTemplate::load(const QString& path, const CodePage& codePage)
{
    if (QFileInfo(path).isDir())
        throw AppError(QStringLiteral("This is a folder, not a template file"), path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(file.errorString(), path);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError(file.errorString(), path);

    QString text;
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        text = decoder.decode(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    } else {
        text = codePage.decode(bytes);
    }
    return fromLines(splitLines(text), path);
}

CabrilloTemplate CabrilloTemplate::fromLines(const QStringList& lines, const QString& fileName)
{
    CabrilloTemplate t;
    t.m_lines = lines;
    t.m_fileName = fileName;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        try {
            t.m_columns.push_back(readCabrilloColumn(lines[i]));
        } catch (const AppError& e) {
            t.m_error = AppError(e.reason(), fileName, static_cast<int>(i + 1));
            break;
        }
    }
    return t;
}

const std::vector<CabrilloColumn>& CabrilloTemplate::columns() const
{
    if (m_error)
        throw *m_error;
    return m_columns;
}
