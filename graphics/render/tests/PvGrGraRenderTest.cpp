// Gradient names, colour computers, raster codes and whole fills through the Qt renderer.

#include "PvGrGraRender.h"

#include "KtCmColor.h"
#include "PvGrQtRenderTestSupport.h"
#include "PvGsTestFakes.h"
#include "PvTagFillOutInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace PVGRGRARENDER;

namespace {

// Red is in the lowest byte here, while the expected pixels below are written with alpha first and
// blue lowest. The same red reads 0xFFFF0000 as a pixel.
const unsigned int kRed = 0x000000FF;
const unsigned int kBlue = 0x00FF0000;

// The pixel a computer writes for (u, v).
std::uint32_t computed(const CGraClrComputer &c, double u, double v)
{
    // A bitmap of one pixel is enough, since the computer takes u and v directly and the pixel
    // position only says where to write.
    PvGrDibData dib;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    // Allocates the pixel storage and returns 0 on success, so it has to come before
    // ComputeGraClr.
    EXPECT_EQ(dib.makeBitmap(dc, bitmap, 1, 1, nullptr), 0);
    c.ComputeGraClr(u, v, dib, 0, 0);
    return dib.pixel(0, 0);
}

} // namespace

TEST(PvGrGraRender, NamesAndCodes)
{
    // A writable array, not a literal pointer, because StringToGraType turns the name to upper
    // case in place. The comparison below depends on that side effect.
    wchar_t lower[] = L"invlinear";
    EXPECT_EQ(StringToGraType(lower), INVLINEAR);
    EXPECT_EQ(std::wcscmp(lower, L"INVLINEAR"), 0);
    wchar_t other[] = L"RADIAL";
    EXPECT_EQ(StringToGraType(other), UNKNOWN);
    EXPECT_STREQ(GraTypeToString(INVCURVED), "INVCURVED");
    // An unknown type has no name and, on the next line, no computer. Both give null, which
    // callers have to check for.
    EXPECT_EQ(GraTypeToString(UNKNOWN), nullptr);
    EXPECT_EQ(GetGraClrComputer(UNKNOWN, kRed, kBlue, 1, 1, false), nullptr);
    EXPECT_EQ(GetPixOpCode(1, 1), 0x660046u);
    EXPECT_EQ(GetPixOpCode(1, 0), 0xC000CAu);
    EXPECT_EQ(GetPixOpCode(0, 0), 0xCC0020u);
}

// The linear blend runs from the first colour at u = -a to the second at u = +a and stays at the
// end colour beyond. The sphere and the cylinder have the second colour in the middle and reach
// the first at the edge.
TEST(PvGrGraRender, ComputersBlendTheirColours)
{
    struct Case
    {
        const char *name;
        GRATYPE type;
        bool shifted;
        double a, b, u, v;
        std::uint32_t expected;
    };

    const Case cases[] = {
            {"linear at -a", LINEAR, false, 2, 1, -2, 0, 0xFFFF0000u},
            {"linear at +a", LINEAR, false, 2, 1, 2, 0, 0xFF0000FFu},
            {"linear at the centre", LINEAR, false, 2, 1, 0, 0, 0xFF7F007Fu},
            {"inverse linear at -a", INVLINEAR, false, 2, 1, -2, 0, 0xFF0000FFu},
            {"shifted linear is linear", LINEAR, true, 2, 1, -2, 0, 0xFFFF0000u},
            {"linear saturates beyond +a", LINEAR, false, 2, 1, 3, 0, 0xFF0000FFu},
            {"sphere centre", SPHERICAL, false, 2, 1, 0, 0, 0xFF0000FFu},
            {"sphere at the radius", SPHERICAL, false, 2, 1, 2, 0, 0xFFFF0000u},
            {"sphere outside", SPHERICAL, false, 2, 1, 0, 3, 0xFFFF0000u},
            {"cylinder centre line", CYLINDER, false, 2, 1, 0, 0, 0xFF0000FFu},
            {"cylinder edge", CYLINDER, false, 2, 1, 2, 0, 0xFFFF0000u},
            {"curved outside", CURVED, false, 2, 1, 0, 2, 0xFFFF0000u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The factory returns an owning pointer, so it goes straight into a unique_ptr.
        std::unique_ptr<CGraClrComputer> computer(
                GetGraClrComputer(c.type, kRed, kBlue, c.a, c.b, c.shifted));
        ASSERT_TRUE(computer);
        // At the centre both channels are 0x7F: half of 255 is 127.5, and the fraction is dropped.
        EXPECT_EQ(computed(*computer, c.u, c.v), c.expected);
    }
    std::unique_ptr<CGraClrComputer> sphere(GetGraClrComputer(SPHERICAL, kRed, kBlue, 2, 1, false));
    // The square of the radius 2 at which the sphere cases above reach the edge colour.
    EXPECT_DOUBLE_EQ(sphere->k1, 4.0);
    std::unique_ptr<CGraClrComputer> hemi(
            GetGraClrComputer(HEMISPHERICAL, kRed, kBlue, 2, 1.5, false));
    // Set although false was passed in: this type turns the shift on itself.
    EXPECT_TRUE(hemi->shifted);
    // Doubling b gives 3, which is larger than a = 2, and 3 squared is 9.
    EXPECT_DOUBLE_EQ(hemi->k1, 9.0); // 2b > a
}

// The converter maps device pixels to coordinates about the centre of the rectangle, the computer
// turns those into colours, and Render runs over the pixels and fills a bitmap of the rectangle's
// size.
TEST(PvGrGraRender, RenderComputesTheRectangleInDevicePixels)
{
    const CRect rect = {10, 20, 30, 24};
    // Render works on a copy, so the rectangle the converter was built from stays as it was.
    CRect r = rect;
    CStdPix2RegularConverter converter(rect, 0.0);
    EXPECT_DOUBLE_EQ(converter.GetXMax(), 10.0);
    // Taking a and b from the converter makes the blend end exactly at the rectangle's edges.
    std::unique_ptr<CGraClrComputer> linear(GetGraClrComputer(
            LINEAR, kRed, kBlue, converter.GetXMax(), converter.GetYMax(), false));
    PvGrGraRender render;
    bool cacheable = false;
    ASSERT_TRUE(render.Render(r, &converter, linear.get(), nullptr, cacheable));
    EXPECT_TRUE(cacheable);
    EXPECT_EQ(render.width(), 20);
    EXPECT_EQ(render.height(), 4);
    // Hands the bitmap over to the caller, who then has to free it.
    std::unique_ptr<PvGrDibData> dib(render.takeDib());
    // Bitmap positions start at the rectangle's corner: pixel 0 is device x = 10, and 10 - 20
    // gives u = -10.
    EXPECT_EQ(dib->pixel(0, 0), 0xFFFF0000u);  // x = 10, u = -a
    EXPECT_EQ(dib->pixel(10, 2), 0xFF7F007Fu); // x = 20, the centre

    // Equal colours and empty rectangles give no image.
    std::unique_ptr<CGraClrComputer> flat(GetGraClrComputer(LINEAR, kRed, kRed, 10, 2, false));
    // There is nothing to blend between equal colours, so the caller gets null and no bitmap.
    EXPECT_EQ(render.Render(r, &converter, flat.get(), nullptr, cacheable), nullptr);
    CRect empty = {5, 5, 5, 9};
    EXPECT_EQ(render.Render(empty, &converter, linear.get(), nullptr, cacheable), nullptr);
}

namespace {

// A 100 × 100 renderer with a view whose matrices are all the identity, and one square fill.
struct FillFixture
{
    FillFixture() : renderer(100, 100)
    {
        pvGrEnsureQtApp();
        device.setSize(100, 100);
        device.setRenderer(&renderer);
        // Red is in the lowest byte, so this appears as pixel 0xFF996633 in the erase test.
        device.setBackgroundColor(0x00336699);
        renderer.setDevice(&device);
        view.setDevice(&device);
        view.setViewport(0, 0, 100, 100);
        view.setField(100, 100);
        // Comes last because beginDraw takes the matrices from the view, which has to be set up by
        // then.
        renderer.beginDraw(&view);
    }

    // Runs while the device, view and renderer members all still exist, so drawing ends before any
    // of them is destroyed.
    ~FillFixture() { renderer.endDraw(); }

    // A gradient (or, with a null name, solid) fill of the square (x0, y0)-(x1, y1).
    void fill(const wchar_t *name, double x0, double y0, double x1, double y1, int shift = 0)
    {
        // The first point is repeated to close the loop, hence five points. The loop list holds
        // only a pointer to this array, so the array has to live until fillOut returns.
        KtGePoint3d loop[5] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
        PvVector<KtGePoint3d *> loops;
        loops.push_back(loop);
        PvVector<int> counts;
        counts.push_back(5);
        KtGeExtents3d extents(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0));
        PvTagFillOutInfo info;
        info.view = &view;
        info.shift = shift;
        // With a null name the info keeps its default kind and the fill uses the renderer's brush.
        if (name) {
            info.kind = PvTagFillOutInfo::kGradient;
            info.setGradientName(name);
            KtCmColor colors[2];
            (void)colors[0].setRGB(255, 0, 0);
            (void)colors[1].setRGB(0, 0, 255);
            info.setColors(colors, 2);
        }
        EXPECT_TRUE(renderer.fillOut(&info, loops, counts, extents));
        // The info must not keep a pointer to a matrix once the fill is over.
        EXPECT_EQ(info.modelToDevice, nullptr);
    }

    PvFakeGsDevice device;
    PvFakeGsView view;
    // Declared last and so destroyed first, while the device and the view it points to still
    // exist.
    PvGrImageQtRenderer renderer;
};

} // namespace

TEST(PvGrGraRender, LinearFillPaintsRedToBlueInsideItsLoop)
{
    FillFixture f;
    f.fill(L"LINEAR", 10, 10, 50, 50);
    // Halfway between 10 and 50, so half of each colour.
    EXPECT_EQ(f.renderer.image.pixel(30, 30), 0xFF7F007Fu);
    // Two of the 40 pixels in, a twentieth of the way: red is near 242 and blue near 12. The
    // bounds leave room for a pixel's offset.
    const QRgb nearLeft = f.renderer.image.pixel(12, 30);
    EXPECT_GT(qRed(nearLeft), 230);
    EXPECT_LT(qBlue(nearLeft), 25);
    const QRgb nearRight = f.renderer.image.pixel(48, 30);
    EXPECT_GT(qBlue(nearRight), 230);
    EXPECT_EQ(f.renderer.image.pixel(70, 30), 0xFF000000u); // outside the loop: untouched
    // The cache is static and shared by all renderers, so an entry left here would reach other
    // tests as well.
    EXPECT_TRUE(PvGrGraRender::m_sCacheDataSet.empty());
}

TEST(PvGrGraRender, UnknownAndShiftedLinearFallBackToLinear)
{
    // Separate fixtures give each variant a fresh image, so whole images can be compared.
    FillFixture linear, unknown, shifted;
    linear.fill(L"LINEAR", 10, 10, 50, 50);
    unknown.fill(L"NOSUCHGRADIENT", 10, 10, 50, 50);
    // Covers the lower-case spelling together with the shift, which has no effect on a linear
    // gradient.
    shifted.fill(L"linear", 10, 10, 50, 50, 1);
    EXPECT_EQ(unknown.renderer.image, linear.renderer.image);
    EXPECT_EQ(shifted.renderer.image, linear.renderer.image);
    // Three blank images would be equal too; this shows that something was painted.
    EXPECT_NE(unknown.renderer.image.pixel(30, 30), 0xFF000000u);
}

TEST(PvGrGraRender, FillFarLargerThanTheDeviceComputesOnlyTheVisiblePart)
{
    // Unclipped, the image would be 2e8 pixels square; only the device's 100 × 100 are made.
    FillFixture f;
    f.fill(L"LINEAR", -1e8, -1e8, 1e8, 1e8);
    EXPECT_EQ(f.renderer.image.pixel(50, 50), 0xFF7F007Fu);
    // The gradient is centred on x = 0, and 50 pixels are only 0.00000025 of its width. That is
    // far below one colour step, so both pixels have the middle colour.
    EXPECT_EQ(f.renderer.image.pixel(0, 0), 0xFF7F007Fu);
}

TEST(PvGrGraRender, SolidFillAndErase)
{
    FillFixture solid;
    // Set after beginDraw, which the fixture's constructor has already called.
    solid.renderer.setBrush(0x0000FF00, 0); // green
    solid.fill(nullptr, 10, 10, 50, 50);
    EXPECT_EQ(solid.renderer.image.pixel(30, 30), 0xFF00FF00u);
    EXPECT_EQ(solid.renderer.image.pixel(70, 30), 0xFF000000u);

    // Erase draws the background rectangle, grown by 2 pixels, and nothing else.
    FillFixture erase;
    // With this mode the gradient settings are ignored and the fill becomes an erase.
    erase.renderer.setDrawMode(PvGrQtPainterRenderer::kOpaqueText);
    erase.fill(L"LINEAR", 10, 10, 50, 50);
    EXPECT_EQ(erase.renderer.image.pixel(30, 30), 0xFF996633u);
    // 10 - 2 = 8 is just inside the grown rectangle, while 6 on the next line is outside it.
    EXPECT_EQ(erase.renderer.image.pixel(8, 8), 0xFF996633u);
    EXPECT_EQ(erase.renderer.image.pixel(6, 6), 0xFF000000u);
}
