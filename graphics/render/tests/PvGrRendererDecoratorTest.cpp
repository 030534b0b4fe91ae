// The forwarding renderer, its entities-refresh form and the window-pick rectangle renderer.

#include "PvGrRendererDecorator.h"

#include "KtGeExtents3d.h"
#include "PvGrAlphaFillRectRenderer.h"
#include "PvGrBaseRenderer.h"
#include "PvGsEntitiesRefrshHelper.h"
#include "PvGsTestFakes.h"
#include "PvTagFillOutInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Only the address of this variable is used. It gives the fake driver a unique, non-null identity.
int g_decoDriverTag;
// This pointer does not lead to a real driver: it may be compared but never dereferenced.
ITavoPlotDriver *const kDecoDriver = reinterpret_cast<ITavoPlotDriver *>(&g_decoDriverTag);

// Being a plain expression, the note can stand to the left of a comma operator: the name is stored
// first, then the value on the right is returned. That keeps note and answer in one statement, and
// the macro is undefined again after the class.
#define PV_DECO_NOTE(name) calls.push_back(name)

// Notes the name of every operation it receives; answers true, 7 or the fake driver.
class PvDecoRecordingRenderer : public PvGrBaseRenderer
{
public:
    // Holds the notes in the order of the calls. It grows until a test clears it, so a test that
    // wants to see only its own calls has to empty it first.
    std::vector<std::string> calls;

    // The recorder's own address serves as the device context handle. The table below throws the
    // result away, so nothing is drawn through it.
    HDC getHDC() override { return PV_DECO_NOTE("getHDC"), this; }

    // The palette is ignored, which lets the table pass a null one even though the buffer renderer
    // refuses that.
    bool create(int, int, HPALETTE) override { return PV_DECO_NOTE("create"), true; }

    bool resize(int, int) override { return PV_DECO_NOTE("resize"), true; }

    void beginDraw(KtGsView *) override { PV_DECO_NOTE("beginDraw"); }

    void endDraw() override { PV_DECO_NOTE("endDraw"); }

    bool invalidate() override { return PV_DECO_NOTE("invalidate"), true; }

    bool invalidate(const KtGsDCRect &) override { return PV_DECO_NOTE("invalidate rect"), true; }

    bool clear() override { return PV_DECO_NOTE("clear"), true; }

    bool clear(int, int, int, int) override { return PV_DECO_NOTE("clear rect"), true; }

    // Overloads carry their coordinate type in the note. Without it, a decorator that turned a
    // double point into an int one would still look right.
    bool pointOut(const PvGrPoint2d<int> &) override { return PV_DECO_NOTE("pointOut int"), true; }

    bool pointOut(const PvGrPoint2d<double> &) override
    {
        return PV_DECO_NOTE("pointOut double"), true;
    }

    bool pointOut(const KtGePoint3d &) override { return PV_DECO_NOTE("pointOut 3d"), true; }

    bool pointOut(const tagPOINT &) override { return PV_DECO_NOTE("pointOut pixel"), true; }

    bool polylineOut(const PvGrPoint2d<int> *, int, bool) override
    {
        return PV_DECO_NOTE("polylineOut int"), true;
    }

    bool polylineOut(const PvGrPoint2d<double> *, int, bool) override
    {
        return PV_DECO_NOTE("polylineOut double"), true;
    }

    bool polylineOut(const KtGePoint3d *, int, bool) override
    {
        return PV_DECO_NOTE("polylineOut 3d"), true;
    }

    // The pixel form has no closing flag, unlike the other three polyline forms, so its table
    // entry passes just the points and the count.
    bool polylineOut(const tagPOINT *, int) override
    {
        return PV_DECO_NOTE("polylineOut pixel"), true;
    }

    bool polygonOut(const PvGrPoint2d<int> *, int, bool) override
    {
        return PV_DECO_NOTE("polygonOut int"), true;
    }

    bool polygonOut(const PvGrPoint2d<double> *, int, bool) override
    {
        return PV_DECO_NOTE("polygonOut double"), true;
    }

    bool polygonOut(const KtGePoint3d *, int, bool) override
    {
        return PV_DECO_NOTE("polygonOut 3d"), true;
    }

    bool polygonOut(const tagPOINT *, int, bool) override
    {
        return PV_DECO_NOTE("polygonOut pixel"), true;
    }

    // The four shell forms differ only in the type of the vertex array. The face list and the
    // other arrays are never read here, so the table may pass null for them.
    bool shellFaceOut(int, int, const KtGePoint3d *, const int *, const unsigned int *,
                      const KtGeVector3d *) override
    {
        return PV_DECO_NOTE("shellFaceOut 3d"), true;
    }

    bool shellFaceOut(int, int, const PvGrPoint2d<int> *, const int *, const unsigned int *,
                      const KtGeVector3d *) override
    {
        return PV_DECO_NOTE("shellFaceOut int"), true;
    }

    bool shellFaceOut(int, int, const PvGrPoint2d<double> *, const int *, const unsigned int *,
                      const KtGeVector3d *) override
    {
        return PV_DECO_NOTE("shellFaceOut double"), true;
    }

    bool shellFaceOut(int, int, const tagPOINT *, const int *, const unsigned int *,
                      const KtGeVector3d *) override
    {
        return PV_DECO_NOTE("shellFaceOut pixel"), true;
    }

    bool polybezierOut(const KtGePoint3d *, int) override
    {
        return PV_DECO_NOTE("polybezierOut 3d"), true;
    }

    bool polybezierOut(const tagPOINT *, int) override
    {
        return PV_DECO_NOTE("polybezierOut pixel"), true;
    }

    // Neither the fill record nor the loops are touched, and the extents stay as the caller set
    // them. A null record and empty vectors are therefore enough to test the forwarding.
    bool fillOut(PvTagFillOutInfo *, PvVector<KtGePoint3d *> &, PvVector<int> &,
                 KtGeExtents3d &) override
    {
        return PV_DECO_NOTE("fillOut"), true;
    }

    void GetExtentForFill(PvTagFillOutInfo *, PvVector<KtGePoint3d *> &, PvVector<int> &,
                          KtGeExtents3d &, CRect &) override
    {
        PV_DECO_NOTE("GetExtentForFill");
    }

    bool setImageDC(HDC) override { return PV_DECO_NOTE("setImageDC"), true; }

    bool imageout(HBITMAP, int, int, int, int, int, int, int, int, int, unsigned int) override
    {
        return PV_DECO_NOTE("imageout"), true;
    }

    bool beginPath() override { return PV_DECO_NOTE("beginPath"), true; }

    bool endPath() override { return PV_DECO_NOTE("endPath"), true; }

    bool fillPath() override { return PV_DECO_NOTE("fillPath"), true; }

    bool strokePath() override { return PV_DECO_NOTE("strokePath"), true; }

    bool strokeAndFillPath() override { return PV_DECO_NOTE("strokeAndFillPath"), true; }

    bool setPen(unsigned int, int, int, int) override { return PV_DECO_NOTE("setPen"), true; }

    // The answer 7 lets the table check the way back too: a decorator that forwarded the call but
    // returned a default of its own would fail.
    int setPenWidth(int) override { return PV_DECO_NOTE("setPenWidth"), 7; }

    unsigned int setPenColor(unsigned int) override { return PV_DECO_NOTE("setPenColor"), 7; }

    unsigned int getPenColor() override { return PV_DECO_NOTE("getPenColor"), 7; }

    unsigned int setBrush(unsigned int, int) override { return PV_DECO_NOTE("setBrush"), 7; }

    unsigned int getBrushColor() override { return PV_DECO_NOTE("getBrushColor"), 7; }

    unsigned int setDrawMode(unsigned int) override { return PV_DECO_NOTE("setDrawMode"), 7; }

    unsigned int getDrawMode() override { return PV_DECO_NOTE("getDrawMode"), 7; }

    // The point is left unconverted; the note only has to tell this form from the one for regions.
    void LPtoDP(KtGePoint3d &) override { PV_DECO_NOTE("LPtoDP point"); }

    void DPtoLP(KtGePoint3d &) override { PV_DECO_NOTE("DPtoLP point"); }

    bool pushModelTransform(const KtGeMatrix3d &) override
    {
        return PV_DECO_NOTE("pushModelTransform"), true;
    }

    bool popModelTransform() override { return PV_DECO_NOTE("popModelTransform"), true; }

    // Returns a reference to a member, so it stays valid as long as the recorder lives. A
    // reference to a temporary matrix would dangle.
    const KtGeMatrix3d &getModelTransform() override
    {
        return PV_DECO_NOTE("getModelTransform"), m_model;
    }

    // The one override that also runs the base version, because the device must really be stored:
    // the check of decorator.getDevice() at the end of the forwarding test reads it back.
    void setDevice(ITavoGsDevice *device) override
    {
        PV_DECO_NOTE("setDevice");
        PvGrBaseRenderer::setDevice(device);
    }

    bool useGDI(bool) override { return PV_DECO_NOTE("useGDI"), true; }

    ITavoPlotDriver *renderDriver() override { return PV_DECO_NOTE("renderDriver"), kDecoDriver; }

    void setPrintMatrix(KtGeMatrix3d &) override { PV_DECO_NOTE("setPrintMatrix"); }

    void getPrintMatrix(KtGeMatrix3d &) override { PV_DECO_NOTE("getPrintMatrix"); }

    void setWindowRegion(CGrPolygonRegion &) override { PV_DECO_NOTE("setWindowRegion"); }

    void getWindowRegion(CGrPolygonRegion &) override { PV_DECO_NOTE("getWindowRegion"); }

    void lockWatermarkLayer() override { PV_DECO_NOTE("lockWatermarkLayer"); }

    void unlockWatermarkLayer() override { PV_DECO_NOTE("unlockWatermarkLayer"); }

    // The mode and the flag are passed by reference but left unchanged, so the test can share one
    // pair of variables between calls. Declaring this name hides the base class's other overloads
    // of it; the using declarations at the end of the class bring them back.
    void changeStat(CGrPolygonRegion *, unsigned int &, bool &, KtGsView *) override
    {
        PV_DECO_NOTE("changeStat");
    }

    void setClipRgn(CGrPolygonRegion *) override { PV_DECO_NOTE("setClipRgn"); }

    // Does not fill the region it is given; the number 7 alone shows that the answer passed
    // through.
    int getClipRgn(CGrPolygonRegion *) override { return PV_DECO_NOTE("getClipRgn"), 7; }

    // Null is accepted for both the record and the view, since neither is read.
    bool textOut(PvDoTextOutRecordInfo *, PvGsViewImpl *) override
    {
        return PV_DECO_NOTE("textOut"), true;
    }

    void LPtoDP(CGrPolygonRegion &) override { PV_DECO_NOTE("LPtoDP region"); }

    void DPtoLP(CGrPolygonRegion &) override { PV_DECO_NOTE("DPtoLP region"); }

    using PvGrBaseRenderer::changeStat;
    using PvGrBaseRenderer::DPtoLP;
    using PvGrBaseRenderer::getClipRgn;
    using PvGrBaseRenderer::LPtoDP;
    using PvGrBaseRenderer::setClipRgn;
    using PvGrBaseRenderer::textOut;

private:
    // Keeps its default value: pushModelTransform only leaves a note and does not store the matrix
    // it receives.
    KtGeMatrix3d m_model;
};

#undef PV_DECO_NOTE

// Stands in for the refresh work behind invalidate. It counts the runs and returns whatever the
// test has set, so both the call and its result can be followed.
class PvDecoCountingHelper : public PvGsEntitiesRefrshHelper
{
public:
    bool refresh() override
    {
        // Counted before answering, so a refresh that reports failure is included in the number.
        ++refreshes;
        return answer;
    }

    int refreshes = 0;
    // Starts as success; a test sets it to false to see the failure come back through the
    // renderer.
    bool answer = true;
};

TEST(PvGrRendererDecorator, ForwardsEveryListedOperation)
{
    PvDecoRecordingRenderer inner;
    // The decorator works on the recorder through this pointer. The recorder is declared first and
    // so outlives it.
    PvGrRendererDecorator decorator(&inner);
    using Op = std::function<void(PvGrRenderer &)>;

    // One point of each coordinate type, so that overload resolution alone decides which form an
    // entry calls. Their values do not matter, because the recorder ignores them.
    const PvGrPoint2d<int> pi{1, 2};
    const PvGrPoint2d<double> pd{1.5, 2.5};
    const KtGePoint3d p3(1, 2, 3);
    const tagPOINT px{1, 2};
    KtGePoint3d point(1, 2, 3);
    KtGeMatrix3d matrix;
    // The region, matrices, vectors and the rest below are shared by the table's entries through
    // capture by reference, so they must live until the loop has run.
    CGrPolygonRegion region(kPolygonRegion);
    PvVector<KtGePoint3d *> loops;
    PvVector<int> counts;
    KtGeExtents3d extents;
    CRect rect{};
    unsigned int mode = 0;
    bool gdi = false;
    PvFakeGsDevice device;

    // The name has two uses: it labels a failure, and it is the exact note the recorder must hold
    // afterwards. It has to match the recorder's text letter by letter.
    struct Case
    {
        const char *name;
        Op op;
    };

    // The entries take the renderer by its interface, so each call goes through the virtual
    // functions as in real use. A new operation needs a note in the recorder and an entry here;
    // without the entry its forwarding goes untested.
    const Case cases[] = {
            {"getHDC", [](PvGrRenderer &r) { (void)r.getHDC(); }},
            {"create", [](PvGrRenderer &r) { (void)r.create(1, 1, nullptr); }},
            {"resize", [](PvGrRenderer &r) { (void)r.resize(1, 1); }},
            {"beginDraw", [](PvGrRenderer &r) { r.beginDraw(nullptr); }},
            {"endDraw", [](PvGrRenderer &r) { r.endDraw(); }},
            {"invalidate", [](PvGrRenderer &r) { (void)r.invalidate(); }},
            {"invalidate rect", [](PvGrRenderer &r) { (void)r.invalidate(KtGsDCRect{}); }},
            {"clear", [](PvGrRenderer &r) { (void)r.clear(); }},
            {"clear rect", [](PvGrRenderer &r) { (void)r.clear(0, 0, 1, 1); }},
            {"pointOut int", [&](PvGrRenderer &r) { (void)r.pointOut(pi); }},
            {"pointOut double", [&](PvGrRenderer &r) { (void)r.pointOut(pd); }},
            {"pointOut 3d", [&](PvGrRenderer &r) { (void)r.pointOut(p3); }},
            {"pointOut pixel", [&](PvGrRenderer &r) { (void)r.pointOut(px); }},
            {"polylineOut int", [&](PvGrRenderer &r) { (void)r.polylineOut(&pi, 1, false); }},
            {"polylineOut double", [&](PvGrRenderer &r) { (void)r.polylineOut(&pd, 1, false); }},
            {"polylineOut 3d", [&](PvGrRenderer &r) { (void)r.polylineOut(&p3, 1, false); }},
            {"polylineOut pixel", [&](PvGrRenderer &r) { (void)r.polylineOut(&px, 1); }},
            {"polygonOut int", [&](PvGrRenderer &r) { (void)r.polygonOut(&pi, 1, false); }},
            {"polygonOut double", [&](PvGrRenderer &r) { (void)r.polygonOut(&pd, 1, false); }},
            {"polygonOut 3d", [&](PvGrRenderer &r) { (void)r.polygonOut(&p3, 1, false); }},
            {"polygonOut pixel", [&](PvGrRenderer &r) { (void)r.polygonOut(&px, 1, false); }},
            {"shellFaceOut 3d",
             [&](PvGrRenderer &r) { (void)r.shellFaceOut(1, 0, &p3, nullptr, nullptr, nullptr); }},
            {"shellFaceOut int",
             [&](PvGrRenderer &r) { (void)r.shellFaceOut(1, 0, &pi, nullptr, nullptr, nullptr); }},
            {"shellFaceOut double",
             [&](PvGrRenderer &r) { (void)r.shellFaceOut(1, 0, &pd, nullptr, nullptr, nullptr); }},
            {"shellFaceOut pixel",
             [&](PvGrRenderer &r) { (void)r.shellFaceOut(1, 0, &px, nullptr, nullptr, nullptr); }},
            {"polybezierOut 3d", [&](PvGrRenderer &r) { (void)r.polybezierOut(&p3, 1); }},
            {"polybezierOut pixel", [&](PvGrRenderer &r) { (void)r.polybezierOut(&px, 1); }},
            {"fillOut", [&](PvGrRenderer &r) { (void)r.fillOut(nullptr, loops, counts, extents); }},
            {"GetExtentForFill",
             [&](PvGrRenderer &r) { r.GetExtentForFill(nullptr, loops, counts, extents, rect); }},
            {"setImageDC", [](PvGrRenderer &r) { (void)r.setImageDC(nullptr); }},
            {"imageout",
             [](PvGrRenderer &r) { (void)r.imageout(nullptr, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0); }},
            {"beginPath", [](PvGrRenderer &r) { (void)r.beginPath(); }},
            {"endPath", [](PvGrRenderer &r) { (void)r.endPath(); }},
            {"fillPath", [](PvGrRenderer &r) { (void)r.fillPath(); }},
            {"strokePath", [](PvGrRenderer &r) { (void)r.strokePath(); }},
            {"strokeAndFillPath", [](PvGrRenderer &r) { (void)r.strokeAndFillPath(); }},
            {"setPen", [](PvGrRenderer &r) { (void)r.setPen(1, 2, 3, 4); }},
            {"setPenWidth", [](PvGrRenderer &r) { EXPECT_EQ(r.setPenWidth(3), 7); }},
            {"setPenColor", [](PvGrRenderer &r) { EXPECT_EQ(r.setPenColor(3), 7u); }},
            {"getPenColor", [](PvGrRenderer &r) { EXPECT_EQ(r.getPenColor(), 7u); }},
            {"setBrush", [](PvGrRenderer &r) { EXPECT_EQ(r.setBrush(3, 0), 7u); }},
            {"getBrushColor", [](PvGrRenderer &r) { EXPECT_EQ(r.getBrushColor(), 7u); }},
            {"setDrawMode", [](PvGrRenderer &r) { EXPECT_EQ(r.setDrawMode(3), 7u); }},
            {"getDrawMode", [](PvGrRenderer &r) { EXPECT_EQ(r.getDrawMode(), 7u); }},
            {"LPtoDP point", [&](PvGrRenderer &r) { r.LPtoDP(point); }},
            {"DPtoLP point", [&](PvGrRenderer &r) { r.DPtoLP(point); }},
            {"pushModelTransform", [&](PvGrRenderer &r) { (void)r.pushModelTransform(matrix); }},
            {"popModelTransform", [](PvGrRenderer &r) { (void)r.popModelTransform(); }},
            {"getModelTransform", [](PvGrRenderer &r) { (void)r.getModelTransform(); }},
            {"setDevice", [&](PvGrRenderer &r) { r.setDevice(&device); }},
            {"useGDI", [](PvGrRenderer &r) { EXPECT_TRUE(r.useGDI(true)); }},
            {"renderDriver", [](PvGrRenderer &r) { EXPECT_EQ(r.renderDriver(), kDecoDriver); }},
            {"setPrintMatrix", [&](PvGrRenderer &r) { r.setPrintMatrix(matrix); }},
            {"getPrintMatrix", [&](PvGrRenderer &r) { r.getPrintMatrix(matrix); }},
            {"setWindowRegion", [&](PvGrRenderer &r) { r.setWindowRegion(region); }},
            {"getWindowRegion", [&](PvGrRenderer &r) { r.getWindowRegion(region); }},
            {"lockWatermarkLayer", [](PvGrRenderer &r) { r.lockWatermarkLayer(); }},
            {"unlockWatermarkLayer", [](PvGrRenderer &r) { r.unlockWatermarkLayer(); }},
            {"changeStat", [&](PvGrRenderer &r) { r.changeStat(&region, mode, gdi, nullptr); }},
            {"setClipRgn", [&](PvGrRenderer &r) { r.setClipRgn(&region); }},
            {"getClipRgn", [&](PvGrRenderer &r) { EXPECT_EQ(r.getClipRgn(&region), 7); }},
            {"textOut",
             [](PvGrRenderer
                        &r) { (void)r.textOut(nullptr, static_cast<PvGsViewImpl *>(nullptr)); }},
            {"LPtoDP region", [&](PvGrRenderer &r) { r.LPtoDP(region); }},
            {"DPtoLP region", [&](PvGrRenderer &r) { r.DPtoLP(region); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each entry, so that the comparison sees only the notes of this one
        // operation.
        inner.calls.clear();
        c.op(decorator);
        // Comparing the whole list demands exactly one note. A call that is swallowed, made twice
        // or sent to another overload fails: polylineOut double arriving as polylineOut int gives
        // a different text.
        EXPECT_EQ(inner.calls, std::vector<std::string>{c.name});
    }

    // The interface's opaque forms reach the same operations.
    inner.calls.clear();
    // The cast to void * selects the opaque overload; passing &region as it is would choose the
    // typed one already covered by the table.
    decorator.setClipRgn(static_cast<void *>(&region));
    decorator.changeStat(static_cast<void *>(&region), mode, gdi, nullptr);
    EXPECT_EQ(inner.calls, (std::vector<std::string>{"setClipRgn", "changeStat"}));

    // The device is the decorated renderer's; the decorator keeps none of its own.
    EXPECT_EQ(decorator.getDevice(), &device);
    EXPECT_EQ(decorator.decorated(), &inner);
}

TEST(PvGrEntitiesRefrshRenderer, InvalidateRunsOnlyTheHelper)
{
    PvDecoRecordingRenderer inner;
    PvDecoCountingHelper helper;
    // The renderer gets both the decorated renderer and the helper, so the test can tell which of
    // the two a call reaches.
    PvGrEntitiesRefrshRenderer renderer(&inner, &helper);
    EXPECT_TRUE(renderer.invalidate());
    helper.answer = false;
    // The result is the helper's own answer and not a fixed true: the same call now fails because
    // the helper does.
    EXPECT_FALSE(renderer.invalidate());
    EXPECT_EQ(helper.refreshes, 2);
    EXPECT_TRUE(inner.calls.empty()); // the decorated invalidate is the helper's to call

    // Everything else still goes through.
    EXPECT_TRUE(renderer.invalidate(KtGsDCRect{}));
    EXPECT_EQ(renderer.renderDriver(), kDecoDriver);
    // Only two notes, since the two plain invalidate calls above left none. The form with a
    // rectangle is a separate overload and is still forwarded.
    EXPECT_EQ(inner.calls, (std::vector<std::string>{"invalidate rect", "renderDriver"}));
    EXPECT_EQ(renderer.helper(), &helper);
}

TEST(PvGrAlphaFillRectRenderer, DrawsNothing)
{
    PvDecoRecordingRenderer inner;
    PvFakeGsDevice device;
    // The device leads to the recorder, so anything painted by way of the device would leave a
    // note.
    device.setRenderer(&inner);
    inner.setDevice(&device);
    // The setDevice call just above left a note of its own; without this the final check for an
    // empty list would fail.
    inner.calls.clear();
    PvFakeGsView view;
    PvGrAlphaFillRectData data;
    // A fresh record refers to model space and has no view, which is the state the hidden renderer
    // below starts from.
    EXPECT_TRUE(data.m_bModelSpace);
    EXPECT_EQ(data.m_pGsView, nullptr);

    // Built without arguments it has neither data nor device, and draw must cope with both being
    // null.
    PvGrAlphaFillRectRenderer empty;
    EXPECT_EQ(empty.data(), nullptr);
    EXPECT_EQ(empty.device(), nullptr);
    empty.draw();

    // The data has no view yet, so this covers the case of a device that is present while the view
    // is missing.
    PvGrAlphaFillRectRenderer hidden(&data, &device);
    hidden.draw();
    // Changes the record that the hidden renderer was also given. The second renderer is built
    // afterwards and gets data with a view.
    data.m_pGsView = &view;
    PvGrAlphaFillRectRenderer shown(&data, &device);
    shown.draw();
    // Called directly as well, so that the result does not depend on draw deciding to skip the
    // rectangle.
    shown.DrawAlphaFillRect(1, 0x00FF00);
    // One check at the end covers all the calls above, because the notes have not been cleared
    // since the set-up.
    EXPECT_TRUE(inner.calls.empty());
}

} // namespace
