#include "ui/FileNameEdit.h"

#include "ui/FileDialogs.h"

#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QStyle>
#include <QUrl>

#include <optional>

namespace velm::ui {

namespace {

// The local file a drag carries; anything else (text, web addresses) is not taken.
std::optional<QString> draggedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return std::nullopt;
    return urls.first().toLocalFile();
}

// The file a command line starts with: its first quoted part, or else the whole text.
QString fileOfCommand(const QString& text) {
    if (!text.startsWith('"'))
        return text;
    const qsizetype closing = text.indexOf('"', 1);
    return text.mid(1, closing < 0 ? -1 : closing - 1);
}

} // namespace

FileNameEdit::FileNameEdit(QWidget* parent) : QLineEdit(parent) {
    // An action inside the edit: the edit keeps its bounds and its text stops short of it.
    browse_ = addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    browse_->setObjectName("Browse");
    browse_->setToolTip(tr("Browse"));
    connect(browse_, &QAction::triggered, this, &FileNameEdit::Browse);
}

void FileNameEdit::Browse() {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.initialFile = fileOfCommand(text());
    request.title = DialogTitle;
    request.filter = Filter;
    const std::optional<QString> chosen = askFileName(window(), request);
    if (!chosen)
        return;
    setText(chosen->contains(' ') ? '"' + *chosen + '"' : *chosen);
}

void FileNameEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (draggedFile(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FileNameEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (draggedFile(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// A dropped file is taken as it is: the user sees the path and may still quote it.
void FileNameEdit::dropEvent(QDropEvent* event) {
    const std::optional<QString> file = draggedFile(event->mimeData());
    if (!file) {
        event->ignore();
        return;
    }
    setText(*file);
    event->acceptProposedAction();
}

} // namespace velm::ui
