#pragma once

#include "TestFiles.h"

#include <QString>

#include <unistd.h>

namespace StorageTest {

// Whole files, for the tests that name them so.
using TestFiles::readBytes;
using TestFiles::writeBytes;

inline QString fixture(const QString& name)
{
    return QStringLiteral(SCRIBLOG_TEST_DATA "/csv/") + name;
}

// File permissions do not stop root, so tests that rely on them are skipped there.
inline bool runningAsRoot() { return ::geteuid() == 0; }

// Sixteen column names, without a line end.
inline const char* kHeader = "LOG_ID;LOG_CALL;LOG_RST_RCVD;LOG_RST_SENT;LOG_GRIDSQUARE;LOG_BAND;"
                             "LOG_MODE;LOG_TIME;LOG_CNTY;LOG_QSO_DATE;LOG_DATE;LOG_NUMBER_RCVD;"
                             "LOG_NUMBER_SENT;LOG_NUMBER_ADD_SENT;LOG_NUMBER_ADD_RCVD;LOG_MYCALL";

} // namespace StorageTest
