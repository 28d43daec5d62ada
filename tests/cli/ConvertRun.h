#pragma once

#include "TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs the real scriblog-convert as a user's shell would: in a working folder of its own,
// with the C locale's regional settings (dates as 04.05.2024), so its output can be compared
// with golden files.
namespace ConvertRun {

// Whole files, for the tests that name them so.
using TestFiles::readBytes;

inline QString fixture(const QString& name)
{
    return QStringLiteral(SCRIBLOG_TEST_DATA "/") + name;
}

struct Result
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// `environment` adds variables as "NAME=value".
inline Result run(const QStringList& arguments,
    const QString& workingFolder,
    const QString& program = {},
    const QStringList& environment = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    for (const QString& variable : environment)
        env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    env.insert(QStringLiteral("HOME"), workingFolder);
    env.insert(
        QStringLiteral("XDG_CONFIG_HOME"), QDir(workingFolder).filePath(QStringLiteral(".config")));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workingFolder);
    process.start(program.isEmpty() ? QStringLiteral(SCRIBLOG_CONVERT) : program, arguments);
    Result result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace ConvertRun
