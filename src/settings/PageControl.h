#pragma once

#include <QWidget>

class QTabBar;
class QVBoxLayout;

// Tabs over pages. The pages stay children of this widget in the order they were added (a
// stacked widget would reorder them whenever a page is raised); a page's window title is its
// tab's caption, so a translator sets it like any other caption.
class PageControl : public QWidget
{
    Q_OBJECT

public:
    explicit PageControl(QWidget* parent = nullptr);

    // The page becomes a child of this control.
    void addPage(QWidget* page);
    int count() const { return static_cast<int>(m_pages.size()); }
    QWidget* page(int index) const { return m_pages.value(index); }
    int currentIndex() const;
    void setCurrentIndex(int index);
    QTabBar* tabBar() const { return m_tabBar; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage(int index);

    QTabBar* m_tabBar;
    QVBoxLayout* m_layout;
    QList<QWidget*> m_pages;
};
