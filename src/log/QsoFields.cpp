/*
 * Describes the fields of a log record and the lists derived from them: grid columns, bands and
 * modes. The field table is the base for lookups by enum value and by name, while both band lists
 * are drawn from BandTable. Each table or list is built on the first call and then shared by
 * reference, so callers must not expect a later change to show up in it.
 */
#include "QsoFields.h"

#include "BandTable.h"

namespace QsoFields {

const std::array<FieldDef, kFieldCount>& all()
{
    // Rows must stand in the order of the Field enum, because def() uses the enum value as the
    // index.
    static const std::array<FieldDef, kFieldCount> defs { {
        { Field::Id, "LOG_ID", FieldType::Integer, 0 },
        { Field::Call, "LOG_CALL", FieldType::Text, 20 },
        { Field::RstRcvd, "LOG_RST_RCVD", FieldType::Text, 20 },
        { Field::RstSent, "LOG_RST_SENT", FieldType::Text, 20 },
        { Field::GridSquare, "LOG_GRIDSQUARE", FieldType::Text, 20 },
        { Field::Band, "LOG_BAND", FieldType::Text, 20 },
        { Field::Mode, "LOG_MODE", FieldType::Text, 20 },
        { Field::Time, "LOG_TIME", FieldType::Text, 20 },
        { Field::Cnty, "LOG_CNTY", FieldType::Text, 254 },
        { Field::QsoDate, "LOG_QSO_DATE", FieldType::DateTime, 0 },
        { Field::NumberSent, "LOG_NUMBER_SENT", FieldType::Text, 20 },
        { Field::NumberRcvd, "LOG_NUMBER_RCVD", FieldType::Text, 20 },
        { Field::Date, "LOG_DATE", FieldType::Date, 0 },
        { Field::NumberAddSent, "LOG_NUMBER_ADD_SENT", FieldType::Text, 20 },
        { Field::NumberAddRcvd, "LOG_NUMBER_ADD_RCVD", FieldType::Text, 20 },
        { Field::MyCall, "LOG_MYCALL", FieldType::Text, 50 },
    } };
    return defs;
}

// The index is not range-checked, so the value must be a real field.
const FieldDef& def(Field field) { return all()[static_cast<std::size_t>(field)]; }

QString name(Field field) { return QString::fromLatin1(def(field).name); }

std::optional<Field> byName(QStringView name)
{
    for (const FieldDef& d : all()) {
        // Case is ignored: "log_call" finds Field::Call.
        if (name.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0)
            return d.field;
    }
    return std::nullopt;
}

const std::array<Field, 14>& gridColumns()
{
    // LOG_ID and LOG_QSO_DATE are left out; the other fields of the table above are listed.
    static const std::array<Field, 14> columns { Field::Call, Field::RstRcvd, Field::RstSent,
        Field::GridSquare, Field::Band, Field::Mode, Field::Time, Field::Cnty, Field::NumberSent,
        Field::NumberRcvd, Field::Date, Field::NumberAddSent, Field::NumberAddRcvd, Field::MyCall };
    return columns;
}

const QStringList& bandPickList()
{
    static const QStringList bands = [] {
        QStringList list;
        for (const BandInfo& band : BandTable::all()) {
            if (band.offered)
                list << QString::fromLatin1(band.label);
        }
        return list;
    }();
    return bands;
}

const QStringList& knownBands()
{
    static const QStringList bands = [] {
        QStringList list;
        // Bands not offered for picking are included too: "5.1" is here but not in bandPickList().
        for (const BandInfo& band : BandTable::all())
            list << QString::fromLatin1(band.label);
        return list;
    }();
    return bands;
}

const QStringList& modePickList()
{
    // The pieces join into one string, so the blank ending each piece keeps "FMHELL" and "FSK31"
    // apart. A doubled blank would add an empty mode.
    static const QStringList modes = QStringLiteral(
        "AM AMTORFEC ASCI ATV CHIP64 CHIP128 CLO CONTESTI CW DSTAR DOMINO DOMINOF FAX FM FMHELL "
        "FSK31 FSK441 GTOR HELL HELL80 HFSK JT44 JT4A JT4B JT4C JT4D JT4E JT4F JT4G JT65 JT65A "
        "JT65B JT65C JT6M MFSK8 MFSK16 MT63 OLIVIA PAC PAC2 PAC3 PAX PAX2 PCW PKT PSK10 PSK31 "
        "PSK63 PSK63F PSK125 PSKAM10 PSKAM31 PSKAM50 PSKFEC31 PSKHELL Q15 QPSK31 QPSK63 QPSK125 "
        "ROS RTTY RTTYM SSB SSTV THRB THOR THRBX TOR VOI WINMOR WSPR")
                                         .split(u' ');
    return modes;
}

} // namespace QsoFields
