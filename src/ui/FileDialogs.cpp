#include "ui/FileDialogs.h"

#include <QFileDialog>

namespace velm::ui {

namespace {
FileDialogAnswerer& answerer() {
    static FileDialogAnswerer instance;
    return instance;
}
} // namespace

void setFileDialogAnswerer(FileDialogAnswerer a) {
    answerer() = std::move(a);
}

std::optional<QString> askFileName(QWidget* parent, const FileDialogRequest& request) {
    if (answerer())
        return answerer()(request);
    QString chosen;
    if (request.kind == FileDialogRequest::Kind::Open) {
        const QString title = request.title.isEmpty() ? QObject::tr("Open") : request.title;
        chosen = QFileDialog::getOpenFileName(parent, title, request.initialFile, request.filter);
    } else {
        const QString title = request.title.isEmpty() ? QObject::tr("Save As") : request.title;
        const QFileDialog::Options options =
            request.confirmOverwrite ? QFileDialog::Options{} : QFileDialog::DontConfirmOverwrite;
        chosen = QFileDialog::getSaveFileName(parent, title, request.initialFile, request.filter,
                                              nullptr, options);
    }
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

FileDialog::FileDialog(const QString& name, FileDialogRequest::Kind kind, bool confirmOverwrite,
                       QObject* parent)
    : QObject(parent), kind_(kind), confirmOverwrite_(confirmOverwrite) {
    setObjectName(name);
}

bool FileDialog::Execute(QWidget* parent) {
    const auto chosen = askFileName(parent, {kind_, FileName, confirmOverwrite_, Title, Filter});
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}

} // namespace velm::ui
