// A text style record: facade and implementation of its settings.

#include "KtDbTextStyleTableRecord.h"

#include "KtDbDatabase.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableImp.h"
#include "KtGiImpTextStyle.h"
#include "KtRxClass.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {
// Holds and changes the settings of a text style. The facade forwards to the implementation, which
// keeps most values in the drawing style m_style and the shape-file mark, prior size, typeface and
// font flags in members of its own. Public setters assert write access and then store; the store
// helpers skip that assertion, so file reading can share them. Typeface and font flags are also
// mirrored in extended data, written by setTTFXData after a change and read back by readTTFXData.
// Changes that affect the font clear the preloaded marks or move the change stamp, so that earlier
// results are not reused.
KtRxObject *makeKtDbTextStyleTableRecord()
{
    return new KtDbTextStyleTableRecord;
}

// Const and non-const facade methods share this accessor, hence the const_cast. The static_cast is
// unchecked: it relies on the record carrying a KtDbTextStyleTableRecordImp, as the default
// constructor arranges.
KtDbTextStyleTableRecordImp *textStyleRecordImp(const KtDbTextStyleTableRecord *record)
{
    return static_cast<KtDbTextStyleTableRecordImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbTextStyleTableRecord *>(record)));
}

constexpr double kTextStyleTwoPi = 6.283185307179586;
constexpr double kTextStyleDegree = kTextStyleTwoPi / 360.0;
// Heights a hair below zero are rounding noise, not a request for a negative height.
constexpr double kTextStyleHeightTolerance = 1e-10;
} // namespace

KTRX_DEFINE_CLASS(KtDbTextStyleTableRecord, KtDbSymbolTableRecord, L"AcDbTextStyleTableRecord",
                  L"AcDbSymbolTableRecord", 19, 0, 0, makeKtDbTextStyleTableRecord, L"STYLE",
                  L"VuzoduDED Classes")

// ---- The facade -----------------------------------------------------------------------------

KtDbTextStyleTableRecord::KtDbTextStyleTableRecord()
    : KtDbSymbolTableRecord(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbTextStyleTableRecordImp(this));
}

// Attaches no implementation itself; one must be set before a forwarding method is called.
KtDbTextStyleTableRecord::KtDbTextStyleTableRecord(KtDbSystemInternals *)
    : KtDbSymbolTableRecord(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbTextStyleTableRecord::~KtDbTextStyleTableRecord() = default;

bool KtDbTextStyleTableRecord::isShapeFile() const
{
    return textStyleRecordImp(this)->isShapeFile();
}

void KtDbTextStyleTableRecord::setIsShapeFile(bool shapeFile)
{
    textStyleRecordImp(this)->setIsShapeFile(shapeFile);
}

bool KtDbTextStyleTableRecord::isVertical() const
{
    return textStyleRecordImp(this)->isVertical();
}

void KtDbTextStyleTableRecord::setIsVertical(bool vertical)
{
    textStyleRecordImp(this)->setIsVertical(vertical);
}

double KtDbTextStyleTableRecord::textSize() const
{
    return textStyleRecordImp(this)->textSize();
}

Tavo::ErrorStatus KtDbTextStyleTableRecord::setTextSize(double size)
{
    return textStyleRecordImp(this)->setTextSize(size);
}

double KtDbTextStyleTableRecord::xScale() const
{
    return textStyleRecordImp(this)->xScale();
}

Tavo::ErrorStatus KtDbTextStyleTableRecord::setXScale(double xScale)
{
    return textStyleRecordImp(this)->setXScale(xScale);
}

double KtDbTextStyleTableRecord::obliquingAngle() const
{
    return textStyleRecordImp(this)->obliquingAngle();
}

Tavo::ErrorStatus KtDbTextStyleTableRecord::setObliquingAngle(double angle)
{
    return textStyleRecordImp(this)->setObliquingAngle(angle);
}

std::uint8_t KtDbTextStyleTableRecord::flagBits() const
{
    return textStyleRecordImp(this)->flagBits();
}

void KtDbTextStyleTableRecord::setFlagBits(std::uint8_t flags)
{
    textStyleRecordImp(this)->setFlagBits(flags);
}

double KtDbTextStyleTableRecord::priorSize() const
{
    return textStyleRecordImp(this)->priorSize();
}

Tavo::ErrorStatus KtDbTextStyleTableRecord::setPriorSize(double size)
{
    return textStyleRecordImp(this)->setPriorSize(size);
}

// Hands out a new string made by ktutNewString, while the const overload below passes on the
// pointer held by the style. Treat that one as borrowed, and do not rely on it after the file name
// changes.
Tavo::ErrorStatus KtDbTextStyleTableRecord::fileName(wchar_t *&fileName) const
{
    return ktutNewString(textStyleRecordImp(this)->fileName(), fileName);
}

Tavo::ErrorStatus KtDbTextStyleTableRecord::fileName(const wchar_t *&fileName) const
{
    fileName = textStyleRecordImp(this)->fileName();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTextStyleTableRecord::setFileName(const wchar_t *fileName)
{
    return textStyleRecordImp(this)->setFileName(fileName);
}

Tavo::ErrorStatus KtDbTextStyleTableRecord::bigFontFileName(wchar_t *&fileName) const
{
    return ktutNewString(textStyleRecordImp(this)->bigFontFileName(), fileName);
}

Tavo::ErrorStatus KtDbTextStyleTableRecord::bigFontFileName(const wchar_t *&fileName) const
{
    fileName = textStyleRecordImp(this)->bigFontFileName();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTextStyleTableRecord::setBigFontFileName(const wchar_t *fileName)
{
    return textStyleRecordImp(this)->setBigFontFileName(fileName);
}

Tavo::ErrorStatus KtDbTextStyleTableRecord::setFont(const wchar_t *typeface, bool bold, bool italic,
                                                    int charset, int pitchAndFamily)
{
    return textStyleRecordImp(this)->setFont(typeface, bold, italic, charset, pitchAndFamily);
}

Tavo::ErrorStatus KtDbTextStyleTableRecord::font(wchar_t *&typeface, bool &bold, bool &italic,
                                                 int &charset, int &pitchAndFamily) const
{
    return textStyleRecordImp(this)->font(typeface, bold, italic, charset, pitchAndFamily);
}

Tavo::ErrorStatus KtDbTextStyleTableRecord::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// ---- The implementation: settings -----------------------------------------------------------

KtDbTextStyleTableRecordImp::KtDbTextStyleTableRecordImp(KtDbObject *facade)
    : KtDbSymbolTableRecordImp(facade)
{}

KtDbTextStyleTableRecordImp::~KtDbTextStyleTableRecordImp() = default;

void KtDbTextStyleTableRecordImp::setIsShapeFile(bool shapeFile)
{
    (void)assertWriteEnabled(true, true);
    storeShapeFile(shapeFile);
}

// Does not assert write access: setIsShapeFile does so before calling, and setFlags and the DWG
// reader come here too.
void KtDbTextStyleTableRecordImp::storeShapeFile(bool shapeFile)
{
    // The drawing style carries the setting too: its font is resolved as a shape file (a
    // shape font, never a text font standing in for it) only when it knows it is one.
    if (shapeFile != m_shapeFile) {
        // A change of kind voids the earlier font resolution, in the record and in the drawing
        // style. Setting the same value again leaves a resolved font alone.
        m_preLoaded = false;
        m_style.setPreLoaded(false);
    }
    m_shapeFile = shapeFile;
    m_style.imp()->setShape(shapeFile);
}

void KtDbTextStyleTableRecordImp::setIsVertical(bool vertical)
{
    (void)assertWriteEnabled(true, true);
    m_style.setVertical(vertical);
}

Tavo::ErrorStatus KtDbTextStyleTableRecordImp::setTextSize(double size)
{
    // Tested before anything is touched, so a refused size leaves the record as it was. With the
    // tolerance of 1e-10, -0.5 is refused while -1e-11 passes and is stored unchanged.
    if (size < -kTextStyleHeightTolerance)
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    storeTextSize(size);
    return Tavo::eOk;
}

void KtDbTextStyleTableRecordImp::storeTextSize(double size)
{
    // Stored as given: 0 means the height is not fixed. The drawing style's own setter would
    // put the drawing's TEXTSIZE in its place.
    m_style.imp()->setTextsizeData(size);
}

void KtDbTextStyleTableRecordImp::storeXScale(double xScale)
{
    // Written as a test for greater than zero so that NaN also falls to 1.0, along with zero and
    // negative factors. There is no upper limit here; the audit checks the range 0.01 to 100.
    m_style.setXScale(xScale > 0.0 ? xScale : 1.0);
}

Tavo::ErrorStatus KtDbTextStyleTableRecordImp::setXScale(double xScale)
{
    (void)assertWriteEnabled(true, true);
    storeXScale(xScale);
    return Tavo::eOk;
}

void KtDbTextStyleTableRecordImp::storeObliquingAngle(double angle)
{
    // The remainder of an infinity or NaN is NaN, which would fail both range comparisons below
    // and be stored.
    if (!std::isfinite(angle)) {
        m_style.setObliquingAngle(0.0);
        return;
    }
    // Angles are in radians and are brought into one turn first. For example, -15 degrees becomes
    // 345, which lies above 275 and is kept; 370 becomes 10; 90 falls between 85 and 275 and is
    // replaced by 0.
    double normal = std::fmod(angle, kTextStyleTwoPi);
    if (normal < 0.0)
        normal += kTextStyleTwoPi;
    // Slants steeper than 85 degrees either way would lay the text flat.
    if (normal > 85.0 * kTextStyleDegree && normal < 275.0 * kTextStyleDegree)
        normal = 0.0;
    m_style.setObliquingAngle(normal);
}

Tavo::ErrorStatus KtDbTextStyleTableRecordImp::setObliquingAngle(double angle)
{
    (void)assertWriteEnabled(true, true);
    storeObliquingAngle(angle);
    return Tavo::eOk;
}

// These bits differ from those of flags(): here 4 means upside down, there it means vertical. A
// style both backward and upside down gives 6.
std::uint8_t KtDbTextStyleTableRecordImp::flagBits() const
{
    return static_cast<std::uint8_t>((m_style.isBackward() ? 2 : 0)
                                     | (m_style.isUpsideDown() ? 4 : 0));
}

void KtDbTextStyleTableRecordImp::setFlagBits(std::uint8_t flags)
{
    (void)assertWriteEnabled(true, true);
    setGenerationFlags(flags);
}

// Both settings are assigned on each call, so a clear bit turns its setting off: 2 means backward
// and not upside down. Other bits are ignored. The DWG and DXF readers use this as well.
void KtDbTextStyleTableRecordImp::setGenerationFlags(std::uint16_t flags)
{
    m_style.setBackward((flags & 2) != 0);
    m_style.setUpsideDown((flags & 4) != 0);
}

void KtDbTextStyleTableRecordImp::setIsBackward(bool backward)
{
    (void)assertWriteEnabled(true, true);
    m_style.setBackward(backward);
}

void KtDbTextStyleTableRecordImp::setIsUpsideDown(bool upsideDown)
{
    (void)assertWriteEnabled(true, true);
    m_style.setUpsideDown(upsideDown);
}

// Takes the size as given, without a range test; the audit replaces a negative one when it is
// fixing errors.
Tavo::ErrorStatus KtDbTextStyleTableRecordImp::setPriorSize(double size)
{
    (void)assertWriteEnabled(true, true);
    m_priorSize = size;
    return Tavo::eOk;
}

// A font is described by file or by typeface, so naming a file empties the typeface and resets the
// font flags. The DWG reader therefore calls this before it restores those two; the other order
// would erase them.
void KtDbTextStyleTableRecordImp::storeFileName(const wchar_t *fileName)
{
    m_style.setFileName(fileName);
    m_typeface = L"";
    m_fontFlags = kDefaultFontFlags;
    m_shxFont = true;
    m_preLoaded = false;
}

Tavo::ErrorStatus KtDbTextStyleTableRecordImp::setFileName(const wchar_t *fileName)
{
    (void)assertWriteEnabled(true, true);
    storeFileName(fileName);
    // Must come after storeFileName, because it writes out whatever typeface and flags the record
    // holds at that moment.
    setTTFXData();
    return Tavo::eOk;
}

// Leaves the typeface and font flags alone, unlike setFileName, so the extended data needs no
// rewriting.
Tavo::ErrorStatus KtDbTextStyleTableRecordImp::setBigFontFileName(const wchar_t *fileName)
{
    (void)assertWriteEnabled(true, true);
    m_style.setBigFontFileName(fileName);
    m_shxFont = true;
    m_preLoaded = false;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTextStyleTableRecordImp::setFont(const wchar_t *typeface, bool bold,
                                                       bool italic, int charset, int pitchAndFamily)
{
    (void)assertWriteEnabled(true, true);
    m_typeface = typeface ? typeface : L"";
    // Only the fields set below are cleared; other bits in m_fontFlags survive the change.
    std::uint32_t flags = m_fontFlags & ~(kPitchAndFamilyMask | kCharSetMask | kItalic | kBold);
    flags |= static_cast<std::uint32_t>(pitchAndFamily) & kPitchAndFamilyMask;
    // The character set occupies the second byte: 134 is 0x86 and is stored as 0x8600. Only its
    // low eight bits are used, so 300 would be kept as 44. font() shifts the value back down.
    flags |= (static_cast<std::uint32_t>(charset) & 0xFF) << 8;
    if (italic)
        flags |= kItalic;
    if (bold)
        flags |= kBold;
    m_fontFlags = flags;
    m_preLoaded = false;
    // A new typeface needs its font resolved again.
    m_style.setPreLoaded(false);
    setTTFXData();
    return Tavo::eOk;
}

// Unpacks what the typeface overload of setFont packed. After storeFileName the typeface is empty,
// which tells a style described by its file from one described by a typeface.
Tavo::ErrorStatus KtDbTextStyleTableRecordImp::font(wchar_t *&typeface, bool &bold, bool &italic,
                                                    int &charset, int &pitchAndFamily) const
{
    assertReadEnabled();
    bold = (m_fontFlags & kBold) != 0;
    italic = (m_fontFlags & kItalic) != 0;
    charset = static_cast<int>((m_fontFlags & kCharSetMask) >> 8);
    pitchAndFamily = static_cast<int>(m_fontFlags & kPitchAndFamilyMask);
    return ktutNewString(m_typeface.kwszPtr(), typeface);
}

// Takes an already loaded font and leaves the typeface description as it is. Moving the change
// stamp makes the style remembered by getDrawGiTextStyle stale, so the next request builds it
// again.
void KtDbTextStyleTableRecordImp::setFont(KtFont *loadedFont)
{
    m_style.imp()->setFontPtr(loadedFont);
    bumpChangeStamp();
}

void KtDbTextStyleTableRecordImp::setBigFont(KtFont *loadedBigFont)
{
    m_style.imp()->setBigFontPtr(loadedBigFont);
    bumpChangeStamp();
}

void KtDbTextStyleTableRecordImp::setBigFontFilePath(const wchar_t *path)
{
    m_style.imp()->setBigFontFilePath(KtString(path ? path : L""));
    bumpChangeStamp();
}

void KtDbTextStyleTableRecordImp::setCodepage(int codepage)
{
    m_style.imp()->setCodePage(static_cast<code_page_id>(codepage));
    bumpChangeStamp();
}

int KtDbTextStyleTableRecordImp::codepage() const
{
    return static_cast<int>(m_style.imp()->codePage());
}

void KtDbTextStyleTableRecordImp::setCharSet(int charset)
{
    m_fontFlags =
            (m_fontFlags & ~kCharSetMask) | ((static_cast<std::uint32_t>(charset) & 0xFF) << 8);
    bumpChangeStamp();
}

// Only groups 1071 and 1000 count, and the last of each wins. A group that is absent leaves its
// member unchanged, and a null chain changes nothing.
void KtDbTextStyleTableRecordImp::setTtfParams(const resbuf *chain)
{
    for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
        if (rb->restype == 1071)
            m_fontFlags = static_cast<std::uint32_t>(rb->resval.rlong);
        else if (rb->restype == 1000)
            m_typeface = rb->resval.rstring ? rb->resval.rstring : L"";
    }
}

// Has three outcomes: with a typeface or nonzero flags it writes both, with neither it removes
// data already present, and with neither and no data it does nothing.
void KtDbTextStyleTableRecordImp::setTTFXData()
{
    const wchar_t *app = ktdbGetSymbolSvc()->regAppTavoName();
    resbuf *chain = nullptr;
    if (!m_typeface.isEmpty() || m_fontFlags != 0) {
        chain = ktutBuildList(1001, app, 1000, m_typeface.kwszPtr(), 1071,
                              static_cast<std::int32_t>(m_fontFlags), 0);
    } else {
        // Fetched only to learn whether there is anything to remove, and released at once.
        resbuf *present = xData(app);
        if (present == nullptr)
            return;
        (void)ktutRelRb(present);
        // The application alone removes its data.
        chain = ktutBuildList(1001, app, 0);
    }
    if (chain == nullptr)
        return;
    // A drawing without the application record cannot carry the data; the settings stay.
    (void)setXData(chain, false);
    (void)ktutRelRb(chain);
}

void KtDbTextStyleTableRecordImp::readTTFXData()
{
    resbuf *data = xData(ktdbGetSymbolSvc()->regAppTavoName());
    if (data == nullptr)
        return;
    // The chain opens with the application name, group 1001, so the values start at the second
    // node.
    setTtfParams(data->rbnext);
    (void)ktutRelRb(data);
}

// Splits the bits: 1 goes to the shape-file mark, 4 to the drawing style, and the rest to the base
// with both masked out. For 69, which is 64 + 4 + 1, both settings turn on and the base is given
// 64. The return value is read back through flags(), so it reflects what was really stored.
std::uint16_t KtDbTextStyleTableRecordImp::setFlags(std::uint16_t flags)
{
    m_style.setVertical((flags & 4) != 0);
    storeShapeFile((flags & 1) != 0);
    (void)KtDbSymbolTableRecordImp::setFlags(static_cast<std::uint16_t>(flags & ~5u));
    return this->flags();
}

std::uint16_t KtDbTextStyleTableRecordImp::flags() const
{
    // Bits 1 and 4 are rebuilt from the members that own them, so a change made by setIsVertical
    // or setIsShapeFile shows up here without touching the base flags. Only the low byte of the
    // base value is passed on.
    return static_cast<std::uint16_t>((KtDbSymbolTableRecordImp::flags() & 0xFF)
                                      | (m_shapeFile ? 1 : 0) | (m_style.isVertical() ? 4 : 0));
}

KtDbObjectId KtDbTextStyleTableRecordImp::_getOwnerTableId(KtDbDatabase *db) const
{
    // Without a database there is no table to point to, so the id is null.
    return db ? db->textStyleTableId() : KtDbObjectId();
}

Tavo::ErrorStatus KtDbTextStyleTableRecordImp::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbTextStyleTableRecordImp::verifyName(KtDbAuditInfo *auditInfo)
{
    // Shape files may be unnamed, so the base check is skipped for them, even for one that has a
    // name.
    if (m_shapeFile)
        return Tavo::eOk;
    return KtDbSymbolTableRecordImp::verifyName(auditInfo);
}
