/*
 * Translates a Request into the arguments of QFileDialog's static functions, and the empty path
 * they return on cancel into nullopt. Both dialogs pass their filter through toQtFilter.
 */
#include "QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>

QtFileDialogs::QtFileDialogs(QWidget* parent)
    : m_parent(parent)
{
}

QString QtFileDialogs::toQtFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Parts go in pairs, so a description without a pattern is dropped: "Logs|*.adi;*.log|All|*"
    // gives "Logs (*.adi *.log);;All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ')
                + QStringLiteral(")");
    return filters.join(QStringLiteral(";;"));
}

std::optional<QString> QtFileDialogs::openFile(const Request& request)
{
    const QString path = QFileDialog::getOpenFileName(
        m_parent, request.title, request.folder, toQtFilter(request.filter));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtFileDialogs::saveFile(const Request& request)
{
    QString start = request.folder;
    // The proposed name travels as the last part of the start path; an absolute fileName overrides
    // the folder, as filePath returns it unchanged.
    if (!request.fileName.isEmpty())
        start = start.isEmpty() ? request.fileName : QDir(start).filePath(request.fileName);
    // The program adds extensions and asks about replacing a file itself.
    const QString path = QFileDialog::getSaveFileName(m_parent, request.title, start,
        toQtFilter(request.filter), nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}
