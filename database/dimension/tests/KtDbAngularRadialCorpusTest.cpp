// Angular, arc length, radius, diameter and jogged radius dimensions of real drawings: read from
// DXF and DWG files, rebuilt and compared with what the file stored (measurement, the texts of
// the "*D" block with their control codes decoded, its arrowheads, lines and definition points);
// saved to other formats and read back unchanged.
#include "KtDb2LineAngularDimension.h"
#include "KtDb3PointAngularDimension.h"
#include "KtDbArcDimension.h"
#include "KtDbBlockTable.h"
#include "KtDbDiametricDimension.h"
#include "KtDbRadialDimension.h"
#include "KtDbRadialDimensionLarge.h"
#include "PvDimCorpusSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// One dimension of a drawing: its kind and the data a save must keep.
struct ArCorpusDim
{
    std::string kind;
    double measurement = -1.0;
    std::vector<KtGePoint3d> points;
    double leaderLength = 0.0;
    double jogAngle = 0.0;
    bool partial = false;
    bool leader = false;
    std::wstring text;
    PvDimCorpusBlock block;
};

// Reads dimension (open for read) as one of the kinds here; an empty kind for any other.
ArCorpusDim arCorpusRead(KtDbDimension *dimension)
{
    ArCorpusDim out;
    if (auto *two = KtDb2LineAngularDimension::cast(dimension)) {
        out.kind = "2line";
        out.points = {two->xLine1Start(), two->xLine1End(), two->xLine2Start(), two->xLine2End(),
                      two->arcPoint()};
    } else if (auto *three = KtDb3PointAngularDimension::cast(dimension)) {
        out.kind = "3point";
        out.points = {three->xLine1Point(), three->xLine2Point(), three->centerPoint(),
                      three->arcPoint()};
    } else if (auto *arc = KtDbArcDimension::cast(dimension)) {
        out.kind = "arc";
        out.points = {arc->xLine1Point(), arc->xLine2Point(),  arc->centerPoint(),
                      arc->arcPoint(),    arc->leader1Point(), arc->leader2Point()};
        out.partial = arc->isPartial();
        out.leader = arc->hasLeader();
    } else if (auto *diameter = KtDbDiametricDimension::cast(dimension)) {
        out.kind = "diametric";
        out.points = {diameter->chordPoint(), diameter->farChordPoint()};
        out.leaderLength = diameter->leaderLength();
    } else if (auto *radius = KtDbRadialDimension::cast(dimension)) {
        out.kind = "radial";
        out.points = {radius->center(), radius->chordPoint()};
        out.leaderLength = radius->leaderLength();
    } else if (auto *jogged = KtDbRadialDimensionLarge::cast(dimension)) {
        out.kind = "jogged";
        out.points = {jogged->center(), jogged->chordPoint(), jogged->overrideCenter(),
                      jogged->jogPoint()};
        out.jogAngle = jogged->jogAngle();
    } else {
        return out;
    }
    out.points.push_back(dimension->textPosition());
    wchar_t *text = dimension->dimensionText();
    out.text = text ? text : L"";
    delete[] text;
    (void)dimension->measurement(out.measurement);
    out.block = pvDimCorpusBlockOf(dimension->dimBlockId());
    return out;
}

// Every dimension of the kinds here in db, by handle.
std::map<std::uint64_t, ArCorpusDim> arCorpusDims(KtDbDatabase &db)
{
    std::map<std::uint64_t, ArCorpusDim> out;
    const std::uint64_t seed = db.handseed().value();
    for (std::uint64_t value = 1; value < seed; ++value) {
        KtDbObjectId id;
        if (db.getKtDbObjectId(id, false, KtDbHandle(value)) != Tavo::eOk || id.isNull())
            continue;
        KtDbDimension *dimension = nullptr;
        if (ktdbOpenObjectAs(id, dimension, KtDb::kForRead) != Tavo::eOk)
            continue;
        ArCorpusDim dim = arCorpusRead(dimension);
        (void)dimension->close();
        if (!dim.kind.empty())
            out[value] = dim;
    }
    return out;
}

// A text with its "\U+" codes as the characters they stand for, and the degree and diameter
// signs in one form, whichever control code or character wrote them: "%%d" the degree sign,
// "%%c", U+2205 and U+2300 the diameter sign.
std::wstring arCorpusDecoded(const std::wstring &text)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, L"%%") == 0 && i + 2 < text.size()) {
            const wchar_t code = text[i + 2];
            if (code == L'd' || code == L'D') {
                out += L'\u00B0';
                i += 2;
                continue;
            }
            if (code == L'c' || code == L'C') {
                out += L'\u2300';
                i += 2;
                continue;
            }
        }
        if (text.compare(i, 3, L"\\U+") == 0 && i + 6 < text.size()) {
            const wchar_t code =
                    static_cast<wchar_t>(std::wcstol(text.substr(i + 3, 4).c_str(), nullptr, 16));
            out += code == L'\u2205' ? L'\u2300' : code;
            i += 6;
            continue;
        }
        out += text[i] == L'\u2205' ? L'\u2300' : text[i];
    }
    return out;
}

std::vector<std::wstring> arCorpusDecodedTexts(const PvDimCorpusBlock &block)
{
    std::vector<std::wstring> out;
    for (const std::wstring &text : block.texts)
        out.push_back(arCorpusDecoded(text));
    return out;
}

class KtDbAngularRadialCorpusTest : public PvDimCorpusFixture
{
protected:
    // Rebuilds every dimension of the kinds here and compares it with what was read: the
    // measurement where the file has one, the decoded texts and the numbers of arrowheads,
    // lines, arcs and points of the block. Answers the dimensions as rebuilt.
    std::map<std::uint64_t, ArCorpusDim> expectRebuildsAsStored(KtDbDatabase &db)
    {
        const std::map<std::uint64_t, ArCorpusDim> stored = arCorpusDims(db);
        for (const auto &[handle, before] : stored) {
            SCOPED_TRACE(before.kind + " " + pvDimCorpusHex(handle) + " text \""
                         + pvDimCorpusNarrow(before.text) + "\"");
            EXPECT_EQ(pvDimCorpusRecompute(db, handle), Tavo::eOk);
        }
        const std::map<std::uint64_t, ArCorpusDim> rebuilt = arCorpusDims(db);
        EXPECT_EQ(rebuilt.size(), stored.size());
        for (const auto &[handle, before] : stored) {
            SCOPED_TRACE(before.kind + " " + pvDimCorpusHex(handle) + " text \""
                         + pvDimCorpusNarrow(before.text) + "\"");
            if (!rebuilt.count(handle))
                continue;
            const ArCorpusDim &after = rebuilt.at(handle);
            const PvDimCorpusBlock &was = before.block;
            const PvDimCorpusBlock &built = after.block;
            if (before.measurement >= 0.0) {
                EXPECT_NEAR(after.measurement, before.measurement, 1e-9);
            }
            EXPECT_EQ(arCorpusDecodedTexts(built), arCorpusDecodedTexts(was))
                    << "stored " << was << "\nbuilt  " << built;
            EXPECT_EQ(built.arrowheads, was.arrowheads) << "stored " << was << "\nbuilt  " << built;
            EXPECT_EQ(built.lines, was.lines) << "stored " << was << "\nbuilt  " << built;
            EXPECT_EQ(built.arcs, was.arcs) << "stored " << was << "\nbuilt  " << built;
            EXPECT_EQ(built.points, was.points) << "stored " << was << "\nbuilt  " << built;
        }
        return rebuilt;
    }
};

// The decoded texts of the rebuilt blocks of kind, in handle order.
std::vector<std::wstring> arCorpusTexts(const std::map<std::uint64_t, ArCorpusDim> &dims,
                                        const std::string &kind)
{
    std::vector<std::wstring> out;
    for (const auto &entry : dims) {
        if (entry.second.kind == kind && entry.second.block.texts.size() == 1)
            out.push_back(arCorpusDecoded(entry.second.block.texts.front()));
    }
    return out;
}

std::vector<double> arCorpusMeasurements(const std::map<std::uint64_t, ArCorpusDim> &dims,
                                         const std::string &kind)
{
    std::vector<double> out;
    for (const auto &entry : dims) {
        if (entry.second.kind == kind)
            out.push_back(entry.second.measurement);
    }
    return out;
}

} // namespace

// The example drawing of five versions, as DXF and as DWG: its two-line angular dimension and
// its arc length dimension, rebuilt from their data, measure and show what the file holds.
TEST_F(KtDbAngularRadialCorpusTest, ExampleDrawingsRebuildTheirAngleAndArcLength)
{
    for (const char *year : {"2000", "2004", "2007", "2010", "2013"}) {
        for (const char *format : {"dxf", "dwg"}) {
            const std::string path = std::string(format) + "/libredwg/test__test-data__example_"
                                     + year + "." + format;
            SCOPED_TRACE(path);
            KtDbDatabase db(false, true);
            if (!load(db, path))
                continue;
            const std::map<std::uint64_t, ArCorpusDim> dims = expectRebuildsAsStored(db);
            const std::vector<double> angle = arCorpusMeasurements(dims, "2line");
            const std::vector<double> length = arCorpusMeasurements(dims, "arc");
            ASSERT_EQ(angle.size(), 1u);
            ASSERT_EQ(length.size(), 1u);
            EXPECT_NEAR(angle.front(), 1.884955592153875, 1e-9);
            EXPECT_NEAR(length.front(), 2675.622564958266, 1e-9);
            EXPECT_EQ(arCorpusTexts(dims, "2line"), std::vector<std::wstring>{L"108\u00B0"});
            EXPECT_EQ(arCorpusTexts(dims, "arc"), std::vector<std::wstring>{L"2675,62"});
        }
    }
}

// A drawing with one dimension of every angular and radial kind, each text after its alignment
// code.
TEST_F(KtDbAngularRadialCorpusTest, TestDrawingRebuildsItsAngularAndRadialTexts)
{
    KtDbDatabase db(false, true);
    if (!load(db, "dxf/libredwg/test__test-data__2000__TS1.dxf"))
        return;
    const std::map<std::uint64_t, ArCorpusDim> dims = expectRebuildsAsStored(db);
    EXPECT_EQ(arCorpusTexts(dims, "3point"), std::vector<std::wstring>{L"\\A1;45\u00B0"});
    EXPECT_EQ(arCorpusTexts(dims, "2line"), std::vector<std::wstring>{L"\\A1;27\u00B0"});
    EXPECT_EQ(arCorpusTexts(dims, "diametric"), std::vector<std::wstring>{L"\\A1;\u23002.3794"});
    EXPECT_EQ(arCorpusTexts(dims, "radial"), std::vector<std::wstring>{L"\\A1;R1.1897"});
}

// A drawing with every angular and radial kind beside the linear ones, jogged radius
// dimensions among them: the dimensions of the corpus's examples_dxf__uncommon.dxf (a 2018
// file) with their blocks and styles, written as a 2013 file by the independent library.
TEST_F(KtDbAngularRadialCorpusTest, DrawingOfEveryKindRebuildsItsStoredBlocks)
{
    KtDbDatabase db(false, true);
    ASSERT_NO_FATAL_FAILURE(loadFile(db, pvTestDataPath("dimensions-of-every-kind-2013.dxf")));
    const std::map<std::uint64_t, ArCorpusDim> dims = expectRebuildsAsStored(db);
    EXPECT_EQ(arCorpusTexts(dims, "diametric"), std::vector<std::wstring>{L"\\A1;\u23006.1788"});
    EXPECT_EQ(arCorpusTexts(dims, "radial"), std::vector<std::wstring>{L"\\A1;R3.0894"});
    EXPECT_EQ(arCorpusTexts(dims, "jogged"),
              (std::vector<std::wstring>{L"\\A1;R3.0894", L"\\A1;R5.6419"}));
    EXPECT_EQ(arCorpusTexts(dims, "2line"),
              (std::vector<std::wstring>{L"\\A1;90\u00B0", L"\\A1;126\u00B0", L"\\A1;36\u00B0"}));
    EXPECT_EQ(arCorpusTexts(dims, "arc"), std::vector<std::wstring>{L"\\A1;8.5497"});
}

// The tutorial of radius dimensions (text inside and outside, centre marks, jogs): every radius,
// diameter and jogged radius dimension builds the text, arrowheads and lines of its stored
// block.
TEST_F(KtDbAngularRadialCorpusTest, RadialTutorialRebuildsItsStoredBlocks)
{
    KtDbDatabase db(false, true);
    if (!load(db, "dwg/ezdxf/docs__graphics__dim_radial_tutorial.dwg"))
        return;
    const std::map<std::uint64_t, ArCorpusDim> dims = expectRebuildsAsStored(db);
    EXPECT_FALSE(dims.empty());
}

// Saved as DXF and as DWG of two versions and read back, every dimension of these kinds keeps
// its kind, points, leader length, jog angle, partial-arc and leader flags, text and block.
TEST_F(KtDbAngularRadialCorpusTest, SavedDimensionsComeBackUnchanged)
{
    PvTempDir temp("pvangraddimcorpus");
    ASSERT_TRUE(temp.isValid());
    for (const char *path : {"dxf/libredwg/test__test-data__example_2000.dxf",
                             "dwg/libredwg/test__test-data__example_2013.dwg",
                             "dxf/libredwg/test__test-data__2000__TS1.dxf",
                             "dwg/ezdxf/docs__graphics__dim_radial_tutorial.dwg"}) {
        KtDbDatabase db(false, true);
        if (!load(db, path))
            continue;
        const std::map<std::uint64_t, ArCorpusDim> before = arCorpusDims(db);
        ASSERT_FALSE(before.empty()) << path;
        SCOPED_TRACE(path);
        ASSERT_NO_FATAL_FAILURE(saveAndReread(db, temp, [&](KtDbDatabase &reread) {
            const std::map<std::uint64_t, ArCorpusDim> after = arCorpusDims(reread);
            ASSERT_EQ(after.size(), before.size());
            for (const auto &[handle, was] : before) {
                SCOPED_TRACE(was.kind + " " + pvDimCorpusHex(handle));
                ASSERT_TRUE(after.count(handle));
                const ArCorpusDim &is = after.at(handle);
                EXPECT_EQ(is.kind, was.kind);
                ASSERT_EQ(is.points.size(), was.points.size());
                for (std::size_t i = 0; i < was.points.size(); ++i)
                    EXPECT_TRUE(pvDimCorpusSamePoint(is.points[i], was.points[i]))
                            << "point " << i << ": " << is.points[i].x << "," << is.points[i].y
                            << "," << is.points[i].z << " for " << was.points[i].x << ","
                            << was.points[i].y << "," << was.points[i].z;
                EXPECT_NEAR(is.leaderLength, was.leaderLength, 1e-12);
                EXPECT_NEAR(is.jogAngle, was.jogAngle, 1e-12);
                EXPECT_EQ(is.partial, was.partial);
                EXPECT_EQ(is.leader, was.leader);
                EXPECT_EQ(is.text, was.text);
                EXPECT_EQ(is.block.name, was.block.name);
                // A DXF file may write a character of the text as its "\U+" code, which
                // reads back as the character.
                EXPECT_EQ(arCorpusDecodedTexts(is.block), arCorpusDecodedTexts(was.block));
            }
        }));
    }
}

// Release 12 has no arc length dimension, and its readers would take one for a rotated
// dimension: it is saved as a reference to its block, which keeps its picture. The kinds release
// 12 knows are saved as its dimension records.
TEST_F(KtDbAngularRadialCorpusTest, ArcLengthDimensionIsSavedToRelease12AsItsBlock)
{
    PvTempDir temp("pvangraddimr12");
    ASSERT_TRUE(temp.isValid());
    KtDbDatabase db(false, true);
    if (!load(db, "dxf/libredwg/test__test-data__example_2000.dxf"))
        return;
    std::wstring arcBlock;
    for (const auto &entry : arCorpusDims(db))
        if (entry.second.kind == "arc")
            arcBlock = entry.second.block.name;
    ASSERT_FALSE(arcBlock.empty());
    const std::string saved = temp.path("saved12.dxf");
    ASSERT_EQ(db.dxfOut(pvWiden(saved).c_str(), 16, KtDb::kDwgAC1009), Tavo::eOk);

    // The file's records as (type, block name of group 2, section) in order.
    std::ifstream in(saved);
    ASSERT_TRUE(in.good());

    struct Record
    {
        std::string type;
        std::string name;
        std::string section;
    };

    std::vector<Record> records;
    std::string code;
    std::string value;
    std::string section;
    bool sectionName = false;
    const auto trim = [](std::string text) {
        while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        const std::size_t first = text.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : text.substr(first);
    };
    while (std::getline(in, code) && std::getline(in, value)) {
        code = trim(code);
        value = trim(value);
        if (code == "0") {
            sectionName = value == "SECTION";
            records.push_back({value, "", section});
        } else if (code == "2" && !records.empty()) {
            if (sectionName)
                section = value;
            records.back().name = value;
        }
    }
    const std::string name(arcBlock.begin(), arcBlock.end());
    int references = 0;
    int arcsInBlock = 0;
    int dimensions = 0;
    bool inBlock = false;
    for (const Record &record : records) {
        EXPECT_NE(record.type, "ARC_DIMENSION");
        if (record.section == "ENTITIES" && record.type == "DIMENSION")
            ++dimensions;
        if (record.section == "ENTITIES" && record.type == "INSERT" && record.name == name)
            ++references;
        if (record.section == "BLOCKS" && record.type == "BLOCK")
            inBlock = record.name == name;
        if (inBlock && record.type == "ARC")
            ++arcsInBlock;
    }
    EXPECT_EQ(references, 1);
    // The rotated, aligned, ordinate and two-line angular ones.
    EXPECT_EQ(dimensions, 9);
    // The block the reference shows holds the dimension arc and its arc symbol.
    EXPECT_EQ(arcsInBlock, 2);
}
