#pragma once
// The file-open and file-save dialogs. Every one goes through here, so that a test can answer
// it ahead of time instead of a user.

#include <QObject>
#include <QString>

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
};

// The chosen file name, or nothing when the user cancelled.
using FileDialogAnswerer = std::function<std::optional<QString>(const FileDialogRequest&)>;

std::optional<QString> askFileName(QWidget* parent, const FileDialogRequest& request);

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
    // True with FileName set when the user picked a file; false when cancelled.
    bool Execute(QWidget* parent);

private:
    FileDialogRequest::Kind kind_;
    bool confirmOverwrite_;
};

} // namespace velm::ui
