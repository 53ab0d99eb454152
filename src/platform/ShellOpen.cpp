/*
 * Opens a strict-mode URL whose scheme has two or more characters directly; any other text is a
 * path against the current folder, opened only when it exists.
 */
#include "platform/ShellOpen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace velm::platform {

void shellOpen(const std::string& target) {
    const QString text = QString::fromStdString(target);
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1) { // "C:" style drive letters are not schemes
        QDesktopServices::openUrl(url);
        return;
    }
    const QFileInfo file(QDir::current(), text);
    if (!file.exists())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

} // namespace velm::platform
