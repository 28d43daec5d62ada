/*
 * Builds a fixed-size dialog with two pages of fields and check boxes, ties them to a form store,
 * and answers other code straight from the controls. The constructor creates, lays out and
 * registers the controls; the first showing restores the stored values unless that has already
 * happened, and each opening keeps a copy of what the controls hold. OK saves, Cancel puts the
 * copy back, and both then pass through done(), which saves again while the dialog is still
 * visible. The getters read the live controls, so they also see edits that are not yet confirmed.
 */
#include "TOptions.h"

#include "EntryRules.h"
#include "LabelledEdit.h"
#include "PageControl.h"
#include "TypedCharacterFilter.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kClientWidth = 566;
constexpr int kClientHeight = 438;

} // namespace

TOptions::TOptions(IniFile& storage, QWidget* parent)
    : QDialog(parent)
    , m_placement(this, WidgetFormWindow::Kind::Dialog)
    , m_formStorage(storage,
          QStringLiteral("Options"),
          &m_placement,
          FormStore::StoreWindowState | FormStore::StoreLocation)
{
    setObjectName(QStringLiteral("Options"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // Only the family is replaced; the size and weight stay those of the inherited font.
    QFont tahoma = font();
    tahoma.setFamily(QStringLiteral("Tahoma"));
    setFont(tahoma);

    // The language file lists the components in this order of creation.
    m_btnOk = new QPushButton(QStringLiteral("btnOk"), this);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_pcOptions = new PageControl(this);
    m_pcOptions->setObjectName(QStringLiteral("pcOptions"));

    m_tsMyStation = new QWidget;
    m_tsMyStation->setObjectName(QStringLiteral("tsMyStation"));
    m_tsMyStation->setWindowTitle(QStringLiteral("tsMyStation"));
    m_pcOptions->addPage(m_tsMyStation);
    m_leCall = newEdit(QStringLiteral("leCall"), m_tsMyStation);
    m_leLocator = newEdit(QStringLiteral("leLocator"), m_tsMyStation);
    m_leAddress = newEdit(QStringLiteral("leAddress"), m_tsMyStation);
    m_leEquipment = newEdit(QStringLiteral("leEquipment"), m_tsMyStation);
    m_leEmail = newEdit(QStringLiteral("leEmail"), m_tsMyStation);
    m_leName = newEdit(QStringLiteral("leName"), m_tsMyStation);
    m_leZipCode = newEdit(QStringLiteral("leZipCode"), m_tsMyStation);
    m_leCountry = newEdit(QStringLiteral("leCountry"), m_tsMyStation);
    m_leCity = newEdit(QStringLiteral("leCity"), m_tsMyStation);

    m_tsAddition = new QWidget;
    m_tsAddition->setObjectName(QStringLiteral("tsAddition"));
    m_tsAddition->setWindowTitle(QStringLiteral("tsAddition"));
    m_pcOptions->addPage(m_tsAddition);
    m_cbSkipFilledField = newCheckBox(QStringLiteral("cbSkipFilledField"), m_tsAddition);
    m_cbAutoIncrementNumber = newCheckBox(QStringLiteral("cbAutoIncrementNumber"), m_tsAddition);
    m_cbCopyNumberAdd = newCheckBox(QStringLiteral("cbCopyNumberAdd"), m_tsAddition);
    m_cbSWLMode = newCheckBox(QStringLiteral("cbSWLMode"), m_tsAddition);
    m_cbTimesLater = newCheckBox(QStringLiteral("cbTimesLater"), m_tsAddition);
    m_cbSerialPerBand = newCheckBox(QStringLiteral("cbSerialPerBand"), m_tsAddition);
    // Kept in the settings file with the other values; it has no other role.
    m_mainWindowLines = new QPlainTextEdit(m_tsAddition);
    m_mainWindowLines->setObjectName(QStringLiteral("MainWindow"));
    m_mainWindowLines->setPlainText(QStringLiteral("MainWindow"));
    // The box is in no layout, so without this it would appear with its page, on top of the check
    // boxes.
    m_mainWindowLines->hide();

    m_btnCancel = new QPushButton(this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));

    m_btnOk->setDefault(true);
    connect(m_btnOk, &QPushButton::clicked, this, &TOptions::btnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TOptions::btnCancelClick);

    // The address, equipment and e-mail edits get no filter, so small letters stay as typed there.
    TypedCharacterFilter::install(m_leCall->lineEdit(), &TOptions::leCallKeyPress);
    for (LabelledEdit* edit : { m_leLocator, m_leName, m_leZipCode, m_leCountry, m_leCity })
        TypedCharacterFilter::install(edit->lineEdit(), &TOptions::leLocatorKeyPress);

    buildLayout();
    // Has to follow the creation of the controls: the store's getters and setters capture the
    // control pointers as they are at this moment.
    bindStore();
    m_leCall->setFocus();
}

TOptions::~TOptions()
{
    // The controls are still alive here and can be read by the store; the base class destructors
    // delete them only after this body and the members are gone.
    if (!m_formStorage.isSaved())
        m_formStorage.SaveFormPlacement();
}

LabelledEdit* TOptions::newEdit(const QString& name, QWidget* parent)
{
    // bindStore() takes the storage key from objectName(), and nothing here sets that name apart
    // from the LabelledEdit constructor.
    return new LabelledEdit(name, parent);
}

QCheckBox* TOptions::newCheckBox(const QString& name, QWidget* parent)
{
    auto* box = new QCheckBox(name, parent);
    // The name becomes part of the key in the settings, so changing it would leave the stored
    // value unread.
    box->setObjectName(name);
    return box;
}

void TOptions::buildLayout()
{
    // Minimum and maximum size become equal, so WidgetFormWindow::setPlacement cannot resize the
    // dialog: a stored 800 by 600 is bounded back to 566 by 438.
    setFixedSize(kClientWidth, kClientHeight);

    auto* left = new QVBoxLayout;
    left->addWidget(m_leCall);
    left->addWidget(m_leLocator);
    left->addWidget(m_leName);
    // The edits and the empty stretch weigh the same, which keeps these three fields to about the
    // left half of the page.
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(m_leZipCode);
    row->addWidget(m_leCountry);
    row->addWidget(m_leCity);
    auto* station = new QVBoxLayout(m_tsMyStation);
    station->addLayout(top);
    station->addLayout(row);
    station->addWidget(m_leAddress);
    station->addWidget(m_leEmail);
    station->addWidget(m_leEquipment);
    station->addStretch(1);

    auto* addition = new QVBoxLayout(m_tsAddition);
    addition->addWidget(m_cbSkipFilledField);
    addition->addWidget(m_cbAutoIncrementNumber);
    addition->addWidget(m_cbCopyNumberAdd);
    addition->addWidget(m_cbSWLMode);
    addition->addWidget(m_cbTimesLater);
    addition->addWidget(m_cbSerialPerBand);
    addition->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(m_pcOptions, 1);
    whole->addLayout(buttons);

    // The edits were created in another order than they are shown, so the Tab key needs an
    // explicit chain. It links the inner line edits, nine of them in eight pairs, in reading
    // order.
    QWidget* order[] = { m_leCall->lineEdit(), m_leLocator->lineEdit(), m_leName->lineEdit(),
        m_leZipCode->lineEdit(), m_leCountry->lineEdit(), m_leCity->lineEdit(),
        m_leAddress->lineEdit(), m_leEmail->lineEdit(), m_leEquipment->lineEdit() };
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Registers each stored control once, under its object name and a suffix, such as "leCall.Text" or
// "cbSWLMode.Checked". The lambdas kept by the store hold only the control's pointer, which stays
// valid because the controls live as long as the dialog. As the set never changes afterwards, the
// list taken at opening fits the one Cancel hands back.
void TOptions::bindStore()
{
    auto text = [this](LabelledEdit* edit) {
        m_formStorage.addProperty(StoredProperty::textProperty(
            edit->objectName() + QStringLiteral(".Text"), [edit] { return edit->text(); },
            [edit](const QString& value) { edit->setText(value); }));
    };
    auto check = [this](QCheckBox* box) {
        m_formStorage.addProperty(StoredProperty::checkProperty(
            box->objectName() + QStringLiteral(".Checked"), [box] { return box->isChecked(); },
            [box](bool value) { box->setChecked(value); }));
    };
    text(m_leCall);
    text(m_leLocator);
    text(m_leAddress);
    check(m_cbSkipFilledField);
    text(m_leEquipment);
    text(m_leEmail);
    text(m_leCity);
    text(m_leCountry);
    text(m_leName);
    text(m_leZipCode);
    check(m_cbAutoIncrementNumber);
    check(m_cbCopyNumberAdd);
    // The lines are split and joined at the same character, so a text survives the round trip; an
    // empty text is stored as one empty line.
    QPlainTextEdit* lines = m_mainWindowLines;
    m_formStorage.addProperty(StoredProperty::linesProperty(
        QStringLiteral("MainWindow.Lines"), [lines] { return lines->toPlainText().split(u'\n'); },
        [lines](const QStringList& value) { lines->setPlainText(value.join(u'\n')); }));
    check(m_cbSWLMode);
    check(m_cbTimesLater);
    check(m_cbSerialPerBand);
}

QChar TOptions::leCallKeyPress(QChar key) { return EntryRules::typedChar(key); }

QChar TOptions::leLocatorKeyPress(QChar key) { return EntryRules::typedChar(key); }

// The values are restored before the base class shows the window, so it appears already filled and
// in place. The copy for Cancel is taken after the restore, otherwise it would hold the blank
// controls of a new dialog. A repeated show() of an open dialog skips both steps, so half-made
// edits never replace that copy.
void TOptions::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        if (!m_formStorage.isRestored())
            m_formStorage.RestoreFormPlacement();
        m_openedWith = m_formStorage.propertyValues();
    }
    QDialog::setVisible(visible);
}

void TOptions::keyPressEvent(QKeyEvent* event)
{
    // Escape is the Cancel button: the edits of this visit are dropped, not stored.
    if (event->matches(QKeySequence::Cancel)) {
        // QDialog's own handling would call reject() directly, and done() would then save the
        // fields with the edits still in them.
        btnCancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TOptions::showEvent(QShowEvent* event)
{
    // The base class goes first because it may centre the dialog; pos() below must be the final
    // place for done() to compare with.
    QDialog::showEvent(event);
    if (!m_shownBefore) {
        m_shownBefore = true;
        m_leCall->setFocus();
    }
    m_openedAt = pos();
}

// Closing through accept() or reject() ends here. The save comes before the base call, since that
// hides the window and the placement should be read while it is on screen. A call on a hidden
// dialog saves nothing.
void TOptions::done(int result)
{
    if (isVisible()) {
        m_formStorage.SaveFormPlacement();
        // A dialog the user moved opens at the same place next time.
        if (pos() != m_openedAt)
            setAttribute(Qt::WA_Moved, true);
    }
    QDialog::done(result);
}

void TOptions::btnOkClick()
{
    m_formStorage.confirmValues();
    m_formStorage.SaveFormPlacement();
    accept();
}

// The order matters: the stored values come back first, the copy from the opening then overrides
// them, and only then does reject() lead to done(), which saves whatever the fields hold.
void TOptions::btnCancelClick()
{
    m_formStorage.RestoreFormPlacement();
    // Also a field the file holds no value for returns to what it showed.
    m_formStorage.setPropertyValues(m_openedWith);
    reject();
}

bool TOptions::skipFilledField() const { return m_cbSkipFilledField->isChecked(); }

bool TOptions::autoIncrementNumber() const { return m_cbAutoIncrementNumber->isChecked(); }

bool TOptions::copyNumberAdd() const { return m_cbCopyNumberAdd->isChecked(); }

bool TOptions::swlMode() const { return m_cbSWLMode->isChecked(); }

bool TOptions::serialPerBand() const { return m_cbSerialPerBand->isChecked(); }

QString TOptions::stationCall() const { return m_leCall->text(); }

bool TOptions::timesLater() const { return m_cbTimesLater->isChecked(); }

QString TOptions::stationLocator() const { return m_leLocator->text(); }

QString TOptions::operatorName() const { return m_leName->text(); }

QString TOptions::zipCode() const { return m_leZipCode->text(); }

QString TOptions::country() const { return m_leCountry->text(); }

QString TOptions::city() const { return m_leCity->text(); }

QString TOptions::address() const { return m_leAddress->text(); }

QString TOptions::email() const { return m_leEmail->text(); }

QString TOptions::equipment() const { return m_leEquipment->text(); }

// Copies the present texts and switches by value, so later edits in the dialog do not change a
// result already handed out.
StationData TOptions::stationData() const
{
    StationData d;
    d.call = stationCall();
    d.locator = stationLocator();
    d.name = operatorName();
    d.address = address();
    d.zipCode = zipCode();
    d.city = city();
    d.country = country();
    d.email = email();
    d.equipment = equipment();
    d.skipFilledField = skipFilledField();
    d.autoIncrementNumber = autoIncrementNumber();
    d.copyNumberAdd = copyNumberAdd();
    d.swlMode = swlMode();
    d.timesLater = timesLater();
    d.serialPerBand = serialPerBand();
    return d;
}
