#pragma once

#include "QsoRecord.h"

#include <QByteArray>

#include <vector>

class CodePage;

// The bytes of a log file for the tests to hold the program's writer against, written from the
// file format alone: each value's cell text built from its QString or number, the line joined
// and encoded with the code page's own converter.
namespace ReferenceLogWriter {

QByteArray bytes(const std::vector<QsoRecord>& records, const CodePage& codePage);

} // namespace ReferenceLogWriter
