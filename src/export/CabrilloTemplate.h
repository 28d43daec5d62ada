#pragma once

#include "AppError.h"
#include "CabrilloColumn.h"
#include "CabrilloRules.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

class CodePage;
class QsoRecord;
struct StationData;

// Reads one template line: the name before the first colon, compared with case, and the
// width after it, a whole number up to CabrilloColumn::kMaxWidth. Throws AppError "Error
// Cabrillo format mapping - " and the line when there is no colon or the width is not such a
// number.
CabrilloColumn readCabrilloColumn(QStringView line);

// The text of one column for a record, filled to its width: the frequency right-aligned with
// spaces, serial numbers with leading zeros, mode, date and time as they are, everything else
// left-aligned with spaces. A longer value is never cut. MYLOCATOR is the station's locator;
// MYCALL is the record's own call, or the station's call when the record has none; GRID and
// MYGRID are the first four characters of the locators, in capitals.
QString cabrilloFieldText(
    const CabrilloColumn& column, const QsoRecord& record, const StationData& station);

// The station's texts a QSO line takes, as UTF-8, read once per export.
struct CabrilloStation
{
    explicit CabrilloStation(const StationData& station);
    std::string call;
    std::string locator;
    std::string grid;
};

// cabrilloFieldText as UTF-8, appended to a line being built.
void appendCabrilloField(std::string& out,
    const CabrilloColumn& column,
    const QsoRecord& record,
    const CabrilloStation& station);

// One template line applied to a record: readCabrilloColumn, then cabrilloFieldText.
QString CabrilloField(QStringView line, const QsoRecord& record, const StationData& station);

// A mapping template: every line, blank ones included, is one field of the QSO line, in
// order. A line that does not read is reported when the first QSO line is built, naming the
// template file and the line. A line "[Contest]" ends the fields: the lines after it are the
// contest's rules (CabrilloRules), and blank lines just before it belong to neither.
class CabrilloTemplate
{
public:
    CabrilloTemplate() = default;

    // Reads a template file. A byte-order mark selects UTF-8 or UTF-16, anything else is read
    // in the code page. Throws AppError naming the file when it cannot be read.
    static CabrilloTemplate load(const QString& path, const CodePage& codePage);
    static CabrilloTemplate fromLines(const QStringList& lines, const QString& fileName = {});

    // Lines split at CR LF, LF or CR; a line break at the very end starts no further line.
    static QStringList splitLines(QStringView text);

    const QStringList& lines() const { return m_lines; }
    QString fileName() const { return m_fileName; }

    // The columns in order; throws the error of the first line that does not read.
    const std::vector<CabrilloColumn>& columns() const;
    // The contest's rules; the defaults for a template without them. Throws the error of the
    // first rules line that does not read.
    const CabrilloRules& rules() const;

private:
    QStringList m_lines;
    QString m_fileName;
    std::vector<CabrilloColumn> m_columns;
    std::optional<AppError> m_error;
    CabrilloRules m_rules = CabrilloRules::defaults();
    std::optional<AppError> m_rulesError;
};
