#pragma once

// A TrueType font for the tests, over FreeType: loads a face, measures characters and draws
// their outlines as polylines. Handed out by fake internal services in place of the graphics
// module's fonts.

#include "KtFont.h"
#include "PvDbTestHost.h"

#include <memory>

class PvTestTrueTypeFont : public KtFont
{
public:
    PvTestTrueTypeFont();
    ~PvTestTrueTypeFont() override;

    Tavo::ErrorStatus initialize(PvStreamBuf *stream) override;
    /// eInvalidInput for an empty path, eFileNotFound for a file FreeType cannot open.
    Tavo::ErrorStatus initialize(const KtString &fileName,
                                 const PvTtfDescriptor &descriptor) override;

    bool isShxFont() override { return false; }

    double getAbove() override;
    double getBelow() override;
    double getHeight() override;
    double getAverageWidth() override;
    bool hasCharacter(wchar_t ch) override;
    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *geometry,
                                    KtGeVector3d *normal, PvTextProperties &properties,
                                    int reserved) override;
    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *geometry,
                                    KtGeExtents3d &extents, KtGeMatrix3d *matrix,
                                    PvTextProperties &properties, int mode) override;
    /// The file, the face's family and its bold and italic style.
    void descriptor(PvTtfDescriptor &descriptor) override;

    void setRawTTFlags(unsigned flags) override { m_rawFlags = flags; }

    unsigned rawFlags() const { return m_rawFlags; }

private:
    /// Loads the outline of ch unscaled into the face's glyph slot: eNotInitializedYet without
    /// a face, eKeyNotFound when the face has no outline for it.
    Tavo::ErrorStatus loadOutline(wchar_t ch);

    struct Face;
    std::unique_ptr<Face> m_face;
    unsigned m_rawFlags = 0;
};

/// Internal services whose graphics module makes PvTestTrueTypeFont objects.
class PvTestTrueTypeServices : public PvDbTestInternalServices
{
public:
    KtFont *createKtTrueTypeFont() override
    {
        ++fontsMade;
        return new PvTestTrueTypeFont;
    }

    int fontsMade = 0;
};

/// A host with those internal services, installed for one scope.
class PvTestTrueTypeHostScope
{
public:
    class Host : public PvDbTestHost
    {
    public:
        TavoInternalServices *tavoInternalServices() override { return &trueType; }

        PvTestTrueTypeServices trueType;
    };

    PvTestTrueTypeHostScope() { (void)ktdbSetHostApplicationServices(&host); }

    ~PvTestTrueTypeHostScope() { (void)ktdbSetHostApplicationServices(nullptr); }

    PvTestTrueTypeHostScope(const PvTestTrueTypeHostScope &) = delete;
    PvTestTrueTypeHostScope &operator=(const PvTestTrueTypeHostScope &) = delete;

    Host host;
};
