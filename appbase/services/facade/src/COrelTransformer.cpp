// Conversions between world, UCS and screen coordinates of a view for the internal interface
// layer.

#include "COrelTransformer.h"

#include "ITavoGsDevice.h"
#include "ITavoViewport.h"
#include "KtDbObject.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtGsView.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"

#include <cmath>
#include <limits>

namespace {

// The application viewport of a view of the graphics system, or null.
ITavoViewport *transformerViewport(KtGsView *view)
{
    KtGsView *impl = view ? const_cast<KtGsView *>(view->asViewImpl()) : nullptr;
    return impl ? impl->getTavoViewport() : nullptr;
}

// The number of the database viewport id: a viewport entity's or a viewport-configuration
// record's; -1 when it opens as neither.
int transformerViewportNumber(const KtDbObjectId &id)
{
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead, false) != Tavo::eOk
        || !object)
        return -1;
    int number = -1;
    if (const KtDbViewport *viewport = KtDbViewport::cast(object))
        number = viewport->number();
    else if (const KtDbViewportTableRecord *record = KtDbViewportTableRecord::cast(object))
        number = record->number();
    (void)object->close();
    return number;
}

// The view of viewport number on the active graphics' display device, or null.
KtGsView *transformerViewByNumber(int number)
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    ITavoGsDevice *device = graphics ? graphics->getDisplayDevice() : nullptr;
    return device ? device->getGsViewByVpNumb(number) : nullptr;
}

int roundHalfAway(double value)
{
    return int(value < 0.0 ? value - 0.5 : value + 0.5);
}

} // namespace

KtGsDCPoint COrelTransformer::toScreenPoint(const KtGePoint3d &point)
{
    // Rounding must stay within a pixel coordinate: anything beyond gives the origin.
    const double limit = double(std::numeric_limits<int>::max());
    KtGsDCPoint pixel;
    if (!(std::fabs(point.x) < limit) || !(std::fabs(point.y) < limit))
        return pixel;
    pixel.x = roundHalfAway(point.x);
    pixel.y = roundHalfAway(point.y);
    return pixel;
}

KtGsDCPoint COrelTransformer::UdWcsToScreen(const KtGePoint3d &point, KtGsView *view)
{
    KtGeMatrix3d matrix;
    UdWcsToScreenTransform(matrix, view);
    return view && view->asViewImpl() ? toScreenPoint(matrix * point) : KtGsDCPoint();
}

void COrelTransformer::UdWcsToScreenTransform(KtGeMatrix3d &matrix, KtGsView *view)
{
    const KtGsView *impl = view ? view->asViewImpl() : nullptr;
    matrix = impl ? impl->worldToDeviceMatrix() : KtGeMatrix3d::kIdentity;
}

void COrelTransformer::UdWcsToUcsTransform(KtGeMatrix3d &matrix, KtGsView *view)
{
    const ITavoViewport *viewport = transformerViewport(view);
    matrix = viewport ? viewport->wcs2ucsMtx() : KtGeMatrix3d::kIdentity;
}

void COrelTransformer::UdScreenToUcsTransform(KtGeMatrix3d &matrix, KtGsView *view)
{
    const ITavoViewport *viewport = transformerViewport(view);
    matrix = viewport ? viewport->scs2ucsMtx() : KtGeMatrix3d::kIdentity;
}

KtGePoint3d &COrelTransformer::UdScreenToUcsElev(KtGePoint3d &point, const KtGsDCPoint &pixel,
                                                 KtGsView *view)
{
    point.set(double(pixel.x), double(pixel.y), 0.0);
    if (const ITavoViewport *viewport = transformerViewport(view))
        (void)viewport->scs2ucs(&point, 1);
    return point;
}

void COrelTransformer::UdUcsToWcsTransform(KtGeMatrix3d &matrix, const KtDbObjectId &id)
{
    const int number = transformerViewportNumber(id);
    KtGsView *view = number >= 0 ? transformerViewByNumber(number) : nullptr;
    if (!view)
        view = tavoGetActiveGsView();
    UdUcsToWcsTransform(matrix, view);
}

void COrelTransformer::UdUcsToWcsTransform(KtGeMatrix3d &matrix, KtGsView *view)
{
    const ITavoViewport *viewport = transformerViewport(view);
    matrix = viewport ? viewport->ucs2wcsMtx() : KtGeMatrix3d::kIdentity;
}
