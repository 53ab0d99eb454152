#include "platform/ProgramIcon.h"

#include "platform/DesktopAlias.h"
#include "platform/DesktopEntry.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

namespace velm::platform {

namespace {

namespace fs = std::filesystem;

QString qtPath(const fs::path& file) {
    return QString::fromStdString(file.string());
}

// A desktop entry's Icon: a picture file when absolute, else a name in the icon theme.
QIcon entryIcon(const std::optional<DesktopEntry>& entry) {
    if (!entry || entry->icon.empty())
        return {};
    QString name = QString::fromStdString(entry->icon);
    if (QDir::isAbsolutePath(name))
        return QFileInfo(name).isFile() ? QIcon(name) : QIcon();
    // Theme names have no extension, but some entries write one.
    for (const char* extension : {".png", ".svg", ".xpm"}) {
        if (name.endsWith(QLatin1String(extension)))
            name.chop(4);
    }
    return QIcon::fromTheme(name);
}

QIcon programFileIcon(const fs::path& program, const ProgramSearch& search) {
    if (QIcon icon = entryIcon(findDesktopEntryForProgram(program, search)); !icon.isNull())
        return icon;
    if (QIcon icon = QIcon::fromTheme(qtPath(program.filename())); !icon.isNull())
        return icon;
    return QFileIconProvider().icon(QFileInfo(qtPath(program)));
}

QIcon documentIcon(const fs::path& document, const ProgramSearch& search) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(qtPath(document));
    if (QIcon icon = entryIcon(defaultApplicationFor(type.name().toStdString(), search));
        !icon.isNull())
        return icon;
    return QFileIconProvider().icon(QFileInfo(qtPath(document)));
}

// The icon of the desktop's program that stands for a Windows one; null when there is none.
QIcon aliasIcon(DesktopAlias alias, const std::string& commandLine, const ProgramSearch& search) {
    if (alias == DesktopAlias::FileManager) {
        // xdg-open has no icon of its own; the application it opens folders with does.
        if (QIcon icon = entryIcon(defaultApplicationFor("inode/directory", search));
            !icon.isNull())
            return icon;
        return QIcon::fromTheme(QStringLiteral("system-file-manager"));
    }
    const std::optional<DesktopAliasTarget> target = desktopAliasTarget(alias, commandLine, search);
    if (!target)
        return {};
    if (QIcon icon = entryIcon(target->entry); !icon.isNull())
        return icon;
    return programFileIcon(target->program, search);
}

QIcon genericIcon() {
    if (QIcon icon = QIcon::fromTheme(QStringLiteral("application-x-executable")); !icon.isNull())
        return icon;
    return QFileIconProvider().icon(QAbstractFileIconProvider::File);
}

} // namespace

QIcon programIcon(const std::string& commandLine) {
    return programIcon(commandLine, processProgramSearch());
}

QIcon programIcon(const std::string& commandLine, const ProgramSearch& search) {
    if (const DesktopAlias alias = desktopAliasOf(commandLine); alias != DesktopAlias::None) {
        const QIcon icon = aliasIcon(alias, commandLine, search);
        return icon.isNull() ? genericIcon() : icon;
    }
    for (const CommandReading& reading : commandReadings(commandLine)) {
        const fs::path file = findProgram(reading.program, search);
        if (file.empty())
            continue;
        // What WinExec would refuse to run is a document here.
        return QFileInfo(qtPath(file)).isExecutable() ? programFileIcon(file, search)
                                                      : documentIcon(file, search);
    }
    return genericIcon();
}

} // namespace velm::platform
