#include "ui/picture_output.h"

#include "ui/fonts.h"
#include "ui/text.h"

#include "core/forms.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// A temporary file being written; removed again unless it took its final name.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.isEmpty())
            ::unlink(name_.constData());
    }

    // Creates a new file named `stem` and a random ending, with the permissions `mode` (less the
    // umask). Returns 0 or the error.
    int Create(const QByteArray &stem, mode_t mode)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name =
                stem + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ >= 0) {
                name_ = name;
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    int Write(const QByteArray &bytes)
    {
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t written =
                ::write(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (written < 0 && errno != EINTR)
                return errno;
            done += std::max<ssize_t>(written, 0);
        }
        return 0;
    }

    // Puts the bytes on the disk (a full disk may show only here) and closes the file.
    int Finish()
    {
        const int synced = ::fsync(fd_) == 0 ? 0 : errno;
        const int closed = ::close(fd_) == 0 ? 0 : errno;
        fd_ = -1;
        return synced != 0 ? synced : closed;
    }

    // Gives the file its final name, replacing the file of that name.
    int Rename(const QByteArray &name)
    {
        if (::rename(name_.constData(), name.constData()) != 0)
            return errno;
        name_.clear();
        return 0;
    }

    int fd() const { return fd_; }

private:
    int fd_ = -1;
    QByteArray name_;
};

} // namespace

int WriteFileWhole(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    QString target = info.absoluteFilePath();
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        target = canonical.isEmpty() ? info.symLinkTarget() : canonical;
    }
    const QByteArray name = QFile::encodeName(target);
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray base = name.mid(slash + 1);
    // Beside the file, named after it with a random ending; after the program where that would be
    // longer than a name may be.
    constexpr qsizetype ending = 8; // a full stop and up to seven characters
    const QByteArray stem =
        name.left(slash + 1) +
        (base.size() + ending <= NAME_MAX ? base : QByteArrayLiteral("kmitavka")) + '.';

    struct stat existing {};
    const bool replacing = ::stat(name.constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    const mode_t mode = replacing ? (existing.st_mode & 07777) : 0666;

    TemporaryFile file;
    if (const int error = file.Create(stem, mode))
        return error;
    if (replacing)
        ::fchmod(file.fd(), mode); // as the file was, whatever the umask
    if (const int error = file.Write(bytes))
        return error;
    if (const int error = file.Finish())
        return error;
    return file.Rename(name);
}

core::SaveFailure SaveFailureOf(int error, const QString &path)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return core::SaveFailure::NoPermission;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return core::SaveFailure::DiskFull;
    case ENAMETOOLONG: return core::SaveFailure::NameTooLong;
    case ENOENT:
    case ENOTDIR:
        // A folder that is there yet makes no new file (as the kernel's /proc) refuses the writing.
        return QFileInfo(QFileInfo(path).absolutePath()).isDir() ? core::SaveFailure::NoPermission
                                                                 : core::SaveFailure::MissingFolder;
    default: return core::SaveFailure::Other;
    }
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
