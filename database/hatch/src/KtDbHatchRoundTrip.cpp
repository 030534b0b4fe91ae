// What files of older versions cannot hold of a hatch: the gradient record of its extension
// dictionary, and the block reference with the hatch in its extended data that stands for it
// in files without a hatch entity.

#include "KtCmColor.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbGeEdgesIO.h"
#include "KtDbHandle.h"
#include "KtDbHatchImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "KtGeCircArc2d.h"
#include "KtGeContext.h"
#include "KtGeEllipArc2d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve2d.h"
#include "KtGePoint3d.h"
#include "KtGePolyline2dWithBulge.h"
#include "KtRxClass.h"
#include "PvDwgStream.h"
#include "PvException.h"
#include "PvFlatFiler.h"
#include "PvFlatMemBuf.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>

#include "HatchXDataFiler.h"

namespace {

// Key of the record in the hatch's extension dictionary. decomposeForSaveHatchDataOnly stores
// under it, and composeForLoad looks it up, reads the gradient back and erases the record, so both
// sides depend on this exact spelling.
constexpr wchar_t kHatchRtXrecord[] = L"ACAD_XREC_ROUNDTRIP";
// Opens the chain attached to the block reference, and is also the name under which the extended
// data of boundary objects is fetched and extended.
constexpr wchar_t kHatchRtApp[] = L"ACAD";

// ---- Chains -----------------------------------------------------------------------------------

// Builds a chain item by item; the chain is the builder's until taken.
class HatchRtChain
{
public:
    // Frees a chain that nobody took. take() clears both pointers, so items handed to a caller are
    // not freed here.
    ~HatchRtChain() { (void)ktutRelRb(m_head); }

    // Links a new item behind m_tail, or makes it the head of an empty chain. When no item can be
    // made it returns null and the chain stays as it was; the typed writers below then leave their
    // value out.
    resbuf *item(int code)
    {
        resbuf *rb = ktutNewRb(code);
        if (!rb)
            return nullptr;
        if (m_tail)
            m_tail->rbnext = rb;
        else
            m_head = rb;
        m_tail = rb;
        return rb;
    }

    void text(int code, const wchar_t *value)
    {
        if (resbuf *rb = item(code))
            ktutBuildRbString(rb, value ? value : L"");
    }

    void int16(int code, int value)
    {
        if (resbuf *rb = item(code))
            rb->resval.rint = static_cast<short>(value);
    }

    void int32(int code, int value)
    {
        if (resbuf *rb = item(code))
            rb->resval.rlong = value;
    }

    void real(int code, double value)
    {
        if (resbuf *rb = item(code))
            rb->resval.rreal = value;
    }

    void point(int code, double x, double y, double z)
    {
        if (resbuf *rb = item(code)) {
            rb->resval.rpoint[0] = x;
            rb->resval.rpoint[1] = y;
            rb->resval.rpoint[2] = z;
        }
    }

    // Group 1005 carries a handle as digits in text, so the id is turned into a string first.
    // prepareFromBlockRef gets an id back from it with ktdbGetObjectIdFromResbuf.
    void handle(const KtDbObjectId &id)
    {
        wchar_t digits[20] = {0};
        id.handle().getIntoAsciiBuffer(digits);
        text(1005, digits);
    }

    void binary(int code, const std::string &bytes)
    {
        if (resbuf *rb = item(code))
            ktutBuildRbBin(rb, static_cast<int>(bytes.size()), bytes.data());
    }

    resbuf *tail() const { return m_tail; }

    // The tail after a filer appended behind it.
    void follow()
    {
        // A HatchXDataFiler built on tail() links its items straight into the list and knows
        // nothing of m_tail. Without this walk the next item() would overwrite that rbnext and the
        // filer's items would drop out of the chain.
        while (m_tail && m_tail->rbnext)
            m_tail = m_tail->rbnext;
    }

    resbuf *head() const { return m_head; }

    // Hands the items over to the caller, who must release them from now on. Both pointers are
    // cleared, so the builder can start a new chain.
    resbuf *take()
    {
        resbuf *head = m_head;
        m_head = m_tail = nullptr;
        return head;
    }

private:
    resbuf *m_head = nullptr;
    resbuf *m_tail = nullptr;
};

// Matches group code and exact text together, since a marker such as "HATCH" could also turn up
// under another code. A null item or a null string is no match.
bool hatchRtIsText(const resbuf *rb, int code, const wchar_t *text)
{
    return rb && rb->restype == code && rb->resval.rstring
           && std::wcscmp(rb->resval.rstring, text) == 0;
}

// Counts the items behind rb, not rb itself; null gives 0. The result is the upper limit against
// which counts found in extended data are tested before anything is allocated or read for them.
long long hatchRtItemsAfter(const resbuf *rb)
{
    long long n = 0;
    for (const resbuf *it = rb ? rb->rbnext : nullptr; it; it = it->rbnext)
        ++n;
    return n;
}

// ---- The gradient record ------------------------------------------------------------------

std::string hatchRtNarrow(const wchar_t *text)
{
    std::string out;
    // Codes below 256 keep their value in one byte, and hatchRtWiden restores them exactly.
    // Anything higher becomes '?', so such a character does not survive the round trip.
    for (const wchar_t *c = text; c && *c; ++c)
        out.push_back(*c < 256 ? static_cast<char>(*c) : '?');
    return out;
}

// Memory target for the bytes of one binary item: the filer writes through the stream into the
// buffer. The members are declared in that order because each one points to the one before it, and
// destruction runs in reverse.
class HatchRtBytes
{
public:
    HatchRtBytes()
    {
        (void)m_stream.setBitLength(0);
        m_filer.setStream(&m_stream);
    }

    PvFlatFiler &filer() { return m_filer; }

    std::string bytes() const
    {
        // The filer's position after the last write is the number of bytes written, so this must
        // be called after writing and before anything moves the position.
        const long long length = m_filer.tell();
        return std::string(reinterpret_cast<const char *>(m_buffer.buffer()),
                           static_cast<std::size_t>(std::max(0LL, length)));
    }

private:
    PvFlatMemBuf m_buffer;
    PvDwgStream m_stream{&m_buffer};
    PvFlatFiler m_filer;
};

// Writes one colour entry without names. Its parts take 4 + 2 + 2 + 4 + 4 + 4 + 4 = 24 bytes,
// which is also the value in the first word. readGradientColor reads the same order: size, two
// shorts, colour word, flags, then two name lengths, here zero.
void hatchRtColorEntry(PvFlatFiler &filer, const KtCmColor &color)
{
    (void)filer.writeInt32(24);
    (void)filer.writeInt16(1);
    (void)filer.writeInt16(0);
    (void)filer.writeInt32(static_cast<int>(color.color()));
    (void)filer.writeInt32(0);
    (void)filer.writeInt32(0);
    (void)filer.writeInt32(0);
}

// A reader of one binary item through the flat filer; every read is checked against the bytes
// the item holds.
class HatchRtReader
{
public:
    // A missing or empty item gives a length of 0 and the buffer is not opened. Every request for
    // one or more bytes then fails in fits(), so callers need no separate test for an empty item.
    explicit HatchRtReader(const hqs_binary &chunk)
        : m_length(chunk.buf && chunk.clen > 0 ? chunk.clen : 0)
    {
        if (m_length > 0)
            m_buffer.open(chunk.buf, static_cast<std::uint32_t>(m_length), 0);
        m_stream.reset(new PvDwgStream(&m_buffer));
        m_filer.setStream(m_stream.get());
        (void)m_filer.setDwgVer(KtDb::kDwgAC1027, KtDb::kMaintenanceReleaseCurrent);
    }

    long long left() const { return m_length - m_filer.tell(); }

    // Each read asks here first, so a value is read whole or not at all, and a failed read leaves
    // the position where it was. A negative length, as a damaged count may give, is refused as
    // well.
    bool fits(long long bytes) const { return bytes >= 0 && bytes <= left(); }

    PvFlatFiler &filer() { return m_filer; }

    bool int32(int &value)
    {
        if (!fits(4))
            return false;
        (void)m_filer.readInt32(&value);
        return true;
    }

    bool real(double &value)
    {
        if (!fits(8))
            return false;
        (void)m_filer.readDouble(&value);
        return true;
    }

    // n bytes of text; false when the item holds fewer.
    bool text(long long n, std::string &out)
    {
        if (!fits(n))
            return false;
        // The size was tested against the bytes left just above, so a large length in the data
        // cannot cause a large allocation.
        out.assign(static_cast<std::size_t>(n), '\0');
        if (n > 0)
            (void)m_filer.readBytes(&out[0], static_cast<unsigned int>(n));
        // The stored length includes the closing zero, which must not become part of the string.
        // The position has still moved on by all n bytes.
        const std::size_t zero = out.find('\0');
        if (zero != std::string::npos)
            out.resize(zero);
        return true;
    }

    bool done() const { return left() <= 0; }

private:
    long long m_length;
    PvFlatMemBuf m_buffer;
    std::unique_ptr<PvDwgStream> m_stream;
    PvFlatFiler m_filer;
};

KtString hatchRtWiden(const std::string &text)
{
    std::wstring wide;
    // The step through unsigned char matters where char is signed: byte 0xE9 must become 233 and
    // not a negative value extended to the width of wchar_t.
    for (const char c : text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return KtString(wide.c_str());
}

// Opens the hatch's extension dictionary; null when it has none or it does not open.
KtDbDictionary *hatchRtOpenDictionary(KtDbObject *hatch, KtDb::OpenMode mode)
{
    // On success the dictionary stays open in the requested mode and the caller must close it. An
    // object that opens but is no dictionary is closed here before null is returned.
    const KtDbObjectId id = hatch->extensionDictionary();
    KtDbObject *object = nullptr;
    if (id.isNull() || id.isErased() || ktdbOpenKtDbObject(object, id, mode) != Tavo::eOk)
        return nullptr;
    KtDbDictionary *dict = KtDbDictionary::cast(object);
    if (!dict)
        (void)object->close();
    return dict;
}

// ---- Loops in extended data -----------------------------------------------------------------

int hatchRtEdgeCode(const KtGeCurve2d *edge)
{
    // Maps the geometry class to the edge code that precedes the edge's data. A null edge or
    // another curve type gives -1, which is written without data and passed over on reading.
    if (!edge)
        return -1;
    switch (edge->type()) {
    case KtGe::kLineSeg2d:
        return KtDbHatch::kLine;
    case KtGe::kCircArc2d:
        return KtDbHatch::kCirArc;
    case KtGe::kEllipArc2d:
        return KtDbHatch::kEllArc;
    case KtGe::kNurbCurve2d:
        return KtDbHatch::kSpline;
    default:
        return -1;
    }
}

// The static casts rely on code having come from hatchRtEdgeCode for this same edge. For -1
// nothing is written, so the code item stands alone in the chain.
void hatchRtWriteEdge(HatchXDataFiler &filer, const KtGeCurve2d *edge, int code)
{
    switch (code) {
    case KtDbHatch::kLine:
        (void)KtDbGeEdgesDwgIO::outFields(&filer, *static_cast<const KtGeLineSeg2d *>(edge));
        break;
    case KtDbHatch::kCirArc:
        (void)KtDbGeEdgesDwgIO::outFields(&filer, *static_cast<const KtGeCircArc2d *>(edge));
        break;
    case KtDbHatch::kEllArc:
        (void)KtDbGeEdgesDwgIO::outFields(&filer, *static_cast<const KtGeEllipArc2d *>(edge));
        break;
    case KtDbHatch::kSpline:
        (void)KtDbGeEdgesDwgIO::outFields(&filer, *static_cast<const KtGeNurbCurve2d *>(edge));
        break;
    default:
        break;
    }
}

// Whether the counts a spline or polyline gives after rb can be held by the items that follow.
bool hatchRtSplineFits(const resbuf *codeItem)
{
    // degree, rational, periodic, knot count, point count, then the values.
    const resbuf *rb = codeItem;
    // Holds the knot count and the point count, the fourth and fifth items after the edge code.
    // The three items before them must exist, but their group codes are not looked at.
    int counts[2] = {0, 0};
    for (int i = 0; i < 5; ++i) {
        rb = rb ? rb->rbnext : nullptr;
        if (!rb)
            return false;
        if (i >= 3) {
            if (rb->restype != 1071)
                return false;
            counts[i - 3] = rb->resval.rlong;
        }
    }
    // A knot takes one item and a point two. With 8 knots and 4 points at least 8 + 2 * 4 = 16
    // items must follow. The sum is done in 64 bits so that large counts cannot wrap around.
    const long long left = hatchRtItemsAfter(rb);
    return counts[0] >= 0 && counts[1] >= 0
           && static_cast<long long>(counts[0]) + 2LL * counts[1] <= left;
}

// Expects the loop type item, followed by the bulge flag, the closed flag and the vertex count. A
// vertex takes two items, or three with a bulge, so 4 vertices with bulges need 12 further items.
bool hatchRtPolylineFits(const resbuf *typeItem)
{
    const resbuf *bulges = typeItem ? typeItem->rbnext : nullptr;
    const resbuf *closed = bulges ? bulges->rbnext : nullptr;
    const resbuf *count = closed ? closed->rbnext : nullptr;
    if (!count || bulges->restype != 1070 || count->restype != 1071)
        return false;
    const long long n = count->resval.rlong;
    return n >= 0 && n * (bulges->resval.rint ? 3 : 2) <= hatchRtItemsAfter(count);
}

// Returns a new curve that the caller owns, or null. The results of inFields are dropped here, so
// the caller has to look at the filer's status before it uses the curve.
KtGeCurve2d *hatchRtReadEdge(HatchXDataFiler &filer, int code)
{
    try {
        switch (code) {
        case KtDbHatch::kLine: {
            auto *line = new KtGeLineSeg2d;
            (void)KtDbGeEdgesDwgIO::inFields(&filer, *line);
            return line;
        }
        case KtDbHatch::kCirArc: {
            auto *arc = new KtGeCircArc2d;
            (void)KtDbGeEdgesDwgIO::inFields(&filer, *arc);
            return arc;
        }
        case KtDbHatch::kEllArc: {
            auto *arc = new KtGeEllipArc2d;
            (void)KtDbGeEdgesDwgIO::inFields(&filer, *arc);
            return arc;
        }
        case KtDbHatch::kSpline: {
            std::unique_ptr<KtGeNurbCurve2d> spline(new KtGeNurbCurve2d);
            (void)KtDbGeEdgesDwgIO::inFields(&filer, *spline);
            return spline.release();
        }
        default:
            return nullptr;
        }
    } catch (const PvException &) {
        // An exception from the geometry is turned into a filer status, so prepareFromBlockRef
        // sees bad edge data as an ordinary failed read.
        filer.setFilerStatus(Tavo::eInvalidInput);
        return nullptr;
    }
}

// The reading side of prepareFromBlockRef: the next item, which must have code.
class HatchRtCursor
{
public:
    explicit HatchRtCursor(const resbuf *at) : m_at(at) {}

    const resbuf *at() const { return m_at; }

    void moveTo(const resbuf *rb) { m_at = rb; }

    // Moves on only when the next item has the expected code. On a mismatch or at the end of the
    // chain it returns null and the position is unchanged.
    const resbuf *take(int code)
    {
        const resbuf *next = m_at ? m_at->rbnext : nullptr;
        if (!next || next->restype != code)
            return nullptr;
        m_at = next;
        return next;
    }

    // Passes over one item whatever its code, for values that are present but not needed.
    bool skip()
    {
        if (!m_at || !m_at->rbnext)
            return false;
        m_at = m_at->rbnext;
        return true;
    }

    bool real(double &value)
    {
        const resbuf *rb = take(1040);
        if (rb)
            value = rb->resval.rreal;
        return rb != nullptr;
    }

    bool int16(int &value)
    {
        const resbuf *rb = take(1070);
        if (rb)
            value = rb->resval.rint;
        return rb != nullptr;
    }

    bool int32(long long &value)
    {
        const resbuf *rb = take(1071);
        if (rb)
            value = rb->resval.rlong;
        return rb != nullptr;
    }

    // A count of items each taking at least perItem items after the count itself.
    bool count(int code, long long perItem, long long &value)
    {
        const resbuf *rb = take(code);
        if (!rb)
            return false;
        // Group 1071 holds a 32-bit value and 1070 a 16-bit one, in different members of the
        // union, so the code decides which is read.
        value = code == 1071 ? rb->resval.rlong : rb->resval.rint;
        // Bounds the count by what the chain can still hold: with perItem 6, a count of 3 needs 18
        // items behind it. Callers may therefore loop and allocate by the value.
        return value >= 0 && value * perItem <= hatchRtItemsAfter(rb);
    }

private:
    // The item consumed last, not the next one to read; take() looks at the item behind it. Once
    // it is null every further read fails.
    const resbuf *m_at;
};

// Compares each axis on its own against a fixed 1e-10, independent of the tolerance in KtGeContext
// that markDuplicateLoops uses for sorting.
bool hatchRtNear(const KtGePoint2d &a, const KtGePoint2d &b)
{
    return std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10;
}

} // namespace

// ---- Flat helpers -----------------------------------------------------------------------------

Tavo::ErrorStatus readGradientColor(KtDbDwgFiler *filer, KtCmColor &color)
{
    if (!filer)
        return Tavo::eNullPtr;
    int size = 0;
    short a = 0;
    short b = 0;
    int word = 0;
    int flags = 0;
    (void)filer->readInt32(&size);
    (void)filer->readInt16(&a);
    (void)filer->readInt16(&b);
    (void)filer->readInt32(&word);
    (void)color.setColor(static_cast<unsigned int>(word));
    (void)filer->readInt32(&flags);
    // Bit 1 of the flags announces the colour name and bit 2 the book name, which is what i + 1
    // yields for i = 0 and 1. Both lengths are present in either case.
    std::string names[2];
    for (int i = 0; i < 2; ++i) {
        int length = 0;
        (void)filer->readInt32(&length);
        // The length has to be read before this test, because an entry without names still holds
        // both length words. Skipping them would shift everything that follows.
        if ((flags & (i + 1)) == 0)
            continue;
        // A name longer than what the record can hold is not read.
        if (length < 0 || length > 32767)
            return Tavo::eInvalidInput;
        names[i].assign(static_cast<std::size_t>(length), '\0');
        if (length > 0)
            (void)filer->readBytes(&names[i][0], static_cast<unsigned int>(length));
        const std::size_t zero = names[i].find('\0');
        if (zero != std::string::npos)
            names[i].resize(zero);
    }
    // A name that was not announced is passed on as an empty string.
    const KtString colorName = hatchRtWiden(names[0]);
    const KtString bookName = hatchRtWiden(names[1]);
    (void)color.setNames(colorName.kwszPtr(), bookName.kwszPtr());
    // A flat filer has no status of its own to tell.
    return Tavo::eOk;
}

bool getRbString(const resbuf *rb, int code, KtString &text)
{
    // On a mismatch text is left untouched and false is returned. A matching item with a null
    // string counts as found and gives empty text.
    if (!rb || rb->restype != code)
        return false;
    text = rb->resval.rstring ? rb->resval.rstring : L"";
    return true;
}

void buildGradientRoundTripChunks(const KtDbHatchImp &hatch, std::vector<std::string> &chunks)
{
    // Produces one chunk, or two when the name does not fit into the first. Old content is dropped
    // first, so chunks[0] is the start of the record whatever the caller passed in.
    chunks.clear();
    unsigned int count = 0;
    KtCmColor *colors = nullptr;
    float *values = nullptr;
    (void)hatch.getGradientColors(count, colors, values);
    const std::string name = hatchRtNarrow(hatch.gradientName());
    // The closing zero is counted and written along with the name.
    const int nameLength = static_cast<int>(name.size()) + 1;
    // The fixed part takes 112 bytes: 48 up to the colour count and 2 * (8 + 24) for the colours.
    // The name adds a 4-byte length, its characters and a zero. Ten characters give 127 bytes and
    // one chunk; eleven give 128 and a split.
    const bool split = 112 + static_cast<int>(name.size()) + 5 >= 128;

    HatchRtBytes first;
    PvFlatFiler &out = first.filer();
    (void)out.writeInt32(split ? 88 : 112 + 4 + nameLength);
    (void)out.writeInt32(split ? 3 : 2);
    (void)out.writeInt32(1);
    (void)out.writeInt32(0);
    (void)out.writeDouble(hatch.gradientAngle());
    (void)out.writeDouble(hatch.gradientShift());
    (void)out.writeInt32(hatch.getGradientOneColorMode() ? 1 : 0);
    (void)out.writeDouble(hatch.getShadeTintValue());
    (void)out.writeInt32(static_cast<int>(count));
    // The record has room for two colours: missing ones are written as the default colour.
    for (unsigned int i = 0; i < 2; ++i) {
        (void)out.writeDouble(i < count && values ? values[i] : static_cast<double>(i));
        hatchRtColorEntry(out, i < count && colors ? colors[i] : KtCmColor());
    }
    if (!split) {
        (void)out.writeInt32(nameLength);
        (void)out.writeBytes(name.c_str(), static_cast<unsigned int>(nameLength));
        chunks.push_back(first.bytes());
        return;
    }
    // In the split form the first chunk ends right after the second colour. composeForLoad
    // recognizes a split by having no bytes left at that point.
    chunks.push_back(first.bytes());
    // The size covers its own word, the next word, the length and the text: eleven characters with
    // their zero give 12 + 12 = 24.
    HatchRtBytes second;
    (void)second.filer().writeInt32(12 + nameLength);
    (void)second.filer().writeInt32(4);
    (void)second.filer().writeInt32(nameLength);
    (void)second.filer().writeBytes(name.c_str(), static_cast<unsigned int>(nameLength));
    chunks.push_back(second.bytes());
}

// ---- Saving ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbHatchImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                 KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                 bool &exchangeXData)
{
    // Both outputs are cleared before anything can return, so the caller sees no replacement
    // unless the base class supplies one. The block form does not use them; it swaps ids instead.
    replaceObj = nullptr;
    replaceId.setNull();
    // A hatch that a block reference stands for in the file is not written: that reference
    // gets the entity's own preparation once it holds the hatch's place.
    const bool standIn = static_cast<int>(version) <= KtDb::kDwgAC1013 && database()
                         && !objectId().isNull() && !isAnnotative();
    // The base class works on the hatch first only when the hatch itself is to be written, or when
    // it is annotative. If that step erased the hatch, there is nothing left to save here.
    if (!standIn) {
        (void)KtDbEntityImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
        // An annotative hatch may have given its place to a plain copy already.
        if (facade()->isErased())
            return Tavo::eOk;
    }
    (void)decomposeForSaveHatchDataOnly(version, replaceObj, replaceId, exchangeXData);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::decomposeForSaveHatchDataOnly(KtDb::KtDbDwgVersion version,
                                                              KtDbObject *&replaceObj,
                                                              KtDbObjectId &replaceId,
                                                              bool &exchangeXData)
{
    const int target = static_cast<int>(version);
    KtDbDatabase *db = database();
    KtDbImpDatabase *saving = KtDbImpDatabase::of(db);
    // Needs a database and an id, because the block form adds new objects and exchanges ids. It
    // also rules out the gradient record, since in that form the hatch is not what gets written.
    const bool blockForm = target <= KtDb::kDwgAC1013 && db && !objectId().isNull();

    // The gradient goes into the extension dictionary; the hatch takes it back after the save.
    if (target <= 24 && isGradient() && !blockForm) {
        (void)assertWriteEnabled(true, true);
        // Has to be determined before a dictionary is created below. composeForLoad uses the
        // answer to decide whether an empty dictionary may be removed again.
        const bool hadDictionary = !facade()->extensionDictionary().isNull()
                                   && !facade()->extensionDictionary().isErased();
        if (!hadDictionary)
            (void)facade()->createExtensionDictionary();
        if (KtDbDictionary *dict = hatchRtOpenDictionary(facade(), KtDb::kForWrite)) {
            std::vector<std::string> chunks;
            buildGradientRoundTripChunks(*this, chunks);
            HatchRtChain chain;
            // A text item names the part and the binary item behind it holds the bytes.
            // composeForLoad steps over the text and expects group 1004 right after it.
            chain.text(102, L"Gradient1");
            chain.binary(1004, chunks[0]);
            if (chunks.size() > 1) {
                chain.text(102, L"Gradient4");
                chain.binary(1004, chunks[1]);
            }
            KtDbObjectId xrecordId;
            KtDbXrecord *xrecord = nullptr;
            KtDbObject *existing = nullptr;
            // A record already stored under this key is reused and its content replaced. If the
            // key leads to some other object, that object is closed and a new record is set under
            // the key.
            if (dict->getAt(kHatchRtXrecord, xrecordId) == Tavo::eOk
                && ktdbOpenKtDbObject(existing, xrecordId, KtDb::kForWrite) == Tavo::eOk) {
                xrecord = KtDbXrecord::cast(existing);
                if (!xrecord)
                    (void)existing->close();
            }
            bool added = false;
            if (!xrecord) {
                xrecord = new KtDbXrecord;
                // The dictionary takes over the new record only when setAt succeeds. After a
                // failure the record is still ours and has to be deleted.
                if (dict->setAt(kHatchRtXrecord, xrecord, xrecordId) != Tavo::eOk) {
                    delete xrecord;
                    xrecord = nullptr;
                } else {
                    added = true;
                }
            }
            if (xrecord) {
                if (chain.head())
                    (void)xrecord->setFromRbChain(*chain.head(), db);
                (void)xrecord->close();
                (void)added;
            }
            (void)dict->close();
            if (saving) {
                // Kept on the hatch itself, because the recomposition after the save happens in a
                // separate call.
                m_xDictionaryBeforeSave = hadDictionary;
                saving->addToRecompose(objectId());
            }
        }
    }

    if (!blockForm)
        return Tavo::eOk;

    // A block of the exploded hatch and a reference to it take the hatch's place for the file;
    // the made objects go again after the save, and the hatch has its place back.
    KtDbBlockTable *blocks = nullptr;
    if (!saving || db->getBlockTable(blocks, KtDb::kForWrite) != Tavo::eOk)
        return Tavo::eOk;
    auto *block = new KtDbBlockTableRecord;
    KtDbObjectId blockId;
    // When the name is refused or the table does not take the record, the record still belongs to
    // this code and is deleted.
    if (block->setName(isSolidFill() ? L"*U" : L"*X") != Tavo::eOk
        || blocks->add(blockId, block) != Tavo::eOk) {
        delete block;
        (void)blocks->close();
        return Tavo::eOk;
    }
    (void)blocks->close();
    saving->addMadeForAnnotativeSave(blockId);
    KtDbBlockBegin *begin = nullptr;
    if (block->openBlockBegin(begin, KtDb::kForRead) == Tavo::eOk && begin) {
        saving->addMadeForAnnotativeSave(begin->objectId());
        (void)begin->close();
    }
    KtDbBlockEnd *end = nullptr;
    if (block->openBlockEnd(end, KtDb::kForRead) == Tavo::eOk && end) {
        saving->addMadeForAnnotativeSave(end->objectId());
        (void)end->close();
    }
    KtArray<KtRxObject *> pieces;
    (void)explode(pieces);
    for (KtRxObject *piece : pieces) {
        KtDbEntity *entity = KtDbEntity::cast(piece);
        KtDbObjectId pieceId;
        // A piece that is no entity or that the block refuses has no owner and is deleted. Pieces
        // that were appended belong to the database and are closed instead.
        if (!entity || block->appendKtDbEntity(pieceId, entity) != Tavo::eOk) {
            delete piece;
            continue;
        }
        saving->addMadeForAnnotativeSave(pieceId);
        (void)entity->close();
    }
    (void)block->close();

    // Must be built before the ids are exchanged further down: the chain records objectId() of the
    // hatch, and boundary objects are linked to that same id. The call also modifies those
    // objects, because linkSources is true.
    resbuf *xdata = buildBlockRefXData(true);
    // Inserted at the origin because the pieces already have their final coordinates.
    auto *reference = new KtDbBlockReference(KtGePoint3d::kOrigin, blockId);
    (void)reference->setPropertiesFrom(static_cast<KtDbEntity *>(facade()), false);
    KtDbObjectId away;
    if (db->addKtDbObject(away, reference) != Tavo::eOk) {
        delete reference;
        (void)ktutRelRb(xdata);
        return Tavo::eOk;
    }
    (void)reference->setOwnerId(ownerId());
    if (xdata)
        (void)reference->setXData(xdata);
    (void)ktutRelRb(xdata);
    (void)reference->close();

    // Remember the id before the exchange. Afterwards the hatch answers to the other id, and home
    // leads to the block reference.
    const KtDbObjectId home = objectId();
    // After the exchange, pointers and handles that named the hatch reach the reference. If it
    // fails, the hatch keeps its place and the reference is merely registered for removal.
    if (facade()->swapIdWith(away, false, false) != Tavo::eOk) {
        saving->addMadeForAnnotativeSave(away);
        return Tavo::eOk;
    }
    (void)facade()->erase(true);
    saving->keepAnnotativeStandIn(home, away);
    saving->addToRecompose(home);
    // home now opens the block reference, which still has to prepare itself for this version. Its
    // replacement results go into local variables, so the caller is not told of them.
    KtDbObject *placed = nullptr;
    if (ktdbOpenKtDbObject(placed, home, KtDb::kForWrite) == Tavo::eOk) {
        KtDbObject *ignored = nullptr;
        KtDbObjectId ignoredId;
        bool exchange = false;
        (void)placed->decomposeForSave(version, ignored, ignoredId, exchange);
        (void)placed->close();
    }
    (void)replaceObj;
    (void)replaceId;
    (void)exchangeXData;
    return Tavo::eOk;
}

// The caller owns the returned chain and must release it. With linkSources true the method also
// changes the boundary objects: it adds the hatch's handle to their extended data and removes the
// hatch from their reactors. prepareFromBlockRef reads the items in exactly the order written
// here.
resbuf *KtDbHatchImp::buildBlockRefXData(bool linkSources)
{
    KtDbImpDatabase *saving = KtDbImpDatabase::of(database());
    const KtDbObjectId self = objectId();
    HatchRtChain chain;
    chain.text(1001, kHatchRtApp);
    // A solid fill opens the group at once, while a pattern puts "HATCH" in front of the brace.
    // The reader tells the two forms apart by which marker it meets first and at what depth.
    if (m_solidFill) {
        chain.text(1002, L"{");
    } else {
        chain.text(1000, L"HATCH");
        chain.text(1002, L"{");
        chain.int16(1070, 19);
        chain.text(1000, m_patternName.kwszPtr());
        // Scale comes before angle here, but angle before scale in the second part of the chain.
        // The reader follows both orders, so neither may be changed alone.
        chain.real(1040, m_patternScale);
        chain.real(1040, m_patternAngle);
        if (m_associative) {
            chain.text(1000, L"ASC_BOUNDS");
            chain.int16(1070, m_loops.length());
            for (const Loop &loop : m_loops) {
                chain.int16(1070, 2);
                chain.int16(1070, loop.sourceIds.length());
                for (const KtDbSoftPointerId &id : loop.sourceIds) {
                    chain.handle(id);
                    if (!linkSources)
                        continue;
                    // The boundary object learns of the hatch from its own extended data.
                    KtDbObject *source = nullptr;
                    if (ktdbOpenKtDbObject(source, id, KtDb::kForWrite) != Tavo::eOk)
                        continue;
                    if (KtDbEntity::cast(source)) {
                        resbuf *acad = source->xData(kHatchRtApp);
                        if (!acad) {
                            acad = ktutNewRb(1001);
                            if (acad)
                                ktutBuildRbString(acad, kHatchRtApp);
                        }
                        resbuf *marker = nullptr;
                        // Finds an existing group of boundary links, so that a further hatch is
                        // added to it instead of opening a second group.
                        for (resbuf *rb = acad; rb && !marker; rb = rb->rbnext)
                            if (hatchRtIsText(rb, 1000, L"ASC_BOUNDS"))
                                marker = rb;
                        resbuf *close = nullptr;
                        resbuf *beforeClose = marker;
                        // Walks to the brace that closes the group and remembers the item before
                        // it, since a singly linked list can only be extended behind a known item.
                        for (resbuf *rb = marker ? marker->rbnext : nullptr; rb && !close;
                             rb = rb->rbnext) {
                            if (hatchRtIsText(rb, 1002, L"}"))
                                close = rb;
                            else
                                beforeClose = rb;
                        }
                        HatchRtChain link;
                        // With a closed group present, only the handle is inserted: "{ 19 h1 }"
                        // becomes "{ 19 h1 h2 }". Otherwise a whole group with its marker and
                        // braces is built.
                        if (!close) {
                            link.text(1000, L"ASC_BOUNDS");
                            link.text(1002, L"{");
                            link.int16(1070, 19);
                        }
                        link.handle(self);
                        if (!close)
                            link.text(1002, L"}");
                        // The tail must be fetched before take(), which clears it.
                        resbuf *last = link.tail();
                        resbuf *added = link.take();
                        if (acad && added) {
                            // Splices the new items in before the closing brace, or at the end of
                            // the data. From here on they are part of acad and are released with
                            // it.
                            resbuf *after = close ? beforeClose : ktutLastResBuf(acad);
                            last->rbnext = after->rbnext;
                            after->rbnext = added;
                            (void)source->setXData(acad);
                            static_cast<KtDbEntity *>(source)->recordGraphicsModified(false);
                            if (saving)
                                saving->addToRecompose(id);
                        } else {
                            (void)ktutRelRb(added);
                        }
                        (void)ktutRelRb(acad);
                    }
                    (void)source->close();
                }
            }
            chain.text(1000, L"ASC_SEEDPOINT");
            // The hatch may have no seed point; a default point then fills the item so that the
            // layout stays the same.
            const KtGePoint2d seed = m_seedPoints.isEmpty() ? KtGePoint2d() : m_seedPoints[0];
            chain.point(1011, seed.x, seed.y, 0.0);
        }
    }
    // Start of the part common to solid and pattern hatches. The reader searches for this text and
    // skips the four items after it: the handle and the three axes.
    chain.text(1000, L"R14_HATCH_DATA");
    {
        wchar_t digits[20] = {0};
        self.handle().getIntoAsciiBuffer(digits);
        chain.text(1000, digits);
    }
    chain.point(1011, 1.0, 0.0, 0.0);
    chain.point(1011, 0.0, 1.0, 0.0);
    chain.point(1011, 0.0, 0.0, 1.0);
    chain.real(1040, m_elevation);
    chain.point(1010, m_normal.x, m_normal.y, m_normal.z);
    chain.text(1000, m_patternName.kwszPtr());
    chain.int16(1070, m_solidFill ? 1 : 0);
    // A coarse form of the pattern type. The exact type follows after the loops, and that later
    // item is the one the reader keeps.
    chain.int16(1070, m_patternType == KtDbHatch::kCustomDefined ? 2 : 1);
    chain.int32(1071, m_loops.length());
    // Collects over the loops whether one of them is derived, because the pixel size near the end
    // is written only then. The reader works out the same flag from the loop types.
    bool derived = false;
    for (const Loop &loop : m_loops) {
        chain.int32(1071, loop.loopType);
        derived = derived || (loop.loopType & KtDbHatch::kDerived) != 0;
        if (loop.isPolyline()) {
            // The filer continues behind the loop type item, so a new one is made for each run of
            // geometry, and follow() brings the builder back to the end.
            HatchXDataFiler filer(chain.tail());
            // A missing polyline is written as an empty one: no bulges, closed, zero vertices.
            // This keeps the three items the reader expects.
            if (loop.polyline) {
                (void)KtDbGeEdgesDwgIO::outFields(&filer, *loop.polyline);
            } else {
                (void)filer.writeBool(false);
                (void)filer.writeBool(true);
                (void)filer.writeInt32(0);
            }
            chain.follow();
        } else {
            const int count = loop.edges ? loop.edges->length() : 0;
            // Counts every edge, including those of unknown type, which are written as a bare code
            // of -1. The reader consumes such a code and adds no edge for it.
            chain.int32(1071, count);
            for (int i = 0; i < count; ++i) {
                const KtGeCurve2d *edge = (*loop.edges)[i];
                const int code = hatchRtEdgeCode(edge);
                chain.int16(1070, code);
                HatchXDataFiler filer(chain.tail());
                hatchRtWriteEdge(filer, edge, code);
                chain.follow();
            }
        }
        chain.int32(1071, loop.sourceIds.length());
        // The handles are repeated here for solid and non-associative hatches too, since the list
        // under "ASC_BOUNDS" exists only for associative patterns.
        for (const KtDbSoftPointerId &id : loop.sourceIds) {
            chain.handle(id);
            if (!linkSources)
                continue;
            KtDbObject *source = nullptr;
            if (ktdbOpenKtDbObject(source, id, KtDb::kForWrite) == Tavo::eOk) {
                (void)source->removePersistentReactor(self);
                (void)source->close();
                // The source takes the hatch back as its reactor after the save.
                if (saving && m_associative && !m_solidFill)
                    saving->addToRecompose(id);
            }
        }
    }
    chain.int16(1070, m_hatchStyle);
    chain.int16(1070, m_patternType);
    if (!m_solidFill) {
        chain.real(1040, m_patternAngle);
        chain.real(1040, m_patternScale);
        chain.int16(1070, m_patternDouble ? 1 : 0);
        chain.int16(1070, m_patternLines.length());
        for (const KtHatchPatternLine &line : m_patternLines) {
            chain.real(1040, line.mAngle);
            chain.real(1040, line.mBasePoint.x);
            chain.real(1040, line.mBasePoint.y);
            chain.real(1040, line.mOffset.x);
            chain.real(1040, line.mOffset.y);
            // Each pattern line takes five reals and this count, six items in all before its
            // dashes. The reader uses that six to judge whether the number of lines is possible.
            chain.int16(1070, line.mDashes.length());
            for (const double dash : line.mDashes)
                chain.real(1040, dash);
        }
    }
    // Present only with a derived loop, so a reader that skipped the test would take the seed
    // count for this value.
    if (derived)
        chain.real(1040, m_pixelSize);
    chain.int32(1071, m_seedPoints.length());
    for (const KtGePoint2d &seed : m_seedPoints) {
        chain.real(1040, seed.x);
        chain.real(1040, seed.y);
        chain.real(1040, 0.0);
    }
    chain.text(1002, L"}");
    return chain.take();
}

// ---- Loading --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbHatchImp::composeForLoad(KtDbObject *object, int fileType,
                                               KtDb::KtDbDwgVersion version)
{
    (void)KtDbEntityImp::composeForLoad(object, fileType, version);
    // Distinguishes reading a file from restoring the drawing after a save. While restoring, the
    // earlier dictionary is kept and duplicate loops are not marked.
    const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
    const bool takingBack = db && db->isTakingBackSave();
    if (facade()->isErased())
        return Tavo::eOk;

    if (KtDbDictionary *dict = hatchRtOpenDictionary(facade(), KtDb::kForWrite)) {
        KtDbObjectId xrecordId;
        KtDbObject *found = nullptr;
        if (dict->getAt(kHatchRtXrecord, xrecordId) == Tavo::eOk
            && ktdbOpenKtDbObject(found, xrecordId, KtDb::kForWrite) == Tavo::eOk) {
            if (KtDbXrecord *xrecord = KtDbXrecord::cast(found)) {
                resbuf *chain = nullptr;
                (void)xrecord->rbChain(&chain, database());
                // The first item is the text that names the part, so the bytes are in the one
                // behind it.
                const resbuf *first = chain ? chain->rbnext : nullptr;
                if (first && first->restype == 1004) {
                    (void)assertWriteEnabled(true, true);
                    HatchRtReader in(first->resval.rbinary);
                    int words[4] = {0, 0, 0, 0};
                    double angle = 0.0;
                    double shift = 0.0;
                    int oneColor = 0;
                    double tint = 0.0;
                    int count = 0;
                    // The reads are chained, so the first one that fails stops the rest. They go
                    // into local variables, and the hatch stays unchanged until both colours have
                    // been read as well.
                    bool ok = in.int32(words[0]) && in.int32(words[1]) && in.int32(words[2])
                              && in.int32(words[3]) && in.real(angle) && in.real(shift)
                              && in.int32(oneColor) && in.real(tint) && in.int32(count);
                    KtCmColor colors[2];
                    double values[2] = {0.0, 1.0};
                    for (int i = 0; ok && i < 2; ++i)
                        ok = in.real(values[i]) && in.fits(24)
                             && readGradientColor(&in.filer(), colors[i]) == Tavo::eOk;
                    if (ok) {
                        m_gradientFlag = KtDbHatch::kGradientObject;
                        // The gradient angle shares its member with the pattern angle.
                        m_patternAngle = angle;
                        m_gradientShift = shift;
                        m_oneColorMode = oneColor != 0;
                        m_shadeTint = tint;
                        // The arrays are emptied first, as a hatch being restored after a save may
                        // still hold its colours and would otherwise end up with them twice.
                        m_gradientColors.setLogicalLength(0);
                        m_gradientValues.setLogicalLength(0);
                        for (int i = 0; i < 2; ++i) {
                            m_gradientColors.append(colors[i]);
                            m_gradientValues.append(static_cast<float>(values[i]));
                        }
                        // A split record holds the name in the item after "Gradient4".
                        std::unique_ptr<HatchRtReader> rest;
                        HatchRtReader *name = &in;
                        // Nothing left after the second colour means a split record. The name is
                        // then looked for two items further on, past the text "Gradient4".
                        if (in.done()) {
                            const resbuf *marker = first->rbnext;
                            const resbuf *second = marker ? marker->rbnext : nullptr;
                            if (second && second->restype == 1004) {
                                rest.reset(new HatchRtReader(second->resval.rbinary));
                                int skipped = 0;
                                // Passes over the two words before the name length. If the chunk
                                // is too short for them, the reader is dropped and the gradient
                                // name stays as it was.
                                if (!rest->int32(skipped) || !rest->int32(skipped))
                                    rest.reset();
                            }
                            name = rest.get();
                        }
                        int length = 0;
                        std::string text;
                        if (name && name->int32(length) && name->text(length, text))
                            m_gradientName = hatchRtWiden(text);
                    }
                }
                (void)ktutRelRb(chain);
                (void)xrecord->erase(true);
            }
            (void)found->close();
        }
        const bool empty = dict->numEntries() == 0;
        (void)dict->close();
        // An empty dictionary is released, unless this is the restoring after a save and the hatch
        // already had a dictionary before it.
        if (empty && !(takingBack && m_xDictionaryBeforeSave))
            (void)facade()->releaseExtensionDictionary();
    }
    // Holds for one save only; the next save determines it afresh.
    m_xDictionaryBeforeSave = false;

    // What the drawing held before the save is not marked again.
    if (!takingBack && static_cast<int>(version) <= KtDb::kDwgAC1015 && m_solidFill)
        markDuplicateLoops();
    return Tavo::eOk;
}

void KtDbHatchImp::markDuplicateLoops()
{
    PvVector<PvVector<KtGeLineSeg2d>> segments;
    // The rest relies on segments[i] belonging to m_loops[i]. Flags found through the first index
    // are set through the second.
    if (fillSegmentLoopLtArrays(segments) == 0)
        return;
    // A sampled polyline repeats each vertex, as a segment of no length, at the seam between
    // its pieces; such segments trace nothing and would keep two loops that start at different
    // vertices from lining up, so they are left out.
    for (int i = 0; i < segments.length(); ++i) {
        PvVector<KtGeLineSeg2d> &loop = segments[i];
        // Compacts the loop in place. kept never runs ahead of k, so a segment is not overwritten
        // before it has been looked at.
        int kept = 0;
        for (int k = 0; k < loop.length(); ++k) {
            if (hatchRtNear(loop[k].startPoint(), loop[k].endPoint()))
                continue;
            if (kept != k)
                loop[kept] = loop[k];
            ++kept;
        }
        loop.setLogicalLength(kept);
    }
    // Both ends of every segment, sorted by point; a descriptor with end set names the start.
    std::vector<SegDescript> ends;
    // Each segment is entered twice, once per end, so a point can be found whichever way the other
    // loop runs.
    for (int i = 0; i < segments.length(); ++i) {
        for (int k = 0; k < segments[i].length(); ++k) {
            ends.push_back({i, k, 1});
            ends.push_back({i, k, 0});
        }
    }
    // Sorting brings equal points together, so each loop looks up its candidates by binary search
    // instead of being compared with every segment of the others. The search must use this same
    // comparer.
    LineSegComparer less;
    less.segments = &segments;
    less.tolerance = KtGeContext::gTol.pointTol();
    std::stable_sort(ends.begin(), ends.end(), less);
    auto pointOf = [&](const SegDescript &e) {
        const KtGeLineSeg2d &s = segments[e.loop][e.segment];
        return e.end ? s.startPoint() : s.endPoint();
    };
    // Direction does not matter: a segment equals its own reverse, which allows loops traced in
    // opposite senses to match.
    auto same = [](const KtGeLineSeg2d &a, const KtGeLineSeg2d &b) {
        return (hatchRtNear(a.startPoint(), b.startPoint())
                && hatchRtNear(a.endPoint(), b.endPoint()))
               || (hatchRtNear(a.startPoint(), b.endPoint())
                   && hatchRtNear(a.endPoint(), b.startPoint()));
    };
    for (int a = 0; a < m_loops.length(); ++a) {
        const int n = segments[a].length();
        // A loop already marked is not used as a starting point. If loops 0 and 2 are equal, 0
        // marks 2, and 2 is then skipped, so one of them stays unmarked.
        if ((m_loops[a].loopType & KtDbHatch::kDuplicate) != 0 || n == 0)
            continue;
        const SegDescript key{a, 0, 1};
        const KtGePoint2d start = pointOf(key);
        // Visits the run of ends that the comparer holds equal to the start of loop a's first
        // segment. The run ends at the first entry greater than the key.
        for (auto it = std::lower_bound(ends.begin(), ends.end(), key, less);
             it != ends.end() && !less(key, *it); ++it) {
            const int b = it->loop;
            if (b == a || segments[b].length() != n)
                continue;
            // The sort tolerance may be wider than 1e-10, so the point is tested again more
            // strictly.
            if (!hatchRtNear(pointOf(*it), start))
                continue;
            const int k = it->segment;
            auto seg = [&](int i) -> const KtGeLineSeg2d & {
                // Counts from segment k around the loop in either direction. The % of a negative
                // number is negative or zero in C++, so n is added: with n = 4, k = 1 and i = -2,
                // (-1 % 4 + 4) % 4 gives 3.
                return segments[b][((k + i) % n + n) % n];
            };
            bool duplicate = n == 1;
            // The second segment decides the direction: a match with the one after k means loop b
            // runs the same way, a match with the one before k the opposite way. The remaining
            // segments are then compared in that direction until one differs.
            if (!duplicate && same(segments[a][1], seg(1))) {
                duplicate = true;
                for (int i = 2; i < n && duplicate; ++i)
                    duplicate = same(segments[a][i], seg(i));
            } else if (!duplicate && same(segments[a][1], seg(-1))) {
                duplicate = true;
                for (int i = 2; i < n && duplicate; ++i)
                    duplicate = same(segments[a][i], seg(-i));
            }
            if (duplicate)
                m_loops[b].loopType |= KtDbHatch::kDuplicate;
        }
    }
}

bool KtDbHatchImp::prepareFromBlockRef(const resbuf *xdata,
                                       const KtDbBlockReference *blockReference)
{
    // Fills this hatch from the chain that buildBlockRefXData produces. Members are set while
    // reading, so after a false return the hatch may be partly filled and should not be used.
    if (!xdata || !blockReference)
        return false;
    (void)setPropertiesFrom(*static_cast<const KtDbEntityImp *>(KtDbSystemInternals::getImpObject(
                                    const_cast<KtDbBlockReference *>(blockReference))),
                            false);
    // The depth separates the two forms. "R14_HATCH_DATA" inside the first brace is a solid fill,
    // while "HATCH" before any brace is a pattern. A pattern chain meets "HATCH" first, and the
    // search stops there.
    int depth = 0;
    const resbuf *marker = nullptr;
    bool solid = false;
    for (const resbuf *rb = xdata; rb && !marker; rb = rb->rbnext) {
        if (hatchRtIsText(rb, 1002, L"{"))
            ++depth;
        else if (hatchRtIsText(rb, 1002, L"}"))
            --depth;
        else if (depth == 1 && hatchRtIsText(rb, 1000, L"R14_HATCH_DATA")) {
            marker = rb;
            solid = true;
        } else if (depth == 0 && hatchRtIsText(rb, 1000, L"HATCH")) {
            marker = rb;
        }
    }
    if (!marker)
        return false;
    m_associative = false;
    HatchRtCursor in(marker);
    if (solid) {
        m_solidFill = true;
    } else {
        m_solidFill = false;
        double scale = 1.0;
        double angle = 0.0;
        // Follows the pattern header: brace, the 1070 item, the skipped pattern name, scale,
        // angle. The name is taken later from the common part.
        if (!in.take(1002) || !in.take(1070) || !in.skip() || !in.real(scale) || !in.real(angle))
            return false;
        m_patternScale = scale;
        m_patternAngle = angle;
        const resbuf *rb = in.at()->rbnext;
        // Jumps over the optional "ASC_BOUNDS" and seed point section. The boundary handles are
        // read again from the loops.
        while (rb && !hatchRtIsText(rb, 1000, L"R14_HATCH_DATA"))
            rb = rb->rbnext;
        if (!rb)
            return false;
        in.moveTo(rb);
    }
    // The handle and the three axes.
    for (int i = 0; i < 4; ++i)
        if (!in.skip())
            return false;
    double elevation = 0.0;
    const resbuf *normal = nullptr;
    const resbuf *name = nullptr;
    int solidFlag = 0;
    int typeCode = 0;
    long long loopCount = 0;
    // The type code must lie between 0 and 2 but is not stored. Each loop needs at least two
    // items, so 5 loops require 10 more, and a chain without loops is rejected.
    if (!in.real(elevation) || !(normal = in.take(1010)) || !(name = in.take(1000))
        || !in.int16(solidFlag) || !in.int16(typeCode) || typeCode < 0 || typeCode > 2
        || !in.count(1071, 2, loopCount) || loopCount < 1)
        return false;
    m_elevation = elevation;
    m_normal.set(normal->resval.rpoint[0], normal->resval.rpoint[1], normal->resval.rpoint[2]);
    m_patternName = name->resval.rstring ? name->resval.rstring : L"";
    // The stored flag overrides the guess made from the shape of the chain and decides whether
    // pattern data is expected later.
    m_solidFill = solidFlag != 0;

    // The hatch may not belong to a database yet; handles are then resolved in that of the block
    // reference.
    KtDbDatabase *db = database() ? database() : blockReference->database();
    const KtDbObjectId referenceId = blockReference->objectId();
    bool incomplete = false;
    bool derived = false;
    m_loops.setLogicalLength(0);
    for (long long l = 0; l < loopCount; ++l) {
        long long bits = 0;
        if (!in.int32(bits))
            return false;
        Loop loop;
        loop.loopType = static_cast<std::int32_t>(bits);
        derived = derived || (bits & KtDbHatch::kDerived) != 0;
        if (loop.isPolyline()) {
            // The vertex count is checked before the geometry reads it, because the polyline
            // reader works from that count.
            if (!hatchRtPolylineFits(in.at()))
                return false;
            HatchXDataFiler filer(const_cast<resbuf *>(in.at()));
            auto *poly = new KtGePolyline2dWithBulge;
            (void)KtDbGeEdgesDwgIO::inFields(&filer, *poly);
            loop.setPolyline(poly);
            // Continue where the filer stopped. Should it have run off the chain, the cursor is
            // null and the next read returns false.
            in.moveTo(filer.cursor());
        } else {
            long long edgeCount = 0;
            if (!in.count(1071, 1, edgeCount))
                return false;
            // The edge count has been limited by the items left, since every edge takes at least
            // its code, so the narrowing to int and the allocation stay in proportion to the
            // chain.
            auto *edges = new KtArray<KtGeCurve2d *>(static_cast<int>(edgeCount), 8);
            loop.setEdges(edges);
            for (long long e = 0; e < edgeCount; ++e) {
                int code = 0;
                if (!in.int16(code))
                    return false;
                // Codes outside the known range, such as the -1 written for other curves, have no
                // data behind them, so only the code itself is consumed.
                if (code < KtDbHatch::kLine || code > KtDbHatch::kSpline)
                    continue;
                if (code == KtDbHatch::kSpline && !hatchRtSplineFits(in.at()))
                    return false;
                HatchXDataFiler filer(const_cast<resbuf *>(in.at()));
                KtGeCurve2d *edge = hatchRtReadEdge(filer, code);
                // Three ways to fail: no curve, a bad status with a curve present, or a cursor
                // past the end. The curve is not in the array yet, so it is deleted here.
                if (!edge || filer.filerStatus() != Tavo::eOk || !filer.cursor()) {
                    delete edge;
                    return false;
                }
                edges->append(edge);
                in.moveTo(filer.cursor());
            }
        }
        long long sources = 0;
        if (!in.count(1071, 1, sources))
            return false;
        // The chain has no associativity flag of its own; a loop that lists sources makes the
        // hatch associative.
        if (sources != 0)
            m_associative = true;
        for (long long s = 0; s < sources; ++s) {
            const resbuf *rb = in.take(1005);
            if (!rb)
                return false;
            KtDbObjectId id;
            KtDbObject *source = nullptr;
            if (!db || ktdbGetObjectIdFromResbuf(id, rb, db) != Tavo::eOk || id.isNull()
                || ktdbOpenKtDbObject(source, id, KtDb::kForRead) != Tavo::eOk) {
                // A source that cannot be resolved or opened does not stop the loading. The
                // remaining handles must still be consumed to keep the position right.
                incomplete = true;
                continue;
            }
            (void)source->close();
            loop.sourceIds.append(id);
            if (m_solidFill && ktdbOpenKtDbObject(source, id, KtDb::kForWrite) == Tavo::eOk) {
                // The reactor is the id of the block reference, not of this hatch.
                source->addPersistentReactor(referenceId);
                (void)source->close();
            }
        }
        m_loops.push_back(loop);
    }
    // Associativity holds for the whole hatch: with one source missing, the source lists of all
    // loops are emptied and the geometry is kept as a fixed boundary.
    if (incomplete && m_associative) {
        m_associative = false;
        for (Loop &loop : m_loops)
            loop.sourceIds.setLogicalLength(0);
    }
    int style = 0;
    int patternType = 0;
    if (!in.int16(style) || !in.int16(patternType))
        return false;
    m_hatchStyle = style;
    m_patternType = patternType;
    m_patternLines.setLogicalLength(0);
    if (!m_solidFill) {
        double angle = 0.0;
        double scale = 1.0;
        int isDouble = 0;
        long long lines = 0;
        // A pattern line occupies at least six items: five reals and its dash count. Here the
        // angle comes before the scale, the reverse of the header.
        if (!in.real(angle) || !in.real(scale) || !in.int16(isDouble) || !in.count(1070, 6, lines))
            return false;
        m_patternAngle = angle;
        m_patternScale = scale;
        m_patternDouble = isDouble != 0;
        for (long long i = 0; i < lines; ++i) {
            KtHatchPatternLine line;
            long long dashes = 0;
            if (!in.real(line.mAngle) || !in.real(line.mBasePoint.x) || !in.real(line.mBasePoint.y)
                || !in.real(line.mOffset.x) || !in.real(line.mOffset.y)
                || !in.count(1070, 1, dashes))
                return false;
            for (long long d = 0; d < dashes; ++d) {
                double dash = 0.0;
                if (!in.real(dash))
                    return false;
                line.mDashes.append(dash);
            }
            m_patternLines.push_back(line);
        }
    }
    // Read under the same condition as it was written, a derived loop among those just read.
    if (derived && !in.real(m_pixelSize))
        return false;
    long long seeds = 0;
    // Each seed is stored as three reals. The third must be there to keep the position right, but
    // a hatch seed has only x and y.
    if (!in.count(1071, 3, seeds))
        return false;
    m_seedPoints.setLogicalLength(0);
    for (long long i = 0; i < seeds; ++i) {
        KtGePoint2d seed;
        double z = 0.0;
        if (!in.real(seed.x) || !in.real(seed.y) || !in.real(z))
            return false;
        m_seedPoints.append(seed);
    }
    clearStrokeCache(this);
    // The chain describes the hatch as it was when the reference stood at the origin. If the
    // reference has been moved, turned or scaled since, the same change is applied here after the
    // data is complete.
    const KtGeMatrix3d transform = blockReference->blockTransform();
    if (!transform.isEqualTo(KtGeMatrix3d::kIdentity))
        (void)static_cast<KtDbEntity *>(facade())->transformBy(transform);
    return true;
}
