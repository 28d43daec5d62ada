#pragma once

#include "DateTime.h"
#include "QsoFields.h"
#include "TextBlocks.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One QSO, kept compact: the texts of all text fields share one UTF-8 buffer (cut from a
// block shared with other records, see TextBlocks), the two
// date values and the identifier sit inline, and one bit per field says whether it holds
// a value. A million of these fit in well under 200 MB.
class QsoRecord
{
public:
    static constexpr int kTextSlots = 13;

    // The text fields in the order their texts stand in the buffer (record order).
    static const std::array<Field, kTextSlots>& textFields();

    bool hasValue(Field field) const { return (m_present >> QsoFields::index(field)) & 1U; }
    void clear(Field field);

    // Text fields. A field without a value reads as the empty text.
    QString text(Field field) const;
    std::string_view textUtf8(Field field) const;
    void setText(Field field, QStringView text);
    void setTextUtf8(Field field, std::string_view utf8);

    // Every text field at once, each given a value: their UTF-8 texts one after the other in
    // textFields() order, and the offset where each one ends. A record read from a file is
    // built so, with one allocation of exactly its size.
    void setTexts(std::string_view utf8, const std::array<std::uint16_t, kTextSlots>& ends);

    std::optional<qint32> integer(Field field) const;
    void setInteger(Field field, qint32 value);

    std::optional<DateTime> dateTime(Field field) const;
    void setDateTime(Field field, DateTime value);

    // Room for the texts a record usually holds, so that setting its fields one by one does
    // not grow the buffer again and again; compact() gives back what was not used.
    void reserveTexts() { m_text.reserve(kUsualTextBytes); }
    void compact() { m_text.shrink_to_fit(); }
    // The bytes held for the texts outside the record itself (none while they fit inside).
    std::size_t textBytes() const
    {
        const auto* begin = reinterpret_cast<const char*>(this);
        const bool inside = m_text.data() >= begin && m_text.data() < begin + sizeof(*this);
        return inside ? 0 : m_text.capacity() + 1;
    }

    bool operator==(const QsoRecord&) const = default;

private:
    static constexpr std::size_t kUsualTextBytes = 96;
    static int slotOf(Field field);

    using Text = std::basic_string<char, std::char_traits<char>, TextBlocks::Allocator<char>>;

    Text m_text;
    std::array<std::uint16_t, kTextSlots> m_end {};
    std::uint16_t m_present = 0;
    qint32 m_id = 0;
    double m_qsoDate = 0.0;
    double m_date = 0.0;
};
