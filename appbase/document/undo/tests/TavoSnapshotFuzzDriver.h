// Drives the snapshot records over a fuzzer's bytes: they are a store file read record by
// record; each record read is written back and must give its own bytes again, and becomes a
// bitmap.
#pragma once

#include "PvKernel32.h"
#include "TavoSnapshot.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "IPvFile.h"

// A file in memory; writes beyond `writeLimit` bytes fall short, as on a full disk.
class PvSnapshotMemoryFile : public IPvFile
{
public:
    std::vector<unsigned char> bytes;
    std::size_t position = 0;
    std::size_t writeLimit = std::numeric_limits<std::size_t>::max();
    std::uint32_t largestRead = 0; // a reader sized by the file asks for no more than it holds

    std::int64_t tell() override { return static_cast<std::int64_t>(position); }

    std::int64_t seek(std::int64_t distance, int direction, int origin) override
    {
        const std::int64_t base = origin == 0 ? 0 : origin == 1 ? tell() : size();
        position = static_cast<std::size_t>(std::max<std::int64_t>(0, base + direction * distance));
        return tell();
    }

    bool isEOF() override { return position >= bytes.size(); }

    void rewind() override { position = 0; }

    std::int64_t size() override { return static_cast<std::int64_t>(bytes.size()); }

    void *id() override { return nullptr; }

    bool flush() override { return true; }

    bool isOpened() override { return true; }

    void close(bool) override {}

    const wchar_t *fileName() const override { return L"memory"; }

    const wchar_t *fullName() const override { return L"memory"; }

    void setFullName(const wchar_t *) override {}

    bool isDirty() override { return false; }

    std::uint32_t fileIdentifier() override { return 0; }

    int status() override { return 0; }

    void setEOF(bool) override { bytes.resize(position); }

    void deleteFile() override {}

    std::uint32_t write(const void *data, std::uint32_t count) override
    {
        if (position + count > writeLimit)
            return 0;
        if (bytes.size() < position + count)
            bytes.resize(position + count);
        std::memcpy(bytes.data() + position, data, count);
        position += count;
        return count;
    }

    std::uint32_t read(void *data, std::uint32_t count) override
    {
        largestRead = std::max(largestRead, count);
        const std::size_t n =
                position < bytes.size() ? std::min<std::size_t>(count, bytes.size() - position) : 0;
        std::memcpy(data, bytes.data() + position, n);
        position += n;
        return static_cast<std::uint32_t>(n);
    }

    int create(int, std::uint32_t, std::uint32_t) override { return 0; }

    int parseFileName() override { return 0; }
};

/// Non-zero when a record read back does not write the same bytes, or reading asks for more
/// bytes than the file holds.
inline int tavoSnapshotFuzzRecords(const uint8_t *data, size_t size)
{
    PvSnapshotMemoryFile file;
    file.bytes.assign(data, data + size);
    TavoSnapshot snapshot;
    while (file.position < file.bytes.size()) {
        const std::size_t start = file.position;
        if (!snapshot.deserialize(&file))
            break;
        PvSnapshotMemoryFile copy;
        if (!snapshot.serialize(&copy))
            return 1;
        if (copy.bytes.size() != file.position - start
            || !std::equal(copy.bytes.begin(), copy.bytes.end(), file.bytes.begin() + start))
            return 1;
        if (HBITMAP bitmap = snapshot.createHBmp())
            (void)DeleteObject(bitmap);
    }
    return file.largestRead > std::max<std::size_t>(file.bytes.size(), 8) ? 1 : 0;
}
