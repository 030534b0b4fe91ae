// The sky background and its sun, the camera entity, and the runtime classes that make SUN,
// SKYLIGHT_BACKGROUND and CAMERA records load as these classes.

#include "KtDbBackground.h"

#include "KtDbCamera.h"
#include "KtDbCameraImp.h"
#include "KtDbDictionary.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpBackground.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbSun.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewTable.h"
#include "KtDbViewTableRecord.h"
#include "KtGiBackgroundTraits.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvDbSunFuzzDriver.h"
#include "PvDbSunTestSupport.h"
#include "PvDbTestHost.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Checks the class descriptors against a table, one row per class. A nullptr in the dxfName or
// appName column means the class has no such name. The sky background's application name is
// different: it is the four-letter text "NULL", a real string that has to match letter for letter.
TEST(KtDbRenderClassesTest, SunSkyBackgroundAndCameraRegisterTheirRecords)
{
    // The cases array calls desc() while it is being initialised, so the runtime has to be started
    // before that point and not just before the loop.
    pvEntityStartRuntime();

    struct Case
    {
        KtRxClass *cls;
        const wchar_t *name;
        const wchar_t *parent;
        const wchar_t *dxfName;
        const wchar_t *appName;
        int proxyFlags;
    };

    const Case cases[] = {
            {KtDbSun::desc(), L"AcDbSun", L"AcDbObject", L"SUN", L"SCENEOE", 1024},
            {KtDbBackground::desc(), L"AcDbBackground", L"AcDbObject", nullptr, nullptr, 0},
            {KtDbSkyBackground::desc(), L"AcDbSkyBackground", L"AcDbBackground",
             L"SKYLIGHT_BACKGROUND", L"NULL", 0xFFF},
            {KtDbCamera::desc(), L"AcDbCamera", L"AcDbEntity", L"CAMERA", L"ACCAMERA", 0xC3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(saveLoadNarrow(c.name));
        ASSERT_NE(c.cls, nullptr);
        EXPECT_STREQ(c.cls->name(), c.name);
        ASSERT_NE(c.cls->myParent(), nullptr);
        EXPECT_STREQ(c.cls->myParent()->name(), c.parent);
        // A descriptor may answer a null pointer or an empty string for a name it lacks. Both are
        // folded to nullptr, because EXPECT_STREQ takes two null pointers as equal but a null and
        // an empty string as different.
        EXPECT_STREQ(c.cls->dxfName() && *c.cls->dxfName() ? c.cls->dxfName() : nullptr, c.dxfName);
        EXPECT_STREQ(c.cls->appName() && *c.cls->appName() ? c.cls->appName() : nullptr, c.appName);
        EXPECT_EQ(static_cast<int>(c.cls->proxyFlags()), c.proxyFlags);
        // A class with a DXF name builds its own objects.
        KtRxObject *made = c.dxfName ? c.cls->create() : nullptr;
        // AcDbBackground has no DXF name, so create() is not called for it and both sides are
        // false. For the other three rows a null result fails here, and the guard below keeps the
        // isA check from dereferencing it.
        EXPECT_EQ(made != nullptr, c.dxfName != nullptr);
        if (made) {
            EXPECT_EQ(made->isA(), c.cls);
        }
        // The created object was not added to a database, so the test still owns it and has to
        // delete it. For the row without an object this deletes a null pointer, which does
        // nothing.
        delete made;
    }
}

// The body is empty because the tests compare this function's address and need nothing from a call
// to it.
void cameraTestAppName(const KtRxClass *, wchar_t *&, int) {}

// The first half runs in this process, where the class is already registered. The second half
// removes the class from the dictionary, so it runs in the child process of EXPECT_EXIT and leaves
// the descriptors of the other tests alone. The child's verdict travels back as its exit code, 0
// when all conditions held and 1 otherwise, and std::_Exit ends it without running static
// destructors.
TEST(KtDbRenderClassesTest, TheCameraAlsoRegistersWithAnApplicationNameCallback)
{
    pvEntityStartRuntime();
    // Registered already: the class stands as it was.
    KtRxClass *registered = KtDbCamera::desc();
    ASSERT_NE(registered, nullptr);
    // A second registration has to return the existing descriptor and drop the callback it was
    // given, which the null callback pointer on the next line confirms.
    EXPECT_EQ(KtDbCamera::rxInit(&cameraTestAppName), registered);
    EXPECT_EQ(registered->appNameCallbackPtr(), nullptr);

    // Registered afresh (in a process of its own, whose class dictionary loses the class first):
    // the class keeps the callback and everything the plain registration gives.
    EXPECT_EXIT(
            {
                auto *classes = KtRxDictionary::cast(ktrxSysRegistry()->at(L"ClassDictionary"));
                (void)classes->remove(L"AcDbCamera");
                KtRxClass *cls = KtDbCamera::rxInit(&cameraTestAppName);
                const bool ok = cls && cls == KtDbCamera::desc()
                                && cls->appNameCallbackPtr() == &cameraTestAppName
                                && cls->proxyFlags() == 0xC3
                                && std::wcscmp(cls->dxfName(), L"CAMERA") == 0
                                && std::wcscmp(cls->appName(), L"ACCAMERA") == 0;
                std::_Exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
}

// Traits of a sky background: what it is handed would be counted here.
class SkyTraits : public KtGiSkyBackgroundTraits
{
public:
    void setSkyParameters(const KtGiSkyParameters &) override { ++handed; }

    // Leaves its argument untouched, since no test reads parameters back from these traits.
    void skyParameters(KtGiSkyParameters &) const override {}

    int handed = 0;
};

// Tests work on the db of the base fixture. addNamed puts a sun into that drawing so that it has
// an id and a handle, and readDxf feeds a hand-written record to an object that may itself stay
// outside the drawing.
class KtDbSkyBackgroundTest : public PvEntityDatabaseTest
{
protected:
    KtDbSkyBackgroundTest() : PvEntityDatabaseTest(true) {}

    // A new object of the named objects under key, closed; its id.
    template <class T> KtDbObjectId addNamed(const wchar_t *key, T *object)
    {
        // The checks here are EXPECT and not ASSERT, because the ASSERT macros of gtest leave the
        // function with a plain return, which a function that returns an id cannot do.
        KtDbDictionary *named = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        // After setAt the object lives in the drawing, so the caller passes one made with new and
        // does not delete it. The object and the dictionary are both closed before the id goes
        // back, which lets a test open the sun for write later on.
        EXPECT_EQ(named->setAt(key, object, id), Tavo::eOk);
        (void)object->close();
        (void)named->close();
        return id;
    }

    // Reads the one object of a DXF text OBJECTS section into object; the read's status.
    Tavo::ErrorStatus readDxf(const std::string &objectGroups, KtDbObject *object)
    {
        // The pieces are simply joined, so objectGroups has to consist of whole pairs of a code
        // line and a value line and end in a newline. A missing newline would shift the codes and
        // values of all that follows.
        const std::string text =
                "  0\nSECTION\n  2\nOBJECTS\n" + objectGroups + "  0\nENDSEC\n  0\nEOF\n";
        KtDbDxfInputStreamImp stream;
        stream.openBytes(text.data(), text.size());
        // A failure to set up the stream gets a status that none of the tests expects, so it
        // cannot pass for a result of the object's own reading.
        if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
            return Tavo::eInvalidDxfCode;
        KtDbDxfInFiler filer(&stream, nullptr, db.get());
        resbuf rb{};
        // Steps over the groups that open the section, here 0 SECTION and 2 OBJECTS, until the
        // group 0 that names the record. The string pointer is tested before the comparison
        // because wcscmp needs a valid one.
        while (filer.readResBuf(&rb) == Tavo::eOk) {
            if (rb.restype == 0 && rb.resval.rstring
                && std::wcscmp(rb.resval.rstring, L"SKYLIGHT_BACKGROUND") == 0) {
                // As the loader reads: each class's groups end at the next subclass marker.
                filer.haltAtClassBoundries(true);
                // Group 0 has been consumed by now, so the object's reading begins with the groups
                // after it, such as the handle in group 5.
                return object->dxfInFields(&filer);
            }
        }
        // Reached when the text holds no SKYLIGHT_BACKGROUND record. The status differs from eOk,
        // so a misspelt record fails the test that supplied it.
        return Tavo::eEndOfFile;
    }
};

// Makes three passes over the DWG fields: a plain round trip, a read that stops at the class
// version to look at its value, and a stream built by hand with a higher version.
TEST_F(KtDbSkyBackgroundTest, DwgKeepsTheSunAndANewerClassVersionIsAPlaceholder)
{
    const KtDbObjectId sunId = addNamed(L"TEST_SUN", new KtDbSun);
    KtDbSkyBackground sky;
    EXPECT_EQ(sky.drawableType(), KtGiDrawable::kSkyBackground);
    EXPECT_EQ(static_cast<int>(sky.drawableType()), 11);
    EXPECT_EQ(sky.drawable(), &sky);
    EXPECT_TRUE(sky.sunId().isNull());
    ASSERT_EQ(sky.setSunId(sunId), Tavo::eOk);

    PvDbMemoryTestFiler filer;
    ASSERT_EQ(sky.dwgOutFields(&filer), Tavo::eOk);
    // Writing and reading share one filer, so it has to go back to its start before the fields can
    // be read.
    filer.rewindForRead();
    KtDbSkyBackground read;
    ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
    EXPECT_EQ(read.sunId(), sunId);
    // The class version 1 follows the common fields.
    filer.rewindForRead();
    KtDbSkyBackground peek;
    // The qualified call bypasses the virtual override and reads just the common object fields.
    // That leaves the filer exactly at the sky background's own data, whose first value is the
    // version.
    ASSERT_EQ(KtDbSystemInternals::getImpObject(&peek)->KtDbImpObject::dwgInFields(&filer),
              Tavo::eOk);
    int version = 0;
    ASSERT_EQ(filer.readInt32(&version), Tavo::eOk);
    EXPECT_EQ(version, 1);

    PvDbMemoryTestFiler newer;
    // The same qualified call on the writing side puts out the common fields alone. The version 2
    // and the sun's id then follow by hand, in the order in which the class reads them.
    ASSERT_EQ(KtDbSystemInternals::getImpObject(&sky)->KtDbImpObject::dwgOutFields(&newer),
              Tavo::eOk);
    ASSERT_EQ(newer.writeInt32(2), Tavo::eOk);
    ASSERT_EQ(newer.writeHardPointerId(sunId), Tavo::eOk);
    newer.rewindForRead();
    KtDbSkyBackground later;
    // Version 2 is above the 1 the class writes, so reading answers eMakeMeProxy. The sun id stays
    // null although a valid one follows in the stream, so the version is judged before the id is
    // stored.
    EXPECT_EQ(later.dwgInFields(&newer), Tavo::eMakeMeProxy);
    EXPECT_TRUE(later.sunId().isNull());
}

// Reads four variants of the same record: a proper one, one without the subclass marker, one with
// a foreign group between marker and sun, and one whose sun has been erased. Two of the three odd
// ones still answer eOk, so the sun id has to be checked along with the status.
TEST_F(KtDbSkyBackgroundTest, DxfNeedsTheSunRightAfterTheMarkerAndDropsAnErasedOne)
{
    const KtDbObjectId sunId = addNamed(L"TEST_SUN", new KtDbSun);
    const std::string handle = saveLoadHandle(sunId);
    // Shared by the four records: the class name that readDxf looks for and a handle group, which
    // stands ahead of the subclass marker.
    const std::string head = "  0\nSKYLIGHT_BACKGROUND\n  5\n7A1\n";

    KtDbSkyBackground sky;
    EXPECT_EQ(readDxf(head + "100\nAcDbSkyBackground\n340\n" + handle + "\n", &sky), Tavo::eOk);
    EXPECT_EQ(sky.sunId(), sunId);

    KtDbSkyBackground noMarker;
    // Without the marker the object's own groups are not looked for, so the read succeeds and the
    // 340 that is present gets ignored.
    EXPECT_EQ(readDxf(head + "340\n" + handle + "\n", &noMarker), Tavo::eOk);
    EXPECT_TRUE(noMarker.sunId().isNull());

    KtDbSkyBackground wrongGroup;
    // Group 90 stands where 340 has to come first after the marker. The reader gives up there with
    // eBadDxfSequence and does not search on for the 340 behind it.
    EXPECT_EQ(readDxf(head + "100\nAcDbSkyBackground\n 90\n1\n340\n" + handle + "\n", &wrongGroup),
              Tavo::eBadDxfSequence);
    EXPECT_TRUE(wrongGroup.sunId().isNull());

    // The sun is erased after the earlier reads have used it. Its handle text stays the same, so
    // the last record differs from the first just in the state of the object it names.
    KtDbObject *sun = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(sun, sunId, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(sun->erase(), Tavo::eOk);
    (void)sun->close();
    KtDbSkyBackground orphan;
    EXPECT_EQ(readDxf(head + "100\nAcDbSkyBackground\n340\n" + handle + "\n", &orphan), Tavo::eOk);
    EXPECT_TRUE(orphan.sunId().isNull());
}

TEST_F(KtDbSkyBackgroundTest, CopyTakesTheSunAndTraitsGetNothing)
{
    const KtDbObjectId sunId = addNamed(L"TEST_SUN", new KtDbSun);
    KtDbSkyBackground source;
    ASSERT_EQ(source.setSunId(sunId), Tavo::eOk);
    KtDbSkyBackground copy;
    EXPECT_EQ(copy.copyFrom(&source), Tavo::eOk);
    EXPECT_EQ(copy.sunId(), sunId);
    // Anything but a sky background leaves the copy as it was.
    KtDbSun other;
    // A source of another class is answered with eOk as well, so the status does not tell whether
    // anything was copied. The unchanged sun id does.
    EXPECT_EQ(copy.copyFrom(&other), Tavo::eOk);
    EXPECT_EQ(copy.sunId(), sunId);

    pvEntityStartRuntime();
    SkyTraits traits;
    // The source has a valid sun at this point, and still the traits receive no parameters and the
    // returned flags are 0.
    EXPECT_EQ(source.setAttributes(&traits), 0u);
    EXPECT_EQ(traits.handed, 0);
    // The sun was looked at and closed again.
    KtDbObject *sun = nullptr;
    // An object that someone still holds open cannot be opened for write, so eOk here shows that
    // setAttributes left no open sun behind.
    ASSERT_EQ(ktdbOpenKtDbObject(sun, sunId, KtDb::kForWrite), Tavo::eOk);
    (void)sun->close();
}

class KtDbRenderSaveTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbRenderSaveTest() : PvDbSaveLoadDrawingTest(true) {}

    // Finds the object by handle, since an object id belongs to one database while the handle is
    // kept in the file. A non-null result is open for read and the caller has to close it. Null
    // covers an unknown handle, a failed open and an object of another class, and in that last
    // case the object is closed first.
    template <class T> T *openAs(KtDbDatabase &drawing, const KtDbHandle &handle)
    {
        KtDbObjectId id;
        KtDbObject *object = nullptr;
        if (drawing.getKtDbObjectId(id, false, handle) != Tavo::eOk
            || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            return nullptr;
        if (T *typed = T::cast(object))
            return typed;
        (void)object->close();
        return nullptr;
    }
};

TEST_F(KtDbRenderSaveTest, SkyBackgroundAndCameraComeBackFromEveryKindOfFile)
{
    KtDbDictionary *named = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForWrite), Tavo::eOk);
    auto *sun = new KtDbSun;
    KtDbObjectId sunId;
    // The sun enters the drawing first because the sky background needs its id before it is added
    // itself.
    ASSERT_EQ(named->setAt(L"TEST_SUN", sun, sunId), Tavo::eOk);
    (void)sun->close();
    auto *sky = new KtDbSkyBackground;
    ASSERT_EQ(sky->setSunId(sunId), Tavo::eOk);
    KtDbObjectId skyId;
    ASSERT_EQ(named->setAt(L"TEST_SKY", sky, skyId), Tavo::eOk);
    (void)sky->close();
    (void)named->close();

    KtDbBlockTableRecord *model = nullptr;
    {
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        (void)table->close();
    }
    auto *camera = new KtDbCamera;
    // The colour index is the mark by which the camera is recognised after loading, as it has to
    // come back as 3 from each form.
    ASSERT_EQ(camera->setColorIndex(3), Tavo::eOk);
    KtDbObjectId cameraId;
    ASSERT_EQ(model->appendKtDbEntity(cameraId, camera), Tavo::eOk);
    (void)camera->close();
    (void)model->close();

    struct Form
    {
        const char *name;
        bool dwg;
        KtDb::KtDbDwgVersion version;
    };

    for (const Form &form :
         {Form{"dwg2004", true, KtDb::kDwgAC1018}, Form{"dwg2013", true, KtDb::kDwgAC1027},
          Form{"dxf2010", false, KtDb::kDwgAC1024}}) {
        SCOPED_TRACE(form.name);
        const std::wstring path =
                tempPath(std::string("render_") + form.name, form.dwg ? ".dwg" : ".dxf");
        // Each pass loads into a new database, so what is found there can only have come from the
        // file just written.
        KtDbDatabase read(false, true);
        if (form.dwg) {
            ASSERT_EQ(db->saveAs(path.c_str(), false, form.version), Tavo::eOk);
            ASSERT_EQ(read.readDwgFile(path.c_str()), Tavo::eOk);
            std::remove(std::string(path.begin(), path.end()).c_str());
        } else {
            ASSERT_EQ(db->dxfOut(path.c_str(), 16, form.version), Tavo::eOk);
            ASSERT_EQ(loadAndRemove(read, path), Tavo::eOk);
        }
        // The cast inside openAs needs a real sky background. A record loaded as a placeholder of
        // another class would give null here.
        KtDbSkyBackground *readSky = openAs<KtDbSkyBackground>(read, skyId.handle());
        ASSERT_NE(readSky, nullptr);
        // Handles are compared because the two ids belong to different databases and would not
        // match.
        EXPECT_EQ(readSky->sunId().handle(), sunId.handle());
        (void)readSky->close();
        KtDbSun *readSun = openAs<KtDbSun>(read, sunId.handle());
        ASSERT_NE(readSun, nullptr);
        (void)readSun->close();
        KtDbCamera *readCamera = openAs<KtDbCamera>(read, cameraId.handle());
        ASSERT_NE(readCamera, nullptr);
        EXPECT_EQ(readCamera->colorIndex(), 3);
        (void)readCamera->close();
    }
}

// Compares the camera's output with that of the entity base class, reached by qualified calls that
// bypass the camera's overrides. Equal DXF groups and equal DWG bytes mean that the camera adds no
// marker, version or view reference of its own.
TEST_F(KtDbRenderSaveTest, CameraFilesOnlyItsEntityData)
{
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
    (void)table->close();
    auto *inDrawing = new KtDbCamera;
    ASSERT_EQ(model->appendKtDbEntity(inDrawing), Tavo::eOk);
    (void)model->close();
    KtDbCamera &camera = *inDrawing;
    ASSERT_EQ(camera.setColorIndex(5), Tavo::eOk);
    PvSunDxfGroups out;
    ASSERT_EQ(camera.dxfOutFields(&out), Tavo::eOk);
    PvSunDxfGroups entityOnly;
    ASSERT_EQ(static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(&camera))
                      ->KtDbEntityImp::dxfOutFields(&entityOnly),
              Tavo::eOk);
    EXPECT_EQ(out.groups, entityOnly.groups);
    const std::vector<std::string> markers = out.valuesOf(100);
    ASSERT_FALSE(markers.empty());
    // The last subclass marker is the entity's, so no AcDbCamera marker follows it.
    EXPECT_EQ(markers.back(), "AcDbEntity");

    PvDbMemoryTestFiler filer;
    ASSERT_EQ(camera.dwgOutFields(&filer), Tavo::eOk);
    PvDbMemoryTestFiler base;
    ASSERT_EQ(static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(&camera))
                      ->KtDbEntityImp::dwgOutFields(&base),
              Tavo::eOk);
    EXPECT_EQ(filer.bytes(), base.bytes());
    filer.rewindForRead();
    KtDbCamera read;
    ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
    EXPECT_EQ(read.colorIndex(), 5);
    (void)camera.close();
}

class ListedText : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        // Takes exactly length characters, so the text does not have to end in a terminator.
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

// Lists the same camera twice, first without a view and then with one. The nine labels must be
// missing the first time and present the second, which ties them to the view and not to the
// camera.
TEST_F(KtDbRenderSaveTest, CameraListsTheViewItStandsFor)
{
    const wchar_t *const viewLabels[] = {L"Camera Location:",
                                         L"Target Location:",
                                         L"Lens length:",
                                         L"Camera name:",
                                         L"Plot:",
                                         L"?????",
                                         L"Clipping",
                                         L"Front clip plane:",
                                         L"Back clip plane:"};
    KtDbCamera camera;
    ListedText host;
    // The host is a local object, so the former services are kept and put back before the test
    // ends. Otherwise the global pointer would outlive what it points to.
    KtDbHostApplicationServices *former = s_pServices;
    (void)ktdbSetHostApplicationServices(&host);
    camera.list();
    EXPECT_NE(host.shown.find(L"CAMERA"), std::wstring::npos);
    for (const wchar_t *label : viewLabels)
        EXPECT_EQ(host.shown.find(label), std::wstring::npos) << saveLoadNarrow(label);

    KtDbViewTable *views = nullptr;
    ASSERT_EQ(db->getViewTable(views, KtDb::kForWrite), Tavo::eOk);
    auto *view = new KtDbViewTableRecord;
    ASSERT_EQ(view->setName(L"Garden"), Tavo::eOk);
    view->setTarget(KtGePoint3d(1, 2, 3));
    view->setViewDirection(KtGeVector3d(0, 0, 10));
    view->setBackClipEnabled(true);
    KtDbObjectId viewId;
    ASSERT_EQ(views->add(viewId, view), Tavo::eOk);
    (void)view->close();
    (void)views->close();
    // The view id is set on the implementation object. The camera itself stays outside the
    // drawing, and the id alone leads the listing to the view.
    static_cast<KtDbCameraImp *>(KtDbSystemInternals::getImpObject(&camera))->setViewId(viewId);
    // Drops the first listing, so the checks below are judged on the second one alone.
    host.shown.clear();
    camera.list();
    (void)ktdbSetHostApplicationServices(former);
    for (const wchar_t *label : viewLabels)
        EXPECT_NE(host.shown.find(label), std::wstring::npos) << saveLoadNarrow(label);
    EXPECT_NE(host.shown.find(L"Garden"), std::wstring::npos);
    EXPECT_NE(host.shown.find(L"On"), std::wstring::npos);
    // The view stays closed for others.
    KtDbObject *reopened = nullptr;
    // Opening for write would fail if list() had left the view open.
    ASSERT_EQ(ktdbOpenKtDbObject(reopened, viewId, KtDb::kForWrite), Tavo::eOk);
    (void)reopened->close();
}

// The seeds of the fuzz harness replay without a crash, as do empty and one-byte inputs.
TEST(PvDbSunFuzzTest, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("sun");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbSun(seed.bytes.data(), seed.bytes.size()), 0);
    }
    // The loop passes without running when no seeds are found. This lower bound makes an empty or
    // shrunken seed set fail.
    EXPECT_GE(seeds.size(), 6u);
    EXPECT_EQ(pvFuzzDbSun(nullptr, 0), 0);
    // Tries the 32 one-byte inputs from 0 to 31, in which there is nothing behind the first byte.
    for (std::uint8_t form = 0; form < 32; ++form)
        EXPECT_EQ(pvFuzzDbSun(&form, 1), 0);
}

} // namespace
