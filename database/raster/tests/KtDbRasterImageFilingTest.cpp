// Raster images in DWG and DXF files: the clip boundary's groups, the inverted-clip round trip
// through older files, damaged vertex counts and the audit.

#include "KtDbAuditInfo.h"
#include "KtDbLine.h"
#include "KtDbRasterImage.h"
#include "KtDbRasterImageImp.h"
#include "KtDbSystemInternals.h"
#include "PvDbMemoryTestFiler.h"
#include "PvRasterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Pixel coordinates within the 1024 × 768 picture. The first point is repeated at the end, as a
// polygon boundary must be closed: three corners, four points.
const KtGePoint2d kTriangle[] = {KtGePoint2d(10, 10), KtGePoint2d(90, 10), KtGePoint2d(50, 40),
                                 KtGePoint2d(10, 10)};

// The tests share the triangle clip, a directory for their files and the helpers for following one
// image from a drawing into the database that rereads it. Several patch the DXF text between
// writing and reading, which is how they produce records the writer itself does not give.
class KtDbRasterImageFilingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvEntityStartRuntime();
        // A fatal failure in SetUp keeps the test body from running, so no test writes files
        // without a directory.
        ASSERT_TRUE(m_temp.isValid());
    }

    // The DXF helpers take narrow paths and the database calls wide ones.
    std::wstring wide(const std::string &path) const { return pvUtf8ToWide(path.c_str()); }

    /// A drawing with one image clipped by the triangle, inverted when asked.
    KtDbObjectId addClippedImage(KtDbDatabase &db, bool inverted)
    {
        const KtDbObjectId def = pvRasterAddDefinition(db, L"pic", L"pic.png");
        // The drawing takes the image over when it is added at the end, so it is not deleted here.
        auto *image = new KtDbRasterImage;
        (void)image->setImageDefId(def);
        // The picture has the size of a definition without a file: 1024 × 768.
        (void)image->setOrientation(KtGePoint3d(0, 0, 0), KtGeVector3d(1024, 0, 0),
                                    KtGeVector3d(0, 768, 0));
        KtArray<KtGePoint2d> clip(0, 8);
        for (const KtGePoint2d &p : kTriangle)
            clip.append(p);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns an id.
        EXPECT_EQ(image->setClipBoundary(KtDbRasterImage::kPoly, clip), Tavo::eOk);
        image->setClipInverted(inverted);
        return pvRasterAddToModelSpace(db, image);
    }

    /// The one image of a drawing, its handle kept from the first drawing.
    static KtDbObjectId sameImage(KtDbDatabase &db, KtDbObjectId original)
    {
        // An object id belongs to one database, but the handle is stored in the file, so the image
        // is found again by its handle. The status is dropped: a failed lookup shows in the
        // callers' checks of the opened image.
        KtDbObjectId id;
        (void)db.getKtDbObjectId(id, false, original.handle());
        return id;
    }

    static void expectTriangle(const KtArray<KtGePoint2d> &clip)
    {
        // Guards the indexing below. It leaves only this helper on failure; the calling test goes
        // on.
        ASSERT_EQ(clip.length(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(clip[i].isEqualTo(kTriangle[i])) << i;
    }

    static bool hasRoundTripRecord(const KtDbRasterImage &image)
    {
        // Having no extension dictionary counts as having no record, and so does a dictionary that
        // cannot be opened.
        const KtDbObjectId dict = image.extensionDictionary();
        if (dict.isNull())
            return false;
        PvRasterOpen<KtDbDictionary> opened(dict, KtDb::kForRead);
        return opened.get() && opened->has(L"ACAD_XREC_ROUNDTRIP");
    }

    // gtest makes a new fixture for each test, so file names used by one test do not meet those of
    // another.
    PvTempDir m_temp{"pvrasterfiling"};
};

int groupCount(const std::vector<std::pair<std::string, std::string>> &record, const char *code)
{
    // Codes are compared as whole strings, so "14" does not count "140".
    return static_cast<int>(std::count_if(record.begin(), record.end(),
                                          [&](const auto &pair) { return pair.first == code; }));
}

std::string groupValue(const std::vector<std::pair<std::string, std::string>> &record,
                       const char *code)
{
    // The first match wins. A missing group gives an empty string, which equals none of the
    // expected values.
    for (const auto &pair : record) {
        if (pair.first == code)
            return pair.second;
    }
    return std::string();
}

} // namespace

// A triangle: DXF 71 = 2, 91 = 4 and four 14 groups; 290 only from the 2010 format on.
TEST_F(KtDbRasterImageFilingTest, ATriangleClipGoesToDxfAsFourVertices)
{
    KtDbDatabase db(true, true);
    const KtDbObjectId image = addClippedImage(db, false);
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1027, KtDb::kDwgAC1021}) {
        SCOPED_TRACE(static_cast<int>(version));
        // The second pass writes over the file of the first, so it must be read completely before
        // the pass ends.
        const std::string path = m_temp.path("triangle.dxf");
        ASSERT_EQ(db.dxfOut(wide(path).c_str(), 16, version), Tavo::eOk);
        const auto records = pvRasterRecords(pvRasterReadDxf(path), "IMAGE");
        // With exactly one IMAGE record, records[0] is bound to be the clipped image.
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(groupValue(records[0], "71"), "2");
        // DXF counts the closing vertex too: 4 for a triangle, where the DWG fields hold 3.
        EXPECT_EQ(groupValue(records[0], "91"), "4");
        EXPECT_EQ(groupCount(records[0], "14"), 4);
        // One 290 group is expected for kDwgAC1027 and none for kDwgAC1021.
        EXPECT_EQ(groupCount(records[0], "290"), version >= 28 ? 1 : 0);

        // Passes false where the drawings filled by hand pass true, since dxfIn supplies the
        // contents.
        KtDbDatabase reread(false, true);
        ASSERT_EQ(reread.dxfIn(wide(path).c_str()), Tavo::eOk);
        PvRasterOpen<KtDbRasterImage> read(sameImage(reread, image), KtDb::kForRead);
        ASSERT_TRUE(read.get());
        expectTriangle(read->clipBoundary());
        EXPECT_EQ(read->clipBoundaryType(), KtDbRasterImage::kPoly);
        EXPECT_TRUE(read->isClipped());
        EXPECT_TRUE(read->imageSize(true).isEqualTo(KtGeVector2d(1024, 768)));
        // Reaching the definition through the image's own id shows that the link survived the file
        // as well as the name.
        PvRasterOpen<KtDbRasterImageDef> def(read->imageDefId(), KtDb::kForRead);
        ASSERT_TRUE(def.get());
        EXPECT_EQ(std::wstring(def->sourceFileName()), L"pic.png");
    }
}

// 71 = 1 with two corners reads as the closed five-vertex rectangle.
TEST_F(KtDbRasterImageFilingTest, TwoCornersOfType1ReadAsAClosedRectangle)
{
    KtDbDatabase db(true, true);
    const KtDbObjectId image = addClippedImage(db, false);
    const std::string path = m_temp.path("corners.dxf");
    ASSERT_EQ(db.dxfOut(wide(path).c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    auto pairs = pvRasterReadDxf(path);
    std::vector<std::pair<std::string, std::string>> patched;
    // Set by the 0 group that names IMAGE and cleared by the next 0 group, so that the same codes
    // in other records pass through unchanged.
    bool inImage = false;
    for (const auto &pair : pairs) {
        if (pair.first == "0")
            inImage = pair.second == "IMAGE";
        // The old count and vertices are dropped where they stand; the new ones go in at group 71.
        if (inImage && (pair.first == "14" || pair.first == "24" || pair.first == "91"))
            continue;
        if (inImage && pair.first == "71") {
            patched.push_back({"71", "1"});
            patched.push_back({"91", "2"});
            // The upper corner (80.5,40) comes before the lower one (20,5), so the reader has to
            // sort out the smaller and the larger coordinates itself.
            patched.insert(patched.end(),
                           {{"14", "80.5"}, {"24", "40"}, {"14", "20"}, {"24", "5"}});
            continue;
        }
        patched.push_back(pair);
    }
    pvRasterWriteDxf(path, patched);
    KtDbDatabase reread(false, true);
    ASSERT_EQ(reread.dxfIn(wide(path).c_str()), Tavo::eOk);
    PvRasterOpen<KtDbRasterImage> read(sameImage(reread, image), KtDb::kForRead);
    ASSERT_TRUE(read.get());
    EXPECT_EQ(read->clipBoundaryType(), KtDbRasterImage::kRect);
    const KtArray<KtGePoint2d> &clip = read->clipBoundary();
    ASSERT_EQ(clip.length(), 5);
    // The rectangle starts at the smaller corner (20,5), goes along y first and then along x, and
    // ends on its starting point.
    const KtGePoint2d expected[] = {KtGePoint2d(20, 5), KtGePoint2d(20, 40), KtGePoint2d(80.5, 40),
                                    KtGePoint2d(80.5, 5), KtGePoint2d(20, 5)};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(clip[i].isEqualTo(expected[i])) << i;
}

// Saved as AC1018 an inverted triangle goes as an eleven-vertex keyhole with the round-trip
// record; the drawing keeps its own clip, and reading the file restores the triangle.
TEST_F(KtDbRasterImageFilingTest, AnInvertedClipComesBackFromAnOlderFile)
{
    KtDbDatabase db(true, true);
    const KtDbObjectId image = addClippedImage(db, true);
    const std::string dxf = m_temp.path("inverted.dxf");
    ASSERT_EQ(db.dxfOut(wide(dxf).c_str(), 16, KtDb::kDwgAC1018), Tavo::eOk);
    const auto pairs = pvRasterReadDxf(dxf);
    const auto records = pvRasterRecords(pairs, "IMAGE");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(groupCount(records[0], "14"), 11);
    // Without group 290 the record cannot say that the clip is inverted, which is why the outline
    // itself has to express it.
    EXPECT_EQ(groupCount(records[0], "290"), 0);
    // The name is looked for among the pairs of the whole file, because the record is an entry of
    // the image's extension dictionary and not a group of the IMAGE record.
    EXPECT_TRUE(std::any_of(pairs.begin(), pairs.end(),
                            [](const auto &p) { return p.second == "ACAD_XREC_ROUNDTRIP"; }));
    {
        // The live image is as before the save.
        PvRasterOpen<KtDbRasterImage> live(image, KtDb::kForRead);
        expectTriangle(live->clipBoundary());
        EXPECT_TRUE(live->isClipInverted());
        EXPECT_EQ(live->clipBoundaryType(), KtDbRasterImage::kPoly);
        // The record exists for the file only; saving must leave none in the live image's
        // dictionary.
        EXPECT_FALSE(hasRoundTripRecord(*live.get()));
    }
    const std::string dwg = m_temp.path("inverted.dwg");
    ASSERT_EQ(db.saveAs(wide(dwg).c_str(), false, KtDb::kDwgAC1018), Tavo::eOk);
    // Both formats carry the same record and are held to the same checks.
    for (const bool fromDwg : {false, true}) {
        SCOPED_TRACE(fromDwg);
        KtDbDatabase reread(false, true);
        if (fromDwg)
            ASSERT_EQ(reread.readDwgFile(wide(dwg).c_str()), Tavo::eOk);
        else
            ASSERT_EQ(reread.dxfIn(wide(dxf).c_str()), Tavo::eOk);
        PvRasterOpen<KtDbRasterImage> read(sameImage(reread, image), KtDb::kForRead);
        ASSERT_TRUE(read.get());
        expectTriangle(read->clipBoundary());
        EXPECT_TRUE(read->isClipInverted());
        // Reading uses the record up: the triangle and the inverted flag come from it, and it does
        // not stay in the dictionary.
        EXPECT_FALSE(hasRoundTripRecord(*read.get()));
        // The eleven-vertex outline is still there beside the restored triangle, as the converted
        // boundary that the implementation object holds.
        EXPECT_EQ(static_cast<RasterImageImp *>(KtDbSystemInternals::getImpObject(read.get()))
                          ->convertedBoundary()
                          .length(),
                  11);
    }
}

// DWG counts: a polygon writes n − 1 vertices; a negative count or one larger than the data
// left reads no vertices and reports the record damaged.
TEST_F(KtDbRasterImageFilingTest, DwgVertexCountsAreBoundedByTheData)
{
    KtDbDatabase db(true, true);
    const KtDbObjectId id = addClippedImage(db, false);
    PvRasterOpen<KtDbRasterImage> image(id, KtDb::kForRead);

    struct Case
    {
        // count is what the filer puts in place of the real count, and expected is the length of
        // the clip after reading. For "as written" the 3 vertices in the data become 4 because
        // reading closes the polygon again.
        const char *name;
        int count;
        int expected;
        bool damaged;
    };

    // 1 << 28 is 268,435,456 vertices, far more than the few that the filer holds.
    for (const Case test : {Case{"as written", 3, 4, false}, Case{"negative", -5, 0, true},
                            Case{"beyond the data", 1 << 28, 0, true}}) {
        SCOPED_TRACE(test.name);

        // Writes the fields with the count replaced.
        class CountFiler : public PvDbMemoryTestFiler
        {
        public:
            Tavo::ErrorStatus writeInt16(short value) override
            {
                // The clip type is written as a short just before the vertex count. A short equal
                // to kPoly therefore arms the flag, and another short disarms it again.
                m_afterType = value == KtDbRasterImage::kPoly;
                return PvDbMemoryTestFiler::writeInt16(value);
            }

            Tavo::ErrorStatus writeInt32(int value) override
            {
                if (m_afterType) {
                    // Cleared at the first int, so that the count alone is replaced and later ints
                    // go out unchanged.
                    m_afterType = false;
                    // Keeps the count the image meant to write, for the check after the call.
                    written = value;
                    value = replaced;
                }
                return PvDbMemoryTestFiler::writeInt32(value);
            }

            int replaced = 0;
            int written = 0;

        private:
            bool m_afterType = false;
        } filer;

        // Has to be set before the fields are written, as the exchange happens during writing.
        filer.replaced = test.count;
        ASSERT_EQ(image->dwgOutFields(&filer), Tavo::eOk);
        // The clip has 4 points and the closing one is left out, so the count is 3. This also
        // confirms that the filer caught the right int.
        EXPECT_EQ(filer.written, 3);
        filer.rewindForRead();
        // A new image without a database is enough to read the fields into, and its empty clip
        // makes a length of 0 meaningful.
        KtDbRasterImage read;
        const Tavo::ErrorStatus es = read.dwgInFields(&filer);
        // Any status other than eOk counts as damaged; no particular one is asked for.
        EXPECT_EQ(es != Tavo::eOk, test.damaged);
        EXPECT_EQ(read.clipBoundary().length(), test.expected);
    }
}

TEST_F(KtDbRasterImageFilingTest, AuditRepairsTheClipBoundaryAndAWrongReactor)
{
    KtDbDatabase db(true, true);
    // A line is an existing object of the wrong class, so the reactor id is neither null nor
    // dangling and only its type gives it away.
    const KtDbObjectId lineId = pvRasterAddToModelSpace(db, new KtDbLine);
    auto *image = new KtDbRasterImage;
    const KtDbObjectId id = pvRasterAddToModelSpace(db, image);
    {
        PvRasterOpen<KtDbRasterImage> opened(id, KtDb::kForWrite);
        opened->setReactorId(lineId);
    }
    // The pass without fixing comes first because it leaves the wrong reactor in place for the
    // second one to repair.
    for (const bool fix : {false, true}) {
        SCOPED_TRACE(fix);
        KtDbAuditInfo info;
        info.setFixErrors(fix);
        PvRasterOpen<KtDbRasterImage> opened(id, KtDb::kForRead);
        // Every close repairs an empty boundary; empty it where the audit sees it.
        (void)static_cast<RasterImageImp *>(KtDbSystemInternals::getImpObject(opened.get()))
                ->RemoveClipBounds();
        // Both passes see the same two errors, the wrong reactor and the empty clip; fixing
        // decides only whether they are repaired or just reported.
        EXPECT_EQ(opened->audit(&info), fix ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed);
        // The repair sets the id to null. Without it the line's id stays.
        EXPECT_EQ(opened->reactorId().isNull(), fix);
        // The repaired clip is the closed rectangle of five vertices.
        EXPECT_EQ(opened->clipBoundary().length(), fix ? 5 : 0);
    }
}

// The definition loads the file its group 1 names once the record is read; without group 1
// nothing is loaded, whatever group 280 says.
TEST_F(KtDbRasterImageFilingTest, ADefinitionWithoutASourceNameNeverLoads)
{
    // The picture has to exist on disk so that the definition with a name has something to load.
    pvRasterWritePng(m_temp.path("pic.png"), 16, 16);
    KtDbDatabase db(true, true);
    (void)addClippedImage(db, false);
    const std::string path = m_temp.path("defs.dxf");
    ASSERT_EQ(db.dxfOut(wide(path).c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    const auto pairs = pvRasterReadDxf(path);
    for (const bool withName : {true, false}) {
        SCOPED_TRACE(withName);
        std::vector<std::pair<std::string, std::string>> patched;
        bool inDef = false;
        for (const auto &pair : pairs) {
            if (pair.first == "0")
                inDef = pair.second == "IMAGEDEF";
            // Leaves the name out altogether, so the record has no group 1 rather than an empty
            // one.
            if (inDef && pair.first == "1" && !withName)
                continue;
            if (inDef && pair.first == "1") {
                // Puts the path of the picture written above in place of the bare "pic.png".
                patched.push_back({"1", m_temp.path("pic.png")});
                continue;
            }
            // The file says the definition is loaded.
            patched.push_back(inDef && pair.first == "280" ? std::make_pair(pair.first, "1")
                                                           : pair);
        }
        // The result goes to a file of its own, and the pairs read once serve both passes.
        const std::string changed = m_temp.path("changed.dxf");
        pvRasterWriteDxf(changed, patched);
        // Must exist before the file is read so that loads() sees what reading causes. A new one
        // per pass keeps the loads of the first out of the second.
        PvFakeRasterLibraries libraries;
        KtDbDatabase reread(false, true);
        ASSERT_EQ(reread.dxfIn(wide(changed).c_str()), Tavo::eOk);
        // Group 280 says loaded in both passes, so the name alone makes the difference.
        EXPECT_EQ(libraries.loads() > 0, withName);
    }
}
