// What the program installs into the libraries at start-up, and takes out again at shut-down:
// the preview that a save stores in the drawing, and the watcher that moves associative
// dimensions after their geometry when a command ends.

#include "PvApplicationInstall.h"

#include "KtDbDatabase.h"
#include "KtDbDimAssocUtil.h"
#include "KtEdFlatFunctions.h"
#include "PvGrQtDoubleBufferImage.h"
#include "TavoDocContext.h"
#include "TavoSaveDrawing.h"

#include <QImage>

#include <cstdint>
#include <vector>

#include "CTavoDwgDoc.h"
#include "DrawingViewPrivate.h"

namespace PVUI {

namespace {

/// The longest side of a stored preview: what file dialogs show of a drawing.
constexpr int kThumbnailSide = 256;

void putLittleEndian(std::vector<std::uint8_t> &bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(std::uint8_t(value >> (8 * i)));
}

} // namespace

std::vector<std::uint8_t> pvThumbnailBitmap(const QImage &picture)
{
    std::vector<std::uint8_t> bytes;
    if (picture.isNull())
        return bytes;
    const QImage image = picture.width() > kThumbnailSide || picture.height() > kThumbnailSide
                                 ? picture.scaled(kThumbnailSide, kThumbnailSide,
                                                  Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                 : picture;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const std::uint32_t width = std::uint32_t(rgb.width());
    const std::uint32_t height = std::uint32_t(rgb.height());
    const std::uint32_t stride = (width * 3 + 3) & ~3u;
    bytes.reserve(40 + std::size_t(stride) * height);
    // BITMAPINFOHEADER: 24 bits a pixel, no compression, no colour table.
    putLittleEndian(bytes, 40, 4);
    putLittleEndian(bytes, width, 4);
    putLittleEndian(bytes, height, 4);
    putLittleEndian(bytes, 1, 2);
    putLittleEndian(bytes, 24, 2);
    putLittleEndian(bytes, 0, 4);
    putLittleEndian(bytes, stride * height, 4);
    for (int i = 0; i < 4; ++i)
        putLittleEndian(bytes, 0, 4);
    // The rows go bottom up, each pixel blue, green, red, each row padded to 4 bytes.
    for (int y = int(height) - 1; y >= 0; --y) {
        const uchar *row = rgb.constScanLine(y);
        for (std::uint32_t x = 0; x < width; ++x) {
            bytes.push_back(row[3 * x + 2]);
            bytes.push_back(row[3 * x + 1]);
            bytes.push_back(row[3 * x]);
        }
        for (std::uint32_t pad = width * 3; pad < stride; ++pad)
            bytes.push_back(0);
    }
    return bytes;
}

void pvStoreViewThumbnail(KtDbDatabase *db, bool)
{
    // What the drawing's current view shows is the preview: the picture of the view whose
    // document holds db. A database shown in no view keeps the preview it has.
    ITavoAppInterface *app = GetTavoAppInterface();
    CTavoDwgView *view = app ? app->GetCurrentTavoDwgView() : nullptr;
    CTavoDwgDoc *doc = view ? view->GetDocument() : nullptr;
    if (!db || !doc || doc->GetDatabase() != db)
        return;
    // A picture a resize left to the next paint is drawn first: the preview is what is shown.
    if (auto *drawing = dynamic_cast<DrawingViewPrivate *>(view))
        drawing->repairBeforePaint(false);
    PvGrQtDoubleBufferImage *buffer = view->GetSafeHwnd();
    const QImage *front = buffer ? buffer->frontImage() : nullptr;
    if (!front)
        return;
    const std::vector<std::uint8_t> bitmap = pvThumbnailBitmap(*front);
    if (!bitmap.empty())
        (void)db->setThumbnailBitmap(bitmap.data(), bitmap.size());
}

void pvInstallProgramHooks()
{
    (void)pvSetSaveThumbnailProc(&pvStoreViewThumbnail);
    // Each document makes its watcher on first use and hands it to the editor.
    (void)TavoDocContext::setDimAssocReactorMaker(&createDimAssocReactor);
}

void pvUninstallProgramHooks()
{
    (void)pvSetSaveThumbnailProc(nullptr);
    (void)TavoDocContext::setDimAssocReactorMaker(nullptr);
}

} // namespace PVUI
