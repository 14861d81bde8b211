#include "temp_environment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Whether the process has the file mapped (loaded and not closed again).
bool mapped(qint64 pid, const QString& fileName)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return QString::fromUtf8(maps.readAll()).contains(fileName);
}

// The program copied into a folder of its own, started without a display:
// the sample module in ExtensionModules beside it loads, so the program
// exports every function the module refers to.
TEST(ProgramLoading, TarvexFromItsOwnFolderLoadsTheSampleModule)
{
    ScopedTempDir folder;
    const QString root = QString::fromStdString(folder.path());
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEX_PROGRAM), root + QStringLiteral("/Tarvex")));
    QFile::setPermissions(root + QStringLiteral("/Tarvex"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("ExtensionModules")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEX_MODULE_DIR "/SampleModule.tvx"),
                            root + QStringLiteral("/ExtensionModules/SampleModule.tvx")));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(root);
    program.start(root + QStringLiteral("/Tarvex"), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    QElapsedTimer clock;
    clock.start();
    bool loaded = false;
    while (!loaded && clock.elapsed() < 15000 && program.state() == QProcess::Running) {
        loaded = mapped(program.processId(), QStringLiteral("SampleModule.tvx"));
        QThread::msleep(50);
    }
    // Start-up goes on after the modules: give a failure message time to show.
    QThread::msleep(500);
    const bool stillLoaded = mapped(program.processId(), QStringLiteral("SampleModule.tvx"));
    program.kill();
    program.waitForFinished(5000);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(loaded && stillLoaded) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("undefined symbol"))) << errors.toStdString();
}

} // namespace
