/*
 * Pairs a line edit with a browse button that runs the save dialog. browse() turns the current
 * text into a starting folder and file name, hands the file check to ReplaceQuestion::chooseFile
 * and writes the chosen path back; typed text does not pass through the check here.
 */
#include "FileNameEdit.h"

#include "FileDialogs.h"
#include "ReplaceQuestion.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

FileNameEdit::FileNameEdit(const QString& name, FileDialogs& dialogs, QWidget* parent)
    : QWidget(parent)
    , m_dialogs(dialogs)
    , m_edit(new QLineEdit(this))
    , m_browse(new QToolButton(this))
{
    // Only the edit itself is named: the translator has no key for a file name edit, and an
    // unnamed button is not taken for a translatable one.
    setObjectName(name);
    m_browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_browse);
    setFocusProxy(m_edit);
    connect(m_browse, &QToolButton::clicked, this, [this] { browse(); });
}

QString FileNameEdit::text() const { return m_edit->text(); }

void FileNameEdit::setText(const QString& text) { m_edit->setText(text); }

bool FileNameEdit::browse()
{
    FileDialogs::Request request;
    request.filter = m_filter;
    const QString current = m_edit->text().trimmed();
    // With "C:/logs/a.cbr" in the edit the request gets folder "C:/logs" and name "a.cbr"; blank
    // text sets neither.
    if (!current.isEmpty()) {
        const QFileInfo file(current);
        request.folder = file.absolutePath();
        request.fileName = file.fileName();
    }
    // An empty std::function throws when called, so m_check is tested first.
    const std::optional<QString> chosen = ReplaceQuestion::chooseFile(
        m_dialogs, request, [this](const QString& path) { return !m_check || m_check(path); });
    if (!chosen)
        return false;
    m_edit->setText(*chosen);
    return true;
}
