#pragma once

#include <QLabel>

// A label drawn as a link: hand cursor, underlined, in the link colour. A click with the left
// button reports clicked(); the text stays plain text, so a translated caption cannot inject
// markup or a link of its own.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(const QString& name, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};
