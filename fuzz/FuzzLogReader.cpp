// The log file reader with the loading rules behind it: any bytes give a log or an AppError.
#include "AppError.h"
#include "CodePage.h"
#include "FuzzInput.h"
#include "LogDocument.h"
#include "MessageTexts.h"
#include "RegionalSettings.h"

namespace {
struct NameMessages : MessageTexts
{
    QString message(const QString& name) const override { return name; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const CodePage codePage(QStringLiteral("windows-1251"));
    static const RegionalSettings rs;
    static const NameMessages messages;
    const QString path = inputFile(data, size, ".csv");
    LogDocument document(codePage, rs);
    try {
        document.open(path, messages);
    } catch (const AppError&) {
        return 0;
    }
    const WorkingTable& t = document.table();
    for (int i = 0; i < t.recordCount(); ++i)
        for (const FieldDef& def : QsoFields::all())
            (void)t.valueText(t.record(i), def.field);
    return 0;
}
