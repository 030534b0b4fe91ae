#include "KtGiContext.h"

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbSymbolTable.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGiDummyViewport.h"
#include "KtGiTextStyle.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

KTRX_DEFINE_CLASS(KtGiContext, KtRxObject, L"AcGiContext", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)
// Both register below the name the drawing context itself registers under.
KTRX_DEFINE_CLASS(KtGiContextBase, KtGiContext, L"KtGiContextBase", L"AcGiContext", 0, 0, 0,
                  makeKtGiContextBase, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiContextForExtent, KtGiContextBase, L"KtGiContextForExtent", L"AcGiContext", 0,
                  0, 0, makeKtGiContextForExtent, nullptr, nullptr)

KtRxObject *makeKtGiContextBase()
{
    // Nothing here keeps the new object, so whoever calls the make function has to delete it. The
    // same holds for the extent context below.
    return new KtGiContextBase;
}

KtRxObject *makeKtGiContextForExtent()
{
    return new KtGiContextForExtent;
}

KtGiContext::~KtGiContext() = default;

// The TrueType calls here are defaults that read no arguments and write no outputs. A caller must
// not use the box or the spacing after a result of 0.
int KtGiContext::getTrueTypeBoundingBox(const KtGePoint3d &position, const wchar_t *text,
                                        int length, TextParams *params, KtGePoint3d *box,
                                        float *spacing)
{
    (void)position;
    (void)text;
    (void)length;
    (void)params;
    (void)box;
    (void)spacing;
    return 0;
}

int KtGiContext::getTrueTypeTextExtents(const wchar_t *text, std::uint32_t length, double height,
                                        int bold, int italic, int charset, short pitch,
                                        short family, double widthFactor, double oblique,
                                        KtGePoint2d &minimum, KtGePoint2d &maximum)
{
    (void)text;
    (void)length;
    (void)height;
    (void)bold;
    (void)italic;
    (void)charset;
    (void)pitch;
    (void)family;
    (void)widthFactor;
    (void)oblique;
    (void)minimum;
    (void)maximum;
    // This is the one TrueType default that answers -1 and not 0; minimum and maximum keep the
    // values they came with.
    return -1;
}

int KtGiContext::setTrueTypeTransform(const KtGePoint3d &position, const KtGeVector3d &normal,
                                      double height, double widthFactor, double rotation,
                                      bool mirrorX, bool mirrorY)
{
    (void)position;
    (void)normal;
    (void)height;
    (void)widthFactor;
    (void)rotation;
    (void)mirrorX;
    (void)mirrorY;
    return 0;
}

int KtGiContext::drawTrueTypeText(const wchar_t *text, double height, int length, bool raw,
                                  const TextParams &params, std::uint32_t codePage)
{
    (void)text;
    (void)height;
    (void)length;
    (void)raw;
    (void)params;
    (void)codePage;
    return 0;
}

int KtGiContext::restoreTrueTypeTransform(int saved)
{
    (void)saved;
    return 0;
}

// Resolves the index in steps: database, text style table, record id, drawing style, font load. A
// failure at any step gives false.
bool KtGiContext::setTextStyle(int index)
{
    KtDbDatabase *db = database();
    // A context without a database falls back on the working database of the host services, if
    // services are installed.
    if (db == nullptr && s_pServices != nullptr)
        db = s_pServices->workingDatabase();
    if (db == nullptr)
        return false;

    KtDbSymbolTable *table = nullptr;
    if (db->getTextStyleTable(table, KtDb::kForRead) != Tavo::eOk || table == nullptr)
        return false;
    KtDbObjectId styleId;
    // The lookup result is held back until the table is closed, so that a bad index does not leave
    // the table open for read.
    const Tavo::ErrorStatus lookup = table->getAtIndex(index, styleId);
    (void)table->close();
    if (lookup != Tavo::eOk)
        return false;

    KtGiTextStyle style;
    if (fromKtDbTextStyle(style, styleId) != Tavo::eOk)
        return false;
    // Results 2 and 4 of the load count as failure and any other value as success.
    const int loaded = style.loadStyleRec();
    return loaded != 2 && loaded != 4;
}

int KtGiContext::loadTrueTypeFont(const wchar_t *fontName, bool bold, bool italic, int charset,
                                  int pitchAndFamily, FontInfo &info)
{
    (void)fontName;
    (void)bold;
    (void)italic;
    (void)charset;
    (void)pitchAndFamily;
    (void)info;
    return 0;
}

KtGiContextBase::~KtGiContextBase() = default;

bool KtGiContextBase::isPsOut() const
{
    return false;
}

bool KtGiContextBase::isPlotGeneration() const
{
    return false;
}

// The pointer is lent and may be null. The context does not delete the database in its destructor.
KtDbDatabase *KtGiContextBase::database() const
{
    return m_pDatabase;
}

bool KtGiContextBase::isBoundaryClipping() const
{
    return false;
}

std::uint32_t KtGiContextBase::numberOfIsolines() const
{
    // Widened with its sign, as the header variable is a short.
    return m_pDatabase ? static_cast<std::uint32_t>(static_cast<int>(m_pDatabase->isolines())) : 4u;
}

KtGiContextForExtent::~KtGiContextForExtent() = default;

// Without a database the style is left as the caller passed it, and a failed conversion is not
// reported either. The caller should therefore pass a style that is usable as it stands.
void KtGiContextForExtent::getDefaultTextStyle(KtGiTextStyle &style) const
{
    KtDbDatabase *db = database();
    if (db == nullptr)
        return;
    (void)fromKtDbTextStyle(style, db->textstyle());
}

KtGiDummyViewport::~KtGiDummyViewport() = default;

// Identity here and in the three transforms below means that a point such as (3, 4, 5) has the
// same coordinates in model, world and eye space.
void KtGiDummyViewport::getModelToEyeTransform(KtGeMatrix3d &transform) const
{
    transform = KtGeMatrix3d::kIdentity;
}

void KtGiDummyViewport::getEyeToModelTransform(KtGeMatrix3d &transform) const
{
    transform = KtGeMatrix3d::kIdentity;
}

void KtGiDummyViewport::getWorldToEyeTransform(KtGeMatrix3d &transform) const
{
    transform = KtGeMatrix3d::kIdentity;
}

void KtGiDummyViewport::getEyeToWorldTransform(KtGeMatrix3d &transform) const
{
    transform = KtGeMatrix3d::kIdentity;
}

bool KtGiDummyViewport::isPerspective() const
{
    return false;
}

// With no perspective there is nothing to apply: the point is unchanged and the result is false,
// as for the inverse below.
bool KtGiDummyViewport::doPerspective(KtGePoint3d &point) const
{
    (void)point;
    return false;
}

bool KtGiDummyViewport::doInversePerspective(KtGePoint3d &point) const
{
    (void)point;
    return false;
}

// Writes nothing to pixelArea, so the caller's starting value is what remains after the call.
void KtGiDummyViewport::getNumPixelsInUnitSquare(const KtGePoint3d &worldPoint,
                                                 KtGePoint2d &pixelArea,
                                                 bool includePerspective) const
{
    (void)worldPoint;
    (void)pixelArea;
    (void)includePerspective;
}

void KtGiDummyViewport::getCameraLocation(KtGePoint3d &location) const
{
    location = KtGePoint3d::kOrigin;
}

void KtGiDummyViewport::getCameraTarget(KtGePoint3d &target) const
{
    // One unit along Z from the camera at the origin, that is (0, 0, 1). Camera and target must
    // differ, or there would be no view direction; the up vector, Y, is perpendicular to it.
    target = KtGePoint3d::kOrigin + KtGeVector3d::kZAxis;
}

void KtGiDummyViewport::getCameraUpVector(KtGeVector3d &upVector) const
{
    upVector = KtGeVector3d::kYAxis;
}

std::uint64_t KtGiDummyViewport::viewportId() const
{
    // The 32-bit constant is widened with zeros to 4294967295. It does not equal a 64-bit -1, so
    // compare it with this same value.
    return 0xFFFFFFFFu;
}

int KtGiDummyViewport::tavoWindowId() const
{
    return -1;
}

void KtGiDummyViewport::getViewportDcCorners(KtGePoint2d &lowerLeft, KtGePoint2d &upperRight) const
{
    // A square of 100 by 100 gives callers a window with a non-zero size to divide by.
    lowerLeft = KtGePoint2d(0.0, 0.0);
    upperRight = KtGePoint2d(100.0, 100.0);
}

// Both flags are cleared, but front and back are not written, so they carry meaning only after a
// flag comes back true.
bool KtGiDummyViewport::getFrontAndBackClipValues(bool &clipFront, bool &clipBack, double &front,
                                                  double &back) const
{
    (void)front;
    (void)back;
    clipFront = false;
    clipBack = false;
    return false;
}

double KtGiDummyViewport::linetypeScaleMultiplier() const
{
    return 1.0;
}

double KtGiDummyViewport::linetypeGenerationCriteria() const
{
    return 1.0;
}
