#include "autosave.h"

#include "settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

constexpr QFileDevice::Permissions OwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions OwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Position of the extension's dot in the file-name part; -1 when none.
qsizetype extensionDot(const QString& path)
{
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= nameStart ? dot : -1;
}

} // namespace

QString autosavePathFor(const QString& documentPath)
{
    const qsizetype dot = extensionDot(documentPath);
    if (dot < 0)
        return documentPath + QStringLiteral(".bak");
    const QString extension = documentPath.mid(dot);
    if (extension.compare(QLatin1String(".bak"), Qt::CaseInsensitive) == 0)
        return documentPath;
    if (extension.compare(QLatin1String(".dxf"), Qt::CaseInsensitive) == 0 ||
        extension.compare(QLatin1String(".dwg"), Qt::CaseInsensitive) == 0)
        return documentPath.left(dot) + QStringLiteral(".bak");
    return documentPath + QStringLiteral(".bak");
}

QString newerAutosaveOf(const QString& documentPath)
{
    const QString autosave = autosavePathFor(documentPath);
    if (autosave == documentPath)
        return {};
    const QFileInfo saved(autosave);
    const QFileInfo own(documentPath);
    if (!saved.isFile() || !own.isFile() || saved.lastModified() <= own.lastModified())
        return {};
    return autosave;
}

QString autosaveFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty() || !QDir().mkpath(base))
        return {};
    const QString folder = base + QStringLiteral("/autosave");
    const QByteArray native = QFile::encodeName(folder);
    // Made private from the start: no moment in which others may look in.
    if (::mkdir(native.constData(), 0700) != 0 && !QFileInfo(folder).isDir())
        return {};
    if (!QFile::setPermissions(folder, OwnerOnlyFolder))
        return {};
    return folder;
}

QString reserveUntitledAutosaveFile()
{
    static int nextNumber = 1;
    const QString folder = autosaveFolder();
    if (folder.isEmpty())
        return {};
    // Names taken by earlier runs are skipped: such a file may be the only
    // copy of a drawing that was never saved.
    for (int attempts = 0; attempts < 100000; ++attempts) {
        const QString path = folder + QStringLiteral("/Drawing%1.bak").arg(nextNumber++);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.setPermissions(OwnerOnlyFile);
            return path;
        }
        if (!file.exists())
            return {}; // not a taken name: the folder cannot be written
    }
    return {};
}

void writeRecoverDocument(const QString& documentPath)
{
    settings::writeString("recoverDocument", documentPath.toStdString());
}

QString readRecoverDocument()
{
    const std::optional<std::string> stored = settings::readString("recoverDocument");
    return stored ? QString::fromStdString(*stored) : QString();
}
