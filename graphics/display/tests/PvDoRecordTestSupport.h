// A renderer that records what the display records and objects hand it, and a scene in which
// drawing space equals device space, for the record and display-object tests.
#pragma once

#include "KtGeCircArc3d.h"
#include "KtGeExtents3d.h"
#include "KtGeVector3d.h"
#include "PvDoDrawInfo.h"
#include "PvDoSelectorLink.h"
#include "PvGrBaseRenderer.h"
#include "PvGsTestFakes.h"
#include "PvTagFillOutInfo.h"

#include <string>
#include <vector>

/// Records every device-level output and state call; counts every call it receives.
class PvDoRecordingRenderer : public PvGrBaseRenderer
{
public:
    struct Call
    {
        std::string op;
        std::vector<tagPOINT> points;
        unsigned int color = 0;
        int width = 0;
        int style = 0;
        int pattern = 0;
        std::vector<int> faces;                ///< shell: the face list, three indices a face
        std::vector<unsigned int> faceData;    ///< shell: the colour entries, three a face
        const KtGeVector3d *normals = nullptr; ///< shell
        PvTagFillOutInfo *fill = nullptr;      ///< fill: the description handed over
        int loops = 0;                         ///< fill: entries of the loop vector
        KtGeExtents3d extents;                 ///< fill: the box handed over
    };

    std::vector<Call> calls;
    int callCount = 0; ///< every call, state queries included
    unsigned int brushColor = 0;
    unsigned int penColor = 0; ///< what getPenColor answers
    int penWidth = 0;
    unsigned int modeSeenByOutput = 0; ///< the draw mode when the last output arrived
    bool textOutAnswer = false;        ///< what textOut answers (whether it drew the text)
    PvDoTextOutRecordInfo *textOutInfo = nullptr; ///< the description textOut last received

    bool pointOut(const tagPOINT &p) override { return output("point", &p, 1); }

    bool polylineOut(const tagPOINT *p, int n) override { return output("polyline", p, n); }

    bool polygonOut(const tagPOINT *p, int n, bool) override { return output("polygon", p, n); }

    /// Records the arc (op "arc") and keeps a copy of it in arcs.
    bool circleArcOut(const KtGeCircArc3d &arc) override
    {
        ++callCount;
        calls.push_back({"arc", {}, 0, penWidth, 0, 0});
        arcs.push_back(arc);
        return true;
    }

    std::vector<KtGeCircArc3d> arcs;

    bool shellFaceOut(int vertexCount, int faceListSize, const tagPOINT *p, const int *faceList,
                      const unsigned int *faceData, const KtGeVector3d *normals) override
    {
        output("shell", p, p ? vertexCount : 0);
        Call &c = calls.back();
        const int entries = faceList && faceListSize > 0 ? 3 * faceListSize : 0;
        c.faces.assign(faceList, faceList + entries);
        if (faceData)
            c.faceData.assign(faceData, faceData + entries);
        c.normals = normals;
        return true;
    }

    bool fillOut(PvTagFillOutInfo *info, PvVector<KtGePoint3d *> &loops, PvVector<int> &,
                 KtGeExtents3d &extents) override
    {
        output("fill", nullptr, 0);
        Call &c = calls.back();
        c.fill = info;
        c.loops = loops.length();
        c.extents = extents;
        return true;
    }

    bool setPen(unsigned int color, int width, int style, int pattern) override
    {
        ++callCount;
        penWidth = width;
        calls.push_back({"pen", {}, color, width, style, pattern});
        return true;
    }

    int setPenWidth(int width) override
    {
        ++callCount;
        const int old = penWidth;
        penWidth = width;
        calls.push_back({"penWidth", {}, 0, width, 0, 0});
        return old;
    }

    unsigned int setBrush(unsigned int color, int style) override
    {
        ++callCount;
        brushColor = color;
        calls.push_back({"brush", {}, color, 0, style, 0});
        return color;
    }

    unsigned int getBrushColor() override
    {
        ++callCount;
        return brushColor;
    }

    unsigned int getPenColor() override
    {
        ++callCount;
        return penColor;
    }

    /// Path calls are recorded with the draw mode in their colour field.
    bool beginPath() override { return pathCall("beginPath"); }

    bool endPath() override { return pathCall("endPath"); }

    bool fillPath() override { return pathCall("fillPath"); }

    bool strokeAndFillPath() override { return pathCall("strokeAndFillPath"); }

    /// Recorded as "push" and "pop"; the base keeps the stack, so outputs arrive transformed.
    bool pushModelTransform(const KtGeMatrix3d &transform) override
    {
        pathCall("push");
        return PvGrBaseRenderer::pushModelTransform(transform);
    }

    bool popModelTransform() override
    {
        pathCall("pop");
        return PvGrBaseRenderer::popModelTransform();
    }

    bool textOut(PvDoTextOutRecordInfo *info, PvGsViewImpl *) override
    {
        textOutInfo = info;
        pathCall("textOut");
        return textOutAnswer;
    }

    unsigned int setDrawMode(unsigned int mode) override
    {
        ++callCount;
        return PvGrBaseRenderer::setDrawMode(mode);
    }

    unsigned int getDrawMode() override
    {
        ++callCount;
        return PvGrBaseRenderer::getDrawMode();
    }

    void setLayer(long long, const wchar_t *name) override
    {
        ++callCount;
        Call c{"layer", {}, 0, 0, 0, 0};
        c.op += ":" + std::string(name, name + std::wcslen(name));
        calls.push_back(c);
    }

    /// The ops of the calls, in order, optionally only those named.
    std::vector<std::string> ops() const
    {
        std::vector<std::string> out;
        for (const Call &c : calls)
            out.push_back(c.op);
        return out;
    }

    /// The output calls only (points, polylines, polygons, shells and fills).
    std::vector<Call> outputs() const
    {
        std::vector<Call> out;
        for (const Call &c : calls) {
            if (c.op == "point" || c.op == "polyline" || c.op == "polygon" || c.op == "shell"
                || c.op == "fill")
                out.push_back(c);
        }
        return out;
    }

    using PvGrBaseRenderer::fillOut;
    using PvGrBaseRenderer::pointOut;
    using PvGrBaseRenderer::polygonOut;
    using PvGrBaseRenderer::polylineOut;
    using PvGrBaseRenderer::shellFaceOut;
    using PvGrBaseRenderer::textOut;

private:
    bool pathCall(const char *op)
    {
        ++callCount;
        calls.push_back({op, {}, m_drawMode, penWidth, 0, 0});
        return true;
    }

    bool output(const char *op, const tagPOINT *p, int n)
    {
        ++callCount;
        modeSeenByOutput = m_drawMode;
        calls.push_back({op, p ? std::vector<tagPOINT>(p, p + n) : std::vector<tagPOINT>(), 0,
                         penWidth, 0, 0});
        return true;
    }
};

/// A fake device and view whose drawing space is device space (all matrices identity), a
/// viewport of (0, 0)-(100, 100) pixels, a recording renderer and a draw info set up on them.
/// The renderer must not be of an anonymous namespace when a scene derives from this: GCC 12's
/// devirtualisation then miscompiles this constructor (see PvDoOleRecordTest.cpp).
template <class Renderer> struct PvDoRecordSceneOf
{
    PvFakeGsDevice device;
    PvFakeGsView view;
    Renderer renderer;
    PvDoDrawInfo info;

    explicit PvDoRecordSceneOf(int mode = 0)
    {
        view.setDevice(&device);
        view.setMode(mode);
        view.setViewport(0, 0, 100, 100);
        renderer.setDevice(&device);
        renderer.beginDraw(&view);
        info.renderer = &renderer;
        info.view = &view;
        info.setGsView(&view, KtGeMatrix3d());
    }
};

using PvDoRecordScene = PvDoRecordSceneOf<PvDoRecordingRenderer>;

/// An id that only serves as a key; its stub is never read.
inline KtDbObjectId pvDoTestId(unsigned long value)
{
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(value * 0x100));
}

/// A link of the type and mode letters over the points (x, y pairs).
inline PvDoSelectorLink pvDoTestLink(PvDoSelectionMethod::SelectionType type,
                                     PvDoSelectionMethod::SelectionMode mode,
                                     std::vector<KtGePoint3d> points)
{
    PvDoSelectorLink link;
    PvDoSelectorLink::initSelectorEx(type, mode, unsigned(points.size()), points.data(), nullptr,
                                     link);
    return link;
}

inline PvDoSelectorLink pvDoTestWindow(PvDoSelectionMethod::SelectionMode mode)
{
    return pvDoTestLink(PvDoSelectionMethod::kWindow, mode, {{0, 0, 0}, {10, 10, 0}});
}
