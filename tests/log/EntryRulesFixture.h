#pragma once

// Fakes of the grid, the options and the message labels, and the fixture that ties them
// to a working table and its entry rules.

#include "EntryRules.h"

#include "EntryOptions.h"
#include "GridColumns.h"
#include "MessageTexts.h"
#include "RegionalSettings.h"
#include "ScriptedPrompts.h"
#include "WorkingTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace entry_rules_test {

// The log grid as the rules see it: the user's column order, hidden columns, titles and
// the cursor's column.
class FakeColumns : public GridColumns
{
public:
    FakeColumns()
    {
        setOrder({ QsoFields::gridColumns().begin(), QsoFields::gridColumns().end() });
    }

    void setOrder(std::vector<Field> fields)
    {
        m_fields = std::move(fields);
        m_hidden.assign(m_fields.size(), false);
    }
    void hide(Field field) { m_hidden[static_cast<std::size_t>(columnOf(field))] = true; }
    void setTitle(Field field, const QString& title) { m_titles[field] = title; }
    int columnOf(Field field) const
    {
        const auto it = std::find(m_fields.begin(), m_fields.end(), field);
        return it == m_fields.end() ? -1 : static_cast<int>(it - m_fields.begin());
    }
    Field currentField() const { return fieldAt(m_current); }

    int columnCount() const override { return static_cast<int>(m_fields.size()); }
    Field fieldAt(int column) const override
    {
        return m_fields.at(static_cast<std::size_t>(column));
    }
    bool isColumnVisible(int column) const override
    {
        return !m_hidden.at(static_cast<std::size_t>(column));
    }
    QString columnTitle(int column) const override
    {
        const auto it = m_titles.find(fieldAt(column));
        return it != m_titles.end() ? it->second : QsoFields::name(fieldAt(column));
    }
    int currentColumn() const override { return m_current; }
    void setCurrentColumn(int column) override { m_current = column; }
    void refreshCurrentCell() override { ++refreshes; }

    int refreshes = 0;

private:
    std::vector<Field> m_fields;
    std::vector<bool> m_hidden;
    std::map<Field, QString> m_titles;
    int m_current = 0;
};

struct FakeOptions : EntryOptions
{
    bool skip = false;
    bool autoIncrement = false;
    bool copyAdd = false;
    bool swl = false;
    bool later = false;
    bool perBand = false;
    QString call;

    bool skipFilledField() const override { return skip; }
    bool autoIncrementNumber() const override { return autoIncrement; }
    bool copyNumberAdd() const override { return copyAdd; }
    bool swlMode() const override { return swl; }
    bool serialPerBand() const override { return perBand; }
    QString stationCall() const override { return call; }
    bool timesLater() const override { return later; }
};

// Gives the label's name as its text unless a test sets another one.
struct FakeMessages : MessageTexts
{
    std::map<QString, QString> texts;
    QString message(const QString& name) const override
    {
        const auto it = texts.find(name);
        return it != texts.end() ? it->second : name;
    }
};

inline RegionalSettings dayMonthYear()
{
    RegionalSettings rs;
    rs.dateOrder = RegionalSettings::DateOrder::DayMonthYear;
    rs.dateSeparator = u'.';
    rs.timeSeparator = u':';
    return rs;
}

inline QDate dateOf(const FieldValue& v) { return std::get<DateTime>(v).date(); }

using FileRecord = std::map<Field, FieldValue>;

class EntryRulesTest : public ::testing::Test
{
protected:
    EntryRulesTest()
    {
        table.setRegionalSettings(&rs);
        table.setEvents(&rules);
    }

    // A QSO typed and posted through the rules.
    void addQso(const QString& call,
        const QString& band = QStringLiteral("14"),
        const QString& mode = QStringLiteral("CW"),
        const QString& numberAdd = {})
    {
        ASSERT_TRUE(table.append());
        table.setText(Field::Call, call);
        table.setValue(Field::Date, DateTime::fromDate(QDate(2012, 6, 1)));
        table.setText(Field::Band, band);
        table.setText(Field::Mode, mode);
        table.setText(Field::Time, QStringLiteral("12:00"));
        if (!numberAdd.isEmpty())
            table.setText(Field::NumberAddSent, numberAdd);
        ASSERT_TRUE(table.post());
    }

    // A record as Open copies it from a file: started, given every stored value (a field
    // missing from the file is cleared) and posted while loading.
    void loadQso(const FileRecord& values)
    {
        rules.setLoading(true);
        ASSERT_TRUE(table.append());
        for (int i = 0; i < kFieldCount; ++i) {
            const Field f = QsoFields::fromIndex(i);
            const auto it = values.find(f);
            table.setValue(f, it != values.end() ? it->second : FieldValue {});
        }
        const bool posted = table.post();
        rules.setLoading(false);
        ASSERT_TRUE(posted);
    }

    // A new record with everything the required check asks for.
    void startCompleteRecord()
    {
        ASSERT_TRUE(table.append());
        table.setText(Field::Call, QStringLiteral("UA3ABC"));
        table.setText(Field::Band, QStringLiteral("14"));
        table.setText(Field::Mode, QStringLiteral("CW"));
        table.setText(Field::Time, QStringLiteral("12:00"));
    }

    RegionalSettings rs = dayMonthYear();
    WorkingTable table;
    FakeColumns columns;
    ScriptedPrompts prompts;
    FakeOptions options;
    FakeMessages messages;
    EntryRules rules { table, columns, prompts, options, messages };
};

} // namespace entry_rules_test
