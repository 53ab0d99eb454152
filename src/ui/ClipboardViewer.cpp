#include "ui/ClipboardViewer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

namespace velm::ui {
namespace {

// Files by their paths, as the user knows them; other addresses as they are written.
QString urlLines(const QList<QUrl>& urls) {
    QStringList lines;
    for (const QUrl& url : urls)
        lines << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    return lines.join('\n');
}

} // namespace

ClipboardViewer::ClipboardViewer(QWidget* parent) : QScrollArea(parent), content_(new QLabel) {
    content_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    content_->setTextFormat(Qt::PlainText);
    content_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setWidget(content_);
    // The view as context: the connection goes with it.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &ClipboardViewer::showClipboard);
    showClipboard();
}

QString ClipboardViewer::shownText() const {
    return content_->text();
}

QImage ClipboardViewer::shownImage() const {
    return content_->pixmap().toImage();
}

void ClipboardViewer::showClipboard() {
    content_->clear();
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData()) {
        if (data->hasImage())
            content_->setPixmap(QPixmap::fromImage(qvariant_cast<QImage>(data->imageData())));
        else if (data->hasUrls())
            content_->setText(urlLines(data->urls()));
        else if (data->hasText())
            content_->setText(data->text());
    }
    // Sized to its contents, so that a larger picture or text scrolls.
    content_->adjustSize();
}

} // namespace velm::ui
