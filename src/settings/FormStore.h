#pragma once

#include "GridColumnLayout.h"
#include "StoredProperty.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

class FormWindow;
class IniFile;

// Keeps one form's placement and a list of its values in the form's section of the settings
// file ("Options", "MainWindow"). The names of the three operations are the store's own.
class FormStore
{
public:
    enum Part { StoreWindowState = 1, StoreSize = 2, StoreLocation = 4 };

    // The window may be null: then no placement is read or written.
    FormStore(IniFile& ini, const QString& formName, FormWindow* window, int parts);

    IniFile& ini() { return m_ini; }
    const IniFile& ini() const { return m_ini; }
    QString section() const { return m_section; }

    void addProperty(StoredProperty property);
    const std::vector<StoredProperty>& properties() const { return m_properties; }
    void setAfterRestore(std::function<void()> handler) { m_afterRestore = std::move(handler); }
    // A grid whose column layout is saved and restored with the placement, in the section
    // "<form>\<owner class><grid>" (MainWindow\TMainWindowdbgLog1).
    void linkHiddenGrid(const QString& ownerClassName,
        const QString& gridName,
        std::function<GridLayoutColumns()> get,
        std::function<void(const GridLayoutColumns&)> set);

    void RestoreFormPlacement();
    void SaveFormPlacement();
    void WriteString(const QString& key, const QString& value);
    QString ReadString(const QString& key, const QString& defaultValue = QString()) const;

    // The form's values are the user's own from now on (the OK of a dialog): they are saved
    // even when the file's values were never restored.
    void confirmValues() { m_valuesRestored = true; }

    // The stored properties' values as they stand, in list order, and putting them back: what
    // a dialog showed when it opened, for its Cancel.
    QVariantList propertyValues() const;
    void setPropertyValues(const QVariantList& values);

    // Restored at least once in this run.
    bool isRestored() const { return m_restored; }
    // Saved since the last restore.
    bool isSaved() const { return m_saved; }

    // "TRUE", "YES", "Y" / "FALSE", "NO", "N" in any letter case, else a decimal integer (0
    // off); anything else gives no value.
    static std::optional<bool> parseCheck(const QString& text);
    // The i-th item of a position value, when it reads as a decimal integer.
    static std::optional<int> positionItem(const QString& value, int index);

private:
    struct LinkedGrid
    {
        QString section;
        QString gridName;
        std::function<GridLayoutColumns()> get;
        std::function<void(const GridLayoutColumns&)> set;
    };

    void savePlacement();
    void restorePlacement();
    void saveProperty(const StoredProperty& property);
    void restoreProperty(const StoredProperty& property);
    QString screenSuffix() const;
    // The value under key+suffix, else under the plain key.
    std::optional<QString> readPosition(const QString& key) const;
    std::optional<int> readOptionalInteger(const QString& key) const;

    IniFile& m_ini;
    QString m_section;
    FormWindow* m_window;
    int m_parts;
    std::vector<StoredProperty> m_properties;
    std::vector<LinkedGrid> m_grids;
    std::function<void()> m_afterRestore;
    bool m_restored = false;
    // The last restore filled the form from the file (its version was not negative), or the
    // values were confirmed since: only then are they written back.
    bool m_valuesRestored = false;
    bool m_saved = false;
};
