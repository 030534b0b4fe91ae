// Drawing of raster images through a recording viewport draw (frame edges, the picture's
// hand-over, a missing file's name) and the scan lines the display asks for afterwards, with a
// stub host for RTDISPLAY, real-time pan or zoom, printing and the user-break query.

#include "KtDbRasterImage.h"
#include "KtDbRasterImageImp.h"
#include "KtDbRasterVariables.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix2d.h"
#include "KtGeMatrix3d.h"
#include "KtGiBaseVectorizer.h"
#include "KtGiContext.h"
#include "KtGiScanLines.h"
#include "KtGiTextStyle.h"
#include "PvDbTestHost.h"
#include "PvRasterGdalSupport.h"
#include "PvRasterTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The picture is twice as wide as it is high, like the 200 × 100 frame that addImage makes by
// default, so one pixel covers two drawing units both ways. Expected values below such as 400
// bytes a row or the highest column 99 follow from these two numbers.
constexpr int kDrawWidth = 100;
constexpr int kDrawHeight = 50;

/// A view whose model-to-eye transform and perspective a test sets.
class DrawTestViewport : public KtGiDummyViewport
{
public:
    // The viewport draw reads the view through this override. A test changes modelToEye before
    // drawing to shift the frame or to turn it edge on.
    void getModelToEyeTransform(KtGeMatrix3d &transform) const override { transform = modelToEye; }

    bool isPerspective() const override { return perspective; }

    KtGeMatrix3d modelToEye;
    bool perspective = false;
};

/// What rasterImageDc was handed.
struct DrawTestImage
{
    // rasterImageDc fills these members by position from one braced list, so their order has to
    // follow that list. Two neighbours of the same type, such as width and height, could be
    // swapped without a compile error.
    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d v;
    KtGeMatrix2d pixelToDc;
    KtDbObjectId entity;
    int org = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    short depth = 0;
    bool transparency = false;
    int source = -1;
    KtGeVector3d unrotatedOrigin;
    int unrotatedOrg = 0;
    KtGeMatrix2d unrotatedPixelToDc;
    std::uint32_t fullWidth = 0;
    std::uint32_t fullHeight = 0;
    std::int32_t marker = -1;
};

/// A viewport draw that records, in order, the polylines with their selection markers, the
/// picture's hand-over and styled texts, and draws nothing.
class DrawTestRecorder : public KtGiBaseVectorizer
{
public:
    // The context ties the recorder to a drawing. The frame setting does not come this way: the
    // "no raster variables" case keeps this database and still loses its frame once the host has
    // no working database.
    explicit DrawTestRecorder(KtDbDatabase *db)
    {
        auto *context = new KtGiContextBase;
        context->setDatabase(db);
        setContext(context);
    }

    // Setting aborted plays a user who interrupts the regeneration: worldDraw then answers true
    // and _viewportDrawVerify answers false, so nothing is recorded.
    bool regenAbort() const override { return aborted; }

    bool isDragging() const override { return dragging; }

    KtGiViewport &viewport() const override { return view; }

    // Two markers are kept apart here. The event name takes the selection marker from the current
    // attributes, which gives "edge1" to "edge4", while lineMarkers takes the argument, which the
    // frame leaves at -1.
    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *normal,
                  std::int64_t marker) const override
    {
        // The refresh has to come before currentAttributes() is read, so that the marker in the
        // event name is the one set for this edge.
        refreshCurrentAttributes();
        events.push_back("edge" + std::to_string(currentAttributes().selectionMarker()));
        // The points are copied, since the caller's array need not outlive the call.
        lines.emplace_back(points, points + count);
        lineHadNormal.push_back(normal != nullptr);
        lineMarkers.push_back(marker);
        return false;
    }

    // The arguments are stored unchanged for the tests to compare. The true returned here does not
    // keep the frame from following: with the frame above the picture, four edges are still
    // recorded after "image".
    bool rasterImageDc(const KtGePoint3d &origin, const KtGeVector3d &u, const KtGeVector3d &v,
                       const KtGeMatrix2d &pixelToDc, KtDbObjectId entity, KtGiImageOrg imageOrg,
                       std::uint32_t width, std::uint32_t height, short depth, bool transparency,
                       ImageSource source, const KtGeVector3d &unrotatedOrigin,
                       KtGiImageOrg unrotatedOrg, const KtGeMatrix2d &unrotatedPixelToDc,
                       std::uint32_t fullWidth, std::uint32_t fullHeight) const override
    {
        refreshCurrentAttributes();
        events.push_back("image");
        images.push_back({origin, u, v, pixelToDc, entity, int(imageOrg), width, height, depth,
                          transparency, int(source), unrotatedOrigin, int(unrotatedOrg),
                          unrotatedPixelToDc, fullWidth, fullHeight,
                          currentAttributes().selectionMarker()});
        return true;
    }

    bool text(const KtGePoint3d &position, const KtGeVector3d &normal,
              const KtGeVector3d &direction, const wchar_t *message, int length, bool raw,
              const KtGiTextStyle &style) const override
    {
        events.push_back("text");
        // A null message is stored as an empty string, because building a std::wstring from a null
        // pointer is undefined. The length stays as passed, so a test can see the -1 that stands
        // for the whole string.
        texts.push_back({position, normal, direction, message ? message : L"", length, raw, style});
        return true;
    }

    struct Text
    {
        KtGePoint3d position;
        KtGeVector3d normal;
        KtGeVector3d direction;
        std::wstring message;
        int length;
        bool raw;
        KtGiTextStyle style;
    };

    bool aborted = false;
    bool dragging = false;
    // The drawing callbacks are const, so whatever they fill or hand out by non-const reference
    // has to be mutable.
    mutable DrawTestViewport view;
    // One list for edges, pictures and texts together, since the order between the kinds is what
    // the frame tests check. The vectors below hold the details by kind; lines, lineHadNormal and
    // lineMarkers share one index.
    mutable std::vector<std::string> events;
    mutable std::vector<std::vector<KtGePoint3d>> lines;
    mutable std::vector<bool> lineHadNormal;
    mutable std::vector<std::int64_t> lineMarkers;
    mutable std::vector<DrawTestImage> images;
    mutable std::vector<Text> texts;
};

/// Internal services that answer RTDISPLAY, a real-time pan or zoom and printing as set.
class DrawTestInternalServices : public PvDbTestInternalServices
{
public:
    // Answers for RTDISPLAY alone. Another name, a null name, a null value or readsRtDisplay
    // turned off gives the error code -5001 and leaves the value untouched. The null test on the
    // name stands before wcscmp, which may not be given a null pointer.
    int ktedGetSystemVar(const wchar_t *name, resbuf *value) override
    {
        if (!readsRtDisplay || !name || std::wcscmp(name, L"RTDISPLAY") != 0 || !value)
            return -5001;
        value->restype = RB_SHORT;
        value->resval.rint = rtDisplay;
        return 5100;
    }

    bool pvCurPanOrZoom() override { return panOrZoom; }

    bool wasPrintGenerated() override { return printing; }

    // Kept apart from rtDisplay so that a test can tell a variable that cannot be read from one
    // that reads zero.
    bool readsRtDisplay = true;
    short rtDisplay = 1;
    bool panOrZoom = false;
    bool printing = false;
};

/// The stub host with those internal services and the drawing as the working database.
class DrawTestHost : public PvRasterStubHost
{
public:
    // With withInternal off the host has no internal services at all, which is the last case of
    // the RTDISPLAY test.
    TavoInternalServices *tavoInternalServices() override
    {
        return withInternal ? &internal : nullptr;
    }

    DrawTestInternalServices internal;
    bool withInternal = true;
};

/// A definition that answers as a test says and keeps what makeScanLines was handed.
class DrawTestDef : public KtDbRasterImageDef
{
public:
    // Records the call before deciding on the answer, so a call that returns null is counted and
    // its arguments can still be examined.
    KtGiSentScanLines *makeScanLines(const KtGiRequestScanLines *request,
                                     const KtGeMatrix2d &pixelToScreen,
                                     KtArray<KtGePoint2d> *activeClipBndy, bool draftQuality,
                                     bool isTransparent, double brightness, double contrast,
                                     double fade) override
    {
        ++calls;
        // This copies the pointers inside the request, not what they point to. After the call
        // asked.m_polygonPoints is good for a comparison with null or with another address, not
        // for reading points.
        asked = *request;
        // The points are copied while the request is still alive. The counts of the polygons add
        // up to the number of points, and a point takes two integers: one polygon of 4 points
        // gives 8 values. Without a polygon the vector keeps the points of an earlier call, so
        // look at asked.m_polygonPoints first.
        if (request->m_polygonPoints) {
            std::size_t total = 0;
            for (std::uint32_t i = 0; i < request->m_polygonCount; ++i)
                total += request->m_polygonCounts[i];
            askedPolygonPoints.assign(request->m_polygonPoints,
                                      request->m_polygonPoints + 2 * total);
        }
        matrix = pixelToScreen;
        hadPolygon = activeClipBndy != nullptr;
        // Emptied first, so that a call without a clip boundary does not leave the previous call's
        // polygon behind.
        polygon.setLogicalLength(0);
        if (activeClipBndy)
            polygon = *activeClipBndy;
        fast = draftQuality;
        transparent = isTransparent;
        adjustments[0] = brightness;
        adjustments[1] = contrast;
        adjustments[2] = fade;
        if (!answers)
            return nullptr;
        // A successful reply without pixels: the tests that use this definition look at the
        // request and the reply's flags, not at colours.
        auto *reply = new KtGiSentScanLines;
        reply->m_status = 0;
        return reply;
    }

    // When this answers false the image builds its failure reply without calling makeScanLines, as
    // the last test shows by the unchanged call count.
    bool isLoaded() const override { return loaded; }

    // The size is fixed and needs no file, so an image on this definition is 100 × 50 pixels,
    // matching drawWholeRequest.
    KtGeVector2d size() const override { return KtGeVector2d(kDrawWidth, kDrawHeight); }

    bool loaded = true;
    bool answers = true;
    int calls = 0;
    KtGiRequestScanLines asked;
    std::vector<std::int32_t> askedPolygonPoints;
    KtGeMatrix2d matrix;
    bool hadPolygon = false;
    KtArray<KtGePoint2d> polygon{0, 8};
    bool fast = false;
    bool transparent = false;
    double adjustments[3] = {0, 0, 0};
};

// Owns a reply together with its pixels. The pixel buffer comes from malloc and is not released by
// deleting the reply, so it goes first and through free, which accepts null. It follows that a
// reply must not carry a pointer to a buffer the caller owns, such as the vector in the GTiff
// test.
struct DrawReplyDeleter
{
    void operator()(KtGiSentScanLines *reply) const
    {
        if (reply)
            std::free(reply->m_pPixelBuffer);
        delete reply;
    }
};

using DrawReply = std::unique_ptr<KtGiSentScanLines, DrawReplyDeleter>;

// Finds the pixel by the reply's own row size, so padded rows would work too. With 400 bytes a
// row, column 37 of row 49 starts at 49 * 400 + 37 * 4 = 19748. The copy through memcpy avoids any
// alignment demand on the byte buffer. Nothing checks the range or a null buffer: callers first
// assert that there is one.
std::uint32_t drawPixelAt(const KtGiSentScanLines &reply, long column, long row)
{
    std::uint32_t value = 0;
    std::memcpy(&value, reply.m_pPixelBuffer + row * long(reply.m_rowSize) + column * 4, 4);
    return value;
}

/// The request a display makes for the whole of an unrotated picture drawn one device pixel per
/// picture pixel, rows top down.
KtGiRequestScanLines drawWholeRequest(std::int16_t mode = 1)
{
    // Pixel limits are inclusive and device corners are not: the last column is 99 while the
    // right-hand corner lies at 100. The upper-left corner stays at its default of (0, 0), so
    // device y grows downwards to 50 at the bottom. The tests use mode 1 for the screen and mode 0
    // for off screen.
    KtGiRequestScanLines request;
    request.m_pixelMaxX = kDrawWidth - 1;
    request.m_pixelMaxY = kDrawHeight - 1;
    request.m_upperRight.set(kDrawWidth - 1, kDrawHeight - 1);
    request.m_imageOrg = 3;
    request.m_imageOrient = 4;
    request.m_bitsPerPixel = 32;
    request.m_scanLineMode = mode;
    request.m_lowerLeftDc[1] = kDrawHeight;
    request.m_lowerRightDc[0] = kDrawWidth;
    request.m_lowerRightDc[1] = kDrawHeight;
    return request;
}

// SetUp writes a picture with known pixels, loads it into a definition and places one image of it.
// A test then either draws that image into a recorder, through draw(), or asks it for pixels,
// through scan(). The host's settings decide about printing, pan or zoom, RTDISPLAY and the
// working database on the way.
class KtDbRasterImageDrawTest : public ::testing::Test
{
protected:
    // The drawing below is built with the fixture, so the classes must be registered first.
    static void SetUpTestSuite() { pvEntityStartRuntime(); }

    void SetUp() override
    {
        pvEntityStartRuntime();
        ASSERT_TRUE(m_temp.isValid());
        // The raster variables are found through the working database, so the frame setting would
        // have no effect without this line.
        m_host.setWorkingDatabase(&m_db);
        const std::string path = m_temp.path("known.png");
        ASSERT_TRUE(pvRasterWriteKnownPng(path, kDrawWidth, kDrawHeight));
        m_defId = pvRasterAddDefinition(m_db, L"known", pvUtf8ToWide(path.c_str()).c_str());
        ASSERT_FALSE(m_defId.isNull());
        {
            // The inner block ends the write-open of the definition before an image refers to it.
            // The load has to succeed here: a definition that is not loaded draws its file name
            // instead of the picture and answers scan-line requests with a failure.
            PvRasterOpen<KtDbRasterImageDef> def(m_defId, KtDb::kForWrite);
            ASSERT_NE(def.get(), nullptr);
            ASSERT_EQ(def->load(), Tavo::eOk);
        }
        // 200 × 100 units at (10, 20): two units a pixel.
        m_imageId = addImage(m_defId);
        ASSERT_FALSE(m_imageId.isNull());
    }

    // The members are destroyed after TearDown, the drawing before the host, so the host would
    // otherwise be left pointing at a drawing that is gone.
    void TearDown() override { m_host.setWorkingDatabase(nullptr); }

    // The vectors u and v are the whole edges of the frame, not the step of one pixel, so the
    // frame's size does not depend on the picture's. The setters' results are dropped, and a
    // failure to add the image shows as a null id.
    KtDbObjectId addImage(KtDbObjectId def, const KtGePoint3d &origin = KtGePoint3d(10, 20, 0),
                          const KtGeVector3d &u = KtGeVector3d(200, 0, 0),
                          const KtGeVector3d &v = KtGeVector3d(0, 100, 0))
    {
        auto *image = new KtDbRasterImage;
        (void)image->setImageDefId(def);
        (void)image->setOrientation(origin, u, v);
        return pvRasterAddToModelSpace(m_db, image);
    }

    // Writes the setting into the fixture's drawing, whichever database is the working one at the
    // moment. The variables are closed again before returning, so that the drawing code can open
    // them. A failed ASSERT leaves this helper only, and the calling test runs on.
    void setFrame(KtDbRasterVariables::FrameSettings setting)
    {
        KtDbRasterVariables *vars =
                KtDbRasterVariables::openRasterVariables(KtDb::kForWrite, &m_db);
        ASSERT_NE(vars, nullptr);
        EXPECT_EQ(vars->setImageFrame(setting), Tavo::eOk);
        (void)vars->close();
    }

    /// worldDraw and, when it asks for it, viewportDraw of the image.
    void draw(KtDbObjectId id, DrawTestRecorder &recorder)
    {
        // A true from worldDraw means that the image is finished; false asks for the viewport
        // call. Calling viewportDraw regardless would hide a wrong answer from worldDraw.
        PvRasterOpen<KtDbRasterImage> image(id, KtDb::kForRead);
        ASSERT_NE(image.get(), nullptr);
        if (!image->worldDraw(&recorder))
            image->viewportDraw(&recorder);
    }

    // The caller owns the reply, and DrawReply frees it with its pixels. An image that cannot be
    // opened gives an empty pointer, which is why the tests assert the reply before they read from
    // it.
    DrawReply scan(KtDbObjectId id, const KtGiRequestScanLines &request)
    {
        PvRasterOpen<KtDbRasterImage> image(id, KtDb::kForRead);
        if (!image.get())
            return DrawReply();
        return DrawReply(image->getScanLines(request));
    }

    /// A recording definition in the image dictionary; the drawing owns it.
    DrawTestDef *addRecordingDef(KtDbObjectId &id)
    {
        // createImageDictionary hands back the existing dictionary if there is one. SetUp has
        // already put a definition into this drawing, so the new entry joins that one under its
        // own key.
        KtDbObjectId dictId;
        if (KtDbRasterImageDef::createImageDictionary(&m_db, dictId) != Tavo::eOk)
            return nullptr;
        PvRasterOpen<KtDbDictionary> dict(dictId, KtDb::kForWrite);
        auto *def = new DrawTestDef;
        // Until setAt succeeds the definition belongs to no drawing, so it is deleted here on
        // failure. Afterwards the drawing owns it and deleting it would be wrong.
        if (!dict.get() || dict->setAt(L"recording", def, id) != Tavo::eOk) {
            delete def;
            return nullptr;
        }
        (void)def->close();
        // The definition is closed by now, so an image can open it. The bare pointer stays usable
        // for as long as the drawing lives, and the tests use it to read what was recorded and to
        // change the answers.
        return def;
    }

    // Reaches the implementation object for calls that the public class does not offer. The cast
    // is unchecked, so the image has to be a non-null, open raster image.
    static RasterImageImp *imp(KtDbRasterImage *image)
    {
        return static_cast<RasterImageImp *>(KtDbSystemInternals::getImpObject(image));
    }

    // The order of these members matters. They are destroyed from the bottom up, so the drawing
    // with its loaded pictures goes first, while the host and the image libraries are still there.
    PvStandInRasterLibraries m_libraries;
    DrawTestHost m_host;
    PvTempDir m_temp{"pvrasterdraw"};
    KtDbDatabase m_db{true, true};
    KtDbObjectId m_defId;
    KtDbObjectId m_imageId;
};

// The names that polyline() builds from the selection markers, which count the edges of a frame
// from 1.
const std::vector<std::string> kFourEdges = {"edge1", "edge2", "edge3", "edge4"};

// The first list is taken by value, so joining leaves shared constants such as kFourEdges
// unchanged.
std::vector<std::string> drawJoin(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// An image without a definition claims to be finished after worldDraw and draws nothing even if
// viewportDraw is called all the same. With a definition worldDraw answers false, until the
// regeneration is aborted.
TEST_F(KtDbRasterImageDrawTest, WorldDrawAsksForTheViewportOnlyWithADefinition)
{
    auto *bare = new KtDbRasterImage;
    const KtDbObjectId bareId = pvRasterAddToModelSpace(m_db, bare);
    {
        PvRasterOpen<KtDbRasterImage> image(bareId, KtDb::kForRead);
        DrawTestRecorder recorder(&m_db);
        EXPECT_TRUE(image->worldDraw(&recorder));
        image->viewportDraw(&recorder);
        EXPECT_TRUE(recorder.events.empty());
    }
    PvRasterOpen<KtDbRasterImage> image(m_imageId, KtDb::kForRead);
    DrawTestRecorder recorder(&m_db);
    EXPECT_FALSE(image->worldDraw(&recorder));
    EXPECT_TRUE(imp(image.get())->_viewportDrawVerify(&recorder));
    recorder.aborted = true;
    EXPECT_TRUE(image->worldDraw(&recorder));
    EXPECT_FALSE(imp(image.get())->_viewportDrawVerify(&recorder));
    image->viewportDraw(&recorder);
    EXPECT_TRUE(recorder.events.empty());
}

// The frame settings place the four edges before or after the picture, or leave them out.
TEST_F(KtDbRasterImageDrawTest, FrameSettingsOrderTheFrameAndThePicture)
{
    using Frame = KtDbRasterVariables::FrameSettings;

    // The last flag takes the working database away, and with it the raster variables: even the
    // setting "above" then gives no frame. Dragging wins over both, as the last case gets its four
    // edges with the frame off and no working database.
    struct Case
    {
        const char *name;
        Frame setting;
        bool printing;
        bool dragging;
        bool withWorkingDatabase;
        std::vector<std::string> events;
    };

    const std::vector<Case> cases = {
            {"below", KtDbRasterVariables::kImageFrameBelow, false, false, true,
             drawJoin(kFourEdges, {"image"})},
            {"above", KtDbRasterVariables::kImageFrameAbove, false, false, true,
             drawJoin({"image"}, kFourEdges)},
            {"off", KtDbRasterVariables::kImageFrameOff, false, false, true, {"image"}},
            {"no plot, on screen", KtDbRasterVariables::kImageFrameOnNoPlot, false, false, true,
             drawJoin({"image"}, kFourEdges)},
            {"no plot, printing",
             KtDbRasterVariables::kImageFrameOnNoPlot,
             true,
             false,
             true,
             {"image"}},
            {"no raster variables",
             KtDbRasterVariables::kImageFrameAbove,
             false,
             false,
             false,
             {"image"}},
            // A dragged image shows its frame only, whatever the drawing says.
            {"dragged", KtDbRasterVariables::kImageFrameOff, false, true, false, kFourEdges},
    };
    for (const Case &c : cases) {
        setFrame(c.setting);
        m_host.internal.printing = c.printing;
        m_host.setWorkingDatabase(c.withWorkingDatabase ? &m_db : nullptr);
        DrawTestRecorder recorder(&m_db);
        recorder.dragging = c.dragging;
        draw(m_imageId, recorder);
        EXPECT_EQ(recorder.events, c.events) << c.name;
    }
    // The last case left the host without a working database, and the edges checked next need one.
    m_host.setWorkingDatabase(&m_db);
    m_host.internal.printing = false;

    // The edges run origin, lower right, upper right, upper left, as two-point polylines
    // without normal or marker of their own.
    setFrame(KtDbRasterVariables::kImageFrameAbove);
    DrawTestRecorder recorder(&m_db);
    draw(m_imageId, recorder);
    ASSERT_EQ(recorder.lines.size(), 4u);
    // The first corner is repeated at the end, so edge i runs from corners[i] to corners[i + 1]
    // without wrapping. Origin (10, 20) plus u (200, 0) gives (210, 20), and adding v (0, 100)
    // gives (210, 120).
    const KtGePoint3d corners[5] = {
            {10, 20, 0}, {210, 20, 0}, {210, 120, 0}, {10, 120, 0}, {10, 20, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_EQ(recorder.lines[i].size(), 2u);
        EXPECT_TRUE(recorder.lines[i][0].isEqualTo(corners[i])) << i;
        EXPECT_TRUE(recorder.lines[i][1].isEqualTo(corners[i + 1])) << i;
        EXPECT_FALSE(recorder.lineHadNormal[i]);
        EXPECT_EQ(recorder.lineMarkers[i], -1);
    }
    // A clipped pentagon has five edges, a boundary of three vertices one.
    PvRasterOpen<KtDbRasterImage> image(m_imageId, KtDb::kForRead);
    KtArray<KtGePoint3d> vertices(0, 8);
    // The points (0, 0), (1, 1), (2, 4) up to (5, 25) lie on a parabola, so no two coincide and no
    // three share a line. Six vertices give five edges, one fewer than there are vertices.
    for (int i = 0; i < 6; ++i)
        vertices.append(KtGePoint3d(i, i * i, 0));
    DrawTestRecorder pentagon(&m_db);
    imp(image.get())->drawFrame(&pentagon, vertices);
    EXPECT_EQ(pentagon.events,
              (std::vector<std::string>{"edge1", "edge2", "edge3", "edge4", "edge5"}));
    // Keeps (0, 0), (1, 1) and (2, 4). One fewer than the vertices would be two edges here, but
    // drawFrame treats three vertices as a special case and draws a single edge.
    vertices.setLogicalLength(3);
    DrawTestRecorder three(&m_db);
    imp(image.get())->drawFrame(&three, vertices);
    EXPECT_EQ(three.events, (std::vector<std::string>{"edge1"}));
}

// Integer pixel coordinates are pixel centres, so the picture reaches from -0.5 to 99.5 across and
// from -0.5 to 49.5 down. With two units a pixel and rows running downwards, a pixel (x, y) goes
// to (2 * (x + 0.5), 100 - 2 * (y + 0.5)).
TEST_F(KtDbRasterImageDrawTest, ThePictureIsHandedOverInEyeCoordinates)
{
    setFrame(KtDbRasterVariables::kImageFrameOff);
    DrawTestRecorder recorder(&m_db);
    // The view shifts everything by (-10, -20).
    recorder.view.modelToEye = KtGeMatrix3d::translation(KtGeVector3d(-10, -20, 0));
    draw(m_imageId, recorder);
    ASSERT_EQ(recorder.images.size(), 1u);
    const DrawTestImage &handed = recorder.images[0];
    // The shift moves the origin (10, 20) to (0, 0). The edges u and v are directions, which a
    // translation leaves as they are.
    EXPECT_TRUE(handed.origin.isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(handed.u.isEqualTo(KtGeVector3d(200, 0, 0)));
    EXPECT_TRUE(handed.v.isEqualTo(KtGeVector3d(0, 100, 0)));
    // The picture's upper-left corner goes to the top of the frame, its lower right to the
    // bottom right.
    EXPECT_TRUE((handed.pixelToDc * KtGePoint2d(-0.5, -0.5)).isEqualTo(KtGePoint2d(0, 100)));
    EXPECT_TRUE((handed.pixelToDc * KtGePoint2d(99.5, 49.5)).isEqualTo(KtGePoint2d(200, 0)));
    EXPECT_EQ(handed.entity, m_imageId);
    EXPECT_EQ(handed.org, 3);
    EXPECT_EQ(handed.width, 100u);
    EXPECT_EQ(handed.height, 50u);
    EXPECT_EQ(handed.depth, 32);
    EXPECT_FALSE(handed.transparency);
    EXPECT_EQ(handed.source, 0);
    EXPECT_EQ(handed.unrotatedOrg, 3);
    EXPECT_TRUE(handed.unrotatedOrigin.isEqualTo(KtGeVector3d(0, 0, 0)));
    // This picture is upright, so both matrices agree. They part company in the turned case below.
    EXPECT_TRUE(handed.unrotatedPixelToDc.isEqualTo(handed.pixelToDc));
    EXPECT_EQ(handed.fullWidth, 100u);
    EXPECT_EQ(handed.fullHeight, 50u);
    EXPECT_EQ(handed.marker, 0);

    // Turned a quarter: the unrotated frame lies along the axes again.
    const KtDbObjectId turned = addImage(m_defId, KtGePoint3d(0, 0, 0), KtGeVector3d(0, 200, 0),
                                         KtGeVector3d(-100, 0, 0));
    // Here u points up and v to the left. The picture's upper-left corner is origin plus v, at
    // (-100, 0), and its lower-right corner is origin plus u, at (0, 200). The unrotated matrix
    // still maps the same two corners to (0, 100) and (200, 0), as for an upright picture.
    DrawTestRecorder turnedRecorder(&m_db);
    draw(turned, turnedRecorder);
    ASSERT_EQ(turnedRecorder.images.size(), 1u);
    const DrawTestImage &quarter = turnedRecorder.images[0];
    // The screen's width spans the picture's 50 rows, its height the 100 columns.
    EXPECT_EQ(quarter.width, 50u);
    EXPECT_EQ(quarter.height, 100u);
    EXPECT_TRUE((quarter.pixelToDc * KtGePoint2d(-0.5, -0.5)).isEqualTo(KtGePoint2d(-100, 0)));
    EXPECT_TRUE((quarter.pixelToDc * KtGePoint2d(99.5, 49.5)).isEqualTo(KtGePoint2d(0, 200)));
    EXPECT_TRUE(
            (quarter.unrotatedPixelToDc * KtGePoint2d(-0.5, -0.5)).isEqualTo(KtGePoint2d(0, 100)));
    EXPECT_TRUE(
            (quarter.unrotatedPixelToDc * KtGePoint2d(99.5, 49.5)).isEqualTo(KtGePoint2d(200, 0)));

    // A polygon clip makes the picture transparent.
    {
        PvRasterOpen<KtDbRasterImage> image(m_imageId, KtDb::kForWrite);
        // A closed boundary in pixel coordinates, its first point repeated at the end. The image's
        // own transparency option stays untouched, so the true expected below comes from the clip
        // alone.
        KtArray<KtGePoint2d> triangle(0, 4);
        for (const KtGePoint2d &p :
             {KtGePoint2d(0, 0), KtGePoint2d(90, 0), KtGePoint2d(0, 40), KtGePoint2d(0, 0)})
            triangle.append(p);
        ASSERT_EQ(image->setClipBoundary(KtDbRasterImage::kPoly, triangle), Tavo::eOk);
    }
    DrawTestRecorder clipped(&m_db);
    draw(m_imageId, clipped);
    ASSERT_EQ(clipped.images.size(), 1u);
    EXPECT_TRUE(clipped.images[0].transparency);
}

// Where the picture is not drawn only the frame shows.
TEST_F(KtDbRasterImageDrawTest, HiddenPicturesDrawOnlyTheirFrame)
{
    setFrame(KtDbRasterVariables::kImageFrameAbove);

    // One flag is set in each case, so a failure points at a single reason for hiding the picture.
    struct Case
    {
        const char *name;
        bool edgeOn;
        bool perspective;
        bool clearShow;
        bool shortClip;
    };

    const Case cases[] = {
            {"seen edge on", true, false, false, false},
            {"in perspective", false, true, false, false},
            {"show option cleared", false, false, true, false},
            {"clip of three vertices", false, false, false, true},
    };
    for (const Case &c : cases) {
        // A new image for each case keeps a cleared show option or a short clip from carrying over
        // to the next one.
        const KtDbObjectId id = addImage(m_defId);
        {
            PvRasterOpen<KtDbRasterImage> image(id, KtDb::kForWrite);
            if (c.clearShow)
                image->setDisplayOpt(KtDbRasterImage::kShow, false);
            if (c.shortClip) {
                KtArray<KtGePoint2d> points(0, 4);
                for (const KtGePoint2d &p :
                     {KtGePoint2d(0, 0), KtGePoint2d(9, 9), KtGePoint2d(0, 0)})
                    points.append(p);
                ASSERT_EQ(image->setClipBoundary(KtDbRasterImage::kPoly, points), Tavo::eOk);
            }
        }
        DrawTestRecorder recorder(&m_db);
        recorder.view.perspective = c.perspective;
        // A quarter turn about the x axis carries the frame's y edge onto the z axis, so a viewer
        // looking along z sees the frame as a line.
        if (c.edgeOn)
            recorder.view.modelToEye = KtGeMatrix3d::rotation(M_PI / 2, KtGeVector3d::kXAxis);
        draw(id, recorder);
        EXPECT_TRUE(recorder.images.empty()) << c.name;
        // The picture's definition is loaded, so hiding it must not bring up the file name that a
        // missing picture shows.
        EXPECT_TRUE(recorder.texts.empty()) << c.name;
        // The clip of three vertices gives the single edge that drawFrame makes of such a
        // boundary; the other cases keep the whole frame.
        EXPECT_EQ(recorder.events.size(), c.shortClip ? 1u : 4u) << c.name;
    }
}

// A definition whose file was not found shows the file's name centred in the frame.
TEST_F(KtDbRasterImageDrawTest, AMissingFileShowsItsNameInTheFrame)
{
    setFrame(KtDbRasterVariables::kImageFrameAbove);
    // The definition gets a source name but no file is written and no search is run, so it stays
    // unloaded with nothing but a name to show.
    const KtDbObjectId gone = pvRasterAddDefinition(m_db, L"gone", L"gone.png");
    {
        PvRasterOpen<KtDbRasterImageDef> def(gone, KtDb::kForRead);
        ASSERT_NE(def.get(), nullptr);
        ASSERT_FALSE(def->isLoaded());
        EXPECT_TRUE(def->activeFileName() == nullptr || *def->activeFileName() == L'\0');
    }
    // The missing picture is (1024, 768) pixels; the frame is 200 × 100 units all the same.
    const KtDbObjectId id = addImage(gone);
    DrawTestRecorder recorder(&m_db);
    draw(id, recorder);
    // With the same setting a picture comes before its frame, but the file name comes after the
    // four edges.
    EXPECT_EQ(recorder.events, drawJoin(kFourEdges, {"text"}));
    ASSERT_EQ(recorder.texts.size(), 1u);
    const DrawTestRecorder::Text &text = recorder.texts[0];
    EXPECT_EQ(text.message, L"gone.png");
    EXPECT_EQ(text.length, -1);
    EXPECT_FALSE(text.raw);
    EXPECT_TRUE(text.normal.isEqualTo(KtGeVector3d::kZAxis));
    EXPECT_TRUE(text.direction.isEqualTo(KtGeVector3d(200, 0, 0)));
    // One eighth of the frame's width for eight characters, tracked to 80 percent.
    EXPECT_DOUBLE_EQ(text.style.textSize(), 25.0);
    EXPECT_DOUBLE_EQ(text.style.trackingPercent(), 0.8);
    // The extent is measured with the style that was recorded, so the expected position holds for
    // whatever font is in use. What remains of the frame is split evenly: a text 160 units wide
    // would start at x = 10 + (200 - 160) / 2 = 30.
    const KtGeVector2d extent = text.style.extents(L"gone.png", false, -1, true);
    EXPECT_TRUE(text.position.isEqualTo(
            KtGePoint3d(10 + (200 - extent.x) / 2, 20 + (100 - extent.y) / 2, 0)));

    // Dragged, or without a source name, nothing is written.
    DrawTestRecorder dragged(&m_db);
    dragged.dragging = true;
    draw(id, dragged);
    EXPECT_TRUE(dragged.texts.empty());
    const KtDbObjectId unnamed = pvRasterAddDefinition(m_db, L"unnamed", nullptr);
    const KtDbObjectId quiet = addImage(unnamed);
    DrawTestRecorder silent(&m_db);
    draw(quiet, silent);
    EXPECT_EQ(silent.events, kFourEdges);
}

// Saving gives the frame as one closed polyline of five points instead of the four separate edges
// of the normal drawing. Point 2 is the corner opposite the origin, (10 + 200, 20 + 100).
TEST_F(KtDbRasterImageDrawTest, SavedAsTheBoundaryPolyline)
{
    PvRasterOpen<KtDbRasterImage> image(m_imageId, KtDb::kForRead);
    DrawTestRecorder recorder(&m_db);
    image->saveAs(&recorder, KtDb::kR12Save);
    ASSERT_EQ(recorder.lines.size(), 1u);
    ASSERT_EQ(recorder.lines[0].size(), 5u);
    EXPECT_TRUE(recorder.lines[0][2].isEqualTo(KtGePoint3d(210, 120, 0)));
    EXPECT_FALSE(recorder.lineHadNormal[0]);
    EXPECT_EQ(recorder.lineMarkers[0], -1);
}

TEST_F(KtDbRasterImageDrawTest, RtDisplayIsOffOnlyWhenItReadsZero)
{
    // The value counts only after a successful read. The third case holds a zero that cannot be
    // read, the fourth has no internal services to ask, and both leave the display on.
    struct Case
    {
        bool withInternal;
        bool reads;
        short value;
        bool off;
    };

    for (const Case c : {Case{true, true, 0, true}, Case{true, true, 1, false},
                         Case{true, false, 0, false}, Case{false, true, 0, false}}) {
        m_host.withInternal = c.withInternal;
        m_host.internal.readsRtDisplay = c.reads;
        m_host.internal.rtDisplay = c.value;
        EXPECT_EQ(ktdbRTDisplaySysvarOff(), c.off) << c.withInternal << c.reads << c.value;
    }
    m_host.withInternal = true;
}

// An unloaded definition, a missing one and a pan or zoom with RTDISPLAY on all give the
// failure reply: no pixels, failure flag 1, status 1.
TEST_F(KtDbRasterImageDrawTest, ScanLinesThatCannotBeAnsweredFail)
{
    // The reply is checked for the image's id too, so even a failure can be matched to the image
    // that was asked. An ASSERT in this lambda leaves the lambda, not the test.
    auto expectFailure = [&](KtDbObjectId id, const char *what) {
        DrawReply reply = scan(id, drawWholeRequest());
        ASSERT_TRUE(reply) << what;
        EXPECT_EQ(reply->m_pPixelBuffer, nullptr) << what;
        EXPECT_EQ(reply->m_hasFailed, 1) << what;
        EXPECT_EQ(reply->m_isCancelled, 0) << what;
        EXPECT_EQ(reply->m_status, 1) << what;
        EXPECT_EQ(reply->m_imageId, id) << what;
    };
    const KtDbObjectId unloaded = addImage(pvRasterAddDefinition(m_db, L"gone", L"gone.png"));
    expectFailure(unloaded, "unloaded");
    expectFailure(pvRasterAddToModelSpace(m_db, new KtDbRasterImage), "no definition");

    m_host.internal.panOrZoom = true;
    m_host.internal.rtDisplay = 1;
    expectFailure(m_imageId, "pan or zoom");
    // The pan or zoom is still going on and RTDISPLAY alone changes, so the picture is decoded
    // again because of that variable.
    m_host.internal.rtDisplay = 0;
    DrawReply decoded = scan(m_imageId, drawWholeRequest());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->m_status, 0);
    m_host.internal.panOrZoom = false;

    // The failure reply reuses a reply it is given, dropping its pixels.
    PvRasterOpen<KtDbRasterImage> image(m_imageId, KtDb::kForRead);
    auto *given = new KtGiSentScanLines;
    // Allocated with malloc because reply pixels are released with free. The status starts at 0 so
    // that the change to 1 can be seen.
    given->m_pPixelBuffer = static_cast<std::uint8_t *>(std::malloc(16));
    given->m_status = 0;
    KtGiSentScanLines *same = given;
    // Takes the address of the pointer: a reply already there is filled in again instead of being
    // replaced, hence the comparison of the two pointers.
    imp(image.get())->defaultSendScanLine(&same);
    EXPECT_EQ(same, given);
    EXPECT_EQ(given->m_pPixelBuffer, nullptr);
    EXPECT_EQ(given->m_status, 1);
    EXPECT_EQ(given->m_hasFailed, 1);
    // This releases the reply, so nothing may read given after this line.
    EXPECT_TRUE(image->freeScanLines(given));
}

// The known pixel is masked but the delivered one is not, so the reply's top byte has to be zero
// as well. Columns 0, 37 and 99 with rows 0 and 49 take in the picture's corners and an off-centre
// column, which would show a mirrored or flipped picture.
TEST_F(KtDbRasterImageDrawTest, ScanLinesCarryThePicturesPixels)
{
    DrawReply reply = scan(m_imageId, drawWholeRequest());
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->m_status, 0);
    ASSERT_NE(reply->m_pPixelBuffer, nullptr);
    EXPECT_EQ(reply->m_imageId, m_imageId);
    EXPECT_EQ(reply->m_rowSize, 400u);
    for (long x : {0L, 37L, 99L}) {
        for (long y : {0L, 49L})
            EXPECT_EQ(drawPixelAt(*reply, x, y), pvRasterKnownPixel(x, y, false) & 0x00FFFFFFu);
    }
}

// The drawing road with the real modules: a drawing's definition of a GTiff written beside it
// loads the picture through the modules found by name, and the image's scan lines, painted by the loader
// into the caller's buffer, carry the file's colours. (The loader's pictures hand out pixels
// only this way: component type 0, mode 1, a caller buffer.)
TEST_F(KtDbRasterImageDrawTest, AGTiffBesideTheDrawingShowsItsColoursThroughTheModules)
{
    // The fixture's pictures go back to the factories that made them, whatever happens here.
    struct Rebind
    {
        // As the first local of the test this object is destroyed last, after the drawing read
        // below and its picture are gone. Being a destructor, it also runs when an ASSERT returns
        // early.
        PvStandInRasterLibraries &libraries;

        ~Rebind() { PvDbCommonRasterImageDef::bindFactories(&libraries.loader, &libraries.common); }
    } rebind{m_libraries};

    // The picture that SetUp loaded came from the fixture's libraries, so this test leaves m_defId
    // alone while they are unbound.
    PvDbCommonRasterImageDef::bindFactories(nullptr, nullptr);
    ASSERT_TRUE(
            pvRasterWriteKnownImage(m_temp.path("beside.tif"), "GTiff", kDrawWidth, kDrawHeight));
    // The drawing names the picture beside it, and is read back from its file.
    const std::string drawing = m_temp.path("road.dxf");
    {
        // The drawing is written and destroyed within this block, so all that is checked
        // afterwards has to come from the file.
        KtDbDatabase made(true, true);
        const KtDbObjectId defId = pvRasterAddDefinition(made, L"beside", L".\\beside.tif");
        ASSERT_FALSE(defId.isNull());
        auto *image = new KtDbRasterImage;
        (void)image->setImageDefId(defId);
        (void)image->setOrientation(KtGePoint3d(10, 20, 0), KtGeVector3d(200, 0, 0),
                                    KtGeVector3d(0, 100, 0));
        ASSERT_FALSE(pvRasterAddToModelSpace(made, image).isNull());
        ASSERT_EQ(made.dxfOut(pvUtf8ToWide(drawing.c_str()).c_str()), Tavo::eOk);
    }
    // Built without default contents, since dxfIn supplies them. Reading from a file also gives
    // the drawing a folder, against which the relative name of the picture can be resolved.
    KtDbDatabase road(false, true);
    ASSERT_EQ(road.dxfIn(pvUtf8ToWide(drawing.c_str()).c_str()), Tavo::eOk);
    KtDbObjectId defId;
    KtDbObjectId imageId;
    // Ids of the first drawing mean nothing in this one, so the two objects are looked up by
    // class. The handle seed is the next unused handle, which makes it the exclusive end. Handles
    // without an object that can be opened are skipped; should several objects match, the last one
    // wins.
    for (std::uint64_t handle = 1; handle < road.handseed().value(); ++handle) {
        KtDbObjectId id;
        if (road.getKtDbObjectId(id, false, KtDbHandle(handle)) != Tavo::eOk || id.isNull())
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
            continue;
        // The casts serve as type tests. Whatever was opened is closed at the end of the round,
        // matched or not, otherwise the definition could not be opened for write below.
        if (KtDbRasterImageDef::cast(object))
            defId = id;
        else if (KtDbRasterImage::cast(object))
            imageId = id;
        (void)object->close();
    }
    ASSERT_FALSE(defId.isNull());
    ASSERT_FALSE(imageId.isNull());
    {
        PvRasterOpen<KtDbRasterImageDef> def(defId, KtDb::kForWrite);
        ASSERT_NE(def.get(), nullptr);
        // The search has to run before the load, because it turns the relative source name into
        // the path of the file to open.
        ASSERT_NE(def->searchForActivePath(), nullptr);
        ASSERT_EQ(def->load(), Tavo::eOk);
        EXPECT_TRUE(def->size().isEqualTo(KtGeVector2d(kDrawWidth, kDrawHeight)));
    }
    // Takes 100 * 50 * 4 = 20000 bytes. The fill makes a pixel that was never painted read as
    // 0xABABAB instead of passing for black.
    std::vector<std::uint8_t> buffer(std::size_t(kDrawWidth) * kDrawHeight * 4, 0xAB);
    KtGiRequestScanLines request = drawWholeRequest();
    request.m_buffer = buffer.data();
    request.m_bufferStride = kDrawWidth * 4;
    request.m_bufferHeight = kDrawHeight;
    DrawReply reply = scan(imageId, request);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->m_status, 0);
    EXPECT_EQ(reply->m_hasFailed, 0);
    for (long x : {0L, 37L, 99L}) {
        for (long y : {0L, 49L}) {
            // The caller's rows count from its height: device row y is buffer row height-1-y.
            std::uint32_t value = 0;
            // For column 37 of device row 0 the buffer row is 49, so the pixel starts at (49 * 100
            // + 37) * 4 = 19748. The value read is masked as well, so the fourth byte is left out
            // of the comparison.
            std::memcpy(&value,
                        buffer.data() + (std::size_t(kDrawHeight - 1 - y) * kDrawWidth + x) * 4, 4);
            EXPECT_EQ(value & 0x00FFFFFFu, pvRasterKnownPixel(x, y, false) & 0x00FFFFFFu)
                    << x << ", " << y;
        }
    }
    // Unloading here gives the picture back while the libraries that loaded it are still bound;
    // Rebind switches them when the test ends.
    PvRasterOpen<KtDbRasterImageDef> def(defId, KtDb::kForWrite);
    ASSERT_NE(def.get(), nullptr);
    EXPECT_EQ(def->unload(), Tavo::eOk);
}

// Reduction factor 2 asks the definition for half the pixels each way: x 0 to 99 becomes 0 to 49.
TEST_F(KtDbRasterImageDrawTest, AReductionFactorHalvesTheRequest)
{
    // Half of 100 × 50 is 50 × 25 pixels, so a row takes 200 bytes and the whole reply 5000.
    KtGiRequestScanLines request = drawWholeRequest();
    request.m_reductionFactor = 2.0;
    DrawReply reply = scan(m_imageId, request);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->m_status, 0);
    ASSERT_NE(reply->m_pPixelBuffer, nullptr);
    EXPECT_EQ(reply->m_rowSize, 50u * 4u);
    EXPECT_EQ(reply->m_totalSize, 50u * 25u * 4u);
    // Every delivered pixel comes from the picture, about two pixels on for each one.
    for (long x : {5L, 30L, 45L}) {
        // The picture's red value follows its column, which lets the test tell where a pixel came
        // from. Reduced column 30 covers columns 60 and 61, so red should be near 60, and the
        // tolerance of 3 leaves room for the filtering.
        const std::uint32_t pixel = drawPixelAt(*reply, x, 10);
        const long red = long((pixel >> 16) & 0xFF);
        EXPECT_NEAR(double(red), double(2 * x), 3.0) << x;
    }
}

// A clipped image sends the clip polygon along: outside it the buffer keeps its fill.
TEST_F(KtDbRasterImageDrawTest, AClippedImageDeliversOnlyTheInside)
{
    {
        PvRasterOpen<KtDbRasterImage> image(m_imageId, KtDb::kForWrite);
        // The triangle takes the upper-left half of the picture, out to the outer edges of the
        // corner pixels at -0.5, 99.5 and 49.5. Pixel (5, 5) lies well inside it. Pixel (95, 45)
        // lies beyond the slanted side and has to keep the zero fill.
        KtArray<KtGePoint2d> triangle(0, 4);
        for (const KtGePoint2d &p : {KtGePoint2d(-0.5, -0.5), KtGePoint2d(99.5, -0.5),
                                     KtGePoint2d(-0.5, 49.5), KtGePoint2d(-0.5, -0.5)})
            triangle.append(p);
        ASSERT_EQ(image->setClipBoundary(KtDbRasterImage::kPoly, triangle), Tavo::eOk);
    }
    DrawReply reply = scan(m_imageId, drawWholeRequest());
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->m_status, 0);
    ASSERT_NE(reply->m_pPixelBuffer, nullptr);
    EXPECT_EQ(drawPixelAt(*reply, 5, 5), pvRasterKnownPixel(5, 5, false) & 0x00FFFFFFu);
    EXPECT_EQ(drawPixelAt(*reply, 95, 45), 0u);
}

// The request the display makes is what the definition gets, reduced, with the picture's clip
// polygon in device space and the image's settings.
TEST_F(KtDbRasterImageDrawTest, ScanLineRequestsReachTheDefinitionAsTheDisplayMadeThem)
{
    KtDbObjectId defId;
    DrawTestDef *def = addRecordingDef(defId);
    ASSERT_NE(def, nullptr);
    const KtDbObjectId id = addImage(defId);
    ASSERT_FALSE(id.isNull());

    // Reduction factor 2: x 0 to 99 becomes 0 to 49, and the device points and polygons follow.
    KtGiRequestScanLines request = drawWholeRequest();
    // Pixel limits are halved and cut to whole numbers: 99 becomes 49 and 49 becomes 24. Device
    // coordinates are halved and moved on by one: 100 becomes 51, 50 becomes 26 and 0 becomes 1.
    // The factor passed on is 1, so the definition does not reduce a second time.
    request.m_reductionFactor = 2.0;
    const std::int32_t devicePolygon[8] = {0, 0, 99, 0, 99, 49, 0, 49};
    const std::uint32_t counts[1] = {4};
    request.m_polygonPoints = devicePolygon;
    request.m_polygonCount = 1;
    request.m_polygonCounts = counts;
    DrawReply reply = scan(id, request);
    ASSERT_TRUE(reply);
    ASSERT_EQ(def->calls, 1);
    const KtGiRequestScanLines &asked = def->asked;
    EXPECT_EQ(asked.m_pixelMinX, 0u);
    EXPECT_EQ(asked.m_pixelMaxX, 49u);
    EXPECT_EQ(asked.m_pixelMaxY, 24u);
    EXPECT_EQ(asked.m_reductionFactor, 1.0);
    EXPECT_TRUE(asked.m_lowerLeft.isEqualTo(KtGePoint2d(0, 0)));
    EXPECT_TRUE(asked.m_upperRight.isEqualTo(KtGePoint2d(49, 24)));
    EXPECT_EQ(asked.m_lowerRightDc[0], 51);
    EXPECT_EQ(asked.m_lowerRightDc[1], 26);
    EXPECT_EQ(asked.m_upperLeftDc[0], 1);
    // The image passes on a scaled copy, so the caller's array is not changed. Point (99, 49)
    // arrives as (50, 25).
    EXPECT_NE(asked.m_polygonPoints, devicePolygon);
    EXPECT_EQ(def->askedPolygonPoints, (std::vector<std::int32_t>{1, 1, 50, 1, 50, 25, 1, 25}));
    // The matrix halves about pixel corners, not centres: x becomes (x + 0.5) / 2 - 0.5, so 0
    // gives -0.25 and 2 gives 0.75.
    EXPECT_TRUE((def->matrix * KtGePoint2d(0, 0)).isEqualTo(KtGePoint2d(-0.25, -0.25)));
    EXPECT_TRUE((def->matrix * KtGePoint2d(2, 2)).isEqualTo(KtGePoint2d(0.75, 0.75)));
    // An upright image without a clip needs no polygon, since the pixel limits alone describe it.
    EXPECT_FALSE(def->hadPolygon);
    EXPECT_FALSE(def->fast);
    EXPECT_FALSE(def->transparent);
    EXPECT_EQ(def->adjustments[0], 50.0);
    EXPECT_EQ(def->adjustments[1], 50.0);
    EXPECT_EQ(def->adjustments[2], 0.0);
    EXPECT_EQ(reply->m_imageId, id);
    EXPECT_EQ(reply->m_status, 0);

    // A polygon of two points carries none.
    const std::uint32_t shortCounts[1] = {2};
    // Two points enclose no area, so the request loses its polygon. The recorder keeps the points
    // of the call before, which is why the pointer is tested here.
    request.m_polygonCounts = shortCounts;
    reply = scan(id, request);
    EXPECT_EQ(def->asked.m_polygonPoints, nullptr);

    // A factor that is not positive would divide by zero: the request goes at full resolution.
    for (double factor : {0.0, -2.0}) {
        KtGiRequestScanLines broken = drawWholeRequest();
        broken.m_reductionFactor = factor;
        reply = scan(id, broken);
        EXPECT_EQ(def->asked.m_pixelMaxX, 99u) << factor;
        // The corner stays at 100, without the shift by one that a real reduction adds, and the
        // matrix stays the identity.
        EXPECT_EQ(def->asked.m_lowerRightDc[0], 100) << factor;
        EXPECT_TRUE(def->matrix.isEqualTo(KtGeMatrix2d())) << factor;
    }

    // A picture turned on the screen is clipped by its whole rectangle, mapped onto the device
    // corners: the picture's upper-left corner goes to the upper-left device point.
    KtGiRequestScanLines turned = drawWholeRequest();
    // The rotation by 30 degrees is what calls for a polygon here, as the image itself has no
    // clip. Rectangle boundaries are closed, so four corners give five points.
    turned.m_pixelToDc = KtGeMatrix2d::rotation(M_PI / 6);
    turned.m_upperLeftDc[0] = 7;
    turned.m_upperLeftDc[1] = 3;
    reply = scan(id, turned);
    ASSERT_TRUE(def->hadPolygon);
    ASSERT_EQ(def->polygon.length(), 5);
    EXPECT_TRUE(def->polygon[0].isEqualTo(KtGePoint2d(7, 3)));
    EXPECT_TRUE(def->polygon[4].isEqualTo(def->polygon[0]));

    // A clipped image sends its clip boundary while the clip option is on, the whole picture
    // otherwise; transparency and the adjustments come from the image.
    {
        PvRasterOpen<KtDbRasterImage> image(id, KtDb::kForWrite);
        KtArray<KtGePoint2d> triangle(0, 4);
        for (const KtGePoint2d &p :
             {KtGePoint2d(0, 0), KtGePoint2d(50, 0), KtGePoint2d(0, 20), KtGePoint2d(0, 0)})
            triangle.append(p);
        ASSERT_EQ(image->setClipBoundary(KtDbRasterImage::kPoly, triangle), Tavo::eOk);
        image->setDisplayOpt(KtDbRasterImage::kTransparent, true);
        ASSERT_EQ(image->setBrightness(70), Tavo::eOk);
    }
    reply = scan(id, drawWholeRequest());
    ASSERT_TRUE(def->hadPolygon);
    // Three corners and the repeated first point: the image's own boundary was sent, not the
    // rectangle with its five points.
    EXPECT_EQ(def->polygon.length(), 4);
    EXPECT_TRUE(def->transparent);
    EXPECT_EQ(def->adjustments[0], 70.0);
    {
        PvRasterOpen<KtDbRasterImage> image(id, KtDb::kForWrite);
        image->setDisplayOpt(KtDbRasterImage::kClip, false);
    }
    // The boundary is still stored in the image, but with the clip option off the whole rectangle
    // goes instead. An image that was never clipped sent no polygon at all above.
    reply = scan(id, drawWholeRequest());
    EXPECT_EQ(def->polygon.length(), 5);
}

// The fast answer is asked on screen for draft quality or during a pan or zoom; off screen the
// user break cancels; a definition that is not loaded or gives nothing makes a failure reply.
TEST_F(KtDbRasterImageDrawTest, TheDefinitionsAnswerBecomesTheReply)
{
    KtDbObjectId defId;
    DrawTestDef *def = addRecordingDef(defId);
    ASSERT_NE(def, nullptr);
    const KtDbObjectId id = addImage(defId);

    // The variables are closed before the scan, so that the image can read the new quality from
    // them.
    auto setQuality = [&](KtDbRasterVariables::ImageQuality quality) {
        KtDbRasterVariables *vars =
                KtDbRasterVariables::openRasterVariables(KtDb::kForWrite, &m_db);
        ASSERT_NE(vars, nullptr);
        EXPECT_EQ(vars->setImageQuality(quality), Tavo::eOk);
        (void)vars->close();
    };

    struct Case
    {
        KtDbRasterVariables::ImageQuality quality;
        bool panOrZoom;
        std::int16_t mode;
        bool fast;
    };

    // Draft quality counts in mode 1 only, while a pan or zoom asks for the fast answer even at
    // high quality.
    for (const Case c : {Case{KtDbRasterVariables::kImageQualityDraft, false, 1, true},
                         Case{KtDbRasterVariables::kImageQualityDraft, false, 0, false},
                         Case{KtDbRasterVariables::kImageQualityHigh, false, 1, false},
                         Case{KtDbRasterVariables::kImageQualityHigh, true, 1, true}}) {
        setQuality(c.quality);
        m_host.internal.panOrZoom = c.panOrZoom;
        // With RTDISPLAY on, the pan or zoom case would fail before it reached the definition, and
        // fast would still hold the value of the case before.
        m_host.internal.rtDisplay = 0;
        DrawReply reply = scan(id, drawWholeRequest(c.mode));
        ASSERT_TRUE(reply);
        EXPECT_EQ(def->fast, c.fast) << c.quality << c.panOrZoom << c.mode;
    }
    m_host.internal.panOrZoom = false;

    // The same break is pending for both requests, and only the one in mode 0 is cancelled. A
    // cancelled reply keeps status 0, so it can be told from a failure, which has status 1.
    m_host.breakAsked = true;
    DrawReply offScreen = scan(id, drawWholeRequest(0));
    ASSERT_TRUE(offScreen);
    EXPECT_EQ(offScreen->m_isCancelled, 1);
    EXPECT_EQ(offScreen->m_status, 0);
    DrawReply onScreen = scan(id, drawWholeRequest(1));
    ASSERT_TRUE(onScreen);
    EXPECT_EQ(onScreen->m_isCancelled, 0);
    m_host.breakAsked = false;

    // The definition is still called but returns null, and the image makes a failure reply of its
    // own that carries its id.
    def->answers = false;
    DrawReply nothing = scan(id, drawWholeRequest());
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->m_hasFailed, 1);
    EXPECT_EQ(nothing->m_status, 1);
    EXPECT_EQ(nothing->m_imageId, id);

    // The count is taken first, so that the check at the end proves that an unloaded definition is
    // not asked for scan lines at all.
    const int calls = def->calls;
    def->loaded = false;
    DrawReply unloaded = scan(id, drawWholeRequest());
    ASSERT_TRUE(unloaded);
    EXPECT_EQ(unloaded->m_pPixelBuffer, nullptr);
    EXPECT_EQ(unloaded->m_hasFailed, 1);
    EXPECT_EQ(unloaded->m_status, 1);
    EXPECT_EQ(def->calls, calls);
}
