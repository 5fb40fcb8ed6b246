#include "ui/picture_output.h"

#include "ui/fonts.h"
#include "ui/text.h"

#include "core/forms.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSaveFile>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

namespace {

// The description's size on paper.
constexpr int DescriptionPoints = 10;

} // namespace

QByteArray PicturePng(const QImage &raster, const QString &description)
{
    QImage picture = raster;
    picture.setText(Text(core::PictureFile.descriptionKey), description);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

QMimeData *PictureMimeData(const QImage &raster, const QString &description)
{
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/png"), PicturePng(raster, description));
    data->setImageData(raster);
    return data;
}

bool WriteFileWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A full disk may show only when the written bytes leave the file's buffer: flushed here, as
    // commit() does not report it. A failure leaves the temporary file to be removed with `file`.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    return file.commit();
}

int PrintedPixelSize(const QImage &raster, QSize shownSize, int deviceDpi, int pageWidth)
{
    if (raster.width() <= 0 || pageWidth < raster.width())
        return 0;
    // Device pixels per raster pixel at the size the picture has on the screen.
    const double exact = deviceDpi * (shownSize.width() / 96.0) / raster.width();
    const int side = std::max(1, static_cast<int>(std::lround(exact)));
    return std::min(side, pageWidth / raster.width());
}

bool PrintPicture(QPaintDevice &device, const QImage &raster, QSize shownSize,
                  const QString &description)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // A PDF (what printing on this desktop sends, and printing to a file writes) would otherwise
    // hold the picture as a JPEG, blurring its thin lines.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);

    const int dpiX = device.logicalDpiX();
    const int side = PrintedPixelSize(raster, shownSize, dpiX, device.width());
    QRect picture;
    if (side > 0) {
        // A device whose pixels are not square keeps the picture's proportions on paper.
        const int sideY =
            std::max(1, static_cast<int>(std::lround(double(side) * device.logicalDpiY() / dpiX)));
        picture = QRect(0, 0, raster.width() * side, raster.height() * sideY);
    } else {
        picture = QRect(0, 0, device.width(),
                        static_cast<int>(std::lround(double(raster.height()) * device.width() /
                                                     std::max(1, raster.width()))));
    }
    painter.drawImage(picture, raster);

    // The description below the picture, one empty line between them, in lines as wide as the
    // picture; a line that no longer fits on the page starts the next page.
    QFont font(DesignFontFamily());
    font.setPointSize(DescriptionPoints);
    const QFont deviceFont(font, &device);
    QTextLayout layout(description, deviceFont, &device);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    auto *paged = dynamic_cast<QPagedPaintDevice *>(&device);
    struct Placed {
        QTextLine line;
        int page;
    };
    std::vector<Placed> lines;
    int page = 0;
    qreal y = picture.bottom() + 1 + QFontMetricsF(deviceFont, &device).lineSpacing();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(picture.width());
        if (paged != nullptr && y + line.height() > device.height() && y > 0) {
            ++page;
            y = 0;
        }
        line.setPosition(QPointF(0, y));
        y += line.height();
        lines.push_back({line, page});
    }
    layout.endLayout();

    painter.setPen(Qt::black);
    int current = 0;
    for (const Placed &placed : lines) {
        if (placed.page != current) {
            paged->newPage();
            current = placed.page;
        }
        placed.line.draw(&painter, QPointF(0, 0));
    }
    return painter.end();
}

} // namespace ui
