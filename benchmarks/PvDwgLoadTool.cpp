// A whole process that loads or saves one DWG drawing, for profiles and peak-memory figures that
// a benchmark loop cannot give (built with the benchmarks, never run by CI):
//
//   PvDwgLoadTool --write DIR
//       makes the DWG benchmarks' drawing and saves it as DIR/bench-AC1015.dwg, ... AC1027;
//   PvDwgLoadTool --write-mixed DIR
//       makes the mixed drawing and saves it as DIR/mixed-text.dxf, mixed-binary.dxf,
//       mixed-AC1015.dwg, mixed-AC1018.dwg and mixed-AC1027.dwg, and the LINE drawing of the DXF
//       read benchmarks in the same forms as DIR/lines-*;
//   PvDwgLoadTool FILE
//       reads FILE with readDwgFile and closeInput and prints the time taken;
//   PvDwgLoadTool FILE --save OUT FORMAT
//       reads FILE so, then writes it to OUT: FORMAT is a version (AC1015 ... AC1027) for
//       saveAs, "dxf" for a text dxfOut at 16 decimals or "dxb" for a binary one; prints both
//       times. The rates count the model-space entities of the drawing loaded.
//
// The exit status is 0 on success, 1 when the drawing did not load or write, 2 for a wrong
// command line.
#include "KtDbImpDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgClasses.h"
#include "PvDwgBenchDrawing.h"
#include "PvMixedBenchDrawing.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// The processor time of the process in milliseconds: on a shared machine it varies far less
// than the time on the clock.
double dwgLoadToolCpuMs()
{
    timespec t{};
    (void)clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct DwgLoadToolClock
{
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double cpu = dwgLoadToolCpuMs();
    double wallMs = 0;
    double cpuMs = 0;

    void stop()
    {
        wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall)
                         .count();
        cpuMs = dwgLoadToolCpuMs() - cpu;
    }

    void print(const char *what, long entities, double megabytes) const
    {
        std::printf("%s %.1f ms (processor %.1f ms), %.0f entities/s, %.1f MB/s", what, wallMs,
                    cpuMs, double(entities) / (cpuMs / 1e3), megabytes / (cpuMs / 1e3));
    }
};

double dwgLoadToolMegabytes(const std::string &path)
{
    return double(benchFileSize(path)) / 1e6;
}

bool dwgLoadToolWrite(const std::string &dir)
{
    KtDbDatabase db(true, true);
    if (!dwgBenchFill(db))
        return false;
    for (const KtDb::KtDbDwgVersion version : kDwgBenchVersions) {
        const std::string path = dir + "/bench-" + dwgBenchVersionName(version) + ".dwg";
        const Tavo::ErrorStatus es = db.saveAs(benchDrawingWide(path).c_str(), false, version);
        if (es != Tavo::eOk) {
            std::fprintf(stderr, "%s: not saved (%d)\n", path.c_str(), int(es));
            return false;
        }
        std::printf("%s: %.1f MB\n", path.c_str(), dwgLoadToolMegabytes(path));
    }
    return true;
}

bool dwgLoadToolVersion(const std::string &name, KtDb::KtDbDwgVersion &version)
{
    for (const KtDb::KtDbDwgVersion v : kDwgBenchVersions)
        if (name == dwgBenchVersionName(v)) {
            version = v;
            return true;
        }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    const bool save = argc == 5 && std::strcmp(argv[2], "--save") == 0;
    const bool write = argc == 3 && std::strcmp(argv[1], "--write") == 0;
    const bool writeMixed = argc == 3 && std::strcmp(argv[1], "--write-mixed") == 0;
    if (!write && !writeMixed && argc != 2 && !save) {
        std::fprintf(stderr, "usage: PvDwgLoadTool --write DIR\n"
                             "       PvDwgLoadTool --write-mixed DIR\n"
                             "       PvDwgLoadTool FILE [--save OUT AC1015|...|AC1027|dxf|dxb]\n");
        return 2;
    }
    dwgBenchStartRuntime();
    if (write)
        return dwgLoadToolWrite(argv[2]) ? 0 : 1;
    if (writeMixed) {
        const bool ok = mixedBenchWrite(argv[2]) && linesBenchWrite(argv[2]);
        if (ok)
            for (const char *stem : {"mixed", "lines"})
                for (const BenchDrawingForm &form : kBenchDrawingForms) {
                    const std::string path = benchDrawingPath(argv[2], stem, form);
                    std::printf("%s: %.1f MB\n", path.c_str(), dwgLoadToolMegabytes(path));
                }
        return ok ? 0 : 1;
    }

    KtDb::KtDbDwgVersion version = KtDb::kDwgAC1015;
    const std::string format = save ? argv[4] : "";
    if (save && format != "dxf" && format != "dxb" && !dwgLoadToolVersion(format, version)) {
        std::fprintf(stderr, "%s: not a format to save\n", format.c_str());
        return 2;
    }
    const std::string path = argv[1];
    DwgLoadToolClock load;
    auto *db = new KtDbDatabase(false, true);
    Tavo::ErrorStatus es = db->readDwgFile(benchDrawingWide(path).c_str(), 32, false, nullptr);
    if (es == Tavo::eOk)
        es = KtDbSystemInternals::getImpDatabase(db)->closeInput(true);
    if (es != Tavo::eOk) {
        std::fprintf(stderr, "%s: the drawing did not load (%d)\n", path.c_str(), int(es));
        return 1;
    }
    load.stop();
    const long entities = benchModelSpaceEntities(*db);
    load.print("load", entities, dwgLoadToolMegabytes(path));
    if (save) {
        const std::string out = argv[3];
        DwgLoadToolClock saving;
        if (format == "dxf" || format == "dxb")
            es = db->dxfOut(benchDrawingWide(out).c_str(), format == "dxf" ? 16 : -1);
        else
            es = db->saveAs(benchDrawingWide(out).c_str(), false, version);
        saving.stop();
        if (es != Tavo::eOk) {
            std::fprintf(stderr, "\n%s: not written (%d)\n", out.c_str(), int(es));
            return 1;
        }
        std::printf("; ");
        saving.print("save", entities, dwgLoadToolMegabytes(out));
    }
    std::printf("\n");
    // The process ends here as a program would, without tearing the database down.
    return 0;
}
