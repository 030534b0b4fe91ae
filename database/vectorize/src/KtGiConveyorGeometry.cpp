/*
 * Supplies default versions of the optional conveyor calls by reducing them to the basic ones, so
 * a conveyor that implements textProc(), xlineProc(), rayProc() and shellProc() also receives the
 * variants. Extents, single characters and boundary information are ignored unless overridden.
 */
#include "KtGiConveyorGeometry.h"

KtGiConveyorGeometry::~KtGiConveyorGeometry() = default;

void KtGiConveyorGeometry::textProc2(const KtGePoint3d &position, const KtGeVector3d &u,
                                     const KtGeVector3d &v, const wchar_t *text, int length,
                                     bool raw, const KtGiTextStyle *style,
                                     const KtGeVector3d *extrusion)
{
    textProc(position, u, v, text, length, raw, style, extrusion);
}

void KtGiConveyorGeometry::xlineProc2(const KtGePoint3d &point, const KtGeVector3d &direction)
{
    // The basic call takes two points, so the direction becomes a second one: (1, 0, 0) with
    // direction (0, 2, 0) gives (1, 2, 0). rayProc2() does the same.
    xlineProc(point, point + direction);
}

void KtGiConveyorGeometry::rayProc2(const KtGePoint3d &point, const KtGeVector3d &direction)
{
    rayProc(point, point + direction);
}

void KtGiConveyorGeometry::setExtentsProc(const KtGePoint3d *corners, bool update)
{
    (void)corners;
    (void)update;
}

int KtGiConveyorGeometry::ttfCharProcFlags() const
{
    return 0;
}

bool KtGiConveyorGeometry::ttfCharProc(wchar_t character, const KtGePoint3d &position,
                                       const KtGeBoundBlock3d *box)
{
    (void)character;
    (void)position;
    (void)box;
    return false;
}

// Draws the glyph outlines as a shell. The face list and face data pass through unchanged, the
// types are dropped, and null stands for the edge and vertex data.
void KtGiConveyorGeometry::ttfPolyDrawProc(int vertexCount, const KtGePoint3d *vertices,
                                           int faceListSize, const int *faceList,
                                           const std::uint8_t *types, const KtGiFaceData *faceData)
{
    (void)types;
    shellProc(vertexCount, vertices, faceListSize, faceList, nullptr, faceData, nullptr);
}

void KtGiConveyorGeometry::conveyorBoundaryInfoProc(const KtGeBoundBlock3d &box,
                                                    std::uint32_t *outValue)
{
    (void)box;
    (void)outValue;
}
