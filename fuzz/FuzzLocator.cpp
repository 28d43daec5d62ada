// Locator parsing: any text is checked, normalised and, when usable, measured.
#include "Locator.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text
        = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString normal = normalizedLocator(text);
    if (isUsableLocator(text)) {
        const double d = LocatorDistance(normal, QStringLiteral("KO85SS"));
        const GeoPosition p = LocatorToPosition(normal);
        // A usable locator is a point on the globe at a distance no sphere exceeds.
        if (!(d >= 0.0 && d <= 20016.0) || std::fabs(p.latitude) > 90.0
            || std::fabs(p.longitude) > 180.0)
            std::abort();
    }
    return 0;
}
