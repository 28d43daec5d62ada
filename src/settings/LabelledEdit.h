#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// A one-line edit with its label above it. The translator sets the label's text; the
// settings store keeps the edit's text.
class LabelledEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QString labelText READ labelText WRITE setLabelText)

public:
    explicit LabelledEdit(const QString& name, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QString labelText() const;
    void setLabelText(const QString& text);

    QLabel* label() const { return m_label; }
    QLineEdit* lineEdit() const { return m_edit; }

private:
    QLabel* m_label;
    QLineEdit* m_edit;
};
