/*
 * Turns a column definition text into CsvColumn entries and holds the log's own definition and
 * field table. parse splits the text into items and looks each type letter up in kLetters for the
 * column's kind and its cost against the record limit. The first faulty item throws a CsvError, so
 * a caller gets the complete list or none.
 */
#include "CsvFieldDef.h"

#include "CsvError.h"

#include <QStringList>

namespace CsvFieldDef {

namespace {

    struct Letter
    {
        char16_t letter;
        CsvColumnKind kind;
        int budget; // 0: the declared size
    };

    // '%', '!' and '&' all give Numeric, so code that must tell them apart has to look at
    // CsvColumn::letter.
    constexpr Letter kLetters[] = {
        { u'$', CsvColumnKind::String, 0 },
        { u'~', CsvColumnKind::StringUtf8, 0 },
        { u'%', CsvColumnKind::Numeric, 5 },
        { u'!', CsvColumnKind::Numeric, 1 },
        { u'&', CsvColumnKind::Numeric, 5 },
        { u'@', CsvColumnKind::AsciiDateTime, 20 },
        { u'/', CsvColumnKind::AsciiDate, 10 },
        { u'*', CsvColumnKind::AsciiTime, 10 },
        { u'#', CsvColumnKind::GmtDateTime, 10 },
        { u'-', CsvColumnKind::TzDateTime, 10 },
    };

    constexpr int kDefaultTextSize = 80;

} // namespace

const FieldDef& fileField(Field field)
{
    // Built once from a copy, so turning Date into DateTime here leaves the table of QsoFields as
    // it is.
    static const std::array<FieldDef, kFieldCount> defs = [] {
        std::array<FieldDef, kFieldCount> d = QsoFields::all();
        for (FieldDef& f : d) {
            if (f.type == FieldType::Date)
                f.type = FieldType::DateTime;
        }
        return d;
    }();
    return defs[static_cast<std::size_t>(QsoFields::index(field))];
}

const QString& program()
{
    // The five names without a type become text columns of 80. The budgets add up to 839 (5 + 7 *
    // 20 + 254 + 2 * 20 + 5 * 80), which must stay within kTextBufferSize when a column is added.
    static const QString def = QStringLiteral(
        "LOG_ID:%;LOG_CALL:$20;LOG_RST_RCVD:$20;LOG_RST_SENT:$20;LOG_GRIDSQUARE:$20;"
        "LOG_BAND:$20;LOG_MODE:$20;LOG_TIME:$20;LOG_CNTY:$254;LOG_QSO_DATE:@;LOG_DATE:@;"
        "LOG_NUMBER_RCVD;LOG_NUMBER_SENT;LOG_NUMBER_ADD_SENT;LOG_NUMBER_ADD_RCVD;LOG_MYCALL");
    return def;
}

QString withTableName(const QString& tableName, const QString& message)
{
    return tableName.isEmpty() ? message : tableName + QStringLiteral(": ") + message;
}

std::vector<CsvColumn> parse(
    const QString& definition, const QString& tableName, QChar separator, int textBufferSize)
{
    // Without the separator in the text the comma splits it: "A:$20,B:@" gives two columns even
    // when ';' was asked for.
    const QChar itemSeparator
        = (separator == u',' || definition.contains(separator)) ? separator : QChar(u',');
    const QStringList items = definition.split(itemSeparator);

    std::vector<CsvColumn> columns;
    int total = 0;
    for (const QString& rawItem : items) {
        const QString item = trimBlanksAndTabs(rawItem).toString();
        CsvColumn column;
        QChar letter = u'$';
        int size = kDefaultTextSize;

        qsizetype mark = item.indexOf(u':');
        if (mark < 0)
            mark = item.indexOf(u';');
        if (mark < 0) {
            column.name = item;
        } else {
            column.name = item.left(mark);
            const QChar c = mark + 1 < item.size() ? item[mark + 1] : QChar();
            // A letter or most punctuation after the colon is no type: a text column.
            if (c.unicode() < 65 || c.unicode() > 125) {
                // A digit, or the null character of an item that ends at its colon, gets here too
                // and fails the lookup below. "X:A20" does not: it stays '$' with size 80.
                letter = c;
                const QString digits = item.mid(mark + 2);
                bool ok = !digits.isEmpty();
                for (QChar d : digits)
                    ok = ok && d >= u'0' && d <= u'9';
                // toInt clears ok when the number overflows an int, which brings the default size
                // back.
                if (ok)
                    size = digits.toInt(&ok);
                if (!ok)
                    size = kDefaultTextSize;
            }
        }

        const Letter* found = nullptr;
        for (const Letter& l : kLetters) {
            if (letter == QChar(l.letter))
                found = &l;
        }
        if (!found)
            throw CsvError(withTableName(tableName,
                QStringLiteral("Invalid field type character: %1")
                    .arg(letter.isNull() ? QString() : QString(letter))));
        // An empty definition or a trailing separator yields an empty item and ends here.
        if (column.name.isEmpty())
            throw CsvError(withTableName(
                tableName, QStringLiteral("Unexpected error parsing CSV Field Definitions")));

        column.letter = letter;
        column.kind = found->kind;
        const bool text
            = column.kind == CsvColumnKind::String || column.kind == CsvColumnKind::StringUtf8;
        column.size = text ? size : 0;
        // "$254" counts 254, but "@" counts 20 whatever digits follow it.
        column.budget = found->budget == 0 ? size : found->budget;

        total += column.budget;
        if (total > textBufferSize)
            throw CsvError(QStringLiteral(
                "Too many fields, or too many long string fields in this record. You must "
                "increase the internal record size of the CsvDataSet"));
        columns.push_back(column);
    }
    return columns;
}

} // namespace CsvFieldDef
