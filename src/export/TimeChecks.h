#pragma once

#include "LogCheck.h"

#include <vector>

class QsoSource;

// The checks of a log's times, each a rule of its own: a QSO whose time was left unwritten
// (a paper log's time to be filled in), and a time that goes back from the QSO before it.
namespace TimeChecks {

// A step back of more than this many minutes is more likely a misread time than two QSOs
// written down out of order.
constexpr int kMisreadMinutes = 10;

// Every QSO without a time.
void unwrittenTimes(const QsoSource& records, std::vector<LogProblem>& problems);

// Every dated QSO with a written time earlier than the last written time before it: a
// small step back is out of order, one of more than kMisreadMinutes goes back. QSOs without
// a date or a time are passed over.
void timeOrder(const QsoSource& records, std::vector<LogProblem>& problems);

} // namespace TimeChecks
