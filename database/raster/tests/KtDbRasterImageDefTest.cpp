// Image definitions: sizes without a file, the search for the file, loading through the image
// libraries, the shared file descriptor, audit, the image dictionary and the raster variables.

#include "KtDbRasterImageDef.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabaseReactor.h"
#include "KtDbObjectReactor.h"
#include "KtDbRasterImage.h"
#include "KtDbRasterImageDefImp.h"
#include "KtDbRasterVariables.h"
#include "KtDbSystemInternals.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvException.h"
#include "PvRasterTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace {

class KtDbRasterImageDefTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvEntityStartRuntime();
        ASSERT_TRUE(m_temp.isValid());
    }

    std::wstring wide(const std::string &path) const { return pvUtf8ToWide(path.c_str()); }

    /// A drawing read from the temporary folder, so that it has a folder to search.
    std::unique_ptr<KtDbDatabase> drawingInFolder()
    {
        const std::string path = m_temp.path("drawing.dxf");
        {
            KtDbDatabase fresh(true, true);
            EXPECT_EQ(fresh.dxfOut(wide(path).c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
        }
        auto db = std::make_unique<KtDbDatabase>(false, true);
        EXPECT_EQ(db->dxfIn(wide(path).c_str()), Tavo::eOk);
        return db;
    }

    PvTempDir m_temp{"pvrasterdef"};
};

void rasterDefTestAppName(const KtRxClass *, wchar_t *&, int) {}

RasterImageDefImp *defImp(KtDbRasterImageDef *def)
{
    return static_cast<RasterImageDefImp *>(KtDbSystemInternals::getImpObject(def));
}

} // namespace

TEST_F(KtDbRasterImageDefTest, WithoutAFileTheDefaultsAnswer)
{
    KtDbRasterImageDef def;
    EXPECT_TRUE(def.size().isEqualTo(KtGeVector2d(1024, 768)));
    EXPECT_EQ(def.colorDepth(), 32);
    EXPECT_EQ(def.organization(), 3);
    EXPECT_FALSE(def.isLoaded());
    EXPECT_TRUE(def.resolutionMMPerPixel().isEqualTo(KtGeVector2d(0.26, 0.26)));
    EXPECT_EQ(def.embed(), Tavo::eNotImplementedYet);
    EXPECT_EQ(KtDbRasterImageDef::suggestName(nullptr, L"a.png", nullptr),
              Tavo::eNotImplementedYet);
    EXPECT_THROW(RasterImageDefImp::millimeterPerUnut(0), PvErrorStatus);
    EXPECT_DOUBLE_EQ(RasterImageDefImp::millimeterPerUnut(21), 1.0);
    EXPECT_DOUBLE_EQ(RasterImageDefImp::millimeterPerUnut(5), 25.4);
}

// The definition, its reactor and the image also register with an application-name callback.
TEST_F(KtDbRasterImageDefTest, RegistrationWithAnApplicationNameCallback)
{
    const struct
    {
        const wchar_t *name;
        KtRxClass *(*desc)();
        KtRxClass *(*rxInit)(AppNameChangeFuncPtr);
        const wchar_t *dxfName;
        const wchar_t *appName;
        int proxyFlags;
    } cases[] = {
            {L"AcDbRasterImageDef", [] { return KtDbRasterImageDef::desc(); },
             [](AppNameChangeFuncPtr cb) { return KtDbRasterImageDef::rxInit(cb); }, L"IMAGEDEF",
             L"ISM", 0},
            {L"AcDbRasterImageDefReactor", [] { return KtDbRasterImageDefReactor::desc(); },
             [](AppNameChangeFuncPtr cb) { return KtDbRasterImageDefReactor::rxInit(cb); },
             L"IMAGEDEF_REACTOR", L"PV_T(\"\")", 1},
            {L"AcDbRasterImage", [] { return KtDbRasterImage::desc(); },
             [](AppNameChangeFuncPtr cb) { return KtDbRasterImage::rxInit(cb); }, L"IMAGE", L"ISM",
             2175},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(pvWideToUtf8(c.name));
        // Registered already: the class stands as it was.
        KtRxClass *registered = c.desc();
        ASSERT_NE(registered, nullptr);
        EXPECT_EQ(c.rxInit(&rasterDefTestAppName), registered);
        EXPECT_EQ(registered->appNameCallbackPtr(), nullptr);

        // Registered afresh (in a process of its own, whose class dictionary loses the class
        // first): the class keeps the callback and everything the plain registration gives.
        EXPECT_EXIT(
                {
                    auto *classes = KtRxDictionary::cast(ktrxSysRegistry()->at(L"ClassDictionary"));
                    (void)classes->remove(c.name);
                    KtRxClass *cls = c.rxInit(&rasterDefTestAppName);
                    const bool ok = cls && cls == c.desc()
                                    && cls->appNameCallbackPtr() == &rasterDefTestAppName
                                    && cls->proxyFlags() == c.proxyFlags
                                    && std::wcscmp(cls->dxfName(), c.dxfName) == 0
                                    && std::wcscmp(cls->appName(), c.appName) == 0;
                    std::_Exit(ok ? 0 : 1);
                },
                ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(KtDbRasterImageDefTest, TheImageDictionaryIsMadeOnce)
{
    KtDbDatabase db(true, true);
    EXPECT_TRUE(KtDbRasterImageDef::imageDictionary(nullptr).isNull());
    EXPECT_TRUE(KtDbRasterImageDef::imageDictionary(&db).isNull());
    KtDbObjectId first, second;
    KtDbObjectId none;
    EXPECT_EQ(KtDbRasterImageDef::createImageDictionary(nullptr, none), Tavo::eNoDatabase);
    EXPECT_EQ(KtDbRasterImageDef::createImageDictionary(&db, first), Tavo::eOk);
    EXPECT_EQ(KtDbRasterImageDef::createImageDictionary(&db, second), Tavo::eOk);
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(first, second);
    EXPECT_EQ(KtDbRasterImageDef::imageDictionary(&db), first);
}

// The search tries the source relative to the drawing's folder first, Windows separators and
// letter case as a drawing of another system writes them, then the bare name in that folder.
TEST_F(KtDbRasterImageDefTest, TheSearchFindsTheFileBesideTheDrawing)
{
    std::filesystem::create_directories(m_temp.path("sub"));
    pvRasterWritePng(m_temp.path("sub/Pic.png"), 4, 3);
    pvRasterWritePng(m_temp.path("Pic.png"), 4, 3);
    pvRasterWritePng(m_temp.path("other.png"), 4, 3);
    std::unique_ptr<KtDbDatabase> drawing = drawingInFolder();
    KtDbDatabase &db = *drawing;

    struct Case
    {
        const char *name;
        const wchar_t *source;
        std::string found;
    };

    const Case cases[] = {
            {"sub-folder first", L".\\SUB\\pic.PNG", m_temp.path("sub/Pic.png")},
            {"bare name in the folder", L"C:\\elsewhere\\other.png", m_temp.path("other.png")},
            {"missing everywhere", L"nowhere\\missing.png", ""},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const KtDbObjectId id = pvRasterAddDefinition(db, L"n", nullptr);
        PvRasterOpen<KtDbRasterImageDef> def(id, KtDb::kForWrite);
        EXPECT_EQ(def->setSourceFileName(test.source), Tavo::eOk);
        const wchar_t *active = def->searchForActivePath();
        if (test.found.empty()) {
            EXPECT_EQ(active, nullptr);
            EXPECT_EQ(std::wstring(def->activeFileName()), L"");
        } else {
            ASSERT_NE(active, nullptr);
            EXPECT_EQ(std::filesystem::canonical(pvWideToUtf8(active)),
                      std::filesystem::canonical(test.found));
        }
        (void)def->erase(true);
    }
}

// A drawing may name a FIFO or a device: reading one would block, so only regular files open.
TEST_F(KtDbRasterImageDefTest, OnlyRegularFilesAreOpened)
{
    PvFakeRasterLibraries libraries;
    const std::string fifo = m_temp.path("pipe.png");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::unique_ptr<KtDbDatabase> drawing = drawingInFolder();
    KtDbDatabase &db = *drawing;
    const KtDbObjectId id = pvRasterAddDefinition(db, L"pipe", wide(fifo).c_str());
    PvRasterOpen<KtDbRasterImageDef> def(id, KtDb::kForWrite);
    EXPECT_EQ(def->searchForActivePath(), nullptr);
    EXPECT_EQ(def->setActiveFileName(wide(fifo).c_str()), Tavo::eFileAccessErr);
    EXPECT_EQ(def->load(), Tavo::eFileAccessErr);
    EXPECT_EQ(libraries.loads(), 0);
}

// The load path through the image libraries: the file opens, its picture loads and reports its
// size; without the libraries the picture fails with eLoadFailed.
TEST_F(KtDbRasterImageDefTest, APictureLoadsThroughTheImageLibraries)
{
    pvRasterWritePng(m_temp.path("image2.png"), 1000, 700);
    std::unique_ptr<KtDbDatabase> drawing = drawingInFolder();
    KtDbDatabase &db = *drawing;
    {
        PvFakeRasterLibraries libraries;
        const KtDbObjectId id = pvRasterAddDefinition(db, L"image2", L".\\image2.png");
        PvRasterOpen<KtDbRasterImageDef> def(id, KtDb::kForWrite);
        ASSERT_NE(def->searchForActivePath(), nullptr);
        EXPECT_EQ(def->load(), Tavo::eOk);
        EXPECT_TRUE(def->isLoaded());
        EXPECT_TRUE(def->size().isEqualTo(KtGeVector2d(1000, 700)));
        EXPECT_EQ(std::wstring(def->fileType()), L"PNG");
        EXPECT_EQ(defImp(def.get())->loadFyilImage(), Tavo::eOk);
        ASSERT_NE(defImp(def.get())->picture(), nullptr);
        EXPECT_EQ(defImp(def.get())->picture()->width(), 1000);
        Fyil::Image *copy = def->imageCopy(true);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->height(), 700);
        PvDbCommonRasterImageDef::freeFastImage(copy);
        EXPECT_EQ(def->unload(), Tavo::eOk);
        EXPECT_FALSE(def->isLoaded());
    }
    const KtDbObjectId id = pvRasterAddDefinition(db, L"unbound", L"image2.png");
    PvRasterOpen<KtDbRasterImageDef> def(id, KtDb::kForWrite);
    ASSERT_NE(def->searchForActivePath(), nullptr);
    EXPECT_EQ(defImp(def.get())->loadFyilImage(), Tavo::eLoadFailed);
    EXPECT_EQ(defImp(def.get())->picture(), nullptr);
}

namespace {

/// Counts what an object tells its reactors about being changed.
struct PvRasterDefChangeCounter : public KtDbObjectReactor
{
    void openedForModify(const KtDbObject *) override { ++opens; }

    void modified(const KtDbObject *) override { ++changes; }

    int opens = 0;
    int changes = 0;
};

/// Counts the objects a drawing hears of as opened for change and as closed after a write.
struct PvRasterDrawingChangeCounter : public KtDbDatabaseReactor
{
    void objectOpenedForModify(const KtDbDatabase *, const KtDbObject *) override { ++opens; }

    void objectModified(const KtDbDatabase *, const KtDbObject *) override { ++closedAfterWrite; }

    int opens = 0;
    int closedAfterWrite = 0;
};

} // namespace

// Loading the picture of a definition open for read takes it to write and back for the loader's
// own formats: it stays open for read, as many times as before, and no change is recorded; the
// drawing hears of one write-close of the definition, as after any write open, and of none when
// another reader keeps the definition from being upgraded.
TEST_F(KtDbRasterImageDefTest, LoadingAPictureLeavesAReaderOpenAndUnchanged)
{
    PvFakeRasterLibraries libraries;
    KtDbDatabase db(true, true);
    for (const char *file : {"photo.bmp", "photo.png"}) {
        SCOPED_TRACE(file);
        const bool loaderFormat = std::string(file).find(".bmp") != std::string::npos;
        pvRasterWritePng(m_temp.path(file), 16, 12);
        const KtDbObjectId id = pvRasterAddDefinition(db, wide(file).c_str(), nullptr);
        {
            PvRasterOpen<KtDbRasterImageDef> def(id, KtDb::kForWrite);
            ASSERT_EQ(def->setActiveFileName(wide(m_temp.path(file)).c_str()), Tavo::eOk);
        }
        for (int readers : {1, 2}) {
            SCOPED_TRACE(readers);
            PvRasterOpen<KtDbRasterImageDef> def(id, KtDb::kForRead);
            std::unique_ptr<PvRasterOpen<KtDbRasterImageDef>> second;
            if (readers == 2)
                second = std::make_unique<PvRasterOpen<KtDbRasterImageDef>>(id, KtDb::kForRead);
            PvRasterDefChangeCounter counter;
            def->addReactor(&counter);
            PvRasterDrawingChangeCounter drawing;
            db.addReactor(&drawing);
            ASSERT_EQ(defImp(def.get())->loadFyilImage(), Tavo::eOk);
            db.removeReactor(&drawing);
            EXPECT_EQ(drawing.opens, 0);
            EXPECT_EQ(drawing.closedAfterWrite, loaderFormat && readers == 1 ? 1 : 0);
            ASSERT_NE(defImp(def.get())->picture(), nullptr);
            EXPECT_EQ(defImp(def.get())->picture()->width(), 16);
            EXPECT_TRUE(def->isReadEnabled());
            EXPECT_FALSE(def->isWriteEnabled());
            EXPECT_EQ(counter.opens, 0);
            EXPECT_EQ(counter.changes, 0);
            EXPECT_FALSE(def->isModified());
            def->removeReactor(&counter);
            second.reset();
            EXPECT_TRUE(def->isReadEnabled());
            EXPECT_EQ(def->unload(), Tavo::eOk);
        }
    }
}

// A copy of the file descriptor shares the header picture, which goes once, with the last
// descriptor that holds it.
TEST_F(KtDbRasterImageDefTest, ACopiedDescriptorSharesItsHeaderPictureSafely)
{
    PvFakeRasterLibraries libraries;
    pvRasterWritePng(m_temp.path("a.png"), 8, 8);
    KtDbDatabase db(true, true);
    const KtDbObjectId id = pvRasterAddDefinition(db, L"a", nullptr);
    PvRasterOpen<KtDbRasterImageDef> def(id, KtDb::kForWrite);
    ASSERT_EQ(def->setActiveFileName(wide(m_temp.path("a.png")).c_str()), Tavo::eOk);
    Fyil::FileReadDescriptor *copy = def->fileDescCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->headerImage(), defImp(def.get())->descriptor()->headerImage());
    EXPECT_EQ(copy->headerShareCount(), 2);
    delete copy;
    EXPECT_EQ(libraries.common.freed, 0);
    EXPECT_TRUE(def->size().isEqualTo(KtGeVector2d(8, 8)));
    EXPECT_EQ(def->unload(), Tavo::eOk);
    EXPECT_EQ(libraries.common.freed, libraries.common.made);
}

TEST_F(KtDbRasterImageDefTest, RasterVariablesAreMadeWithTheUnitOfInsunits)
{
    struct Case
    {
        int insunits;
        int userScale;
    };

    for (const Case test :
         {Case{1, 5}, Case{2, 6}, Case{4, 1}, Case{10, 7}, Case{14, 14}, Case{0, 0}, Case{21, 0}}) {
        SCOPED_TRACE(test.insunits);
        KtDbDatabase db(true, true);
        ASSERT_EQ(db.setInsunits(static_cast<KtDb::UnitsValue>(test.insunits)), Tavo::eOk);
        KtDbRasterVariables *vars = KtDbRasterVariables::openRasterVariables(KtDb::kForRead, &db);
        ASSERT_NE(vars, nullptr);
        EXPECT_EQ(vars->userScale(), test.userScale);
        EXPECT_EQ(vars->imageFrame(), 1);
        EXPECT_EQ(vars->imageQuality(), 1);
        (void)vars->close();
        vars = KtDbRasterVariables::openRasterVariables(KtDb::kForWrite, &db);
        ASSERT_NE(vars, nullptr);
        EXPECT_EQ(vars->setImageQuality(static_cast<KtDbRasterVariables::ImageQuality>(2)),
                  Tavo::eInvalidInput);
        EXPECT_EQ(vars->imageQuality(), 1);
        EXPECT_EQ(vars->setImageFrame(static_cast<KtDbRasterVariables::FrameSettings>(7)),
                  Tavo::eOk);
        EXPECT_EQ(vars->imageFrame(), 7);
        (void)vars->close();
    }
}
