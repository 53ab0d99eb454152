#pragma once
// A view on the clipboard: what it holds now, in its main format, kept up to date for as long
// as the view exists (hidden or not, so it is current the moment it is shown).

#include <QImage>
#include <QScrollArea>

class QLabel;

namespace velm::ui {

class ClipboardViewer : public QScrollArea {
    Q_OBJECT
public:
    explicit ClipboardViewer(QWidget* parent = nullptr);

    // What the view shows: the text (empty for an image or an empty clipboard), and the image
    // (null unless the clipboard holds one).
    QString shownText() const;
    QImage shownImage() const;

private:
    void showClipboard();

    QLabel* content_;
};

} // namespace velm::ui
