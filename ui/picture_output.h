#pragma once

// Taking the picture out of the program: as a PNG (a file, the clipboard) and on paper. Each
// holds exactly the raster's pixels (every graph drawn so far, at the raster's size, one raster
// pixel to one image pixel) and the picture's description, the text a screen reader says about
// the picture.

#include "core/forms.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QMimeData;
class QPaintDevice;

namespace ui {

// The raster as a PNG, with the description as its text under core::PictureFile's key.
QByteArray PicturePng(const QImage &raster, const QString &description);

// What "Kopírovat obrázek" puts on the clipboard: the PNG (image/png) and the image itself, which
// the clipboard offers in the forms other programs ask for (office suites paste it).
QMimeData *PictureMimeData(const QImage &raster, const QString &description);

// Writes the bytes to the file, replacing it as a whole: they go to a temporary file in the same
// folder, which takes the file's name only once everything is written and on the disk, so a
// failed write leaves an existing file as it was (and no temporary file behind). A file replaced
// keeps its permissions; a link is followed, the file it points to replaced. Returns 0 when the
// file now holds the bytes, else the error (errno) of the step that failed.
int WriteFileWhole(const QString &path, const QByteArray &bytes);

// Why writing the file `path` failed with `error` (an errno of WriteFileWhole), in the terms the
// box of a failed save uses.
core::SaveFailure SaveFailureOf(int error, const QString &path);

// Prints the picture on a page of the device (a printer, a PDF writer, or an image standing for
// a page), at its top left: each raster pixel as one block of whole device pixels, without
// smoothing and without lossy compression, so the picture stays sharp. The block's side is the
// whole number of device pixels nearest to the picture's size on the screen (`shownSize`, in pixels
// of 96 dpi), fewer if the picture would be wider than the page; only a page narrower than the
// raster itself scales it down. Below the picture stands the description, wrapped to the picture's
// width, continued on further pages of a printer or PDF writer when it does not fit. Returns false
// when the device cannot be painted on (a printer that cannot start, a PDF file that cannot be
// written).
bool PrintPicture(QPaintDevice &device, const QImage &raster, QSize shownSize,
                  const QString &description);

// The side of the block of device pixels that one raster pixel becomes on a device of `deviceDpi`
// whose page is `pageWidth` device pixels wide (see PrintPicture); 0 when even one device pixel
// per raster pixel is too wide for the page.
int PrintedPixelSize(const QImage &raster, QSize shownSize, int deviceDpi, int pageWidth);

} // namespace ui
