#pragma once

// The 3D solid tests read the DXF text they load and save: its group pairs, the groups of one
// entity or object by handle, and temporary files for the saves.

#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "PvTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using Pv3dSolidGroups = std::vector<std::pair<int, std::string>>;

/// The corpus folder: PV_CORPUS_DIR from the environment, else the build's.
inline std::string pv3dSolidCorpusDir()
{
    if (const char *dir = std::getenv("PV_CORPUS_DIR"))
        return dir;
    return pvCorpusDir();
}

/// Every group of a DXF text file, values with their trailing carriage returns removed.
inline Pv3dSolidGroups pv3dSolidReadGroups(const std::string &path)
{
    Pv3dSolidGroups groups;
    std::ifstream in(path, std::ios::binary);
    std::string code;
    std::string value;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        groups.emplace_back(std::atoi(code.c_str()), value);
    }
    return groups;
}

/// The groups of the record of that type and handle (its 0 group left out); empty when there
/// is none.
inline Pv3dSolidGroups pv3dSolidRecord(const Pv3dSolidGroups &groups, const std::string &type,
                                       const std::string &handle)
{
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].first != 0 || groups[i].second != type)
            continue;
        Pv3dSolidGroups record;
        for (std::size_t j = i + 1; j < groups.size() && groups[j].first != 0; ++j)
            record.push_back(groups[j]);
        for (const auto &group : record)
            if (group.first == 5 && group.second == handle)
                return record;
    }
    return {};
}

/// The handles of the records of that type, in file order.
inline std::vector<std::string> pv3dSolidHandles(const Pv3dSolidGroups &groups,
                                                 const std::string &type)
{
    std::vector<std::string> handles;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].first != 0 || groups[i].second != type)
            continue;
        for (std::size_t j = i + 1; j < groups.size() && groups[j].first != 0; ++j)
            if (groups[j].first == 5) {
                handles.push_back(groups[j].second);
                break;
            }
    }
    return handles;
}

/// Whether any record of the file has that handle.
inline bool pv3dSolidHasHandle(const Pv3dSolidGroups &groups, const std::string &handle)
{
    for (std::size_t i = 0; i + 1 < groups.size(); ++i)
        if (groups[i].first == 0 && groups[i + 1].first == 5 && groups[i + 1].second == handle)
            return true;
    return false;
}

/// The values of the groups of code in record, in order.
inline std::vector<std::string> pv3dSolidValues(const Pv3dSolidGroups &record, int code)
{
    std::vector<std::string> values;
    for (const auto &group : record)
        if (group.first == code)
            values.push_back(group.second);
    return values;
}

/// The modeler text lines of a record: its 1 and 3 groups, in order.
inline std::vector<std::string> pv3dSolidTexts(const Pv3dSolidGroups &record)
{
    std::vector<std::string> texts;
    for (const auto &group : record)
        if (group.first == 1 || group.first == 3)
            texts.push_back(group.second);
    return texts;
}

/// A coded modeler text line as plain text: each character c but the space is 159 - c.
inline std::string pv3dSolidDecode(const std::string &line)
{
    std::string plain;
    for (const char c : line)
        plain += c == ' ' ? ' ' : static_cast<char>(159 - static_cast<unsigned char>(c));
    return plain;
}

/// A new empty file in the temporary folder, named after stem with the extension.
inline std::string pv3dSolidTempFile(const std::string &stem, const std::string &extension)
{
    std::string name =
            (std::filesystem::temp_directory_path() / (stem + "XXXXXX" + extension)).string();
    const int fd = mkstemps(name.data(), static_cast<int>(extension.size()));
    if (fd < 0)
        return {};
    close(fd);
    return name;
}

/// The handle text of an id, as DXF writes it.
inline std::string pv3dSolidHandleText(const KtDbObjectId &id)
{
    wchar_t buffer[17];
    id.handle().getIntoAsciiBuffer(buffer);
    std::string out;
    for (const wchar_t *p = buffer; *p; ++p)
        out += static_cast<char>(*p);
    return out;
}
