// A string-table module installed in the resource folder.

extern "C" __attribute__((visibility("default"))) const wchar_t *loadstring(unsigned int id)
{
    return id == 1 ? L"resource text" : nullptr;
}
