// AREA's Entity measurement of one closed lightweight polyline of 100,000 vertices (a regular
// polygon): the computing state as the command runs it after the selection (open the entity,
// fetch its measurement extension, measure area and length, format and print both, test its
// plane), against the extension's two measurements of the polyline held open. Read the ratio
// from medians of repeated runs (--benchmark_repetitions=5).
#include "KtDbDatabase.h"
#include "KtDbEntityInternalPE.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbPolyline.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvBiCmdsExBenchDrawing.h"
#include "PvBiCmdsExTestSupport.h"
#include "TavoRtCodes.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

#include "AreaParameters.h"
#include "AreaStates.h"
#include "COrelServicesManager.h"
#include "OrelInterfaceIID.h"
#include "UdEdSelectionSet.h"

namespace {

// With the radius below, both benchmarks should report an area close to pi times 1000 squared,
// about 3,141,592.65; with this many sides the polygon falls short of the circle by only about
// 0.002.
constexpr unsigned int kAreaBenchVertices = 100000;
constexpr double kAreaBenchRadius = 1000.0;

class AreaBenchHost : public KtDbHostApplicationServices
{
public:
    // Answers every lookup with not found, so no support file is searched for on disk.
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }
};

// The scripted context with the services' unit formatter, as the application has it.
class AreaBenchInterfaces : public PvBiCmdsExTestInterfaces
{
public:
    using PvBiCmdsExTestInterfaces::PvBiCmdsExTestInterfaces;

    void *getInterface(OrelInterfaceIID::OrelIID id) override
    {
        // The cast to the interface comes before the conversion to void*, because the receiver can
        // only cast back to that interface type; a void* made from the class itself could point to
        // a different subobject. Other ids go to the base class.
        if (id == OrelInterfaceIID::kServicesManager)
            return static_cast<IOrelServicesManager *>(&services);
        return PvBiCmdsExTestInterfaces::getInterface(id);
    }

    // Held by value, so the pointer handed out above stays valid for as long as these interfaces
    // do.
    COrelServicesManager services;
};

class AreaBenchContext : public PvBiCmdsExTestContext
{
public:
    IOrelInterfaces *getIOrelInterfaces() override { return &benchInterfaces; }

    // Takes the addresses of io and sysvars, which belong to the base class and are therefore
    // already constructed at this point.
    AreaBenchInterfaces benchInterfaces{&io, &sysvars};
};

// The drawing with the polyline, made the working drawing, and a selection holding it.
struct AreaBenchDrawing
{
    AreaBenchHost host; // outlives the drawing
    // Read before the constructor body installs the new host, so the destructor can put the former
    // one back.
    KtDbHostApplicationServices *formerHost = s_pServices;
    KtDbDatabase db{true, true};
    KtDbObjectId id;
    std::unique_ptr<UdEdSelectionSet> set;
    ContainerBase<UdEdSelectionSet *> selection;
    AreaBenchContext context;
    bool ok = false;

    AreaBenchDrawing()
    {
        host.setWorkingDatabase(&db);
        (void)ktdbSetHostApplicationServices(&host);
        (void)db.setLunits(2);
        (void)db.setLuprec(4);
        context.setDatabase(&db);
        // The same value as the database's own setting above, so code that asks either source gets
        // 2.
        context.sysvars.defineInt(L"LUNITS", 2);
        context.sysvars.defineInt(L"CMDECHO", 0);
        auto *pline = new KtDbPolyline(kAreaBenchVertices);
        // Vertex i lies at the angle i times step: vertex 25,000 is at a quarter turn, near (0,
        // 1000). The last one stops a step short of the first, and setClosed supplies the final
        // edge without a repeated vertex.
        const double step = 2.0 * 3.14159265358979323846 / kAreaBenchVertices;
        for (unsigned int i = 0; i < kAreaBenchVertices; ++i)
            (void)pline->addVertexAt(i, KtGePoint2d(kAreaBenchRadius * std::cos(i * step),
                                                    kAreaBenchRadius * std::sin(i * step)));
        pline->setClosed(true);
        // The polyline belongs to this code until the database accepts it. After a failure it must
        // be deleted; after success it is only closed.
        if (db.addKtDbObject(id, pline) != Tavo::eOk) {
            delete pline;
            return;
        }
        (void)pline->close();
        set.reset(UdEdSelectionSet::createObject(&db, nullptr));
        ok = set->append(id, KtDbObjectId()) == Tavo::eOk;
        selection.set(set.get());
    }

    ~AreaBenchDrawing()
    {
        // The selection holds a raw pointer to the set, so it is emptied before the set is
        // deleted. The database is a member and goes only after this body, when the former host is
        // back in place.
        selection.empty();
        set.reset();
        host.setWorkingDatabase(nullptr);
        (void)ktdbSetHostApplicationServices(formerHost);
    }
};

AreaBenchDrawing &areaBenchDrawing()
{
    static bool started = false;
    if (!started) {
        // Classes and the measurement extension are registered before the drawing below is built,
        // since its constructor already creates a database and a polyline. The flag keeps later
        // calls from repeating this.
        biCmdsExBenchStartClasses();
        biCmdsExBenchAttachMeasurement();
        started = true;
    }
    static AreaBenchDrawing drawing;
    return drawing;
}

void areaEntityCommand(benchmark::State &state)
{
    AreaBenchDrawing &drawing = areaBenchDrawing();
    if (!drawing.ok) {
        state.SkipWithError("the polyline could not be made");
        return;
    }
    // Declared before the state that works on it, so it outlives that state; the area is read from
    // it after the loop.
    AreaParameters params;
    CalculateEntityAreaState compute;
    compute.setParameters(params);
    compute.setSelection(drawing.selection);
    for (auto _ : state) {
        // Each pass prints its result into the scripted io; clearing it keeps the output from
        // piling up over the iterations. This small cost is part of the time.
        drawing.context.io.clearPrinted();
        benchmark::DoNotOptimize(compute.entryToState(&drawing.context));
    }
    double total = 0.0;
    params.getTotalArea(total);
    state.counters["area"] = params.area();
    state.counters["vertices"] = kAreaBenchVertices;
}

void areaMeasurementAlone(benchmark::State &state)
{
    AreaBenchDrawing &drawing = areaBenchDrawing();
    if (!drawing.ok) {
        state.SkipWithError("the polyline could not be made");
        return;
    }
    KtDbEntity *entity = nullptr;
    // Opened once before the loop and closed after it, so opening is left out here, whereas the
    // command's state opens the entity on every pass.
    if (ktdbOpenKtDbEntity(entity, drawing.id, KtDb::kForRead) != Tavo::eOk) {
        state.SkipWithError("the polyline could not be opened");
        return;
    }
    // Relies on areaBenchDrawing having attached the extension; the pointer is used without a null
    // test.
    const auto *measure = static_cast<KtDbEntityInternalBasePE *>(
            entity->queryX(KtDbEntityInternalBasePE::desc()));
    double area = 0.0;
    double length = 0.0;
    for (auto _ : state) {
        (void)measure->entityArea(entity, area);
        (void)measure->entityLength(entity, length);
        benchmark::DoNotOptimize(area);
        benchmark::DoNotOptimize(length);
    }
    (void)entity->close();
    // Reported by both benchmarks, so their rows can be checked for having measured the same area.
    state.counters["area"] = area;
    state.counters["vertices"] = kAreaBenchVertices;
}

} // namespace

BENCHMARK(areaEntityCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(areaMeasurementAlone)->Unit(benchmark::kMillisecond);
