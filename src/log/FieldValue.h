#pragma once

#include "DateTime.h"

#include <QString>

#include <variant>

// A field's value as it is copied between tables: a text, an integer, a date-time, or no
// value at all. An empty text is a value; a field never set holds none.
using FieldValue = std::variant<std::monostate, QString, qint32, DateTime>;

inline bool isNull(const FieldValue& v) { return std::holds_alternative<std::monostate>(v); }
