// The recovery journal reader: any bytes give a log or an AppError, never more memory than
// the bytes can describe.
#include "AppError.h"
#include "JournalReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        JournalReader::read(bytes, [](const JournalCodec::BaseInfo& base) {
            // A base file stands for as many empty records as it claims, within reason.
            if (base.fileName.isEmpty() && base.records <= 1000)
                return std::vector<QsoRecord>(static_cast<std::size_t>(base.records));
            throw AppError(QStringLiteral("no such file"), base.fileName);
        });
    } catch (const AppError&) {
    }
    return 0;
}
