// Fixture fonts, a font opener and recording targets for the TrueType font tests.
#pragma once

#include "KtGeMatrix3d.h"
#include "KtGiFaceData.h"
#include "KtTrueTypeFontFT.h"
#include "PvGiContextImpl.h"
#include "PvGiRecordingGeometry.h"

#include <memory>
#include <string>
#include <vector>

#ifdef PV_TESTDATA_DIR
/// The fixture fonts of testdata/ (made by make_test_fonts.py) and the system's DejaVu Sans.
inline std::string ttfTestFont(const char *name)
{
    // Exists only in builds that define PV_TESTDATA_DIR, so tests that call it need the same
    // #ifdef. The file is not looked for here; a wrong name shows up later, when the font is
    // opened.
    return std::string(PV_TESTDATA_DIR) + "/" + name;
}
#endif

// Declared outside the #ifdef, so it is there without PV_TESTDATA_DIR too. The path is absolute,
// and a test that uses it depends on the machine having the font in that place.
inline const char *const kTtfDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// A font initialised from path with descriptor, or null when initialising fails.
inline std::unique_ptr<KtTrueTypeFontFT>
ttfOpenFont(const std::string &path, const PvTtfDescriptor &descriptor = PvTtfDescriptor())
{
    // The font is owned from the start, so the early return below destroys it.
    auto font = std::make_unique<KtTrueTypeFontFT>();
    const KtString name(path.c_str());
    // Callers get null rather than a half-initialised font and have to check for it before use.
    if (font->initialize(name, descriptor) != Tavo::eOk)
        return nullptr;
    return font;
}

/// One shell call, copied.
struct PvTtfShellCall
{
    // Points in the coordinates the caller passed; the pushed transforms are not applied to them.
    std::vector<KtGePoint3d> vertices;
    // The raw list: a count, then that many vertex indices, with a negative count for a hole.
    // ttfFaces splits such a list.
    std::vector<int> faceList;
    // Empty when the call came without normals, otherwise as long as faceList.
    std::vector<KtGeVector3d> normals;
    /// Model transforms in effect when it was drawn.
    int depth = 0;
};

// Deep-copies the arrays, since the pointers are the drawing code's and need not outlive the call.
// Both recorders in this header go through it, so their shells compare alike.
inline PvTtfShellCall ttfCopyShell(std::uint32_t vertexCount, const KtGePoint3d *vertices,
                                   std::uint32_t faceListSize, const int *faceList,
                                   const KtGiFaceData *faceData, int depth)
{
    PvTtfShellCall call;
    call.vertices.assign(vertices, vertices + vertexCount);
    call.faceList.assign(faceList, faceList + faceListSize);
    // Takes one normal for each face list entry, not for each face: with {3, 0, 1, 2} it reads
    // four.
    if (faceData && faceData->normals())
        call.normals.assign(faceData->normals(), faceData->normals() + faceListSize);
    call.depth = depth;
    return call;
}

/// A recording geometry that also keeps its shells and its pushed transforms.
class PvTtfRecordingGeometry : public PvGiRecordingGeometry
{
public:
    // Mutable because shell() is const in the interface and still has to record.
    mutable std::vector<PvTtfShellCall> shells;
    // A history: popping does not shorten it, so a test can look at the transforms after drawing
    // has ended.
    std::vector<KtGeMatrix3d> pushed;
    // Pushes minus pops so far. Zero after drawing means the calls were balanced.
    int depth = 0;

    // Records without calling the base class, so the base sees no transform. The false it returns
    // is the same answer the other recording calls give.
    bool pushModelTransform(const KtGeMatrix3d &transform) override
    {
        pushed.push_back(transform);
        ++depth;
        return false;
    }

    // Has no floor: a pop without a push leaves depth at -1, where a test can see it.
    bool popModelTransform() override
    {
        --depth;
        return false;
    }

    bool shell(std::uint32_t vertexCount, const KtGePoint3d *vertices, std::uint32_t faceListSize,
               const int *faceList, const KtGiEdgeData *, const KtGiFaceData *faceData,
               const KtGiVertexData *, const resbuf *, bool) const override
    {
        // Stores the current depth with the shell, which tells whether it was drawn inside a
        // pushed transform.
        shells.push_back(
                ttfCopyShell(vertexCount, vertices, faceListSize, faceList, faceData, depth));
        return false;
    }
};

/// A world draw that records the calls fonts draw characters with.
class PvTtfRecordingWorldDraw : public PvGiWorldDrawImpl
{
public:
    struct FillCall
    {
        // Shared with the caller, not copied, so the contours stay alive as long as this record
        // does.
        std::shared_ptr<const KtGiPolyPolygon3d> contours;
        // Either empty or exactly two points, see fillPath.
        std::vector<KtGePoint3d> points;
        bool under = false;
        int depth = 0;
    };

    std::vector<KtGeMatrix3d> pushed;
    int depth = 0;
    // Mutable for the same reason as in the recording geometry: shell() and polyline() are const.
    // The fills need no such thing, as fillPath is not const.
    mutable std::vector<PvTtfShellCall> shells;
    mutable std::vector<std::vector<KtGePoint3d>> polylines;
    std::vector<FillCall> fills;

    bool pushModelTransform(const KtGeMatrix3d &transform) override
    {
        pushed.push_back(transform);
        ++depth;
        return false;
    }

    bool popModelTransform() override
    {
        --depth;
        return false;
    }

    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *,
                  std::int64_t) const override
    {
        // Builds the inner vector in place from the pointer range; the normal and the marker are
        // dropped.
        polylines.emplace_back(points, points + count);
        return false;
    }

    bool shell(std::uint32_t vertexCount, const KtGePoint3d *vertices, std::uint32_t faceListSize,
               const int *faceList, const KtGiEdgeData *, const KtGiFaceData *faceData,
               const KtGiVertexData *, const resbuf *, bool) const override
    {
        shells.push_back(
                ttfCopyShell(vertexCount, vertices, faceListSize, faceList, faceData, depth));
        return false;
    }

    void fillPath(std::shared_ptr<const KtGiPolyPolygon3d> contours, const KtGePoint3d *points,
                  bool under) override
    {
        // The contours are moved in, which spares a reference count change; depth is taken by
        // value, so later pushes do not alter the record.
        FillCall call{std::move(contours), {}, under, depth};
        // A null pointer leaves the list empty. A non-null one has to lead to at least two points.
        if (points)
            call.points.assign(points, points + 2);
        fills.push_back(std::move(call));
    }
};

/// The faces of a face list: each outer boundary's point count and its holes' counts.
struct PvTtfFace
{
    int count;
    // Point counts with the sign removed, so a -3 in the face list is stored as 3.
    std::vector<int> holes;
};

// Walks the list by its counts and ignores the indices. {4, 0, 1, 2, 3, -3, 4, 5, 6} is read at
// positions 0 and 5 and gives one face with count 4 and holes {3}. A hole belongs to the last
// outer boundary before it; one that comes before any boundary is skipped.
inline std::vector<PvTtfFace> ttfFaces(const PvVector<int> &faceList)
{
    std::vector<PvTtfFace> faces;
    for (int i = 0; i < faceList.length();) {
        const int n = faceList[i];
        if (n > 0)
            faces.push_back({n, {}});
        else if (!faces.empty())
            faces.back().holes.push_back(-n);
        // Steps over the count and its indices. Without the absolute value a hole would move the
        // position backwards; the 1 guarantees progress even for a zero count.
        i += 1 + (n < 0 ? -n : n);
    }
    return faces;
}
