// DXF load, draw and explode of polyface meshes of 100,000 faces in all and of a 500 x 500 polygon
// mesh, against the DXF load of as many 3D faces as each mesh explodes to.
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFace.h"
#include "KtDbFaceRecord.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolyFaceMeshVertex.h"
#include "KtDbPolygonMesh.h"
#include "KtDbPolygonMeshVertex.h"
#include "KtRxClass.h"
#include "PvBenchWorldDraw.h"
#include "PvDwgBenchDrawing.h"
#include "PvDxfBenchDrawing.h"
#include "PvDxfLoadBenchLoop.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A polyface holds at most 32767 vertices and faces, so the 100,000 faces come as four meshes of
// 125 x 200 quadrilaterals over a grid of 126 x 201 vertices.
constexpr int kMeshBenchPolyfaces = 4;
constexpr int kMeshBenchFaceRows = 125;
constexpr int kMeshBenchFaceColumns = 200;
constexpr int kMeshBenchPolyfaceFaces =
        kMeshBenchPolyfaces * kMeshBenchFaceRows * kMeshBenchFaceColumns;
constexpr int kMeshBenchGridSize = 500;
// A grid of 500 vertices a side has 499 cells a side, as the mesh is not closed in either
// direction: 499 * 499 = 249,001 faces.
constexpr int kMeshBenchGridFaces = (kMeshBenchGridSize - 1) * (kMeshBenchGridSize - 1);

// The kinds come in pairs, a mesh and the separate 3D faces that cover the same cells. Both kinds
// of a pair must give the same face count, which meshBenchFaceCount states and meshBenchLoad
// checks.
enum class MeshBenchKind { kPolyface, kPolyfaceFaces, kGrid, kGridFaces };

int meshBenchFaceCount(MeshBenchKind kind)
{
    return kind == MeshBenchKind::kPolyface || kind == MeshBenchKind::kPolyfaceFaces
                   ? kMeshBenchPolyfaceFaces
                   : kMeshBenchGridFaces;
}

std::wstring meshBenchPath(const char *tag)
{
    return (std::filesystem::temp_directory_path()
            / (std::string("pv-mesh-bench-") + tag + "-" + std::to_string(::getpid()) + ".dxf"))
            .wstring();
}

// Meshes and separate faces both take their corners from here, so the two drawings of a pair have
// the same geometry. Meshes start 200 apart in y and are 125 high, so they do not overlap. The
// height runs from 0 to 0.1: row 2, column 5 gives (14 + 15) % 11 = 7, so z = 0.07.
KtGePoint3d meshBenchPoint(int row, int column, int mesh)
{
    return KtGePoint3d(column, row + mesh * 200.0, 0.01 * ((row * 7 + column * 3) % 11));
}

void meshBenchAppend(KtDbBlockTableRecord *space, KtDbEntity *entity)
{
    KtDbObjectId id;
    (void)space->appendKtDbEntity(id, entity);
}

/// The polyfaces, in model space; the vertices and faces are appended, and closed, once each
/// mesh is in the database.
void meshBenchPolyfaces(KtDbDatabase *db, KtDbBlockTableRecord *space)
{
    const int columns = kMeshBenchFaceColumns + 1;
    for (int m = 0; m < kMeshBenchPolyfaces; ++m) {
        auto *mesh = new KtDbPolyFaceMesh;
        mesh->setDatabaseDefaults(db);
        meshBenchAppend(space, mesh);
        // Both bounds take in the far edge, giving 126 rows of 201 vertices. The row by row order
        // matters, because the face records below work out their vertex numbers from it.
        for (int r = 0; r <= kMeshBenchFaceRows; ++r) {
            for (int c = 0; c < columns; ++c) {
                auto *vertex = new KtDbPolyFaceMeshVertex(meshBenchPoint(r, c, m));
                if (mesh->appendVertex(vertex) == Tavo::eOk)
                    (void)vertex->close();
                else
                    delete vertex;
            }
        }
        for (int r = 0; r < kMeshBenchFaceRows; ++r) {
            for (int c = 0; c < kMeshBenchFaceColumns; ++c) {
                // Vertex numbers start at 1 and go on by 201 a row. The cell at row 1, column 0
                // has first = 202 and the corners 202, 203, 404, 403, in order round the cell. The
                // largest number, in the last cell, is 25,326, which still fits a short; a larger
                // grid must keep within 32,767.
                const int first = r * columns + c + 1;
                auto *face =
                        new KtDbFaceRecord(static_cast<short>(first), static_cast<short>(first + 1),
                                           static_cast<short>(first + 1 + columns),
                                           static_cast<short>(first + columns));
                if (mesh->appendFaceRecord(face) == Tavo::eOk)
                    (void)face->close();
                else
                    delete face;
            }
        }
        (void)mesh->close();
    }
}

/// The 3D faces of the cells of a rows x columns grid, one entity each.
void meshBenchFaces(KtDbDatabase *db, KtDbBlockTableRecord *space, int meshes, int rows,
                    int columns)
{
    for (int m = 0; m < meshes; ++m) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // The corners go round the cell in the same order as in the polyface records;
                // swapping the last two would make the outline cross itself.
                auto *face =
                        new KtDbFace(meshBenchPoint(r, c, m), meshBenchPoint(r, c + 1, m),
                                     meshBenchPoint(r + 1, c + 1, m), meshBenchPoint(r + 1, c, m));
                face->setDatabaseDefaults(db);
                meshBenchAppend(space, face);
                (void)face->close();
            }
        }
    }
}

void meshBenchGrid(KtDbDatabase *db, KtDbBlockTableRecord *space)
{
    // The mesh gets both sizes and joins the database before its 250,000 vertices are appended.
    // The vertices carry no indices, so their place in the grid follows from the order of these
    // loops, with the row outermost.
    auto *mesh = new KtDbPolygonMesh;
    mesh->setDatabaseDefaults(db);
    (void)mesh->setMSize(kMeshBenchGridSize);
    (void)mesh->setNSize(kMeshBenchGridSize);
    meshBenchAppend(space, mesh);
    for (int r = 0; r < kMeshBenchGridSize; ++r) {
        for (int c = 0; c < kMeshBenchGridSize; ++c) {
            auto *vertex = new KtDbPolygonMeshVertex(meshBenchPoint(r, c, 0));
            if (mesh->appendVertex(vertex) == Tavo::eOk)
                (void)vertex->close();
            else
                delete vertex;
        }
    }
    (void)mesh->close();
}

// Builds the drawing of one kind in a new database that the caller owns, or returns null when
// model space cannot be opened. Model space is closed before the database is handed over, so it
// can be saved or read next.
std::unique_ptr<KtDbDatabase> meshBenchDrawing(MeshBenchKind kind)
{
    dwgBenchStartRuntime();
    auto db = std::make_unique<KtDbDatabase>(true, true);
    KtDbBlockTableRecord *space = benchModelSpace(*db, KtDb::kForWrite);
    if (!space)
        return nullptr;
    switch (kind) {
    case MeshBenchKind::kPolyface:
        meshBenchPolyfaces(db.get(), space);
        break;
    case MeshBenchKind::kPolyfaceFaces:
        meshBenchFaces(db.get(), space, kMeshBenchPolyfaces, kMeshBenchFaceRows,
                       kMeshBenchFaceColumns);
        break;
    case MeshBenchKind::kGrid:
        meshBenchGrid(db.get(), space);
        break;
    case MeshBenchKind::kGridFaces:
        // The bounds count cells, not vertices, hence one less than the grid size each way.
        meshBenchFaces(db.get(), space, 1, kMeshBenchGridSize - 1, kMeshBenchGridSize - 1);
        break;
    }
    (void)space->close();
    return db;
}

/// The 3D faces the drawing stands for: its face entities, or what its meshes explode to.
long meshBenchFacesOf(KtDbDatabase &db)
{
    long faces = 0;
    (void)benchForEachEntity(db, [&](KtDbEntity *entity) {
        // The exact class is compared, so a 3D face counts as one and is not exploded.
        if (entity->isA() == KtDbFace::desc()) {
            ++faces;
            return;
        }
        KtArray<KtRxObject *> pieces;
        if (entity->explode(pieces) == Tavo::eOk)
            faces += pieces.length();
        // Exploding creates new objects that are in no database, so the caller has to delete them.
        for (KtRxObject *piece : pieces)
            delete piece;
    });
    return faces;
}

/// A saved copy of one drawing, made once, with the faces a load of it gives back.
struct MeshBenchFile
{
    std::wstring path;
    std::size_t bytes = 0;
    long loadedFaces = 0;

    // An empty path marks a drawing that was not made or saved; users test for it and the
    // destructor then has nothing to remove. If the file was saved but does not load, loadedFaces
    // stays 0 and the count check in meshBenchLoad fails.
    MeshBenchFile(MeshBenchKind kind, const char *tag) : path(meshBenchPath(tag))
    {
        std::unique_ptr<KtDbDatabase> db = meshBenchDrawing(kind);
        if (!db || db->dxfOut(path.c_str()) != Tavo::eOk) {
            path.clear();
            return;
        }
        bytes = static_cast<std::size_t>(std::filesystem::file_size(std::filesystem::path(path)));
        KtDbDatabase loaded(false, true);
        if (loaded.dxfIn(path.c_str()) == Tavo::eOk)
            loadedFaces = meshBenchFacesOf(loaded);
    }

    ~MeshBenchFile()
    {
        if (!path.empty())
            std::filesystem::remove(std::filesystem::path(path));
    }

    // Each object removes its file when destroyed, so a copy would delete the file while the other
    // still needed it.
    MeshBenchFile(const MeshBenchFile &) = delete;
    MeshBenchFile &operator=(const MeshBenchFile &) = delete;
};

// Each kind has its own static, made at first use and kept until the program ends, so the load,
// draw and explode benchmarks of a kind share one file. A single static for all kinds would keep
// whichever kind was asked for first.
const MeshBenchFile &meshBenchFile(MeshBenchKind kind)
{
    switch (kind) {
    case MeshBenchKind::kPolyface: {
        static const MeshBenchFile file(kind, "polyface");
        return file;
    }
    case MeshBenchKind::kPolyfaceFaces: {
        static const MeshBenchFile file(kind, "polyface-faces");
        return file;
    }
    case MeshBenchKind::kGrid: {
        static const MeshBenchFile file(kind, "grid");
        return file;
    }
    case MeshBenchKind::kGridFaces:
        break;
    }
    static const MeshBenchFile file(MeshBenchKind::kGridFaces, "grid-faces");
    return file;
}

void meshBenchLoad(benchmark::State &state, MeshBenchKind kind)
{
    const MeshBenchFile &file = meshBenchFile(kind);
    if (file.path.empty()) {
        state.SkipWithError("the drawing was not saved");
        return;
    }
    state.counters["faces"] = static_cast<double>(file.loadedFaces);
    // The time only counts if nothing was lost on the way: the load must give 100,000 faces for
    // the polyface pair and 249,001 for the grid pair.
    if (file.loadedFaces != meshBenchFaceCount(kind)) {
        state.SkipWithError("a load of the file does not give every face back");
        return;
    }
    pvDxfBenchLoadEach(state, file.path.c_str(), file.bytes);
}

void BM_MeshPolyfaceDxfLoad(benchmark::State &state)
{
    meshBenchLoad(state, MeshBenchKind::kPolyface);
}

void BM_MeshPolyfaceFacesAloneDxfLoad(benchmark::State &state)
{
    meshBenchLoad(state, MeshBenchKind::kPolyfaceFaces);
}

void BM_MeshGridDxfLoad(benchmark::State &state)
{
    meshBenchLoad(state, MeshBenchKind::kGrid);
}

void BM_MeshGridFacesAloneDxfLoad(benchmark::State &state)
{
    meshBenchLoad(state, MeshBenchKind::kGridFaces);
}

BENCHMARK(BM_MeshPolyfaceDxfLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MeshPolyfaceFacesAloneDxfLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MeshGridDxfLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MeshGridFacesAloneDxfLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Every model-space entity of a loaded copy of the drawing, drawn (or exploded) each iteration.
void meshBenchEach(benchmark::State &state, MeshBenchKind kind, bool explode)
{
    const MeshBenchFile &file = meshBenchFile(kind);
    // The file is loaded once, before timing starts, so the loop measures only the walk over the
    // entities and the drawing or exploding.
    KtDbDatabase db(false, true);
    if (file.path.empty() || db.dxfIn(file.path.c_str()) != Tavo::eOk) {
        state.SkipWithError("the drawing did not load");
        return;
    }
    PvBenchCountingDraw draw;
    long pieces = 0;
    for (auto _ : state) {
        (void)benchForEachEntity(db, [&](KtDbEntity *entity) {
            if (!explode) {
                (void)entity->worldDraw(&draw);
                return;
            }
            KtArray<KtRxObject *> faces;
            (void)entity->explode(faces);
            pieces += faces.length();
            // Deleting the pieces is part of the timed work, and keeps memory from growing with
            // each iteration.
            for (KtRxObject *face : faces)
                delete face;
        });
    }
    // The total covers all iterations, so it is divided back to one pass: three passes over the
    // polyfaces at 100,000 pieces each report 100,000.
    if (explode)
        state.counters["faces"] =
                static_cast<double>(pieces) / static_cast<double>(state.iterations());
}

void BM_MeshPolyfaceDraw(benchmark::State &state)
{
    meshBenchEach(state, MeshBenchKind::kPolyface, false);
}

void BM_MeshGridDraw(benchmark::State &state)
{
    meshBenchEach(state, MeshBenchKind::kGrid, false);
}

void BM_MeshPolyfaceExplode(benchmark::State &state)
{
    meshBenchEach(state, MeshBenchKind::kPolyface, true);
}

void BM_MeshGridExplode(benchmark::State &state)
{
    meshBenchEach(state, MeshBenchKind::kGrid, true);
}

BENCHMARK(BM_MeshPolyfaceDraw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MeshGridDraw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MeshPolyfaceExplode)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MeshGridExplode)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
