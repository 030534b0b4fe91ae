// A justified attribute or definition read from a file stands about its alignment point: the
// first point a file holds was measured by its writer with its own fonts.

#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbAttributeImp.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbFunctions.h"
#include "KtDbImpObject.h"
#include "KtDbSystemInternals.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtRxClass.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

/// What one attribute or definition of a drawing draws: its modes, its two points and the box
/// its world draw covers (a definition's tag, as a definition outside any block shows it).
struct PlacedAttribute
{
    bool definition = false;
    int horizontal = 0;
    int vertical = 0;
    double height = 0.0;
    double rotation = 0.0;
    KtGePoint3d position;
    KtGePoint3d alignment;
    KtDbExtents box;
};

using PlacedAttributes = std::map<std::uint64_t, PlacedAttribute>;

/// What text draws, measured with the styles of db.
PlacedAttribute measured(KtDbText *text, KtDbDatabase *db)
{
    PlacedAttribute placed;
    placed.definition = KtDbAttributeDefinition::cast(text) != nullptr;
    placed.horizontal = text->horizontalMode();
    placed.vertical = text->verticalMode();
    placed.height = text->height();
    placed.rotation = text->rotation();
    placed.position = text->position();
    placed.alignment = text->alignmentPoint();
    // A definition in a block draws only when constant, with its value as its insertions show
    // it; a copy outside the database draws its tag, which is then that value.
    std::unique_ptr<KtDbText> copy(placed.definition ? static_cast<KtDbText *>(text->clone())
                                                     : nullptr);
    if (copy
        && static_cast<const KtDbAttributeDefinitionImp *>(KtDbSystemInternals::getImpObject(text))
                   ->showsValue(db))
        (void)static_cast<KtDbAttributeDefinition *>(copy.get())->setTag(text->textStringConst());
    KtGiWorldDrawForExtent draw;
    draw.setDatabase(db);
    (void)(copy ? copy.get() : text)->worldDraw(&draw);
    draw.getExtents(placed.box);
    return placed;
}

/// Every attribute and definition of db by handle; edit, when given, changes each one open for
/// write first.
PlacedAttributes placedAttributes(KtDbDatabase &db,
                                  const std::function<void(KtDbText *)> &edit = nullptr)
{
    PlacedAttributes found;
    const std::uint64_t seed = db.handseed().value();
    for (std::uint64_t value = 1; value < seed; ++value) {
        KtDbObjectId id;
        if (db.getKtDbObjectId(id, false, KtDbHandle(value)) != Tavo::eOk || id.isNull())
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, edit ? KtDb::kForWrite : KtDb::kForRead) != Tavo::eOk)
            continue;
        if (KtDbAttributeDefinition::cast(object) || KtDbAttribute::cast(object)) {
            auto *text = static_cast<KtDbText *>(object);
            if (edit)
                edit(text);
            found[value] = measured(text, &db);
        }
        (void)object->close();
    }
    return found;
}

/// The attributes and definitions of an R12 DXF file, each record read by its kind's own R12
/// reader (a whole file of that form is not opened), by the handle of the record.
PlacedAttributes placedR12Records(KtDbDatabase &db, const std::string &path)
{
    std::ifstream in(path);
    std::vector<std::pair<std::string, std::string>> groups;
    std::string code;
    std::string value;
    const auto trim = [](std::string &s) {
        s.erase(0, s.find_first_not_of(" \r"));
        s.erase(s.find_last_not_of(" \r") + 1);
    };
    while (std::getline(in, code) && std::getline(in, value)) {
        trim(code);
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        groups.emplace_back(code, value);
    }
    // The file's definitions lie in a block: each record is read into one, so that a constant
    // definition is placed as its insertions show it.
    KtDbObjectId blockId;
    {
        KtDbBlockTable *table = nullptr;
        if (db.getBlockTable(table, KtDb::kForWrite) != Tavo::eOk) {
            ADD_FAILURE() << "the records are read into a drawing with blocks";
            return {};
        }
        auto *block = new KtDbBlockTableRecord;
        (void)block->setName(L"R12RECORDS");
        EXPECT_EQ(table->add(blockId, block), Tavo::eOk);
        (void)block->close();
        (void)table->close();
    }
    PlacedAttributes found;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::string type = groups[i].second;
        if (groups[i].first != "0" || (type != "ATTDEF" && type != "ATTRIB"))
            continue;
        std::string record;
        std::uint64_t handle = 0;
        for (std::size_t k = i + 1; k < groups.size() && groups[k].first != "0"; ++k) {
            if (groups[k].first == "5")
                handle = std::stoull(groups[k].second, nullptr, 16);
            else
                record += groups[k].first + "\n" + groups[k].second + "\n";
        }
        PvEntityDxfGroups input(&db, record, false, type, "AC1009");
        if (type == "ATTDEF") {
            auto *definition = new KtDbAttributeDefinition;
            KtDbObject *block = nullptr;
            EXPECT_EQ(ktdbOpenKtDbObject(block, blockId, KtDb::kForWrite), Tavo::eOk);
            EXPECT_EQ(KtDbBlockTableRecord::cast(block)->appendKtDbEntity(definition), Tavo::eOk);
            (void)block->close();
            EXPECT_EQ(KtDbSystemInternals::getImpObject(definition)
                              ->dxfInFields_R12(input.filer.get()),
                      Tavo::eOk);
            found[handle] = measured(definition, &db);
            (void)definition->close();
            continue;
        }
        KtDbAttribute attribute;
        EXPECT_EQ(KtDbSystemInternals::getImpObject(&attribute)->dxfInFields_R12(input.filer.get()),
                  Tavo::eOk);
        found[handle] = measured(&attribute, &db);
    }
    return found;
}

/// Each justified one is drawn about its alignment point; an aligned or fitted one runs from
/// its first point to its alignment point. Answers the modes seen, definitions apart.
std::set<std::pair<int, int>> expectPlacedAboutAlignment(const PlacedAttributes &placed)
{
    std::set<std::pair<int, int>> modes;
    for (const auto &[handle, t] : placed) {
        SCOPED_TRACE(testing::Message()
                     << (t.definition ? "ATTDEF " : "ATTRIB ") << std::hex << handle << std::dec
                     << " 72=" << t.horizontal << " 74=" << t.vertical);
        modes.insert({t.horizontal + (t.definition ? 10 : 0), t.vertical});
        const KtGePoint3d min = t.box.minPoint();
        const KtGePoint3d max = t.box.maxPoint();
        const KtGePoint3d &a = t.alignment;
        const KtGePoint3d &p = t.position;
        const double tol = 1e-6;
        EXPECT_LT(min.x, max.x);
        if (t.horizontal == KtDb::kTextLeft && t.vertical == KtDb::kTextBase)
            continue;
        if (t.horizontal == KtDb::kTextAlign || t.horizontal == KtDb::kTextFit) {
            EXPECT_NEAR(std::remainder(t.rotation - std::atan2(a.y - p.y, a.x - p.x), 2.0 * M_PI),
                        0.0, 1e-9);
            for (const KtGePoint3d &end : {p, a}) {
                EXPECT_GE(end.x, min.x - tol);
                EXPECT_LE(end.x, max.x + tol);
                EXPECT_GE(end.y, min.y - tol);
                EXPECT_LE(end.y, max.y + tol);
            }
            EXPECT_LE(max.x - min.x, std::fabs(a.x - p.x) + t.height);
            continue;
        }
        EXPECT_NEAR(t.rotation, 0.0, 1e-12);
        if (t.horizontal == KtDb::kTextLeft)
            EXPECT_NEAR(min.x, a.x, tol);
        else if (t.horizontal == KtDb::kTextRight)
            EXPECT_NEAR(max.x, a.x, tol);
        else
            EXPECT_NEAR((min.x + max.x) / 2.0, a.x, tol);
        if (t.horizontal == KtDb::kTextMid)
            EXPECT_NEAR((min.y + max.y) / 2.0, a.y, tol);
        else if (t.vertical == KtDb::kTextBase)
            EXPECT_NEAR(p.y, a.y, tol);
        else if (t.vertical == KtDb::kTextBottom)
            EXPECT_NEAR(min.y, a.y, tol);
        else if (t.vertical == KtDb::kTextVertMid)
            EXPECT_NEAR(p.y + t.height / 2.0, a.y, tol);
        else
            EXPECT_NEAR(max.y, a.y, tol);
    }
    return modes;
}

class KtDbAttributePlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvEntityStartRuntime();
        m_former = KtDbImpObject::setDatabaseServices(&m_services);
    }

    void TearDown() override { (void)KtDbImpObject::setDatabaseServices(m_former); }

    /// The placed attributes of the file at path, read into db: a whole DWG or DXF file, or the
    /// records of an R12 DXF file.
    static PlacedAttributes placedFromFile(KtDbDatabase &db, const std::string &path,
                                           KtDb::KtDbDwgVersion version, bool dwg)
    {
        if (version == KtDb::kDwgAC1009)
            return placedR12Records(db, path);
        const std::wstring wide = pvWiden(path);
        EXPECT_EQ(dwg ? db.readDwgFile(wide.c_str()) : db.dxfIn(wide.c_str()), Tavo::eOk);
        return placedAttributes(db);
    }

    static Tavo::ErrorStatus save(KtDbDatabase &db, const std::string &path,
                                  KtDb::KtDbDwgVersion version, bool dwg)
    {
        const std::wstring wide = pvWiden(path);
        return dwg ? db.saveAs(wide.c_str(), false, version) : db.dxfOut(wide.c_str(), 16, version);
    }

private:
    PvEntityTestServices m_services;
    KtDbObjectDatabaseServices *m_former = nullptr;
};

} // namespace

// The fixtures stand every attribute and definition 7 right and 3 up of where any font puts
// it, in each justification (groups 72 and 74), one of them constant and invisible (drawn in
// its block's references with its value, which places it), one locked in position. Read from
// the file, each is drawn about its alignment point; so it is from the DWG and DXF files the
// engine writes of a drawing whose first points were moved off again.
TEST_F(KtDbAttributePlacementTest, AJustifiedAttributeReadIsDrawnAboutItsAlignmentPoint)
{
    PvTempDir temp("attplace");
    ASSERT_TRUE(temp.isValid());

    struct Case
    {
        const char *name;
        const char *fixture;
        const char *saved; // the file a drawing with its first points moved off is saved as
        KtDb::KtDbDwgVersion version;
        bool dwg;
    };

    const Case cases[] = {
            {"DXF 2010", "justified_attributes_2010.dxf", nullptr, KtDb::kDwgAC1024, false},
            {"R12 DXF", "justified_attributes_r12.dxf", nullptr, KtDb::kDwgAC1009, false},
            {"DWG 2000", "justified_attributes_2010.dxf", "off.dwg", KtDb::kDwgAC1015, true},
            {"DWG 2013", "justified_attributes_2010.dxf", "off.dwg", KtDb::kDwgAC1027, true},
            {"DXF 2004", "justified_attributes_2010.dxf", "off.dxf", KtDb::kDwgAC1018, false},
            {"R12 DXF written", "justified_attributes_2010.dxf", "off.dxf", KtDb::kDwgAC1009,
             false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbDatabase db(false, true);
        const bool fixtureR12 = !c.saved && c.version == KtDb::kDwgAC1009;
        if (fixtureR12)
            ASSERT_EQ(db.dxfIn(pvWiden(pvTestDataPath("justified_attributes_2010.dxf")).c_str()),
                      Tavo::eOk);
        PlacedAttributes placed = placedFromFile(db, pvTestDataPath(c.fixture),
                                                 fixtureR12 ? c.version : KtDb::kDwgAC1024, false);
        if (c.saved) {
            (void)placedAttributes(db, [](KtDbText *text) {
                if (text->horizontalMode() != KtDb::kTextAlign
                    && text->horizontalMode() != KtDb::kTextFit)
                    (void)text->setPosition(text->position() + KtGeVector3d(7.0, 3.0, 0.0));
            });
            const std::string path = temp.path(c.saved);
            ASSERT_EQ(save(db, path, c.version, c.dwg), Tavo::eOk);
            KtDbDatabase back(false, true);
            // The records of an R12 file are read into a drawing that has the blocks.
            if (c.version == KtDb::kDwgAC1009)
                ASSERT_EQ(back.dxfIn(
                                  pvWiden(pvTestDataPath("justified_attributes_2010.dxf")).c_str()),
                          Tavo::eOk);
            placed = placedFromFile(back, path, c.version, c.dwg);
        }
        ASSERT_EQ(placed.size(), 30u);
        const std::set<std::pair<int, int>> modes = expectPlacedAboutAlignment(placed);
        EXPECT_EQ(modes.size(), 30u);
    }
}

// Saved and read again, in each form, every attribute and definition stands where it stood.
TEST_F(KtDbAttributePlacementTest, AJustifiedAttributeStaysWhereItStoodOnceSavedAndReadAgain)
{
    PvTempDir temp("attagain");
    ASSERT_TRUE(temp.isValid());

    struct Case
    {
        const char *name;
        KtDb::KtDbDwgVersion version;
        bool dwg;
    };

    const Case cases[] = {
            {"DWG 2007", KtDb::kDwgAC1021, true},
            {"DXF 2013", KtDb::kDwgAC1027, false},
            {"R12 DXF", KtDb::kDwgAC1009, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbDatabase db(false, true);
        const PlacedAttributes before = placedFromFile(
                db, pvTestDataPath("justified_attributes_2010.dxf"), KtDb::kDwgAC1024, false);
        const std::string path = temp.path(c.dwg ? "again.dwg" : "again.dxf");
        ASSERT_EQ(save(db, path, c.version, c.dwg), Tavo::eOk);
        KtDbDatabase back(false, true);
        if (c.version == KtDb::kDwgAC1009)
            ASSERT_EQ(back.dxfIn(pvWiden(pvTestDataPath("justified_attributes_2010.dxf")).c_str()),
                      Tavo::eOk);
        const PlacedAttributes after = placedFromFile(back, path, c.version, c.dwg);
        ASSERT_EQ(after.size(), before.size());
        for (const auto &[handle, t] : before) {
            SCOPED_TRACE(testing::Message() << std::hex << handle);
            const auto again = after.find(handle);
            ASSERT_NE(again, after.end());
            EXPECT_LT(again->second.position.distanceTo(t.position), 1e-9);
            // A left, baseline text keeps no alignment point.
            if (t.horizontal != KtDb::kTextLeft || t.vertical != KtDb::kTextBase)
                EXPECT_LT(again->second.alignment.distanceTo(t.alignment), 1e-9);
            EXPECT_NEAR(again->second.height, t.height, 1e-9);
        }
    }
}

// A multiline attribute or definition is drawn from its form, which keeps its own location: its
// single-line first point stays as the file gave it.
TEST_F(KtDbAttributePlacementTest, AMultilineAttributeKeepsItsFirstPointAsRead)
{
    KtDbDatabase db(true, true);
    const std::string text = "8\n0\n100\nAcDbText\n10\n40\n20\n30\n30\n0\n40\n2\n1\nvalue\n"
                             "72\n2\n11\n1\n21\n2\n31\n0\n";
    const std::string embedded = "101\nEmbedded Object\n10\n1\n20\n2\n30\n0\n40\n2\n71\n3\n"
                                 "1\nline\\Psecond\n";
    for (const char *type : {"ATTRIB", "ATTDEF"}) {
        SCOPED_TRACE(type);
        const bool definition = std::string(type) == "ATTDEF";
        const std::string own = definition ? "100\nAcDbAttributeDefinition\n3\nAsk\n2\nTAG\n70\n0\n"
                                           : "100\nAcDbAttribute\n2\nTAG\n70\n0\n";
        for (const bool multiline : {false, true}) {
            SCOPED_TRACE(multiline ? "multiline" : "single-line");
            PvEntityDxfGroups input(&db, text + own + (multiline ? embedded : ""), false, type);
            input.filer->haltAtClassBoundries(true);
            std::unique_ptr<KtDbText> read;
            if (definition)
                read = std::make_unique<KtDbAttributeDefinition>();
            else
                read = std::make_unique<KtDbAttribute>();
            ASSERT_EQ(read->dxfInFields(input.filer.get()), Tavo::eOk);
            EXPECT_TRUE(read->alignmentPoint().isEqualTo(KtGePoint3d(1, 2, 0)));
            // Right-justified, a single-line one ends at its alignment point.
            EXPECT_EQ(read->position().isEqualTo(KtGePoint3d(40, 30, 0)), multiline);
            EXPECT_EQ(read->position().x < 1.0, !multiline);
        }
    }
}

// A definition's extents are those of what it draws: in a block, nothing unless constant and
// shown, so that a reference of the block is framed around what it draws; in model space its
// tag, not its default value. The fixture's block holds fifteen definitions, one constant and
// invisible, whose tags reach 26 units beyond every attribute of the reference.
TEST_F(KtDbAttributePlacementTest, ExtentsAreThoseOfWhatIsDrawn)
{
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(pvWiden(pvTestDataPath("justified_attributes_2010.dxf")).c_str()),
              Tavo::eOk);
    const auto drawnBox = [&db](const KtDbEntity *entity) {
        KtGiWorldDrawForExtent draw;
        draw.setDatabase(&db);
        (void)const_cast<KtDbEntity *>(entity)->worldDraw(&draw);
        KtDbExtents box;
        draw.getExtents(box);
        return box;
    };
    const auto expectSameBox = [](const KtDbExtents &a, const KtDbExtents &b) {
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(a.minPoint()[k], b.minPoint()[k], 1e-9) << "axis " << k;
            EXPECT_NEAR(a.maxPoint()[k], b.maxPoint()[k], 1e-9) << "axis " << k;
        }
    };
    int definitions = 0;
    int references = 0;
    KtDbObjectId someDefinition;
    const std::uint64_t seed = db.handseed().value();
    for (std::uint64_t value = 1; value < seed; ++value) {
        KtDbObjectId id;
        KtDbObject *object = nullptr;
        if (db.getKtDbObjectId(id, false, KtDbHandle(value)) != Tavo::eOk || id.isNull()
            || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        SCOPED_TRACE(testing::Message() << std::hex << value);
        const auto *entity = KtDbEntity::cast(object);
        KtDbExtents box;
        if (KtDbAttributeDefinition::cast(object)) {
            ++definitions;
            someDefinition = id;
            EXPECT_EQ(entity->getGeomExtents(box), Tavo::eNullExtents);
        } else if (entity && entity->isA()->name() == std::wstring(L"AcDbBlockReference")) {
            ++references;
            ASSERT_EQ(entity->getGeomExtents(box), Tavo::eOk);
            expectSameBox(box, drawnBox(entity));
        }
        (void)object->close();
    }
    EXPECT_EQ(definitions, 15);
    EXPECT_EQ(references, 1);

    // A copy in model space draws its tag, much longer than its value.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, someDefinition, KtDb::kForRead), Tavo::eOk);
    auto *copy = static_cast<KtDbAttributeDefinition *>(object->clone());
    (void)object->close();
    ASSERT_EQ(copy->setTextString(L"v"), Tavo::eOk);
    ASSERT_EQ(copy->setTag(L"A_MUCH_LONGER_TAG"), Tavo::eOk);
    KtDbObject *model = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(model, db.currentSpaceId(), KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(KtDbBlockTableRecord::cast(model)->appendKtDbEntity(copy), Tavo::eOk);
    (void)model->close();
    KtDbExtents box;
    ASSERT_EQ(copy->getGeomExtents(box), Tavo::eOk);
    const KtDbExtents drawn = drawnBox(copy);
    EXPECT_GT(drawn.maxPoint().x - drawn.minPoint().x, 20.0);
    expectSameBox(box, drawn);
    (void)copy->close();
}
