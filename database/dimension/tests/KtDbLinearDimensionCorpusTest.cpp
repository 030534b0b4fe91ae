// Linear and ordinate dimensions of real drawings: read from DXF and DWG files, rebuilt at close
// and compared with what the file stored (measurement, the texts of the "*D" block, its lines,
// arrowheads and definition points); saved to other formats and read back unchanged.
#include "KtDbAlignedDimension.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDimensionImp.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbHandle.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbOrdinateDimension.h"
#include "KtDbPoint.h"
#include "KtDbProxyClass.h"
#include "KtDbProxyInfo.h"
#include "KtDbRotatedDimension.h"
#include "KtDbSolid.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbUndeadEntity.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtRxClass.h"
#include "PvDbTestHost.h"
#include "PvDimCorpusSupport.h"
#include "PvDwgCorpusFixture.h"
#include "PvDwgTestSupport.h"
#include "PvTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One dimension of a drawing: its kind, what it measures and the data a save must keep.
struct LinCorpusDim
{
    std::string kind;
    double measurement = -1.0;
    KtGePoint3d first, second, third, fourth;
    double rotation = 0.0;
    double oblique = 0.0;
    bool usingXAxis = false;
    std::wstring text;
    PvDimCorpusBlock block;
};

// Reads dimension (open for read) as its kind; an empty kind for any other dimension.
LinCorpusDim linCorpusRead(KtDbDimension *dimension)
{
    LinCorpusDim out;
    if (auto *rotated = KtDbRotatedDimension::cast(dimension)) {
        out.kind = "rotated";
        out.first = rotated->xLine1Point();
        out.second = rotated->xLine2Point();
        out.third = rotated->dimLinePoint();
        out.rotation = rotated->rotation();
        out.oblique = rotated->oblique();
    } else if (auto *aligned = KtDbAlignedDimension::cast(dimension)) {
        out.kind = "aligned";
        out.first = aligned->xLine1Point();
        out.second = aligned->xLine2Point();
        out.third = aligned->dimLinePoint();
        out.oblique = aligned->oblique();
    } else if (auto *ordinate = KtDbOrdinateDimension::cast(dimension)) {
        out.kind = "ordinate";
        out.first = ordinate->origin();
        out.second = ordinate->definingPoint();
        out.third = ordinate->leaderEndPoint();
        out.usingXAxis = ordinate->isUsingXAxis();
    } else {
        return out;
    }
    out.fourth = dimension->textPosition();
    wchar_t *text = dimension->dimensionText();
    out.text = text ? text : L"";
    delete[] text;
    (void)dimension->measurement(out.measurement);
    out.block = pvDimCorpusBlockOf(dimension->dimBlockId());
    return out;
}

// The class a placeholder of a DIMENSION record stands for; empty for any other object.
std::string linCorpusKeptDimension(const KtDbObject *object)
{
    const auto *kept = KtDbUndeadEntity::cast(object);
    const KtDbProxyClass *record = kept ? kept->proxyInfo().originalClass() : nullptr;
    if (!record || !record->m_pDxfName || std::wstring(record->m_pDxfName) != L"DIMENSION")
        return {};
    return pvDimCorpusNarrow(record->m_pClassName ? record->m_pClassName : L"?");
}

// Every dimension of db by handle, as read: the linear and ordinate ones with their data, the
// others of kind "kept <class>" when a placeholder keeps their record, "other <class>" else.
std::map<std::uint64_t, LinCorpusDim> linCorpusDims(KtDbDatabase &db)
{
    std::map<std::uint64_t, LinCorpusDim> out;
    const std::uint64_t seed = db.handseed().value();
    for (std::uint64_t value = 1; value < seed; ++value) {
        KtDbObjectId id;
        if (db.getKtDbObjectId(id, false, KtDbHandle(value)) != Tavo::eOk || id.isNull())
            continue;
        KtDbEntity *entity = nullptr;
        if (ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk)
            continue;
        LinCorpusDim dim;
        if (auto *dimension = KtDbDimension::cast(entity)) {
            dim = linCorpusRead(dimension);
            if (dim.kind.empty())
                dim.kind = "other " + pvDimCorpusNarrow(entity->isA()->name());
        } else if (const std::string kept = linCorpusKeptDimension(entity); !kept.empty()) {
            dim.kind = "kept " + kept;
        }
        (void)entity->close();
        if (!dim.kind.empty())
            out[value] = dim;
    }
    return out;
}

bool linCorpusIsLinear(const LinCorpusDim &dim)
{
    return dim.kind == "rotated" || dim.kind == "aligned" || dim.kind == "ordinate";
}

// The kinds other than the linear and ordinate ones, in handle order.
std::vector<std::string> linCorpusOtherKinds(const std::map<std::uint64_t, LinCorpusDim> &dims)
{
    std::vector<std::string> out;
    for (const auto &entry : dims) {
        if (!linCorpusIsLinear(entry.second))
            out.push_back(entry.second.kind);
    }
    return out;
}

using LinCorpusSegment = std::pair<KtGePoint3d, KtGePoint3d>;

constexpr double kLinCorpusLineTol = 1e-6;

bool linCorpusSameSegment(const LinCorpusSegment &a, const LinCorpusSegment &b)
{
    return (a.first.distanceTo(b.first) <= kLinCorpusLineTol
            && a.second.distanceTo(b.second) <= kLinCorpusLineTol)
           || (a.first.distanceTo(b.second) <= kLinCorpusLineTol
               && a.second.distanceTo(b.first) <= kLinCorpusLineTol);
}

// Whether both ends of piece lie on the infinite line through carrier.
bool linCorpusOnLineOf(const LinCorpusSegment &piece, const LinCorpusSegment &carrier)
{
    const KtGeVector3d along = carrier.second - carrier.first;
    const double length = along.length();
    for (const KtGePoint3d &p : {piece.first, piece.second}) {
        const double off = length > kLinCorpusLineTol
                                   ? (p - carrier.first).crossProduct(along).length() / length
                                   : p.distanceTo(carrier.first);
        if (off > kLinCorpusLineTol)
            return false;
    }
    return true;
}

// Whether every segment of pieces lies on the line of some segment of carriers.
bool linCorpusAllOnLinesOf(const std::vector<LinCorpusSegment> &pieces,
                           const std::vector<LinCorpusSegment> &carriers)
{
    for (const LinCorpusSegment &piece : pieces) {
        bool carried = false;
        for (const LinCorpusSegment &carrier : carriers)
            carried = carried || linCorpusOnLineOf(piece, carrier);
        if (!carried)
            return false;
    }
    return true;
}

// What of a drawing's stored blocks the rebuilt ones are held to, beyond the usual.
struct LinCorpusStored
{
    // By handle: the number of lines a stored block has beyond the rebuilt one, whose lines it
    // all holds as well (where the stored block draws more than the dimension's settings ask).
    std::map<std::uint64_t, int> extraLines;
    // The drawing's writer left the dimensions without a measurement (group 42 = -1) as sketches:
    // the dimension line and arrowheads, without the text, its gap or the tails their settings
    // ask for. Only their arrowheads, points, the texts they hold and the lines the pieces lie
    // on are compared.
    bool sketchedWhenUnmeasured = false;
};

class KtDbLinearDimensionCorpusTest : public PvDimCorpusFixture
{
protected:
    // Rebuilds every dimension of db and compares it with what was read: the measurement
    // (group 42) where the file has one, the block's texts and its numbers of lines, arrowheads
    // and points. Answers the dimensions as read.
    std::map<std::uint64_t, LinCorpusDim> expectRebuildsAsStored(KtDbDatabase &db,
                                                                 const LinCorpusStored &expect = {})
    {
        const std::map<std::uint64_t, LinCorpusDim> stored = linCorpusDims(db);
        for (const auto &[handle, before] : stored) {
            if (!linCorpusIsLinear(before))
                continue;
            SCOPED_TRACE(before.kind + " " + pvDimCorpusHex(handle) + " text \""
                         + pvDimCorpusNarrow(before.text) + "\"");
            EXPECT_EQ(pvDimCorpusRecompute(db, handle), Tavo::eOk);
            const std::map<std::uint64_t, LinCorpusDim> now = linCorpusDims(db);
            if (!now.count(handle)) {
                ADD_FAILURE() << "no longer a linear or ordinate dimension";
                continue;
            }
            const LinCorpusDim &after = now.at(handle);
            const PvDimCorpusBlock &was = before.block;
            const PvDimCorpusBlock &built = after.block;
            // A file without a measurement (-1) has nothing to compare.
            if (before.measurement >= 0.0) {
                EXPECT_NEAR(after.measurement, before.measurement, 1e-9);
            }
            EXPECT_EQ(built.arrowheads, was.arrowheads) << "stored " << was << "\nbuilt  " << built;
            EXPECT_EQ(built.points, was.points) << "stored " << was << "\nbuilt  " << built;
            if (expect.sketchedWhenUnmeasured && before.measurement < 0.0) {
                // Only the text where one was drawn, and the lines the pieces lie on.
                if (!was.texts.empty()) {
                    EXPECT_EQ(built.texts.size(), was.texts.size()) << "stored " << was;
                    for (std::size_t i = 0; i < std::min(was.texts.size(), built.texts.size()); ++i)
                        EXPECT_EQ(pvDimCorpusPlainText(built.texts[i]),
                                  pvDimCorpusPlainText(was.texts[i]));
                }
                EXPECT_TRUE(linCorpusAllOnLinesOf(built.segments, was.segments))
                        << "stored " << was << "\nbuilt  " << built;
                EXPECT_TRUE(linCorpusAllOnLinesOf(was.segments, built.segments))
                        << "stored " << was << "\nbuilt  " << built;
                continue;
            }
            EXPECT_EQ(built.texts, was.texts) << "stored " << was << "\nbuilt  " << built;
            const auto extra = expect.extraLines.find(handle);
            if (extra == expect.extraLines.end()) {
                EXPECT_EQ(built.lines, was.lines) << "stored " << was << "\nbuilt  " << built;
                continue;
            }
            // Every built line is in the stored block, which has the named number more.
            EXPECT_EQ(built.lines + extra->second, was.lines)
                    << "stored " << was << "\nbuilt  " << built;
            for (const LinCorpusSegment &segment : built.segments) {
                bool kept = false;
                for (const LinCorpusSegment &other : was.segments)
                    kept = kept || linCorpusSameSegment(segment, other);
                EXPECT_TRUE(kept) << "stored " << was << "\nbuilt  " << built;
            }
        }
        return stored;
    }
};

std::vector<std::wstring> linCorpusTexts(const std::map<std::uint64_t, LinCorpusDim> &dims,
                                         const std::string &kind)
{
    std::vector<std::wstring> out;
    for (const auto &entry : dims) {
        if (entry.second.kind == kind && entry.second.block.texts.size() == 1)
            out.push_back(entry.second.block.texts.front());
    }
    return out;
}

} // namespace

// The example drawing of five versions, as DXF and as DWG: four rotated, one aligned and three
// ordinate dimensions, rebuilt from their data, give the measurement and texts of the file.
TEST_F(KtDbLinearDimensionCorpusTest, ExampleDrawingsRebuildTheirStoredBlocks)
{
    const std::vector<std::wstring> rotated = {L"277,87", L"514,34", L"449,6", L"317,88"};
    const std::vector<std::wstring> aligned = {L"1504,68"};
    const std::vector<std::wstring> ordinate = {L"4177,65", L"4630,52", L"4701,85"};
    for (const char *year : {"2000", "2004", "2007", "2010", "2013"}) {
        for (const char *format : {"dxf", "dwg"}) {
            const std::string path = std::string(format) + "/libredwg/test__test-data__example_"
                                     + year + "." + format;
            SCOPED_TRACE(path);
            KtDbDatabase db(false, true);
            if (!load(db, path))
                continue;
            const std::map<std::uint64_t, LinCorpusDim> dims = expectRebuildsAsStored(db);
            EXPECT_EQ(linCorpusTexts(dims, "rotated"), rotated);
            EXPECT_EQ(linCorpusTexts(dims, "aligned"), aligned);
            EXPECT_EQ(linCorpusTexts(dims, "ordinate"), ordinate);
            // The arc length and the angular dimension are read as their own kinds.
            EXPECT_EQ(linCorpusOtherKinds(dims),
                      (std::vector<std::string>{"other AcDbArcDimension",
                                                "other AcDb2LineAngularDimension"}));
        }
    }
}

// Texts with their alignment code, and dimensions inside a block definition.
TEST_F(KtDbLinearDimensionCorpusTest, OtherDrawingsRebuildTheirStoredTexts)
{
    struct Case
    {
        const char *path;
        std::vector<std::wstring> aligned;
        std::vector<std::wstring> ordinate;
        std::vector<std::string> others;
    };

    const Case cases[] = {
            {"dxf/libredwg/test__test-data__2000__TS1.dxf",
             {L"\\A1;1.8132"},
             {L"\\A1;50.2198"},
             {"other AcDb3PointAngularDimension", "other AcDb2LineAngularDimension",
              "other AcDbDiametricDimension", "other AcDbRadialDimension"}},
            {"dxf/ezdxf/examples_dxf__dimension_in_block.dxf", {L"10", L"10"}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        KtDbDatabase db(false, true);
        if (!load(db, c.path))
            continue;
        const std::map<std::uint64_t, LinCorpusDim> dims = expectRebuildsAsStored(db);
        EXPECT_EQ(linCorpusTexts(dims, "aligned"), c.aligned);
        EXPECT_EQ(linCorpusTexts(dims, "ordinate"), c.ordinate);
        EXPECT_EQ(linCorpusOtherKinds(dims), c.others);
    }
}

// The tutorials of dimension settings (text above or beside, justification, style variables):
// every linear dimension builds the text, lines, arrowheads and points of its stored block, as
// far as that block draws what the dimension's settings ask for.
TEST_F(KtDbLinearDimensionCorpusTest, TutorialDimensionsRebuildTheirStoredBlocks)
{
    struct Case
    {
        const char *path;
        LinCorpusStored stored;
    };

    const Case cases[] = {
            // 0x551 measures 0.375 with its text beyond extension line 2 (DIMTAD 0, DIMTOFL on,
            // arrowheads outside): the stored block also runs a line from arrowhead 2's point
            // over that arrowhead to the end of the text line; the settings ask only for the
            // text line beyond the arrowhead and the tail at arrowhead 1.
            {"dwg/ezdxf/docs__graphics__dim_linear_tutorial.dwg", {{{0x551, 1}}, false}},
            {"dwg/ezdxf/docs__graphics__dimtad-dimjust.dwg", {}},
            // Its twelve dimensions without a measurement hold blocks without text (but for
            // "*D19", whose text comes first, over an unbroken dimension line) and without the
            // tails of their arrowheads outside, though their text is measured ("<>", DIMTXT
            // 0.125 or 0.25) and DIMSOXD is off.
            {"dwg/ezdxf/docs__graphics__dimstyle-vars.dwg", {{}, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        KtDbDatabase db(false, true);
        if (!load(db, c.path))
            continue;
        const std::map<std::uint64_t, LinCorpusDim> dims = expectRebuildsAsStored(db, c.stored);
        EXPECT_FALSE(dims.empty());
    }
}

// Saved as DXF and as DWG of two versions and read back, every dimension keeps its kind,
// points, rotation, oblique angle, text and block; the other dimension kinds stay as they were
// read (placeholders of their record).
TEST_F(KtDbLinearDimensionCorpusTest, SavedDimensionsComeBackUnchanged)
{
    PvTempDir temp("pvlindimcorpus");
    ASSERT_TRUE(temp.isValid());
    for (const char *path : {"dxf/libredwg/test__test-data__example_2000.dxf",
                             "dwg/libredwg/test__test-data__example_2013.dwg",
                             "dwg/ezdxf/docs__graphics__dim_linear_tutorial.dwg"}) {
        KtDbDatabase db(false, true);
        if (!load(db, path))
            continue;
        const std::map<std::uint64_t, LinCorpusDim> before = linCorpusDims(db);
        ASSERT_FALSE(before.empty()) << path;
        SCOPED_TRACE(path);
        ASSERT_NO_FATAL_FAILURE(saveAndReread(db, temp, [&](KtDbDatabase &reread) {
            const std::map<std::uint64_t, LinCorpusDim> after = linCorpusDims(reread);
            ASSERT_EQ(after.size(), before.size());
            for (const auto &[handle, was] : before) {
                SCOPED_TRACE(was.kind + " " + pvDimCorpusHex(handle));
                ASSERT_TRUE(after.count(handle));
                const LinCorpusDim &is = after.at(handle);
                EXPECT_EQ(is.kind, was.kind);
                for (const auto &[got, want] :
                     {std::pair{is.first, was.first}, std::pair{is.second, was.second},
                      std::pair{is.third, was.third}, std::pair{is.fourth, was.fourth}})
                    EXPECT_TRUE(pvDimCorpusSamePoint(got, want))
                            << got.x << "," << got.y << "," << got.z << " for " << want.x << ","
                            << want.y << "," << want.z;
                EXPECT_NEAR(is.rotation, was.rotation, 1e-12);
                EXPECT_NEAR(is.oblique, was.oblique, 1e-12);
                EXPECT_EQ(is.usingXAxis, was.usingXAxis);
                EXPECT_EQ(is.text, was.text);
                EXPECT_EQ(is.block.name, was.block.name);
                EXPECT_EQ(is.block.texts, was.block.texts);
            }
        }));
    }
}
