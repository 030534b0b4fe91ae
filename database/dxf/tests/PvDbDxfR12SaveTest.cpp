// A drawing saved as an R12 DXF file: every record takes a form that file knows (blocks with
// their names, flags and base points; lightweight polylines, ellipses and splines as polylines of
// vertices), what it cannot hold is left out rather than written empty, and the drawing saved is
// as it was.

#include "KtDb3dPolyline.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbDictionary.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbEllipse.h"
#include "KtDbMLeader.h"
#include "KtDbMText.h"
#include "KtDbMline.h"
#include "KtDbSpline.h"
#include "KtDbViewport.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// One group of a text DXF file.
struct R12Group
{
    int code;
    std::string value;
};

// One record: its type and the groups after its 0 group.
struct R12Record
{
    std::string type;
    std::vector<R12Group> groups;

    const std::string *find(int code) const
    {
        for (const R12Group &group : groups) {
            if (group.code == code)
                return &group.value;
        }
        return nullptr;
    }

    double number(int code, double otherwise = 0.0) const
    {
        const std::string *value = find(code);
        return value ? std::stod(*value) : otherwise;
    }

    KtGePoint3d point(int code) const
    {
        return KtGePoint3d(number(code), number(code + 10), number(code + 20));
    }
};

std::string r12Trim(std::string text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The records of each section of a text DXF file, by section name.
std::map<std::string, std::vector<R12Record>> r12Sections(const std::string &path)
{
    std::ifstream in(path);
    std::vector<R12Group> groups;
    std::string code;
    std::string value;
    while (std::getline(in, code) && std::getline(in, value))
        groups.push_back({std::stoi(r12Trim(code)), r12Trim(value)});
    std::map<std::string, std::vector<R12Record>> sections;
    std::vector<R12Record> *current = nullptr;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const R12Group &group = groups[i];
        if (group.code == 0 && group.value == "SECTION" && i + 1 < groups.size()) {
            current = &sections[groups[++i].value];
        } else if (group.code == 0 && (group.value == "ENDSEC" || group.value == "EOF")) {
            current = nullptr;
        } else if (current && group.code == 0) {
            current->push_back({group.value, {}});
        } else if (current && !current->empty()) {
            current->back().groups.push_back(group);
        }
    }
    return sections;
}

// The record types in order, each run of vertices shown once with its count.
std::vector<std::string> r12Types(const std::vector<R12Record> &records)
{
    std::vector<std::string> types;
    int vertices = 0;
    for (const R12Record &record : records) {
        if (record.type == "VERTEX") {
            ++vertices;
            continue;
        }
        if (vertices > 0)
            types.push_back("VERTEX*" + std::to_string(vertices));
        vertices = 0;
        types.push_back(record.type);
    }
    return types;
}

// The polyline that starts at records[at] with its vertices.
struct R12Polyline
{
    const R12Record *head = nullptr;
    std::vector<const R12Record *> vertices;
};

R12Polyline r12PolylineAt(const std::vector<R12Record> &records, std::size_t at)
{
    R12Polyline polyline;
    polyline.head = &records[at];
    for (std::size_t i = at + 1; i < records.size() && records[i].type == "VERTEX"; ++i)
        polyline.vertices.push_back(&records[i]);
    return polyline;
}

// The polyline whose head carries the handle.
R12Polyline r12PolylineWithHandle(const std::vector<R12Record> &records, const std::string &handle)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string *value = records[i].find(5);
        if (records[i].type == "POLYLINE" && value && *value == handle)
            return r12PolylineAt(records, i);
    }
    return {};
}

// How far the vertices of the polyline stray from the ellipse with those radii along x and y,
// as the largest deviation of their radius ratio from 1.
double r12OffEllipse(const R12Polyline &polyline, const KtGePoint3d &center, double xRadius,
                     double yRadius)
{
    double worst = 0.0;
    for (const R12Record *vertex : polyline.vertices) {
        const KtGePoint3d p = vertex->point(10);
        const double x = (p.x - center.x) / xRadius;
        const double y = (p.y - center.y) / yRadius;
        worst = std::max(worst, std::fabs(std::sqrt(x * x + y * y) - 1.0));
    }
    return worst;
}

// The groups of a DXF file as read back, each its code and its text or integer value.
std::vector<std::string> r12Groups(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    KtDbDxfInputStreamImp reader;
    reader.openBytes(bytes.data(), bytes.size());
    std::vector<std::string> groups;
    if (reader.setUp() != Tavo::eOk)
        return groups;
    while (reader.resolvingGroup()) {
        const int code = reader.groupCode();
        std::string group = std::to_string(code);
        if ((code >= 0 && code <= 9) || (code >= 1000 && code <= 1009 && code != 1004))
            group += " " + saveLoadNarrow(reader.textValue());
        else if ((code >= 60 && code <= 79) || code == 1070)
            group += " " + std::to_string(reader.int16());
        groups.push_back(group);
    }
    return groups;
}

// The records of each block of the BLOCKS section by name, BLOCK and ENDBLK included.
std::map<std::string, std::vector<const R12Record *>>
r12Blocks(const std::vector<R12Record> &records)
{
    std::map<std::string, std::vector<const R12Record *>> blocks;
    std::vector<const R12Record *> *current = nullptr;
    for (const R12Record &record : records) {
        if (record.type == "BLOCK" && record.find(2))
            current = &blocks[*record.find(2)];
        if (current)
            current->push_back(&record);
        if (record.type == "ENDBLK")
            current = nullptr;
    }
    return blocks;
}

class PvDbDxfR12SaveTest : public PvDbSaveLoadDrawingTest
{
protected:
    // The drawing starts from a file of its default contents with a multiline text and a
    // hatch, which an R12 file cannot hold, in its model space.
    void startDrawing() override
    {
        const std::wstring wide = tempPath("r12start");
        const std::string path(wide.begin(), wide.end());
        ASSERT_EQ(db->dxfOut(wide.c_str(), 16, KtDb::kDwgAC1015), Tavo::eOk);
        std::string text;
        {
            std::ifstream in(path, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            std::ifstream records(pvTestDataPath("r12_kept_records.dxf"), std::ios::binary);
            const std::string kept((std::istreambuf_iterator<char>(records)),
                                   std::istreambuf_iterator<char>());
            const std::size_t entities = text.find("ENTITIES");
            const std::size_t end = text.find("  0\r\nENDSEC", entities);
            ASSERT_NE(end, std::string::npos);
            text.insert(end, kept);
        }
        std::ofstream(path, std::ios::binary) << text;
        db = std::make_unique<KtDbDatabase>(false, true);
        const Tavo::ErrorStatus es = db->dxfIn(wide.c_str());
        std::remove(path.c_str());
        ASSERT_EQ(es, Tavo::eOk);
    }

    void SetUp() override
    {
        PvDbSaveLoadDrawingTest::SetUp();
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        KtDbBlockTableRecord *door = nullptr;
        ASSERT_EQ(table->getAt(L"DOOR", door, KtDb::kForWrite), Tavo::eOk);
        KtDbBlockTableRecord *paper = nullptr;
        ASSERT_EQ(table->getAt(L"*Paper_Space", paper, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        // A viewport of paper space, whose view an R12 file keeps in its extended data.
        auto *viewport = new KtDbViewport;
        ASSERT_EQ(viewport->setCenterPoint(KtGePoint3d(5, 4, 0)), Tavo::eOk);
        ASSERT_EQ(viewport->setWidth(8), Tavo::eOk);
        ASSERT_EQ(viewport->setHeight(6), Tavo::eOk);
        ASSERT_EQ(viewport->setViewHeight(12.5), Tavo::eOk);
        append(paper, viewport);
        viewportId = viewport->objectId();
        ASSERT_EQ(paper->close(), Tavo::eOk);
        // An elliptical arc and a spline through four points in the model space, a whole
        // ellipse in the block.
        auto *arc = new KtDbEllipse(KtGePoint3d(10, 10, 0), KtGeVector3d::kZAxis,
                                    KtGeVector3d(4, 0, 0), 0.5, 0.0, 3.0);
        ASSERT_EQ(arc->getEndPoint(arcEnd), Tavo::eOk);
        append(model, arc);
        ellipseArc = saveLoadHandle(arc->objectId());
        KtArray<KtGePoint3d> fit;
        for (const KtGePoint3d &p : {KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0),
                                     KtGePoint3d(6, 0, 0), KtGePoint3d(9, 3, 0)})
            fit.append(p);
        auto *spline = new KtDbSpline(fit);
        append(model, spline);
        splineHandle = saveLoadHandle(spline->objectId());
        // One that rises out of every plane.
        fit[2].z = 5.0;
        auto *rising = new KtDbSpline(fit);
        append(model, rising);
        risingHandle = saveLoadHandle(rising->objectId());
        auto *ellipse = new KtDbEllipse(KtGePoint3d(1, 1, 0), KtGeVector3d::kZAxis,
                                        KtGeVector3d(0, 3, 0), 0.5);
        append(door, ellipse);
        wholeEllipse = saveLoadHandle(ellipse->objectId());
        ASSERT_EQ(model->close(), Tavo::eOk);
        ASSERT_EQ(door->close(), Tavo::eOk);
    }

    KtDbObjectId viewportId;
    std::string ellipseArc;
    KtGePoint3d arcEnd;
    std::string splineHandle;
    std::string risingHandle;
    std::string wholeEllipse;
};

} // namespace

TEST_F(PvDbDxfR12SaveTest, EveryRecordTakesAnR12FormAndTheDrawingStaysAsItWas)
{
    const SaveLoadSnapshot before = saveLoadSnapshot(db.get());
    const std::vector<std::string> model = before.blocks.at("*Model_Space");
    ASSERT_EQ(model.size(), 12u);
    EXPECT_NE(model[0].find("AcDbMText"), std::string::npos) << model[0];
    EXPECT_NE(model[1].find("AcDbHatch"), std::string::npos) << model[1];
    std::string lightweight;
    for (const std::string &entity : model) {
        if (entity.find("AcDbPolyline") != std::string::npos)
            lightweight = entity.substr(0, entity.find(' '));
    }
    ASSERT_FALSE(lightweight.empty());

    const std::wstring wide = tempPath("r12");
    ASSERT_EQ(db->dxfOut(wide.c_str(), 16, KtDb::kDwgAC1009), Tavo::eOk);
    const std::string path(wide.begin(), wide.end());
    const auto sections = r12Sections(path);
    std::remove(path.c_str());

    // The drawing saved is as it was: no entity converted, no block added or renamed.
    const SaveLoadSnapshot after = saveLoadSnapshot(db.get());
    EXPECT_EQ(after.blocks, before.blocks);
    EXPECT_EQ(after.layouts, before.layouts);

    // The viewport's view goes into its extended data in the file only.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, viewportId, KtDb::kForRead), Tavo::eOk);
    resbuf *xdata = object->xData(L"ACAD");
    EXPECT_EQ(xdata, nullptr);
    (void)ktutRelRb(xdata);
    ASSERT_EQ(object->close(), Tavo::eOk);
    const std::string viewportHandle = saveLoadHandle(viewportId);
    const R12Record *viewport = nullptr;
    for (const R12Record &record : sections.at("ENTITIES")) {
        const std::string *handle = record.find(5);
        if (record.type == "VIEWPORT" && handle && *handle == viewportHandle)
            viewport = &record;
    }
    ASSERT_NE(viewport, nullptr);
    EXPECT_TRUE(viewport->point(10).isEqualTo(KtGePoint3d(5, 4, 0)));
    std::vector<std::string> view;
    for (const R12Group &group : viewport->groups) {
        if (group.code >= 1000)
            view.push_back(std::to_string(group.code) + " " + group.value);
    }
    ASSERT_GE(view.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(view.begin(), view.begin() + 4),
              (std::vector<std::string>{"1001 ACAD", "1000 MVIEW", "1002 {", "1070 16"}));
    const auto height = std::find(view.begin(), view.end(), "1040 12.5");
    EXPECT_NE(height, view.end());
    EXPECT_EQ(view.back(), "1002 }");

    // The placeholders are left out; the curves R12 does not know stand in as polylines, and
    // the multiline text as a reference to a block of its pieces.
    ASSERT_EQ(sections.count("ENTITIES"), 1u);
    const std::vector<R12Record> &entities = sections.at("ENTITIES");
    const std::vector<std::string> types = r12Types(entities);
    ASSERT_EQ(types.size(), 22u);
    EXPECT_EQ(std::vector<std::string>(types.begin(), types.begin() + 12),
              (std::vector<std::string>{"INSERT", "LINE", "CIRCLE", "ARC", "POLYLINE", "VERTEX*3",
                                        "SEQEND", "POLYLINE", "VERTEX*3", "SEQEND", "TEXT",
                                        "INSERT"}));
    EXPECT_EQ(types[12], "POLYLINE");
    EXPECT_EQ(types[14], "SEQEND");
    EXPECT_EQ(types[15], "POLYLINE");
    EXPECT_EQ(types[17], "SEQEND");
    EXPECT_EQ(types[18], "POLYLINE");
    EXPECT_EQ(types[20], "SEQEND");
    EXPECT_EQ(types[21], "VIEWPORT");

    // The lightweight polyline under its own handle: its vertices and the bulge of its arc.
    const R12Polyline lw = r12PolylineWithHandle(entities, lightweight);
    ASSERT_NE(lw.head, nullptr);
    EXPECT_EQ(lw.head->number(66), 1);
    ASSERT_EQ(lw.vertices.size(), 3u);
    EXPECT_TRUE(lw.vertices[1]->point(10).isEqualTo(KtGePoint3d(5, 0, 0)));
    EXPECT_DOUBLE_EQ(lw.vertices[1]->number(42), 0.5);
    // The records written in its stead carry no handle of their own.
    EXPECT_EQ(lw.vertices[0]->find(5), nullptr);

    // The elliptical arc: an open polyline of points on it, from its start to its end.
    const R12Polyline arc = r12PolylineWithHandle(entities, ellipseArc);
    ASSERT_NE(arc.head, nullptr);
    ASSERT_GT(arc.vertices.size(), 16u);
    EXPECT_EQ(static_cast<int>(arc.head->number(70)) & 1, 0);
    EXPECT_LT(r12OffEllipse(arc, KtGePoint3d(10, 10, 0), 4, 2), 1e-9);
    EXPECT_TRUE(arc.vertices.front()->point(10).isEqualTo(KtGePoint3d(14, 10, 0)));
    EXPECT_TRUE(arc.vertices.back()->point(10).isEqualTo(arcEnd));

    // The spline: from its first fit point to its last, in the plane of the drawing.
    const R12Polyline spline = r12PolylineWithHandle(entities, splineHandle);
    ASSERT_NE(spline.head, nullptr);
    ASSERT_GT(spline.vertices.size(), 8u);
    EXPECT_EQ(spline.head->find(210), nullptr);
    EXPECT_TRUE(spline.vertices.front()->point(10).isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(spline.vertices.back()->point(10).isEqualTo(KtGePoint3d(9, 3, 0)));

    // The spline out of every plane: a 3D polyline of 3D vertices through its fit points.
    const R12Polyline rising = r12PolylineWithHandle(entities, risingHandle);
    ASSERT_NE(rising.head, nullptr);
    ASSERT_GT(rising.vertices.size(), 8u);
    EXPECT_EQ(static_cast<int>(rising.head->number(70)) & 8, 8);
    for (const R12Record *vertex : rising.vertices)
        EXPECT_EQ(vertex->number(70), 32);
    EXPECT_TRUE(rising.vertices.back()->point(10).isEqualTo(KtGePoint3d(9, 3, 0)));
    EXPECT_TRUE(std::any_of(rising.vertices.begin(), rising.vertices.end(),
                            [](const R12Record *vertex) { return vertex->number(30) > 4.0; }));

    // Every block with its name, flags and base point; the spaces as R12 names them; the whole
    // ellipse of the door as a closed polyline.
    ASSERT_EQ(sections.count("BLOCKS"), 1u);
    const std::vector<R12Record> &blocks = sections.at("BLOCKS");
    std::vector<std::string> names;
    for (const R12Record &record : blocks) {
        if (record.type != "BLOCK")
            continue;
        ASSERT_NE(record.find(2), nullptr);
        EXPECT_NE(record.find(70), nullptr) << *record.find(2);
        EXPECT_NE(record.find(10), nullptr) << *record.find(2);
        names.push_back(*record.find(2));
    }
    // The last block holds the pieces of the multiline text.
    EXPECT_EQ(names, (std::vector<std::string>{"$MODEL_SPACE", "$PAPER_SPACE", "DOOR", "*X1"}));
    const R12Polyline whole = r12PolylineWithHandle(blocks, wholeEllipse);
    ASSERT_NE(whole.head, nullptr);
    EXPECT_EQ(
            r12Types(blocks),
            (std::vector<std::string>{"BLOCK", "ENDBLK", "BLOCK", "ENDBLK", "BLOCK", "LINE", "ARC",
                                      "POLYLINE", "VERTEX*" + std::to_string(whole.vertices.size()),
                                      "SEQEND", "ENDBLK", "BLOCK", "TEXT", "TEXT", "ENDBLK"}));
    EXPECT_EQ(static_cast<int>(whole.head->number(70)) & 1, 1);
    EXPECT_LT(r12OffEllipse(whole, KtGePoint3d(1, 1, 0), 1.5, 3), 1e-9);
}

TEST_F(PvDbDxfR12SaveTest, ABinaryFileHoldsTheGroupsOfTheTextOne)
{
    // Binary R12 group codes take one byte, and the byte 255 before the extended data's.
    std::vector<std::string> forms[2];
    const int precisions[2] = {16, -1};
    for (int i = 0; i < 2; ++i) {
        const std::wstring wide = tempPath("r12form" + std::to_string(i));
        ASSERT_EQ(db->dxfOut(wide.c_str(), precisions[i], KtDb::kDwgAC1009), Tavo::eOk);
        const std::string path(wide.begin(), wide.end());
        if (precisions[i] < 0) {
            std::ifstream in(path, std::ios::binary);
            char head[31] = {};
            in.read(head, sizeof head);
            EXPECT_EQ(std::string(head + 22, 9), std::string("\0SECTION\0", 9));
            // The reader knows the form and refuses the file as the R12 file it is.
            KtDbDatabase back(false, true);
            EXPECT_EQ(back.dxfIn(wide.c_str()), Tavo::eUnsupportedFileFormat);
        }
        forms[i] = r12Groups(path);
        std::remove(path.c_str());
        // What a save makes for the file and takes back afterwards keeps its handle used, so
        // the next save's seed may be further on.
        const auto seed = std::find(forms[i].begin(), forms[i].end(), "9 $HANDSEED");
        if (seed != forms[i].end() && seed + 1 != forms[i].end())
            seed[1] = "5";
    }
    ASSERT_GT(forms[0].size(), 100u);
    EXPECT_EQ(forms[0].back(), "0 EOF");
    EXPECT_NE(std::find(forms[0].begin(), forms[0].end(), "1001 ACAD"), forms[0].end());
    EXPECT_EQ(forms[1], forms[0]);
}

TEST_F(PvDbDxfR12SaveTest, AUserBlockNamedAsAnR12SpaceKeepsItsName)
{
    // The file leaves the block out; the drawing keeps it under its own name.
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *user = new KtDbBlockTableRecord;
    ASSERT_EQ(user->setName(L"$MODEL_SPACE"), Tavo::eOk);
    ASSERT_EQ(table->add(user), Tavo::eOk);
    append(user, new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));
    ASSERT_EQ(user->close(), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    const SaveLoadSnapshot before = saveLoadSnapshot(db.get());

    const std::wstring wide = tempPath("r12user");
    ASSERT_EQ(db->dxfOut(wide.c_str(), 16, KtDb::kDwgAC1009), Tavo::eOk);
    std::remove(std::string(wide.begin(), wide.end()).c_str());
    EXPECT_EQ(saveLoadSnapshot(db.get()).blocks, before.blocks);
}

TEST_F(PvDbDxfR12SaveTest, AnExternalReferenceGoesWithItsPathAndFlags)
{
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *site = new KtDbBlockTableRecord;
    ASSERT_EQ(site->setName(L"SITE"), Tavo::eOk);
    ASSERT_EQ(site->setPathName(L"site.dwg"), Tavo::eOk);
    ASSERT_EQ(site->setIsFromExternalReference(true), Tavo::eOk);
    ASSERT_EQ(site->setIsFromOverlayReference(true), Tavo::eOk);
    ASSERT_EQ(site->setOrigin(KtGePoint3d(1, 2, 3)), Tavo::eOk);
    ASSERT_EQ(table->add(site), Tavo::eOk);
    ASSERT_EQ(site->close(), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);

    const std::wstring wide = tempPath("r12xref");
    ASSERT_EQ(db->dxfOut(wide.c_str(), 16, KtDb::kDwgAC1009), Tavo::eOk);
    const std::string path(wide.begin(), wide.end());
    const auto sections = r12Sections(path);
    std::remove(path.c_str());
    ASSERT_EQ(sections.count("BLOCKS"), 1u);
    const auto blocks = r12Blocks(sections.at("BLOCKS"));
    ASSERT_EQ(blocks.count("SITE"), 1u);
    const R12Record &begin = *blocks.at("SITE").front();
    // No overlay in an R12 file; the path and the base point as they are.
    EXPECT_EQ(static_cast<int>(begin.number(70)) & 0xC, 0x4);
    ASSERT_NE(begin.find(1), nullptr);
    EXPECT_EQ(*begin.find(1), "site.dwg");
    EXPECT_TRUE(begin.point(10).isEqualTo(KtGePoint3d(1, 2, 3)));
    ASSERT_NE(blocks.at("$MODEL_SPACE").front()->find(1), nullptr);
    EXPECT_EQ(*blocks.at("$MODEL_SPACE").front()->find(1), "");
}

// A multiline goes to an R12 file as a reference, under its own handle and on its own layer, to
// an anonymous block of its pieces, numbered after the drawing's anonymous blocks; one in a block
// as well. The drawing keeps its multilines. They were left out of the file.
TEST_F(PvDbDxfR12SaveTest, AMultilineGoesAsAReferenceToABlockOfItsPieces)
{
    KtDbObjectId standard;
    KtDbDictionary *styles = nullptr;
    ASSERT_EQ(db->getMLStyleDictionary(styles, KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(styles->getAt(L"Standard", standard), Tavo::eOk);
    ASSERT_EQ(styles->close(), Tavo::eOk);
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
    // An anonymous block of the drawing's own, which the multilines' blocks are numbered after.
    auto *anonymous = new KtDbBlockTableRecord;
    ASSERT_EQ(anonymous->setName(L"*X"), Tavo::eOk);
    ASSERT_EQ(table->add(anonymous), Tavo::eOk);
    append(anonymous, new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));
    const wchar_t *anonymousName = nullptr;
    ASSERT_EQ(anonymous->getName(anonymousName), Tavo::eOk);
    const std::string ownAnonymous = saveLoadNarrow(anonymousName);
    ASSERT_EQ(anonymous->close(), Tavo::eOk);
    std::vector<std::string> handles;
    for (const wchar_t *owner : {L"*Model_Space", L"DOOR"}) {
        KtDbBlockTableRecord *record = nullptr;
        ASSERT_EQ(table->getAt(owner, record, KtDb::kForWrite), Tavo::eOk);
        auto *mline = new KtDbMline;
        ASSERT_EQ(mline->setStyle(standard), Tavo::eOk);
        for (const KtGePoint3d &p :
             {KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0), KtGePoint3d(4, 3, 0)})
            ASSERT_EQ(mline->appendSeg(p), Tavo::eOk);
        append(record, mline);
        handles.push_back(saveLoadHandle(mline->objectId()));
        ASSERT_EQ(record->close(), Tavo::eOk);
    }
    ASSERT_EQ(table->close(), Tavo::eOk);
    ASSERT_EQ(ownAnonymous.substr(0, 2), "*X");
    const int lastOwn = std::stoi(ownAnonymous.substr(2));
    const SaveLoadSnapshot before = saveLoadSnapshot(db.get());

    const std::wstring wide = tempPath("r12mline");
    ASSERT_EQ(db->dxfOut(wide.c_str(), 16, KtDb::kDwgAC1009), Tavo::eOk);
    const std::string path(wide.begin(), wide.end());
    const auto sections = r12Sections(path);
    std::remove(path.c_str());
    EXPECT_EQ(saveLoadSnapshot(db.get()).blocks, before.blocks);

    // Each block by name with its records.
    std::map<std::string, std::vector<const R12Record *>> blocks;
    const std::vector<R12Record> &records = sections.at("BLOCKS");
    std::vector<const R12Record *> *current = nullptr;
    for (const R12Record &record : records) {
        if (record.type == "BLOCK") {
            ASSERT_NE(record.find(2), nullptr);
            ASSERT_EQ(blocks.count(*record.find(2)), 0u) << *record.find(2);
            current = &blocks[*record.find(2)];
        }
        if (current)
            current->push_back(&record);
        if (record.type == "ENDBLK")
            current = nullptr;
    }
    // The reference that stands for a multiline in the records, and its block's pieces.
    const auto expectStandsIn = [&](const std::vector<const R12Record *> &in,
                                    const std::string &handle, int number) {
        SCOPED_TRACE(handle);
        const R12Record *reference = nullptr;
        for (const R12Record *record : in) {
            const std::string *value = record->find(5);
            if (value && *value == handle)
                reference = record;
        }
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->type, "INSERT");
        ASSERT_NE(reference->find(8), nullptr);
        EXPECT_EQ(*reference->find(8), "0");
        const std::string name = "*X" + std::to_string(number);
        ASSERT_NE(reference->find(2), nullptr);
        EXPECT_EQ(*reference->find(2), name);
        EXPECT_TRUE(reference->point(10).isEqualTo(KtGePoint3d::kOrigin));
        ASSERT_EQ(blocks.count(name), 1u);
        const std::vector<const R12Record *> &block = blocks.at(name);
        EXPECT_EQ(block.front()->number(70), 1);
        // Two elements of two segments each, without caps.
        std::vector<std::string> types;
        for (const R12Record *record : block)
            types.push_back(record->type);
        EXPECT_EQ(types,
                  (std::vector<std::string>{"BLOCK", "LINE", "LINE", "LINE", "LINE", "ENDBLK"}));
        EXPECT_TRUE(block[1]->point(10).isEqualTo(KtGePoint3d(0, 0.5, 0)))
                << saveLoadPoint(block[1]->point(10));
    };
    std::vector<const R12Record *> entities;
    for (const R12Record &record : sections.at("ENTITIES"))
        entities.push_back(&record);
    ASSERT_EQ(blocks.count("DOOR"), 1u);
    // The drawing's multiline text takes the first block number after the drawing's own.
    expectStandsIn(entities, handles[0], lastOwn + 2);
    expectStandsIn(blocks.at("DOOR"), handles[1], lastOwn + 3);
}

// A 3D polyline is an R12 kind: it goes with its vertices, each flagged as a 3D vertex.
TEST_F(PvDbDxfR12SaveTest, AThreeDPolylineGoesWithItsVertices)
{
    KtArray<KtGePoint3d> points;
    for (const KtGePoint3d &p :
         {KtGePoint3d(0, 0, 0), KtGePoint3d(4, 1, 2.5), KtGePoint3d(7, -3, -1)})
        points.append(p);
    auto *polyline = new KtDb3dPolyline(KtDb::kSimplePoly3d, points, true);
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    append(model, polyline);
    const std::string handle = saveLoadHandle(polyline->objectId());
    ASSERT_EQ(model->close(), Tavo::eOk);

    const std::wstring wide = tempPath("r12poly3d");
    ASSERT_EQ(db->dxfOut(wide.c_str(), 16, KtDb::kDwgAC1009), Tavo::eOk);
    const std::string path(wide.begin(), wide.end());
    const auto sections = r12Sections(path);
    std::remove(path.c_str());

    const R12Polyline written = r12PolylineWithHandle(sections.at("ENTITIES"), handle);
    ASSERT_NE(written.head, nullptr);
    // Flags: closed (1) and 3D (8).
    EXPECT_EQ(written.head->number(70), 9.0);
    ASSERT_EQ(written.vertices.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(written.vertices[i]->point(10).isEqualTo(points[static_cast<int>(i)]));
        EXPECT_EQ(written.vertices[i]->number(70), 32.0);
    }
}

// A multileader has no R12 record: it goes as a reference at the origin to an anonymous block
// of its pieces in forms the file holds (its text broken into text, its leader lines as
// polylines, its arrowheads as solids or references to their block, its block content as a reference with its attributes),
// and the drawing saved is as it was.
TEST_F(PvDbDxfR12SaveTest, AMultileaderGoesAsAReferenceToABlockOfItsPieces)
{
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *tag = new KtDbBlockTableRecord;
    ASSERT_EQ(tag->setName(L"TAG"), Tavo::eOk);
    KtDbObjectId tagId;
    ASSERT_EQ(table->add(tagId, tag), Tavo::eOk);
    append(tag, new KtDbCircle(KtGePoint3d::kOrigin, KtGeVector3d::kZAxis, 1.0));
    auto *definition =
            new KtDbAttributeDefinition(KtGePoint3d(-0.5, -0.25, 0), L"A1", L"NUMBER", L"Number");
    ASSERT_EQ(definition->setHeight(0.5), Tavo::eOk);
    append(tag, definition);
    ASSERT_EQ(tag->close(), Tavo::eOk);
    auto *arrow = new KtDbBlockTableRecord;
    ASSERT_EQ(arrow->setName(L"ARROW"), Tavo::eOk);
    KtDbObjectId arrowId;
    ASSERT_EQ(table->add(arrowId, arrow), Tavo::eOk);
    append(arrow, new KtDbLine(KtGePoint3d(-1, 0.5, 0), KtGePoint3d(0, 0, 0)));
    append(arrow, new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(-1, -0.5, 0)));
    ASSERT_EQ(arrow->close(), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);

    // One with a text and a leader of two lines, one with the block.
    auto *noted = new KtDbMLeader;
    noted->setDatabaseDefaults(db.get());
    KtDbMText text;
    text.setDatabaseDefaults(db.get());
    ASSERT_EQ(text.setContents(L"Two words"), Tavo::eOk);
    ASSERT_EQ(text.setLocation(KtGePoint3d(10, 6, 0)), Tavo::eOk);
    ASSERT_EQ(noted->setMText(&text), Tavo::eOk);
    ASSERT_EQ(noted->setArrowSize(0.5), Tavo::eOk);
    int line = -1;
    ASSERT_EQ(noted->addLeaderLine(KtGePoint3d(2, 1, 0), line), Tavo::eOk);
    ASSERT_EQ(noted->addLeaderLine(KtGePoint3d(3, 9, 0), line), Tavo::eOk);
    append(model, noted);
    const std::string notedHandle = saveLoadHandle(noted->objectId());
    auto *tagged = new KtDbMLeader;
    tagged->setDatabaseDefaults(db.get());
    ASSERT_EQ(tagged->setContentType(KtDbMLeaderStyle::kContentBlock), Tavo::eOk);
    ASSERT_EQ(tagged->setBlockContentId(tagId), Tavo::eOk);
    ASSERT_EQ(tagged->setBlockPosition(KtGePoint3d(30, 10, 0)), Tavo::eOk);
    ASSERT_EQ(tagged->setArrowSize(0.5), Tavo::eOk);
    ASSERT_EQ(tagged->setArrowSymbolId(arrowId), Tavo::eOk);
    ASSERT_EQ(tagged->addLeaderLine(KtGePoint3d(24, 2, 0), line), Tavo::eOk);
    append(model, tagged);
    const std::string taggedHandle = saveLoadHandle(tagged->objectId());
    ASSERT_EQ(model->close(), Tavo::eOk);
    const SaveLoadSnapshot before = saveLoadSnapshot(db.get());

    const std::wstring wide = tempPath("r12mleader");
    ASSERT_EQ(db->dxfOut(wide.c_str(), 16, KtDb::kDwgAC1009), Tavo::eOk);
    const std::string path(wide.begin(), wide.end());
    const auto sections = r12Sections(path);
    std::remove(path.c_str());
    // No block left behind, no multileader turned into anything.
    const SaveLoadSnapshot after = saveLoadSnapshot(db.get());
    EXPECT_EQ(after.blocks, before.blocks);
    EXPECT_EQ(after.layouts, before.layouts);

    const auto blocks = r12Blocks(sections.at("BLOCKS"));
    // The types of the block the reference with handle stands for, the reference checked.
    const auto piecesOf = [&](const std::string &handle) {
        std::vector<std::string> types;
        const R12Record *reference = nullptr;
        for (const R12Record &record : sections.at("ENTITIES")) {
            const std::string *value = record.find(5);
            if (value && *value == handle)
                reference = &record;
        }
        EXPECT_NE(reference, nullptr) << handle;
        if (!reference)
            return types;
        EXPECT_EQ(reference->type, "INSERT");
        EXPECT_TRUE(reference->point(10).isEqualTo(KtGePoint3d::kOrigin));
        const std::string *name = reference->find(2);
        EXPECT_TRUE(name && name->substr(0, 2) == "*X");
        if (!name || blocks.count(*name) == 0)
            return types;
        const std::vector<const R12Record *> &block = blocks.at(*name);
        EXPECT_EQ(block.front()->number(70), 1);
        for (const R12Record *record : block) {
            types.push_back(record->type);
            // Nothing of the later files in the block.
            EXPECT_TRUE(record->type != "MTEXT" && record->type != "LWPOLYLINE"
                        && record->type != "MULTILEADER")
                    << record->type;
        }
        return types;
    };
    const auto count = [](const std::vector<std::string> &types, const std::string &type) {
        return std::count(types.begin(), types.end(), type);
    };

    const std::vector<std::string> noteTypes = piecesOf(notedHandle);
    ASSERT_FALSE(noteTypes.empty());
    EXPECT_EQ(noteTypes.front(), "BLOCK");
    EXPECT_EQ(noteTypes.back(), "ENDBLK");
    // The text, the two arrowheads, and the polylines of the lines with their vertices.
    EXPECT_GE(count(noteTypes, "TEXT"), 1);
    EXPECT_EQ(count(noteTypes, "SOLID"), 2);
    EXPECT_GE(count(noteTypes, "POLYLINE"), 2);
    EXPECT_EQ(count(noteTypes, "POLYLINE"), count(noteTypes, "SEQEND"));
    EXPECT_GE(count(noteTypes, "VERTEX"), 2 * count(noteTypes, "POLYLINE"));
    std::string words;
    for (const R12Record &record : sections.at("BLOCKS"))
        if (record.type == "TEXT" && record.find(1))
            words += *record.find(1) + " ";
    EXPECT_NE(words.find("Two"), std::string::npos) << words;

    const std::vector<std::string> tagTypes = piecesOf(taggedHandle);
    // The content's reference with its attribute and sequence end, right after it.
    const auto at = std::find(tagTypes.begin(), tagTypes.end(), "INSERT");
    ASSERT_NE(at, tagTypes.end());
    ASSERT_GE(tagTypes.end() - at, 3);
    EXPECT_EQ(at[1], "ATTRIB");
    EXPECT_EQ(at[2], "SEQEND");
    // Its arrowhead is a reference to the arrow's block at the line's first point.
    EXPECT_EQ(count(tagTypes, "SOLID"), 0);
    EXPECT_EQ(count(tagTypes, "INSERT"), 2);
    const R12Record *content = nullptr;
    const R12Record *arrowhead = nullptr;
    const R12Record *attribute = nullptr;
    for (const R12Record &record : sections.at("BLOCKS")) {
        if (record.type == "INSERT" && record.find(2) && *record.find(2) == "TAG")
            content = &record;
        if (record.type == "INSERT" && record.find(2) && *record.find(2) == "ARROW")
            arrowhead = &record;
        if (record.type == "ATTRIB")
            attribute = &record;
    }
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->number(66), 1);
    ASSERT_NE(arrowhead, nullptr);
    EXPECT_TRUE(arrowhead->point(10).isEqualTo(KtGePoint3d(24, 2, 0)))
            << saveLoadPoint(arrowhead->point(10));
    ASSERT_NE(attribute, nullptr);
    ASSERT_NE(attribute->find(2), nullptr);
    EXPECT_EQ(*attribute->find(2), "NUMBER");
}
