// Drives the typed-text readers of the interface layer's services manager over a fuzzer's
// bytes: points, distances, angles and colours as a user types them, in a drawing of decimal
// units that is the working database. The bytes are characters (the high bit making a wide
// character).
#pragma once

#include "KtCmColor.h"
#include "PvFuzzWorkingDrawing.h"
#include "TavoRtCodes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "COrelServicesManager.h"
#include "OrelString.h"
#include "TgString.h"

/// A new drawing made the working database of a host installed for the scope.
using COrelServicesFuzzDrawing = PvFuzzWorkingDrawing;

/// 0, or 1 when a reader answered a value it must not: a point or distance that is not finite,
/// a point other than the origin after a failed read, a colour index out of range.
inline int orelServicesFuzz(const uint8_t *data, size_t size)
{
    const std::vector<wchar_t> chars = pvFuzzTypedChars(data, size);
    const TgString text(chars.data());
    const OrelString orelText(chars.data());

    COrelServicesManager services;
    KtGePoint3d point(1, 1, 1);
    const int status = services.stringTo3dPoint(text, 2, point);
    if (status == RTNORM) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
            return 1;
    } else if (!point.isEqualTo(KtGePoint3d::kOrigin)) {
        return 1;
    }

    double distance = 0.0;
    if (services.stringToDistance(orelText, 2, distance) == RTNORM && !std::isfinite(distance))
        return 1;
    double angle = 0.0;
    (void)services.stringToAngle(0, text, -1, angle);
    KtCmColor color;
    (void)services.stringToColor(orelText, color);
    const int index = services.colorIndex(orelText);
    if (index < 0 || index > 256)
        return 1;
    (void)services.getObjectTypeAsShort(orelText);
    return 0;
}
