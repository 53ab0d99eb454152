// rasterize IN.svg OUT.png [SIZE]: renders a picture at build time, at its own size or as a
// SIZE x SIZE square. The program shows large pictures without parsing SVG (and laying out
// their text) while it starts; the installed icon theme gets the program icon at its usual
// sizes.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <charconv>
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s IN.svg OUT.png [SIZE]\n", argv[0]);
        return 2;
    }
    int side = 0;
    if (argc == 4) {
        const std::string_view text(argv[3]);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
        if (error != std::errc() || end != text.data() + text.size() || side <= 0 || side > 4096) {
            std::fprintf(stderr, "%s: not a size\n", argv[3]);
            return 2;
        }
    }
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "%s: not a picture\n", argv[1]);
        return 1;
    }
    const QSize size = side > 0 ? QSize(side, side) : svg.defaultSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    return image.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
