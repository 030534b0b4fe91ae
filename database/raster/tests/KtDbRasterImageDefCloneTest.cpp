// Image definitions: the audit of the class version, progress of work on large pictures and
// wblock cloning into a drawing that has a definition of the same name.

#include "KtDbAuditInfo.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbGlobals.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbIdMapping.h"
#include "KtDbImageAutoProgress.h"
#include "KtDbImpIdMapping.h"
#include "KtDbRasterImage.h"
#include "KtDbRasterImageDef.h"
#include "KtDbRasterImageDefImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "PvDbMemoryTestFiler.h"
#include "PvRasterTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class KtDbRasterImageDefCloneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvEntityStartRuntime();
        ASSERT_TRUE(m_temp.isValid());
    }

    std::wstring wide(const std::string &path) const { return pvUtf8ToWide(path.c_str()); }

    PvTempDir m_temp{"pvrasterdefclone"};
};

RasterImageDefImp *cloneDefImp(KtDbRasterImageDef *def)
{
    return static_cast<RasterImageDefImp *>(KtDbSystemInternals::getImpObject(def));
}

// Writes the definition's fields with its class version replaced.
class ClassVersionFiler : public PvDbMemoryTestFiler
{
public:
    Tavo::ErrorStatus writeInt32(int value) override
    {
        m_lastInt32 = tell();
        return PvDbMemoryTestFiler::writeInt32(value);
    }

    Tavo::ErrorStatus writeVector2d(const KtGeVector2d &value) override
    {
        // The class version is the last 32-bit value before the image size.
        if (m_versionAt < 0)
            m_versionAt = m_lastInt32;
        return PvDbMemoryTestFiler::writeVector2d(value);
    }

    void replaceVersion(int version)
    {
        ASSERT_GE(m_versionAt, 0);
        (void)seek(m_versionAt, 0);
        (void)PvDbMemoryTestFiler::writeInt32(version);
        rewindForRead();
    }

private:
    long long m_lastInt32 = -1;
    long long m_versionAt = -1;
};

// A picture that keeps the load-progress handler it is given.
class HandlerPicture : public PvFakeRasterPicture
{
public:
    HandlerPicture(int component, int *loads) : PvFakeRasterPicture(component, loads) {}

    ProgressHandler setLoadProgressHandler(ProgressHandler handler) override
    {
        const ProgressHandler previous = handler_;
        handler_ = handler;
        return previous;
    }

    ProgressHandler handler_ = nullptr;
};

class HandlerFactory : public PvFakeRasterFactory
{
public:
    HandlerFactory() : PvFakeRasterFactory(0) {}

    Fyil::Image *CreateImage(unsigned int) override
    {
        ++made;
        return new HandlerPicture(0, &loads);
    }
};

class RecordingMeter : public KtDbHostApplicationProgressMeter
{
public:
    void start(const wchar_t *caption) override
    {
        events.push_back(L"start " + std::wstring(caption ? caption : L""));
    }

    void stop() override { events.emplace_back(L"stop"); }

    void setLimit(int max) override { events.push_back(L"limit " + std::to_wstring(max)); }

    int setStatusBarProgressMeterPos(int pos) override
    {
        events.push_back(L"pos " + std::to_wstring(pos));
        return pos;
    }

    std::vector<std::wstring> events;
};

class ProgressHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }
};

unsigned int sentinelServicesHandler(int)
{
    return 7;
}

unsigned sentinelPictureHandler(int)
{
    return 7;
}

} // namespace

TEST_F(KtDbRasterImageDefCloneTest, AuditResetsAClassVersionAbove127)
{
    KtDbDatabase db(true, true);
    const KtDbObjectId id = pvRasterAddDefinition(db, L"pic", nullptr);

    struct Case
    {
        int version;
        bool fix;
        Tavo::ErrorStatus answer;
        int after;
        int errors;
    };

    for (const Case c :
         {Case{200, false, Tavo::eLeftErrorsUnfixed, 200, 1},
          Case{200, true, Tavo::eFixedAllErrors, 0, 1}, Case{127, true, Tavo::eOk, 127, 0}}) {
        SCOPED_TRACE(c.version);
        {
            PvRasterOpen<KtDbRasterImageDef> def(id, KtDb::kForWrite);
            ClassVersionFiler filer;
            ASSERT_EQ(def->dwgOutFields(&filer), Tavo::eOk);
            filer.replaceVersion(c.version);
            ASSERT_EQ(def->dwgInFields(&filer), Tavo::eOk);
            ASSERT_EQ(cloneDefImp(def.get())->classVersion(), c.version);
        }
        // Opened for read: the repair upgrades the definition itself.
        PvRasterOpen<KtDbRasterImageDef> def(id, KtDb::kForRead);
        KtDbAuditInfo info;
        info.setFixErrors(c.fix);
        EXPECT_EQ(def->audit(&info), c.answer);
        EXPECT_EQ(info.numErrors(), c.errors);
        EXPECT_EQ(cloneDefImp(def.get())->classVersion(), c.after);
        EXPECT_FALSE(def->isWriteEnabled());
    }
}

// Large pictures put the progress callback in place of both handlers for the life of the
// progress object; small ones only when asked.
TEST_F(KtDbRasterImageDefCloneTest, LargePicturesInstallTheProgressCallback)
{
    HandlerFactory factory;
    PvDbCommonRasterImageDef::bindFactories(&factory, &factory);
    KtDbImagingServicesImp *services = RasterImageDefImp::getImagingServices();
    const KtDbImagingServices::ProgressHandler before =
            services->setProgressHandler(&sentinelServicesHandler);
    KtDbDatabase db(true, true);
    for (const bool large : {true, false}) {
        SCOPED_TRACE(large);
        const std::string path = m_temp.path(large ? "large.png" : "small.png");
        pvRasterWritePng(path, large ? 1000 : 100, large ? 500 : 100);
        const KtDbObjectId id = pvRasterAddDefinition(db, large ? L"large" : L"small", nullptr);
        PvRasterOpen<KtDbRasterImageDef> def(id, KtDb::kForWrite);
        ASSERT_EQ(def->setActiveFileName(wide(path).c_str()), Tavo::eOk);
        RasterImageDefImp *imp = cloneDefImp(def.get());
        ASSERT_EQ(imp->loadFyilImage(), Tavo::eOk);
        auto *picture = static_cast<HandlerPicture *>(imp->picture());
        picture->handler_ = &sentinelPictureHandler;
        {
            KtDbImageAutoProgress progress(imp);
            EXPECT_EQ(progress.isActive(), large);
            if (!large)
                progress.save();
            EXPECT_NE(services->progressHandler(), &sentinelServicesHandler);
            EXPECT_EQ(picture->handler_, &KtDbImageAutoProgress::callbackBigRasterImageProgress);
            if (!large) {
                progress.restore();
                EXPECT_FALSE(progress.isActive());
                EXPECT_EQ(services->progressHandler(), &sentinelServicesHandler);
            }
        }
        EXPECT_EQ(services->progressHandler(), &sentinelServicesHandler);
        EXPECT_EQ(picture->handler_, &sentinelPictureHandler);
        EXPECT_EQ(imp->setProgressProc(nullptr), &sentinelPictureHandler);
        EXPECT_EQ(def->unload(), Tavo::eOk);
        EXPECT_EQ(imp->setProgressProc(&sentinelPictureHandler), nullptr);
    }
    (void)services->setProgressHandler(before);
    PvDbCommonRasterImageDef::bindFactories(nullptr, nullptr);
}

TEST_F(KtDbRasterImageDefCloneTest, TheProgressCallbackDrivesTheWorkingMeter)
{
    KtDbHostApplicationServices *previousHost = s_pServices;
    ProgressHost host;
    (void)ktdbSetHostApplicationServices(&host);
    KtDbGlobals globals;
    RecordingMeter meter;
    globals.setProgressMeter(&meter);
    host.setWorkingGlobals(&globals);
    const wchar_t *start = L"start 正在处理图像...";
    EXPECT_EQ(KtDbImageAutoProgress::callbackBigRasterImageProgress(-1), 0);
    for (const int p : {10, 5, 20, 0})
        EXPECT_EQ(KtDbImageAutoProgress::callbackBigRasterImageProgress(p), 0);
    const std::vector<std::wstring> expected = {L"limit 11", start, L"pos 95",
                                                L"limit 21", start, L"stop"};
    EXPECT_EQ(meter.events, expected);
    // The stop reset the counter: the next step starts the meter again.
    meter.events.clear();
    (void)KtDbImageAutoProgress::callbackBigRasterImageProgress(3);
    EXPECT_EQ(meter.events, (std::vector<std::wstring>{L"limit 4", start}));
    host.setWorkingGlobals(nullptr);
    // Without working globals or host the callback only counts.
    EXPECT_EQ(KtDbImageAutoProgress::callbackBigRasterImageProgress(50), 0);
    (void)ktdbSetHostApplicationServices(previousHost);
    EXPECT_EQ(KtDbImageAutoProgress::callbackBigRasterImageProgress(60), 0);
}

namespace {

// Two drawings with a definition named "pic" each; the source also has an image of it.
class RasterDefWblockTest : public KtDbRasterImageDefCloneTest
{
protected:
    void SetUp() override
    {
        KtDbRasterImageDefCloneTest::SetUp();
        source = std::make_unique<KtDbDatabase>(true, true);
        destination = std::make_unique<KtDbDatabase>(true, true);
        sourceDef = pvRasterAddDefinition(*source, L"pic", L"pic.png");
        destinationDef = pvRasterAddDefinition(*destination, L"pic", L"other.png");
        ASSERT_FALSE(sourceDef.isNull());
        ASSERT_FALSE(destinationDef.isNull());
        ASSERT_EQ(map.setDestDb(destination.get()), Tavo::eOk);
    }

    Tavo::ErrorStatus clone(KtRxObject *owner, KtDb::DeepCloneType context,
                            KtDb::DuplicateRecordCloning rule, KtDbObject *&made)
    {
        KtDbImpIdMapping *imp = KtDbSystemInternals::getImpIdMapping(&map);
        imp->setDeepCloneContext(context);
        imp->setDuplicateRecordCloning(rule);
        made = nullptr;
        PvRasterOpen<KtDbRasterImageDef> def(sourceDef, KtDb::kForRead);
        return def->wblockClone(owner, made, map, false);
    }

    int definitionsIn(KtDbDatabase &db)
    {
        PvRasterOpen<KtDbDictionary> dict(KtDbRasterImageDef::imageDictionary(&db), KtDb::kForRead);
        return dict.get() ? static_cast<int>(dict->numEntries()) : -1;
    }

    std::unique_ptr<KtDbDatabase> source;
    std::unique_ptr<KtDbDatabase> destination;
    KtDbObjectId sourceDef;
    KtDbObjectId destinationDef;
    KtDbIdMapping map;
};

} // namespace

TEST_F(RasterDefWblockTest, ADefinitionOfTheSameNameIsReusedWhenDuplicatesAreIgnored)
{
    for (const KtDb::DeepCloneType context : {KtDb::kDcWblkObjects, KtDb::kDcWblock}) {
        SCOPED_TRACE(context);
        KtDbObject *made = nullptr;
        EXPECT_EQ(clone(destination.get(), context, KtDb::kDrcIgnore, made), Tavo::eOk);
        EXPECT_EQ(made, nullptr);
        KtDbIdPair pair(sourceDef, KtDbObjectId(), false);
        ASSERT_TRUE(map.compute(pair));
        EXPECT_EQ(pair.value(), destinationDef);
        EXPECT_FALSE(pair.isCloned());
        EXPECT_FALSE(pair.isOwnerXlated());
        EXPECT_EQ(definitionsIn(*destination), 1);
        (void)map.del(sourceDef);
    }
}

TEST_F(RasterDefWblockTest, OwnersAndXrefContextsAreRefused)
{
    KtDbObject *made = nullptr;
    EXPECT_EQ(clone(nullptr, KtDb::kDcWblkObjects, KtDb::kDrcIgnore, made),
              Tavo::eInvalidOwnerObject);
    for (const KtDb::DeepCloneType context : {KtDb::kDcReserved3, KtDb::kDcReserved9}) {
        EXPECT_EQ(clone(destination.get(), context, KtDb::kDrcIgnore, made),
                  Tavo::eNotImplementedYet);
        EXPECT_EQ(made, nullptr);
    }
    // An owner that is an object but no dictionary cannot hold a definition.
    PvRasterOpen<KtDbBlockTableRecord> space(destination->currentSpaceId(), KtDb::kForRead);
    ASSERT_NE(space.get(), nullptr);
    EXPECT_EQ(clone(space.get(), KtDb::kDcWblkObjects, KtDb::kDrcIgnore, made),
              Tavo::eInvalidOwnerObject);
    EXPECT_EQ(definitionsIn(*destination), 1);
}

// Wblocking an image into a drawing that knows its definition's name points the copy at the
// destination's definition and adds none.
TEST_F(RasterDefWblockTest, AWblockedImageUsesTheDestinationDefinition)
{
    const KtDbObjectId image =
            pvRasterAddImage(*source, sourceDef, KtGeVector3d(10, 0, 0), KtGeVector3d(0, 10, 0));
    ASSERT_FALSE(image.isNull());
    KtArray<KtDbObjectId> ids;
    ids.append(image);
    KtDbIdMapping wblockMap;
    ASSERT_EQ(source->wblockCloneObjects(ids, destination->currentSpaceId(), wblockMap,
                                         KtDb::kDrcIgnore),
              Tavo::eOk);
    KtDbIdPair pair(image, KtDbObjectId(), false);
    ASSERT_TRUE(wblockMap.compute(pair));
    ASSERT_FALSE(pair.value().isNull());
    PvRasterOpen<KtDbRasterImage> copy(pair.value(), KtDb::kForRead);
    ASSERT_NE(copy.get(), nullptr);
    EXPECT_EQ(copy->imageDefId(), destinationDef);
    EXPECT_EQ(definitionsIn(*destination), 1);
}
