#include "LiveStatus.h"

#include "LiveTexts.h"
#include "LngComponents.h"
#include "LogModel.h"
#include "MessageTexts.h"
#include "WorkingTable.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>

LiveStatus::LiveStatus(WorkingTable& table,
    LogModel& model,
    const MessageTexts& texts,
    QStatusBar& bar,
    QObject* parent)
    : QObject(parent)
    , m_table(table)
    , m_model(model)
    , m_texts(texts)
    , m_source(table)
    , m_figures(m_source)
{
    // The panel is not a status bar panel of the language file: its texts are built from the
    // window's message texts, so it is kept out of the translator's reach.
    auto* panel = new QWidget(&bar);
    panel->setObjectName(QStringLiteral("pnLive"));
    panel->setProperty(LngComponents::kNotTranslated, true);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(2, 0, 2, 0);
    m_figuresLabel = new QLabel(panel);
    m_figuresLabel->setObjectName(QStringLiteral("lbLiveFigures"));
    m_hintLabel = new QLabel(panel);
    m_hintLabel->setObjectName(QStringLiteral("lbLiveHint"));
    auto* divider = new QFrame(panel);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    for (QLabel* label : { m_figuresLabel, m_hintLabel })
        label->setTextFormat(Qt::PlainText);
    layout->addWidget(m_figuresLabel);
    layout->addWidget(divider);
    layout->addWidget(m_hintLabel);
    layout->addStretch(1);
    bar.addWidget(panel, 1);

    m_figures.setChangedHandler([this] {
        Q_EMIT m_model.marksChanged();
        update();
    });
    // The figures of a long log that was opened are computed aside: the log is shown at once,
    // its marks and figures follow when the pass is over.
    m_figures.setPassFinishedNotifier([this] {
        QMetaObject::invokeMethod(
            this, [this] { m_figures.finishPass(); }, Qt::QueuedConnection);
    });
    m_table.addObserver(&m_figures);
    m_table.addObserver(this);
    m_model.setLiveFigures(&m_figures);
    refreshTexts();
}

LiveStatus::~LiveStatus()
{
    m_model.setLiveFigures(nullptr);
    m_table.removeObserver(this);
    m_table.removeObserver(&m_figures);
}

void LiveStatus::setStationLocator(const QString& locator)
{
    if (locator != m_figures.stationLocator())
        m_figures.setStationLocator(locator);
}

void LiveStatus::refreshTexts()
{
    m_model.setMarkLetters(m_texts.message(QStringLiteral("lbLiveMarkDuplicate")),
        m_texts.message(QStringLiteral("lbLiveMarkNewSquare")));
    update();
}

QString LiveStatus::figuresText() const { return m_figuresLabel->text(); }

QString LiveStatus::hintText() const { return m_hintLabel->text(); }

void LiveStatus::rowChanged(int row)
{
    if (row == m_table.currentRow())
        update();
}

void LiveStatus::currentChanged(int) { update(); }

void LiveStatus::stateChanged() { update(); }

void LiveStatus::reset() { update(); }

void LiveStatus::update()
{
    const int row = m_table.currentRow();
    // Between a change of the log and its last event the figures may not hold the record yet,
    // or the cursor may still stand where a deleted record was; the event that ends the change
    // brings another update. Figures still being computed bring theirs when they are done.
    if (row < 0 || row >= m_table.rowCount() || !m_figures.isReady()
        || m_figures.recordCount() != m_table.recordCount()) {
        m_figuresLabel->clear();
        m_hintLabel->clear();
        m_model.setPendingMarks({});
        return;
    }
    const QsoRecord& record = m_table.currentRecord();
    // A new record is judged at the place it was inserted, an edited or posted one where it
    // stands: the records before it are the earlier ones.
    const int recordIndex = row;
    const LiveFigures::Assessment a = m_figures.assess(record, recordIndex);
    if (m_table.isPending())
        m_model.setPendingMarks(
            { a.earlierSameCall >= 0, a.newSquare, a.scored ? a.distancePoints : -1 });
    m_figuresLabel->setText(LiveTexts::bandFigures(m_texts, m_figures, record.text(Field::Band)));
    m_hintLabel->setText(LiveTexts::hint(m_texts, m_figures, m_table, record, a));
}
