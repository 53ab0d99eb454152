#pragma once
// A label that looks and acts like a web link: hand cursor, colour change under the mouse,
// a click opens its address with the desktop's browser.

#include <QLabel>

namespace velm::ui {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& address, QWidget* parent = nullptr);
    const QString& address() const { return address_; }

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setLinkColor(const QColor& color);
    QString address_;
};

} // namespace velm::ui
