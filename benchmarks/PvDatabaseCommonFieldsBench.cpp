// The common fields of an object (owner, two persistent reactors, extension dictionary) written
// and read back through the in-memory filer, a million times per run, against copying the same
// bytes out and back with memcpy.
#include "KtDbDatabase.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbSystemInternals.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

// Times a full write and read of one object's common fields against a bare copy of equal length.
// Each benchmark builds its own scene outside the timed loop: a database, a filled source object
// and an empty target. The filer benchmark sends the source's fields into the memory buffer and
// reads them into the target. The memcpy benchmark runs the filer once, just to learn the bytes
// and their number.
constexpr int kCommonFieldsRounds = 1000000;

struct CommonFieldsBenchServices : KtDbImpDatabaseServices
{
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }
};

class CommonFieldsBenchFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    int filerType() const override { return KtDb::kFileFiler; }
};

// A database with one object carrying every common field and one to read them into.
struct CommonFieldsScene
{
    CommonFieldsScene()
    {
        // The services go in before the database exists, and the previous ones are kept for the
        // destructor to put back.
        former = KtDbImpObject::setDatabaseServices(&services);
        db = new KtDbDatabase(false, true);
        KtDbObjectId ids[4];
        // The four extra objects exist to supply ids: ids[0] becomes the owner, ids[1] and ids[2]
        // the reactors, ids[3] the extension dictionary. They are closed at once, while source and
        // target stay open until the destructor.
        for (KtDbObjectId &id : ids) {
            auto *other = new KtDbObject;
            (void)db->addKtDbObject(id, other);
            (void)other->close();
        }
        (void)db->addKtDbObject(source);
        (void)db->addKtDbObject(target);
        source->setOwnerId(ids[0]);
        source->addPersistentReactor(ids[1]);
        source->addPersistentReactor(ids[2]);
        KtDbSystemInternals::getImpObject(source)->setXDictionaryId(ids[3]);
    }

    ~CommonFieldsScene()
    {
        (void)source->close();
        (void)target->close();
        // The database goes while this scene's services are still installed; they are a member and
        // die after this body, so the former ones must be back by then.
        delete db;
        KtDbImpObject::setDatabaseServices(former);
    }

    CommonFieldsBenchServices services;
    KtDbObjectDatabaseServices *former = nullptr;
    KtDbDatabase *db = nullptr;
    KtDbObject *source = new KtDbObject;
    KtDbObject *target = new KtDbObject;
};

void BM_CommonFieldsThroughMemoryFiler(benchmark::State &state)
{
    CommonFieldsScene scene;
    CommonFieldsBenchFiler filer;
    for (auto _ : state) {
        for (int i = 0; i < kCommonFieldsRounds; ++i) {
            // Back to the start before each write, so the rounds reuse one block.
            filer.buffer().rewind();
            (void)scene.source->dwgOutFields(&filer);
            (void)filer.buffer().setPosition(0);
            (void)scene.target->dwgInFields(&filer);
        }
        benchmark::DoNotOptimize(scene.target->ownerId());
    }
    state.SetItemsProcessed(state.iterations() * kCommonFieldsRounds);
}

void BM_CommonFieldsMemcpy(benchmark::State &state)
{
    // The bytes the filer writes for these fields, copied out and back.
    CommonFieldsScene scene;
    CommonFieldsBenchFiler filer;
    (void)scene.source->dwgOutFields(&filer);
    const std::size_t size = static_cast<std::size_t>(filer.buffer().length());
    std::vector<unsigned char> object(filer.buffer().data(), filer.buffer().data() + size);
    std::vector<unsigned char> block(size);
    for (auto _ : state) {
        for (int i = 0; i < kCommonFieldsRounds; ++i) {
            std::memcpy(block.data(), object.data(), size);
            // Makes the compiler assume memory was read and changed, so it cannot drop or merge
            // the copies.
            benchmark::ClobberMemory();
            std::memcpy(object.data(), block.data(), size);
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(object.data());
    }
    state.SetItemsProcessed(state.iterations() * kCommonFieldsRounds);
    state.counters["bytes"] = static_cast<double>(size);
}

} // namespace

BENCHMARK(BM_CommonFieldsThroughMemoryFiler)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommonFieldsMemcpy)->Unit(benchmark::kMillisecond);
