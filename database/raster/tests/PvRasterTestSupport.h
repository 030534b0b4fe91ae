/*
 * Replaces the raster image libraries with pictures that know only their size, and builds small
 * drawings and DXF files around them. While a PvFakeRasterLibraries object lives, its two
 * factories are bound to PvDbCommonRasterImageDef, and their pictures count loads through a
 * pointer into the factory, so the factories must outlive the pictures. A test typically writes a
 * PNG header, adds a definition for that path and then an image that refers to the definition by
 * id. These helpers return a null id on failure; PvRasterOpen opens such an id again for
 * inspection. The DXF helpers turn a text file into pairs, write pairs back, and pick out the
 * records of one type.
 */
#pragma once

// Raster image tests: a small image library whose pictures read their size from a PNG header,
// a drawing in a temporary folder, and helpers that add images and definitions to it.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbRasterImage.h"
#include "KtDbRasterImageDef.h"
#include "KtDbSymbolUtilities.h"
#include "PvCrtShims.h"
#include "PvDbCommonRasterImageDef.h"
#include "PvEntityTestSupport.h"
#include "PvFakeImage.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

/// A picture that takes width and height from a PNG file's header and counts its loads.
class PvFakeRasterPicture : public PvFastImageTest::FakeImage
{
public:
    explicit PvFakeRasterPicture(int component, int *loads) : m_component(component), m_loads(loads)
    {}

    int componentType() const override { return m_component; }

    // Returns 0 when the size was read and 1 otherwise. The first 24 bytes are enough: 8 of
    // signature, 4 of chunk length, 4 of chunk type, then width at 16 and height at 20. Only the
    // letters P and N are checked, and a failed load leaves the former size in place.
    int loadPic(const FyString &path, bool, bool) override
    {
        // Counted before the file is opened, so attempts on a missing or foreign file count as
        // well.
        ++*m_loads;
        std::ifstream in(pvWideToUtf8(path), std::ios::binary);
        unsigned char header[24] = {0};
        if (!in.read(reinterpret_cast<char *>(header), 24) || header[1] != 'P' || header[2] != 'N')
            return 1;
        // PNG stores its numbers high byte first: 00 00 01 40 gives 256 + 64 = 320.
        auto be = [&](int at) {
            return (long(header[at]) << 24) | (long(header[at + 1]) << 16)
                   | (long(header[at + 2]) << 8) | long(header[at + 3]);
        };
        m_width = be(16);
        m_height = be(20);
        return 0;
    }

    int adjust(double, double, double) override { return 1; }

    // This and the other resampling forms do no work and leave their output image or buffer
    // untouched, so a caller can go only by the returned number.
    int reSample(long, long, int, Fyil::Image *&) override { return 1; }

    int reSample(long, long, int) override { return 1; }

    int colorDepth() const override { return 24; }

    // Takes over the size alone, through the public interface, so the source may be any kind of
    // picture but must not be null. The load counter does not move.
    bool copy(const Fyil::Image *source) override
    {
        m_width = source->width();
        m_height = source->height();
        return true;
    }

    // False for a new picture, whose size is 0 by 0, until a load or copy brings a positive size.
    bool isValid() const override { return m_width > 0 && m_height > 0; }

    long height() const override { return m_height; }

    long width() const override { return m_width; }

    double xResolution() const override { return 96.0; }

    double yResolution() const override { return 96.0; }

    int reSample(bool, bool, long, long, long, long, const KtGePoint2d &, const KtGePoint2d &,
                 const KtGePoint2d &, Fyil::Image *&, unsigned long, const KtGeMatrix2d &) override
    {
        return 1;
    }

    int reSample(bool, bool, Fyil::ImageBuf &, unsigned long, unsigned long, long, long,
                 const KtGePoint2d &, const KtGePoint2d &, const KtGePoint2d &,
                 const KtArray<KtGePoint2d> *, double, double, double, unsigned) override
    {
        return 3;
    }

    int reSampleForPlot(bool, bool, Fyil::ImageBuf &, unsigned long, unsigned long, long, long,
                        const KtGePoint2d &, const KtGePoint2d &, const KtGePoint2d &,
                        const KtArray<KtGePoint2d> *, double, double, double, unsigned) override
    {
        return 3;
    }

    bool rotate(float, Fyil::Image *) override { return false; }

    bool createFromArray(std::uint8_t *, unsigned, unsigned, unsigned, unsigned, bool) override
    {
        return false;
    }

    tagRGBQUAD getPixelColor(long, long, bool) const override { return tagRGBQUAD{}; }

    bool crop(long, long, long, long, Fyil::Image *) override { return false; }

    FyString sourceFilePath() const override { return FyString(); }

    int createLowDPIImageFile(FyString &, const FyString &, unsigned, unsigned, int) override
    {
        return 0;
    }

    long getTransIndex() const override { return -1; }

    std::uint8_t alphaGet(long, long) const override { return 255; }

    int notifyOverviewHasBuild() override { return 0; }

private:
    int m_component;
    // Belongs to the factory that made the picture and is never freed here.
    int *m_loads;
    long m_width = 0;
    long m_height = 0;
};

/// A factory of fake pictures; counts what it made, what was loaded and freed.
class PvFakeRasterFactory : public PvRasterImageFactory
{
public:
    explicit PvFakeRasterFactory(int component) : m_component(component) {}

    Fyil::Image *CreateImage(unsigned int) override
    {
        ++made;
        return new PvFakeRasterPicture(m_component, &loads);
    }

    // The bytes are ignored: the picture has no size, so isValid() is false, and made rises while
    // loads does not.
    Fyil::Image *CreateImage(unsigned char *, long, int) override { return CreateImage(0u); }

    // Clears the caller's pointer as well, so that it cannot be used or freed again. A null
    // pointer is counted in freed too, which matters when a test compares freed with made.
    void DestoryImage(Fyil::Image *&image) override
    {
        ++freed;
        delete image;
        image = nullptr;
    }

    void setCtxRootKey(const wchar_t *) override {}

    int made = 0;
    int loads = 0;
    int freed = 0;

private:
    int m_component;
};

/// Binds the fake libraries for the life of the object.
struct PvFakeRasterLibraries
{
    // The factories are members, so they are complete before this body runs and still alive when
    // the destructor unbinds them. The destructor binds null rather than an earlier pair, so two
    // of these objects should not overlap.
    PvFakeRasterLibraries() { PvDbCommonRasterImageDef::bindFactories(&loader, &common); }

    ~PvFakeRasterLibraries() { PvDbCommonRasterImageDef::bindFactories(nullptr, nullptr); }

    // Sums both factories, so a test need not know which of the two libraries was asked to load.
    int loads() const { return loader.loads + common.loads; }

    PvFakeRasterFactory loader{0};
    PvFakeRasterFactory common{1};
};

/// Writes the start of a PNG of width × height: signature and IHDR, which is all the fake reads.
inline void pvRasterWritePng(const std::string &path, std::uint32_t width, std::uint32_t height)
{
    std::ofstream out(path, std::ios::binary);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    out.write(reinterpret_cast<const char *>(signature), 8);
    // The IHDR data is 13 bytes long: 4 of width, 4 of height and the first 5 of rest below.
    const unsigned char length[4] = {0, 0, 0, 13};
    out.write(reinterpret_cast<const char *>(length), 4);
    out.write("IHDR", 4);
    for (std::uint32_t value : {width, height}) {
        const unsigned char be[4] = {
                static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
        out.write(reinterpret_cast<const char *>(be), 4);
    }
    // Bit depth 8, colour type 2 (RGB) and three zero settings, then four zero bytes in the place
    // of the checksum, which the fake picture does not read. The file ends here, after 33 bytes.
    const unsigned char rest[9] = {8, 2, 0, 0, 0, 0, 0, 0, 0};
    out.write(reinterpret_cast<const char *>(rest), 9);
}

/// Adds entity to the model space of db; its id, null on failure. The entity is closed.
inline KtDbObjectId pvRasterAddToModelSpace(KtDbDatabase &db, KtDbEntity *entity)
{
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    KtDbBlockTableRecord *space = nullptr;
    // The result is kept and tested only after the table is closed, so the table does not stay
    // open when the record is not found. The same order is used for the space below.
    const Tavo::ErrorStatus es = table->getAt(L"*Model_Space", space, KtDb::kForWrite, false);
    (void)table->close();
    if (es != Tavo::eOk)
        return KtDbObjectId();
    KtDbObjectId id;
    const Tavo::ErrorStatus added = space->appendKtDbEntity(id, entity);
    (void)space->close();
    if (added != Tavo::eOk)
        return KtDbObjectId();
    (void)entity->close();
    return id;
}

/// A definition of source added to the image dictionary under name; closed.
inline KtDbObjectId pvRasterAddDefinition(KtDbDatabase &db, const wchar_t *name,
                                          const wchar_t *source)
{
    KtDbObjectId dictId;
    if (KtDbRasterImageDef::createImageDictionary(&db, dictId) != Tavo::eOk || dictId.isNull())
        return KtDbObjectId();
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, dictId, KtDb::kForWrite) != Tavo::eOk)
        return KtDbObjectId();
    auto *def = new KtDbRasterImageDef;
    KtDbObjectId id;
    // Until setAt succeeds, def belongs to this function and has to be deleted; afterwards it is
    // in the database and may only be closed.
    if (KtDbDictionary::cast(object)->setAt(name, def, id) != Tavo::eOk) {
        delete def;
        (void)object->close();
        return KtDbObjectId();
    }
    // A null source leaves the definition without a file name. The result of setting it is
    // dropped, so a returned id shows that the definition was added, not that the source was
    // accepted.
    if (source)
        (void)def->setSourceFileName(source);
    (void)def->close();
    (void)object->close();
    return id;
}

/// An image of def placed at the origin, u and v spanning the whole picture; its id.
inline KtDbObjectId pvRasterAddImage(KtDbDatabase &db, KtDbObjectId def, const KtGeVector3d &u,
                                     const KtGeVector3d &v)
{
    auto *image = new KtDbRasterImage;
    (void)image->setImageDefId(def);
    (void)image->setOrientation(KtGePoint3d(0, 0, 0), u, v);
    // Only this step decides the returned id; the results of setting the definition and the
    // orientation are dropped.
    return pvRasterAddToModelSpace(db, image);
}

/// Opens id as T in mode for the life of the object.
template <class T> class PvRasterOpen
{
public:
    PvRasterOpen(KtDbObjectId id, KtDb::OpenMode mode)
    {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, mode) == Tavo::eOk) {
            // An object of another type casts to null and is closed at once, since the destructor
            // closes only what m_object holds. A failed open and a wrong type thus look the same:
            // get() returns null, and -> must not be used.
            m_object = T::cast(object);
            if (!m_object)
                (void)object->close();
        }
    }

    ~PvRasterOpen()
    {
        if (m_object)
            (void)m_object->close();
    }

    // A copy would close the same object a second time.
    PvRasterOpen(const PvRasterOpen &) = delete;
    PvRasterOpen &operator=(const PvRasterOpen &) = delete;

    T *operator->() const { return m_object; }

    T *get() const { return m_object; }

private:
    T *m_object = nullptr;
};

/// Text DXF as pairs of code and value lines.
inline std::vector<std::pair<std::string, std::string>> pvRasterReadDxf(const std::string &path)
{
    std::ifstream in(path);
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string code;
    std::string value;
    // Takes two lines at a time, so a code without a value line at the end of the file is dropped.
    // A file that cannot be opened gives an empty list.
    while (std::getline(in, code) && std::getline(in, value)) {
        // Codes may be padded and lines may end in a carriage return: " 10\r" has its first kept
        // character at 1 and its last at 2, which gives "10". A blank line gives an empty string.
        // Values lose their outer blanks too.
        auto trim = [](std::string s) {
            const auto a = s.find_first_not_of(" \r");
            const auto b = s.find_last_not_of(" \r");
            return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
        };
        pairs.emplace_back(trim(code), trim(value));
    }
    return pairs;
}

inline void pvRasterWriteDxf(const std::string &path,
                             const std::vector<std::pair<std::string, std::string>> &pairs)
{
    std::ofstream out(path);
    for (const auto &pair : pairs)
        out << pair.first << "\n" << pair.second << "\n";
}

/// The groups of each record named type, one vector a record.
inline std::vector<std::vector<std::pair<std::string, std::string>>>
pvRasterRecords(const std::vector<std::pair<std::string, std::string>> &pairs, const char *type)
{
    std::vector<std::vector<std::pair<std::string, std::string>>> records;
    bool in = false;
    for (const auto &pair : pairs) {
        // A group 0 ends the record before it and starts the next, and is not stored itself. For
        // type IMAGE, the pairs (0, IMAGE), (5, 2A), (0, LINE), (8, 0) give one record that holds
        // only (5, 2A).
        if (pair.first == "0") {
            in = pair.second == type;
            if (in)
                records.emplace_back();
            continue;
        }
        // True only after a record was added, so back() has an element; groups before the first
        // match are skipped.
        if (in)
            records.back().push_back(pair);
    }
    return records;
}
