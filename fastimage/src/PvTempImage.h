#pragma once

// Reduced copies of an image held in memory: the thin dataset wrapper that reads in bitmap byte
// order, and the temporary image with its palette (thumbnails for the bitonal ink detection).

#include "PvFastImageExport.h"

#include <gdal.h>

#include "FyilImage.h"

/// One GDAL dataset; Close closes it, the destructor does not.
class PV_FASTIMAGE_EXPORT MGdal
{
public:
    bool LoadImage(const char *path);
    bool LoadImage(const wchar_t *path);
    void Close();

    GDALDatasetH dataset() const { return m_dataset; }

    void setDataset(GDALDatasetH dataset) { m_dataset = dataset; }

    int GetWidth() const;
    int GetHeight() const;
    PvImageType GetImageType() const;
    int GetPerPixelByte() const;
    unsigned long long GetImageSize() const;
    int GetPalSize() const;
    int GetOverviewCount() const;
    /// Reads the window into the caller's buffer of outWidth × outHeight pixels (rows padded to
    /// 4 bytes) in bitmap byte order; the type, or −1 on an error.
    int RasterIO(int x, int y, int width, int height, std::uint8_t *&buffer, int &outWidth,
                 int &outHeight);
    int RasterIO(int x, int y, int width, int height, std::uint8_t *&buffer, int &outWidth,
                 int &outHeight, int bandCount, const int *bandMap, int type);

private:
    GDALDatasetH m_dataset = nullptr;
};

/// A reduced copy of an image with its palette. It owns its palette, and its pixels unless they
/// are borrowed.
class PV_FASTIMAGE_EXPORT PvTempImage
{
public:
    /// Status bits of StatusJudgement.
    enum { kStatus1 = 1, kStatus2 = 2, kStatus4 = 4, kStatus8 = 8, kStatus16 = 16 };

    PvTempImage() = default;
    PvTempImage(const PvTempImage &) = delete;
    PvTempImage &operator=(const PvTempImage &) = delete;
    ~PvTempImage();

    /// A thumbnail of about width × height; never null (a failed read leaves the type −1).
    static PvTempImage *CreateThumbnail(GDALDatasetH dataset, const FyString &path, int width,
                                        int height);
    /// The palette of a read of the type into palette (null for none).
    static void CreatePalette(GDALDatasetH dataset, ColorPalette *&palette, int type);
    /// A reduced copy filled with pixels; null in this system (the step is empty).
    static PvTempImage *CreateTempImage(GDALDatasetH dataset, const FyString &path, int width,
                                        int height, unsigned status, bool inMemory);
    static unsigned StatusJudgement(GDALDatasetH dataset, int width, int height);
    static int CalLevelLowScale(GDALDatasetH dataset, int width, int height);
    static bool CreateOverviewImage(GDALDatasetH dataset, const FyString &path, int level,
                                    Fyil::ImageBuf *buffer);
    /// Copies the window of source into out (new pixels, the source's palette shared).
    static void ClipImageBuf(Fyil::ImageBuf &out, const Fyil::ImageBuf &source, int x, int y,
                             int width, int height);

    /// Reads the window of the full image (its pixels) from the copy; the copy's type.
    int RasterIO(int x, int y, int width, int height, std::uint8_t *&buffer, int &outWidth,
                 int &outHeight, ColorPalette *&palette);
    /// A copy of the palette block, or null.
    void GetPaletteCopy(ColorPalette *&palette) const;
    bool IsValid() const;
    void DestroyTempImage();
    int LoadFromDisk();
    int UnLoadFromDisk();
    bool BuildOverviewImageByGDIPlus();

    const Fyil::ImageBuf &imageBuf() const { return m_buffer; }

    int type() const { return m_type; }

    int level() const { return m_level; }

private:
    Fyil::ImageBuf m_buffer;
    bool m_pixelsBorrowed = true;
    int m_type = 0;
    int m_level = 1;
    HANDLE m_file = nullptr;
    HANDLE m_mapping = nullptr;
    std::wstring m_fileName;
};
