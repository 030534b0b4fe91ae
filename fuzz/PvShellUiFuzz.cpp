// The shell's readers of the user-interface description files: the environment's settings
// file, its controls files of menus, tools and pages, the keyboard file of hot keys and an
// action file, each loaded into an environment whose menus and keys are then walked.
#include "PvShellUiFuzzDriver.h"
#include "PvWidgetFuzzApp.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    pvStartWidgetFuzzApp("PvShellUiFuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvShellUiFuzz(data, size);
}
