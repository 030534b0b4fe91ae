// A module without a string table.

extern "C" __attribute__((visibility("default"))) int pvTestValue()
{
    return 7;
}
