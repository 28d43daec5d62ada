/*
 * Keeps a record's texts back to back in one UTF-8 buffer and finds each by the offset where it
 * ends, its start being the end of the slot before. Changing one text therefore shifts the ends of
 * its slot and of those after it. The identifier and the dates sit outside the buffer, and a bit
 * mask tells a field that was never set from one set to an empty text or zero. The QString
 * accessors convert and pass through the UTF-8 ones.
 */
#include "QsoRecord.h"

#include <cassert>

// Gives the position of a field's end offset in m_end, or -1 for a field held outside the buffer.
// Band has index 5 and slot 4, so its text runs from m_end[3] to m_end[4]. The table must stay in
// step with the Field enum and textFields().
int QsoRecord::slotOf(Field field)
{
    // Text fields in record order: 1..8, 10, 11, 13, 14, 15.
    static constexpr std::array<int, kFieldCount> slotTable { -1, 0, 1, 2, 3, 4, 5, 6, 7, -1, 8, 9,
        -1, 10, 11, 12 };
    return slotTable[static_cast<std::size_t>(field)];
}

const std::array<Field, QsoRecord::kTextSlots>& QsoRecord::textFields()
{
    static constexpr std::array<Field, kTextSlots> fields { Field::Call, Field::RstRcvd,
        Field::RstSent, Field::GridSquare, Field::Band, Field::Mode, Field::Time, Field::Cnty,
        Field::NumberSent, Field::NumberRcvd, Field::NumberAddSent, Field::NumberAddRcvd,
        Field::MyCall };
    return fields;
}

void QsoRecord::setTexts(std::string_view utf8, const std::array<std::uint16_t, kTextSlots>& ends)
{
    assert(ends.back() == utf8.size());
    // Constructed rather than assigned: the buffer gets exactly the bytes of the texts.
    m_text = Text(utf8);
    m_end = ends;
    // An empty text counts as a value here too.
    for (Field f : textFields())
        m_present |= static_cast<std::uint16_t>(1U << QsoFields::index(f));
}

void QsoRecord::clear(Field field)
{
    // setTextUtf8() sets the field's bit, so the bit can be cleared only after the text is
    // emptied.
    if (slotOf(field) >= 0)
        setTextUtf8(field, {});
    m_present &= static_cast<std::uint16_t>(~(1U << QsoFields::index(field)));
    // The defaulted operator== compares the raw members, so a leftover number would make two
    // records with the same cleared field unequal.
    switch (field) {
    case Field::Id:
        m_id = 0;
        break;
    case Field::QsoDate:
        m_qsoDate = 0.0;
        break;
    case Field::Date:
        m_date = 0.0;
        break;
    default:
        break;
    }
}

// The view points into m_text and holds only until the record's texts change.
std::string_view QsoRecord::textUtf8(Field field) const
{
    const int slot = slotOf(field);
    assert(slot >= 0);
    const std::size_t begin = slot == 0 ? 0 : m_end[static_cast<std::size_t>(slot - 1)];
    const std::size_t end = m_end[static_cast<std::size_t>(slot)];
    return std::string_view(m_text).substr(begin, end - begin);
}

QString QsoRecord::text(Field field) const
{
    const std::string_view utf8 = textUtf8(field);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void QsoRecord::setText(Field field, QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    setTextUtf8(field, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

void QsoRecord::setTextUtf8(Field field, std::string_view utf8)
{
    const int slot = slotOf(field);
    assert(slot >= 0);
    const std::size_t begin = slot == 0 ? 0 : m_end[static_cast<std::size_t>(slot - 1)];
    const std::size_t end = m_end[static_cast<std::size_t>(slot)];
    m_text.replace(begin, end - begin, utf8);
    // Signed, because a shorter text moves the ends back. Replacing 3 bytes by 5 gives +2, added
    // to this slot's end and to those that follow.
    const auto delta = static_cast<long>(utf8.size()) - static_cast<long>(end - begin);
    for (int i = slot; i < kTextSlots; ++i)
        m_end[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(
            static_cast<long>(m_end[static_cast<std::size_t>(i)]) + delta);
    m_present |= static_cast<std::uint16_t>(1U << QsoFields::index(field));
}

std::optional<qint32> QsoRecord::integer(Field field) const
{
    assert(field == Field::Id);
    if (!hasValue(field))
        return std::nullopt;
    return m_id;
}

void QsoRecord::setInteger(Field field, qint32 value)
{
    assert(field == Field::Id);
    m_id = value;
    m_present |= static_cast<std::uint16_t>(1U << QsoFields::index(field));
}

std::optional<DateTime> QsoRecord::dateTime(Field field) const
{
    if (!hasValue(field))
        return std::nullopt;
    if (field == Field::QsoDate)
        return DateTime(m_qsoDate);
    assert(field == Field::Date);
    return DateTime(m_date);
}

void QsoRecord::setDateTime(Field field, DateTime value)
{
    if (field == Field::QsoDate) {
        m_qsoDate = value.days();
    } else {
        assert(field == Field::Date);
        // A date field keeps only the date.
        m_date = value.dateOnly().days();
    }
    m_present |= static_cast<std::uint16_t>(1U << QsoFields::index(field));
}
