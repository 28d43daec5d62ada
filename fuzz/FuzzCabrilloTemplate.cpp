// The Cabrillo template reader: a template reads or gives an AppError; its columns and its
// contest rules too.
#include "AppError.h"
#include "CabrilloTemplate.h"
#include "CodePage.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const CodePage codePage(QStringLiteral("windows-1251"));
    const QString path = inputFile(data, size, ".txt");
    try {
        const CabrilloTemplate t = CabrilloTemplate::load(path, codePage);
        (void)t.columns();
        (void)t.rules();
    } catch (const AppError&) {
    }
    return 0;
}
