/*
 * Reads the station's data by binding each field of a StationData to a property of a temporary
 * FormStore and running one restore, which fills the fields through their setters.
 */
#include "StationSettings.h"

#include "FormStore.h"
#include "IniFile.h"

namespace StationSettings {

StationData read(IniFile& settings)
{
    StationData data;
    // A store of the dialog's form without its window: restoring it applies exactly the rules
    // by which the dialog fills its fields, and writes nothing.
    FormStore store(settings, QStringLiteral("Options"), nullptr, 0);
    // The lambdas hold a reference to the caller's field, not to this parameter, so they stay
    // valid after the helper returns. They must not outlive data, which is declared before store
    // and so is destroyed after it.
    const auto text = [&store](const char* component, QString& field) {
        store.addProperty(StoredProperty::textProperty(
            QString::fromLatin1(component) + QStringLiteral(".Text"), [&field] { return field; },
            [&field](const QString& value) { field = value; }));
    };
    const auto check = [&store](const char* component, bool& field) {
        store.addProperty(StoredProperty::checkProperty(
            QString::fromLatin1(component) + QStringLiteral(".Checked"), [&field] { return field; },
            [&field](bool value) { field = value; }));
    };
    // The name must match the dialog's component exactly: "leCall" becomes the property
    // "leCall.Text", stored under the key leCall_Text.
    text("leCall", data.call);
    text("leLocator", data.locator);
    text("leAddress", data.address);
    check("cbSkipFilledField", data.skipFilledField);
    text("leEquipment", data.equipment);
    text("leEmail", data.email);
    text("leCity", data.city);
    text("leCountry", data.country);
    text("leName", data.name);
    text("leZipCode", data.zipCode);
    check("cbAutoIncrementNumber", data.autoIncrementNumber);
    check("cbCopyNumberAdd", data.copyNumberAdd);
    check("cbSWLMode", data.swlMode);
    check("cbTimesLater", data.timesLater);
    check("cbSerialPerBand", data.serialPerBand);
    store.RestoreFormPlacement();
    return data;
}

} // namespace StationSettings
