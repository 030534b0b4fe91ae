// The set-up the world-draw fixtures share: a fake view looking down the z axis, the geometry
// records a draw left in a display object and a world draw that keeps the shells it is given.
#pragma once

#include "KtGeVector3d.h"
#include "PvDoDisplayObject.h"
#include "PvDoTraitRecord.h"
#include "PvGiContextImpl.h"
#include "PvGsTestFakes.h"

#include <vector>

namespace PvGiFixtureSupport {

/// Sets the view to the render mode, looking down the z axis (also as its original direction).
inline void lookDown(PvFakeGsView &view, int mode)
{
    view.setMode(mode);
    view.setViewDir(KtGeVector3d(0, 0, 1));
    view.setViewDirOriginal(KtGeVector3d(0, 0, 1));
}

/// The records of the display object in order, trait records left out.
inline std::vector<PvDoDisplayRecord *> geometryRecords(PvDoDisplayObject &object)
{
    std::vector<PvDoDisplayRecord *> out;
    for (PvDoDisplayRecord *r = object.getDisplyRecordHead(); r; r = r->getNext())
        if (!dynamic_cast<PvDoTraitRecord *>(r))
            out.push_back(r);
    return out;
}

/// Keeps what reaches the shell stage, in order.
class ShellRecorder : public PvGiWorldDrawImpl
{
public:
    void shellProc(int vertexCount, const KtGePoint3d *vertices, int faceListSize,
                   const int *faceList, const KtGiEdgeData *, const KtGiFaceData *,
                   const KtGiVertexData *) override
    {
        shells.push_back({std::vector<KtGePoint3d>(vertices, vertices + vertexCount),
                          std::vector<int>(faceList, faceList + faceListSize)});
    }

    struct Shell
    {
        std::vector<KtGePoint3d> vertices;
        std::vector<int> faces;
    };

    std::vector<Shell> shells;
};

} // namespace PvGiFixtureSupport
