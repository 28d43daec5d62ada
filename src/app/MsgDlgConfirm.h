#pragma once

#include <QDialog>

// The confirmation dialog: created once at start-up and translated with the other forms.
// Nothing in the program shows it.
class TMsgDlgConfirm : public QDialog
{
    Q_OBJECT

public:
    explicit TMsgDlgConfirm(QWidget* parent = nullptr);
};
