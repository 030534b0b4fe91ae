// Text output of the world-draw sink: single-line text in shape, big and TrueType fonts, quick
// text boxes, degrade boxes and native text output records.

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtFont.h"
#include "KtFontManager.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGeScale3d.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtReadUserDefBigfontIni.h"
#include "KtRxModuleGlobal.h"
#include "KtShxFont.h"
#include "KtTrueTypeFont.h"
#include "PvCharMapper.h"
#include "PvCodePage.h"
#include "PvCrtShims.h"
#include "PvDoDisplayObject.h"
#include "PvDoShxDegradeRecord.h"
#include "PvDoTextOutRecord.h"
#include "PvDoTextOutRecordInfo.h"
#include "PvGiContextImpl.h"
#include "PvGiTextEncoding.h"
#include "PvGiTextOutput.h"
#include "PvGsDeviceImpl.h"
#include "PvGsEnvironment.h"
#include "PvGsViewImpl.h"
#include "PvWin32Types.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <dlfcn.h>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "CAutoSaveLineType.h"

namespace {

constexpr double kTextZero = 1e-10;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
/// Obliquing angles up to this (85 degrees) slant the text; larger ones are ignored.
constexpr double kMaxOblique = 1.4835298641951802;
/// The smallest text height the basis works with.
constexpr double kMinTextHeight = 0.0001;
/// The pen x of the second point that gives the native text's screen angle.
constexpr int kAnglePointX = 2048;

bool isSpecialAngle(double value)
{
    // Zero, denormal, infinite and not-a-number values have all-zero or all-one exponent bits.
    return !std::isnormal(value);
}

/// value moved by whole turns into [low, low + 2 pi). fmod keeps this exact and immediate for
/// any size, where stepping by turns would take forever once a turn is below the spacing of
/// the doubles near value.
double reduceInto(double value, double low)
{
    double r = std::fmod(value - low, kTwoPi);
    if (r < 0.0)
        r += kTwoPi;
    if (r >= kTwoPi)
        r -= kTwoPi;
    return r + low;
}

/// The integer a variable read returned; false (a string freed) for any other type.
bool shortOf(resbuf &rb, int &value)
{
    if (rb.restype == RB_SHORT) {
        value = rb.resval.rint;
        return true;
    }
    if (rb.restype == RB_LONG) {
        value = rb.resval.rlong;
        return true;
    }
    if (rb.restype == RB_STRING)
        std::free(rb.resval.rstring);
    return false;
}

/// A short system variable through the host application's by-name read; false when it cannot
/// be read.
bool readHostVariable(const wchar_t *name, int &value)
{
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    if (!internal)
        return false;
    resbuf rb = {};
    if (internal->ktedGetSystemVar(name, &rb) != RS_NORMAL)
        return false;
    return shortOf(rb, value);
}

/// A short system variable through the host application's by-name read when the host has
/// internal services (the application's answers through its ktedGetVar), else through the
/// application's ktedGetVar, which the library finds by name at run time.
bool readVariable(const wchar_t *name, int &value)
{
    if (s_pServices && s_pServices->tavoInternalServices())
        return readHostVariable(name, value);
    using GetVarProc = int (*)(const wchar_t *, resbuf *);
    if (auto getVar = reinterpret_cast<GetVarProc>(dlsym(RTLD_DEFAULT, "ktedGetVar"))) {
        resbuf rb = {};
        if (getVar(name, &rb) != RS_NORMAL)
            return false;
        return shortOf(rb, value);
    }
    return false;
}

int databaseCharset(KtDbDatabase *db)
{
    if (!db)
        return 0;
    const KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    return imp ? PvCharMapper::getCharSetByCodepageId(imp->drawingCodePage()) : 0;
}

/// The code page of an SHX text: the big font's, else the process's.
int shxCodePage(const KtGiImpTextStyle &imp, bool hasBigFont)
{
    if (!hasBigFont)
        return static_cast<int>(GetACP());
    const wchar_t *name = imp.bigFontFileName();
    if (!name)
        return static_cast<int>(GetACP());
    // Drawings name big fonts with Windows paths; a path of this platform ends the same way.
    for (const wchar_t *p = name; *p != 0; ++p)
        if (*p == L'\\' || *p == L'/')
            name = p + 1;
    const std::wstring file(name);
    const code_page_id id =
            PvCharMapper::getCpByBigFont(file.c_str(), KtReadUserDefBigfontIni::GetInstance());
    if (id != static_cast<code_page_id>(0))
        return PvCodePageMapper::tavoCpToAnsiCp(id);
    return static_cast<int>(GetACP());
}

/// m times the translation by step (whose z is zero), with the very sums the general product
/// forms. A finite entry gains nothing from the translation's zeros and ones, except that the
/// product's sum starts at 0.0 and so turns a negative zero positive: only the last column is
/// summed. A text moves its glyph transforms so once for every character.
void postTranslate(KtGeMatrix3d &m, const KtGeVector3d &step)
{
    // Not a short circuit: the sixteen tests run as one (a NaN fails every comparison).
    bool finite = step.z == 0.0;
    for (const auto &row : m.entry)
        for (const double e : row)
            finite &= std::fabs(e) <= std::numeric_limits<double>::max();
    if (!finite) {
        m *= KtGeMatrix3d::translation(step);
        return;
    }
    for (auto &row : m.entry) {
        const double last = ((0.0 + row[0] * step.x) + row[1] * step.y) + row[3];
        row[0] = 0.0 + row[0];
        row[1] = 0.0 + row[1];
        row[2] = 0.0 + row[2];
        row[3] = last;
    }
}

KtGeVector3d column(const KtGeMatrix3d &m, unsigned int c)
{
    return KtGeVector3d(m(0, c), m(1, c), m(2, c));
}

/// Clears the world draw's current text record when text output ends, on every road out.
class CurrentTextRecordScope
{
public:
    explicit CurrentTextRecordScope(PvGiWorldDrawImpl &worldDraw) : m_worldDraw(worldDraw) {}

    ~CurrentTextRecordScope() { m_worldDraw.setCurrentTextRecord(nullptr); }

    CurrentTextRecordScope(const CurrentTextRecordScope &) = delete;
    CurrentTextRecordScope &operator=(const CurrentTextRecordScope &) = delete;

private:
    PvGiWorldDrawImpl &m_worldDraw;
};

/// Keeps the world draw's plain-stroke setting for the span of a text.
class PlainStrokesScope
{
public:
    PlainStrokesScope(PvGiWorldDrawImpl &worldDraw, bool on)
        : m_worldDraw(worldDraw), m_saved(worldDraw.setPlainStrokes(on))
    {}

    // The strokes still held are recorded; when even that fails for want of memory they are
    // dropped (flushStrokes holds nothing after it) and the setting goes back all the same.
    ~PlainStrokesScope()
    {
        try {
            (void)m_worldDraw.setPlainStrokes(m_saved);
        } catch (...) {
            (void)m_worldDraw.setPlainStrokes(m_saved);
        }
    }

    PlainStrokesScope(const PlainStrokesScope &) = delete;
    PlainStrokesScope &operator=(const PlainStrokesScope &) = delete;

private:
    PvGiWorldDrawImpl &m_worldDraw;
    bool m_saved;
};

} // namespace

void getTextBasis(KtGeVector3d &xAxis, KtGeVector3d &yAxis, const KtGeVector3d &normal,
                  const KtGeVector3d &direction, const KtGiTextStyle &style)
{
    double height = style.textSize();
    if (height >= -kTextZero && height <= kTextZero)
        height = kMinTextHeight;
    const double width = style.xScale();
    xAxis = direction.normal() * (height * width);
    yAxis = normal.crossProduct(direction).normal() * height;
    if (style.isBackward())
        xAxis = -xAxis;
    if (style.isUpsideDown())
        yAxis = -yAxis;
    const double oblique = style.obliquingAngle();
    if (std::fabs(oblique) > kTextZero && width != 0.0
        && (oblique <= kMaxOblique || kTwoPi - oblique <= kMaxOblique))
        yAxis = yAxis + xAxis * (std::tan(oblique) / width);
}

bool isCanTextOut(const KtGeVector3d *normal, const KtGeMatrix3d &modelToWorld,
                  const KtGiTextStyle *style, PvGsViewImpl *view, const KtGePoint3d &position)
{
    if (std::fabs(modelToWorld(0, 0) - 1.0) > kTextZero
        || std::fabs(modelToWorld(1, 1) - 1.0) > kTextZero)
        return false;
    int textOut = 1;
    if (!readVariable(L"_PV_TEXTOUT", textOut))
        textOut = 1;
    if (textOut == 0)
        return false;
    if (!normal || !style || !view)
        return false;
    if (style->isBackward() || style->isUpsideDown() || style->isVertical())
        return false;
    if (std::fabs(style->obliquingAngle()) > kTextZero)
        return false;
    const PvGiContextImpl *context = view->userGiContext();
    if (context && context->isPlotGeneration() && std::fabs(1.0 - style->xScale()) > kTextZero)
        return false;
    if (std::fabs(position.z) > kTextZero)
        return false;
    return view->viewDir().angleTo(*normal) <= kTextZero;
}

void ttfCStoWCS(int x, int y, double shear, const KtGeScale3d &scale, double cosine, double sine,
                const KtGePoint3d &origin, KtGePoint3d &result)
{
    double py = y + result.y;
    double px = x + result.x + shear * py;
    px *= scale.sx;
    py *= scale.sy;
    result.set(origin.x + px * cosine - py * sine, origin.y + px * sine + py * cosine, origin.z);
}

void Nromang(double &angle, double *second)
{
    if (isSpecialAngle(angle)) {
        angle = 0.0;
        return;
    }
    if (angle + kTextZero < 0.0 || angle + kTextZero >= kTwoPi)
        angle = reduceInto(angle, -kTextZero);
    if (!second)
        return;
    double &end = *second;
    if (isSpecialAngle(end)) {
        end = 0.0;
    } else if (end - kTextZero >= kTwoPi) {
        // An end angle may be a full turn: its range stops just past 2 pi.
        end = reduceInto(end, kTextZero);
    } else if (end + kTextZero < 0.0) {
        end = reduceInto(end, -kTextZero);
    }
    if (std::fabs(end - angle) > kTextZero && end < angle)
        end += kTwoPi;
}

void processContour(const KtGiPolyPolygon3d &contours, int &vertexCount, PvVector<int> &faceList)
{
    if (contours.counts.empty())
        return;
    // The font's glyph cache builds its shells by the same rules: one implementation serves
    // both, working on a copy of the contours.
    PvTtfInfo glyph;
    glyph.points = contours.points;
    glyph.counts = contours.counts;
    KtTrueTypeFont::processContour(glyph);
    vertexCount = glyph.shellVertexCount;
    faceList = glyph.faceList;
}

bool PvGiWorldDrawImpl::text(const KtGePoint3d &position, const KtGeVector3d &normal,
                             const KtGeVector3d &direction, double height, double width,
                             double oblique, const wchar_t *message) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    if (!self->isCurrentSegmentNeedToDraw())
        return false;
    if (std::fabs(width) <= kTextZero)
        return false;
    KtDbDatabase *db = m_context.database();
    if (!db)
        return false;
    const KtDbSymbolUtilities::Services *services = KtDbSymbolUtilities::servicesPtr106();
    const KtDbObjectId standard = services ? services->textStyleStandardId(db) : KtDbObjectId();
    if (standard.isNull())
        return false;
    KtGiTextStyle style;
    (void)fromKtDbTextStyle(style, standard);
    style.setTextSize(height);
    style.setObliquingAngle(oblique);
    style.setXScale(width);
    const int length = message ? static_cast<int>(std::wcslen(message)) : 0;
    return text(position, normal, direction, message, length, true, style);
}

bool PvGiWorldDrawImpl::text(const KtGePoint3d &position, const KtGeVector3d &normal,
                             const KtGeVector3d &direction, const wchar_t *message, int length,
                             bool raw, const KtGiTextStyle &style) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    if (!message || !self->isCurrentSegmentNeedToDraw() || message[0] == 0)
        return false;
    // Text reads the view's render mode and matrices throughout: without a view nothing is
    // drawn.
    PvGsViewImpl *view = m_pView;
    if (!view)
        return false;

    CAutoSaveLineType lineTypeGuard(self);
    (void)style.loadStyleRec();
    KtGiImpTextStyle *imp = style.imp();
    KtFont *font = imp ? imp->getFont() : nullptr;
    if (!font)
        return false;
    KtFont *bigFont = imp->getBigFont();

    const int available = static_cast<int>(std::wcslen(message));
    if (length < 0 || length > available)
        length = available;

    // The text plane and the glyph transforms: font units to model units.
    KtGeVector3d xAxis, yAxis;
    getTextBasis(xAxis, yAxis, normal, direction, style);
    KtGeMatrix3d cs;
    cs.setCoordSystem(position, xAxis, yAxis, xAxis.crossProduct(yAxis));
    const double above = font->getAbove();
    const double s1 = above == 0.0 ? 1.0 : 1.0 / above;
    KtGeMatrix3d m1 = KtGeMatrix3d::scaling(s1, position) * cs;
    double s2 = 1.0;
    KtGeMatrix3d m2 = cs;
    KtGeMatrix3d m3 = KtGeMatrix3d::scaling(s1);
    KtGeMatrix3d m4;
    if (bigFont) {
        const double bigAbove = bigFont->getAbove();
        s2 = bigAbove == 0.0 ? 1.0 : 1.0 / bigAbove;
        m2 = KtGeMatrix3d::scaling(s2, position) * cs;
        m4 = KtGeMatrix3d::scaling(s2);
    }

    bool textFill = true;
    if (m_context.isPlotGeneration()) {
        // TEXTFILL is on by default: a value that cannot be read leaves the text filled.
        int value = 1;
        if (readHostVariable(L"TEXTFILL", value))
            textFill = value != 0;
    }

    KtDbDatabase *db = m_context.database();
    const bool quickText = db && db->qtextmode();
    KtGeExtents3d box;

    // Shape-font text is never degraded: the device's setting, a lookup by name, is asked only
    // for the others.
    bool degrade = true;
    int codePage = 0;
    bool trueType = false;
    if (font->isShxFont()) {
        codePage = shxCodePage(*imp, bigFont != nullptr);
        degrade = false;
    } else {
        if (PvGsDeviceImpl *device = view->getDevice())
            if (const PvGsEnvironment *environment = device->environment())
                degrade = environment->textDegrade;
        codePage = PvGiTextEncoding::GetCodePageFromCharset(imp->descriptor().charSet());
        if (codePage == 0)
            codePage = PvGiTextEncoding::GetCodePageFromCharset(databaseCharset(db));
        trueType = true;
    }

    PvTextProperties properties;
    properties.flags = 0;
    properties.trackingFactor = style.trackingPercent();
    properties.segmentHint = 50;
    if (style.isVertical())
        properties.flags |= PvTextProperties::kTextVertical;
    properties.flags &= static_cast<std::uint16_t>(~PvTextProperties::kTextExtentsOnly);
    if (std::fabs(style.obliquingAngle()) > kTextZero)
        properties.flags |= PvTextProperties::kTextObliqued;
    if (raw) {
        if (style.isUnderlined())
            properties.flags |= PvTextProperties::kTextUnderline;
        if (style.isOverlined())
            properties.flags |= PvTextProperties::kTextOverline;
        if (style.isStrikethrough())
            properties.flags |= PvTextProperties::kTextStrikethrough;
    }
    const auto toggle = [&properties](std::uint16_t bit) {
        properties.flags = static_cast<std::uint16_t>(properties.flags ^ bit);
    };

    const int mode = view->mode();
    KtGeMatrix3d modelToWorld;
    getModelToWorldTransform(modelToWorld);
    bool native = false;
    if (mode != 2 && textFill && trueType)
        native = isCanTextOut(&normal, modelToWorld, &style, view, position);
    const bool fillPath = trueType && (mode < 3 || mode >= 8) && !quickText;

    const bool clipped = hasClipStack();
    if (clipped)
        degrade = false;
    const bool extentsNeeded = degrade || quickText;
    if (extentsNeeded) {
        KtGeMatrix3d worldToModel;
        getWorldToModelTransform(worldToModel);
        m3 = worldToModel * m3;
        m4 = worldToModel * m4;
    }
    native = native && fillPath && !clipped;

    subEntityTraits().setFillType(trueType ? kKtGiFillAlways : kKtGiFillNever);
    (void)self->createTraitRecord();

    // The records of the text.
    PvDoTextOutRecord *record = nullptr;
    PvDoDisplayRecord *degradeRecord = nullptr;
    PvDoShxDegrade2dLongRecord *degradeLong = nullptr;
    PvDoShxDegrade2dDoubleRecord *degradeDouble = nullptr;
    PvDoShxDegrade3dRecord *degrade3d = nullptr;
    PvDoDisplayObject *current = getCurrentDisplayObject();
    if (current) {
        if (fillPath) {
            record = new PvDoTextOutRecord;
            if (mode <= 1) {
                PvGrMatrix3d matrix = view->wcsTo2dLimitMatrix(false);
                (void)matrix.analyse();
                record->setRecordMatrix(matrix);
            }
            record->setTextFill(textFill);
            (void)current->addWorldDrawRecord(record);
            record->setFillPath(new PvDoFillPath);
            textFill = true;
        } else {
            textFill = true;
            if (degrade && !quickText) {
                if (mode <= 1 && m_integerCoordinates)
                    degradeRecord = degradeLong = new PvDoShxDegrade2dLongRecord;
                else if (mode <= 1)
                    degradeRecord = degradeDouble = new PvDoShxDegrade2dDoubleRecord;
                else
                    degradeRecord = degrade3d = new PvDoShxDegrade3dRecord;
                (void)current->addWorldDrawRecord(degradeRecord);
            }
        }
    } else {
        textFill = !trueType || !native;
    }
    CurrentTextRecordScope recordScope(*self);
    self->setCurrentTextRecord(record);

    // A shape font's strokes all meet the same stages: the linetype is none for the whole
    // text, and thickness and clip levels do not change while it draws. Where those stages
    // would only pass the points on, the strokes skip them. A derived world draw may draw
    // otherwise there, so only this class's own stages are skipped.
    const PvGiSubEntityTraitsImpl &strokeTraits = subEntityTraits();
    const bool plainStrokes = !trueType && typeid(*self) == typeid(PvGiWorldDrawImpl)
                              && !m_pClipStackTop && strokeTraits.lineTypeId().isNull()
                              && !(std::fabs(strokeTraits.thickness()) > 1e-10);
    PlainStrokesScope strokesScope(*self, plainStrokes);

    KtGiGeometry *geometry = rawGeometry();
    KtGeVector3d zAxis = KtGeVector3d::kZAxis;
    std::vector<double> advances;
    std::wstring drawn;
    const bool glyphPath = trueType && font->isSupportReorder();

    // Each character draws under its own transform. Nothing is drawn between two characters,
    // so the next one's transform replaces the last one's on the stack and the view goes back
    // to the text's own only after the last: the view's matrices are made once a character
    // instead of twice. Where a character is measured after it is drawn, it is popped first,
    // as before.
    bool characterOnStack = false;
    // Along a line of shape-font characters only the translation moves: the top transform
    // takes the new translation in place, where the strokes take their short path too.
    KtGeMatrix3d lastCharacter;
    const bool moveCharacters = m_plainStrokes;
    const auto pushCharacter = [self, &characterOnStack, &lastCharacter,
                                moveCharacters](const KtGeMatrix3d &m) {
        if (characterOnStack && moveCharacters && self->replaceModelTranslation(lastCharacter, m)) {
            lastCharacter = m;
            return;
        }
        if (characterOnStack)
            self->m_models.pop_back();
        (void)self->pushModelTransform(m);
        characterOnStack = true;
        if (moveCharacters)
            lastCharacter = m;
    };
    const auto popCharacter = [self, &characterOnStack]() {
        if (!characterOnStack)
            return;
        (void)self->popModelTransform();
        characterOnStack = false;
    };

    // The message up to length, ended by a zero: the decoder reads on to the zero.
    std::vector<wchar_t> buffer;
    buffer.reserve(static_cast<std::size_t>(length) + 1);
    buffer.assign(message, message + length);
    buffer.push_back(0);
    if (glyphPath) {
        PvVector<wchar_t> codes;
        for (const wchar_t *p = buffer.data(); *p != 0; ++p) {
            const long code = PvGiTextEncoding::getCodeFromUnicode(&p, codePage, raw, font);
            codes.push_back(static_cast<wchar_t>(code));
            if (*p == 0)
                break;
        }
        PvVector<wchar_t> glyphs;
        glyphs.push_back(0);
        font->getGlyhpIndexes(codes, glyphs);
        for (int i = 0; i < glyphs.length(); ++i) {
            const wchar_t glyph = glyphs[i];
            pushCharacter(m1);
            if (glyph == -1) {
                popCharacter();
                return false;
            }
            if (!raw && glyph == -3)
                properties.flags |= PvTextProperties::kTextUnderline;
            if (!raw && glyph == -2)
                properties.flags |= PvTextProperties::kTextOverline;
            KtGePoint2d advance(0.0, 0.0);
            // The switches and empty codes are no glyphs: nothing is drawn or moved for them.
            const bool drawable = glyph > 0;
            if (!quickText && drawable)
                (void)font->drawCharacter(glyph, advance, self, &zAxis, properties, mode, true);
            if (extentsNeeded)
                popCharacter();
            if (extentsNeeded && drawable) {
                KtGePoint2d measured(0.0, 0.0);
                (void)font->drawCharacter(glyph, measured, geometry, box, &m3, properties, 7);
                if (quickText)
                    advance = measured;
            }
            const KtGeVector3d step(advance.x, advance.y, 0.0);
            postTranslate(m1, step);
            if (extentsNeeded)
                postTranslate(m3, step);
        }
        popCharacter();
    } else {
        for (const wchar_t *p = buffer.data(); *p != 0; ++p) {
            wchar_t code = 0;
            bool usesBigFont = false;
            long result = 0;
            if (trueType) {
                result = PvGiTextEncoding::getCodeFromUnicode(&p, codePage, raw, font);
                if (result > 0)
                    code = static_cast<wchar_t>(result);
            } else {
                result = PvGiTextEncoding::getCodeFromUnicode(db, &p, font, bigFont, codePage,
                                                              usesBigFont, code, raw);
            }
            if (result < 0) {
                if (!raw && result == -4)
                    toggle(PvTextProperties::kTextStrikethrough);
                else if (!raw && result == -3)
                    toggle(PvTextProperties::kTextUnderline);
                else if (!raw && result == -2)
                    toggle(PvTextProperties::kTextOverline);
                code = 0;
            }
            if (code != 0) {
                const bool big = bigFont && usesBigFont;
                // A character neither shape font holds is drawn from the installed face that
                // holds it, at the primary pen, its height above the baseline scaled to the
                // primary font's, and filled as TrueType text is. An outline face advances
                // across only: vertical text keeps the shape font's character.
                KtFont *fallback = trueType || big || style.isVertical()
                                           ? nullptr
                                           : KtFontManager::fallbackFontFor(code, font);
                double ratio = 1.0;
                if (fallback) {
                    const double own = fallback->getAbove();
                    ratio = (above == 0.0 ? 1.0 : above) / (own == 0.0 ? 1.0 : own);
                }
                KtFont *drawing = fallback ? fallback : big ? bigFont : font;
                pushCharacter(fallback ? m1 * KtGeMatrix3d::scaling(ratio) : big ? m2 : m1);
                KtGePoint2d advance(0.0, 0.0);
                if (!quickText) {
                    if (trueType) {
                        (void)drawing->drawCharacter(code, advance, self, &zAxis, properties, mode,
                                                     textFill);
                    } else if (fallback) {
                        self->flushStrokes();
                        subEntityTraits().setFillType(kKtGiFillAlways);
                        (void)self->createTraitRecord();
                        (void)drawing->drawCharacter(code, advance, geometry, &zAxis, properties,
                                                     mode);
                        subEntityTraits().setFillType(kKtGiFillNever);
                        (void)self->createTraitRecord();
                    } else {
                        (void)drawing->drawCharacter(code, advance, geometry, &zAxis, properties,
                                                     mode);
                    }
                }
                if (extentsNeeded) {
                    popCharacter();
                    KtGePoint2d measured(0.0, 0.0);
                    KtGeMatrix3d measuring = big ? m4 : m3;
                    if (fallback)
                        measuring = measuring * KtGeMatrix3d::scaling(ratio);
                    (void)drawing->drawCharacter(code, measured, geometry, box, &measuring,
                                                 properties, 7);
                    if (quickText)
                        advance = measured;
                }
                if (native) {
                    advances.push_back(advance.x);
                    drawn.push_back(code);
                }
                // Both fonts stay in step: each transform moves by the advance in its own
                // font's units.
                const KtGeVector3d step = KtGeVector3d(advance.x, advance.y, 0.0) * ratio;
                KtGeMatrix3d &own = big ? m2 : m1;
                KtGeMatrix3d &ownExtents = big ? m4 : m3;
                postTranslate(own, step);
                if (extentsNeeded)
                    postTranslate(ownExtents, step);
                if (bigFont) {
                    const KtGeVector3d other = step * (big ? s2 / s1 : s1 / s2);
                    KtGeMatrix3d &otherModel = big ? m1 : m2;
                    KtGeMatrix3d &otherExtents = big ? m3 : m4;
                    postTranslate(otherModel, other);
                    if (extentsNeeded)
                        postTranslate(otherExtents, other);
                }
            }
            if (*p == 0)
                break;
        }
        popCharacter();
        if (!trueType) {
            PvTextProperties finish = properties;
            finish.flags |= PvTextProperties::kTextFinish;
            KtGePoint2d advance(0.0, 0.0);
            (void)font->drawCharacter(0, advance, geometry, &zAxis, finish, mode);
            if (bigFont)
                (void)bigFont->drawCharacter(0, advance, geometry, &zAxis, finish, mode);
        }
    }
    // The strokes are all drawn: their records come before anything the text adds after them.
    self->flushStrokes();
    self->setCurrentTextRecord(nullptr);

    PvGrMatrix3d toWorld(modelToWorld * cs);
    (void)toWorld.analyse();
    const KtGePoint3d lo = box.minPoint();
    const KtGePoint3d hi = box.maxPoint();
    const bool boxValid = box.isValidExtents();

    if (quickText) {
        if (!boxValid || std::fabs(hi.x - lo.x) <= kTextZero || std::fabs(hi.y - lo.y) <= kTextZero)
            return false;
        KtGePoint3d corners[5] = {KtGePoint3d(lo.x, lo.y, lo.z), KtGePoint3d(hi.x, lo.y, 0.0),
                                  KtGePoint3d(hi.x, hi.y, hi.z), KtGePoint3d(lo.x, hi.y, 0.0)};
        for (int i = 0; i < 4; ++i)
            corners[i] = toWorld * corners[i];
        corners[4] = corners[0];
        (void)self->polylineDraw(5, corners, nullptr, nullptr, -1);
        return true;
    }

    if (degrade && boxValid) {
        KtGePoint3d corners[4] = {KtGePoint3d(lo.x, lo.y, lo.z), KtGePoint3d(hi.x, lo.y, 0.0),
                                  KtGePoint3d(hi.x, hi.y, hi.z), KtGePoint3d(lo.x, hi.y, 0.0)};
        const bool flat =
                std::fabs(hi.x - lo.x) <= kTextZero || std::fabs(hi.y - lo.y) <= kTextZero;
        for (KtGePoint3d &corner : corners)
            corner = toWorld * (flat ? lo : corner);
        if (degradeRecord) {
            if (degrade3d) {
                degrade3d->setExtents(corners);
            } else {
                KtGePoint3d limit[4];
                const PvGrMatrix3d &toLimit = view->wcsTo2dLimitMatrix(false);
                for (int i = 0; i < 4; ++i)
                    limit[i] = toLimit * corners[i];
                if (degradeLong)
                    degradeLong->setDegradeExtents(limit);
                else
                    degradeDouble->setExtents(limit);
            }
            if (current)
                degradeRecord->setSkipRecord(current->getDisplyRecordTail());
        } else if (record) {
            record->setExtents(corners);
        }
    }

    if (record) {
        KtGeExtents3d extents;
        const PvGrMatrix3d identity;
        const PvGrMatrix3d &matrix = mode <= 1 ? view->limit2dToWcsMatrix(false) : identity;
        if (record->calExtents(extents, matrix) && extents.isValidExtents())
            self->addToCurrentExtents(extents);
    }

    if (!glyphPath && native) {
        PvDoTextOutRecord *target = record;
        std::unique_ptr<PvDoTextOutRecord> temporary;
        if (!target && !textFill) {
            temporary = std::make_unique<PvDoTextOutRecord>();
            target = temporary.get();
        }
        if (target) {
            auto *trueTypeFont = dynamic_cast<KtTrueTypeFont *>(font);
            (void)self->textOut(position, drawn.c_str(), static_cast<int>(drawn.size()),
                                advances.data(), direction, style, trueTypeFont, target);
            if (temporary)
                self->textoutTTFRecordInfo(temporary->getTextOutInfo(), view);
        }
    }
    return true;
}

bool PvGiWorldDrawImpl::textOut(const KtGePoint3d &position, const wchar_t *text, int count,
                                const double *advances, const KtGeVector3d &direction,
                                const KtGiTextStyle &style, KtTrueTypeFont *font,
                                PvDoTextOutRecord *record)
{
    if (!text || count <= 0 || !font || !record || !advances)
        return false;
    tagLOGFONTW *logFont = nullptr;
    font->getLogFontW(&logFont);

    double oblique = style.obliquingAngle();
    Nromang(oblique);
    if (std::fabs(oblique - kHalfPi) <= kTextZero
        || std::fabs(oblique - 3.0 * kHalfPi) <= kTextZero)
        oblique -= kTextZero;
    const double shear = std::tan(oblique);

    const double angle = KtGeVector3d::kXAxis.angleTo(direction, KtGeVector3d::kZAxis);
    const double sx = style.isBackward() ? -1.0 : 1.0;
    const double sy = style.isUpsideDown() ? -1.0 : 1.0;

    const double size = style.textSize();
    const double width = style.xScale();
    const double above = font->getAbove() == 0.0 ? 1.0 : font->getAbove();
    const double ys = size / above;
    const double xs = width * ys;
    const double cellHeight = size * font->getHeight() / above;
    const double averageWidth = size * font->getAverageWidth() / above * width;
    const KtGeScale3d scale(sx * xs, sy * ys, ys);

    KtGePoint3d q0, q1;
    ttfCStoWCS(0, 0, shear, scale, std::cos(angle), std::sin(angle), position, q0);
    ttfCStoWCS(kAnglePointX, 0, shear, scale, std::cos(angle), std::sin(angle), position, q1);
    KtGePoint3d s0 = q0, s1 = q1;
    if (m_pView) {
        const KtGeMatrix3d viewing = m_pView->viewingMatrix();
        s0 = viewing * q0;
        s1 = viewing * q1;
    }
    double screenAngle = std::atan2(s1.y - s0.y, s1.x - s0.x);
    if (screenAngle < 0.0)
        screenAngle += kTwoPi;

    KtGeMatrix3d modelToWorld;
    getModelToWorldTransform(modelToWorld);
    const KtGeVector3d xColumn = column(modelToWorld, 0);
    const KtGeVector3d yColumn = column(modelToWorld, 1);
    const KtGeVector3d zColumn = column(modelToWorld, 2);
    const double xLength = xColumn.length();

    auto *info = new PvDoTextOutRecordInfo;
    info->insertionPoint = modelToWorld * q0;
    info->height = cellHeight * yColumn.length();
    info->width = averageWidth * xLength;
    info->angle = KtGeVector3d::kXAxis.angleTo(xColumn, zColumn) + screenAngle;
    info->charCount = count;
    info->advances = new double[static_cast<std::size_t>(count)];
    for (int i = 0; i < count; ++i) {
        // The cell height over the font height is the text size over the font's above.
        info->advances[i] = style.isVertical() ? cellHeight * xLength
                                               : size / above * advances[i] * xLength * width;
    }
    info->font = new tagLOGFONTW;
    std::memset(info->font, 0, sizeof(tagLOGFONTW));
    if (logFont)
        *info->font = *logFont;
    const bool italic = style.imp() && style.imp()->descriptor().isItalic();
    info->font->lfItalic = static_cast<BYTE>(italic || (logFont && logFont->lfItalic) ? 1 : 0);
    info->font->lfUnderline = static_cast<BYTE>(style.isUnderlined() ? 1 : 0);
    info->font->lfStrikeOut = 0;
    info->setText(text, count);
    record->setTextOutInfo(info);
    return true;
}

bool PvGiWorldDrawImpl::textExtentsBox(const KtGiTextStyle &style, const wchar_t *, int,
                                       unsigned int, KtGePoint3d &min, KtGePoint3d &max,
                                       KtGePoint3d *endPoint, KtGePoint3d *extentsMin,
                                       KtGePoint3d *extentsMax)
{
    KtGiTextStyle copy(style);
    copy.setBackward(false);
    copy.setUpsideDown(false);
    min = KtGePoint3d::kOrigin;
    max = KtGePoint3d::kOrigin;
    for (KtGePoint3d *point : {endPoint, extentsMin, extentsMax})
        if (point)
            *point = KtGePoint3d::kOrigin;
    return true;
}

bool PvGiWorldDrawImpl::drawText(const KtGePoint3d &, const wchar_t *, int, KtGeExtents3d &,
                                 const KtGiTextStyle &, unsigned int, KtGeExtents3d *)
{
    return false;
}

void PvGiWorldDrawImpl::textoutTTFRecordInfo(PvDoTextOutRecordInfo *, PvGsViewImpl *) {}

bool PvGiWorldDrawImpl::hasClipStack() const
{
    return clipStack() != nullptr;
}
