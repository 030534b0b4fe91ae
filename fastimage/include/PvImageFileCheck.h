#pragma once

// Checks an image module makes of a file's own structure before a decoder reads it, where the
// decoders trust what the file says. The file is read through GDAL's virtual file layer, so a
// name of a file on disk and one of bytes held in memory are checked alike.

#include <cpl_vsi.h>
#include <cstdint>
#include <cstring>

/// False when a JPEG 2000 file (a first box of the signature's type "jP  ") holds a top-level
/// box that is shorter than its own header or runs past the end of the file; true for any other
/// file, and for one that cannot be read (the decoder's open then fails on its own).
inline bool pvJpeg2000BoxesFit(const char *gdalName)
{
    // The decoder takes a file for JPEG 2000 by this type alone, whatever the signature box's
    // length and contents: the check must not look for more than it does.
    static const unsigned char kSignatureType[4] = {0x6A, 0x50, 0x20, 0x20};
    VSILFILE *file = gdalName ? VSIFOpenL(gdalName, "rb") : nullptr;
    if (!file)
        return true;
    bool fits = true;
    unsigned char head[16] = {};
    if (VSIFReadL(head, 1, 8, file) == 8 && std::memcmp(head + 4, kSignatureType, 4) == 0
        && VSIFSeekL(file, 0, SEEK_END) == 0) {
        const std::uint64_t size = VSIFTellL(file);
        std::uint64_t at = 0;
        // A file of more boxes than this is not a picture the modules show.
        for (int boxes = 0; fits && at < size && boxes < 100000; ++boxes) {
            if (size - at < 8 || VSIFSeekL(file, at, SEEK_SET) != 0
                || VSIFReadL(head, 1, 8, file) != 8) {
                fits = false;
                break;
            }
            std::uint64_t length = (std::uint64_t(head[0]) << 24) | (std::uint64_t(head[1]) << 16)
                                   | (std::uint64_t(head[2]) << 8) | std::uint64_t(head[3]);
            std::uint64_t header = 8;
            if (length == 1) {
                if (size - at < 16 || VSIFReadL(head + 8, 1, 8, file) != 8) {
                    fits = false;
                    break;
                }
                length = 0;
                for (int i = 8; i < 16; ++i)
                    length = (length << 8) | head[i];
                header = 16;
            } else if (length == 0) {
                break; // the last box runs to the end of the file
            }
            if (length < header || length > size - at)
                fits = false;
            else
                at += length;
        }
    }
    VSIFCloseL(file);
    return fits;
}
