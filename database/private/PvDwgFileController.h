#pragma once

// Not public: the controller base of the DWG loaders and writers, and its reading side.

#include "KtDbFilerController.h"
#include "KtString.h"
#include "PvDwgFileLayout.h"

#include <cstdint>

class PvFlatMemBuf;

/// What the DWG loaders and writers of every generation share beyond the plain controller: the
/// counted 8-bit texts of the plain (not bit-coded) sections, read from and written to the
/// controller's stream. Readers throw PvErrorStatus for a length the file cannot hold.
class PVDATABASE_EXPORT PvDwgFileController : public KtDbFilerController
{
public:
    KTRX_DECLARE_CLASS(PvDwgFileController)

    PvDwgFileController();
    ~PvDwgFileController() override;

    /// RS length (signed), then that many bytes; the text is the bytes before the first zero.
    /// A length of 0 or less, or one past the end of the stream, throws
    /// eDwgObjectImproperlyRead.
    virtual KtString readString();
    /// RL length (signed), then that many bytes without terminator. A negative length, or one
    /// past the end of the stream, throws eDwgObjectImproperlyRead.
    virtual KtString readString32();
    /// The same into a new zero-terminated buffer the caller frees with delete[] (null for an
    /// empty text); eDwgObjectImproperlyRead for a bad length instead of throwing.
    virtual Tavo::ErrorStatus readString32(char **text);
    /// RS strlen + 1 (1 for a missing text), then the bytes and the terminating zero.
    virtual void writeString(const char *text);
    /// RL strlen, then the bytes without terminator.
    virtual void writeString32(const char *text);

    /// The narrow forms of a value string.
    void writeString(const KtString &text) { writeString(text.kszPtr()); }

    void writeString32(const KtString &text) { writeString32(text.kszPtr()); }

protected:
    /// Bytes between the stream's position and its end (0 without a stream).
    std::uint64_t bytesLeft() const;

    /// The UTF-16 texts of the plain sections of 2007 and later files. readWideString: RS count
    /// of units, then the units (the text ends at the first zero unit). readWideString32: RL
    /// byte count, then count / 2 units (none below 2; an odd byte is read over). A count past
    /// the end of the stream throws eDwgObjectImproperlyRead.
    KtString readWideString();
    KtString readWideString32();

private:
    KtString readUnits(std::uint64_t count);
};

/// The reading side of the DWG controllers: the section locators, the scratch buffer each plain
/// section is read into, the modular numbers of the object map and the preview image.
class PVDATABASE_EXPORT PvDwgInController : public PvDwgFileController
{
public:
    KTRX_DECLARE_CLASS(PvDwgInController)

    PvDwgInController();
    ~PvDwgInController() override;

    /// Stores the stream.
    Tavo::ErrorStatus openR(PvStreamBuf *stream) override;
    /// Reads the preview address at 0x0D, then loadPreviewImg.
    Tavo::ErrorStatus getPreviewImg(PvThumbnailImage *image) override;
    /// Reads 1 to 4 entries of the preview at the preview address into image; a damaged preview
    /// leaves image with what was read. eOk.
    Tavo::ErrorStatus loadPreviewImg(PvThumbnailImage *image) override;
    /// The scratch buffer.
    virtual PvFlatMemBuf *getBuffer();
    /// The project data of the drawing; nothing at this level (size 0, null).
    virtual Tavo::ErrorStatus getVbaProjectData(std::uint32_t &size, unsigned char *&data);

    /// Reads size bytes from the stream into the scratch buffer. A negative size or one past the
    /// end of the stream throws eInvalidInput.
    void loadBitBuffer(long long size);
    /// One unsigned modular char of the stream into value; answers the bytes used. An eleventh
    /// byte throws eDwgNeedsRecovery, and so does the end of the stream.
    int readHandleOffset(std::uint64_t &value);
    /// One signed modular char of the stream into value; answers the bytes used. A seventh byte
    /// throws eDwgNeedsRecovery, and so does the end of the stream.
    int readMapOffset(std::int32_t &value);

    const PvDwgFileSectionsInfo &sections() const { return m_sections; }

    PvDwgFileSectionsInfo &sections() { return m_sections; }

protected:
    /// Throws eDwgNeedsRecovery unless count bytes are left in the stream.
    void requireBytes(std::uint64_t count) const;

    PvDwgFileSectionsInfo m_sections;
    PvFlatMemBuf *m_pScratch = nullptr;
};
