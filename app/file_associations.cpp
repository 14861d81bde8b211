/*
 * Registers the program as a handler of drawing files by writing a desktop entry and editing the
 * user's mimeapps.list. registerFileTypes() drives it: the entry is written first, then each MIME
 * type is looked up and changed only if another application is its default. The list is handled as
 * plain text lines, so comments, other groups and other keys go back as they were read. Each
 * change reads the file again, so the second type's edit builds on the first one's.
 */
#include "file_associations.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace {

QString desktopEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/applications/") +
           QLatin1String(DesktopEntryName);
}

QString mimeAppsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/mimeapps.list");
}

const QString defaultsGroup = QStringLiteral("[Default Applications]");

bool isGroupHeader(const QString& line)
{
    return line.trimmed().startsWith(QLatin1Char('['));
}

// The key of a "key=value" line; empty for other lines.
QString keyOf(const QString& line)
{
    // Splits at the first equals sign and trims, so that "a = b" also matches the key "a".
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : line.left(equals).trimmed();
}

// Callers pass only lines whose key has matched. "type=a.desktop; ;b.desktop;" gives two values,
// as blank entries are dropped.
QStringList valuesOf(const QString& line)
{
    const QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    QStringList values;
    for (const QString& entry : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!entry.trimmed().isEmpty())
            values.append(entry.trimmed());
    }
    return values;
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A final line break leaves an empty last piece, which is removed below: "a\nb\n" gives two
    // lines. makeDefault() puts the break back when it writes.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool writeText(const QString& path, const QString& text)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and replaces the target only in commit(). An earlier
    // write error makes commit() fail, so the result of write() needs no test of its own.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

// Lines [begin, end) of the defaults group; begin is -1 when there is none.
std::pair<qsizetype, qsizetype> defaultsGroupRange(const QStringList& lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() != defaultsGroup)
            continue;
        // The range starts after the header, so an empty group gives begin equal to end. Only the
        // first group of this name counts.
        qsizetype end = i + 1;
        while (end < lines.size() && !isGroupHeader(lines[end]))
            ++end;
        return {i + 1, end};
    }
    return {-1, -1};
}

void makeDefault(const QString& mimeType)
{
    const QString path = mimeAppsPath();
    QStringList lines = readLines(path);
    const QString entry = QLatin1String(DesktopEntryName);
    auto [begin, end] = defaultsGroupRange(lines);
    if (begin < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(defaultsGroup);
        // An empty range behind the new header: the search below finds nothing and the entry is
        // added at the end.
        begin = end = lines.size();
    }
    // The search stays inside the group, since the same MIME type can be a key in other groups
    // too.
    qsizetype found = -1;
    for (qsizetype i = begin; i < end; ++i) {
        if (keyOf(lines[i]) == mimeType) {
            found = i;
            break;
        }
    }
    QStringList values = found < 0 ? QStringList() : valuesOf(lines[found]);
    // Removed before it is put in front, so that it is never listed twice:
    // "a.desktop;tarvex.desktop;" becomes "tarvex.desktop;a.desktop;".
    values.removeAll(entry);
    values.prepend(entry);
    const QString line = mimeType + QLatin1Char('=') + values.join(QLatin1Char(';')) + QLatin1Char(';');
    if (found < 0) {
        // After the group's last entry, before any blank lines that end it.
        qsizetype at = end;
        // With an entry at 1, a blank line at 2 and the next header at 3, the new line goes in at
        // 2.
        while (at > begin && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, line);
    } else {
        lines[found] = line;
    }
    writeText(path, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

} // namespace

// Applies two layers of escaping, in this order: first the quoting of the Exec key, then that of
// any string in a desktop entry. A "$" thus becomes "\$" and then "\\$", and one backslash ends up
// as four.
QString quoteExecArgument(const QString& argument)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        // A single percent sign would start a field code such as %f.
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // Desktop-entry values escape the backslash once more, and cannot hold a
    // raw line break.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // Has to follow the doubling of backslashes, or the one added here would be doubled as well.
    quoted.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return quoted;
}

QString desktopEntryText(const QString& executablePath)
{
    // The three values go in with a single arg() call, which does not search inserted text again;
    // a "%1" within the path is therefore left alone. The "%f" has no digit and stays for the
    // desktop to fill with the file's path.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tarvex\n"
                          "Comment=Tarvex Drawing\n"
                          "Exec=%1 %f\n"
                          "MimeType=%2;%3;\n"
                          "Categories=Graphics;Engineering;\n"
                          "Terminal=false\n")
        .arg(quoteExecArgument(executablePath), QLatin1String(DxfMimeType), QLatin1String(DwgMimeType));
}

QString currentDefaultApplication(const QString& mimeType)
{
    const QStringList lines = readLines(mimeAppsPath());
    const auto [begin, end] = defaultsGroupRange(lines);
    // A begin of -1, meaning no group, skips the loop.
    for (qsizetype i = begin; i >= 0 && i < end; ++i) {
        if (keyOf(lines[i]) == mimeType) {
            const QStringList values = valuesOf(lines[i]);
            return values.isEmpty() ? QString() : values.first();
        }
    }
    return {};
}

void registerFileTypes(const QString& executablePath)
{
    writeText(desktopEntryPath(), desktopEntryText(executablePath));
    for (const char* mimeType : {DxfMimeType, DwgMimeType}) {
        const QString type = QLatin1String(mimeType);
        // A type that is already ours causes no rewrite of the user's file.
        if (currentDefaultApplication(type) != QLatin1String(DesktopEntryName))
            makeDefault(type);
    }
}
