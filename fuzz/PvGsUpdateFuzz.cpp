// The graphics system over the fuzzer's bytes read as a DXF file, shown as the application shows
// a drawing: a GS manager with its database model, a screen device on a 640 × 480 double-buffer
// image and one view of model space zoomed to the drawing's extents. The device is updated twice
// (the regeneration, then the repaint of the cache), one entity of model space is erased and the
// device updated again (the change queue), and the manager is deleted; so that damaged drawings
// reach the device's update loop, the view's regeneration, the change queue, the clip and layer
// code and the paint.

#include "PvGsModule.h"
#include "PvGsUpdateFuzzDriver.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The graphics library's classes, registered as when the application loads the library.
    static const bool started = [] {
        PvGsUpdateFuzz::startRuntime();
        PvGsModule::initializeModule();
        return true;
    }();
    (void)started;
    (void)PvGsUpdateFuzz::readAndShow(data, size);
    return 0;
}
