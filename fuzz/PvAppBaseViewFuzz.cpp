// The graphics glue over the fuzzer's bytes read as a DXF file: every viewport record and every
// paper-space viewport fills a view initialisation record (a viewport entity also through a
// paper-to-device matrix) that sets up a fresh view; every layout's paper outlines come from its
// borders and plot rotation; and an application viewport bound to each record or entity fetches
// its UCS and converts the record's points and directions to the world and back. A round trip
// through a well-conditioned UCS that misses stops the run.

#include "PvAppBaseViewFuzzDriver.h"
#include "PvGsModule.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The graphics library's classes, registered as when the application loads the library.
    static const bool started = [] {
        PvDbDxfInFuzz::startRuntime();
        PvGsModule::initializeModule();
        return true;
    }();
    (void)started;
    if (!PvAppBaseViewFuzz::readAndDrive(data, size).roundTripsHold)
        std::abort();
    return 0;
}
