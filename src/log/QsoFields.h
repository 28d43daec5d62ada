#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// The sixteen fields of a QSO record, in record order.
enum class Field : std::uint8_t {
    Id,
    Call,
    RstRcvd,
    RstSent,
    GridSquare,
    Band,
    Mode,
    Time,
    Cnty,
    QsoDate,
    NumberSent,
    NumberRcvd,
    Date,
    NumberAddSent,
    NumberAddRcvd,
    MyCall,
};

inline constexpr int kFieldCount = 16;

enum class FieldType : std::uint8_t { Integer, Text, DateTime, Date };

struct FieldDef
{
    Field field;
    const char* name; // "LOG_CALL"
    FieldType type;
    int size; // bytes in the code page; 0 for non-text fields
};

namespace QsoFields {

const std::array<FieldDef, kFieldCount>& all();
const FieldDef& def(Field field);
inline int index(Field field) { return static_cast<int>(field); }
inline Field fromIndex(int index) { return static_cast<Field>(index); }
QString name(Field field);
// Case-insensitive lookup of a field by its name.
std::optional<Field> byName(QStringView name);

// The fourteen columns of the log grid, in their initial order.
const std::array<Field, 14>& gridColumns();

// Band labels offered by the band column's pick list.
const QStringList& bandPickList();
// The band labels the program knows.
const QStringList& knownBands();
// Mode names offered by the mode column's pick list.
const QStringList& modePickList();

} // namespace QsoFields
