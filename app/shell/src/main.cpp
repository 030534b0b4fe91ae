// The program's entry.

#include "PvApplication.h"

int main(int argc, char **argv)
{
    return PVUI::pvShellMain(argc, argv);
}
