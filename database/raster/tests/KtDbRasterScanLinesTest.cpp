// Scan lines of image definitions and the render pipelines, on pictures of known pixels read
// through the real image modules.

#include "KtDbImageRenderPipeline.h"
#include "KtDbRasterImageDefImp.h"
#include "KtDbSystemInternals.h"
#include "KtGiScanLines.h"
#include "PvRasterGdalSupport.h"
#include "PvRasterTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr long kScanWidth = 100;
constexpr long kScanHeight = 60;

/// A request for pixels x0 … x1, y0 … y1 of a picture placed one device pixel per picture
/// pixel, unrotated.
KtGiRequestScanLines scanRequest(long x0, long y0, long x1, long y1, int orientation = 4)
{
    KtGiRequestScanLines request;
    request.m_pixelMinX = std::uint32_t(x0);
    request.m_pixelMinY = std::uint32_t(y0);
    request.m_pixelMaxX = std::uint32_t(x1);
    request.m_pixelMaxY = std::uint32_t(y1);
    request.m_lowerLeft.set(double(x0), double(y0));
    request.m_upperRight.set(double(x1), double(y1));
    request.m_imageOrg = 3;
    request.m_imageOrient = orientation;
    request.m_bitsPerPixel = 32;
    request.m_scanLineMode = 1;
    request.m_lowerLeftDc[0] = 0;
    request.m_lowerLeftDc[1] = std::int32_t(kScanHeight);
    request.m_lowerRightDc[0] = std::int32_t(kScanWidth);
    request.m_lowerRightDc[1] = std::int32_t(kScanHeight);
    request.m_upperLeftDc[0] = 0;
    request.m_upperLeftDc[1] = 0;
    return request;
}

std::uint32_t scanPixelAt(const std::uint8_t *at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, at, 4);
    return value;
}

struct ScanReplyDeleter
{
    void operator()(KtGiSentScanLines *reply) const
    {
        if (reply)
            std::free(reply->m_pPixelBuffer);
        delete reply;
    }
};

using ScanReply = std::unique_ptr<KtGiSentScanLines, ScanReplyDeleter>;

// Starts the runtime before the fixture's members: its drawing needs the classes.
struct ScanRuntimeFirst
{
    ScanRuntimeFirst() { pvEntityStartRuntime(); }
};

class KtDbRasterScanLinesTest : public ::testing::Test, private ScanRuntimeFirst
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        m_path = m_temp.path("known.png");
        ASSERT_TRUE(pvRasterWriteKnownPng(m_path, kScanWidth, kScanHeight, m_alpha));
        m_id = pvRasterAddDefinition(m_db, L"known", pvUtf8ToWide(m_path.c_str()).c_str());
        ASSERT_FALSE(m_id.isNull());
        m_def = std::make_unique<PvRasterOpen<KtDbRasterImageDef>>(m_id, KtDb::kForWrite);
        ASSERT_NE(m_def->get(), nullptr);
        ASSERT_EQ((*m_def)->load(), Tavo::eOk);
    }

    RasterImageDefImp *imp() const
    {
        return static_cast<RasterImageDefImp *>(KtDbSystemInternals::getImpObject(m_def->get()));
    }

    ScanReply scan(const KtGiRequestScanLines &request, KtArray<KtGePoint2d> *polygon = nullptr,
                   bool transparent = false)
    {
        return ScanReply((*m_def)->makeScanLines(&request, KtGeMatrix2d(), polygon, false,
                                                 transparent, 50.0, 50.0, 0.0));
    }

    bool m_alpha = false;
    PvStandInRasterLibraries m_libraries;
    PvTempDir m_temp{"pvrasterscan"};
    std::string m_path;
    KtDbDatabase m_db{true, true};
    KtDbObjectId m_id;
    std::unique_ptr<PvRasterOpen<KtDbRasterImageDef>> m_def;
};

} // namespace

TEST_F(KtDbRasterScanLinesTest, RowsFollowTheOrientation)
{
    for (int orientation : {3, 4}) {
        const KtGiRequestScanLines request = scanRequest(10, 20, 19, 24, orientation);
        ScanReply reply = scan(request);
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->m_status, 0);
        EXPECT_EQ(reply->m_hasFailed, 0);
        ASSERT_NE(reply->m_pPixelBuffer, nullptr);
        EXPECT_EQ(reply->m_rowSize, 40u);
        EXPECT_EQ(reply->m_totalSize, 200u);
        for (long r = 0; r < 5; ++r) {
            // Orientation 4 writes rows from the top down, 3 from the bottom up.
            const long bufferRow = orientation == 4 ? r : 4 - r;
            for (long c : {0L, 9L}) {
                EXPECT_EQ(scanPixelAt(reply->m_pPixelBuffer + bufferRow * 40 + c * 4),
                          pvRasterKnownPixel(10 + c, 20 + r, false) & 0x00FFFFFFu)
                        << orientation << " " << r << " " << c;
            }
        }
    }
    // 24 bits a pixel take three bytes each.
    KtGiRequestScanLines request = scanRequest(0, 0, 3, 0);
    request.m_bitsPerPixel = 24;
    ScanReply reply = scan(request);
    ASSERT_TRUE(reply && reply->m_pPixelBuffer);
    EXPECT_EQ(reply->m_rowSize, 12u);
    EXPECT_EQ(reply->m_pPixelBuffer[3 * 3 + 2], 3); // red of x = 3
}

TEST_F(KtDbRasterScanLinesTest, RequestsTheDefinitionCannotAnswerFail)
{
    // Organisation 2 is refused.
    KtGiRequestScanLines request = scanRequest(0, 0, 9, 9);
    request.m_imageOrg = 2;
    ScanReply reply = scan(request);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->m_hasFailed, 1);
    EXPECT_EQ(reply->m_pPixelBuffer, nullptr);
    EXPECT_EQ(reply->m_status, 1);
    // A depth of 16 is no direct-colour depth.
    request.m_imageOrg = 3;
    request.m_bitsPerPixel = 16;
    reply = scan(request);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->m_status, 2);
    EXPECT_EQ(reply->m_hasFailed, 1);
    // A singular matrix gives none.
    request.m_bitsPerPixel = 32;
    KtGeMatrix2d singular;
    singular(0, 0) = 0.0;
    EXPECT_EQ((*m_def)->makeScanLines(&request, singular, nullptr, false, false, 50, 50, 0),
              nullptr);
    // Off screen with nothing clipping, the rectangle is the composite and no answer is given.
    request.m_scanLineMode = 0;
    EXPECT_EQ(scan(request), nullptr);
    ASSERT_NE(imp()->compositeClipRegion(), nullptr);
    // A picture polygon wholly outside the rectangle leaves the composite empty: answered.
    KtArray<KtGePoint2d> outside;
    for (const KtGePoint2d &p : {KtGePoint2d(500, 500), KtGePoint2d(520, 500),
                                 KtGePoint2d(520, 520), KtGePoint2d(500, 500)})
        outside.append(p);
    EXPECT_NE(scan(request, &outside), nullptr);
    // Without a file the definition has nothing to answer with.
    KtDbRasterImageDef empty;
    request.m_scanLineMode = 1;
    EXPECT_EQ(empty.makeScanLines(&request, KtGeMatrix2d(), nullptr, false, false, 50, 50, 0),
              nullptr);
}

// A palette request hands back the picture's palette (here a grey ramp) unless transparency is
// off and it gives no transparent colour.
TEST_F(KtDbRasterScanLinesTest, APaletteRequestWithoutTransparentColourKeepsItsPalette)
{
    const struct
    {
        const char *name;
        std::int32_t transparent;
        bool transparency;
        bool filled;
    } cases[] = {
            {"no colour", -1, false, false},
            {"no colour, transparency on", -1, true, true},
            {"black", 0, false, true},
            {"white", 0x00FFFFFF, false, true},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> palette(3 * 256, 0xAB);
        KtGiRequestScanLines request = scanRequest(0, 0, 9, 9);
        request.m_imageOrg = 1;
        request.m_bitsPerPixel = 8;
        request.m_paletteType = 1;
        request.m_palette = palette.data();
        request.m_transparentColor.setValue(c.transparent);
        EXPECT_EQ(request.m_transparentColor.value(), c.transparent);
        ScanReply reply = scan(request, nullptr, c.transparency);
        ASSERT_TRUE(reply);
        if (c.filled) {
            EXPECT_EQ(palette[0], 0);
            EXPECT_EQ(palette[3 * 255 + 2], 255);
        } else {
            EXPECT_EQ(palette, std::vector<std::uint8_t>(3 * 256, 0xAB));
        }
    }
}

// Colours given as indices look nothing up beyond the request palette: "no colour" stands for
// index 0xFFFF, and a 4-bit palette has 16 entries.
TEST_F(KtDbRasterScanLinesTest, AnIndexBeyondThePaletteIsNoEntry)
{
    for (const std::int32_t transparent : {-1, 200}) {
        SCOPED_TRACE(transparent);
        std::vector<std::uint8_t> palette(3 * 16, 0x40);
        KtGiRequestScanLines request = scanRequest(0, 0, 9, 9);
        request.m_imageOrg = 1;
        request.m_bitsPerPixel = 4;
        request.m_paletteType = 0;
        request.m_palette = palette.data();
        request.m_transparentColor.setValue(transparent);
        request.m_firstColor.paletteIndex = 300;
        request.m_secondColor.paletteIndex = 15;
        EXPECT_TRUE(scan(request, nullptr, true));
        EXPECT_EQ(palette, std::vector<std::uint8_t>(3 * 16, 0x40));
    }
}

TEST_F(KtDbRasterScanLinesTest, APolygonClipsThePixels)
{
    KtGiRequestScanLines request = scanRequest(0, 0, 19, 19);
    request.m_transparentColor.red = 0x11;
    request.m_transparentColor.green = 0x22;
    request.m_transparentColor.blue = 0x33;
    // A triangle with a vertex met twice by row 10 (an odd count of crossings).
    KtArray<KtGePoint2d> triangle;
    for (const KtGePoint2d &p :
         {KtGePoint2d(2, 2), KtGePoint2d(17, 10), KtGePoint2d(2, 18), KtGePoint2d(2, 2)})
        triangle.append(p);
    ScanReply reply = scan(request, &triangle);
    ASSERT_TRUE(reply && reply->m_pPixelBuffer);
    auto at = [&](long x, long y) { return scanPixelAt(reply->m_pPixelBuffer + (y * 20 + x) * 4); };
    const std::uint32_t cleared = 0x00332211u; // red, green, blue bytes and a zero
    EXPECT_EQ(at(0, 0), cleared);
    EXPECT_EQ(at(19, 10), cleared);
    EXPECT_EQ(at(5, 10), pvRasterKnownPixel(5, 10, false) & 0x00FFFFFFu);
    EXPECT_EQ(at(3, 15), pvRasterKnownPixel(3, 15, false) & 0x00FFFFFFu);
    EXPECT_EQ(at(15, 3), cleared);
}

TEST_F(KtDbRasterScanLinesTest, ACallerBufferIsWrittenOnlyWithinItself)
{
    // A buffer of 8 pixels a row and 4 rows, followed by guard bytes, for a request of 12 × 6.
    std::vector<std::uint8_t> buffer(8 * 4 * 4 + 64, 0xAB);
    KtGiRequestScanLines request = scanRequest(0, 0, 11, 5);
    request.m_buffer = buffer.data();
    request.m_bufferStride = 8 * 4;
    request.m_bufferHeight = 4;
    for (int mode : {1, 2}) {
        std::fill(buffer.begin(), buffer.end(), 0xAB);
        request.m_scanLineMode = std::int16_t(mode);
        ScanReply reply = scan(request);
        ASSERT_TRUE(reply) << mode;
        EXPECT_EQ(reply->m_status, 0) << mode;
        EXPECT_EQ(reply->m_pPixelBuffer, nullptr) << mode;
        for (std::size_t i = 8 * 4 * 4; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0xAB) << mode << " guard byte " << i;
        // Rows count from the buffer's last: device row 0 lands in buffer row 3.
        EXPECT_EQ(scanPixelAt(buffer.data() + 3 * 32 + 2 * 4) & 0x00FFFFFFu,
                  pvRasterKnownPixel(2, 0, false) & 0x00FFFFFFu)
                << mode;
    }
}

// The window road (a loader picture painting the caller's buffer itself, mode 1) and the
// general road (mode 2, the database filling it) put the same pixels in the same rows of a
// caller buffer, also when the request starts above device row 0: the buffer's last row holds
// device row minimum y and its columns are device columns.
TEST_F(KtDbRasterScanLinesTest, TheWindowRoadFillsACallerBufferAsTheGeneralRoadDoes)
{
    ASSERT_EQ(imp()->loadFyilImage(), Tavo::eOk);
    ASSERT_EQ(imp()->picture()->componentType(), 0);
    constexpr long kStridePixels = 16;
    constexpr long kRows = 5;
    std::vector<std::uint8_t> byWindow;
    for (int mode : {1, 2}) {
        std::vector<std::uint8_t> buffer(kStridePixels * kRows * 4, 0xAB);
        KtGiRequestScanLines request = scanRequest(3, 7, 12, 11);
        request.m_buffer = buffer.data();
        request.m_bufferStride = kStridePixels * 4;
        request.m_bufferHeight = kRows;
        request.m_scanLineMode = std::int16_t(mode);
        ScanReply reply = scan(request);
        ASSERT_TRUE(reply) << mode;
        ASSERT_EQ(reply->m_status, 0) << mode;
        for (long r = 0; r < kRows; ++r) {
            for (long c : {3L, 8L, 12L}) {
                const std::uint8_t *at = buffer.data() + ((kRows - 1 - r) * kStridePixels + c) * 4;
                EXPECT_EQ(scanPixelAt(at) & 0x00FFFFFFu,
                          pvRasterKnownPixel(c, 7 + r, false) & 0x00FFFFFFu)
                        << mode << " row " << r << " column " << c;
            }
            // Columns left of minimum x are not written.
            EXPECT_EQ(scanPixelAt(buffer.data() + (r * kStridePixels + 2) * 4), 0xABABABABu);
        }
        if (mode == 1)
            byWindow = buffer;
        else
            EXPECT_EQ(buffer, byWindow);
    }
}

TEST(KtDbImageRenderPipelineTest, OrientationsRowsAndByteOrders)
{
    int rotation = -1;
    int flip = -1;
    const int expected[8][2] = {{0, 0}, {0, 1}, {2, 1}, {2, 0}, {1, 1}, {3, 0}, {1, 0}, {3, 1}};
    for (int o = 0; o < 8; ++o) {
        transToOrientFlip(o, rotation, flip);
        EXPECT_EQ(rotation, expected[o][0]);
        EXPECT_EQ(flip, expected[o][1]);
    }
    transToOrientFlip(9, rotation, flip);
    EXPECT_EQ(rotation, 3);
    EXPECT_EQ(ktdbRasterImagePosRowFlip(12, 10, 8), 5);
    EXPECT_EQ(ktdbRasterImagePosRowFlip(8, 2, 8), -2);

    const RGBQUADPIXEL colour{1, 2, 3, 4}; // blue, green, red, alpha

    struct Case
    {
        int org;
        std::vector<std::uint8_t> bytes;
        long advance;
    };

    for (const Case &c :
         {Case{3, {3, 2, 1, 4}, 4}, Case{5, {4, 3, 2, 1}, 4}, Case{6, {4, 1, 2, 3}, 4},
          Case{8, {3, 2, 1}, 3}, Case{4, {1, 2, 3, 4}, 7}, Case{7, {1, 2, 3, 4}, 7}}) {
        std::uint8_t out[8] = {0};
        std::uint8_t *position = out;
        KtBitonalBitmapRenderPipeline::adjustImageOrg(c.org, position, colour, 7);
        EXPECT_EQ(position - out, c.advance) << c.org;
        EXPECT_EQ(std::vector<std::uint8_t>(out, out + c.bytes.size()), c.bytes) << c.org;
    }
}

namespace {
class KtDbRasterAlphaScanTest : public KtDbRasterScanLinesTest
{
protected:
    void SetUp() override
    {
        m_alpha = true;
        KtDbRasterScanLinesTest::SetUp();
    }
};
} // namespace

TEST_F(KtDbRasterAlphaScanTest, AlphaBelowSixKeepsTheDestination)
{
    ASSERT_EQ(imp()->loadFyilImage(), Tavo::eOk);
    Fyil::Image *picture = imp()->picture();
    ASSERT_TRUE(picture && picture->alphaIsValid());
    ASSERT_EQ(picture->alphaGet(0, 5), 5);
    ASSERT_EQ(picture->alphaGet(0, 6), 6);
    // Rows 5 and 6 of column 0 into a caller buffer of two rows; one request row each.
    std::vector<std::uint8_t> buffer(2 * 4, 0xAB);
    KtGiRequestScanLines request = scanRequest(0, 5, 0, 6);
    request.m_buffer = buffer.data();
    request.m_bufferStride = 4;
    request.m_bufferHeight = 2;
    const KtAlphaRenderPipeline local(&request, picture, true);
    local.renderLocalPipeline(buffer.data(), 0, 5, 1.0, 1.0);
    // Row 5 goes to the last buffer row and keeps its bytes; row 6 is overwritten.
    EXPECT_EQ(scanPixelAt(buffer.data() + 4), 0xABABABABu);
    EXPECT_EQ(scanPixelAt(buffer.data()), pvRasterKnownPixel(0, 6, true));
    // The plot variant, bottom-up, puts the last source row first; one request row renders one.
    std::vector<std::uint8_t> packed(2 * 4, 0xCD);
    local.renderPlotPipeline(packed.data(), 0, 5, 1.0, 1.0, 0);
    EXPECT_EQ(scanPixelAt(packed.data()), pvRasterKnownPixel(0, 6, true) & 0x00FFFFFFu);
    EXPECT_EQ(scanPixelAt(packed.data() + 4), 0xCDCDCDCDu);
    KtGiRequestScanLines one = scanRequest(3, 4, 3, 4);
    std::uint8_t single[8];
    std::memset(single, 0xEE, sizeof single);
    KtAlphaRenderPipeline(&one, picture, false).renderPlotPipeline(single, 3, 4, 1.0, 1.0, 1);
    EXPECT_EQ(scanPixelAt(single), pvRasterKnownPixel(3, 4, false) & 0x00FFFFFFu);
    EXPECT_EQ(scanPixelAt(single + 4), 0xEEEEEEEEu);

    // The bitonal pipeline skips the transparent colour whatever the alpha byte says.
    const std::uint32_t colour = pvRasterKnownPixel(2, 1, true);
    KtGiRequestScanLines bitonal = scanRequest(2, 1, 2, 1);
    bitonal.m_transparentColor.red = std::uint8_t(colour >> 16);
    bitonal.m_transparentColor.green = std::uint8_t(colour >> 8);
    bitonal.m_transparentColor.blue = std::uint8_t(colour);
    std::uint8_t out[4] = {9, 9, 9, 9};
    KtBitonalBitmapRenderPipeline(&bitonal, picture, true)
            .renderPlotPipeline(out, 2, 1, 1.0, 1.0, 1);
    EXPECT_EQ(scanPixelAt(out), 0x09090909u);
    // With 8 bits a pixel one byte is written.
    bitonal.m_bitsPerPixel = 8;
    KtBitonalBitmapRenderPipeline(&bitonal, picture, false)
            .renderPlotPipeline(out, 2, 1, 1.0, 1.0, 1);
    EXPECT_EQ(out[0], std::uint8_t(colour));
    EXPECT_EQ(out[1], 9);
}
