/*
 * Asks the user for file names, either through a registered answerer that replaces every dialog or
 * through Qt's file dialogs. askFileName uses a dialog object when a default suffix is requested
 * and Qt's static getters otherwise. askFileNames sends single requests to askFileName and
 * multiple ones to the answerer or to getOpenFileNames. Each path reports a cancel, an empty
 * answer or no selection as nullopt. FileDialog wraps all this as an object whose public fields
 * build the request and receive the result.
 */
#include "ui/FileDialogs.h"

#include <QFileDialog>

namespace velm::ui {

namespace {
// One answerer for the whole process; while it tests false, real dialogs are shown.
FileDialogAnswerer& answerer() {
    static FileDialogAnswerer instance;
    return instance;
}

// Qt's ready-made dialogs take no default suffix; a dialog object does, and adds it before
// its own overwrite question, so the question is about the file that will be written.
std::optional<QString> askWithSuffix(QWidget* parent, const FileDialogRequest& request) {
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    const QString title = !request.title.isEmpty() ? request.title
                          : save                   ? QObject::tr("Save As")
                                                   : QObject::tr("Open");
    // No directory is given here; selectFile below supplies the starting file.
    QFileDialog dialog(parent, title, QString(), request.filter);
    if (!request.initialFile.isEmpty())
        dialog.selectFile(request.initialFile);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The flag comes from the request, so the dialog asks about overwriting only when the request
    // wants it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
} // namespace

void setFileDialogAnswerer(FileDialogAnswerer a) {
    answerer() = std::move(a);
}

std::optional<QString> askFileName(QWidget* parent, const FileDialogRequest& request) {
    if (answerer()) {
        // With an answerer, only its first file counts, and no list or an empty list counts as a
        // cancel.
        const auto files = answerer()(request).files();
        if (!files || files->isEmpty())
            return std::nullopt;
        return files->constFirst();
    }
    if (!request.defaultSuffix.isEmpty())
        return askWithSuffix(parent, request);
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
    // The static getters return an empty string on cancel.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

std::optional<QStringList> askFileNames(QWidget* parent, const FileDialogRequest& request) {
    if (!request.multipleFiles) {
        const auto file = askFileName(parent, request);
        // A single file is wrapped into a one-element list.
        return file ? std::optional<QStringList>(QStringList{*file}) : std::nullopt;
    }
    if (answerer()) {
        auto files = answerer()(request).files();
        return files && !files->isEmpty() ? files : std::nullopt;
    }
    const QString title = request.title.isEmpty() ? QObject::tr("Open") : request.title;
    const QStringList chosen =
        QFileDialog::getOpenFileNames(parent, title, request.initialFile, request.filter);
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
    // The request is built from the object's public fields. On cancel, FileName and Files keep
    // their values; on success, Files takes every chosen name and FileName the first. Multiple
    // selection applies only to open dialogs.
    FileDialogRequest request{kind_, FileName, confirmOverwrite_, Title, Filter, DefaultExt};
    request.multipleFiles = AllowMultiSelect && kind_ == FileDialogRequest::Kind::Open;
    const auto chosen = askFileNames(parent, request);
    if (!chosen)
        return false;
    Files = *chosen;
    FileName = Files.constFirst();
    return true;
}

} // namespace velm::ui
