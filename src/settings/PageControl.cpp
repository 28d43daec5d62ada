/*
 * Keeps a tab bar and a list of pages in step: a tab's index is also its page's index in m_pages.
 * The bar's currentChanged signal drives showPage, and an event filter on the pages carries title
 * changes to the tabs.
 */
#include "PageControl.h"

#include <QEvent>
#include <QTabBar>
#include <QVBoxLayout>

PageControl::PageControl(QWidget* parent)
    : QWidget(parent)
    , m_tabBar(new QTabBar(this))
    , m_layout(new QVBoxLayout(this))
{
    m_tabBar->setDrawBase(true);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_tabBar);
    connect(m_tabBar, &QTabBar::currentChanged, this, &PageControl::showPage);
}

void PageControl::addPage(QWidget* page)
{
    page->setParent(this);
    m_pages.append(page);
    m_layout->addWidget(page, 1);
    page->installEventFilter(this);
    m_tabBar->addTab(page->windowTitle());
    // Adding a further tab leaves the current index as it was and emits no signal, so this call is
    // what hides the new page.
    showPage(m_tabBar->currentIndex());
}

int PageControl::currentIndex() const { return m_tabBar->currentIndex(); }

void PageControl::setCurrentIndex(int index) { m_tabBar->setCurrentIndex(index); }

void PageControl::showPage(int index)
{
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setVisible(i == index);
}

bool PageControl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowTitleChange) {
        // An object that is not in m_pages gives -1 and is ignored.
        const auto index = m_pages.indexOf(static_cast<QWidget*>(watched));
        if (index >= 0)
            m_tabBar->setTabText(index, m_pages[index]->windowTitle());
    }
    return QWidget::eventFilter(watched, event);
}
