// DXF load and save of a drawing with 1,000 visual styles and 1,000 materials, renamed copies of
// those of the corpus's example_2013.dxf (of a new drawing's own defaults when the corpus is
// absent), against the bare pass of the DXF reader's group stream over the same bytes, which
// decodes every group and makes no object. Read the ratios from medians of repeated runs
// (--benchmark_repetitions=5).
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbMaterial.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbVisualStyle.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDxfBenchDrawing.h"
#include "PvDxfLoadBenchLoop.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The target size of each dictionary, counting the entries it already has. A dictionary that
// starts with 25 entries gets 975 copies.
constexpr int kRenderBenchCount = 1000;

void renderBenchStart()
{
    // The module global already exists when something else in the process has started the runtime,
    // and then the start is skipped.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    (void)KtDbDatabase::rxInit();
    // Comes after the class registrations above, because the hierarchy is built from the classes
    // registered so far.
    ktrxBuildClassHierarchy();
}

std::wstring renderBenchPath(const char *tag)
{
    // The process id keeps two runs at the same time from sharing a file, and the tag keeps the
    // load and save files of one run apart.
    return (std::filesystem::temp_directory_path()
            / (std::string("pv-render-bench-") + tag + "-" + std::to_string(::getpid()) + ".dxf"))
            .wstring();
}

/// The ids of a dictionary's entries, in key order.
std::vector<KtDbObjectId> renderBenchEntries(KtDbDictionary *dict)
{
    // The ids are gathered into a list of their own, so a caller can add entries to the dictionary
    // afterwards with no iterator open on it.
    std::vector<KtDbObjectId> ids;
    KtDbDictionaryIterator *it = dict->newIterator();
    for (; it && !it->done(); it->next())
        ids.push_back(it->objectId());
    delete it;
    return ids;
}

// Makes a new style that is in no database yet. The caller owns it until a dictionary takes it.
KtDbVisualStyle *renderBenchCopyStyle(const KtDbVisualStyle &source)
{
    auto *copy = new KtDbVisualStyle;
    (void)copy->setType(source.type());
    (void)copy->setFaceStyle(source.faceStyle());
    (void)copy->setEdgeStyle(source.edgeStyle());
    (void)copy->setDisplayStyle(source.displayStyle());
    // Each trait is copied with its operation as well as its value. The loop runs after the
    // setters above, so where both touch the same property the trait of the source is what stays.
    for (int p = 0; p < KtGiVisualStyleProperties::kPropertyCount; ++p) {
        const auto property = static_cast<KtDbVisualStyle::Property>(p);
        KtDbVisualStyle::Operation operation = KtGiVisualStyleOperations::kSet;
        const KtGiVariant value = source.trait(property, &operation);
        (void)copy->setTrait(property, &value, operation);
    }
    (void)copy->setDescription(source.description());
    copy->setInternalUseOnly(source.isInternalUseOnly());
    return copy;
}

// Makes a new material owned by the caller. A material holds a name of its own besides its
// dictionary key, so the name is passed in and both agree.
KtDbMaterial *renderBenchCopyMaterial(const KtDbMaterial &source, const std::wstring &name)
{
    auto *copy = new KtDbMaterial;
    // These three are scratch values shared by all the channels. Each getter must be followed by
    // its setter before the next getter overwrites them.
    KtGiMaterialColor color;
    KtGiMaterialMap map;
    double value = 0.0;
    (void)copy->setName(name.c_str());
    (void)copy->setDescription(source.description());
    source.ambient(color);
    copy->setAmbient(color);
    source.diffuse(color, map);
    copy->setDiffuse(color, map);
    source.specular(color, map, value);
    copy->setSpecular(color, map, value);
    source.reflection(map);
    copy->setReflection(map);
    source.opacity(value, map);
    copy->setOpacity(value, map);
    source.bump(map);
    copy->setBump(map);
    source.refraction(value, map);
    copy->setRefraction(value, map);
    (void)copy->setTranslucence(source.translucence());
    (void)copy->setSelfIllumination(source.selfIllumination());
    (void)copy->setReflectivity(source.reflectivity());
    (void)copy->setIlluminationModel(source.illuminationModel());
    (void)copy->setChannelFlags(source.channelFlags());
    (void)copy->setMode(source.mode());
    return copy;
}

/// Fills the dictionary to kRenderBenchCount entries with renamed copies of its own entries,
/// made by copy. The number of entries it then has.
template <class Copy> int renderBenchFill(KtDbDictionary *dict, Copy copy)
{
    // Taken before anything is added, so only the original entries are copied and never a copy of
    // a copy.
    const std::vector<KtDbObjectId> sources = renderBenchEntries(dict);
    int count = static_cast<int>(sources.size());
    // The sources are used in turn. With 25 of them, i = 25 starts again at the first, and the
    // last copy is "Copy 974", which brings the count to 1000. The test for an empty list also
    // keeps the modulo below from dividing by zero.
    for (int i = 0; count < kRenderBenchCount && !sources.empty(); ++i) {
        KtDbObject *source = nullptr;
        // A failure here or below returns the count reached so far, which is short of the target,
        // and the caller takes that as a drawing that was not made.
        if (ktdbOpenKtDbObject(source, sources[i % sources.size()], KtDb::kForRead) != Tavo::eOk)
            return count;
        const std::wstring name = L"Copy " + std::to_wstring(i);
        KtDbObject *made = copy(*source, name);
        (void)source->close();
        KtDbObjectId id;
        // A null object means the entry was not of the expected class. Once setAt succeeds the
        // database owns the object and it only needs closing; until then it belongs to this
        // function and is deleted here.
        if (!made || dict->setAt(name.c_str(), made, id) != Tavo::eOk) {
            delete made;
            return count;
        }
        (void)made->close();
        ++count;
    }
    return count;
}

/// The entries of the dictionary that get answers which are objects of class T.
template <class T>
int renderBenchCountOf(KtDbDatabase &db,
                       Tavo::ErrorStatus (KtDbDatabase::*get)(KtDbDictionary *&, KtDb::OpenMode)
                               const)
{
    KtDbDictionary *dict = nullptr;
    if ((db.*get)(dict, KtDb::kForRead) != Tavo::eOk)
        return 0;
    int count = 0;
    for (const KtDbObjectId &id : renderBenchEntries(dict)) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        // The cast gives null for an object of another class, so an entry that was read back as
        // something else adds 0.
        count += T::cast(object) != nullptr;
        (void)object->close();
    }
    (void)dict->close();
    return count;
}

/// The drawing, saved once as DXF 2013, and its bytes.
struct RenderBenchFile
{
    // Left empty when the drawing could not be made; the load and save benchmarks test this before
    // they run.
    std::wstring path;
    // Held in memory so that the bare pass works without the disk. Its size is also the byte count
    // behind the reported throughput.
    std::string text;
    int styles = 0;
    int materials = 0;
    bool fromCorpus = false;

    RenderBenchFile() : path(renderBenchPath("load"))
    {
        renderBenchStart();
        const char *env = std::getenv("PV_CORPUS_DIR");
        // The environment variable takes precedence over the directory set at compile time.
        const std::string corpus = std::string(env ? env : PV_CORPUS_DIR)
                                   + "/dxf/libredwg/test__test-data__example_2013.dxf";
        auto db = std::make_unique<KtDbDatabase>(false, true);
        // The existence test comes first, so a missing corpus file never reaches dxfIn.
        fromCorpus = std::ifstream(corpus).good()
                     && db->dxfIn(std::filesystem::path(corpus).wstring().c_str()) == Tavo::eOk;
        // Starts over with a new database, since a load that failed midway may have left the first
        // one partly filled.
        if (!fromCorpus) {
            db = std::make_unique<KtDbDatabase>(true, true);
            // A new drawing makes its default visual styles when they are first asked for.
            (void)KtDbSystemInternals::getImpDatabase(db.get())->visualStyleDictionaryId(true);
        }
        KtDbDictionary *dict = nullptr;
        if (db->getVisualStyleDictionary(dict, KtDb::kForWrite) == Tavo::eOk) {
            // The name is not used here: a copied style is told apart by its dictionary key alone.
            styles = renderBenchFill(dict, [](const KtDbObject &source, const std::wstring &) {
                const KtDbVisualStyle *style = KtDbVisualStyle::cast(&source);
                return style ? renderBenchCopyStyle(*style) : nullptr;
            });
            (void)dict->close();
        }
        if (db->getMaterialDictionary(dict, KtDb::kForWrite) == Tavo::eOk) {
            materials =
                    renderBenchFill(dict, [](const KtDbObject &source, const std::wstring &name) {
                        const KtDbMaterial *material = KtDbMaterial::cast(&source);
                        return material ? renderBenchCopyMaterial(*material, name) : nullptr;
                    });
            (void)dict->close();
        }
        // The file is written only when both dictionaries hold exactly the target count. 16 is the
        // number of decimal digits written for real numbers.
        if (styles != kRenderBenchCount || materials != kRenderBenchCount
            || db->dxfOut(path.c_str(), 16, KtDb::kDwgAC1027) != Tavo::eOk) {
            path.clear();
            return;
        }
        // Binary mode keeps line ends untranslated, so the text has the same bytes and size as the
        // file.
        std::ifstream in(std::filesystem::path(path), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // What the timed loads read: the counts as objects of their classes in the file.
        KtDbDatabase read(false, true);
        // The fill counts have served their purpose. Zeroing them first makes a failed read-back
        // show up as 0 in the counters.
        styles = materials = 0;
        if (read.dxfIn(path.c_str()) == Tavo::eOk) {
            styles = renderBenchCountOf<KtDbVisualStyle>(read,
                                                         &KtDbDatabase::getVisualStyleDictionary);
            materials =
                    renderBenchCountOf<KtDbMaterial>(read, &KtDbDatabase::getMaterialDictionary);
        }
    }

    // Runs at process exit for the one static instance, so the file stays available to all the
    // benchmarks until then.
    ~RenderBenchFile()
    {
        if (!path.empty())
            std::filesystem::remove(std::filesystem::path(path));
    }

    // A copy would hold the same path, and its destructor would remove the file while the other
    // still needs it.
    RenderBenchFile(const RenderBenchFile &) = delete;
    RenderBenchFile &operator=(const RenderBenchFile &) = delete;
};

const RenderBenchFile &renderBenchFile()
{
    // Built on the first call and shared afterwards. The benchmarks call this before their timed
    // loops, so making the drawing is not measured.
    static const RenderBenchFile file;
    return file;
}

void renderBenchCounters(benchmark::State &state, const RenderBenchFile &file)
{
    state.counters["styles"] = file.styles;
    state.counters["materials"] = file.materials;
    state.counters["from_corpus"] = file.fromCorpus ? 1 : 0;
    // Called after the loop, when the iteration count is final. All three benchmarks use the size
    // of the same file, so their byte rates can be compared directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(file.text.size()));
}

void BM_RenderObjectsBareGroupParse(benchmark::State &state)
{
    const RenderBenchFile &file = renderBenchFile();
    if (file.text.empty()) {
        state.SkipWithError("the drawing was not made");
        return;
    }
    KtDbDxfInputStreamImp stream;
    if (!dxfBenchOpenStream(stream, file.text)) {
        state.SkipWithError("the header does not pre-parse");
        return;
    }
    // Taken once, after the header is parsed, and given to every pass, so opening the stream stays
    // outside the timing.
    const KtDbDxfInputStreamImp::Mark start = stream.mark();
    for (auto _ : state)
        benchmark::DoNotOptimize(dxfBenchCountGroups(stream, start));
    renderBenchCounters(state, file);
}

BENCHMARK(BM_RenderObjectsBareGroupParse)->Unit(benchmark::kMillisecond);

void BM_RenderObjectsDxfLoad(benchmark::State &state)
{
    const RenderBenchFile &file = renderBenchFile();
    if (file.path.empty()) {
        state.SkipWithError("the drawing was not made");
        return;
    }
    // The timed loop is inside this helper, which is why none appears here.
    pvDxfBenchLoadEach(state, file.path.c_str(), file.text.size());
    renderBenchCounters(state, file);
}

BENCHMARK(BM_RenderObjectsDxfLoad)->Unit(benchmark::kMillisecond);

void BM_RenderObjectsDxfSave(benchmark::State &state)
{
    const RenderBenchFile &file = renderBenchFile();
    // Loaded once before the loop, so only dxfOut is timed.
    KtDbDatabase db(false, true);
    if (file.path.empty() || db.dxfIn(file.path.c_str()) != Tavo::eOk) {
        state.SkipWithError("the drawing was not made");
        return;
    }
    // A separate file, so that saving does not overwrite the shared input of the other benchmarks.
    const std::wstring path = renderBenchPath("save");
    for (auto _ : state) {
        if (db.dxfOut(path.c_str(), 16, KtDb::kDwgAC1027) != Tavo::eOk) {
            state.SkipWithError("the drawing was not saved");
            // Leaves the loop but not the function, so the file is still removed below.
            break;
        }
    }
    renderBenchCounters(state, file);
    std::filesystem::remove(std::filesystem::path(path));
}

BENCHMARK(BM_RenderObjectsDxfSave)->Unit(benchmark::kMillisecond);

} // namespace
