// The DXF input filer: groups of the input stream as resbufs, the entity property cache and the
// look-ahead the input controller reads entities with.
#include "KtDbDxfInFiler.h"

#include "KtDbDatabase.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbFilerController.h"
#include "KtGePoint3d.h"
#include "PvEscapeText.h"
#include "TavoMemory.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

bool dxfInIsExtendedPoint(short code)
{
    return code >= 1010 && code <= 1019;
}

// The slot of the stream a real of this code lands in.
double dxfInRealSlot(const KtDbDxfInputStreamImp &s, short c)
{
    if ((c >= 10 && c <= 19) || (c >= 110 && c <= 119) || (c >= 210 && c <= 219))
        return s.x();
    if ((c >= 20 && c <= 29) || (c >= 120 && c <= 129) || (c >= 220 && c <= 229))
        return s.y();
    if (c >= 50 && c <= 59)
        return s.angle();
    return s.z();
}

// The data kind of each code from -6 to 1071, the codes of entities, objects and extended data:
// every group read and every group released asks for it.
constexpr int kDxfInKindFirst = -6;
constexpr int kDxfInKindLast = 1071;

struct DxfInKinds
{
    unsigned char kind[kDxfInKindLast - kDxfInKindFirst + 1];
};

DxfInKinds dxfInMakeKinds()
{
    DxfInKinds kinds{};
    for (int code = kDxfInKindFirst; code <= kDxfInKindLast; ++code)
        kinds.kind[code - kDxfInKindFirst] =
                static_cast<unsigned char>(ktdbGroupCodeToType(static_cast<short>(code)));
    return kinds;
}

const DxfInKinds kDxfInKinds = dxfInMakeKinds();

KtDb::DwgDataType dxfInKindOf(short code)
{
    if (code >= kDxfInKindFirst && code <= kDxfInKindLast)
        return static_cast<KtDb::DwgDataType>(kDxfInKinds.kind[code - kDxfInKindFirst]);
    return ktdbGroupCodeToType(code);
}

void dxfInFreeString(wchar_t *&text)
{
    if (!text)
        return;
    std::free(text);
    text = nullptr;
}

} // namespace

KtDbDxfInFiler::KtDbDxfInFiler(KtDbDxfInputStreamImp *stream, KtDbDxfInController *controller,
                               KtDbDatabase *database)
    : m_errorMessage(L"DXF 读取错误"),
      m_cur(&m_own),
      m_database(database),
      m_stream(stream),
      m_controller(controller),
      m_version(stream ? stream->version() : 32766),
      m_maintenance(stream ? stream->maintenanceRelease() : 0)
{
    m_own.restype = RB_NO_CODE;
    (void)m_color.setColorMethod(KtCmEntityColor::kNone);
    if (KtDbFilerController *own = KtDbDxfFiler::controller())
        own->setDatabase(database);
}

KtDbDxfInFiler::~KtDbDxfInFiler()
{
    freeResbufItemCache();
    ktutRelRb(m_spare);
    ktutRelRbItemContent(m_own);
    dxfInFreeString(m_typeName);
    dxfInFreeString(m_layoutName);
    dxfInFreeString(m_linetypeName);
    dxfInFreeString(m_layerName);
    for (int i = 0; i < m_spareTextCount; ++i)
        std::free(m_spareTexts[i]);
}

// ---- status -------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDxfInFiler::filerStatus() const
{
    return m_status == Tavo::eEndOfFile ? Tavo::eOk : m_status;
}

void KtDbDxfInFiler::resetFilerStatus()
{
    m_status = Tavo::eOk;
}

const wchar_t *KtDbDxfInFiler::errorMessage() const
{
    return m_errorMessage.kwszPtr();
}

Tavo::ErrorStatus KtDbDxfInFiler::setVAError(Tavo::ErrorStatus status, const wchar_t *format,
                                             va_list args)
{
    if (m_status != Tavo::eOk && m_status != Tavo::eEndOfFile)
        return m_status;
    if (format) {
        wchar_t message[256] = {};
        if (std::vswprintf(message, 256, format, args) < 0)
            message[255] = L'\0';
        m_errorMessage = message;
    } else {
        // The end of each subclass's groups comes here: no message to format, and mostly
        // none to clear.
        if (!m_errorMessage.isEmpty())
            m_errorMessage = L"";
    }
    m_status = status;
    if (status != Tavo::eEndOfFile) {
        ktutRelRbItemContent(*m_cur);
        std::memset(&m_cur->resval, 0, sizeof m_cur->resval);
        m_flags &= ~kPushBack;
    }
    return status;
}

// Errors the filer finds itself carry no message.
Tavo::ErrorStatus KtDbDxfInFiler::record(Tavo::ErrorStatus status)
{
    return setError(status, nullptr);
}

// A class boundary in halt mode, at every subclass's end: what record(eEndOfFile) does while
// the status is eOk, without the formatting call.
Tavo::ErrorStatus KtDbDxfInFiler::haltAtBoundary()
{
    if (!m_errorMessage.isEmpty())
        m_errorMessage = L"";
    m_status = Tavo::eEndOfFile;
    return Tavo::eEndOfFile;
}

Tavo::ErrorStatus KtDbDxfInFiler::dwgVersion(KtDb::KtDbDwgVersion &version,
                                             KtDb::MaintenanceReleaseVersion &release) const
{
    version = static_cast<KtDb::KtDbDwgVersion>(m_version);
    release = static_cast<KtDb::MaintenanceReleaseVersion>(m_maintenance);
    return Tavo::eOk;
}

void KtDbDxfInFiler::clearCache()
{
    m_space = 0;
    m_linetypeScale = 0.0;
    m_thickness = 0.0;
    m_elevation = 0.0;
    m_colorIndex = 257;
    m_plotStyleId = KtDbObjectId::kNull;
    m_entityName = 0;
    m_handle = KtDbHandle();
    // Only groups 420 and 430 change the colour from none.
    if (m_flags & kColorGiven) {
        m_color = KtCmColor();
        (void)m_color.setColorMethod(KtCmEntityColor::kNone);
    }
    m_plotStyleType = 0;
    m_visibility = -9999;
    m_lineweight = -9999;
    m_flags &= ~(kTransparencyGiven | kCapture | kHalt | kColorGiven);
    dxfInFreeString(m_typeName);
    // The names kept came from texts read.
    giveText(m_layerName);
    giveText(m_layoutName);
    giveText(m_linetypeName);
}

Tavo::ErrorStatus KtDbDxfInFiler::rewindFiler()
{
    clearCache();
    m_status = Tavo::eOk;
    // Callers ignore the result.
    return static_cast<Tavo::ErrorStatus>(1);
}

KtDbObjectId KtDbDxfInFiler::knownSymbolId(const KtDbDatabase *database, bool layer,
                                           const wchar_t *name) const
{
    if (!name || !database || database != m_symbolDatabase)
        return KtDbObjectId();
    const auto &ids = m_symbolIds[layer ? 0 : 1];
    const auto found = ids.find(std::wstring_view(name));
    if (found == ids.end() || found->second.isErased())
        return KtDbObjectId();
    return found->second;
}

void KtDbDxfInFiler::rememberSymbolId(const KtDbDatabase *database, bool layer, const wchar_t *name,
                                      KtDbObjectId id)
{
    if (!name || !database || id.isNull())
        return;
    if (database != m_symbolDatabase) {
        m_symbolIds[0].clear();
        m_symbolIds[1].clear();
        m_symbolNames.clear();
        m_symbolDatabase = database;
    }
    auto &ids = m_symbolIds[layer ? 0 : 1];
    const auto found = ids.find(std::wstring_view(name));
    if (found != ids.end()) {
        found->second = id;
        return;
    }
    m_symbolNames.emplace_back(name);
    ids.emplace(std::wstring_view(m_symbolNames.back()), id);
}

// ---- writes are refused ---------------------------------------------------------------------

Tavo::ErrorStatus KtDbDxfInFiler::writeObjectId(short, const KtDbObjectId &)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeInt8(short, char)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeString(short, const wchar_t *)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeString(short, const KtString &)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeBChunk(short, const hqs_binary &)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeKtDbHandle(short, const KtDbHandle &)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeInt64(short, long long)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeInt32(short, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeInt16(short, short)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeUInt64(short, unsigned long long)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeUInt32(short, unsigned int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeUInt16(short, unsigned short)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeUInt8(short, unsigned char)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeBoolean(short, bool)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeInt(short, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeBool(short, bool)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeDouble(short, double, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writePoint2d(short, const KtGePoint2d &, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writePoint3d(short, const KtGePoint3d &, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeVector2d(short, const KtGeVector2d &, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeVector3d(short, const KtGeVector3d &, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfInFiler::writeScale3d(short, const KtGeScale3d &, int)
{
    return Tavo::eFilerError;
}

// ---- decoding -------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDxfInFiler::readOneItem()
{
    return decodeInto(*m_cur);
}

Tavo::ErrorStatus KtDbDxfInFiler::decodeInto(resbuf &target)
{
    if (m_flags & kPushBack) {
        m_flags &= ~kPushBack;
        return Tavo::eOk;
    }
    if (!m_stream || !m_stream->resolvingGroup()) {
        return record(Tavo::eFilerError);
    }
    // An item of no code holds nothing (a spare queue node, say): only others are released.
    if (target.restype != RB_NO_CODE)
        releaseContent(target);
    std::memset(&target.resval, 0, sizeof target.resval);
    target.restype = m_stream->groupCode();
    return convert(target, false);
}

Tavo::ErrorStatus KtDbDxfInFiler::convert(resbuf &target, bool lookAhead)
{
    const KtDbDxfInputStreamImp &s = *m_stream;
    const short code = target.restype;
    switch (dxfInKindOf(code)) {
    case KtDb::kDataNull:
        return Tavo::eOk;
    case KtDb::kDataReal:
        target.resval.rreal = dxfInRealSlot(s, code);
        return Tavo::eOk;
    case KtDb::kDataInt32:
        target.resval.rlong = s.int32();
        return Tavo::eOk;
    case KtDb::kDataInt16:
    case KtDb::kDataInt8:
        target.resval.rint = static_cast<short>(s.int16());
        return Tavo::eOk;
    case KtDb::kDataText: {
        // The stream knows the value's length: it is copied without measuring it again, into a
        // block of the C heap as every result-buffer text.
        const std::size_t length = static_cast<std::size_t>(s.textLength());
        wchar_t *copy = takeText(length);
        if (!copy)
            return record(Tavo::eOutOfMemory);
        std::wmemcpy(copy, s.textValue(), length);
        copy[length] = L'\0';
        target.resval.rstring = copy;
        return Tavo::eOk;
    }
    case KtDb::kDataBinaryChunk: {
        if (s.isBinary()) {
            ktutBuildRbBin(&target, s.chunkLength(),
                           reinterpret_cast<const char *>(s.chunkBytes()));
            return Tavo::eOk;
        }
        const wchar_t *hex = s.textValue();
        const int digits = s.textLength();
        const int count = (digits + 1) / 2;
        char bytes[KtDbDxfInputStreamImp::kTextCapacity / 2 + 1];
        for (int i = 0; i < count; ++i) {
            const int high = PvEscapeText::hexValue(hex[2 * i]);
            const int low = 2 * i + 1 < digits ? PvEscapeText::hexValue(hex[2 * i + 1]) : 0;
            if (high < 0 || low < 0)
                return lookAhead ? Tavo::eBadDxfSequence : record(Tavo::eBadDxfSequence);
            bytes[i] = static_cast<char>(high * 16 + low);
        }
        ktutBuildRbBin(&target, count, bytes);
        return Tavo::eOk;
    }
    case KtDb::kDataHandle:
        return Tavo::eOk;
    case KtDb::kDataHardOwnershipId:
    case KtDb::kDataSoftOwnershipId:
    case KtDb::kDataHardPointerId:
    case KtDb::kDataSoftPointerId: {
        if (lookAhead)
            return Tavo::eOk;
        const KtDbHandle handle(s.textValue());
        if (handle.isNull())
            return Tavo::eOk; // a null entity name
        if (!m_database)
            return record(Tavo::eNoDatabase);
        KtDbObjectId id;
        Tavo::ErrorStatus es = m_database->getKtDbObjectId(id, true, handle);
        if (es == Tavo::eOk)
            es = ktdbGetHqsName(target.resval.rlname, id);
        return es == Tavo::eOk ? es : record(es);
    }
    case KtDb::kData3Real:
        if (lookAhead) {
            target.resval.rpoint[0] = dxfInRealSlot(s, code);
            return Tavo::eOk;
        }
        return assemblePoint(target);
    case KtDb::kDataInt64:
        if (m_version <= 25)
            return lookAhead ? Tavo::eInvalidDxfCode : record(Tavo::eInvalidDxfCode);
        target.resval.rint64 = s.int64();
        return Tavo::eOk;
    default:
        return lookAhead ? Tavo::eInvalidDxfCode : record(Tavo::eInvalidDxfCode);
    }
}

Tavo::ErrorStatus KtDbDxfInFiler::assemblePoint(resbuf &target)
{
    KtDbDxfInputStreamImp &s = *m_stream;
    const short code = target.restype;
    const bool xdata = dxfInIsExtendedPoint(code);
    double *p = target.resval.rpoint;
    p[0] = xdata ? s.z() : s.x();
    p[1] = p[2] = 0.0;

    // A group that does not continue the point is read again as the next group: the stream
    // goes back to where it began.
    KtDbDxfInputStreamImp::Mark before = s.mark();
    if (!s.resolvingGroup())
        return record(Tavo::eFilerError);
    if (s.groupCode() != code + 10) {
        if (!xdata)
            return record(Tavo::eBadDxfSequence);
        s.restore(before);
        return Tavo::eOk;
    }
    p[1] = xdata ? s.z() : s.y();

    before = s.mark();
    if (!s.resolvingGroup())
        return record(Tavo::eFilerError);
    if (s.groupCode() != code + 20) {
        // A two-dimensional point.
        s.restore(before);
        return Tavo::eOk;
    }
    p[2] = s.z();
    return Tavo::eOk;
}

// ---- reading --------------------------------------------------------------------------------

wchar_t *KtDbDxfInFiler::takeText(std::size_t length)
{
    if (length < kTextBlock && m_spareTextCount > 0)
        return m_spareTexts[--m_spareTextCount];
    const std::size_t capacity = length < kTextBlock ? kTextBlock : length + 1;
    return static_cast<wchar_t *>(std::malloc(capacity * sizeof(wchar_t)));
}

void KtDbDxfInFiler::giveText(wchar_t *&text)
{
    if (!text)
        return;
    if (m_spareTextCount < kSpareTexts)
        m_spareTexts[m_spareTextCount++] = text;
    else
        std::free(text);
    text = nullptr;
}

// The value of an item the filer decoded: a text is a block of takeText, kept for the next
// texts, and bytes are released as every item's. convert leaves no other kind holding memory.
void KtDbDxfInFiler::releaseContent(resbuf &item)
{
    switch (dxfInKindOf(item.restype)) {
    case KtDb::kDataText:
        giveText(item.resval.rstring);
        return;
    case KtDb::kDataBinaryChunk:
        ktutRelRbItemContent(item);
        return;
    default:
        return;
    }
}

void KtDbDxfInFiler::freeNode(resbuf *&node)
{
    if (!node)
        return;
    if (m_spareCount < kSpareNodes) {
        releaseContent(*node);
        node->restype = RB_NO_CODE;
        std::memset(&node->resval, 0, sizeof node->resval);
        node->rbnext = m_spare;
        m_spare = node;
        ++m_spareCount;
    } else {
        node->rbnext = nullptr;
        ktutRelRb(node);
    }
    node = nullptr;
}

Tavo::ErrorStatus KtDbDxfInFiler::nextGroup()
{
    if (m_flags & kQueue) {
        if (m_flags & kPushBack) {
            m_flags &= ~kPushBack;
            return Tavo::eOk;
        }
        resbuf *node = m_reuseLast ? m_lastAppended : nullptr;
        m_reuseLast = false;
        if (!node) {
            if (m_spare) {
                node = m_spare;
                m_spare = node->rbnext;
                --m_spareCount;
                node->rbnext = nullptr;
            } else {
                node = ktutNewRb(RB_NO_CODE);
            }
            if (!node)
                return record(Tavo::eOutOfMemory);
            if (m_tail)
                m_tail->rbnext = node;
            else
                m_head = node;
            m_tail = node;
            m_lastAppended = node;
        }
        m_cur = node;
        return decodeInto(*node);
    }
    if (m_head) {
        if (m_flags & kPushBack) {
            m_flags &= ~kPushBack;
            return Tavo::eOk;
        }
        freeNode(m_lastTaken);
        resbuf *node = m_head;
        m_head = node->rbnext;
        if (!m_head)
            m_tail = nullptr;
        if (m_lastAppended == node)
            m_lastAppended = nullptr;
        node->rbnext = nullptr;
        m_lastTaken = node;
        m_cur = node;
        return Tavo::eOk;
    }
    if (m_cur != &m_own) {
        // The queue ran empty: the last group it served stays current for a push-back.
        if (m_flags & kPushBack) {
            m_flags &= ~kPushBack;
            return Tavo::eOk;
        }
        freeNode(m_lastTaken);
        m_cur = &m_own;
    }
    return decodeInto(m_own);
}

KtDbDxfInFiler::Capture KtDbDxfInFiler::capture(bool &sawPlotStyleType, bool &sawPlotStyleId)
{
    const resbuf &g = *m_cur;
    // A consumed group is read over next: its text becomes the kept name as it is.
    auto keepName = [&](wchar_t *&name) {
        giveText(name);
        name = m_cur->resval.rstring;
        m_cur->resval.rstring = nullptr;
        return Capture::Consumed;
    };
    switch (g.restype) {
    case -1:
        m_entityName = g.resval.rlname[0];
        return Capture::Consumed;
    case 5:
        m_handle = KtDbHandle(g.resval.rstring);
        if (m_handle.isNull()) {
            (void)record(Tavo::eBrokenHandle);
            return Capture::Failed;
        }
        return Capture::Consumed;
    case 6:
        return keepName(m_linetypeName);
    case 8:
        return keepName(m_layerName);
    case 410:
        return keepName(m_layoutName);
    case 38:
        m_elevation = g.resval.rreal;
        return Capture::Consumed;
    case 39:
        m_thickness = g.resval.rreal;
        return Capture::Consumed;
    case 48:
        m_linetypeScale = g.resval.rreal;
        return Capture::Consumed;
    case 60:
        m_visibility = g.resval.rint;
        return Capture::Consumed;
    case 62:
        m_colorIndex = g.resval.rint;
        return Capture::Consumed;
    case 67:
        m_space = g.resval.rint;
        return Capture::Consumed;
    case 370:
        m_lineweight = g.resval.rint;
        return Capture::Consumed;
    case 380: {
        const short v = g.resval.rint;
        if (v == 3)
            return Capture::Consumed;
        if (v < 0 || v > 3) {
            (void)record(Tavo::eInvalidInput);
            return Capture::Failed;
        }
        if (sawPlotStyleId) {
            (void)record(Tavo::eAmbiguousInput);
            return Capture::Failed;
        }
        sawPlotStyleType = true;
        m_plotStyleType = v;
        return Capture::Consumed;
    }
    case 390: {
        if (sawPlotStyleType) {
            (void)record(Tavo::eAmbiguousInput);
            return Capture::Failed;
        }
        sawPlotStyleId = true;
        KtDbObjectId id;
        if (g.resval.rlname[0] != 0)
            (void)ktdbGetObjectId(id, g.resval.rlname);
        m_plotStyleId = id;
        m_plotStyleType = 3;
        return Capture::Consumed;
    }
    case 420: {
        const auto v = static_cast<std::uint32_t>(g.resval.rlong);
        m_flags |= kColorGiven;
        (void)m_color.setRGB(static_cast<unsigned char>(v >> 16),
                             static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v));
        return Capture::Consumed;
    }
    case 430:
        m_flags |= kColorGiven;
        (void)m_color.setNamesFromDictionaryKey(g.resval.rstring);
        return Capture::Consumed;
    case 440:
        m_transparency.serializeIn(static_cast<unsigned int>(g.resval.rlong));
        m_flags |= kTransparencyGiven;
        return Capture::Kept;
    case 999:
        return Capture::Consumed;
    default:
        return Capture::Kept;
    }
}

Tavo::ErrorStatus KtDbDxfInFiler::readResBuf(resbuf *rb)
{
    if (m_status != Tavo::eOk) {
        if (rb)
            rb->restype = RB_NO_CODE;
        return m_status;
    }
    bool sawPlotStyleType = false;
    bool sawPlotStyleId = false;
    for (;;) {
        // A group pushed back is served again as it is: a boundary that halt mode pushed back
        // must not stop the read once more.
        const bool again = (m_flags & kPushBack) != 0;
        const Tavo::ErrorStatus es = nextGroup();
        if (es != Tavo::eOk || m_status != Tavo::eOk) {
            if (rb)
                rb->restype = RB_NO_CODE;
            return m_status != Tavo::eOk ? m_status : es;
        }
        const short code = m_cur->restype;
        if (again) {
            if (rb) {
                rb->restype = m_cur->restype;
                rb->resval = m_cur->resval;
            }
            return Tavo::eOk;
        }
        if (m_flags & kHalt) {
            if (code == 0 || code == 1001) {
                m_flags |= kPushBack;
                return haltAtBoundary();
            }
            if (code == 100 || code == 101 || code == -3)
                return haltAtBoundary();
        }
        if (m_flags & kCapture) {
            const Capture c = capture(sawPlotStyleType, sawPlotStyleId);
            if (c == Capture::Failed) {
                if (rb)
                    rb->restype = RB_NO_CODE;
                return m_status;
            }
            if (c == Capture::Consumed) {
                if (m_flags & kQueue)
                    m_reuseLast = true;
                continue;
            }
        } else if (code == 999) {
            continue;
        }
        if (rb) {
            rb->restype = m_cur->restype;
            rb->resval = m_cur->resval;
        }
        return Tavo::eOk;
    }
}

Tavo::ErrorStatus KtDbDxfInFiler::pushBackItem()
{
    if (m_status != Tavo::eOk)
        return m_status;
    if (m_flags & kPushBack)
        return Tavo::eFilerError;
    m_flags |= kPushBack;
    return Tavo::eOk;
}

bool KtDbDxfInFiler::atEOF()
{
    return m_status == Tavo::eEndOfFile;
}

bool KtDbDxfInFiler::atSubclassData(const wchar_t *className)
{
    if (readResBuf(nullptr) == Tavo::eOk)
        (void)pushBackItem();
    if (m_cur->restype != 100 || !m_cur->resval.rstring)
        return false;
    if (className && std::wcscmp(m_cur->resval.rstring, className) == 0) {
        m_status = Tavo::eOk;
        return true;
    }
    if (className
        && (std::wcscmp(className, L"KtDbUndeadObject") == 0
            || std::wcscmp(className, L"KtDbUndeadEntity") == 0))
        m_status = Tavo::eOk;
    return false;
}

bool KtDbDxfInFiler::atExtendedData()
{
    if (readResBuf(nullptr) == Tavo::eOk)
        (void)pushBackItem();
    if (m_cur->restype != 1001)
        return false;
    m_status = Tavo::eOk;
    return true;
}

bool KtDbDxfInFiler::atEndOfObject()
{
    if (readResBuf(nullptr) == Tavo::eOk)
        (void)pushBackItem();
    if (m_cur->restype != 0)
        return false;
    m_status = Tavo::eOk;
    return true;
}

void KtDbDxfInFiler::haltAtClassBoundries(bool halt)
{
    if (halt)
        m_flags |= kHalt;
    else
        m_flags &= ~kHalt;
}

bool KtDbDxfInFiler::atEmbeddedObjectStart()
{
    if (readResBuf(nullptr) == Tavo::eOk)
        (void)pushBackItem();
    if (m_status == Tavo::eEndOfFile && m_cur->restype == 101) {
        m_status = Tavo::eOk;
        return true;
    }
    m_errorMessage = L"无法分析嵌入对象标记";
    return false;
}

void KtDbDxfInFiler::setCaptureMode(bool on)
{
    if (on)
        m_flags |= kCapture;
    else
        m_flags &= ~kCapture;
}

// ---- look-ahead -----------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDxfInFiler::parseGroupsInAdvance()
{
    m_flags |= kQueue | kCapture;
    for (;;) {
        const Tavo::ErrorStatus es = readResBuf(nullptr);
        if (es != Tavo::eOk) {
            m_flags &= ~(kQueue | kCapture);
            m_reuseLast = false;
            return es;
        }
        if (m_cur->restype == 0 || m_cur->restype >= 1000)
            break;
    }
    m_flags &= ~(kQueue | kCapture | kPushBack);
    m_reuseLast = false;
    m_status = Tavo::eOk;
    return Tavo::eOk;
}

bool KtDbDxfInFiler::getClassNameFromFetchedItems(wchar_t *buffer, int capacity) const
{
    const wchar_t *name = nullptr;
    for (const resbuf *n = m_head; n; n = n->rbnext)
        if (n->restype == 100 && n->resval.rstring)
            name = n->resval.rstring;
    if (!name || !buffer || capacity <= 0)
        return false;
    std::wcsncpy(buffer, name, static_cast<std::size_t>(capacity - 1));
    buffer[capacity - 1] = L'\0';
    return true;
}

void KtDbDxfInFiler::freeResbufItemCache()
{
    if (m_cur != &m_own)
        m_cur = &m_own;
    ktutRelRb(m_head);
    m_head = m_tail = m_lastAppended = nullptr;
    freeNode(m_lastTaken);
    m_reuseLast = false;
    ktutRelRbItemContent(m_own);
    std::memset(&m_own.resval, 0, sizeof m_own.resval);
    m_own.restype = RB_NO_CODE;
}

bool KtDbDxfInFiler::parseStreamToResbuf(short code, resbuf &rb)
{
    if (m_head) {
        for (const resbuf *n = m_head; n; n = n->rbnext)
            if (n->restype == code)
                return ktutCopyResBuf(*n, rb);
        return false;
    }
    if (!m_stream)
        return false;
    KtDbDxfInputStreamImp &s = *m_stream;
    const KtDbDxfInputStreamImp::Mark start = s.mark();
    bool found = false;
    bool failed = false;
    for (;;) {
        if (!s.resolvingGroup()) {
            failed = true;
            break;
        }
        if (s.groupCode() == code) {
            found = true;
            break;
        }
        if (s.groupCode() == 0 || s.groupCode() >= 999)
            break;
    }
    if (found) {
        ktutRelRbItemContent(rb);
        std::memset(&rb.resval, 0, sizeof rb.resval);
        rb.restype = code;
        found = convert(rb, true) == Tavo::eOk;
    }
    s.restore(start);
    if (failed)
        (void)record(Tavo::eFilerError);
    return found;
}

Tavo::ErrorStatus KtDbDxfInFiler::parseHandle(const resbuf &rb)
{
    if (rb.restype == 5 || rb.restype == 105) {
        m_handle = KtDbHandle(rb.resval.rstring);
        if (m_handle.isNull())
            (void)record(Tavo::eBrokenHandle);
    } else {
        (void)record(Tavo::eBadDxfSequence);
    }
    return filerStatus();
}
