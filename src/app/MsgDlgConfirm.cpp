/*
 * Lays out a small question dialog whose two buttons just end it as accepted or rejected; the
 * label and button captions start as the widgets' own names.
 */
#include "MsgDlgConfirm.h"

#include "LngComponents.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

TMsgDlgConfirm::TMsgDlgConfirm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MsgDlgConfirm"));
    setWindowTitle(QStringLiteral("Confirm"));
    // The widgets are placed by pixel with no layout, so the size is fixed. The buttons span 104
    // to 184 and 192 to 272, nearly centred in the width of 374.
    setFixedSize(374, 124);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(8, 8, 33, 33);
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(33, 33));

    auto* message = new QLabel(this);
    message->setObjectName(QStringLiteral("lMsg"));
    // The message is set by whoever shows the dialog; the language file does not reach it.
    message->setProperty(LngComponents::kNotTranslated, true);
    message->setTextFormat(Qt::PlainText);
    message->setText(QStringLiteral("lMsg"));
    message->setGeometry(48, 8, 321, 65);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(15);
    message->setFont(font);

    auto* ok = new QPushButton(QStringLiteral("btnOk"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setGeometry(104, 84, 80, 28);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* cancel = new QPushButton(QStringLiteral("btnCancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setGeometry(192, 84, 80, 28);
    // Enter in a freshly opened dialog takes the default button and so rejects.
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
