#pragma once

// Not public: the fixed parts of the R13 to 2000 file layout that the loader and the writer share.

#include <cstdint>

/// The locator records of the file header, by their number in the file.
enum PvDwgSectionRecord : int {
    kPvDwgRecordHeader = 0,
    kPvDwgRecordClasses = 1,
    kPvDwgRecordObjectMap = 2,
    kPvDwgRecordFreeSpace = 3,
    kPvDwgRecordTemplate = 4,
    kPvDwgRecordAuxHeader = 5,
    kPvDwgRecordCount = 6
};

/// Where each section of an R13 to 2000 file lies: address and size of the six locator records
/// (zero when absent), the extra word kept beside the object map record (the value read from the
/// free-space record), and the preview image address.
struct PvDwgFileSectionsInfo
{
    struct Locator
    {
        std::uint32_t address = 0;
        std::uint32_t size = 0;
    };

    Locator records[kPvDwgRecordCount];
    std::uint32_t objectMapExtra = 0;
    std::uint32_t previewAddress = 0;

    const Locator &operator[](int record) const { return records[record]; }

    Locator &operator[](int record) { return records[record]; }
};

/// The sentinels around the sections, 16 bytes each.
constexpr unsigned char kPvDwgFileHeaderEnd[16] = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                                   0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};
constexpr unsigned char kPvDwgHeaderVarsStart[16] = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE,
                                                     0x38, 0xA9, 0x5F, 0x7C, 0x68, 0xB8,
                                                     0x4E, 0x6D, 0x33, 0x5F};
constexpr unsigned char kPvDwgHeaderVarsEnd[16] = {0x30, 0x84, 0xE0, 0xDC, 0x02, 0x21, 0xC7, 0x56,
                                                   0xA0, 0x83, 0x97, 0x47, 0xB1, 0x92, 0xCC, 0xA0};
constexpr unsigned char kPvDwgClassesStart[16] = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                                  0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
constexpr unsigned char kPvDwgClassesEnd[16] = {0x72, 0x5E, 0x3B, 0x47, 0x3B, 0x56, 0x07, 0x3A,
                                                0x3F, 0x23, 0x0B, 0xA0, 0x18, 0x30, 0x49, 0x75};
constexpr unsigned char kPvDwgPreviewStart[16] = {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                                  0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};
constexpr unsigned char kPvDwgPreviewEnd[16] = {0xE0, 0xDA, 0x92, 0xF8, 0x2B, 0xC9, 0xD7, 0xD7,
                                                0x62, 0xA8, 0x35, 0xC0, 0x62, 0xBB, 0xEF, 0xD4};
constexpr unsigned char kPvDwgSecondHeaderStart[16] = {0xD4, 0x7B, 0x21, 0xCE, 0x28, 0x93,
                                                       0x9F, 0xBF, 0x53, 0x24, 0x40, 0x09,
                                                       0x12, 0x3C, 0xAA, 0x01};
constexpr unsigned char kPvDwgSecondHeaderEnd[16] = {0x2B, 0x84, 0xDE, 0x31, 0xD7, 0x6C,
                                                     0x60, 0x40, 0xAC, 0xDB, 0xBF, 0xF6,
                                                     0xED, 0xC3, 0x55, 0xFE};

/// Seed of the CRC-16 of the header variables, the object map pages and the object records.
constexpr std::uint16_t kPvDwgSectionCrcSeed = 0xC0C1;

/// The value the file header's CRC is XORed with for a count of locator records: 3 to 6 have
/// one, any other count none (0).
constexpr std::uint16_t pvDwgFileHeaderCrcXor(std::uint32_t recordCount)
{
    return recordCount == 3   ? 0xA598
           : recordCount == 4 ? 0x8101
           : recordCount == 5 ? 0x3CC4
           : recordCount == 6 ? 0x8461
                              : 0;
}

/// Item class ids of the classes section: an entity class, and what is written for objects.
constexpr short kPvDwgClassEntity = 0x1F2;
constexpr short kPvDwgClassObject = 0x1F3;

/// Preview entry codes.
enum PvDwgPreviewCode : int {
    kPvDwgPreviewHeader = 1,
    kPvDwgPreviewBmp = 2,
    kPvDwgPreviewWmf = 3,
    kPvDwgPreviewPng = 6
};

/// Most preview entries a file holds (header data, BMP, WMF, PNG).
constexpr int kPvDwgPreviewMaxEntries = 4;
