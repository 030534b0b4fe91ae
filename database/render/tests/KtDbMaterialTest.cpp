// The material object: its values, the handing of them to traits, its DWG and DXF forms and the
// records it keeps for load and save.

#include "KtDbMaterial.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDxfBagInFiler.h"
#include "KtDbDxfBagOutFiler.h"
#include "KtDbImpDatabase.h"
#include "KtDbMaterialImp.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "KtGiMaterialTexture.h"
#include "KtGiMaterialTraits.h"
#include "KtGiVariant.h"
#include "KtRxClass.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbMaterialFuzzDriver.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbSunTestSupport.h"
#include "PvDwgTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvGiRecordingMaterialTraits.h"
#include "PvTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The cast from the base implementation pointer is unchecked and rests on the material's
// implementation object being a KtDbMaterialImp. The const is cast away so that tests can also
// look into materials held by const reference. Through the result a test can write the filed maps
// directly, behind the interface. The material keeps ownership of the object.
KtDbMaterialImp *materialImp(const KtDbMaterial &material)
{
    return static_cast<KtDbMaterialImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbMaterial *>(&material)));
}

// Writes every group as its code and the text of its value, as a DXF file holds them.
class MaterialDxfText : public PvSunDxfGroups
{
public:
    // The version decides which groups a material writes:
    // DefaultMaterialInADxfFileHoldsOnlyItsName finds group 94 for kDwgAC1021 and kDwgAC1027 but
    // not for kDwgAC1018. A test that passes no version therefore gets the channel flags group in
    // its output.
    explicit MaterialDxfText(KtDb::KtDbDwgVersion version = KtDb::kDwgAC1027)
        : PvSunDxfGroups(version)
    {}

    // The groups from the material's subclass marker on, the common object groups left out.
    std::vector<std::pair<int, std::string>> own() const
    {
        std::vector<std::pair<int, std::string>> out;
        // A latch: once the marker has been seen it stays true, so the marker itself and every
        // later group are kept. With no marker among the groups the result is empty.
        bool in = false;
        for (const auto &group : groups) {
            in = in || (group.first == 100 && group.second == "AcDbMaterial");
            if (in)
                out.push_back(group);
        }
        return out;
    }

    // Gives one line for the code and one for the value, so flags of 0 become "94\n0\n". Tests
    // hand this text to PvEntityDxfGroups to read a material back. It begins at the subclass
    // marker because own() drops what stands before it.
    std::string text() const
    {
        std::string out;
        for (const auto &group : own())
            out += std::to_string(group.first) + "\n" + group.second + "\n";
        return out;
    }

    // The values stay text and keep the order of writing, so expectations compare with "127" and
    // not 127. Comparing against a vector of one element also proves that the group was written
    // exactly once.
    std::vector<std::string> valuesOf(int code) const
    {
        std::vector<std::string> values;
        for (const auto &group : own())
            if (group.first == code)
                values.push_back(group.second);
        return values;
    }

    // The list starts with the 100 of the subclass marker, since own() keeps that group.
    std::vector<int> codes() const
    {
        std::vector<int> out;
        for (const auto &group : own())
            out.push_back(group.first);
        return out;
    }
};

// A DWG memory filer of the file type (0), whose mapper records hold no V tiling.
struct MaterialFileFiler : PvDbMemoryTestFiler
{
    // The type changes more than the layout. After a read through this filer the maps stand in the
    // filed maps and need composeForLoad before the getters answer them, while the plain
    // PvDbMemoryTestFiler makes a copy whose maps answer at once.
    int filerType() const override { return 0; }
};

// The numbers 0.75, 2.5 and 0.25 have exact binary forms, so tests may compare them with EXPECT_EQ
// after a trip through a file. The source has to be set along with the texture, because a new map
// has the source kFile.
KtGiMaterialMap materialMarbleMap()
{
    KtGiMarbleTexture marble;
    KtGiMaterialColor stone;
    stone.setMethod(KtGiMaterialColor::kOverride);
    stone.setFactor(0.75);
    KtCmEntityColor word;
    (void)word.setRGB(200, 10, 20);
    stone.setColor(word);
    marble.setStoneColor(stone);
    marble.setVeinSpacing(2.5);
    marble.setVeinWidth(0.25);
    KtGiMaterialMap map;
    map.setTexture(&marble);
    map.setSource(KtGiMaterialMap::kProcedural);
    return map;
}

// Null means either no texture or a texture of another kind. The kind is asked before the
// static_cast, which checks nothing itself. The pointer belongs to the map, so a caller keeps the
// map alive and unchanged while using it.
const KtGiMarbleTexture *materialMarbleOf(const KtGiMaterialMap &map)
{
    const KtGiMaterialTexture *texture = map.texture();
    return texture && ktrxIsKindOf(texture, KtGiMarbleTexture::desc())
                   ? static_cast<const KtGiMarbleTexture *>(texture)
                   : nullptr;
}

// Recording traits whose runtime kind is not the material traits'.
class MaterialForeignKindTraits : public PvGiRecordingMaterialTraits
{
public:
    // In C++ this is still a recording traits object, so calls on it would be recorded. Only the
    // answer to the runtime class question differs, which lets a test prove that setAttributes
    // decides by isA() before it hands values on.
    KtRxClass *isA() const override { return KtGiNonEntityTraits::desc(); }
};

class KtDbMaterialTest : public PvEntityDatabaseTest
{
protected:
    KtDbMaterialTest() : PvEntityDatabaseTest(true, true) {}

    // The base comes first because it prepares the fixture the rest builds on. A failed ASSERT in
    // SetUp makes the framework skip the test body, so no test runs without its folder.
    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        PvGiRecordingMaterialTraits::registerClasses();
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable array
        // and not a pointer to a literal. It returns the same buffer, or null when the folder
        // can't be made.
        char pattern[] = "/tmp/pvmaterialXXXXXX";
        const char *made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        m_dir = made;
    }

    void TearDown() override
    {
        // The overload taking an error code reports failure without throwing. A folder that can't
        // be removed thus neither fails the test nor keeps the base TearDown below from running.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
        PvEntityDatabaseTest::TearDown();
    }

    // A new material of name added to the drawing's material dictionary, open for write.
    KtDbMaterial *addMaterial(KtDbDatabase &drawing, const wchar_t *name)
    {
        KtDbDictionary *materials = nullptr;
        // EXPECT is used and not ASSERT because a fatal assertion returns without a value and so
        // can't stand in a function that returns a pointer. The null check after it does the
        // stopping instead.
        EXPECT_EQ(ktdbOpenObjectAs(
                          KtDbSystemInternals::getImpDatabase(&drawing)->materialDictionaryId(),
                          materials, KtDb::kForWrite),
                  Tavo::eOk);
        if (!materials)
            return nullptr;
        // Once setAt has taken it, the material belongs to the drawing: the caller closes it and
        // must not delete it. The dictionary is closed before returning, so the next call can open
        // it for write again.
        auto *material = new KtDbMaterial;
        EXPECT_EQ(material->setName(name), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(materials->setAt(name, material, id), Tavo::eOk);
        EXPECT_EQ(materials->close(), Tavo::eOk);
        return material;
    }

    // The material of name in the drawing, open in mode; null when there is none.
    static KtDbMaterial *openMaterial(KtDbDatabase &drawing, const wchar_t *name,
                                      KtDb::OpenMode mode = KtDb::kForRead)
    {
        // The results of getAt and close are dropped on purpose: a name that isn't there leaves
        // object null, and the cast then yields null too. The dictionary is closed here, but a
        // returned material is open in the asked mode and the caller must close it.
        KtDbDictionary *materials = nullptr;
        if (ktdbOpenObjectAs(KtDbSystemInternals::getImpDatabase(&drawing)->materialDictionaryId(),
                             materials, KtDb::kForRead)
            != Tavo::eOk)
            return nullptr;
        KtDbObject *object = nullptr;
        (void)materials->getAt(name, object, mode);
        (void)materials->close();
        // An entry of another class casts to null. It was opened all the same, so it must be
        // closed here; the caller gets null and would have no pointer left to close it with.
        KtDbMaterial *material = KtDbMaterial::cast(object);
        if (object && !material)
            (void)object->close();
        return material;
    }

    // The groups of the record key in the material's extension dictionary; empty when absent.
    static std::vector<std::pair<int, double>> recordOf(KtDbMaterial *material, const wchar_t *key,
                                                        std::vector<std::wstring> *texts = nullptr)
    {
        // Empty stands for several cases: no extension dictionary, no entry under the key, or an
        // entry that is not an xrecord. Tests use emptiness as the sign that a record was removed,
        // so the result doesn't say which case applies.
        std::vector<std::pair<int, double>> out;
        KtDbDictionary *dictionary = nullptr;
        if (material->extensionDictionary().isNull()
            || ktdbOpenObjectAs(material->extensionDictionary(), dictionary, KtDb::kForRead)
                       != Tavo::eOk)
            return out;
        KtDbObject *entry = nullptr;
        if (dictionary->getAt(key, entry, KtDb::kForRead) == Tavo::eOk && entry) {
            if (KtDbXrecord *xrecord = KtDbXrecord::cast(entry)) {
                // The chain built by rbChain belongs to this method and is released once its
                // groups are copied out. The entry and the dictionary are closed after that, so a
                // test can go on to close the material or open the same objects for write.
                resbuf *chain = nullptr;
                (void)xrecord->rbChain(&chain);
                for (resbuf *rb = chain; rb; rb = rb->rbnext) {
                    // A number can't carry a string, so texts of codes 300 to 309 go to the
                    // separate list when a caller asks for it. Their codes still appear in the
                    // main result, which keeps its positions equal to those of the chain.
                    if (texts && rb->restype >= 300 && rb->restype < 310 && rb->resval.rstring)
                        texts->push_back(rb->resval.rstring);
                    out.emplace_back(rb->restype, KtDbMaterialImp::groupReal(*rb));
                }
                (void)ktutRelRb(chain);
            }
            (void)entry->close();
        }
        (void)dictionary->close();
        return out;
    }

    // Made anew for each test and removed with its content afterwards, so tests may use fixed file
    // names under it without meeting files of another test.
    std::string m_dir;
};

// ---- Values -------------------------------------------------------------------------------------

TEST_F(KtDbMaterialTest, NewMaterialHoldsTheDefaultValues)
{
    KtDbMaterial material;
    EXPECT_STREQ(material.name(), L"");
    EXPECT_STREQ(material.description(), L"");
    KtGiMaterialColor color;
    KtGiMaterialMap map;
    // The getters answer through these three variables, which are used again and again below. Each
    // check must therefore stand directly after the getter whose answer it looks at; moving a call
    // changes what the later checks see.
    double value = 0.0;
    material.specular(color, map, value);
    EXPECT_EQ(value, 0.5);
    EXPECT_EQ(color.method(), KtGiMaterialColor::kInherit);
    EXPECT_EQ(color.factor(), 1.0);
    material.opacity(value, map);
    EXPECT_EQ(value, 1.0);
    material.refraction(value, map);
    EXPECT_EQ(value, 1.0);
    // Refraction is the one channel whose maps start with the source kScene. The diffuse and bump
    // checks after it show kFile, and the loop further down covers both maps of the channels.
    EXPECT_EQ(map.source(), KtGiMaterialMap::kScene);
    material.diffuse(color, map);
    EXPECT_EQ(map.source(), KtGiMaterialMap::kFile);
    material.bump(map);
    EXPECT_EQ(map.source(), KtGiMaterialMap::kFile);
    EXPECT_EQ(static_cast<int>(material.channelFlags()), 127);
    EXPECT_EQ(static_cast<int>(material.mode()), 0);
    EXPECT_EQ(static_cast<int>(material.illuminationModel()), 0);
    EXPECT_EQ(material.translucence(), 0.0);
    EXPECT_EQ(material.colorBleedScale(), 100.0);
    EXPECT_EQ(material.indirectBumpScale(), 100.0);
    EXPECT_EQ(material.reflectanceScale(), 100.0);
    EXPECT_EQ(material.transmittanceScale(), 100.0);
    EXPECT_TRUE(material.twoSided());
    EXPECT_FALSE(material.isAnonymous());
    EXPECT_EQ(static_cast<int>(material.globalIllumination()), 3);
    EXPECT_EQ(static_cast<int>(material.finalGather()), 3);
    EXPECT_EQ(material.selfIllumination(), 0.0);
    EXPECT_EQ(material.reflectivity(), 0.0);
    EXPECT_EQ(static_cast<int>(material.luminanceMode()), 0);
    EXPECT_EQ(material.luminance(), 0.0);
    material.ambient(color);
    EXPECT_TRUE(color == KtGiMaterialColor::kNull);
    material.diffuse(color, map);
    EXPECT_TRUE(color == KtGiMaterialColor::kNull);
    // Both maps of every channel: source 1, but the refraction maps of source 0.
    for (int channel = 0; channel < KtDbMaterialImp::kChannelCount; ++channel) {
        SCOPED_TRACE(channel);
        KtGiMaterialMap expected;
        if (channel == KtDbMaterialImp::kRefractionChannel)
            expected.setSource(KtGiMaterialMap::kScene);
        EXPECT_TRUE(materialImp(material)->apiMap(channel) == expected);
        EXPECT_TRUE(materialImp(material)->filedMap(channel) == expected);
    }
    // Starts as 5, a value that differs from the expected 0, so the check on method proves that
    // normalMap really wrote its answer.
    KtGiMaterialTraits2::NormalMapMethod method = KtGiMaterialTraits2::NormalMapMethod(5);
    EXPECT_EQ(material.normalMap(map, method, value), Tavo::eOk);
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(static_cast<int>(method), 0);
    EXPECT_TRUE(map == KtGiMaterialMap::kNull);
    EXPECT_EQ(material.drawable(), &material);
    EXPECT_EQ(material.getClassID(nullptr), Tavo::eNotImplementedYet);
    // Reading values must not mark a material as advanced. This check comes last, after the
    // getters, so it would also show a getter that sets the mark.
    EXPECT_FALSE(materialImp(material)->hasAdvancedValues());
}

// Gloss and shininess are two names for one stored value: the 0.8 given to setSpecular comes out
// of shininess(), and the 0.3 given to setShininess comes out of specular(). Neither setter sets
// the advanced mark, while setColorBleedScale does.
TEST_F(KtDbMaterialTest, GlossIsShininessAndOnlyAdvancedSettersMarkTheMaterial)
{
    KtDbMaterial material;
    material.setSpecular(KtGiMaterialColor(), KtGiMaterialMap(), 0.8);
    EXPECT_EQ(material.shininess(), 0.8);
    EXPECT_EQ(material.setShininess(0.3), Tavo::eOk);
    KtGiMaterialColor color;
    KtGiMaterialMap map;
    double gloss = 0.0;
    material.specular(color, map, gloss);
    EXPECT_EQ(gloss, 0.3);
    EXPECT_FALSE(materialImp(material)->hasAdvancedValues());
    // Values are stored as given.
    EXPECT_EQ(material.setChannelFlags(static_cast<KtGiMaterialTraits::ChannelFlags>(0x10000)),
              Tavo::eOk);
    // 0x10000 has no bit in common with the default 127 and -2.0 is no sensible share, yet both
    // come back unchanged. Code that uses these values can't rely on the setters to keep them in
    // range.
    EXPECT_EQ(static_cast<int>(material.channelFlags()), 0x10000);
    material.setOpacity(-2.0, map);
    material.opacity(gloss, map);
    EXPECT_EQ(gloss, -2.0);
    EXPECT_EQ(material.setColorBleedScale(50.0), Tavo::eOk);
    EXPECT_TRUE(materialImp(material)->hasAdvancedValues());
}

// Loading creates materials through the runtime class, and its values make the class record of
// drawing files.
TEST_F(KtDbMaterialTest, RuntimeClassMakesMaterialsAndCarriesTheFileRecord)
{
    KtRxClass *cls = KtDbMaterial::desc();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(ktrxFindClass(L"AcDbMaterial"), cls);
    ASSERT_NE(cls->myParent(), nullptr);
    EXPECT_STREQ(cls->myParent()->name(), L"AcDbObject");
    EXPECT_STREQ(cls->dxfName(), L"MATERIAL");
    EXPECT_STREQ(cls->appName(), L"VuzoduDED Classes");
    // Both variables start at values other than the expected ones, so the checks prove that
    // getClassVersion filled them.
    int dwgVersion = 0;
    int maintenance = -1;
    cls->getClassVersion(dwgVersion, maintenance);
    EXPECT_EQ(dwgVersion, 23);
    EXPECT_EQ(maintenance, 14);
    EXPECT_EQ(cls->proxyFlags(), 0);

    // create() returns an object that is in no drawing, so it is deleted here and not closed. The
    // deletion goes through made, the pointer that create() returned.
    KtRxObject *made = cls->create();
    KtDbMaterial *material = KtDbMaterial::cast(made);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(static_cast<int>(material->channelFlags()), 127);
    EXPECT_EQ(material->shininess(), 0.5);
    delete made;
}

// Each setter stores its map as the channel's API map and copies it into the filed map; the
// getter answers the API map. Every channel gets a map no other channel holds.
TEST_F(KtDbMaterialTest, EachChannelSetterFillsItsOwnChannelOnly)
{
    // Gives the channels one common shape. Some setters also take a colour, a gloss or a
    // percentage, and the lambdas hide that by passing fixed values. They capture nothing, which
    // is what lets them convert to plain function pointers.
    struct Case
    {
        const char *name;
        int channel;
        void (*set)(KtDbMaterial &, const KtGiMaterialMap &);
        void (*get)(const KtDbMaterial &, KtGiMaterialMap &);
    };

    const Case cases[] = {
            {"diffuse", KtDbMaterialImp::kDiffuseChannel,
             [](KtDbMaterial &m, const KtGiMaterialMap &map) {
                 m.setDiffuse(KtGiMaterialColor(), map);
             },
             [](const KtDbMaterial &m, KtGiMaterialMap &map) {
                 KtGiMaterialColor color;
                 m.diffuse(color, map);
             }},
            {"specular", KtDbMaterialImp::kSpecularChannel,
             [](KtDbMaterial &m, const KtGiMaterialMap &map) {
                 m.setSpecular(KtGiMaterialColor(), map, 0.5);
             },
             [](const KtDbMaterial &m, KtGiMaterialMap &map) {
                 KtGiMaterialColor color;
                 double gloss = 0.0;
                 m.specular(color, map, gloss);
             }},
            {"reflection", KtDbMaterialImp::kReflectionChannel,
             [](KtDbMaterial &m, const KtGiMaterialMap &map) { m.setReflection(map); },
             [](const KtDbMaterial &m, KtGiMaterialMap &map) { m.reflection(map); }},
            {"opacity", KtDbMaterialImp::kOpacityChannel,
             [](KtDbMaterial &m, const KtGiMaterialMap &map) { m.setOpacity(1.0, map); },
             [](const KtDbMaterial &m, KtGiMaterialMap &map) {
                 double percentage = 0.0;
                 m.opacity(percentage, map);
             }},
            {"bump", KtDbMaterialImp::kBumpChannel,
             [](KtDbMaterial &m, const KtGiMaterialMap &map) { m.setBump(map); },
             [](const KtDbMaterial &m, KtGiMaterialMap &map) { m.bump(map); }},
            {"refraction", KtDbMaterialImp::kRefractionChannel,
             [](KtDbMaterial &m, const KtGiMaterialMap &map) { m.setRefraction(1.0, map); },
             [](const KtDbMaterial &m, KtGiMaterialMap &map) {
                 double index = 0.0;
                 m.refraction(index, map);
             }},
    };

    KtDbMaterial material;
    for (const Case &c : cases) {
        KtGiMaterialMap map;
        // Each channel number yields its own factor, exact in binary: channel 3 gives 0.125 * 4 =
        // 0.5. A map that lands in the wrong channel shows up as a wrong number.
        map.setBlendFactor(0.125 * (c.channel + 1));
        c.set(material, map);
    }
    // The second loop starts only after every setter has run. With setting and checking in one
    // loop, a later setter could overwrite a channel that had already been checked, and nothing
    // would notice.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const double blend = 0.125 * (c.channel + 1);
        KtGiMaterialMap answered;
        c.get(material, answered);
        EXPECT_EQ(answered.blendFactor(), blend);
        EXPECT_EQ(materialImp(material)->apiMap(c.channel).blendFactor(), blend);
        EXPECT_EQ(materialImp(material)->filedMap(c.channel).blendFactor(), blend);
    }
}

// The order of the seven calls is part of what is tested, and the indexes below follow it: 0 is
// ambient, 1 diffuse, 2 specular, 4 opacity, 5 bump and 6 refraction. Reflection was not set here
// but is still handed on as call 3, so traits receive default values too.
TEST_F(KtDbMaterialTest, SetAttributesHandsTheSevenValuesInOrder)
{
    KtDbMaterial material;
    KtGiMaterialColor ambient;
    ambient.setFactor(0.25);
    material.setAmbient(ambient);
    KtGiMaterialMap diffuseMap;
    diffuseMap.setBlendFactor(0.5);
    material.setDiffuse(KtGiMaterialColor(), diffuseMap);
    material.setSpecular(KtGiMaterialColor(), KtGiMaterialMap(), 0.7);
    material.setOpacity(0.4, KtGiMaterialMap());
    material.setBump(materialMarbleMap());
    material.setRefraction(1.3, KtGiMaterialMap());

    PvGiRecordingMaterialTraits traits;
    (void)material.setAttributes(&traits);
    EXPECT_EQ(traits.names(),
              (std::vector<std::string>{"ambient", "diffuse", "specular", "reflection", "opacity",
                                        "bump", "refraction"}));
    // Must be fatal, because the checks after it index into calls and would read past the end of a
    // shorter vector.
    ASSERT_EQ(traits.calls.size(), 7u);
    EXPECT_EQ(traits.calls[0].color.factor(), 0.25);
    EXPECT_EQ(traits.calls[1].map.blendFactor(), 0.5);
    EXPECT_EQ(traits.calls[2].value, 0.7);
    EXPECT_EQ(traits.calls[4].value, 0.4);
    EXPECT_NE(materialMarbleOf(traits.calls[5].map), nullptr);
    EXPECT_EQ(traits.calls[6].value, 1.3);

    // The traits get the filed maps, which differ from the API maps while a save has put
    // textures aside or a read is not yet composed.
    materialImp(material)->filedMap(KtDbMaterialImp::kDiffuseChannel).setBlendFactor(0.125);
    // A fresh recorder is needed, since the first one already holds seven calls and the second
    // round would be added behind them.
    PvGiRecordingMaterialTraits filed;
    (void)material.setAttributes(&filed);
    ASSERT_EQ(filed.calls.size(), 7u);
    EXPECT_EQ(filed.calls[1].map.blendFactor(), 0.125);
    // The getter still answers 0.5 while the traits were given 0.125. This separates the two maps
    // of a channel: getters read the API map and setAttributes reads the filed one.
    KtGiMaterialColor color;
    KtGiMaterialMap map;
    material.diffuse(color, map);
    EXPECT_EQ(map.blendFactor(), 0.5);

    // Traits of another kind get only what every object hands on.
    MaterialForeignKindTraits foreign;
    // The recorder stays empty because the runtime kind is tested before anything is handed over.
    // Null traits are accepted as well and answer 0.
    EXPECT_EQ(material.setAttributes(&foreign), 0u);
    EXPECT_TRUE(foreign.calls.empty());
    EXPECT_EQ(material.setAttributes(nullptr), 0u);
}

// ---- DXF ----------------------------------------------------------------------------------------

TEST_F(KtDbMaterialTest, DefaultMaterialInADxfFileHoldsOnlyItsName)
{
    // A material writes values only where they differ from the defaults, so the reader has to fill
    // in the same defaults for groups that are missing. Changing a default on one side alone would
    // change materials in existing files. The 100 in each list is the subclass marker.
    const struct
    {
        KtDb::KtDbDwgVersion version;
        std::vector<int> codes;
    } cases[] = {
            {KtDb::kDwgAC1018, {100, 1}},
            {KtDb::kDwgAC1021, {100, 1, 94}},
            {KtDb::kDwgAC1027, {100, 1, 94}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.version));
        KtDbMaterial *material = addMaterial(*db, L"Plain");
        ASSERT_NE(material, nullptr);
        MaterialDxfText out(c.version);
        ASSERT_EQ(material->dxfOutFields(&out), Tavo::eOk);
        // Erased while still open for write, and before the next round adds another material under
        // the same name to the same dictionary.
        EXPECT_EQ(material->erase(), Tavo::eOk);
        EXPECT_EQ(material->close(), Tavo::eOk);
        EXPECT_EQ(out.codes(), c.codes);
        // Only the lists of three codes contain group 94; for kDwgAC1018 there is no value to look
        // at.
        if (c.codes.size() == 3) {
            EXPECT_EQ(out.valuesOf(94), std::vector<std::string>{"127"});
        }
    }
}

// A reader without group 94 takes every channel on: a material with none must write it.
TEST_F(KtDbMaterialTest, ChannelFlagsOfNoChannelComeBackFromADxfFile)
{
    KtDbMaterial &material = *addMaterial(*db, L"Dark");
    // 0 differs from the default 127. If the writer took 0 for "nothing to write", the file would
    // lack group 94 and the reader would come back with 127.
    ASSERT_EQ(material.setChannelFlags(static_cast<KtGiMaterialTraits::ChannelFlags>(0)),
              Tavo::eOk);
    MaterialDxfText out;
    ASSERT_EQ(material.dxfOutFields(&out), Tavo::eOk);
    EXPECT_EQ(out.valuesOf(94), std::vector<std::string>{"0"});
    PvEntityDxfGroups in(db.get(), out.text(), false, "MATERIAL");
    // The test calls dxfInFields itself with no drawing load around it, so it sets the class
    // boundary mode itself. The other tests that read groups directly do the same.
    in.filer->haltAtClassBoundries(true);
    KtDbMaterial fromFile;
    ASSERT_EQ(fromFile.dxfInFields(in.filer.get()), Tavo::eOk);
    EXPECT_EQ(fromFile.channelFlags(), 0);
}

// A DXF file has one tiling group for a map, 74, and it holds the U value. With U crop and V clamp
// the file says 74 = 2, and reading gives crop for both directions. A resbuf chain keeps the two
// apart, so the second half expects clamp to survive.
TEST_F(KtDbMaterialTest, DifferingTilingsSurviveOnlyAResbufChain)
{
    KtDbMaterial &material = *addMaterial(*db, L"Tiled");
    KtGiMaterialMap map;
    KtGiMapper mapper;
    mapper.setUTiling(KtGiMapper::kCrop);
    mapper.setVTiling(KtGiMapper::kClamp);
    map.setMapper(mapper);
    KtGiMaterialColor specular;
    specular.setMethod(KtGiMaterialColor::kOverride);
    KtCmEntityColor word;
    (void)word.setRGB(200, 10, 20);
    specular.setColor(word);
    material.setDiffuse(KtGiMaterialColor(), map);
    material.setSpecular(specular, KtGiMaterialMap(), 0.5);

    MaterialDxfText out;
    ASSERT_EQ(material.dxfOutFields(&out), Tavo::eOk);
    EXPECT_EQ(out.valuesOf(74), std::vector<std::string>{"2"});
    PvEntityDxfGroups in(db.get(), out.text(), false, "MATERIAL");
    in.filer->haltAtClassBoundries(true);
    KtDbMaterial fromFile;
    ASSERT_EQ(fromFile.dxfInFields(in.filer.get()), Tavo::eOk);
    // A file's groups fill the filed maps; the composing hands them to the interface.
    ASSERT_EQ(materialImp(fromFile)->composeForLoad(&fromFile, 0, KtDb::kDwgAC1027), Tavo::eOk);
    KtGiMaterialColor color;
    KtGiMaterialMap back;
    fromFile.diffuse(color, back);
    EXPECT_EQ(back.mapper().uTiling(), KtGiMapper::kCrop);
    EXPECT_EQ(back.mapper().vTiling(), KtGiMapper::kCrop);
    double gloss = 0.0;
    fromFile.specular(color, back, gloss);
    // Compares the whole word and not just red, green and blue. RGB 200, 10, 20 is C8, 0A, 14 in
    // hex, which makes the word 0xC2C80A14 including its method byte.
    EXPECT_EQ(color.color().color(), word.color()) << "group 92 carries all 32 bits";

    // The chain from the bag filer is released by the test. The filer and the material that read
    // from it live in an inner block, so they are gone before the chain is freed.
    KtDbDxfBagOutFiler bag(true, db.get());
    ASSERT_EQ(material.dxfOutFields(&bag), Tavo::eOk);
    resbuf *chain = bag.getRbChain();
    {
        KtDbDxfBagInFiler bagIn(chain, db.get());
        bagIn.haltAtClassBoundries(true);
        KtDbMaterial fromChain;
        ASSERT_EQ(fromChain.dxfInFields(&bagIn), Tavo::eOk);
        // No composeForLoad is called here, unlike in the file case above: reading from a chain
        // fills the API maps itself, so the getter answers at once.
        fromChain.diffuse(color, back);
        EXPECT_EQ(back.mapper().uTiling(), KtGiMapper::kCrop);
        EXPECT_EQ(back.mapper().vTiling(), KtGiMapper::kClamp);
        // The advanced values and the textures of every channel travel in a chain.
        EXPECT_EQ(fromChain.colorBleedScale(), 100.0);
        EXPECT_EQ(static_cast<int>(fromChain.globalIllumination()), 3);
    }
    (void)ktutRelRb(chain);
    EXPECT_EQ(material.close(), Tavo::eOk);
}

// Covers what the groups of a file leave out: a texture on a channel other than diffuse, and the
// advanced values. The values set differ from the defaults, for instance final gather 1 against 3
// and two-sided false against true, so a group that got lost would show.
TEST_F(KtDbMaterialTest, ResbufChainCarriesTexturesOfEveryChannelAndTheAdvancedValues)
{
    KtDbMaterial &material = *addMaterial(*db, L"Chained");
    material.setBump(materialMarbleMap());
    ASSERT_EQ(material.setLuminance(7.5), Tavo::eOk);
    ASSERT_EQ(material.setTwoSided(false), Tavo::eOk);
    material.setFinalGather(KtGiMaterialTraits2::kFinalGatherCast);
    KtDbDxfBagOutFiler bag(true, db.get());
    ASSERT_EQ(material.dxfOutFields(&bag), Tavo::eOk);
    resbuf *chain = bag.getRbChain();
    {
        KtDbDxfBagInFiler bagIn(chain, db.get());
        bagIn.haltAtClassBoundries(true);
        KtDbMaterial back;
        ASSERT_EQ(back.dxfInFields(&bagIn), Tavo::eOk);
        // Declared outside the getter call because marble points into this map; the map must live
        // until the last check on the texture.
        KtGiMaterialMap bump;
        back.bump(bump);
        const KtGiMarbleTexture *marble = materialMarbleOf(bump);
        ASSERT_NE(marble, nullptr);
        EXPECT_EQ(marble->veinSpacing(), 2.5);
        EXPECT_EQ(marble->veinWidth(), 0.25);
        EXPECT_EQ(marble->stoneColor().factor(), 0.75);
        EXPECT_EQ(back.luminance(), 7.5);
        EXPECT_FALSE(back.twoSided());
        EXPECT_EQ(static_cast<int>(back.finalGather()), 1);
        // Reading the advanced groups must set the mark as well as the values.
        EXPECT_TRUE(materialImp(back)->hasAdvancedValues());
    }
    (void)ktutRelRb(chain);
    EXPECT_EQ(material.close(), Tavo::eOk);
}

TEST_F(KtDbMaterialTest, DiffuseTextureGroupsWithoutATextureAnswerNullObject)
{
    // A chain's caller hears of the stray value; a file reads on past it, so that its reader
    // keeps the material whole.
    resbuf *chain = ktutBuildList(5, L"2F", 100, L"AcDbMaterial", 1, L"Broken", 44, 0.25, 42, 0.75,
                                  462, 1.0, 140, 0.5, RB_NONE);
    {
        KtDbDxfBagInFiler bagIn(chain, db.get());
        bagIn.haltAtClassBoundries(true);
        KtDbMaterial material;
        // The chain is read in order: 44 sets the shininess to 0.25, 42 the diffuse blend factor
        // to 0.75, and then 462 arrives with no texture to take it. Reading ends there, so group
        // 140 is not reached and the opacity keeps its default 1.0.
        EXPECT_EQ(material.dxfInFields(&bagIn), Tavo::eNullObjectPointer);
        EXPECT_STREQ(material.name(), L"Broken");
        EXPECT_EQ(material.shininess(), 0.25) << "the values read before stay";
        double opacity = 0.0;
        KtGiMaterialMap map;
        material.opacity(opacity, map);
        EXPECT_EQ(opacity, 1.0) << "nothing after it is read";
        KtGiMaterialColor color;
        material.diffuse(color, map);
        // Even when reading ends with an error, the maps read up to that point are handed to the
        // interface. Without that step the getter would still answer the blend factor of a new
        // map.
        EXPECT_EQ(map.blendFactor(), 0.75) << "the maps read before answer";
    }
    (void)ktutRelRb(chain);
    // Each stray piece stands between groups 44 and 140. Finding 0.25 and 0.5 afterwards shows
    // that the reader kept what came before and went on to what came after.
    for (const char *stray : {"462\n1.0\n", "278\n1\n460\n0.5\n95\n-1027077612\n", "467\n2.0\n"}) {
        SCOPED_TRACE(stray);
        PvEntityDxfGroups in(db.get(),
                             std::string("100\nAcDbMaterial\n1\nBroken\n44\n0.25\n") + stray
                                     + "140\n0.5\n",
                             false, "MATERIAL");
        in.filer->haltAtClassBoundries(true);
        KtDbMaterial material;
        EXPECT_EQ(material.dxfInFields(in.filer.get()), Tavo::eOk);
        EXPECT_EQ(material.shininess(), 0.25);
        double opacity = 0.0;
        KtGiMaterialMap map;
        material.opacity(opacity, map);
        EXPECT_EQ(opacity, 0.5) << "the values after it are read";
        KtGiMaterialColor color;
        material.diffuse(color, map);
        // The stray groups must not bring a texture into being; the map stays without one.
        EXPECT_EQ(map.texture(), nullptr);
    }
}

TEST_F(KtDbMaterialTest, VariantGroupsNestedTooDeepAnswerTheFilersError)
{
    std::vector<resbuf *> items;
    resbuf *head = nullptr;
    // Points at the link that the next item goes into: first head, then the rbnext of the last
    // item. Appending thus needs no walk along the chain and no special case for the first item.
    resbuf **tail = &head;
    const auto append = [&tail](resbuf *rb) {
        *tail = rb;
        tail = &rb->rbnext;
    };
    // Each group 300 opens another nested table, so the chain asks for 40 levels. The reader must
    // stop with an error at a depth of its own and not follow the file as far down as it goes. The
    // test fixes just that 40 lies beyond the limit.
    for (int depth = 0; depth < 40; ++depth) {
        resbuf *rb = ktutNewRb(300);
        ktutBuildRbString(rb, L"level");
        append(rb);
    }
    resbuf *leaf = ktutNewRb(271);
    leaf->resval.rint = 1;
    append(leaf);
    {
        KtDbDxfBagInFiler filer(head, db.get());
        KtGiVariant value;
        EXPECT_EQ(KtDbMaterialImp::readVariantGroups(&filer, value), Tavo::eBadDxfSequence);
    }
    (void)ktutRelRb(head);
}

TEST_F(KtDbMaterialTest, ColourWordsOfNoKnownMethodLeaveTheColourTheyStartFrom)
{
    const KtGiMarbleTexture plain;
    // Taken from a default marble and not written as a number, so the expectation follows the
    // texture class if its own colour changes.
    const unsigned int plainStone = plain.stoneColor().color().color();

    // The top byte of a word says how the colour is to be read. 0xC2 is known and the word passes
    // through unchanged. 0x12 and 0xC9 are not, so the reader keeps its starting colour, which
    // differs by route: 0xC2000000 for DXF groups and DWG records, the marble's own stone colour
    // for channel records.
    const struct
    {
        unsigned int word;
        unsigned int filed;  // read from a DWG record or a DXF group: true colour 0,0,0 at first
        unsigned int record; // read from a channel record: the texture's own colour at first
    } cases[] = {
            {0xC2C80A14u, 0xC2C80A14u, 0xC2C80A14u},
            {0x12345678u, 0xC2000000u, plainStone},
            {0xC9000001u, 0xC2000000u, plainStone},
    };

    for (const auto &each : cases) {
        SCOPED_TRACE(each.word);
        KtGiMaterialColor color;
        KtGiMaterialMap map;
        double gloss = 0.0;

        // Group 92 is a signed 32-bit number in the text, hence the cast: 0xC2C80A14 is written as
        // -1027077612. Group 76 comes before it with 1, so that the colour counts as an override.
        const std::string groups = "100\nAcDbMaterial\n1\nWord\n76\n1\n92\n"
                                   + std::to_string(static_cast<int>(each.word)) + "\n";
        PvEntityDxfGroups in(db.get(), groups, false, "MATERIAL");
        in.filer->haltAtClassBoundries(true);
        KtDbMaterial fromDxf;
        ASSERT_EQ(fromDxf.dxfInFields(in.filer.get()), Tavo::eOk);
        fromDxf.specular(color, map, gloss);
        EXPECT_EQ(color.color().color(), each.filed) << "DXF";

        KtDbMaterial written;
        KtGiMaterialColor word;
        word.setMethod(KtGiMaterialColor::kOverride);
        word.setColor(KtCmEntityColor(each.word));
        written.setSpecular(word, KtGiMaterialMap(), 0.5);
        MaterialFileFiler filer;
        ASSERT_EQ(written.dwgOutFields(&filer), Tavo::eOk);
        // Writing and reading share one buffer and one position. Without the rewind the read would
        // begin behind the data just written.
        filer.rewindForRead();
        KtDbMaterial fromDwg;
        ASSERT_EQ(fromDwg.dwgInFields(&filer), Tavo::eOk);
        fromDwg.specular(color, map, gloss);
        EXPECT_EQ(color.color().color(), each.filed) << "DWG";

        // The third route goes through the extension dictionary: the record BUMP is built by hand
        // and composeForLoad turns it into the bump map. This needs a material that is in a
        // drawing, unlike the two routes above.
        KtDbMaterial *material = addMaterial(*db, L"Stone");
        ASSERT_NE(material, nullptr);
        KtDbXrecord *xrecord = createXrecord(material, L"BUMP");
        ASSERT_NE(xrecord, nullptr);
        // 277 with the value 1 asks for a marble texture, the same group and value that
        // DecomposeWritesTheChannelRecordsAndStripsTheFiledMaps finds for a marble. Group 97 then
        // carries the word under test.
        resbuf *chain = ktutBuildList(300, L"Container", 179, 2, 277, 1, 280, 1, 97,
                                      static_cast<int>(each.word), RB_NONE);
        ASSERT_EQ(xrecord->setFromRbChain(*chain, db.get()), Tavo::eOk);
        (void)ktutRelRb(chain);
        ASSERT_EQ(xrecord->close(), Tavo::eOk);
        EXPECT_EQ(materialImp(*material)->composeForLoad(material, 0, KtDb::kDwgAC1027), Tavo::eOk);
        material->bump(map);
        const KtGiMarbleTexture *marble = materialMarbleOf(map);
        ASSERT_NE(marble, nullptr);
        EXPECT_EQ(marble->stoneColor().color().color(), each.record) << "record";
        // The erase frees the name for the next word, and the BUMP record of this round does not
        // carry over because the next round starts with a new material.
        EXPECT_EQ(material->erase(), Tavo::eOk);
        ASSERT_EQ(material->close(), Tavo::eOk);
    }
}

// ---- DWG ----------------------------------------------------------------------------------------

TEST_F(KtDbMaterialTest, DwgRecordOfEachVersionComesBack)
{
    for (const KtDb::KtDbDwgVersion version :
         {KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        KtDbMaterial material;
        ASSERT_EQ(material.setName(L"Oak"), Tavo::eOk);
        ASSERT_EQ(material.setDescription(L"Warm"), Tavo::eOk);
        KtGiWoodTexture wood;
        wood.setGrainThickness(0.125);
        KtGiMaterialMap diffuse;
        diffuse.setTexture(&wood);
        diffuse.setSource(KtGiMaterialMap::kProcedural);
        material.setDiffuse(KtGiMaterialColor(), diffuse);
        // A map of source 2 without a procedural texture: the fields after it stay in place.
        KtGiMaterialMap empty;
        empty.setSource(KtGiMaterialMap::kProcedural);
        material.setReflection(empty);
        material.setOpacity(0.6, KtGiMaterialMap());
        ASSERT_EQ(material.setTranslucence(0.2), Tavo::eOk);
        ASSERT_EQ(material.setMode(KtGiMaterialTraits::kAdvanced), Tavo::eOk);

        MaterialFileFiler filer;
        // Set before writing, because the layout of the record depends on it. The same filer then
        // reads, so both directions use the same version.
        filer.m_version = version;
        ASSERT_EQ(material.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDbMaterial back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        // Values alone could match by luck after a shifted read. Ending exactly at the end of the
        // data shows that reader and writer agree on the number of fields.
        EXPECT_EQ(filer.buffer().position(), filer.buffer().length()) << "read to the record's end";
        ASSERT_EQ(materialImp(back)->composeForLoad(&back, 0, version), Tavo::eOk);
        EXPECT_STREQ(back.name(), L"Oak");
        EXPECT_STREQ(back.description(), L"Warm");
        KtGiMaterialColor color;
        KtGiMaterialMap map;
        back.diffuse(color, map);
        const KtGiMaterialTexture *texture = map.texture();
        ASSERT_NE(texture, nullptr);
        ASSERT_TRUE(ktrxIsKindOf(texture, KtGiWoodTexture::desc()));
        EXPECT_EQ(static_cast<const KtGiWoodTexture *>(texture)->grainThickness(), 0.125);
        back.reflection(map);
        EXPECT_EQ(map.source(), KtGiMaterialMap::kProcedural);
        EXPECT_EQ(map.texture(), nullptr);
        double opacity = 0.0;
        back.opacity(opacity, map);
        EXPECT_EQ(opacity, 0.6);
        // Translucence and mode are in the record only from version number 26 on. For the older
        // versions they come back as the defaults 0.0 and 0. No decomposeForSave ran here, so
        // there is no compatibility record to carry them; a real save puts translucence there as
        // group 148.
        const bool newer = static_cast<int>(version) >= 26;
        EXPECT_EQ(back.translucence(), newer ? 0.2 : 0.0);
        EXPECT_EQ(static_cast<int>(back.mode()), newer ? 1 : 0);
    }

    // A copy holds both tilings and answers its maps at once, without a composing.
    KtDbMaterial material;
    KtGiMaterialMap map;
    KtGiMapper mapper;
    // Sets V alone and leaves U at its default, so the two differ. A record with a single tiling
    // would bring back the U value and fail the check below.
    mapper.setVTiling(KtGiMapper::kClamp);
    map.setMapper(mapper);
    material.setBump(map);
    PvDbMemoryTestFiler copy;
    ASSERT_EQ(material.dwgOutFields(&copy), Tavo::eOk);
    copy.rewindForRead();
    KtDbMaterial back;
    ASSERT_EQ(back.dwgInFields(&copy), Tavo::eOk);
    back.bump(map);
    EXPECT_EQ(map.mapper().vTiling(), KtGiMapper::kClamp);
}

TEST_F(KtDbMaterialTest, DwgVariantRecordsAreBoundedByDepthAndCount)
{
    // A table nested past the depth a file may hold.
    PvDbMemoryTestFiler deep;
    // Each level is a complete table of one element, its count 1 followed by the name, and the
    // innermost value is a plain integer. Nothing but the depth is wrong with this record, so the
    // error can come from nowhere else.
    for (int depth = 0; depth < 40; ++depth) {
        (void)deep.writeInt16(KtGiVariant::kTable);
        (void)deep.writeInt16(1);
        (void)deep.writeString(L"level");
    }
    (void)deep.writeInt16(KtGiVariant::kInt);
    (void)deep.writeInt16(5);
    deep.rewindForRead();
    KtGiVariant value;
    EXPECT_EQ(KtDbMaterialImp::readVariantRecord(&deep, value), Tavo::eDwgObjectImproperlyRead);

    // One valid element follows each count. With -3 the reader must not treat the count as an
    // empty table or turn it into a large unsigned number, and with 30000 it must stop when the
    // data runs out. Any error will do, so the check is just for "not eOk".
    const struct
    {
        const char *name;
        short count;
    } counts[] = {{"negative", -3}, {"past the data", 30000}};

    for (const auto &c : counts) {
        SCOPED_TRACE(c.name);
        PvDbMemoryTestFiler filer;
        (void)filer.writeInt16(KtGiVariant::kTable);
        (void)filer.writeInt16(c.count);
        (void)filer.writeString(L"only");
        (void)filer.writeInt16(KtGiVariant::kBoolean);
        (void)filer.writeBool(true);
        filer.rewindForRead();
        KtGiVariant table;
        EXPECT_NE(KtDbMaterialImp::readVariantRecord(&filer, table), Tavo::eOk);
    }
}

// A table of every kind of value, one element a table itself.
KtGiVariant materialSampleDefinition()
{
    // The integer sits only in the inner table, so the sample covers integer, double, string,
    // boolean, colour and table in one value. expectSampleDefinition repeats these names and
    // values, and the two functions have to be changed together.
    KtGiVariant inner;
    inner.setElem(L"depth", KtGiVariant(3));
    KtCmColor red;
    (void)red.setRGB(255, 0, 0);
    KtGiVariant table;
    table.setElem(L"scale", KtGiVariant(2.5));
    table.setElem(L"name", KtGiVariant(L"checker"));
    table.setElem(L"flip", KtGiVariant(true));
    table.setElem(L"tint", KtGiVariant(red));
    table.setElem(L"inner", inner);
    return table;
}

// An ASSERT in here returns from this function and not from the test that called it; the caller
// goes on with its next check. The element pointers belong to value and are tested for null before
// use, since a missing name answers null.
void expectSampleDefinition(const KtGiVariant &value)
{
    ASSERT_EQ(value.type(), KtGiVariant::kTable);
    EXPECT_EQ(value.getElemCount(), 5);
    const KtGiVariant *scale = value.getElem(L"scale");
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->asDouble(), 2.5);
    const KtGiVariant *name = value.getElem(L"name");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->asString().kwszPtr(), L"checker");
    const KtGiVariant *flip = value.getElem(L"flip");
    ASSERT_NE(flip, nullptr);
    EXPECT_TRUE(flip->asBoolean());
    const KtGiVariant *tint = value.getElem(L"tint");
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->asColor().red(), 255);
    const KtGiVariant *inner = value.getElem(L"inner");
    ASSERT_NE(inner, nullptr);
    const KtGiVariant *depth = inner->getElem(L"depth");
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->asInt(), 3);
}

TEST_F(KtDbMaterialTest, VariantRecordsAndGroupsComeBackWhole)
{
    PvDbMemoryTestFiler dwg;
    KtDbMaterialImp::writeVariantRecord(&dwg, materialSampleDefinition());
    (void)dwg.writeDouble(0.75); // what follows the record stays in place
    dwg.rewindForRead();
    KtGiVariant fromDwg;
    ASSERT_EQ(KtDbMaterialImp::readVariantRecord(&dwg, fromDwg), Tavo::eOk);
    expectSampleDefinition(fromDwg);
    double after = 0.0;
    // The number written behind the record is the real test of its length: a reader that took one
    // field too many or too few would not find 0.75 here.
    EXPECT_EQ(dwg.readDouble(&after), Tavo::eOk);
    EXPECT_EQ(after, 0.75);

    KtDbDxfBagOutFiler out(true, db.get());
    KtDbMaterialImp::writeVariantGroups(&out, materialSampleDefinition());
    (void)out.writeDouble(140, 0.75);
    resbuf *chain = out.getRbChain();
    {
        KtDbDxfBagInFiler in(chain, db.get());
        KtGiVariant fromDxf;
        ASSERT_EQ(KtDbMaterialImp::readVariantGroups(&in, fromDxf), Tavo::eOk);
        expectSampleDefinition(fromDxf);
        // The group after the definition is left for the material.
        resbuf rb{};
        ASSERT_EQ(in.readResBuf(&rb), Tavo::eOk);
        EXPECT_EQ(rb.restype, 140);
    }
    (void)ktutRelRb(chain);
}

// The same generic texture is set on the diffuse and the specular channel, with shininess and
// opacity following them. If the reader misjudged the length of a texture, the 0.25 and the later
// fields would come back wrong.
TEST_F(KtDbMaterialTest, GenericTexturesKeepTheFieldsAfterThemInPlace)
{
    KtDbMaterial *material = addMaterial(*db, L"Checker");
    ASSERT_NE(material, nullptr);
    KtGiGenericTexture generic;
    (void)generic.setDefinition(materialSampleDefinition());
    KtGiMaterialMap map;
    map.setTexture(&generic);
    map.setSource(KtGiMaterialMap::kProcedural);
    material->setDiffuse(KtGiMaterialColor(), map);
    material->setSpecular(KtGiMaterialColor(), map, 0.25);
    material->setOpacity(0.6, KtGiMaterialMap());

    MaterialFileFiler dwg;
    dwg.m_version = KtDb::kDwgAC1027;
    ASSERT_EQ(material->dwgOutFields(&dwg), Tavo::eOk);
    dwg.rewindForRead();
    KtDbMaterial fromDwg;
    ASSERT_EQ(fromDwg.dwgInFields(&dwg), Tavo::eOk);
    EXPECT_EQ(dwg.buffer().position(), dwg.buffer().length());
    EXPECT_EQ(fromDwg.shininess(), 0.25);
    // The opacity map was set from a new map, whose blend factor is 1.0. Its fields come after
    // both textured maps in the record, so a shifted read would show here.
    EXPECT_EQ(materialImp(fromDwg)->filedMap(KtDbMaterialImp::kOpacityChannel).blendFactor(), 1.0);

    // A file holds the diffuse one after 277 2; reading it back past its groups keeps the
    // values after them, and the map has no texture.
    MaterialDxfText text(KtDb::kDwgAC1021);
    ASSERT_EQ(material->dxfOutFields(&text), Tavo::eOk);
    // The specular channel has the same texture, but the group appears once: a file's groups hold
    // the texture of the diffuse channel alone. The value 2 stands for the generic kind, as 1 does
    // for marble.
    EXPECT_EQ(text.valuesOf(277), std::vector<std::string>{"2"});
    PvEntityDxfGroups in(db.get(), text.text(), false, "MATERIAL");
    in.filer->haltAtClassBoundries(true);
    KtDbMaterial fromDxf;
    ASSERT_EQ(fromDxf.dxfInFields(in.filer.get()), Tavo::eOk);
    EXPECT_EQ(materialImp(fromDxf)->filedMap(KtDbMaterialImp::kDiffuseChannel).texture(), nullptr);
    EXPECT_EQ(fromDxf.shininess(), 0.25);
    double opacity = 0.0;
    KtGiMaterialMap opacityMap;
    materialImp(fromDxf)->opacity(opacity, opacityMap);
    EXPECT_EQ(opacity, 0.6);
    EXPECT_EQ(materialImp(fromDxf)->filedMap(KtDbMaterialImp::kBumpChannel).mapper().uTiling(),
              KtGiMapper::kTile)
            << "no variant group is taken for the bump tiling";
    ASSERT_EQ(material->close(), Tavo::eOk);
}

// ---- Records of load and save -------------------------------------------------------------------

TEST_F(KtDbMaterialTest, BumpMarbleTravelsInItsRecordAndTheDrawingStaysAsItWas)
{
    KtDbMaterial *material = addMaterial(*db, L"Stone");
    ASSERT_NE(material, nullptr);
    // The drawing needs three kinds of record at once: the marble on the bump channel goes into
    // BUMP, the V tiling of the opacity map into OPACITYTILE, and the second material adds a
    // generic diffuse texture.
    material->setBump(materialMarbleMap());
    KtGiMaterialMap tiled;
    KtGiMapper mapper;
    mapper.setVTiling(KtGiMapper::kClamp);
    tiled.setMapper(mapper);
    material->setOpacity(1.0, tiled);
    ASSERT_EQ(material->close(), Tavo::eOk);
    // A generic diffuse texture goes into a record of its own as well.
    KtDbMaterial *checker = addMaterial(*db, L"Checker");
    ASSERT_NE(checker, nullptr);
    KtGiGenericTexture generic;
    ASSERT_EQ(generic.setDefinition(materialSampleDefinition()), Tavo::eOk);
    KtGiMaterialMap genericMap;
    genericMap.setTexture(&generic);
    genericMap.setSource(KtGiMaterialMap::kProcedural);
    checker->setDiffuse(KtGiMaterialColor(), genericMap);
    ASSERT_EQ(checker->close(), Tavo::eOk);

    const struct
    {
        const char *name;
        bool dwg;
        KtDb::KtDbDwgVersion version;
        bool reloads; // an R12 file holds no materials
    } saves[] = {
            {"dwg-2004", true, KtDb::kDwgAC1018, true},
            {"dwg-2013", true, KtDb::kDwgAC1027, true},
            {"dxf-2007", false, KtDb::kDwgAC1021, true},
            {"dxf-r12", false, KtDb::kDwgAC1009, false},
    };

    // The same drawing is saved four times in a row. Each save has to leave it unchanged, or the
    // next one would start from a material that has already lost its texture.
    for (const auto &save : saves) {
        SCOPED_TRACE(save.name);
        const std::string path = m_dir + "/" + save.name + (save.dwg ? ".dwg" : ".dxf");
        const std::wstring wide = std::filesystem::path(path).wstring();
        const Tavo::ErrorStatus saved = save.dwg ? db->saveAs(wide.c_str(), false, save.version)
                                                 : db->dxfOut(wide.c_str(), 16, save.version);
        ASSERT_EQ(saved, Tavo::eOk);

        // In memory nothing changed: no records, the filed bump map holds its marble again.
        KtDbMaterial *kept = openMaterial(*db, L"Stone");
        ASSERT_NE(kept, nullptr);
        // A save puts these records into the extension dictionary and strips the filed maps, as
        // the test of decomposeForSave shows. Finding neither afterwards proves that the save
        // undid both steps.
        EXPECT_TRUE(recordOf(kept, L"BUMP").empty());
        EXPECT_TRUE(recordOf(kept, L"OPACITYTILE").empty());
        EXPECT_TRUE(recordOf(kept, L"ACAD_XREC_ROUNDTRIP").empty());
        EXPECT_NE(materialMarbleOf(materialImp(*kept)->filedMap(KtDbMaterialImp::kBumpChannel)),
                  nullptr);
        EXPECT_EQ(materialImp(*kept)->filedMap(KtDbMaterialImp::kBumpChannel).source(),
                  KtGiMaterialMap::kProcedural);
        KtGiMaterialMap keptOpacity;
        double keptPercentage = 0.0;
        kept->opacity(keptPercentage, keptOpacity);
        EXPECT_EQ(keptOpacity.mapper().vTiling(), KtGiMapper::kClamp);
        EXPECT_EQ(kept->close(), Tavo::eOk);
        if (!save.reloads)
            continue;

        // Built without default content, because the file read next brings its own dictionaries
        // and materials.
        KtDbDatabase reloaded(false, true);
        if (save.dwg) {
            const PvDwgLoad load = pvDwgReadAndClose(reloaded, path);
            ASSERT_EQ(load.read, Tavo::eOk);
        } else {
            ASSERT_EQ(reloaded.dxfIn(wide.c_str()), Tavo::eOk);
        }
        KtDbMaterial *back = openMaterial(reloaded, L"Stone");
        ASSERT_NE(back, nullptr);
        KtGiMaterialMap bump;
        back->bump(bump);
        EXPECT_EQ(bump.source(), KtGiMaterialMap::kProcedural);
        const KtGiMarbleTexture *marble = materialMarbleOf(bump);
        ASSERT_NE(marble, nullptr);
        EXPECT_EQ(marble->veinSpacing(), 2.5);
        EXPECT_EQ(marble->stoneColor().factor(), 0.75);
        double opacity = 0.0;
        KtGiMaterialMap opacityMap;
        back->opacity(opacity, opacityMap);
        // Without its record the V tiling would come back equal to the U tiling, which was left at
        // its default here. Clamp therefore proves that OPACITYTILE was written and read.
        EXPECT_EQ(opacityMap.mapper().vTiling(), KtGiMapper::kClamp);
        // Loading removed the records.
        EXPECT_TRUE(recordOf(back, L"BUMP").empty());
        EXPECT_EQ(back->close(), Tavo::eOk);

        KtDbMaterial *checkerBack = openMaterial(reloaded, L"Checker");
        ASSERT_NE(checkerBack, nullptr);
        KtGiMaterialColor color;
        KtGiMaterialMap diffuse;
        checkerBack->diffuse(color, diffuse);
        EXPECT_EQ(diffuse.source(), KtGiMaterialMap::kProcedural);
        const KtGiMaterialTexture *texture = diffuse.texture();
        ASSERT_NE(texture, nullptr);
        ASSERT_TRUE(ktrxIsKindOf(texture, KtGiGenericTexture::desc()));
        // Compares the definition down to its nested table, so the file must have carried the
        // whole of it and not just the kind of the texture.
        expectSampleDefinition(static_cast<const KtGiGenericTexture *>(texture)->definition());
        EXPECT_EQ(checkerBack->close(), Tavo::eOk);
    }
}

TEST_F(KtDbMaterialTest, DecomposeWritesTheChannelRecordsAndStripsTheFiledMaps)
{
    // The material stays open for write while decomposeForSave runs, since the call adds records
    // to it and changes its filed maps. The test runs this step alone, so the material keeps its
    // decomposed state and can be looked at.
    KtDbMaterial *material = addMaterial(*db, L"Stone");
    ASSERT_NE(material, nullptr);
    material->setBump(materialMarbleMap());
    KtGiWoodTexture wood;
    KtGiMaterialMap diffuse;
    diffuse.setTexture(&wood);
    diffuse.setSource(KtGiMaterialMap::kProcedural);
    material->setDiffuse(KtGiMaterialColor(), diffuse);
    ASSERT_EQ(material->setTranslucence(0.5), Tavo::eOk);
    KtDbMaterialImp *imp = materialImp(*material);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(imp->decomposeForSave(KtDb::kDwgAC1018, replacement, replacementId, exchange),
              Tavo::eOk);
    EXPECT_EQ(replacement, nullptr);

    std::vector<std::wstring> texts;
    const auto bump = recordOf(material, L"BUMP", &texts);
    // Fatal, because the checks below index the first three groups; the longer record further down
    // is guarded in the same way.
    ASSERT_GE(bump.size(), 3u);
    EXPECT_EQ(bump[0].first, 300);
    EXPECT_EQ(texts.front(), L"Container");
    EXPECT_EQ(bump[1], (std::pair<int, double>{179, 2.0}));
    EXPECT_EQ(bump[2], (std::pair<int, double>{277, 1.0}));
    // The filed map loses the texture and goes back to the source kFile, since the record now
    // holds both. The main record of the file then has no bump texture in it.
    EXPECT_EQ(imp->filedMap(KtDbMaterialImp::kBumpChannel).texture(), nullptr);
    EXPECT_EQ(imp->filedMap(KtDbMaterialImp::kBumpChannel).source(), KtGiMaterialMap::kFile);
    // The wood diffuse texture is filed in place, its source in the compatibility record.
    EXPECT_TRUE(recordOf(material, L"DIFFUSE").empty());
    // Position 1 holds the translucence 0.5 under code 148. Positions 7 and 8 describe the diffuse
    // map: 72 is its source, 2 for procedural, and 277 is the kind of its texture, 0 for wood.
    const auto roundTrip = recordOf(material, L"ACAD_XREC_ROUNDTRIP");
    ASSERT_GE(roundTrip.size(), 9u);
    EXPECT_EQ(roundTrip[1], (std::pair<int, double>{148, 0.5}));
    EXPECT_EQ(roundTrip[7], (std::pair<int, double>{72, 2.0}));
    EXPECT_EQ(roundTrip[8], (std::pair<int, double>{277, 0.0}));
    // Diffuse is treated differently from bump: only the source is set back to kFile, while the
    // wood texture stays in the filed map and is written in place.
    EXPECT_EQ(imp->filedMap(KtDbMaterialImp::kDiffuseChannel).source(), KtGiMaterialMap::kFile);
    EXPECT_NE(imp->filedMap(KtDbMaterialImp::kDiffuseChannel).texture(), nullptr);
    ASSERT_EQ(material->close(), Tavo::eOk);
}

TEST_F(KtDbMaterialTest, MalformedCompatibilityRecordAnswersOneAndKeepsTheMaterialLoadable)
{
    KtDbMaterial *material = addMaterial(*db, L"Old");
    ASSERT_NE(material, nullptr);
    KtDbXrecord *xrecord = createXrecord(material, L"ACAD_XREC_ROUNDTRIP");
    ASSERT_NE(xrecord, nullptr);
    // Three groups, where a record made by decomposeForSave has at least nine. The chain starts
    // properly with its heading and the translucence and then goes wrong.
    resbuf *chain = ktutBuildList(102, L"MATERIAL", 148, 0.5, 468, 0.25, RB_NONE);
    ASSERT_EQ(xrecord->setFromRbChain(*chain, db.get()), Tavo::eOk);
    (void)ktutRelRb(chain);
    ASSERT_EQ(xrecord->close(), Tavo::eOk);
    KtGiMaterialMap map;
    map.setBlendFactor(0.5);
    // Written straight into the filed map, which is the state after a file's fields are read and
    // before they are composed. The API map still has its default here.
    materialImp(*material)->filedMap(KtDbMaterialImp::kBumpChannel) = map;
    EXPECT_EQ(materialImp(*material)->composeForLoad(material, 0, KtDb::kDwgAC1018),
              Tavo::eNotImplementedYet);
    KtGiMaterialMap bump;
    material->bump(bump);
    // The compatibility record failed, but the filed maps were still handed to the interface.
    // Otherwise the getter would answer 1.0 and the material would look as if the file had held no
    // map.
    EXPECT_EQ(bump.blendFactor(), 0.5) << "the maps read still answer";
    ASSERT_EQ(material->close(), Tavo::eOk);
    // Nothing stays open: the dictionary and the record open again for write.
    material = openMaterial(*db, L"Old", KtDb::kForWrite);
    ASSERT_NE(material, nullptr);
    KtDbDictionary *dictionary = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(material->extensionDictionary(), dictionary, KtDb::kForWrite),
              Tavo::eOk);
    EXPECT_EQ(dictionary->close(), Tavo::eOk);
    EXPECT_EQ(material->close(), Tavo::eOk);
}

// A load that stops at a malformed compatibility chain leaves the other records in place; a save
// then files them as they are and the drawing keeps them. Before, the save erased them and the
// drawing lost their data.
TEST_F(KtDbMaterialTest, RecordsALoadLeftAreFiledAsTheyAreAndStay)
{
    KtDbMaterial *material = addMaterial(*db, L"Left");
    ASSERT_NE(material, nullptr);
    KtDbXrecord *advanced = createXrecord(material, L"ADVMATERIAL");
    ASSERT_NE(advanced, nullptr);
    resbuf *chain = ktutBuildList(460, 0.25, 464, 7.5, RB_NONE);
    ASSERT_EQ(advanced->setFromRbChain(*chain, db.get()), Tavo::eOk);
    (void)ktutRelRb(chain);
    // Kept so that the loop can ask about this very object. Looking it up by name alone would not
    // tell it from a record that was erased and then created again.
    const KtDbObjectId advancedId = advanced->objectId();
    ASSERT_EQ(advanced->close(), Tavo::eOk);
    ASSERT_EQ(material->close(), Tavo::eOk);

    for (const auto &save : {std::make_pair("dwg-2004", KtDb::kDwgAC1018),
                             std::make_pair("dxf-2013", KtDb::kDwgAC1027)}) {
        SCOPED_TRACE(save.first);
        // The second letter tells the two kinds of file apart: "dwg" has a w there, "dxf" an x.
        const bool dwg = save.first[1] == 'w';
        const std::string path = m_dir + "/" + save.first + (dwg ? ".dwg" : ".dxf");
        const std::wstring wide = std::filesystem::path(path).wstring();
        ASSERT_EQ(dwg ? db->saveAs(wide.c_str(), false, save.second)
                      : db->dxfOut(wide.c_str(), 16, save.second),
                  Tavo::eOk);
        KtDbMaterial *kept = openMaterial(*db, L"Left");
        ASSERT_NE(kept, nullptr);
        const auto record = recordOf(kept, L"ADVMATERIAL");
        // The same groups in the same order after both saves, so the save neither merges the
        // record into one of its own nor drops it.
        EXPECT_EQ(record, (std::vector<std::pair<int, double>>{{460, 0.25}, {464, 7.5}}));
        EXPECT_FALSE(advancedId.isErased());
        EXPECT_EQ(kept->close(), Tavo::eOk);

        // The file carries the record, and its load reads it into the material.
        KtDbDatabase reloaded(false, true);
        if (dwg) {
            ASSERT_EQ(pvDwgReadAndClose(reloaded, path).read, Tavo::eOk);
        } else {
            ASSERT_EQ(reloaded.dxfIn(wide.c_str()), Tavo::eOk);
        }
        KtDbMaterial *back = openMaterial(reloaded, L"Left");
        ASSERT_NE(back, nullptr);
        // 7.5 was in group 464 of the record and not in the material, whose luminance in the first
        // drawing is still the default. It can come only from the record being filed and then read
        // by the load.
        EXPECT_EQ(back->luminance(), 7.5);
        EXPECT_EQ(back->close(), Tavo::eOk);
    }
}

// ---- Drawings -----------------------------------------------------------------------------------

TEST_F(KtDbMaterialTest, NewDrawingHasItsThreeDefaultMaterials)
{
    for (const wchar_t *name : {L"ByLayer", L"ByBlock", L"Global"}) {
        // The trace is a narrow stream, so the wide name is turned into printable text first.
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        KtDbMaterial *material = openMaterial(*db, name);
        ASSERT_NE(material, nullptr);
        EXPECT_STREQ(material->name(), name);
        EXPECT_EQ(static_cast<int>(material->channelFlags()), 127);
        EXPECT_EQ(material->shininess(), 0.5);
        EXPECT_EQ(material->close(), Tavo::eOk);
    }
    KtDbMaterial *byLayer = openMaterial(*db, L"ByLayer");
    ASSERT_NE(byLayer, nullptr);
    EXPECT_EQ(db->byLayerMaterial(), byLayer->objectId());
    EXPECT_EQ(db->cmaterial(), byLayer->objectId()) << "the current material";
    EXPECT_EQ(byLayer->close(), Tavo::eOk);
    // ByLayer is checked on its own above because it has to match two ids, its own and the current
    // material. These two each match one.
    for (const auto &[name, id] : {std::make_pair(L"ByBlock", db->byBlockMaterial()),
                                   std::make_pair(L"Global", db->globalMaterial())}) {
        KtDbMaterial *material = openMaterial(*db, name);
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->objectId(), id);
        EXPECT_EQ(material->close(), Tavo::eOk);
    }
}

TEST_F(KtDbMaterialTest, DrawingKeepsAMaterialWhoseTextureGroupsHaveNoTexture)
{
    // A texture value without the diffuse texture it belongs to: the material's own reading
    // stops there, yet the drawing keeps the material and every group after that value.
    KtDbMaterial *material = addMaterial(*db, L"Broken");
    ASSERT_NE(material, nullptr);
    (void)material->setShininess(0.25);
    // Shininess and opacity are given values other than their defaults, since default values are
    // not written. Groups 44 and 140 must be in the file for the checks at the end to have
    // something to find.
    KtGiMaterialMap map;
    material->setOpacity(0.5, map);
    ASSERT_EQ(material->close(), Tavo::eOk);
    const std::string written = m_dir + "/written.dxf";
    ASSERT_EQ(db->dxfOut(std::filesystem::path(written).wstring().c_str(), 16, KtDb::kDwgAC1027),
              Tavo::eOk);
    std::string text;
    {
        // Opened in binary so that line ends arrive as they were written. The search below depends
        // on the exact bytes, and the file is put together again from them.
        std::ifstream in(written, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The writer ends its lines as the platform's files do.
    const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    // Codes are padded to three characters in the file, so group 1 appears as two blanks and a 1.
    // The marker before it makes sure that the name found is that of the material record and not
    // the dictionary entry.
    const std::string line = "AcDbMaterial" + eol + "  1" + eol + "Broken" + eol;
    const std::size_t name = text.find(line);
    ASSERT_NE(name, std::string::npos);
    // The stray group goes directly behind the name, ahead of 44 and 140. A reader that stopped at
    // it would lose both values.
    text.insert(name + line.size(), "462" + eol + "1.0" + eol);
    const std::string broken = m_dir + "/broken.dxf";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // drawing reads the file.
    std::ofstream(broken, std::ios::binary) << text;

    KtDbDatabase drawing(false, true);
    ASSERT_EQ(drawing.dxfIn(std::filesystem::path(broken).wstring().c_str()), Tavo::eOk);
    KtDbDictionary *materials = nullptr;
    ASSERT_EQ(
            ktdbOpenObjectAs(KtDbSystemInternals::getImpDatabase(&drawing)->materialDictionaryId(),
                             materials, KtDb::kForRead),
            Tavo::eOk);
    // Fetched by hand and not with openMaterial, which closes an object of another class and
    // answers null. Here the class of the object is itself in question, and the message below
    // prints it when the cast fails.
    KtDbObject *object = nullptr;
    EXPECT_EQ(materials->getAt(L"Broken", object, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(materials->close(), Tavo::eOk);
    ASSERT_NE(object, nullptr);
    // Kept whole as a material: a placeholder would not go into a DWG file.
    KtDbMaterial *back = KtDbMaterial::cast(object);
    EXPECT_NE(back, nullptr) << object->isA()->name();
    if (back) {
        EXPECT_EQ(back->shininess(), 0.25);
        double opacity = 0.0;
        back->opacity(opacity, map);
        EXPECT_EQ(opacity, 0.5);
    }
    EXPECT_EQ(object->close(), Tavo::eOk);
    const std::string again = m_dir + "/again.dxf";
    ASSERT_EQ(drawing.dxfOut(std::filesystem::path(again).wstring().c_str(), 16, KtDb::kDwgAC1027),
              Tavo::eOk);
    std::ifstream in(again, std::ios::binary);
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = out.find(line);
    ASSERT_NE(at, std::string::npos);
    // Cuts out this one record, from its marker to the next group 0, which begins the following
    // object. Otherwise the values could be found in some other material.
    const std::string record = out.substr(at, out.find(eol + "  0" + eol, at) - at);
    // The surrounding line ends belong to the search: they make sure that a whole line with code
    // 44 and a whole line with its value are found, and not parts of longer numbers.
    EXPECT_NE(record.find(eol + " 44" + eol + "0.25" + eol), std::string::npos) << record;
    EXPECT_NE(record.find(eol + "140" + eol + "0.5" + eol), std::string::npos) << record;

    // And a DWG file holds it too.
    const std::string dwg = m_dir + "/again.dwg";
    ASSERT_EQ(drawing.saveAs(std::filesystem::path(dwg).wstring().c_str(), false, KtDb::kDwgAC1027),
              Tavo::eOk);
    KtDbDatabase reloaded(false, true);
    ASSERT_EQ(pvDwgReadAndClose(reloaded, dwg).read, Tavo::eOk);
    back = openMaterial(reloaded, L"Broken");
    ASSERT_NE(back, nullptr);
    double opacity = 0.0;
    back->opacity(opacity, map);
    EXPECT_EQ(opacity, 0.5);
    EXPECT_EQ(back->close(), Tavo::eOk);
}

TEST_F(KtDbMaterialTest, CorpusDrawingOf2000HasItsGoldenSand)
{
    // The corpus index names every file by its path below the corpus folder.
    std::string path;
    std::ifstream index(pvDbCorpusPath() + "/INDEX.tsv");
    const std::string wanted = "example_2000.dxf";
    // Stops at the first entry that ends with the wanted name, because path is then no longer
    // empty. The file name is the part before the first tab; a line without a tab is taken whole.
    for (std::string line; path.empty() && std::getline(index, line);) {
        const std::string file = line.substr(0, line.find('\t'));
        if (file.size() >= wanted.size()
            && file.compare(file.size() - wanted.size(), wanted.size(), wanted) == 0)
            path = pvDbCorpusPath() + "/" + file;
    }
    // Also covers a missing index: its stream gives no lines, so path stays empty. The test is
    // then skipped and not failed.
    if (path.empty() || !std::ifstream(path).good())
        GTEST_SKIP() << "no corpus";
    KtDbDatabase drawing(false, true);
    ASSERT_EQ(drawing.dxfIn(std::filesystem::path(path).wstring().c_str()), Tavo::eOk);
    for (const wchar_t *name : {L"ByBlock", L"ByLayer", L"Global"}) {
        KtDbMaterial *material = openMaterial(drawing, name);
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->close(), Tavo::eOk);
    }
    KtDbMaterial *sand = openMaterial(drawing, L"Golden Sand");
    ASSERT_NE(sand, nullptr);
    EXPECT_STREQ(sand->description(), L"Has a beige tint");
    KtGiMaterialColor color;
    KtGiMaterialMap map;
    sand->diffuse(color, map);
    EXPECT_EQ(color.method(), KtGiMaterialColor::kOverride);
    // The low three bytes are the colour, C4, AF and 8C, or 196, 175 and 140: a light beige that
    // fits the description. The top byte C2 is the method of a true colour.
    EXPECT_EQ(color.color().color(), 0xC2C4AF8Cu);
    // This is 0.9 held in single precision and written out in decimal; the 1.4 below looks the
    // same way. Comparing with 0.9 would fail, so the digits stand here in full.
    EXPECT_EQ(sand->shininess(), 0.899999976158142);
    double refractionIndex = 0.0;
    sand->refraction(refractionIndex, map);
    EXPECT_EQ(refractionIndex, 1.399999976158142);
    EXPECT_EQ(sand->close(), Tavo::eOk);
}

// Runs each stored input once through the driver and expects 0 from it. The trace names the seed,
// so a failure can be tied to its input.
TEST(PvDbMaterialFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("material");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbMaterial(seed.bytes.data(), seed.bytes.size()), 0);
    }
    // Without this check a seed list that came back empty would pass, since the loop would have
    // nothing to run.
    EXPECT_FALSE(seeds.empty());
}

} // namespace
