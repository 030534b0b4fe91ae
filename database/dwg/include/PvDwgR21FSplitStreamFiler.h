#pragma once

// The object filer of 2007-and-later files: data, handle and string streams.

#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgR21StreamFiler.h"
#include "PvDwgStream.h"

#include <cstdint>

class KtString;
class PvBitFlatMemBuf;
struct KtDbProxyBits;

/// A split filer whose texts go to a string stream of their own (PvDwgR21StreamFiler). On
/// reading, the texts sit at the end of the record's data, found backwards from the data end
/// through their length trailer; a trailer that points outside the record's data leaves the
/// texts absent and sets the filer status eDwgNeedsRecovery. On writing, close joins the string
/// stream and its trailer onto the data before the data end is patched in.
class PVDATABASE_EXPORT PvDwgR21FSplitStreamFiler : public PvDwgFSplitStreamFiler
{
public:
    KTRX_DECLARE_CLASS(PvDwgR21FSplitStreamFiler)

    PvDwgR21FSplitStreamFiler();
    ~PvDwgR21FSplitStreamFiler() override;

    /// Texts through the string stream.
    Tavo::ErrorStatus readString(wchar_t **text) override;
    Tavo::ErrorStatus writeString(const wchar_t *text) override;
    Tavo::ErrorStatus readString(KtString &text) override;
    Tavo::ErrorStatus writeString(const KtString &text) override;
    /// The code page of this filer and of its string stream.
    Tavo::ErrorStatus setStrConvertCodePageId(code_page_id codePage) override;
    /// For writing, appends the texts with their trailer to the data first; then closes the
    /// string stream, the handle and the data streams.
    void close() override;
    /// close's record end with the streams left open, the string stream's too.
    void finishW() override;
    /// The split filer's restart, the string stream's too.
    bool restartW() override;

    using PvDwgFSplitStreamFiler::openW;
    /// The data, handle and string streams all over buf.
    void openR(PvStreamBuf *buf, KtDbFilerController *controller);
    /// Data, handles and texts each into their own buffer.
    void openW(PvStreamBuf *data, PvStreamBuf *handles, PvStreamBuf *strings,
               KtDbFilerController *controller);
    /// The data, string and handle positions; seekPos puts all three back, so that a record
    /// read again from a told position meets its texts again from the same one.
    Pos tellPos() override;
    void seekPos(const Pos &pos) override;
    /// The rest of the string stream.
    Tavo::ErrorStatus getObjectStrData(PvBitBinaryData &data) override;
    /// Texts are kept in the string stream itself: writes nothing, eNotImplementedYet.
    Tavo::ErrorStatus writeObjectStrData(const PvBitBinaryData &data) override;
    /// One text through readString(KtString&).
    KtString readString();
    /// Reads the data end E, finds the texts before it through their trailer, ends the data
    /// where the texts begin and starts the handle stream at E.
    void readInitData() override;
    /// The split filer's, and the string stream's status too.
    void prepareReuse() override;

    /// The trailer read backwards from bit position p (E on entry) of filer: on success p is the
    /// bit where the texts end and length their length in bits. False when the trailer does not
    /// fit between dataStart and p.
    static bool readStrDataLength(PvDwgStreamFiler &filer, std::uint64_t &p, std::uint64_t &length,
                                  std::uint64_t dataStart = 0);
    /// Appends the bits written to strings (its position), then their length trailer, at data's
    /// position: a single 0 bit when strings holds none.
    static void appendStrData(PvDwgStreamFiler &data, PvDwgStreamFiler &strings);
    /// Cuts the texts and their trailer off the end of data (its length): the texts go to
    /// strings, whose bit length is set to theirs, and data then ends where they began. False
    /// for a trailer that does not fit in data, which is then left as it was (strings emptied).
    static bool extractStrData(PvDwgStreamFiler &data, PvBitFlatMemBuf &strings);
    /// The stream forms on runs of bits. extractStrData followed by appendStrData gives back
    /// the same bits with a freshly written trailer.
    static bool extractStrData(KtDbProxyBits &data, KtDbProxyBits &strings);
    static void appendStrData(KtDbProxyBits &data, const KtDbProxyBits &strings);

    PvDwgR21StreamFiler &stringFiler() { return m_stringFiler; }

protected:
    /// The usual record read in place: with the data end end past dataStart and the data
    /// position, and the flag bit before it held and clear (no texts), the string stream is
    /// emptied at the flag and the data ends there, its position kept, as readStrDataLength and
    /// the set-up after it leave them when they seek back to that position. False, with nothing
    /// changed, for any other record.
    bool takeHeldRecordWithoutTexts(std::uint64_t end, std::uint64_t dataStart);

    /// Whether the string stream may hold anything since it was last started over: a record
    /// that wrote no text leaves it at its start and empty, and its cut and restart change
    /// nothing then.
    bool stringsTouched()
    {
        PvDwgStream *strings = m_stringFiler.stream();
        return strings == nullptr || strings->tell() != 0 || strings->length() != 0;
    }

    PvDwgR21StreamFiler m_stringFiler;
};
