#pragma once

#include "DateTime.h"
#include "QsoRecord.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <gtest/gtest.h>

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

// Compares with the golden file of this name; a missing one is written to golden-new/ beside
// the build, for a look before it is committed.
inline void expectGolden(const QByteArray& produced, const QString& name)
{
    const QString path = fixture(QStringLiteral("golden/") + name);
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QStringLiteral("golden-new"));
        QSaveFile out(QStringLiteral("golden-new/") + name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(produced);
        ASSERT_TRUE(out.commit());
        FAIL() << "no golden file " << path.toStdString();
    }
    EXPECT_EQ(produced.toStdString(), TestFiles::readBytes(path).toStdString())
        << name.toStdString();
}

inline DateTime at(int y, int mo, int d, int h, int mi)
{
    return DateTime::fromDateAndTime(QDate(y, mo, d), QTime(h, mi));
}

} // namespace ExportTest
