/*
 * Replays a byte string as at most eight writes to a private profile file and traps at the first
 * read that disagrees with them. The run function cuts the input with one cursor that moves from
 * edit to edit, and takes a snapshot on each side of an accepted write. The later snapshot reads
 * the keys of the earlier one instead of listing them again, so their values can be compared by
 * index. The profile's contents are carried from edit to edit by the file, so each write meets
 * what the ones before it left.
 */
#pragma once

// One fuzz input run through the INI editor: an INI text, a NUL, then edits of three NUL-ended
// fields each (section, key, value; a field of the one byte 0x7f stands for a null pointer).
// After each edit the reader must see what was written, and every other key it saw before
// unchanged; a refused edit leaves the file's bytes alone.

#include "PvProfile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace PvProfileFuzz {

/// A violated expectation: a crash the fuzzer keeps and a replaying test reports.
inline void check(bool ok)
{
    // The trap ends the process without a message, so run returns only if each check it reached
    // held.
    if (!ok)
        __builtin_trap();
}

inline std::string fileBytes(const std::string &path)
{
    // Binary mode keeps line ends as they are, so the comparison is byte for byte. A file that
    // cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::wstring trimmed(const std::wstring &text)
{
    std::size_t first = 0, last = text.size();
    // The limit of 128 keeps locale-dependent spaces, such as a widened 0xA0, as part of the name.
    // Text made up of spaces alone ends as the empty string.
    while (first < last && text[first] < 128 && std::iswspace(text[first]))
        ++first;
    while (last > first && text[last - 1] < 128 && std::iswspace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

inline std::vector<std::wstring> sectionNames(const std::wstring &file)
{
    std::vector<wchar_t> buffer(1 << 16);
    const DWORD n = GetPrivateProfileSectionNames(buffer.data(), buffer.size(), file.c_str());
    std::vector<std::wstring> names;
    // Each name ends with a null: for "ab" and "c" the starts are 0 and 3. The step runs after the
    // body, so back() is the name just added.
    for (DWORD i = 0; i < n; i += static_cast<DWORD>(names.back().size()) + 1)
        names.emplace_back(buffer.data() + i);
    return names;
}

inline std::wstring value(const std::wstring &section, const std::wstring &key,
                          const std::wstring &file)
{
    wchar_t buffer[2048];
    // The default is an unlikely pair of characters, which tells a missing key from one with an
    // empty value.
    GetPrivateProfileString(section.c_str(), key.c_str(), L"\x1\x2", buffer, 2048, file.c_str());
    return buffer;
}

/// Up to 32 (section, key) pairs the reader lists, with their values.
struct Snapshot
{
    std::vector<std::wstring> sections;
    std::vector<std::pair<std::wstring, std::wstring>> keys;
    std::vector<std::wstring> values;
};

inline Snapshot snapshot(const std::wstring &file, const Snapshot *keysOf = nullptr)
{
    Snapshot shot;
    shot.sections = sectionNames(file);
    if (keysOf) {
        shot.keys = keysOf->keys;
    } else {
        for (const std::wstring &section : shot.sections) {
            wchar_t list[1024];
            // A null key asks for the names of the section's keys, which arrive as one string
            // separated by tabs.
            GetPrivateProfileString(section.c_str(), nullptr, L"", list, 1024, file.c_str());
            std::wstring keys = list;
            for (std::size_t pos = 0; pos < keys.size() && shot.keys.size() < 32;) {
                // For "a", tab, "b" the tab is at 1 and the next name starts at 2. With no further
                // tab, the minimum turns npos into the string's end, so the last name is taken and
                // the loop stops.
                const std::size_t tab = std::min(keys.find(L'\t', pos), keys.size());
                shot.keys.emplace_back(section, keys.substr(pos, tab - pos));
                pos = tab + 1;
            }
        }
    }
    for (const auto &key : shot.keys)
        shot.values.push_back(value(key.first, key.second, file));
    return shot;
}

/// Runs the input on the file `path` (created, replaced and left behind); 0 always.
inline int run(const std::uint8_t *data, std::size_t size, const std::string &path)
{
    const std::uint8_t *end = data + size;
    // Moves the caller's cursor past the field and its null. At the end of the input it returns
    // empty text, so a cut-off last edit still has three fields.
    auto field = [&](const std::uint8_t *&at, bool &isNull) {
        std::wstring text;
        while (at < end && *at != 0)
            text += static_cast<wchar_t>(*at++);
        if (at < end)
            ++at;
        isNull = text == L"\x7f";
        return text;
    };
    const std::uint8_t *at = data;
    while (at < end && *at != 0)
        ++at;
    {
        // The inner scope closes the stream, so the bytes are in the file before the first read.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), at - data);
    }
    if (at < end)
        ++at;
    const std::wstring file(path.begin(), path.end());

    for (int edit = 0; edit < 8 && at < end; ++edit) {
        bool noSection, noKey, noValue;
        const std::wstring section = field(at, noSection);
        const std::wstring key = field(at, noKey);
        const std::wstring text = field(at, noValue);
        // Bytes and snapshot have to be taken before the write, as they are the only record of the
        // old state.
        const std::string bytesBefore = fileBytes(path);
        const Snapshot before = snapshot(file);
        const BOOL ok = WritePrivateProfileString(noSection ? nullptr : section.c_str(),
                                                  noKey ? nullptr : key.c_str(),
                                                  noValue ? nullptr : text.c_str(), file.c_str());
        if (!ok) {
            check(fileBytes(path) == bytesBefore);
            continue;
        }
        const Snapshot after = snapshot(file, &before);
        // Names are compared without outer spaces, so " a " and "a" count as the same key.
        const std::wstring s = trimmed(section), k = trimmed(key);
        for (std::size_t i = 0; i < before.keys.size(); ++i) {
            const bool sameSection = trimmed(before.keys[i].first) == s;
            // Skips what the edit was meant to change: one key, or the whole section when the key
            // is null.
            if (sameSection && (noKey || trimmed(before.keys[i].second) == k))
                continue;
            check(after.values[i] == before.values[i]);
        }
        std::vector<std::wstring> kept = before.sections;
        if (noKey) {
            for (auto it = kept.begin(); it != kept.end();)
                it = *it == s ? kept.erase(it) : it + 1;
            check(after.sections == kept);
            continue;
        }
        // A write may leave the section list alone or add its section at the end; a changed order
        // or a lost section fails.
        if (after.sections != kept) {
            kept.push_back(s);
            check(after.sections == kept);
        }
        const std::wstring read = value(section, key, file);
        if (noValue) {
            check(read == L"\x1\x2");
        } else if (text == trimmed(text) && text.size() < 300
                   && (text.empty() || (text.front() != L'"' && text.back() != L'"'))) {
            // Compared only for text under 300 characters with no outer spaces and no quote at
            // either end; other text is not checked.
            check(read == text);
        }
    }
    return 0;
}

} // namespace PvProfileFuzz
