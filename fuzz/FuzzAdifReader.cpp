// The ADIF reader: any bytes give records and problems, never more memory than a block and one
// record, whatever the lengths in the tags claim.
#include "AdifReader.h"
#include "AppError.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        AdifReader reader(buffer);
        std::size_t fields = 0;
        while (std::optional<AdifRecord> record = reader.next()) {
            fields += record->fields.size();
            if (record->fields.size() > AdifReader::kMaxFields)
                __builtin_trap();
            for (const AdifField& field : record->fields) {
                if (field.value.size() > AdifReader::kMaxValueBytes || field.line < 1)
                    __builtin_trap();
            }
        }
        (void)fields;
        (void)reader.header();
    } catch (const AppError&) {
    }
    return 0;
}
