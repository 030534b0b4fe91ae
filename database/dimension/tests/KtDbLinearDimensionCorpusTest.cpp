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

// What a dimension shows through its block.
struct LinCorpusBlock
{
    std::wstring name;
    std::vector<std::wstring> texts;
    int lines = 0;
    int arrowheads = 0;
    int points = 0;
    // The lines' end points, in block order.
    std::vector<std::pair<KtGePoint3d, KtGePoint3d>> segments;
    // The entities in block order, for the messages.
    std::string contents;
};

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
    LinCorpusBlock block;
};

std::string linCorpusNarrow(const std::wstring &text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

std::ostream &operator<<(std::ostream &os, const LinCorpusBlock &block)
{
    os << linCorpusNarrow(block.name) << " texts";
    for (const std::wstring &text : block.texts)
        os << " \"" << linCorpusNarrow(text) << '"';
    return os << " lines " << block.lines << " arrowheads " << block.arrowheads << " points "
              << block.points << "\n    " << block.contents;
}

LinCorpusBlock linCorpusBlockOf(const KtDbObjectId &blockId)
{
    LinCorpusBlock out;
    KtDbBlockTableRecord *block = nullptr;
    if (ktdbOpenObjectAs(blockId, block, KtDb::kForRead) != Tavo::eOk)
        return out;
    KtString name;
    if (block->getName(name) == Tavo::eOk)
        out.name = name.kwszPtr();
    KtDbBlockTableRecordIterator *raw = nullptr;
    if (block->newIterator(raw) == Tavo::eOk) {
        std::unique_ptr<KtDbBlockTableRecordIterator> it(raw);
        for (; !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            std::ostringstream entry;
            entry.precision(6);
            entry << linCorpusNarrow(entity->isA()->name());
            if (const auto *line = KtDbLine::cast(entity))
                entry << "(" << line->startPoint().x << "," << line->startPoint().y << ")-("
                      << line->endPoint().x << "," << line->endPoint().y << ")";
            out.contents += entry.str() + " ";
            if (const auto *text = KtDbText::cast(entity)) {
                out.texts.emplace_back(text->textStringConst() ? text->textStringConst() : L"");
            } else if (const auto *mtext = KtDbMText::cast(entity)) {
                wchar_t *contents = mtext->contents();
                out.texts.emplace_back(contents ? contents : L"");
                void *buffer = contents;
                ktutDelBuffer(buffer);
            } else if (const auto *line = KtDbLine::cast(entity)) {
                ++out.lines;
                out.segments.emplace_back(line->startPoint(), line->endPoint());
            } else if (KtDbSolid::cast(entity) || KtDbBlockReference::cast(entity)) {
                // A filled arrowhead is a solid, any other a reference to its block.
                ++out.arrowheads;
            } else if (KtDbPoint::cast(entity)) {
                ++out.points;
            }
            (void)entity->close();
        }
    }
    (void)block->close();
    return out;
}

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
    out.block = linCorpusBlockOf(dimension->dimBlockId());
    return out;
}

// The class a placeholder of a DIMENSION record stands for; empty for any other object.
std::string linCorpusKeptDimension(const KtDbObject *object)
{
    const auto *kept = KtDbUndeadEntity::cast(object);
    const KtDbProxyClass *record = kept ? kept->proxyInfo().originalClass() : nullptr;
    if (!record || !record->m_pDxfName || std::wstring(record->m_pDxfName) != L"DIMENSION")
        return {};
    return linCorpusNarrow(record->m_pClassName ? record->m_pClassName : L"?");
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
                dim.kind = "other " + linCorpusNarrow(entity->isA()->name());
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

// Marks the dimension for rebuilding and closes it, which rebuilds its block; one in a block
// other than a layout keeps its block at close and is rebuilt on demand.
Tavo::ErrorStatus linCorpusRecompute(KtDbDatabase &db, std::uint64_t handle)
{
    KtDbObjectId id;
    Tavo::ErrorStatus es = db.getKtDbObjectId(id, false, KtDbHandle(handle));
    if (es != Tavo::eOk)
        return es;
    KtDbDimension *dimension = nullptr;
    es = ktdbOpenObjectAs(id, dimension, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    static_cast<KtDbDimensionImp *>(KtDbSystemInternals::getImpObject(dimension))
            ->setRecomputeFlag(true);
    bool inLayout = true;
    KtDbBlockTableRecord *owner = nullptr;
    if (ktdbOpenObjectAs(dimension->ownerId(), owner, KtDb::kForRead) == Tavo::eOk) {
        inLayout = owner->isLayout();
        (void)owner->close();
    }
    if (!inLayout)
        es = dimension->recomputeDimBlock(true);
    const Tavo::ErrorStatus closed = dimension->close();
    return es != Tavo::eOk ? es : closed;
}

std::string linCorpusHex(std::uint64_t handle)
{
    std::ostringstream os;
    os << std::hex << std::uppercase << handle;
    return os.str();
}

bool linCorpusSamePoint(const KtGePoint3d &a, const KtGePoint3d &b)
{
    return a.distanceTo(b) <= 1e-9 * (1.0 + a.asVector().length());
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

// A text without its paragraph alignment code and grouping braces.
std::wstring linCorpusPlainText(const std::wstring &text)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, L"\\A") == 0 && i + 3 < text.size() && text[i + 3] == L';') {
            i += 3;
            continue;
        }
        if (text[i] != L'{' && text[i] != L'}')
            out += text[i];
    }
    return out;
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

class KtDbLinearDimensionCorpusTest : public PvDwgCorpusSaveFixture
{
protected:
    void SetUp() override
    {
        PvDwgCorpusSaveFixture::SetUp();
        if (IsSkipped())
            return;
        m_formerServices = s_pServices;
        s_pServices = &m_host;
        // Texts are measured through the extents service, as the program installs it.
        m_startedExtents = PvDbEntityDrawHooks::current().extents == nullptr;
        if (m_startedExtents)
            ktgiExtentsStartUp();
    }

    void TearDown() override
    {
        if (m_startedExtents)
            ktgiExtentsShutDown();
        // Put back what was there, none included: later tests must not reach this host.
        if (s_pServices == &m_host) {
            m_host.setWorkingDatabase(nullptr);
            s_pServices = m_formerServices;
        }
        PvDwgCorpusSaveFixture::TearDown();
    }

    // Loads path of the corpus into db and makes it the working drawing; false (with a note)
    // when the corpus lacks the file.
    bool load(KtDbDatabase &db, const std::string &path)
    {
        const std::string file = m_dir + "/" + path;
        if (!std::filesystem::exists(file)) {
            std::cout << "[ skipped  ] " << path << " is not in the corpus\n";
            return false;
        }
        loadFile(db, file);
        return !::testing::Test::HasFatalFailure();
    }

    void loadFile(KtDbDatabase &db, const std::string &file)
    {
        if (std::filesystem::path(file).extension() == ".dwg") {
            const PvDwgLoad loaded = pvDwgReadAndClose(db, file);
            ASSERT_EQ(loaded.read, Tavo::eOk) << file;
            ASSERT_EQ(loaded.close, Tavo::eOk) << file;
        } else {
            ASSERT_EQ(db.dxfIn(pvWiden(file).c_str()), Tavo::eOk) << file;
        }
        m_host.setWorkingDatabase(&db);
    }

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
            SCOPED_TRACE(before.kind + " " + linCorpusHex(handle) + " text \""
                         + linCorpusNarrow(before.text) + "\"");
            EXPECT_EQ(linCorpusRecompute(db, handle), Tavo::eOk);
            const std::map<std::uint64_t, LinCorpusDim> now = linCorpusDims(db);
            if (!now.count(handle)) {
                ADD_FAILURE() << "no longer a linear or ordinate dimension";
                continue;
            }
            const LinCorpusDim &after = now.at(handle);
            const LinCorpusBlock &was = before.block;
            const LinCorpusBlock &built = after.block;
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
                        EXPECT_EQ(linCorpusPlainText(built.texts[i]),
                                  linCorpusPlainText(was.texts[i]));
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

    PvDbTestHost m_host;

private:
    KtDbHostApplicationServices *m_formerServices = nullptr;
    bool m_startedExtents = false;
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
            // The angular dimension keeps its record until its kind files itself; the arc
            // length dimension loads as its own kind.
            EXPECT_EQ(linCorpusOtherKinds(dims),
                      (std::vector<std::string>{"other AcDbArcDimension",
                                                "kept AcDb2LineAngularDimension"}));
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
             {"kept AcDb3PointAngularDimension", "kept AcDb2LineAngularDimension",
              "kept AcDbDiametricDimension", "kept AcDbRadialDimension"}},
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
        for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1027, KtDb::kDwgAC1015}) {
            for (const char *format : {"dxf", "dwg"}) {
                SCOPED_TRACE(std::string(path) + " as " + format + " "
                             + std::to_string(int(version)));
                const std::string saved = temp.path(std::string("saved.") + format);
                const std::wstring wide = pvWiden(saved);
                if (std::string(format) == "dxf")
                    ASSERT_EQ(db.dxfOut(wide.c_str(), 16, version), Tavo::eOk);
                else
                    ASSERT_EQ(db.saveAs(wide.c_str(), false, version), Tavo::eOk);
                KtDbDatabase reread(false, true);
                ASSERT_NO_FATAL_FAILURE(loadFile(reread, saved));
                const std::map<std::uint64_t, LinCorpusDim> after = linCorpusDims(reread);
                m_host.setWorkingDatabase(&db);
                ASSERT_EQ(after.size(), before.size());
                for (const auto &[handle, was] : before) {
                    SCOPED_TRACE(was.kind + " " + linCorpusHex(handle));
                    ASSERT_TRUE(after.count(handle));
                    const LinCorpusDim &is = after.at(handle);
                    EXPECT_EQ(is.kind, was.kind);
                    for (const auto &[got, want] :
                         {std::pair{is.first, was.first}, std::pair{is.second, was.second},
                          std::pair{is.third, was.third}, std::pair{is.fourth, was.fourth}})
                        EXPECT_TRUE(linCorpusSamePoint(got, want))
                                << got.x << "," << got.y << "," << got.z << " for " << want.x << ","
                                << want.y << "," << want.z;
                    EXPECT_NEAR(is.rotation, was.rotation, 1e-12);
                    EXPECT_NEAR(is.oblique, was.oblique, 1e-12);
                    EXPECT_EQ(is.usingXAxis, was.usingXAxis);
                    EXPECT_EQ(is.text, was.text);
                    EXPECT_EQ(is.block.name, was.block.name);
                    EXPECT_EQ(is.block.texts, was.block.texts);
                }
            }
        }
    }
}
