// The light entity: its DXF groups and DWG fields, the photometric block of copies, the declared
// property interface, LIST, the extents, older saves and the lights of real drawings.

#include "KtDbLight.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDxfBagInFiler.h"
#include "KtDbDxfBagOutFiler.h"
#include "KtDbExtents.h"
#include "KtDbImpLight.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtGiLightTraits.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbLightFuzzDriver.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDwgCorpusFixture.h"
#include "PvEntityHostedTest.h"
#include "PvEntityTestSupport.h"
#include "PvGiRecordingWorldDraw.h"
#include "PvTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kLightPi = 3.14159265358979323846;

// The public getters of the light answer defaults, so the tests read what is stored through the
// implementation object. The const_cast is there because getImpObject takes a non-const pointer,
// and the callers here just read from the result.
KtDbImpLight &lightImp(const KtDbLight &light)
{
    return *static_cast<KtDbImpLight *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbLight *>(&light)));
}

using LightGroups = std::vector<std::pair<int, std::string>>;

// Strips blanks, tabs and the carriage return that std::getline leaves on lines ending in CR LF.
// For "  8\r" first and last are both 2, which gives a length of 2 - 2 + 1 = 1 and the result "8".
// A text of nothing but such characters returns early, as find_first_not_of then has no position
// to give.
std::string lightTrim(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

/// Every group of a DXF text, in order.
LightGroups lightParseDxf(const std::string &text)
{
    LightGroups groups;
    std::istringstream in(text);
    std::string code;
    std::string value;
    // Both lines of a group are read in the condition, so a code line without a value line at the
    // end of the text ends the loop and adds no half group. Values stay text, which is why the
    // tests compare "1.0" and not a number.
    while (std::getline(in, code) && std::getline(in, value))
        groups.emplace_back(std::atoi(lightTrim(code).c_str()), lightTrim(value));
    return groups;
}

// A file that cannot be opened gives an empty text and no error, and the callers then see a file
// without lights. The tests that expect no lights therefore check the status of the save as well.
std::string lightReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

/// The groups of each LIGHT entity of a DXF file, after its group 0.
std::vector<LightGroups> lightEntitiesOf(const std::string &path)
{
    std::vector<LightGroups> lights;
    bool in = false;
    for (const auto &group : lightParseDxf(lightReadFile(path))) {
        // Any group 0 ends the entity before it, and just the value LIGHT starts a new list. The
        // groups 0 LIGHT, 8 0, 0 ENDSEC give one list holding the single group {8, "0"}.
        if (group.first == 0) {
            in = group.second == "LIGHT";
            if (in)
                lights.emplace_back();
            continue;
        }
        if (in)
            lights.back().push_back(group);
    }
    return lights;
}

/// The groups after the light's subclass marker.
LightGroups lightOwnGroups(const LightGroups &groups)
{
    LightGroups own;
    bool in = false;
    for (const auto &group : groups) {
        // Each marker decides anew whether the groups behind it are kept, and the markers
        // themselves are left out. Nothing but another group 100 ends the light's part, so
        // extended data at the end of the entity would be included.
        if (group.first == 100) {
            in = group.second == "AcDbLight";
            continue;
        }
        if (in)
            own.push_back(group);
    }
    return own;
}

// Compares the value as text, so "1" and "1.0" count as different.
int lightCount(const LightGroups &groups, int code, const std::string &value)
{
    int count = 0;
    for (const auto &group : groups)
        count += group.first == code && group.second == value ? 1 : 0;
    return count;
}

/// Calls visit with every light of db, open for read.
void lightForEach(KtDbDatabase &db, const std::function<void(KtDbLight &)> &visit)
{
    // The ASSERT checks leave this helper and not the test that called it. A failure therefore
    // shows up in the caller as lights not visited, which is one reason the callers count them.
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableIterator *blocks = nullptr;
    ASSERT_EQ(table->newIterator(blocks), Tavo::eOk);
    for (; !blocks->done(); blocks->step()) {
        KtDbObjectId blockId;
        (void)blocks->getRecordId(blockId);
        KtDbBlockTableRecord *block = nullptr;
        // A block that cannot be opened for read is passed over, as is such an entity further
        // down, so a missing light shows in the caller's count and not as an error here.
        if (ktdbOpenObjectAs(blockId, block, KtDb::kForRead) != Tavo::eOk)
            continue;
        KtDbBlockTableRecordIterator *entities = nullptr;
        if (block->newIterator(entities) == Tavo::eOk) {
            for (; !entities->done(); entities->step()) {
                KtDbEntity *entity = nullptr;
                if (entities->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                    continue;
                // The cast gives null for other kinds of entity. The entity is closed after the
                // visit whatever its kind, so a visitor must not close the light it is handed.
                if (KtDbLight *light = KtDbLight::cast(entity))
                    visit(*light);
                (void)entity->close();
            }
            // newIterator hands out iterators that the caller has to delete. This one goes before
            // its block is closed, just as the outer one goes before the table.
            delete entities;
        }
        (void)block->close();
    }
    delete blocks;
    (void)table->close();
}

/// Every stored setting of a light that a file keeps, as text.
std::string lightDescribe(const KtDbLight &light)
{
    // The name and the photometric values are not part of the text. The corpus test picks its
    // light by name first and then compares these texts between loads.
    const KtDbImpLight &imp = lightImp(light);
    const KtGiLightAttenuation &attenuation = imp.storedAttenuation();
    const KtGiShadowParameters2 &shadows = imp.storedShadowParameters();
    char text[512];
    // Seventeen significant digits tell any two different doubles apart, so equal texts mean equal
    // values and not merely close ones. snprintf cuts the text at the size of the buffer and does
    // not write past it.
    std::snprintf(
            text, sizeof text,
            "v %d t %d on %d glyph %d c %u/%u i %.17g p %.17g %.17g %.17g t %.17g %.17g %.17g "
            "a %d/%d/%.17g/%.17g hot %.17g fall %.17g sh %d/%d/%u/%u",
            imp.formatVersion(), imp.storedLightType(), imp.storedOn() ? 1 : 0,
            imp.storedPlotGlyph() ? 1 : 0, imp.storedLightColor().color(),
            static_cast<unsigned>(imp.storedLightColor().colorMethod()), imp.storedIntensity(),
            imp.storedPosition().x, imp.storedPosition().y, imp.storedPosition().z,
            imp.storedTargetLocation().x, imp.storedTargetLocation().y,
            imp.storedTargetLocation().z, static_cast<int>(attenuation.attenuationType()),
            attenuation.useLimits() ? 1 : 0, attenuation.startLimit(), attenuation.endLimit(),
            imp.storedHotspotAngle(), imp.storedFalloffAngle(), shadows.shadowsOn() ? 1 : 0,
            static_cast<int>(shadows.shadowType()), static_cast<unsigned>(shadows.shadowMapSize()),
            static_cast<unsigned>(shadows.shadowMapSoftness()));
    return text;
}

/// A DWG memory filer of the file kind, which leaves the photometric block out.
class LightFileMemoryFiler : public PvDbMemoryTestFiler
{
public:
    int filerType() const override { return KtDb::kFileFiler; }
};

/// A LIST host that keeps what it is shown.
class LightListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

/// A recording world draw of one regeneration kind.
class LightRegenDraw : public PvGiRecordingWorldDraw
{
public:
    explicit LightRegenDraw(int regen) : m_regen(regen) {}

    // The kind is held as a plain int and cast here, so the test table can list bare numbers.
    KtGiRegenType regenType() const override { return static_cast<KtGiRegenType>(m_regen); }

private:
    int m_regen;
};

// The groups of a light with a full photometric block, a web file included, that a DXF file of
// another program might hold.
const char *const kLightPhotometricGroups =
        "100\nAcDbEntity\n8\n0\n100\nAcDbLight\n90\n1\n1\nLamp\n70\n2\n290\n1\n40\n5.4\n"
        "10\n1.0\n20\n2.0\n30\n3.0\n295\n0\n300\nlamp.ies\n70\n1\n40\n900.0\n41\n2.0\n71\n0\n"
        "42\n5000.0\n72\n3\n43\n1.0\n44\n2.0\n45\n3.0\n73\n2\n46\n0.5\n47\n0.25\n48\n0.125\n"
        "74\n32\n75\n1\n76\n1\n49\n0.1\n50\n10.0\n51\n20.0\n53\n0.3\n54\n0.4\n55\n0.5\n77\n7\n";

// Adds a folder for the saved files and two helpers to the hosted drawing: readLight makes a light
// from DXF text, saveDxf writes the whole drawing and returns the path.
class KtDbLightTest : public PvEntityHostedTest
{
protected:
    /// A light read from DXF groups (after its group 0), open for write in the drawing.
    KtDbLight *readLight(const std::string &groups)
    {
        // Groups that already open with the entity's part are taken as they are, others get an
        // entity part on layer 0 put in front. The 14 is the length of "100\nAcDbEntity": three
        // digits, the newline and ten letters. Thus "100\nAcDbLight\n1\nA\n" gets the prefix and
        // kLightPhotometricGroups does not.
        const std::string all = groups.compare(0, 14, "100\nAcDbEntity") == 0
                                        ? groups
                                        : "100\nAcDbEntity\n8\n0\n" + groups;
        PvEntityDxfGroups input(db.get(), all, false, "LIGHT");
        // With this set, the groups of one class end at the next subclass marker, so the entity's
        // part does not run on into the light's.
        input.filer->haltAtClassBoundries(true);
        auto *light = new KtDbLight;
        // The light joins the drawing before it is read, so the drawing owns it. A test closes the
        // light it gets back and does not delete it.
        EXPECT_EQ(db->addKtDbObject(light), Tavo::eOk);
        EXPECT_EQ(light->dxfInFields(input.filer.get()), Tavo::eOk);
        return light;
    }

    // Checks the save itself, so callers can go straight on to reading the file. Saving again
    // under a name already used in the folder replaces the former file, as the test of older saves
    // does with old.dxf.
    std::string saveDxf(KtDb::KtDbDwgVersion version, const std::string &name)
    {
        const std::string path = m_temp.path(name);
        EXPECT_EQ(db->dxfOut(pvWiden(path).c_str(), 16, version), Tavo::eOk);
        return path;
    }

    PvTempDir m_temp{"pvlight"};
};

// Writes a light with nothing set, compares the light's own groups with a fixed list and then
// loads the file into a second database to compare the values in memory.
TEST_F(KtDbLightTest, ANewLightWritesItsDefaultsToADxfFileAndReadsThemBack)
{
    ASSERT_TRUE(m_temp.isValid());
    appendToModelSpace(new KtDbLight);
    const std::string path = saveDxf(KtDb::kDwgAC1027, "new.dxf");
    const std::vector<LightGroups> lights = lightEntitiesOf(path);
    ASSERT_EQ(lights.size(), 1u);
    const LightGroups own = lightOwnGroups(lights[0]);
    // The vectors are compared as a whole, so the order of the groups counts as well as their
    // values. Groups 50 and 51 stand in degrees here, 45.0 and 50.0, and are checked in radians
    // after loading.
    const LightGroups expected = {
            {90, "1"},   {1, ""},     {70, "3"},   {290, "1"},   {291, "0"},   {40, "1.0"},
            {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "1.0"},  {21, "1.0"},  {31, "1.0"},
            {72, "0"},   {292, "0"},  {41, "1.0"}, {42, "10.0"}, {50, "45.0"}, {51, "50.0"},
            {293, "1"},  {73, "0"},   {91, "256"}, {280, "1"}};
    // The colour groups 63, 421 and 431 are taken out before the comparison, so the list above
    // makes no statement about them.
    LightGroups withoutColor;
    for (const auto &group : own)
        if (group.first != 63 && group.first != 421 && group.first != 431)
            withoutColor.push_back(group);
    EXPECT_EQ(withoutColor, expected);
    // Group 295 opens the photometric block. It must not occur with either value, since the block
    // stays out of files.
    EXPECT_EQ(lightCount(own, 295, "0") + lightCount(own, 295, "1"), 0);

    KtDbDatabase read(false, true);
    ASSERT_EQ(read.dxfIn(pvWiden(path).c_str()), Tavo::eOk);
    int found = 0;
    lightForEach(read, [&](KtDbLight &light) {
        ++found;
        const KtDbImpLight &imp = lightImp(light);
        EXPECT_EQ(imp.storedLightType(), 3);
        EXPECT_TRUE(imp.storedOn());
        EXPECT_NEAR(imp.storedHotspotAngle(), kLightPi / 4.0, 1e-12);
        // The 50.0 degrees of the file are 50 * pi / 180 = 5 * pi / 18 radians. The tolerance
        // leaves room for the rounding of the conversion.
        EXPECT_NEAR(imp.storedFalloffAngle(), 5.0 * kLightPi / 18.0, 1e-12);
        EXPECT_EQ(imp.storedShadowParameters().shadowMapSize(), 256);
        EXPECT_FALSE(imp.hasPhotometricData());
    });
    // The checks above sit in the visitor and would not run at all if no light had been loaded, so
    // the count is what makes them binding.
    EXPECT_EQ(found, 1);
}

TEST_F(KtDbLightTest, DxfAttenuationLimitsDefaultToOneAndTen)
{
    struct Case
    {
        const char *groups;
        double start;
        double end;
    };

    // The first case gives neither limit, the second just the start, and the third gives the end
    // ahead of the start. The third must yield 3.0 and 30.0 all the same, so the order of 41 and
    // 42 does not matter.
    for (const Case &c :
         {Case{"100\nAcDbLight\n1\nA\n", 1.0, 10.0}, Case{"100\nAcDbLight\n41\n2.5\n", 2.5, 10.0},
          Case{"100\nAcDbLight\n42\n30.0\n41\n3.0\n", 3.0, 30.0}}) {
        SCOPED_TRACE(c.groups);
        KtDbLight *light = readLight(c.groups);
        EXPECT_EQ(lightImp(*light).storedAttenuation().startLimit(), c.start);
        EXPECT_EQ(lightImp(*light).storedAttenuation().endLimit(), c.end);
        ASSERT_EQ(light->close(), Tavo::eOk);
    }
}

TEST_F(KtDbLightTest, ThePhotometricBlockIsReadInItsOrder)
{
    // The text uses several codes twice, and their place relative to group 295 decides the
    // meaning. Before it, 70 is the light type 2 and 40 the intensity 5.4. Behind it, 70 is the
    // intensity method 1, 40 the physical intensity 900.0, 41 the illuminance distance 2.0 and 42
    // the lamp temperature 5000.0. Outside the block, 41 and 42 would be the attenuation limits.
    KtDbLight *light = readLight(kLightPhotometricGroups);
    const KtDbImpLight &imp = lightImp(*light);
    EXPECT_STREQ(imp.storedName().kwszPtr(), L"Lamp");
    EXPECT_EQ(imp.storedLightType(), 2);
    EXPECT_EQ(imp.storedIntensity(), 5.4);
    ASSERT_TRUE(imp.hasPhotometricData());
    EXPECT_STREQ(imp.storedWebFile().kwszPtr(), L"lamp.ies");
    EXPECT_EQ(imp.storedPhysicalIntensityMethod(), 1);
    EXPECT_EQ(imp.storedPhysicalIntensity(), 900.0);
    EXPECT_EQ(imp.storedIlluminanceDistance(), 2.0);
    EXPECT_EQ(imp.storedLampColorType(), 0);
    EXPECT_EQ(imp.storedLampColorTemp(), 5000.0);
    EXPECT_EQ(imp.storedLampColorPreset(), 3);
    // Groups 43, 44 and 45 form one vector, as 46, 47 and 48 further down give the length, width
    // and radius of the extended shape.
    EXPECT_TRUE(imp.storedWebRotation().isEqualTo(KtGeVector3d(1.0, 2.0, 3.0)));
    const KtGiShadowParameters2 &shadows = imp.storedShadowParameters();
    EXPECT_EQ(shadows.extendedLightShape(), KtGiShadowParameters2::kDisk);
    EXPECT_EQ(shadows.extendedLightLength(), 0.5);
    EXPECT_EQ(shadows.extendedLightWidth(), 0.25);
    EXPECT_EQ(shadows.extendedLightRadius(), 0.125);
    EXPECT_EQ(shadows.shadowSamples(), 32);
    EXPECT_TRUE(shadows.shapeVisibility());
    EXPECT_TRUE(imp.storedHasTarget());
    // The further values are indexed by their place in the block: 49 is index 0, 50 and 51 are 1
    // and 2, and 53 to 55 are 3 to 5. Index 0 is no angle, so its 0.1 is kept unconverted.
    EXPECT_EQ(imp.furtherValues()[0], 0.1);
    // Groups 50 to 55 are angles: the file's degrees are radians in memory.
    for (const auto &[index, degrees] :
         {std::pair{1, 10.0}, std::pair{2, 20.0}, std::pair{3, 0.3}, std::pair{5, 0.5}})
        EXPECT_NEAR(imp.furtherValues()[index], degrees * kLightPi / 180.0, 1e-12) << index;
    EXPECT_EQ(imp.furtherInteger(), 7);
    // The light's own 50 and 51 were not in the file: the block's did not take their place.
    EXPECT_NEAR(imp.storedHotspotAngle(), kLightPi / 4.0, 1e-12);
    ASSERT_EQ(light->close(), Tavo::eOk);
}

// After 70, 40 and 41 the block's order calls for 71, but group 1 comes. The block ends there, and
// the group is not lost but read as the light's name. From then on the codes have their ordinary
// meaning again.
TEST_F(KtDbLightTest, AShortPhotometricBlockLeavesTheNextGroupToTheLight)
{
    // The block ends after three of its groups; the light's own name and softness follow.
    KtDbLight *light = readLight("100\nAcDbLight\n295\n0\n290\n0\n70\n1\n40\n900.0\n41\n2.0\n"
                                 "1\nLampA\n280\n2\n42\n20.0\n");
    const KtDbImpLight &imp = lightImp(*light);
    ASSERT_TRUE(imp.hasPhotometricData());
    EXPECT_TRUE(imp.storedWebFile().isEmpty());
    EXPECT_EQ(imp.storedPhysicalIntensityMethod(), 1);
    EXPECT_EQ(imp.storedPhysicalIntensity(), 900.0);
    EXPECT_EQ(imp.storedIlluminanceDistance(), 2.0);
    // The block ended before its groups 71 and 42, so the lamp colour type 1 and the temperature
    // 3600.0 are the defaults.
    EXPECT_EQ(imp.storedLampColorType(), 1);
    EXPECT_EQ(imp.storedLampColorTemp(), 3600.0);
    EXPECT_STREQ(imp.storedName().kwszPtr(), L"LampA");
    EXPECT_EQ(imp.storedShadowParameters().shadowMapSoftness(), 2);
    // This 42 comes after the end of the block, so it sets the attenuation's end limit. Inside the
    // block the same code would have been the lamp temperature.
    EXPECT_EQ(imp.storedAttenuation().endLimit(), 20.0);
    ASSERT_EQ(light->close(), Tavo::eOk);
}

// Sends the same light through two memory filers that differ in the type they report. Both passes
// run the same checks, with the loop variable copy as the expected answer to whether the block
// came along.
TEST_F(KtDbLightTest, CopiesKeepThePhotometricBlockAndFilesLeaveItOut)
{
    KtDbLight *light = readLight(kLightPhotometricGroups);
    for (const bool copy : {true, false}) {
        SCOPED_TRACE(copy ? "copy" : "file");
        LightFileMemoryFiler fileFiler;
        PvDbMemoryTestFiler copyFiler;
        // Both filers are used through their common base. The overridden filerType() alone tells
        // the light whether it is being copied or filed.
        PvDbMemoryTestFiler &filer = copy ? copyFiler : fileFiler;
        ASSERT_EQ(light->dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        auto *back = new KtDbLight;
        ASSERT_EQ(db->addKtDbObject(back), Tavo::eOk);
        ASSERT_EQ(back->dwgInFields(&filer), Tavo::eOk);
        const KtDbImpLight &was = lightImp(*light);
        const KtDbImpLight &is = lightImp(*back);
        EXPECT_STREQ(is.storedName().kwszPtr(), L"Lamp");
        EXPECT_EQ(is.storedIntensity(), 5.4);
        EXPECT_TRUE(is.storedPosition().isEqualTo(KtGePoint3d(1.0, 2.0, 3.0)));
        EXPECT_EQ(is.hasPhotometricData(), copy);
        EXPECT_STREQ(is.storedWebFile().kwszPtr(), copy ? L"lamp.ies" : L"");
        // The 1500.0 of the file pass is the default of a new light, so the 900.0 was left out and
        // not damaged on the way.
        EXPECT_EQ(is.storedPhysicalIntensity(), copy ? 900.0 : 1500.0);
        // The shape and sample values of the shadow parameters travel in the block. Without it
        // they fall back to defaults, and the file pass therefore requires the two sets to differ.
        EXPECT_EQ(is.storedShadowParameters() == was.storedShadowParameters(), copy);
        EXPECT_EQ(is.furtherInteger(), copy ? 7 : 0);
        // The defaults are not all alike: when the block is left out, index 3 has to be 1.0 and
        // the other five 0.0.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(is.furtherValues()[i], copy     ? was.furtherValues()[i]
                                             : i == 3 ? 1.0
                                                      : 0.0)
                    << i;

        // The recording DXF filer is a file filer: the groups leave the block out.
        PvDbDxfRecordingOutFiler dxf;
        // In the copy pass the light does hold the block at this point, so a missing 295 shows
        // that the writer held it back.
        ASSERT_EQ(back->dxfOutFields(&dxf), Tavo::eOk);
        EXPECT_FALSE(dxf.has(295));
        ASSERT_EQ(back->close(), Tavo::eOk);
    }
    ASSERT_EQ(light->close(), Tavo::eOk);
}

// Takes the light out to a resbuf chain and back in. Unlike a file, the chain carries the block,
// so the code list and the reread light can both be checked. The second case supplies just three
// of the block's values behind 290, and the output still has to contain the full list.
TEST_F(KtDbLightTest, AResbufChainCarriesThePhotometricBlockInItsOrder)
{
    struct Case
    {
        const char *name;
        const char *groups;
        short webCode;
    };

    // A web file travels as 300; without one the block opens with 290 false.
    for (const Case &c :
         {Case{"web file", kLightPhotometricGroups, 300},
          Case{"no web file", "100\nAcDbLight\n1\nBare\n295\n0\n290\n0\n70\n2\n40\n700.0\n",
               290}}) {
        SCOPED_TRACE(c.name);
        KtDbLight *light = readLight(c.groups);
        KtDbDxfBagOutFiler out(true, db.get());
        ASSERT_EQ(light->dxfOutFields(&out), Tavo::eOk);
        resbuf *chain = out.getRbChain();
        std::vector<short> codes;
        bool inBlock = false;
        for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
            // The flag stays set from group 295 to the end of the chain. The comparison therefore
            // also shows that nothing follows the block.
            inBlock = inBlock || rb->restype == 295;
            if (inBlock)
                codes.push_back(rb->restype);
        }
        // The two cases differ in the second code alone: 300 when there is a web file and 290 when
        // there is none. A list holds one or the other and not both.
        const std::vector<short> expected = {295, c.webCode, 70, 40, 41, 71, 42, 72, 43,
                                             44,  45,        73, 46, 47, 48, 74, 75, 76,
                                             49,  50,        51, 53, 54, 55, 77};
        EXPECT_EQ(codes, expected);

        auto *back = new KtDbLight;
        ASSERT_EQ(db->addKtDbObject(back), Tavo::eOk);
        {
            // The inner scope ends the filer before the chain it reads from is released.
            KtDbDxfBagInFiler in(chain, db.get());
            in.haltAtClassBoundries(true);
            ASSERT_EQ(back->dxfInFields(&in), Tavo::eOk);
        }
        (void)ktutRelRb(chain);
        const KtDbImpLight &was = lightImp(*light);
        const KtDbImpLight &is = lightImp(*back);
        // Compares with the source light and not with fixed numbers, so the same checks serve both
        // cases, including the values the second case took from defaults.
        EXPECT_STREQ(is.storedName().kwszPtr(), was.storedName().kwszPtr());
        ASSERT_TRUE(is.hasPhotometricData());
        EXPECT_STREQ(is.storedWebFile().kwszPtr(), was.storedWebFile().kwszPtr());
        EXPECT_EQ(is.storedPhysicalIntensityMethod(), was.storedPhysicalIntensityMethod());
        EXPECT_EQ(is.storedPhysicalIntensity(), was.storedPhysicalIntensity());
        EXPECT_EQ(is.storedIlluminanceDistance(), was.storedIlluminanceDistance());
        EXPECT_EQ(is.storedLampColorType(), was.storedLampColorType());
        EXPECT_EQ(is.storedLampColorTemp(), was.storedLampColorTemp());
        EXPECT_EQ(is.storedLampColorPreset(), was.storedLampColorPreset());
        EXPECT_TRUE(is.storedWebRotation().isEqualTo(was.storedWebRotation()));
        EXPECT_TRUE(is.storedShadowParameters() == was.storedShadowParameters());
        EXPECT_EQ(is.storedHasTarget(), was.storedHasTarget());
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(is.furtherValues()[i], was.furtherValues()[i]) << i;
        EXPECT_EQ(is.furtherInteger(), was.furtherInteger());
        // The light's own angles are not taken over by the block's 50 and 51.
        EXPECT_EQ(is.storedHotspotAngle(), was.storedHotspotAngle());
        EXPECT_EQ(is.storedFalloffAngle(), was.storedFalloffAngle());
        ASSERT_EQ(back->close(), Tavo::eOk);
        ASSERT_EQ(light->close(), Tavo::eOk);
    }
}

// Calls the setters and getters on a light full of stored values and then looks at the
// implementation object. The setters must leave the stored values alone, and the getters must not
// show them.
TEST_F(KtDbLightTest, ThePropertyInterfaceIsDeclaredOnly)
{
    KtDbLight *light = readLight(kLightPhotometricGroups);
    const KtDbImpLight &imp = lightImp(*light);
    // Setting the colour needs a statement of its own, so a lambda called on the spot builds the
    // value and red can still be const.
    const KtCmColor red = [] {
        KtCmColor color;
        (void)color.setRGB(255, 0, 0);
        return color;
    }();
    // Each call is wrapped in a function so that it runs in the loop below, under a trace with its
    // name. The lambdas hold references to light and red, which both live until the end of the
    // test.
    const std::vector<std::pair<const char *, std::function<Tavo::ErrorStatus()>>> setters = {
            {"setName", [&] { return light->setName(L"Other"); }},
            {"setLightType", [&] { return light->setLightType(KtGiDrawable::kPointLight); }},
            {"setOn", [&] { return light->setOn(false); }},
            {"setIsPlottable", [&] { return light->setIsPlottable(true); }},
            {"setLightColor", [&] { return light->setLightColor(red); }},
            {"setIntensity", [&] { return light->setIntensity(2.0); }},
            {"setPosition", [&] { return light->setPosition(KtGePoint3d(9, 9, 9)); }},
            {"setTargetLocation", [&] { return light->setTargetLocation(KtGePoint3d(8, 8, 8)); }},
            {"setHotspotAndFalloff", [&] { return light->setHotspotAndFalloff(0.1, 0.2); }},
            {"setLightDirection",
             [&] { return light->setLightDirection(KtGeVector3d(0.0, 0.0, 1.0)); }},
            {"setPhysicalIntensityMethod",
             [&] { return light->setPhysicalIntensityMethod(KtDbLight::kFlux); }},
            {"setPhysicalIntensity", [&] { return light->setPhysicalIntensity(7.0); }},
            {"setIlluminanceDistance", [&] { return light->setIlluminanceDistance(7.0); }},
            {"setLampColorType", [&] { return light->setLampColorType(KtDbLight::kKelvin); }},
            {"setLampColorTemp", [&] { return light->setLampColorTemp(100.0); }},
            {"setLampColorPreset", [&] { return light->setLampColorPreset(KtDbLight::kXenon); }},
            {"setLampColorRGB", [&] { return light->setLampColorRGB(0.5, 0.5, 0.5); }},
            {"setWebFile", [&] { return light->setWebFile(L"other.ies"); }},
            {"setWebRotation", [&] { return light->setWebRotation(KtGeVector3d(5.0, 5.0, 5.0)); }},
            {"setHasTarget", [&] { return light->setHasTarget(false); }},
            {"setShadowParameters (2)",
             [&] { return light->setShadowParameters(KtGiShadowParameters2()); }},
            {"copyFrom", [&] { return light->copyFrom(light); }},
            {"transformBy", [&] { return light->transformBy(KtGeMatrix3d::kIdentity); }}};
    for (const auto &[name, call] : setters) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(), Tavo::eNotImplementedYet);
    }
    // The setters for these shadow parameters and for the attenuation give no status. Whether they
    // did anything shows just in the stored values, which have to remain shadows on and
    // attenuation kNone.
    KtGiShadowParameters off;
    off.setShadowsOn(false);
    light->setShadowParameters(off);
    KtGiLightAttenuation square;
    square.setAttenuationType(KtGiLightAttenuation::kInverseSquare);
    light->setLightAttenuation(square);
    // Unlike the setters in the table, this one answers eOk.
    EXPECT_EQ(light->setCastShadows(false), Tavo::eOk);

    // Nothing stored changed.
    EXPECT_STREQ(imp.storedName().kwszPtr(), L"Lamp");
    EXPECT_EQ(imp.storedLightType(), 2);
    EXPECT_EQ(imp.storedIntensity(), 5.4);
    EXPECT_TRUE(imp.storedPosition().isEqualTo(KtGePoint3d(1.0, 2.0, 3.0)));
    EXPECT_STREQ(imp.storedWebFile().kwszPtr(), L"lamp.ies");
    EXPECT_EQ(imp.storedPhysicalIntensity(), 900.0);
    EXPECT_TRUE(imp.storedShadowParameters().shadowsOn());
    EXPECT_EQ(imp.storedAttenuation().attenuationType(), KtGiLightAttenuation::kNone);

    // The getters answer defaults; the out arguments stay as they were.
    EXPECT_TRUE(light->name().isEmpty());
    // The stored type is 2 and the stored intensity 5.4, yet the getters answer kGeometry and 0.0.
    // Code that needs the real settings cannot take them from here.
    EXPECT_EQ(light->lightType(), KtGiDrawable::kGeometry);
    EXPECT_FALSE(light->isOn());
    EXPECT_EQ(light->intensity(), 0.0);
    EXPECT_EQ(light->hotspotAngle(), 0.0);
    EXPECT_TRUE(light->position().isEqualTo(KtGePoint3d::kOrigin));
    EXPECT_TRUE(light->shadowParameters().shadowsOn());
    EXPECT_FALSE(light->lightAttenuation().useLimits());
    EXPECT_EQ(light->drawableType(), KtGiDrawable::kGeometry);
    double r = 0.25;
    double g = 0.5;
    double b = 0.75;
    EXPECT_EQ(light->lampColorRGB(r, g, b), Tavo::eNotImplementedYet);
    EXPECT_EQ(light->resultingColor(r, g, b), Tavo::eNotImplementedYet);
    // The three start values add up to 1.5 without rounding, so one exact comparison covers them
    // after both calls.
    EXPECT_EQ(r + g + b, 1.5);
    KtString web(L"kept");
    EXPECT_EQ(light->webFile(web), Tavo::eNotImplementedYet);
    EXPECT_STREQ(web.kwszPtr(), L"kept");
    // The samples are set to 3 because the light itself stores 32. Reading 3 afterwards shows that
    // the argument was not written to.
    KtGiShadowParameters2 shadows;
    (void)shadows.setShadowSamples(3);
    EXPECT_EQ(light->shadowParameters(shadows), Tavo::eNotImplementedYet);
    EXPECT_EQ(shadows.shadowSamples(), 3);
    // A null traits pointer is accepted, and the answer is 0.
    EXPECT_EQ(light->setAttributes(nullptr), 0u);
    KtDbExtents extents;
    EXPECT_EQ(light->getGeomExtents(extents), Tavo::eNotImplementedYet);

    // The DXF output still shows the stored intensity.
    PvDbDxfRecordingOutFiler dxf;
    ASSERT_EQ(light->dxfOutFields(&dxf), Tavo::eOk);
    const std::vector<PvDbDxfGroup> own = pvDbDxfOwnGroups(dxf.groups, L"AcDbLight");
    ASSERT_FALSE(own.empty());
    // Takes the first group 40 of the light's own part. This filer leaves the photometric block
    // out, so the group is the intensity 5.4 and cannot be the physical intensity 900.0, which has
    // the same code.
    const auto intensity = std::find_if(own.begin(), own.end(),
                                        [](const PvDbDxfGroup &group) { return group.code == 40; });
    ASSERT_NE(intensity, own.end());
    EXPECT_EQ(intensity->numbers, std::vector<double>{5.4});
    ASSERT_EQ(light->close(), Tavo::eOk);
}

// The listing mixes two sources. The type, name and intensity are the stored ones, while others
// follow the interface: the groups set 291 and 292 to 1, and the listing still says Plot glyph Off
// and Use Limits False.
TEST_F(KtDbLightTest, ListShowsTheStoredSettingsAndTheInterfaceDefaults)
{
    KtDbLight *light = readLight("100\nAcDbLight\n1\nLamp\n70\n2\n291\n1\n40\n5.4\n"
                                 "10\n1.0\n20\n2.0\n30\n3.0\n292\n1\n");
    LightListHost host;
    host.setWorkingDatabase(db.get());
    // The host is a local object and replaces the global services just for the call to list().
    // They are put back before the next ASSERT, so a failure there cannot leave the pointer aimed
    // at a host that is gone.
    KtDbHostApplicationServices *former = s_pServices;
    s_pServices = &host;
    light->list();
    s_pServices = former;
    ASSERT_EQ(light->close(), Tavo::eOk);
    const std::wstring &shown = host.shown;
    for (const wchar_t *expected :
         {L"Light type:  PointLight", L"Light name:  Lamp", L"Source Location:",
          L"Target Location:", L"Intensity Factor:", L"5.4", L"Lamp Color:  0, 0, 0",
          L"Plot glyph:  Off", L"Hot spot:", L"Fall off:", L"Use Limits:  False", L"Shadow:  On"}) {
        // The message narrows the expected text character by character, which serves for these
        // plain ASCII labels.
        EXPECT_NE(shown.find(expected), std::wstring::npos)
                << std::string(expected, expected + std::wcslen(expected));
    }
}

TEST_F(KtDbLightTest, OnlyTheExtentsRegenerationDrawsThePosition)
{
    KtDbLight *light = readLight("100\nAcDbLight\n10\n1.0\n20\n2.0\n30\n3.0\n");

    struct Case
    {
        int regen;
        bool answer;
        bool draws;
    };

    // The answer and the drawing are separate matters: kinds 2 to 4 answer false, 5 and 6 answer
    // true but draw nothing, and 7 answers true and draws.
    for (const Case &c : {Case{2, false, false}, Case{3, false, false}, Case{4, false, false},
                          Case{5, true, false}, Case{6, true, false}, Case{7, true, true}}) {
        SCOPED_TRACE(c.regen);
        LightRegenDraw draw(c.regen);
        EXPECT_EQ(light->worldDraw(&draw), c.answer);
        // This has to be an ASSERT, because the code below takes the first polyline and would read
        // past an empty list.
        ASSERT_EQ(draw.polylines.size(), c.draws ? 1u : 0u);
        if (c.draws) {
            // The position is drawn as a line of two points that both lie at (1, 2, 3), so the
            // extents gathered from it are exactly that point.
            ASSERT_EQ(draw.polylines[0].points.size(), 2u);
            for (const KtGePoint3d &point : draw.polylines[0].points)
                EXPECT_TRUE(point.isEqualTo(KtGePoint3d(1.0, 2.0, 3.0)));
            EXPECT_NE(std::find(draw.log.begin(), draw.log.end(), "lineweight 0"), draw.log.end());
        }
    }
    ASSERT_EQ(light->close(), Tavo::eOk);
}

TEST_F(KtDbLightTest, OlderSavesLeaveTheDrawingAsItWas)
{
    ASSERT_TRUE(m_temp.isValid());
    const KtDbObjectId id = appendToModelSpace(new KtDbLight);
    // Counts the items of extended data the light in memory has under ACAD. It opens and closes
    // the light each time, so no open object is in the way of the next save, and it releases the
    // chain it got. A failed open counts as 0 items, but the EXPECT has then already reported it.
    const auto xdataOfLight = [&] {
        KtDbLight *light = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, light, KtDb::kForRead), Tavo::eOk);
        resbuf *chain = light ? light->xData(L"ACAD") : nullptr;
        int items = 0;
        for (const resbuf *rb = chain; rb; rb = rb->rbnext)
            ++items;
        (void)ktutRelRb(chain);
        if (light) {
            EXPECT_EQ(light->close(), Tavo::eOk);
        }
        return items;
    };
    // Without this starting point, the zeros checked after the saves would not show that the saves
    // added nothing.
    ASSERT_EQ(xdataOfLight(), 0);

    // A file before R13 has no light; the drawing keeps it.
    EXPECT_TRUE(lightEntitiesOf(saveDxf(KtDb::kDwgAC1009, "r12.dxf")).empty());
    KtDbLight *light = nullptr;
    // The light is missing from the older file but has to remain in the drawing, so leaving it out
    // of a save must not erase it.
    ASSERT_EQ(ktdbOpenObjectAs(id, light, KtDb::kForRead), Tavo::eOk);
    EXPECT_FALSE(light->isErased());
    ASSERT_EQ(light->close(), Tavo::eOk);

    // Every R13 to 2004 save carries one marker pair, and the drawing none.
    for (const KtDb::KtDbDwgVersion version :
         {KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1015}) {
        SCOPED_TRACE(static_cast<int>(version));
        // The first version is saved again at the end. If the marker of an earlier save had stayed
        // on the light, the later file would hold two of them, and the count has to be exactly 1.
        const std::vector<LightGroups> lights = lightEntitiesOf(saveDxf(version, "old.dxf"));
        ASSERT_EQ(lights.size(), 1u);
        EXPECT_EQ(lightCount(lights[0], 1000, "AcDbSavedByObjectVersion"), 1);
        EXPECT_EQ(xdataOfLight(), 0);
        const std::string dwg = m_temp.path("old.dwg");
        // The DWG save is a path of its own through the marker handling, so the light in memory is
        // checked again after it.
        ASSERT_EQ(db->saveAs(pvWiden(dwg).c_str(), false, version), Tavo::eOk);
        EXPECT_EQ(xdataOfLight(), 0);
    }
    // The 2007 and later formats carry none.
    const std::vector<LightGroups> current = lightEntitiesOf(saveDxf(KtDb::kDwgAC1021, "new.dxf"));
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(lightCount(current[0], 1000, "AcDbSavedByObjectVersion"), 0);
}

// Here the drawing's light already has the marker before the save. Two things could go wrong: the
// save could add a second pair to the file, or its clean-up could take away the pair that belongs
// to the light. The test checks the file for the first and the drawing for the second.
TEST_F(KtDbLightTest, AMarkerPairThatWasThereStaysAlone)
{
    const KtDbObjectId id = appendToModelSpace(new KtDbLight);
    KtDbLight *light = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, light, KtDb::kForWrite), Tavo::eOk);
    // The chain follows the form of extended data: 1001 names the application, and 1000 and 1070
    // make up the pair. The test still owns the chain after setXData and releases it.
    resbuf *chain =
            ktutBuildList(1001, L"ACAD", 1000, L"AcDbSavedByObjectVersion", 1070, 0, RB_NONE);
    ASSERT_EQ(light->setXData(chain), Tavo::eOk);
    (void)ktutRelRb(chain);
    ASSERT_EQ(light->close(), Tavo::eOk);
    const std::vector<LightGroups> lights = lightEntitiesOf(saveDxf(KtDb::kDwgAC1015, "old.dxf"));
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lightCount(lights[0], 1000, "AcDbSavedByObjectVersion"), 1);
    ASSERT_EQ(ktdbOpenObjectAs(id, light, KtDb::kForRead), Tavo::eOk);
    // Reads the light in memory after the save, where the pair must still be present exactly once.
    chain = light->xData(L"ACAD");
    int pairs = 0;
    for (const resbuf *rb = chain; rb; rb = rb->rbnext)
        pairs += rb->restype == 1000 ? 1 : 0;
    (void)ktutRelRb(chain);
    EXPECT_EQ(pairs, 1);
    ASSERT_EQ(light->close(), Tavo::eOk);
}

TEST(PvDbLightFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("light");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbLight(seed.bytes.data(), seed.bytes.size()), 0);
    }
    // With no seeds the loop above would pass without testing anything.
    EXPECT_FALSE(seeds.empty());
}

// ---- Real drawings --------------------------------------------------------------------------

class KtDbLightCorpusTest : public PvDwgCorpusSaveFixture
{
protected:
    /// The corpus file whose name ends with tail, found anywhere below the corpus folder.
    std::string corpusFile(const std::string &tail) const
    {
        // The error_code overloads keep a missing or unreadable folder from throwing. The loop
        // then ends and the result is an empty path, which the callers take as a reason to skip.
        std::error_code ec;
        for (std::filesystem::recursive_directory_iterator it(m_dir, ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            // The length is compared first because the sizes are unsigned. For a name shorter than
            // tail the subtraction would wrap round to a huge position, and compare would throw.
            // Where several files match, the first one the walk meets is returned.
            if (name.size() >= tail.size()
                && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
                return it->path().string();
        }
        return std::string();
    }

    // The tests point this host at a database that is local to them, so they reset the working
    // database to null before that database goes away.
    PvDbTestHost m_host;
};

// Loads the drawing once and then saves it as DXF and as DWG, each read into a fresh database. The
// text of the first load is the yardstick for both.
TEST_F(KtDbLightCorpusTest, TheSpotlightOfThe2000DrawingKeepsItsSettingsThroughSaves)
{
    const std::string path = corpusFile("example_2000.dxf");
    if (path.empty())
        GTEST_SKIP() << "example_2000.dxf is not in the corpus";
    std::string described;
    // described is captured by reference and keeps its text between calls. The first call fills
    // it, so its own comparison holds trivially, and the calls on reread files compare against
    // that first text.
    const auto expectSpotlight = [&described](KtDbDatabase &db) {
        int found = 0;
        lightForEach(db, [&](KtDbLight &light) {
            const KtDbImpLight &imp = lightImp(light);
            // Other lights in the drawing are passed over, and the count after the walk makes sure
            // that exactly one had this name.
            if (std::wstring(imp.storedName().kwszPtr()) != L"Spotlight1")
                return;
            ++found;
            // Every setting the first load gave comes back from each saved file.
            if (described.empty())
                described = lightDescribe(light);
            EXPECT_EQ(lightDescribe(light), described);
            EXPECT_EQ(imp.storedLightType(), 3);
            EXPECT_EQ(imp.storedIntensity(), 5.4);
            // The coordinates are compared for equality without a tolerance, so a save that loses
            // even the last digits fails.
            EXPECT_EQ(imp.storedPosition().x, 1861.377715175666);
            EXPECT_EQ(imp.storedPosition().y, 2318.490304971529);
            EXPECT_EQ(imp.storedPosition().z, 0.0);
        });
        EXPECT_EQ(found, 1);
    };
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(pvWiden(path).c_str()), Tavo::eOk);
    expectSpotlight(db);

    PvTempDir temp("pvlightsaves");
    ASSERT_TRUE(temp.isValid());
    m_host.setWorkingDatabase(&db);
    KtDbHostApplicationServices *former = s_pServices;
    s_pServices = &m_host;
    for (const char *format : {"dxf", "dwg"}) {
        SCOPED_TRACE(format);
        const std::string saved = temp.path(std::string("saved.") + format);
        const std::wstring wide = pvWiden(saved);
        KtDbDatabase reread(false, true);
        if (std::string(format) == "dxf") {
            ASSERT_EQ(db.dxfOut(wide.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
            ASSERT_EQ(reread.dxfIn(wide.c_str()), Tavo::eOk);
        } else {
            ASSERT_EQ(db.saveAs(wide.c_str(), false, KtDb::kDwgAC1027), Tavo::eOk);
            const PvDwgLoad loaded = pvDwgReadAndClose(reread, saved);
            ASSERT_EQ(loaded.read, Tavo::eOk);
        }
        // Points the host at the original database before the checks, which is also the one the
        // next pass saves from.
        m_host.setWorkingDatabase(&db);
        expectSpotlight(reread);
    }
    // The former services come back before db, the reread databases' source, leaves its scope, and
    // the host drops its pointer to it.
    s_pServices = former;
    m_host.setWorkingDatabase(nullptr);
}

TEST_F(KtDbLightCorpusTest, TheLightsOfTheCorpusLoadAsLights)
{
    int inFiles = 0;
    int loaded = 0;
    pvDbForEachCorpusDxf("AC1012", "AC1027", [&](const std::string &path, const std::string &) {
        const std::string file = m_dir + "/" + path;
        // Counts the lights in the raw text, without the loader. That gives a number independent
        // of the code under test, and lights loaded as something else show up as a difference.
        const std::vector<LightGroups> lights = lightEntitiesOf(file);
        // Files without a LIGHT entity are passed over before the costly load. Returning true
        // continues the walk here just as at the end of the callback.
        if (lights.empty())
            return true;
        inFiles += static_cast<int>(lights.size());
        KtDbDatabase db(false, true);
        EXPECT_EQ(db.dxfIn(pvWiden(file).c_str()), Tavo::eOk);
        lightForEach(db, [&](KtDbLight &) { ++loaded; });
        return true;
    });
    // The number is tied to the contents of the corpus, so adding or removing a drawing with
    // lights in the given version range means adjusting it. It also keeps an empty corpus from
    // passing as 0 equal to 0.
    EXPECT_EQ(inFiles, 5);
    EXPECT_EQ(loaded, inFiles);
}

TEST_F(KtDbLightCorpusTest, AnR12SaveOfThe2013DrawingLeavesItsLightInMemory)
{
    const std::string path = corpusFile("example_2013.dxf");
    if (path.empty())
        GTEST_SKIP() << "example_2013.dxf is not in the corpus";
    PvTempDir temp("pvlightr12");
    ASSERT_TRUE(temp.isValid());
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(pvWiden(path).c_str()), Tavo::eOk);
    m_host.setWorkingDatabase(&db);
    KtDbHostApplicationServices *former = s_pServices;
    s_pServices = &m_host;
    const std::string saved = temp.path("r12.dxf");
    EXPECT_EQ(db.dxfOut(pvWiden(saved).c_str(), 16, KtDb::kDwgAC1009), Tavo::eOk);
    // The global services are restored straight after the save, before the results are looked at,
    // as the checks below do not need the host.
    s_pServices = former;
    m_host.setWorkingDatabase(nullptr);
    EXPECT_TRUE(lightEntitiesOf(saved).empty());
    int spotlights = 0;
    // The saved file must have no light, while the database it was saved from still has its one
    // Spotlight1. The comparison adds 1 for a match and 0 otherwise.
    lightForEach(db, [&](KtDbLight &light) {
        spotlights += std::wstring(lightImp(light).storedName().kwszPtr()) == L"Spotlight1";
    });
    EXPECT_EQ(spotlights, 1);
}

} // namespace
