// The running program with the Lisp module beside it and a menu file that
// names a Lisp file.
#include "temp_environment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Runs the real program from a temporary folder laid out like an installation, with the module and
// a menu file that names a Lisp file. Whether the module was loaded is read from outside, by
// looking for its file name in the process's memory map under /proc, so the test needs Linux. The
// program must still be running a second after the wait ends and must not have reported an
// undefined symbol.
bool mapped(qint64 pid, const QString& fileName)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && QString::fromUtf8(maps.readAll()).contains(fileName);
}

TEST(LispProgram, TarvexLoadsTheModuleAndReadsItsMenuFile)
{
    ScopedTempDir folder;
    const QString root = QString::fromStdString(folder.path());
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEX_PROGRAM), root + QStringLiteral("/Tarvex")));
    QFile::setPermissions(root + QStringLiteral("/Tarvex"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("ExtensionModules")));
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("support")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEX_MODULE_DIR "/TarvexLispExtension.tvx"),
                            root + QStringLiteral("/ExtensionModules/TarvexLispExtension.tvx")));
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the program starts.
    std::ofstream(QFile::encodeName(root + QStringLiteral("/support/tarv.mnu")).constData()) << "**LISP\nstart.lsp\n";
    std::ofstream(QFile::encodeName(root + QStringLiteral("/support/start.lsp")).constData())
        << "(defun started () T)\n(tv-wait 1)\n";

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Settings and data go into the temporary folder, which keeps the user's own files out of the
    // run.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(root);
    program.start(root + QStringLiteral("/Tarvex"), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    QElapsedTimer clock;
    clock.start();
    bool loaded = false;
    // Polls every 50 ms for at most 15 seconds and stops early if the program exits.
    while (!loaded && clock.elapsed() < 15000 && program.state() == QProcess::Running) {
        loaded = mapped(program.processId(), QStringLiteral("TarvexLispExtension.tvx"));
        QThread::msleep(50);
    }
    QThread::msleep(1000);
    // The state must be taken before kill(), which would make it false in every run.
    const bool running = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished(5000);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(loaded && running) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("undefined symbol"))) << errors.toStdString();
}

} // namespace
