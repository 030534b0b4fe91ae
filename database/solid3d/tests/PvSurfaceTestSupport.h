#pragma once

// Shared by the surface tests: the corpus drawing with one surface of each kind, temporary
// folders, and the DXF groups of one entity of a text DXF file.

#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbObjectId.h"
#include "KtRxClass.h"
#include "PvDbDxfCorpusWalk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

/// Handles of the surfaces of the corpus drawing.
constexpr unsigned kSurfaceTestExtruded = 0x2D8;
constexpr unsigned kSurfaceTestSwept = 0x411;
constexpr unsigned kSurfaceTestPlane = 0x50A;

/// The corpus drawing below the corpus folder ("dxf" or "dwg"); empty when it is missing.
inline std::string surfaceTestCorpusFile(const std::string &kind)
{
    const std::string path =
            pvDbCorpusPath() + "/" + kind + "/libredwg/test__test-data__2004__Surface." + kind;
    return std::ifstream(path).good() ? path : std::string();
}

inline std::wstring surfaceTestWide(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

/// A private folder removed with its files at the end of the scope.
struct SurfaceTestFolder
{
    SurfaceTestFolder()
    {
        path = (std::filesystem::temp_directory_path() / "pvsurfaceXXXXXX").string();
        if (!::mkdtemp(&path[0]))
            path.clear();
    }

    ~SurfaceTestFolder()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }

    std::string file(const std::string &name) const { return path + "/" + name; }

    std::string path;
};

inline std::string surfaceTestRead(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void surfaceTestWrite(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

/// The (code, value) groups of a text DXF, values without surrounding blanks and line ends.
inline std::vector<std::pair<int, std::string>> surfaceTestGroups(const std::string &text)
{
    std::vector<std::pair<int, std::string>> groups;
    std::istringstream in(text);
    std::string code;
    std::string value;
    const auto trim = [](std::string s) {
        const std::size_t first = s.find_first_not_of(" \r\t");
        const std::size_t last = s.find_last_not_of(" \r\t");
        return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
    };
    while (std::getline(in, code) && std::getline(in, value))
        groups.emplace_back(std::atoi(trim(code).c_str()), trim(value));
    return groups;
}

/// The groups of the entity whose handle (group 5) is handle, from its 0 group to the next.
inline std::vector<std::pair<int, std::string>> surfaceTestEntity(const std::string &text,
                                                                  unsigned handle)
{
    std::ostringstream hex;
    hex << std::uppercase << std::hex << handle;
    const std::vector<std::pair<int, std::string>> all = surfaceTestGroups(text);
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        if (all[i].first != 0 || all[i + 1].first != 5 || all[i + 1].second != hex.str())
            continue;
        std::size_t end = i + 1;
        while (end < all.size() && all[end].first != 0)
            ++end;
        return std::vector<std::pair<int, std::string>>(all.begin() + static_cast<long>(i),
                                                        all.begin() + static_cast<long>(end));
    }
    return {};
}

/// How often a group of code and value is among groups.
inline int surfaceTestCount(const std::vector<std::pair<int, std::string>> &groups, int code,
                            const std::string &value)
{
    int count = 0;
    for (const auto &group : groups)
        count += group.first == code && group.second == value ? 1 : 0;
    return count;
}

/// The groups after the subclass marker name up to the next subclass marker or extended data.
inline std::vector<std::pair<int, std::string>>
surfaceTestSubclass(const std::vector<std::pair<int, std::string>> &entity, const std::string &name)
{
    std::vector<std::pair<int, std::string>> groups;
    bool in = false;
    for (const auto &group : entity) {
        if (group.first == 100 || group.first >= 1000) {
            if (in)
                break;
            in = group.first == 100 && group.second == name;
            continue;
        }
        if (in)
            groups.push_back(group);
    }
    return groups;
}

/// The object of handle in db, opened for read (the caller closes it), or null.
inline KtDbObject *surfaceTestOpen(KtDbDatabase &db, unsigned handle)
{
    KtDbObjectId id;
    if (db.getKtDbObjectId(id, false, KtDbHandle(handle)) != Tavo::eOk)
        return nullptr;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    return object;
}
