/*
 * Keeps a window's placement, hidden grid layouts and registered properties in an ini section and
 * its subsections. Grids and properties are registered first; RestoreFormPlacement then reads
 * placement, grids and properties in that order, and SaveFormPlacement writes the same groups in
 * one batch. The two share m_restored and m_valuesRestored: a save with no restore before it
 * writes only the form version, and a save after a restore blocked by a negative version writes
 * nothing. The property value functions move the same properties through a list without touching
 * the ini file.
 */
#include "FormStore.h"

#include "FormWindow.h"
#include "GridLayoutStore.h"
#include "IniFile.h"
#include "IniUpdateBatch.h"

#include <QStringList>

#include <algorithm>

namespace {

// These names are part of the stored format: after renaming one, values saved under the old name
// are no longer found.
const QString kFormVersion = QStringLiteral("FormVersion");
const QString kShowCmd = QStringLiteral("ShowCmd");
const QString kFlags = QStringLiteral("Flags");
const QString kPixelsPerInch = QStringLiteral("PixelsPerInch");
const QString kMinMaxPos = QStringLiteral("MinMaxPos");
const QString kNormPos = QStringLiteral("NormPos");
const QString kCount = QStringLiteral("Count");

QString positionText(int a, int b, int c, int d)
{
    return QStringLiteral("%1,%2,%3,%4").arg(a).arg(b).arg(c).arg(d);
}

QString itemKey(int index) { return QStringLiteral("Item") + QString::number(index); }

} // namespace

// The window may be null: restore and save then skip the placement but still handle grids and
// properties.
FormStore::FormStore(IniFile& ini, const QString& formName, FormWindow* window, int parts)
    : m_ini(ini)
    , m_section(formName)
    , m_window(window)
    , m_parts(parts)
{
}

void FormStore::addProperty(StoredProperty property)
{
    m_properties.push_back(std::move(property));
}

// Form "Main", owner class "TMain" and grid "Log" give the section "Main\TMainLog". Both functions
// are kept for later restores and saves, so whatever they refer to must still exist then.
void FormStore::linkHiddenGrid(const QString& ownerClassName,
    const QString& gridName,
    std::function<GridLayoutColumns()> get,
    std::function<void(const GridLayoutColumns&)> set)
{
    m_grids.push_back(LinkedGrid {
        m_section + u'\\' + ownerClassName + gridName, gridName, std::move(get), std::move(set) });
}

// Words are tried before numbers. Any integer but zero is true, so "-1" gives true and "0" false;
// other text gives nullopt, which lets the caller keep the present state.
std::optional<bool> FormStore::parseCheck(const QString& text)
{
    const QString value = text.trimmed();
    for (const char* word : { "TRUE", "YES", "Y" }) {
        if (value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    }
    for (const char* word : { "FALSE", "NO", "N" }) {
        if (value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return false;
    }
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok, 10);
    if (ok)
        return number != 0;
    return std::nullopt;
}

// Items count from 0: in "10,20,30" item 1 is 20 and item 3 is nullopt, as is an item that is not
// a number. The index must not be negative.
std::optional<int> FormStore::positionItem(const QString& value, int index)
{
    const QStringList items = value.split(u',');
    if (index >= items.size())
        return std::nullopt;
    bool ok = false;
    const int number = items[index].trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

QString FormStore::ReadString(const QString& key, const QString& defaultValue) const
{
    return m_ini.readString(m_section, key, defaultValue);
}

void FormStore::WriteString(const QString& key, const QString& value)
{
    m_ini.writeString(m_section, key, value);
}

// Tells an absent number from a stored 0, so that each caller picks its own fallback with
// value_or.
std::optional<int> FormStore::readOptionalInteger(const QString& key) const
{
    if (!m_ini.hasKey(m_section, key))
        return std::nullopt;
    bool ok = false;
    const int value = m_ini.readString(m_section, key).trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt; // a value that is not a number counts as absent
    return value;
}

// A screen of 1920 by 1080 gives "(1920x1080)". The window must not be null here; restore and save
// check it before they come this way.
QString FormStore::screenSuffix() const
{
    const QSize size = m_window->screenSize();
    return QStringLiteral("(%1x%2)").arg(size.width()).arg(size.height());
}

// The position saved for the present screen size wins. The plain key holds the one saved last on
// any screen and serves a size that has no entry yet.
std::optional<QString> FormStore::readPosition(const QString& key) const
{
    const QString sized = key + screenSuffix();
    if (m_ini.hasKey(m_section, sized))
        return m_ini.readString(m_section, sized);
    if (m_ini.hasKey(m_section, key))
        return m_ini.readString(m_section, key);
    return std::nullopt;
}

void FormStore::RestoreFormPlacement()
{
    // A missing or unreadable version counts as 0; a negative one, such as -1, blocks the whole
    // restore.
    const int version = readOptionalInteger(kFormVersion).value_or(0);
    m_valuesRestored = version >= 0;
    if (m_valuesRestored) {
        if (m_window)
            restorePlacement();
        for (const auto& grid : m_grids) {
            GridLayoutColumns columns = grid.get();
            GridLayoutStore::readHiddenGrid(m_ini, grid.section, grid.gridName, columns);
            grid.set(columns);
        }
        for (const auto& property : m_properties)
            restoreProperty(property);
        // Called last, when placement, grids and properties have been handled, and not at all when
        // the version blocked them.
        if (m_afterRestore)
            m_afterRestore();
    }
    // Set even when the version blocked the values: with m_valuesRestored false it tells
    // SaveFormPlacement to leave the file alone.
    m_restored = true;
    m_saved = false;
}

// Starts from the window's current placement, so an absent key or a part not asked for keeps its
// present value.
void FormStore::restorePlacement()
{
    if (m_parts & (StoreSize | StoreLocation)) {
        WindowPlacement placement = m_window->placement();
        const WindowPlacement current = placement;
        placement.flags = readOptionalInteger(kFlags).value_or(current.flags);
        const auto minMax = readPosition(kMinMaxPos);
        const auto norm = readPosition(kNormPos);
        if (minMax) {
            if (m_parts & StoreLocation) {
                // An unreadable item becomes 0 here, unlike in NormPos below, where the current
                // value stands in.
                placement.minPosition = QPoint(
                    positionItem(*minMax, 0).value_or(0), positionItem(*minMax, 1).value_or(0));
            }
            if (m_parts & StoreSize) {
                placement.maxPosition = QPoint(
                    positionItem(*minMax, 2).value_or(0), positionItem(*minMax, 3).value_or(0));
            }
        }
        if (norm) {
            const auto storedLeft = positionItem(*norm, 0);
            const auto storedTop = positionItem(*norm, 1);
            if (m_parts & StoreLocation) {
                placement.left = storedLeft.value_or(current.left);
                placement.top = storedTop.value_or(current.top);
            }
            if (m_parts & StoreSize) {
                // The stored size moves with the new left and top; a missing right or bottom
                // keeps the current width or height.
                const auto right = positionItem(*norm, 2);
                const auto bottom = positionItem(*norm, 3);
                // Stored "100,50,500,350" with only the size restored and the window at left 20
                // gives right = 500 + (20 - 100) = 420, which keeps the stored width of 400. When
                // the location is restored too, the shift is 0.
                placement.right = right
                    ? *right + (placement.left - storedLeft.value_or(current.left))
                    : placement.left + current.width();
                placement.bottom = bottom
                    ? *bottom + (placement.top - storedTop.value_or(current.top))
                    : placement.top + current.height();
            } else {
                // Without the stored size, the current width and height move along to the new
                // corner.
                placement.right = placement.left + current.width();
                placement.bottom = placement.top + current.height();
            }
        }
        if (minMax || norm) {
            const int ppi = readOptionalInteger(kPixelsPerInch).value_or(m_window->pixelsPerInch());
            // Pixel positions hold only for the density they were saved at, so another
            // PixelsPerInch drops the stored placement, as does a left edge not before the right
            // one. A missing density counts as equal.
            if (ppi == m_window->pixelsPerInch() && placement.left < placement.right) {
                m_window->disableDefaultPositioning();
                m_window->setPlacement(placement);
            }
        }
    }
    if (m_parts & StoreWindowState) {
        // A number not listed here, and a missing or unreadable one read as 0, shows the window in
        // its normal state.
        switch (readOptionalInteger(kShowCmd).value_or(0)) {
        case 2:
        case 6:
        case 7:
            m_window->setShowState(WindowPlacement::Minimized);
            break;
        case 3:
            m_window->setShowState(WindowPlacement::Maximized);
            break;
        default:
            m_window->setShowState(WindowPlacement::Normal);
            break;
        }
    }
}

void FormStore::restoreProperty(const StoredProperty& property)
{
    const QString key = property.keyName();
    switch (property.kind) {
    case StoredProperty::Kind::Text:
        // Without the key the property keeps its present text. Spaces around a stored text do not
        // survive the restore.
        if (m_ini.hasKey(m_section, key))
            property.setText(m_ini.readString(m_section, key).trimmed());
        break;
    case StoredProperty::Kind::Check:
        if (m_ini.hasKey(m_section, key)) {
            // A value parseCheck cannot read leaves the check as it is.
            if (const auto value = parseCheck(m_ini.readString(m_section, key)))
                property.setChecked(*value);
        }
        break;
    // A list has a subsection of its own, named after the property, with the keys Count, Item0,
    // Item1 and so on. Without Count the present lines stay.
    case StoredProperty::Kind::Lines: {
        const QString listSection = m_section + u'\\' + key;
        if (!m_ini.hasKey(listSection, kCount))
            break;
        bool ok = false;
        const int count = m_ini.readString(listSection, kCount).trimmed().toInt(&ok, 10);
        if (!ok || count < 0)
            break; // an unreadable count is treated as absent
        // A count larger than the keys present cannot name real lines.
        const int lines = std::min<qsizetype>(count, m_ini.keyNames(listSection).size());
        QStringList list;
        for (int i = 0; i < lines; ++i)
            list << m_ini.readString(listSection, itemKey(i)).trimmed();
        property.setLines(list);
        break;
    }
    }
}

void FormStore::SaveFormPlacement()
{
    // Set before the early return, so a save that leaves the file alone also counts as done.
    m_saved = true;
    // A form that its stored version kept at its initial state leaves the stored values as
    // they are: writing the initial ones back would wipe them.
    if (m_restored && !m_valuesRestored)
        return;
    // The batch lives until the function returns and so spans every write below.
    const IniUpdateBatch batch(m_ini);
    // Any version from 0 up lets a later restore go ahead.
    m_ini.writeInteger(m_section, kFormVersion, 0);
    // Before a restore the window and properties may still hold their initial values, which must
    // not replace the stored ones.
    if (m_restored) {
        if (m_window)
            savePlacement();
        for (const auto& grid : m_grids)
            GridLayoutStore::writeHiddenGrid(m_ini, grid.section, grid.gridName, grid.get());
        for (const auto& property : m_properties)
            saveProperty(property);
    }
}

// Each position is written twice, under the key with the screen size and under the plain key that
// readPosition falls back on. All four numbers go out even if only size or location is kept;
// restorePlacement picks the part it needs.
void FormStore::savePlacement()
{
    const WindowPlacement placement = m_window->placement();
    if (m_parts & StoreWindowState)
        m_ini.writeInteger(m_section, kShowCmd, placement.showCmd);
    if (m_parts & (StoreSize | StoreLocation)) {
        const QString suffix = screenSuffix();
        m_ini.writeInteger(m_section, kFlags, placement.flags);
        m_ini.writeInteger(m_section, kPixelsPerInch, m_window->pixelsPerInch());
        const QString minMax = positionText(placement.minPosition.x(), placement.minPosition.y(),
            placement.maxPosition.x(), placement.maxPosition.y());
        m_ini.writeString(m_section, kMinMaxPos + suffix, minMax);
        m_ini.writeString(m_section, kMinMaxPos, minMax);
        const QString norm
            = positionText(placement.left, placement.top, placement.right, placement.bottom);
        m_ini.writeString(m_section, kNormPos + suffix, norm);
        m_ini.writeString(m_section, kNormPos, norm);
    }
}

void FormStore::saveProperty(const StoredProperty& property)
{
    const QString key = property.keyName();
    switch (property.kind) {
    case StoredProperty::Kind::Text:
        m_ini.writeString(m_section, key, property.text());
        break;
    case StoredProperty::Kind::Check:
        // Both words are among those parseCheck accepts, so a saved check reads back the same.
        m_ini.writeString(
            m_section, key, property.checked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        break;
    case StoredProperty::Kind::Lines: {
        const QString listSection = m_section + u'\\' + key;
        const QStringList lines = property.lines();
        for (int i = 0; i < lines.size(); ++i)
            m_ini.writeString(listSection, itemKey(i), lines[i]);
        m_ini.writeInteger(listSection, kCount, static_cast<int>(lines.size()));
        // Lines left from an earlier, longer list.
        m_ini.deleteKeys(listSection, [&lines](const QString& name) {
            // With two lines now and four before, Item2 and Item3 are deleted while Item0 and
            // Item1 stay. Count and names without a number after "Item" are kept.
            if (!name.startsWith(u"Item", Qt::CaseInsensitive))
                return false;
            bool ok = false;
            const int index = name.mid(4).toInt(&ok, 10);
            return ok && index >= lines.size();
        });
        break;
    }
    }
}

// Values stand in order of registration with no names beside them, so setPropertyValues needs the
// same properties registered in the same order.
QVariantList FormStore::propertyValues() const
{
    QVariantList values;
    for (const auto& property : m_properties) {
        switch (property.kind) {
        case StoredProperty::Kind::Text:
            values << property.text();
            break;
        case StoredProperty::Kind::Check:
            values << property.checked();
            break;
        case StoredProperty::Kind::Lines:
            values << property.lines();
            break;
        }
    }
    return values;
}

void FormStore::setPropertyValues(const QVariantList& values)
{
    // Stops at the shorter of the two lists: surplus values are ignored and surplus properties
    // keep their state.
    for (std::size_t i = 0; i < m_properties.size() && i < std::size_t(values.size()); ++i) {
        const StoredProperty& property = m_properties[i];
        const QVariant& value = values[static_cast<qsizetype>(i)];
        // The property's kind picks the conversion, not the type of the variant; one that cannot
        // be converted gives an empty text, false or an empty list.
        switch (property.kind) {
        case StoredProperty::Kind::Text:
            property.setText(value.toString());
            break;
        case StoredProperty::Kind::Check:
            property.setChecked(value.toBool());
            break;
        case StoredProperty::Kind::Lines:
            property.setLines(value.toStringList());
            break;
        }
    }
}
