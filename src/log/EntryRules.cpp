#include "EntryRules.h"

#include "CodePage.h"
#include "DateTimeText.h"
#include "EntryOptions.h"
#include "GridColumns.h"
#include "LoadingRules.h"
#include "MessageTexts.h"
#include "Prompts.h"
#include "RegionalSettings.h"
#include "WorkingTable.h"

EntryRules::EntryRules(WorkingTable& table,
    GridColumns& columns,
    Prompts& prompts,
    const EntryOptions& options,
    const MessageTexts& messages)
    : m_table(table)
    , m_columns(columns)
    , m_prompts(prompts)
    , m_options(&options)
    , m_messages(messages)
{
}

bool EntryRules::mdCsvLogBeforeInsert()
{
    if (!bLoading && m_table.recordCount() > 0 && !CheckRequiredColumns())
        return false;
    // The record under the cursor; in an empty log there is none and all four stay empty.
    OldDate = m_table.text(Field::Date);
    OldBand = m_table.text(Field::Band);
    OldMode = m_table.text(Field::Mode);
    OldNumberAdd = m_table.text(Field::NumberAddSent);
    return true;
}

void EntryRules::mdCsvLogAfterInsert()
{
    if (m_options->autoIncrementNumber())
        m_table.setText(Field::NumberSent, nextSerial(OldBand));
    if (m_options->copyNumberAdd())
        prefill(Field::NumberAddSent, OldNumberAdd);
    if (m_options->swlMode())
        prefill(Field::MyCall, m_options->stationCall());
    prefill(Field::Date, OldDate);
    prefill(Field::Band, OldBand);
    prefill(Field::Mode, OldMode);
    SetDefaultRst();
    if (bLoading)
        return;

    int column = 0;
    if (m_options->skipFilledField()) {
        while (!isLastColumn(column) && !needsTyping(column))
            ++column;
    }
    m_columns.setCurrentColumn(column);
}

bool EntryRules::mdCsvLogBeforePost()
{
    if (!bLoading && !CheckRequiredColumns())
        return false;
    if (const auto refusal = LoadingRules::setQsoDate(m_table, m_messages)) {
        m_prompts.error(*refusal);
        return false;
    }
    return true;
}

bool EntryRules::mdCsvLogBeforeCancel()
{
    // While a file is copied in, a cancel drops a half-copied file record, and a record
    // nobody changed holds nothing of the user's: neither loses what was typed, so there is
    // nothing to ask.
    if (!bLoading && !bCheckCancel && m_table.isModified()
        && !m_prompts.question(m_messages.message(QStringLiteral("msgCancelEdit"))))
        return false;
    bCheckCancel = false;
    return true;
}

bool EntryRules::setFieldText(WorkingTable&, Field field, const QString& text, bool& handled)
{
    switch (field) {
    case Field::Date:
        handled = true;
        return mdLogLOG_DATESetText(text);
    case Field::Time:
        handled = true;
        return mdLogLOG_TIMESetText(text);
    case Field::Mode: {
        handled = true;
        const QString before = m_table.text(Field::Mode);
        if (!takeText(field, text))
            return false;
        followMode(before);
        return true;
    }
    case Field::Band: {
        handled = true;
        const QString before = m_table.text(Field::Band);
        if (!takeText(field, text))
            return false;
        followBand(before);
        return true;
    }
    default:
        handled = QsoFields::def(field).type == FieldType::Text;
        return !handled || takeText(field, text);
    }
}

void EntryRules::followMode(const QString& modeBefore)
{
    // Reports still holding what the mode before them pre-filled follow the mode typed now
    // (a first SSB QSO after the empty mode of a new log gets 59, not 599); a report the user
    // typed is theirs and stays.
    const QString before = defaultRst(modeBefore);
    const QString now = defaultRst(m_table.text(Field::Mode));
    if (before == now)
        return;
    for (Field report : { Field::RstRcvd, Field::RstSent }) {
        if (!m_table.wasTyped(report) && m_table.text(report) == before)
            m_table.setText(report, now);
    }
}

QString EntryRules::nextSerial(const QString& band) const
{
    if (!m_options->serialPerBand())
        return QString::number(m_table.recordCount() + 1);
    const QByteArray label = band.toUtf8();
    const std::string_view wanted(label.constData(), static_cast<std::size_t>(label.size()));
    int onBand = 0;
    for (int i = 0; i < m_table.recordCount(); ++i) {
        if (m_table.record(i).textUtf8(Field::Band) == wanted)
            ++onBand;
    }
    return QString::number(onBand + 1);
}

void EntryRules::followBand(const QString& bandBefore)
{
    // Only a new record's serial, and only the one the rules pre-filled: a typed serial, or
    // one of a posted record being edited, stays as it is.
    if (m_table.state() != WorkingTable::State::Insert || !m_options->autoIncrementNumber()
        || !m_options->serialPerBand() || m_table.wasTyped(Field::NumberSent))
        return;
    const QString band = m_table.text(Field::Band);
    if (band != bandBefore && m_table.text(Field::NumberSent) == nextSerial(bandBefore))
        m_table.setText(Field::NumberSent, nextSerial(band));
}

bool EntryRules::takeText(Field field, const QString& text)
{
    // A value is one line: a pasted block of lines would split the record in the saved file.
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    const QString line = text.left(end);
    if (!acceptCharacters(line))
        return false;
    m_table.setText(field, line);
    return true;
}

bool EntryRules::acceptCharacters(const QString& text)
{
    const QString missing = m_table.codePage().unencodable(text);
    if (missing.isEmpty())
        return true;
    m_prompts.error(m_messages.message(QStringLiteral("msgCharsetError")) + u' ' + missing);
    return false;
}

QChar EntryRules::dbgLogKeyPress(QChar key)
{
    const QChar typed = typedChar(key);
    return acceptCharacters(QString(typed)) ? typed : QChar();
}

bool EntryRules::mdLogLOG_DATESetText(const QString& text)
{
    const auto date = DateTimeText::parseDate(text, m_table.regionalSettings());
    // A date the log file cannot hold would be saved and silently lost at the next open.
    if (!date || date->year() < DateTime::kFirstFileYear
        || date->year() > DateTime::kLastFileYear) {
        m_prompts.error(m_messages.message(QStringLiteral("msgDateError")));
        return false;
    }
    m_table.setValue(Field::Date, DateTime::fromDate(*date));
    return true;
}

bool EntryRules::mdLogLOG_TIMESetText(const QString& text)
{
    const RegionalSettings& rs = m_table.regionalSettings();
    const auto time = DateTimeText::parseTime(text, rs);
    if (!time) {
        if (const auto minutes = DateTimeText::minuteShorthand(text, rs))
            return takeMinutes(*minutes);
        m_prompts.error(m_messages.message(QStringLiteral("msgTimeError")));
        return false;
    }
    m_table.setText(Field::Time, DateTimeText::formatTime(*time, rs));
    return true;
}

bool EntryRules::takeMinutes(int minutes)
{
    // "45" after a QSO at 14:38 is 14:45; "05" after 14:58 is 15:05, and after 23:58 it is
    // 00:05 of the next day. QSOs whose time was left for later are passed over to the last
    // written one. Without a time before it, only a whole time will do.
    const RegionalSettings& rs = m_table.regionalSettings();
    int before = m_table.currentRow() - 1;
    while (before >= 0 && m_table.rowText(before, Field::Time).isEmpty())
        --before;
    const auto previous = before >= 0
        ? DateTimeText::parseTime(m_table.rowText(before, Field::Time), rs)
        : std::nullopt;
    if (!previous || minutes > 59) {
        m_prompts.error(m_messages.message(QStringLiteral("msgTimeError")));
        return false;
    }
    int hour = previous->hour() + (minutes < previous->minute() ? 1 : 0);
    if (hour == 24) {
        hour = 0;
        auto day = m_table.rowRecord(before).dateTime(Field::Date);
        if (!day)
            day = m_table.currentRecord().dateTime(Field::Date);
        if (day)
            m_table.setValue(Field::Date, DateTime::fromDate(day->date().addDays(1)));
    }
    m_table.setText(Field::Time, DateTimeText::formatTime(QTime(hour, minutes), rs));
    return true;
}

int EntryRules::firstMissingColumn() const
{
    for (int column = 0; column < m_columns.columnCount(); ++column) {
        const Field field = m_columns.fieldAt(column);
        if (!m_table.isRequired(field) || !m_columns.isColumnVisible(column))
            continue;
        if (field == Field::Time && m_options->timesLater())
            continue;
        if (m_table.isFieldEmpty(field))
            return column;
    }
    return -1;
}

bool EntryRules::CheckRequiredColumns()
{
    const int column = firstMissingColumn();
    if (column < 0)
        return true;
    m_prompts.error(
        m_messages.message(QStringLiteral("msgFieldError")) + u' ' + m_columns.columnTitle(column));
    m_columns.setCurrentColumn(column);
    return false;
}

QString EntryRules::defaultRst(const QString& mode)
{
    const bool phone = mode == u"AM" || mode == u"FM" || mode == u"SSB";
    return phone ? QStringLiteral("59") : QStringLiteral("599");
}

void EntryRules::SetDefaultRst()
{
    const QString rst = defaultRst(m_table.text(Field::Mode));
    m_table.setText(Field::RstRcvd, rst);
    m_table.setText(Field::RstSent, rst);
}

bool EntryRules::ConfirmPendingEdit()
{
    bool goOn = true;
    if (m_table.isPending() && !m_table.isModified()) {
        // Nothing typed: a new record stays for the typing that follows the command, an
        // edit that changed nothing simply ends. Neither is asked about.
        if (m_table.state() == WorkingTable::State::Edit)
            goOn = m_table.cancel();
    } else if (m_table.isPending()) {
        if (m_prompts.question(m_messages.message(QStringLiteral("msgSaveChanges")))) {
            goOn = m_table.post();
        } else {
            // The user has just said to drop it; the cancel must not ask again.
            bCheckCancel = true;
            goOn = m_table.cancel();
        }
    }
    bCheckCancel = false;
    return goOn;
}

void EntryRules::MoveToNextCell()
{
    const int column = m_columns.currentColumn();
    // Without skipping, Enter still walks right, over hidden columns, so that Enter in the
    // last column posts the record as it does with skipping.
    const bool skipFilled = m_options->skipFilledField();
    while (!isLastColumn(m_columns.currentColumn())) {
        const int next = m_columns.currentColumn() + 1;
        m_columns.setCurrentColumn(next);
        if (skipFilled ? needsTyping(next) : m_columns.isColumnVisible(next))
            return;
    }

    if (!m_table.post())
        return;
    if (m_table.isLastRow()) {
        m_table.append();
        return;
    }
    // A record in the middle of the log was edited: stay on it.
    m_columns.setCurrentColumn(column);
    const Field field = m_columns.fieldAt(column);
    if (field != Field::Date && field != Field::Band && field != Field::Mode
        && field != Field::Time)
        m_columns.refreshCurrentCell();
}

void EntryRules::startRecordAfterLast()
{
    if (m_table.isPending())
        return;
    m_table.last();
    if (m_table.isEmpty() || firstMissingColumn() < 0)
        m_table.append();
}

QChar EntryRules::typedChar(QChar c)
{
    if (c >= u'a' && c <= u'z')
        return QChar(c.unicode() - 0x20);
    return c;
}

QString EntryRules::typedText(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = typedChar(c);
    return out;
}

bool EntryRules::needsTyping(int column) const
{
    return m_columns.isColumnVisible(column) && m_table.isFieldEmpty(m_columns.fieldAt(column));
}

bool EntryRules::isLastColumn(int column) const { return column >= m_columns.columnCount() - 1; }

void EntryRules::prefill(Field field, const QString& text)
{
    if (!text.isEmpty())
        m_table.setText(field, text);
}
