// The drag tests' program: an X server of its own for the whole run, and the application object
// the views and the drag object need.

#include "PvXServerTestMain.h"

int main(int argc, char **argv)
{
    static char name[] = "PvBiCmdsExDragTests";
    return pvXServerTestMain(argc, argv, name);
}
