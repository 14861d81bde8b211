/*
 * Chooses where a drawing autosaves, decides whether an autosave found on disk is worth offering,
 * and keeps a list in the settings of the autosaves in use. A session lists an autosave once it is
 * written and takes it off when the drawing closes or the program exits cleanly, so entries still
 * there at the next start point to a crash or to another running instance. The recovery at
 * start-up tells these apart by asking DrawingFileGuard who holds the files. List changes read the
 * stored list, edit it and write it back whole.
 */
#include "autosave.h"

#include "app_settings.h"
#include "drawing_file_guard.h"
#include "dxf_save_file.h"
#include "settings_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

#include <sys/stat.h>

namespace {

constexpr QFileDevice::Permissions OwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions OwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

constexpr const char* OpenAutosavesKey = "recoverList";

// The autosave is newer than the drawing's file, or the file is gone.
bool newerThanDrawing(const QFileInfo& autosave, const QString& drawing)
{
    const QFileInfo own(drawing);
    return !own.isFile() || autosave.lastModified() > own.lastModified();
}

// Text that is not a JSON array gives an empty list, and an entry without an autosave path is
// dropped, so damaged settings never stop a start.
QList<DrawingAutosave> readOpenAutosaves()
{
    const std::optional<std::string> stored = settings::readString(OpenAutosavesKey);
    if (!stored)
        return {};
    QList<DrawingAutosave> listed;
    for (const QJsonValue& value : QJsonDocument::fromJson(QByteArray::fromStdString(*stored)).array()) {
        const QJsonObject entry = value.toObject();
        const QString autosave = entry.value(QLatin1String("autosave")).toString();
        if (!autosave.isEmpty())
            listed.append({autosave, entry.value(QLatin1String("drawing")).toString()});
    }
    return listed;
}

void writeOpenAutosaves(const QList<DrawingAutosave>& listed)
{
    QJsonArray entries;
    for (const DrawingAutosave& entry : listed)
        entries.append(QJsonObject{{QLatin1String("autosave"), entry.autosave}, {QLatin1String("drawing"), entry.drawing}});
    settings::writeString(OpenAutosavesKey, QJsonDocument(entries).toJson(QJsonDocument::Compact).toStdString());
}

// What this process listed: a clean exit takes these off, and no other
// instance's.
QSet<QString>& ownListed()
{
    static QSet<QString> listed;
    return listed;
}

// The argument must not be the set ownListed() itself, because the last loop removes from that set
// while it walks the argument.
void unlist(const QSet<QString>& autosaves)
{
    QList<DrawingAutosave> listed = readOpenAutosaves();
    const qsizetype before = listed.size();
    listed.removeIf([&](const DrawingAutosave& entry) { return autosaves.contains(entry.autosave); });
    if (listed.size() != before)
        writeOpenAutosaves(listed);
    for (const QString& autosave : autosaves)
        ownListed().remove(autosave);
}

// "~" and the start of the name's hash; appended to "~" rather than "~" +
// string, which GCC 12 at -O3 takes for an overlapping copy (-Wrestrict).
std::string hashMark(const QByteArray& name)
{
    std::string mark(1, '~');
    mark += QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(12).toStdString();
    return mark;
}

} // namespace

// File names are limited in bytes, so the cutting works on the encoded name. The folder part is
// kept as given, with its slash: "/a/plan.dwg" becomes "/a/" + "plan.dwg" + ".bak".
QString autosavePathFor(const QString& documentPath)
{
    const QString fileName = QFileInfo(documentPath).fileName();
    const QString folder = documentPath.left(documentPath.size() - fileName.size());
    const QByteArray name = QFile::encodeName(fileName);
    std::string tail = ".bak";
    // This first call only tests whether the name would be cut. If so, the tail grows by the 13
    // bytes of the hash mark, and the call below cuts again to make room for it.
    if (fileNameWithin(name.toStdString(), tail).size() < std::size_t(name.size()))
        tail = hashMark(name) + tail;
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

QString olderAutosavePathFor(const QString& documentPath)
{
    const QFileInfo file(documentPath);
    const QString suffix = file.suffix();
    if (suffix.compare(QLatin1String("dxf"), Qt::CaseInsensitive) != 0 &&
        suffix.compare(QLatin1String("dwg"), Qt::CaseInsensitive) != 0)
        return {};
    // Only the suffix is cut, so its dot stays: "plan.v2.DXF" gives "plan.v2.bak".
    return documentPath.left(documentPath.size() - suffix.size()) + QStringLiteral("bak");
}

AutosaveOffer autosaveToOffer(const QString& documentPath)
{
    if (const QString own = newerAutosaveOf(documentPath); !own.isEmpty())
        return {own, false};
    const QString older = olderAutosavePathFor(documentPath);
    const QFileInfo saved(older);
    // The drawing must exist here, since newerThanDrawing would answer true for a missing one.
    if (older.isEmpty() || !saved.isFile() || !QFileInfo(documentPath).isFile() ||
        !newerThanDrawing(saved, documentPath))
        return {};
    return {older, true};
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
    // Needed even after a successful check above: a folder that was already there may have a wider
    // mode than 0700.
    if (!QFile::setPermissions(folder, OwnerOnlyFolder))
        return {};
    return folder;
}

QString privateAutosavePathFor(const QString& documentPath)
{
    const QString folder = autosaveFolder();
    if (folder.isEmpty() || documentPath.isEmpty())
        return {};
    // The absolute path is hashed, so a relative and an absolute spelling of one file give the
    // same name. The ".autosave" ending keeps the result out of the "*.bak" search in
    // takeAutosavesToRecover.
    const QByteArray whole = QFile::encodeName(QFileInfo(documentPath).absoluteFilePath());
    const std::string tail = hashMark(whole) + ".autosave";
    const QByteArray name = QFile::encodeName(QFileInfo(documentPath).fileName());
    return folder + QLatin1Char('/') +
           QFile::decodeName(QByteArray::fromStdString(fileNameWithin(name.toStdString(), tail) + tail));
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
        // NewOnly makes the open fail when the name exists, so the check and the creation are one
        // step and two processes cannot both get the same number.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.setPermissions(OwnerOnlyFile);
            return path;
        }
        if (!file.exists())
            return {}; // not a taken name: the folder cannot be written
    }
    return {};
}

void listOpenAutosave(const DrawingAutosave& written, const QString& replaced)
{
    QList<DrawingAutosave> listed = readOpenAutosaves();
    // When the path is unchanged the entry must stay, to be updated in place below; thus an
    // autosave path is listed once, with its latest drawing.
    if (!replaced.isEmpty() && replaced != written.autosave) {
        listed.removeIf([&](const DrawingAutosave& entry) { return entry.autosave == replaced; });
        ownListed().remove(replaced);
    }
    const auto same = std::find_if(listed.begin(), listed.end(),
                                   [&](const DrawingAutosave& entry) { return entry.autosave == written.autosave; });
    if (same == listed.end())
        listed.append(written);
    else
        same->drawing = written.drawing;
    writeOpenAutosaves(listed);
    ownListed().insert(written.autosave);
}

void unlistOpenAutosave(const QString& autosave)
{
    unlist({autosave});
}

void unlistOwnAutosaves()
{
    // Passes a copy, because unlist empties ownListed() while it loops over its argument.
    if (!ownListed().isEmpty())
        unlist(QSet<QString>(ownListed()));
}

QList<DrawingAutosave> takeAutosavesToRecover()
{
    const QList<DrawingAutosave> listed = readOpenAutosaves();
    QList<DrawingAutosave> found;
    QList<DrawingAutosave> othersOpen;
    const auto take = [&](const DrawingAutosave& left) {
        const QFileInfo file(left.autosave);
        // The first autosave taken for a drawing wins, so listed ones go before the one
        // recoverFile names. Never-saved drawings all have an empty path and must not count as the
        // same drawing.
        const bool drawingTaken = !left.drawing.isEmpty() && std::any_of(found.begin(), found.end(), [&](const auto& f) {
            return f.drawing == left.drawing;
        });
        if (!file.isFile() || drawingTaken ||
            std::any_of(found.begin(), found.end(), [&](const auto& f) { return f.autosave == left.autosave; }))
            return;
        // Its drawing is open in another instance, which autosaves it itself.
        if (DrawingFileGuard::otherHolder(left.autosave) ||
            (!left.drawing.isEmpty() && DrawingFileGuard::otherHolder(left.drawing))) {
            // Kept aside so that the list written back below still holds the other instance's
            // entries; all the rest are dropped from it.
            othersOpen.append(left);
            return;
        }
        // A drawing saved after its autosave: the file holds more.
        if (left.drawing.isEmpty() || newerThanDrawing(file, left.drawing))
            found.append(left);
    };
    for (const DrawingAutosave& left : listed)
        take(left);
    // Left by a version that kept only the autosave written last.
    const QString named = QString::fromStdWString(readRecoverFile());
    if (!named.isEmpty())
        take({named, readRecoverDocument()});
    // Written before the folder is looked at, so the list is cleared even when there is no
    // autosave folder.
    writeOpenAutosaves(othersOpen);

    const QString folder = autosaveFolder();
    if (folder.isEmpty())
        return found;
    // QDir::Time sorts newest first; Reversed turns that into oldest first.
    const QFileInfoList untitled =
        QDir(folder).entryInfoList({QStringLiteral("*.bak")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& file : untitled) {
        // Must come before the size test: an empty file held by another instance is a name it has
        // reserved and not yet written, and must not be removed.
        if (DrawingFileGuard::otherHolder(file.filePath()))
            continue;
        if (file.size() == 0)
            QFile::remove(file.filePath());
        else
            take({file.filePath(), QString()});
    }
    return found;
}

void writeRecoverDocument(const QString& documentPath)
{
    settings::writeString("recoverDocument", documentPath.toStdString());
}

QString readRecoverDocument()
{
    const std::optional<std::string> stored = settings::readString("recoverDocument");
    // A missing value gives an empty path, which take treats as a drawing never saved.
    return stored ? QString::fromStdString(*stored) : QString();
}
