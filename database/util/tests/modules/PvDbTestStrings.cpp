// A string-table module that the fake host hands out as its default resource module.

extern "C" __attribute__((visibility("default"))) const wchar_t *loadstring(unsigned int id)
{
    return id == 7 ? L"unit text" : nullptr;
}
