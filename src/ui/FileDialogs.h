#pragma once
// The file-open and file-save dialogs. Every one goes through here, so that a test can answer
// it ahead of time instead of a user.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace velm::ui {

struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString initialFile;
    bool confirmOverwrite = true;
    QString title;  // empty: "Open" or "Save As"
    QString filter; // Qt's form: "Exe Files (*.exe);;All Files (*)"
    // Added to a chosen name that has no suffix of its own ("rkw", without the dot); the
    // dialog adds it before it checks for an existing file.
    QString defaultSuffix;
    // An open dialog in which several files may be chosen at once.
    bool multipleFiles = false;
};

// What a test's answerer picked for a dialog: nothing (the user cancelled), a file, or several
// where the dialog allows them.
class FileDialogAnswer {
public:
    FileDialogAnswer(std::nullopt_t) {}
    FileDialogAnswer(const std::optional<QString>& file) {
        if (file)
            files_ = QStringList{*file};
    }
    FileDialogAnswer(const QString& file) : files_(QStringList{file}) {}
    FileDialogAnswer(const QStringList& files) : files_(files) {}
    const std::optional<QStringList>& files() const { return files_; }

private:
    std::optional<QStringList> files_;
};

using FileDialogAnswerer = std::function<FileDialogAnswer(const FileDialogRequest&)>;

// The chosen file name (the first, where several may be chosen), or nothing when the user
// cancelled.
std::optional<QString> askFileName(QWidget* parent, const FileDialogRequest& request);
// The chosen files, or nothing when the user cancelled.
std::optional<QStringList> askFileNames(QWidget* parent, const FileDialogRequest& request);

// While set, dialogs are not shown; the answerer sees each request and picks the file.
void setFileDialogAnswerer(FileDialogAnswerer answerer);

// A file dialog component held by a window: it starts at the file name last chosen in it.
class FileDialog : public QObject {
    Q_OBJECT
public:
    FileDialog(const QString& name, FileDialogRequest::Kind kind, bool confirmOverwrite,
               QObject* parent);

    QString FileName;
    QString Title;
    QString Filter;
    QString DefaultExt;
    // An open dialog that lets the user choose several files; they are in Files.
    bool AllowMultiSelect = false;
    QStringList Files;
    // True with FileName (and Files) set when the user picked a file; false when cancelled.
    bool Execute(QWidget* parent);

private:
    FileDialogRequest::Kind kind_;
    bool confirmOverwrite_;
};

} // namespace velm::ui
