// The set-up the fast-draw fixtures share: a renderer that keeps the world points it is handed
// with the view they were painted in, and the state calls between them.
#pragma once

#include "KtGePoint3d.h"
#include "PvDoRecordTestSupport.h"
#include "PvGsViewImpl.h"

#include <string>
#include <vector>

#include "CGrPolygonRegion.h"

/// Records the world-point outputs (before any device mapping), the model transforms, the view
/// switches and the draw mode, clip and system-graphics calls in one log; pens and brushes go
/// to the calls of the recording renderer as there.
class PvGiFastDrawRenderer : public PvDoRecordingRenderer
{
public:
    struct Shape
    {
        std::string op; ///< "polyline" or "polygon"
        std::vector<KtGePoint3d> points;
        KtGsView *view = nullptr; ///< the view changeStat switched to last
    };

    bool polylineOut(const KtGePoint3d *points, int count, bool closed) override
    {
        return shape(closed ? "closed polyline" : "polyline", points, count);
    }

    bool polygonOut(const KtGePoint3d *points, int count, bool) override
    {
        return shape("polygon", points, count);
    }

    /// Answers draw mode 5 and system graphics on as the previous state.
    void changeStat(CGrPolygonRegion *, unsigned int &drawMode, bool &gdiFlag,
                    KtGsView *view) override
    {
        log.push_back("changeStat");
        m_pView = view;
        drawMode = 5;
        gdiFlag = true;
    }

    unsigned int setDrawMode(unsigned int mode) override
    {
        log.push_back("drawMode " + std::to_string(mode));
        return PvDoRecordingRenderer::setDrawMode(mode);
    }

    void setClipRgn(CGrPolygonRegion *region) override
    {
        log.push_back(region ? "clip" : "no clip");
    }

    bool useGDI(bool use) override
    {
        log.push_back(use ? "gdi on" : "gdi off");
        return false;
    }

    bool pushModelTransform(const KtGeMatrix3d &transform) override
    {
        log.push_back("push");
        return PvDoRecordingRenderer::pushModelTransform(transform);
    }

    bool popModelTransform() override
    {
        log.push_back("pop");
        return PvDoRecordingRenderer::popModelTransform();
    }

    bool textOut(PvDoTextOutRecordInfo *info, PvGsViewImpl *view) override
    {
        log.push_back("text");
        texts.push_back({info, view});
        return true;
    }

    /// The colours of the pens set, in order.
    std::vector<unsigned int> penColors() const
    {
        std::vector<unsigned int> out;
        for (const Call &c : calls)
            if (c.op == "pen")
                out.push_back(c.color);
        return out;
    }

    using PvDoRecordingRenderer::changeStat;
    using PvDoRecordingRenderer::polygonOut;
    using PvDoRecordingRenderer::polylineOut;
    using PvDoRecordingRenderer::setClipRgn;
    using PvDoRecordingRenderer::textOut;

    std::vector<Shape> shapes;
    std::vector<std::string> log;
    std::vector<std::pair<PvDoTextOutRecordInfo *, PvGsViewImpl *>> texts;

private:
    bool shape(const char *op, const KtGePoint3d *points, int count)
    {
        log.push_back(op);
        shapes.push_back({op, std::vector<KtGePoint3d>(points, points + count), m_pView});
        return true;
    }

    KtGsView *m_pView = nullptr;
};

/// Whether the points are the expected ones, point by point within the global tolerance.
inline ::testing::AssertionResult pvGiSamePoints(const std::vector<KtGePoint3d> &actual,
                                                 const std::vector<KtGePoint3d> &expected)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << actual.size() << " points where " << expected.size() << " were expected";
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (!actual[i].isEqualTo(expected[i]))
            return ::testing::AssertionFailure()
                   << "point " << i << " is (" << actual[i].x << ", " << actual[i].y << ", "
                   << actual[i].z << ") where (" << expected[i].x << ", " << expected[i].y << ", "
                   << expected[i].z << ") was expected";
    return ::testing::AssertionSuccess();
}
