// A string module of a few texts for the lookup tests. Like the command string table it raises
// std::out_of_range for an id it does not hold, and it answers null for one id on purpose.

#include <map>
#include <stdexcept>

namespace {

const std::map<unsigned int, const wchar_t *> &texts()
{
    static const std::map<unsigned int, const wchar_t *> table = {
            {1, L"Plain text\n"},
            {2, L"%d of %ls"},
            {3, L"The name can use up to %1!d! characters."},
            {4, nullptr},
            {5, L""},
            {6, L"%1!d! of %2!ls!, 100%%"},
    };
    return table;
}

} // namespace

extern "C" __attribute__((visibility("default"))) const wchar_t *loadstring(unsigned int id)
{
    return texts().at(id);
}
