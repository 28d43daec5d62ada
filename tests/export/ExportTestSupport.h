#pragma once

#include "DateTime.h"
#include "QsoRecord.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <initializer_list>
#include <utility>

namespace ExportTest {

// Whole files, for the tests that name them so.
using TestFiles::readBytes;

inline QString fixture(const QString& name)
{
    return QStringLiteral(SCRIBLOG_TEST_DATA "/export/") + name;
}

// A record with the given text fields set; every other field holds no value.
inline QsoRecord record(std::initializer_list<std::pair<Field, const char*>> texts)
{
    QsoRecord r;
    for (const auto& [field, text] : texts)
        r.setText(field, QString::fromUtf8(text));
    return r;
}

inline DateTime at(int y, int mo, int d, int h, int mi)
{
    return DateTime::fromDateAndTime(QDate(y, mo, d), QTime(h, mi));
}

} // namespace ExportTest
