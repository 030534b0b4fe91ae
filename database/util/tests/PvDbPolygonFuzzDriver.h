#pragma once

// The polygon reader over arbitrary bytes, and every clip of what it read against a fixed
// polygon, as contours and as strips. Shared by the fuzz harness and the test that replays its
// inputs.

#include "PvPolygonClipper.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>

// Inputs are cut here so that one run stays within a few milliseconds: the reader's arrays grow
// only with the numbers the text really holds.
constexpr std::size_t kPvDbPolygonFuzzMaxBytes = 4096;

/// A FILE that reads the bytes from memory and accepts the wide-character functions. Streams of
/// fmemopen() do not: glibc crashes or fails on their first wide read, so the bytes go into an
/// anonymous memory file instead. Null when it cannot be made.
inline std::FILE *pvDbPolygonMemoryFile(const char *bytes, std::size_t size)
{
    const int fd = memfd_create("pv-polygon", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, bytes + done, size - done);
        if (n <= 0) {
            close(fd);
            return nullptr;
        }
        done += static_cast<std::size_t>(n);
    }
    std::FILE *file = nullptr;
    if (lseek(fd, 0, SEEK_SET) == 0)
        file = fdopen(fd, "r");
    if (!file)
        close(fd);
    return file;
}

/// The first byte chooses whether hole flags are read; the rest is the polygon's text form.
inline int pvFuzzDbPolygon(const std::uint8_t *data, std::size_t size)
{
    using namespace EXPORTFUN;
    if (size < 2)
        return 0;
    const int holes = data[0] & 1;
    const std::size_t length = std::min(size, kPvDbPolygonFuzzMaxBytes) - 1;
    std::FILE *stream = pvDbPolygonMemoryFile(reinterpret_cast<const char *>(data) + 1, length);
    if (!stream)
        return 0;
    gpc_polygon read{0, nullptr, nullptr};
    gpc_read_polygon(stream, holes, &read);
    std::fclose(stream);

    gpc_point frame[] = {{-1, -1}, {3, -0.5}, {2.5, 4}, {0.5, 1.5}, {-2, 3}};
    gpc_vertex_list frameList{5, frame};
    gpc_polygon fixed{1, nullptr, &frameList};
    int fixedHole = 0;
    fixed.contour_holes = &fixedHole;
    for (int op = GPC_DIFF; op <= GPC_UNION; ++op) {
        gpc_polygon result{0, nullptr, nullptr};
        gpc_polygon_clip(gpc_op(op), &read, &fixed, &result);
        gpc_free_polygon(&result);
        gpc_polygon_clip(gpc_op(op), &fixed, &read, &result);
        gpc_free_polygon(&result);
        gpc_tristrip strips{0, nullptr};
        gpc_tristrip_clip(gpc_op(op), &read, &fixed, &strips);
        gpc_free_tristrip(&strips);
    }
    gpc_tristrip strips{0, nullptr};
    gpc_polygon_to_tristrip(&read, &strips);
    gpc_free_tristrip(&strips);
    gpc_free_polygon(&read);
    return 0;
}
