// The rows of the application's string table, compiled into the module beside its exports.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pvmorvares {

struct Row
{
    std::int32_t id;
    const wchar_t *text; // the module's own constant data, never null
};

// The callers' code holds these ids as fixed numbers: an id never changes its text.
extern const Row kRows[];
extern const std::size_t kRowCount;

} // namespace pvmorvares
