/*
 * Turns the name of a QSO line field into a CabrilloColumn and back, both through one table of
 * names, so the two directions cannot drift apart. A new source needs its row there, or fromName()
 * refuses its name and name() gives an empty base.
 */
#include "CabrilloColumn.h"

#include <QLatin1StringView>

#include <array>
#include <utility>

namespace {

using Source = CabrilloColumn::Source;

constexpr std::array<std::pair<const char*, Source>, 16> kNames { {
    { "FREQ", Source::Freq },
    { "MODE", Source::Mode },
    { "DATE", Source::Date },
    { "TIME", Source::Time },
    { "MYCALL", Source::MyCall },
    { "MYRST", Source::MyRst },
    { "MYNUMBER", Source::MyNumber },
    { "MYNUMBERADD", Source::MyNumberAdd },
    { "MYLOCATOR", Source::MyLocator },
    { "CALL", Source::Call },
    { "RST", Source::Rst },
    { "NUMBER", Source::Number },
    { "NUMBERADD", Source::NumberAdd },
    { "LOCATOR", Source::Locator },
    { "MYGRID", Source::MyGrid },
    { "GRID", Source::Grid },
} };

} // namespace

std::optional<CabrilloColumn> CabrilloColumn::fromName(QStringView name)
{
    CabrilloColumn column;
    // "NUMBERADD/2" splits into the base "NUMBERADD" and word 2. The split is at the first slash,
    // so "CALL/1/2" leaves "1/2", which is too long and refused, as is the empty rest of "CALL/".
    const qsizetype slash = name.indexOf(u'/');
    const QStringView base = slash < 0 ? name : name.left(slash);
    if (slash >= 0) {
        const QStringView word = name.mid(slash + 1);
        if (word.size() != 1 || word[0] < u'1' || word[0] > u'9')
            return std::nullopt;
        column.word = word[0].unicode() - u'0';
    }
    for (const auto& [text, source] : kNames) {
        if (base == QLatin1StringView(text)) {
            column.source = source;
            return column;
        }
    }
    return std::nullopt;
}

QString CabrilloColumn::name() const
{
    QString text;
    for (const auto& [name, s] : kNames) {
        // Source::Unknown has no row, so its text stays empty.
        if (s == source)
            text = QString::fromLatin1(name);
    }
    if (word > 0)
        text += u'/' + QString::number(word);
    return text;
}
