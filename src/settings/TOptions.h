/*
 * Declares a dialog that is both the editor of the settings and their live source behind the
 * EntryOptions interface. It has no separate model: the controls hold the values, the form store
 * reads and writes them through registered properties, and the getters ask the controls each time.
 * The overrides of setVisible, showEvent and done frame one visit, from loading and copying the
 * values to saving them on the way out.
 */
#pragma once

#include "EntryOptions.h"
#include "FormStore.h"
#include "StationData.h"
#include "WidgetFormWindow.h"

#include <QDialog>
#include <QPoint>
#include <QVariantList>

class IniFile;
class LabelledEdit;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class PageControl;
class QWidget;

// The options dialog: the station's own data and the four switches of the entry rules. It
// lives for the whole run; other parts read its controls at the moment they need them.
class TOptions : public QDialog, public EntryOptions
{
    Q_OBJECT

public:
    explicit TOptions(IniFile& storage, QWidget* parent = nullptr);
    ~TOptions() override;

    // Gives access to the store itself, so a caller can restore the values before the dialog is
    // first shown; setVisible() then does not load them again.
    FormStore& FormStorage() { return m_formStorage; }

    // EntryOptions
    bool skipFilledField() const override;
    bool autoIncrementNumber() const override;
    bool copyNumberAdd() const override;
    bool swlMode() const override;
    bool serialPerBand() const override;
    QString stationCall() const override;
    bool timesLater() const override;

    QString stationLocator() const;
    QString operatorName() const;
    QString zipCode() const;
    QString country() const;
    QString city() const;
    QString address() const;
    QString email() const;
    QString equipment() const;
    // Everything above at this moment, for the exports and the map.
    StationData stationData() const;

    // These hand out the controls themselves, not copies: the dialog still owns them, and a change
    // made through them shows at once in the getters and in the next save.
    LabelledEdit* leCall() const { return m_leCall; }
    LabelledEdit* leLocator() const { return m_leLocator; }
    LabelledEdit* leAddress() const { return m_leAddress; }
    LabelledEdit* leEquipment() const { return m_leEquipment; }
    LabelledEdit* leEmail() const { return m_leEmail; }
    LabelledEdit* leName() const { return m_leName; }
    LabelledEdit* leZipCode() const { return m_leZipCode; }
    LabelledEdit* leCountry() const { return m_leCountry; }
    LabelledEdit* leCity() const { return m_leCity; }
    QCheckBox* cbSkipFilledField() const { return m_cbSkipFilledField; }
    QCheckBox* cbAutoIncrementNumber() const { return m_cbAutoIncrementNumber; }
    QCheckBox* cbCopyNumberAdd() const { return m_cbCopyNumberAdd; }
    QCheckBox* cbSWLMode() const { return m_cbSWLMode; }
    QCheckBox* cbTimesLater() const { return m_cbTimesLater; }
    QCheckBox* cbSerialPerBand() const { return m_cbSerialPerBand; }
    QPushButton* btnOk() const { return m_btnOk; }
    QPushButton* btnCancel() const { return m_btnCancel; }
    PageControl* pcOptions() const { return m_pcOptions; }

    // The typed-letter filters: a plain ASCII "a" to "z" becomes its capital.
    static QChar leCallKeyPress(QChar key);
    static QChar leLocatorKeyPress(QChar key);

    void setVisible(bool visible) override;
    // Runs for OK and Cancel alike, so anything that must happen at each close of a visible dialog
    // belongs here.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void btnOkClick();
    void btnCancelClick();
    void buildLayout();
    void bindStore();
    // The name given to either factory also serves as the base of the storage key.
    LabelledEdit* newEdit(const QString& name, QWidget* parent);
    QCheckBox* newCheckBox(const QString& name, QWidget* parent);

    QPushButton* m_btnOk = nullptr;
    PageControl* m_pcOptions = nullptr;
    QWidget* m_tsMyStation = nullptr;
    LabelledEdit* m_leCall = nullptr;
    LabelledEdit* m_leLocator = nullptr;
    LabelledEdit* m_leAddress = nullptr;
    LabelledEdit* m_leEquipment = nullptr;
    LabelledEdit* m_leEmail = nullptr;
    LabelledEdit* m_leName = nullptr;
    LabelledEdit* m_leZipCode = nullptr;
    LabelledEdit* m_leCountry = nullptr;
    LabelledEdit* m_leCity = nullptr;
    QWidget* m_tsAddition = nullptr;
    QCheckBox* m_cbSkipFilledField = nullptr;
    QCheckBox* m_cbAutoIncrementNumber = nullptr;
    QCheckBox* m_cbCopyNumberAdd = nullptr;
    QCheckBox* m_cbSWLMode = nullptr;
    QCheckBox* m_cbTimesLater = nullptr;
    QCheckBox* m_cbSerialPerBand = nullptr;
    QPlainTextEdit* m_mainWindowLines = nullptr;
    QPushButton* m_btnCancel = nullptr;

    // Declared before the store, which receives its address: members are destroyed in reverse, so
    // the window adapter outlives the store that uses it.
    WidgetFormWindow m_placement;
    FormStore m_formStorage;
    // Makes only the first showing put the focus on the call field.
    bool m_shownBefore = false;
    // Position right after showing; a different one at closing means the user moved the dialog.
    QPoint m_openedAt;
    // What the fields showed when the dialog opened: Cancel returns to it.
    QVariantList m_openedWith;
};
