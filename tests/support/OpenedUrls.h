#pragma once
// Receives what the program hands to the desktop to open (QDesktopServices), instead of the
// desktop, for the schemes given and as long as it lives. A test program that uses it lists
// this header among its sources, so that it is run through moc.

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace velm::test {

class OpenedUrls : public QObject {
    Q_OBJECT
public:
    explicit OpenedUrls(const QStringList& schemes) : schemes_(schemes) {
        for (const auto& scheme : schemes_)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~OpenedUrls() override {
        for (const auto& scheme : schemes_)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }

private:
    QStringList schemes_;
};

} // namespace velm::test
