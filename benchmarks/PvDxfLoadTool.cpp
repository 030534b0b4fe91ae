// A whole process that loads one drawing, for profiles and peak-memory figures that a benchmark
// loop cannot give (built with the benchmarks, never run by CI):
//
//   PvDxfLoadTool --write DIR
//       writes the DXF read benchmark's drawing as DIR/load-text.dxf and DIR/load-binary.dxf;
//   PvDxfLoadTool FILE [--open]
//       reads FILE with dxfIn (and with --open then opens every model-space entity for read)
//       and prints the time taken and the entity count; FILE may be any drawing, such as the
//       mixed and LINE drawings PvDwgLoadTool --write-mixed writes;
//   PvDxfLoadTool FILE --out OUT FORMAT
//       reads FILE so, then writes it to OUT with dxfOut: FORMAT "dxf" for text at 16 decimals,
//       "dxb" for binary; prints both times.
//
// The exit status is 0 on success, 1 when the drawing did not load or write, 2 for a wrong
// command line.
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDxfBenchDrawing.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool dxfLoadToolWrite(const std::string &dir)
{
    std::string text, binary;
    if (!dxfLoadBenchDrawing(text, binary))
        return false;
    for (const auto &[name, bytes] :
         {std::pair<const char *, const std::string *>{"text", &text}, {"binary", &binary}}) {
        const std::string path = dir + "/load-" + name + ".dxf";
        std::FILE *file = std::fopen(path.c_str(), "wb");
        if (!file)
            return false;
        const bool ok = std::fwrite(bytes->data(), 1, bytes->size(), file) == bytes->size();
        if (std::fclose(file) != 0 || !ok)
            return false;
        std::printf("%s: %zu bytes\n", path.c_str(), bytes->size());
    }
    return true;
}

long dxfLoadToolOpenAll(KtDbDatabase &db)
{
    long count = 0;
    if (!benchForEachEntity(db, [&count](KtDbEntity *) { ++count; }))
        return -1;
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0)
        return dxfLoadToolWrite(argv[2]) ? 0 : 1;
    const bool save = argc == 5 && std::strcmp(argv[2], "--out") == 0
                      && (std::strcmp(argv[4], "dxf") == 0 || std::strcmp(argv[4], "dxb") == 0);
    if (!save && (argc < 2 || (argc == 3 && std::strcmp(argv[2], "--open") != 0) || argc > 3)) {
        std::fprintf(stderr, "usage: PvDxfLoadTool --write DIR\n"
                             "       PvDxfLoadTool FILE [--open]\n"
                             "       PvDxfLoadTool FILE --out OUT dxf|dxb\n");
        return 2;
    }
    InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    (void)KtDbDatabase::rxInit();
    ktrxBuildClassHierarchy();

    const std::string path = argv[1];
    const std::wstring wide(path.begin(), path.end());
    const auto start = std::chrono::steady_clock::now();
    auto *db = new KtDbDatabase(false, true);
    const Tavo::ErrorStatus es = db->dxfIn(wide.c_str());
    const auto loaded = std::chrono::steady_clock::now();
    if (es != Tavo::eOk) {
        std::fprintf(stderr, "%s: the drawing did not load (%d)\n", path.c_str(), int(es));
        return 1;
    }
    const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    if (save) {
        const std::string out = argv[3];
        const std::wstring wideOut(out.begin(), out.end());
        const Tavo::ErrorStatus saved =
                db->dxfOut(wideOut.c_str(), std::strcmp(argv[4], "dxf") == 0 ? 16 : -1);
        const auto written = std::chrono::steady_clock::now();
        if (saved != Tavo::eOk) {
            std::fprintf(stderr, "%s: the drawing did not write (%d)\n", out.c_str(), int(saved));
            return 1;
        }
        std::printf("dxfIn %.1f ms, dxfOut %.1f ms\n", ms(loaded - start), ms(written - loaded));
        return 0;
    }
    const long entities = argc == 3 ? dxfLoadToolOpenAll(*db) : 0;
    const auto opened = std::chrono::steady_clock::now();
    std::printf("dxfIn %.1f ms", ms(loaded - start));
    if (argc == 3)
        std::printf(", %ld entities opened in %.1f ms", entities, ms(opened - loaded));
    std::printf("\n");
    // The process ends here as a program would, without tearing the database down.
    return 0;
}
