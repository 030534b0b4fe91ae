/*
 * Gives tests an object to pass wherever code takes a Fyil::Image, without decoding a file or
 * opening a dataset. The test controls the path and the depth, and the notice counter is the only
 * state an interface call changes. Calls need no order: loading, creating or setting a palette
 * leaves the size, validity and pixel queries answering as before. Code that needs real pixels or
 * a non-zero size cannot be exercised through it.
 */
#pragma once

// A small stand-in for an image of the image interface: every slot answers a fixed value, except
// the path, the colour depth and the overview notice, which the tests set and count.

#include "FyilImage.h"

namespace PvFastImageTest {

// The override on each slot makes the compiler reject a signature that no longer matches
// Fyil::Image. A pure virtual added there makes this class abstract until it gets an answer here
// too.
class FakeImage : public Fyil::Image
{
public:
    // Explicit, so that a bare path does not silently turn into an image. The depth has no setter:
    // a test that needs 8 bits passes it here.
    explicit FakeImage(const FyString &path = FyString(), int depth = 24)
        : m_path(path), m_depth(depth)
    {}

    FyString sourceFilePath() const override { return m_path; }

    int colorDepth() const override { return m_depth; }

    int notifyOverviewHasBuild() override
    {
        // Nothing here resets the count, so a test that reuses one object compares it with the
        // value before the step it checks.
        ++notices;
        return 0;
    }

    // Leaves the notice count alone, so one object can stand for several files in turn.
    void setPath(const FyString &path) { m_path = path; }

    /// How often notifyOverviewHasBuild was called.
    int notices = 0;

    int componentType() const override { return 0; }

    // The module test takes 0 from loadPic as success and 503 for a missing file, so this load
    // looks successful although isValid() still answers false.
    int loadPic(const FyString &, bool, bool) override { return 0; }

    int adjust(double, double, double) override { return 0; }

    // The image reference is not assigned: a caller that reads it after the call sees what it put
    // there.
    int reSample(long, long, int, Image *&) override { return 0; }

    int reSample(long, long, int) override { return 0; }

    bool copy(const Image *) override { return false; }

    void setTransIndex(long) override {}

    void setTransColor(tagRGBQUAD) override {}

    bool isValid() const override { return false; }

    int imageType() const override { return 0; }

    HBITMAP makeBitmap(HDC, long, long) override { return nullptr; }

    void *getBitmapInfo() override { return nullptr; }

    std::uint8_t *getPixels(unsigned) override { return nullptr; }

    std::uint8_t *getDIBPixels() override { return nullptr; }

    unsigned long getSize() override { return 0; }

    unsigned long long getImageSize() const override { return 0; }

    long height() const override { return 0; }

    long width() const override { return 0; }

    // Differs from the 96.0 that a new image from the module's factory reports, so code that
    // divides by the resolution meets a zero here.
    double xResolution() const override { return 0; }

    double yResolution() const override { return 0; }

    int reSample(bool, bool, long, long, long, long, const KtGePoint2d &, const KtGePoint2d &,
                 const KtGePoint2d &, Image *&, unsigned long, const KtGeMatrix2d &) override
    {
        return 0;
    }

    // The buffer is not painted, so its pixels keep what the caller stored in them.
    int reSample(bool, bool, Fyil::ImageBuf &, unsigned long, unsigned long, long, long,
                 const KtGePoint2d &, const KtGePoint2d &, const KtGePoint2d &,
                 const KtArray<KtGePoint2d> *, double, double, double, unsigned) override
    {
        return 0;
    }

    int reSampleForPlot(bool, bool, Fyil::ImageBuf &, unsigned long, unsigned long, long, long,
                        const KtGePoint2d &, const KtGePoint2d &, const KtGePoint2d &,
                        const KtArray<KtGePoint2d> *, double, double, double, unsigned) override
    {
        return 0;
    }

    void checkAndSetImageBkAndFrClr(tagRGBQUAD, tagRGBQUAD) override {}

    bool rotate(float, Image *) override { return false; }

    bool save(const FyString &, unsigned) override { return false; }

    void *create(unsigned, unsigned, unsigned, unsigned) override { return nullptr; }

    bool createFromArray(std::uint8_t *, unsigned, unsigned, unsigned, unsigned, bool) override
    {
        return false;
    }

    unsigned getEffWidth() const override { return 0; }

    bool alphaIsValid() const override { return false; }

    void setPixelColor(long, long, tagRGBQUAD, bool) override {}

    void setPixelColor(long, long, unsigned) override {}

    void setPixelIndex(long, long, std::uint8_t) override {}

    std::uint8_t getPixelIndex(long, long) const override { return 0; }

    tagRGBQUAD getPixelColor(long, long, bool) const override { return tagRGBQUAD(); }

    std::uint8_t getPixelGray(long, long) const override { return 0; }

    void setPalette(const tagRGBQUAD *, unsigned) override {}

    tagRGBQUAD *getPalette() const override { return nullptr; }

    unsigned getPaletteSize() const override { return 0; }

    void clear(std::uint8_t) override {}

    long draw2(HDC, long, long, long, long) override { return 0; }

    bool crop(long, long, long, long, Image *) override { return false; }

    bool createFromHBITMAP(HBITMAP, HPALETTE) override { return false; }

    bool decreaseBpp(unsigned, bool, const tagRGBQUAD *, unsigned) override { return false; }

    bool increaseBpp(unsigned, const tagRGBQUAD *) override { return false; }

    bool buildOverView() override { return false; }

    int createLowDPIImageFile(FyString &, const FyString &, unsigned, unsigned, int) override
    {
        return 0;
    }

    // The handler is dropped rather than stored, so it is never called and never handed back by a
    // later call.
    ProgressHandler setLoadProgressHandler(ProgressHandler) override { return nullptr; }

    bool lockImage(const FyString &) override { return false; }

    bool unlockImage() override { return false; }

    int adjustImageOrg(FyilImageOrg) override { return 0; }

    int bitonalClearlyProcess() override { return 0; }

    void setBitonalFlag(bool) override {}

    long getTransIndex() const override { return 0; }

    bool Decode(std::uint8_t *, unsigned, unsigned, bool) override { return false; }

    // Neither the buffer pointer nor the length is assigned, so the false result is all a caller
    // can go by.
    bool Encode(std::uint8_t *&, long &, unsigned) override { return false; }

    std::uint8_t alphaGet(long, long) const override { return 0; }

    void *getRawDIB() override { return nullptr; }

    void setForceDiskCache(bool) override {}

private:
    FyString m_path;
    int m_depth;
};

} // namespace PvFastImageTest
