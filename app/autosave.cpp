#include "autosave.h"

#include "app_settings.h"
#include "drawing_file_guard.h"
#include "dxf_save_file.h"
#include "settings_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

constexpr QFileDevice::Permissions OwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions OwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

QString autosavePathFor(const QString& documentPath)
{
    const QString fileName = QFileInfo(documentPath).fileName();
    const QString folder = documentPath.left(documentPath.size() - fileName.size());
    const QByteArray name = QFile::encodeName(fileName);
    std::string tail = ".bak";
    if (fileNameWithin(name.toStdString(), tail).size() < std::size_t(name.size()))
        tail = "~" + QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(12).toStdString() + tail;
    return folder + QFile::decodeName(QByteArray::fromStdString(fileNameWithin(name.toStdString(), tail) + tail));
}

QString newerAutosaveOf(const QString& documentPath)
{
    const QString autosave = autosavePathFor(documentPath);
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

QStringList autosavesToRecover()
{
    QStringList left;
    const QString named = QString::fromStdWString(readRecoverFile());
    const QString namedDocument = readRecoverDocument();
    if (QFileInfo(named).isFile() && !DrawingFileGuard::otherHolder(named) &&
        (namedDocument.isEmpty() || !DrawingFileGuard::otherHolder(namedDocument)))
        left.append(named);
    const QString folder = autosaveFolder();
    if (folder.isEmpty())
        return left;
    const QFileInfoList found =
        QDir(folder).entryInfoList({QStringLiteral("*.bak")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& file : found) {
        if (DrawingFileGuard::otherHolder(file.filePath()) || file.filePath() == named)
            continue;
        if (file.size() == 0)
            QFile::remove(file.filePath());
        else
            left.append(file.filePath());
    }
    return left;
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
