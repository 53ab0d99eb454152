#pragma once
// A line edit for a program's file name: a browse button at its right end asks for the file,
// and a file dragged from the file manager may be dropped on it.

#include <QLineEdit>

class QAction;
class QMimeData;

namespace velm::ui {

class FileNameEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FileNameEdit(QWidget* parent = nullptr);

    // What the browse dialog offers, in Qt's form: "EXE files (*.exe);;All files (*)".
    QString Filter;
    // The browse dialog's caption; empty: the dialog's own.
    QString DialogTitle;

    QAction* browseAction() const { return browse_; }

public slots:
    // Asks for a file, starting at the one in the text. A chosen name with a space is put
    // between double quotes, so that it stays one word of a command line; a cancelled dialog
    // leaves the text.
    void Browse();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* browse_;
};

} // namespace velm::ui
