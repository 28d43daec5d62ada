#include "WidgetFormWindow.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

QScreen* screenOf(const QWidget* window)
{
    QScreen* screen = window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

WidgetFormWindow::WidgetFormWindow(QWidget* window, Kind kind)
    : m_window(window)
    , m_kind(kind)
{
}

WindowPlacement WidgetFormWindow::placement() const
{
    WindowPlacement placement;
    const Qt::WindowStates state = m_window->windowState();
    if (state & Qt::WindowMinimized)
        placement.showCmd = WindowPlacement::Minimized;
    else if (state & Qt::WindowMaximized)
        placement.showCmd = WindowPlacement::Maximized;
    else
        placement.showCmd = WindowPlacement::Normal;
    if ((state & Qt::WindowMinimized) && (state & Qt::WindowMaximized))
        placement.flags = 2; // minimized from maximized: restores to maximized

    QRect client = (state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        ? m_window->normalGeometry()
        : m_window->geometry();
    if (!client.isValid())
        client = m_window->geometry();
    QPoint origin = client.topLeft();

    // A window that was never shown and never placed stands where it would open: centred on
    // its owner (or on the screen), as a dialog places itself.
    if (!m_window->isVisible() && !m_window->testAttribute(Qt::WA_Moved)) {
        const QWidget* owner
            = m_window->parentWidget() ? m_window->parentWidget()->window() : nullptr;
        QPoint centre;
        if (owner && owner->isVisible()) {
            centre = owner->mapToGlobal(QPoint(0, 0))
                + QPoint(owner->width() / 2, owner->height() / 2);
        } else {
            const QRect desk = screenOf(m_window)->availableGeometry();
            centre = desk.topLeft() + QPoint(desk.width() / 2, desk.height() / 2);
        }
        origin = centre - QPoint(client.width() / 2, client.height() / 2);
    }
    placement.left = origin.x();
    placement.top = origin.y();
    placement.right = placement.left + client.width();
    placement.bottom = placement.top + client.height();
    return placement;
}

void WidgetFormWindow::setPlacement(const WindowPlacement& placement)
{
    const QSize size = QSize(placement.width(), placement.height())
                           .boundedTo(m_window->maximumSize())
                           .expandedTo(m_window->minimumSize());
    m_window->setGeometry(insideScreen(QRect(QPoint(placement.left, placement.top), size)));
    m_restoreToMaximized = placement.flags & 2;
}

QRect WidgetFormWindow::insideScreen(QRect rect) const
{
    // A place stored on a larger screen, or on one that is gone, is brought inside the
    // available area of the screen it is meant for (else the window's own). Where the frame is
    // known it is kept inside too, its top and left edge first, so the title bar can be reached.
    QScreen* screen = QGuiApplication::screenAt(rect.center());
    const QRect area = (screen ? screen : screenOf(m_window))->availableGeometry();
    const QRect frame = m_window->frameGeometry();
    const QRect client = m_window->geometry();
    const QMargins margins(std::max(0, client.left() - frame.left()),
        std::max(0, client.top() - frame.top()), std::max(0, frame.right() - client.right()),
        std::max(0, frame.bottom() - client.bottom()));
    const QRect framed = area.marginsRemoved(margins);
    rect.setSize(rect.size().boundedTo(area.size()).expandedTo(m_window->minimumSize()));
    if (rect.right() > framed.right())
        rect.moveRight(framed.right());
    if (rect.bottom() > framed.bottom())
        rect.moveBottom(framed.bottom());
    if (rect.left() < framed.left())
        rect.moveLeft(framed.left());
    if (rect.top() < framed.top())
        rect.moveTop(framed.top());
    return rect;
}

void WidgetFormWindow::setShowState(WindowPlacement::ShowCmd state)
{
    Qt::WindowStates states
        = m_window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == WindowPlacement::Maximized)
        states |= Qt::WindowMaximized;
    else if (state == WindowPlacement::Minimized && m_kind == Kind::MainWindow)
        states |= m_restoreToMaximized ? (Qt::WindowMinimized | Qt::WindowMaximized)
                                       : Qt::WindowMinimized;
    m_window->setWindowState(states);
}

bool WidgetFormWindow::isVisible() const { return m_window->isVisible(); }

QSize WidgetFormWindow::screenSize() const { return screenOf(m_window)->size(); }

int WidgetFormWindow::pixelsPerInch() const
{
    return qRound(screenOf(m_window)->logicalDotsPerInch());
}

void WidgetFormWindow::disableDefaultPositioning() { m_window->setAttribute(Qt::WA_Moved, true); }
