// KtDbViewTableRecord: forwarding, the paper-space flag, the view information xrecord and the
// view taken from a viewport.

#include "KtDbViewTableRecord.h"

#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbImpXrecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewTableRecordImp.h"
#include "KtDbXrecord.h"
#include "KtRxClass.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cwchar>

namespace {
// viewInfoXrecord() finds the stored view settings under this key, so changing it would leave the
// settings in existing drawings unread.
constexpr const wchar_t *kViewRecordInfoKey = L"ADSK_XREC_VTRVIEWINFO";

KtRxObject *makeKtDbViewTableRecord()
{
    return new KtDbViewTableRecord;
}

// The static_cast is unchecked: it relies on the attached implementation being a
// KtDbViewTableRecordImp, as the default constructor provides. The const_cast lets const accessors
// share this helper, so keeping to read access is up to them.
KtDbViewTableRecordImp *viewRecordImp(const KtDbViewTableRecord *record)
{
    return static_cast<KtDbViewTableRecordImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbViewTableRecord *>(record)));
}
} // namespace

KTRX_DEFINE_CLASS(KtDbViewTableRecord, KtDbAbstractViewTableRecord, L"AcDbViewTableRecord",
                  L"AcDbAbstractViewTableRecord", 19, 0, 0, makeKtDbViewTableRecord, L"VIEW",
                  L"VuzoduDED Classes")

KtDbViewReadViewportFn ktdbViewReadViewport = nullptr;

// ---- The public record ----------------------------------------------------------------------

KtDbViewTableRecord::KtDbViewTableRecord()
    : KtDbAbstractViewTableRecord(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbViewTableRecordImp(this));
}

KtDbViewTableRecord::KtDbViewTableRecord(KtDbSystemInternals *internals)
    : KtDbAbstractViewTableRecord(internals)
{}

KtDbViewTableRecord::~KtDbViewTableRecord() = default;

bool KtDbViewTableRecord::isPaperspaceView() const
{
    viewRecordImp(this)->assertReadEnabled();
    return viewRecordImp(this)->isPaperspaceView();
}

void KtDbViewTableRecord::setIsPaperspaceView(bool paperspace)
{
    viewRecordImp(this)->setIsPaperspaceView(paperspace);
}

bool KtDbViewTableRecord::isUcsAssociatedToView() const
{
    viewRecordImp(this)->assertReadEnabled();
    return viewRecordImp(this)->ucsPresent();
}

Tavo::ErrorStatus KtDbViewTableRecord::disassociateUcsFromView()
{
    viewRecordImp(this)->setUcsPresent(false);
    return Tavo::eOk;
}

bool KtDbViewTableRecord::isCameraPlottable() const
{
    return viewRecordImp(this)->isCameraPlottable();
}

Tavo::ErrorStatus KtDbViewTableRecord::setIsCameraPlottable(bool plottable)
{
    viewRecordImp(this)->setIsCameraPlottable(plottable);
    return Tavo::eOk;
}

KtDbObjectId KtDbViewTableRecord::liveSection() const
{
    return viewRecordImp(this)->liveSection();
}

Tavo::ErrorStatus KtDbViewTableRecord::setLiveSection(const KtDbObjectId &liveSectionId)
{
    viewRecordImp(this)->setLiveSection(liveSectionId);
    return Tavo::eOk;
}

KtDbObjectId KtDbViewTableRecord::camera() const
{
    return viewRecordImp(this)->camera();
}

Tavo::ErrorStatus KtDbViewTableRecord::setCamera(const KtDbObjectId &cameraId)
{
    viewRecordImp(this)->setCamera(cameraId);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbViewTableRecord::getCategoryName(wchar_t *&categoryName) const
{
    return viewRecordImp(this)->getCategoryName(categoryName);
}

Tavo::ErrorStatus KtDbViewTableRecord::setCategoryName(const wchar_t *categoryName)
{
    return viewRecordImp(this)->setCategoryName(categoryName);
}

Tavo::ErrorStatus KtDbViewTableRecord::getLayerState(wchar_t *&layerStateName) const
{
    return viewRecordImp(this)->getLayerState(layerStateName);
}

Tavo::ErrorStatus KtDbViewTableRecord::setLayerState(const wchar_t *layerStateName)
{
    return viewRecordImp(this)->setLayerState(layerStateName);
}

Tavo::ErrorStatus KtDbViewTableRecord::getLayout(KtDbObjectId &layoutId) const
{
    return viewRecordImp(this)->getLayout(layoutId);
}

Tavo::ErrorStatus KtDbViewTableRecord::setLayout(KtDbObjectId layoutId)
{
    return viewRecordImp(this)->setLayout(layoutId);
}

bool KtDbViewTableRecord::isViewAssociatedToViewport() const
{
    return viewRecordImp(this)->isViewAssociatedToViewport();
}

Tavo::ErrorStatus KtDbViewTableRecord::setViewAssociatedToViewport(bool associated)
{
    return viewRecordImp(this)->setViewAssociatedToViewport(associated);
}

Tavo::ErrorStatus KtDbViewTableRecord::setSun(KtDbObjectId &sunId, KtDbObject *sun)
{
    return KtDbAbstractViewTableRecord::setSun(sunId, sun);
}

Tavo::ErrorStatus KtDbViewTableRecord::setParametersFromViewport(KtDbObjectId viewportId)
{
    return viewRecordImp(this)->setParametersFromViewport(viewportId);
}

Tavo::ErrorStatus KtDbViewTableRecord::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// ---- The implementation ---------------------------------------------------------------------

KtDbViewTableRecordImp::KtDbViewTableRecordImp(KtDbObject *facade)
    : KtDbAbstractViewTableRecordImp(facade)
{}

KtDbViewTableRecordImp::~KtDbViewTableRecordImp() = default;

// Rewrites the flag word with one bit changed, so the other flags survive. Clearing masks with the
// complement of that bit.
void KtDbViewTableRecordImp::setIsPaperspaceView(bool paperspace)
{
    (void)assertWriteEnabled(true, true);
    const std::uint16_t current = flags();
    (void)setFlags(static_cast<std::uint16_t>(paperspace ? (current | kPaperspaceView)
                                                         : (current & ~kPaperspaceView)));
}

bool KtDbViewTableRecordImp::isViewTableRecord() const
{
    return true;
}

bool KtDbViewTableRecordImp::isModelView() const
{
    return !isPaperspaceView();
}

KtDbObjectId KtDbViewTableRecordImp::_getOwnerTableId(KtDbDatabase *db) const
{
    return db ? db->viewTableId() : KtDbObjectId();
}

// ---- The view information xrecord -----------------------------------------------------------

KtDbXrecord *KtDbViewTableRecordImp::viewInfoXrecord(bool create)
{
    // Returned open; the users in this file close it when done. With create set, an empty xrecord
    // is also filled with default items below.
    KtDbXrecord *xrecord = KtDbImpXrecord::open(facade(), KtString(kViewRecordInfoKey),
                                                create ? 1 : 0, KtDb::kDrcIgnore);
    if (xrecord == nullptr || !create)
        return xrecord;
    resbuf *chain = nullptr;
    // Defaults go in when the read succeeded and gave no chain; an xrecord with content is left as
    // it is.
    if (xrecord->rbChain(&chain, database()) == Tavo::eOk && chain == nullptr) {
        // One false flag per setting, in fixed order: 290 category, 292 layer state, 293 layout,
        // 294 viewport association. The setters replace an existing item and do not append, so
        // without these items they would answer eNullPtr on a fresh xrecord; getViewDataEx()
        // relies on the same order.
        resbuf *fresh = ktutBuildList(290, 0, 292, 0, 293, 0, 294, 0, RB_NONE);
        if (fresh != nullptr) {
            (void)xrecord->setFromRbChain(*fresh, database());
            (void)ktutRelRb(fresh);
        }
    }
    if (chain != nullptr)
        (void)ktutRelRb(chain);
    return xrecord;
}

// The caller owns the returned chain and must release it with ktutRelRb(). Null means there is no
// xrecord or it gave no items, which the getters treat as nothing set.
resbuf *KtDbViewTableRecordImp::viewInfoChain() const
{
    KtDbXrecord *xrecord = const_cast<KtDbViewTableRecordImp *>(this)->viewInfoXrecord(false);
    if (xrecord == nullptr)
        return nullptr;
    resbuf *chain = nullptr;
    (void)xrecord->rbChain(&chain, database());
    (void)xrecord->close();
    return chain;
}

namespace {
/// The text of the first item of presentCode in the view information, or eNullPtr when the
/// absentCode item comes first or neither is there.
Tavo::ErrorStatus viewRecordInfoText(resbuf *chain, short absentCode, short presentCode,
                                     wchar_t *&text)
{
    text = nullptr;
    Tavo::ErrorStatus es = Tavo::eNullPtr;
    // For the category the codes are 290 and 300. In the chain 290, 292, 293, 294 the first item
    // is 290, so the loop ends with eNullPtr and a null text; in 300 "Plans", 292, 293, 294 it
    // copies "Plans". For the layer state, 292 or 302, the first item matches neither code and is
    // stepped over.
    for (resbuf *rb = chain; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype == absentCode)
            break;
        if (rb->restype == presentCode) {
            es = ktutNewString(rb->resval.rstring ? rb->resval.rstring : L"", text);
            break;
        }
    }
    // The chain is consumed here, which lets the getters pass viewInfoChain() straight in; the
    // text outlives it because it is a copy.
    if (chain != nullptr)
        (void)ktutRelRb(chain);
    return es;
}

/// Makes rb a text item of code holding a copy of text.
Tavo::ErrorStatus viewRecordSetTextItem(resbuf *rb, short code, const wchar_t *text)
{
    // The code tells which member of the value is in use, so the old string has to be freed while
    // restype still says 300 or 302.
    if (rb->restype == 300 || rb->restype == 302)
        ktdbFreeResBufContents(rb);
    rb->restype = code;
    rb->resval.rstring = nullptr;
    return ktutBuildRbStringImp(rb, text) ? Tavo::eOk : Tavo::eOutOfMemory;
}

/// Makes rb the absent item of code (a false flag).
void viewRecordSetAbsentItem(resbuf *rb, short code)
{
    if (rb->restype == 300 || rb->restype == 302)
        ktdbFreeResBufContents(rb);
    rb->restype = code;
    rb->resval.rint = 0;
}

/// Hands the first item of either code in the view information xrecord to edit, which answers
/// a status and may ask for storing even when that status is a failure; the chain goes back into
/// the xrecord when edit answers eOk (the storing's status then) or asks for it (its status is
/// dropped). eNullPtr (nothing changes) without the xrecord or such an item. Closes xrecord.
template <class Edit>
Tavo::ErrorStatus viewRecordEditInfoItem(KtDbXrecord *xrecord, KtDbDatabase *db, short first,
                                         short second, const Edit &edit)
{
    if (xrecord == nullptr)
        return Tavo::eNullPtr;
    resbuf *chain = nullptr;
    (void)xrecord->rbChain(&chain, db);
    Tavo::ErrorStatus es = Tavo::eNullPtr;
    for (resbuf *rb = chain; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype != first && rb->restype != second)
            continue;
        bool storeAnyway = false;
        es = edit(rb, storeAnyway);
        // An edit that succeeded is reported with the status of the storing, so a failed write is
        // not hidden.
        if (es == Tavo::eOk)
            es = xrecord->setFromRbChain(*chain, db);
        else if (storeAnyway)
            (void)xrecord->setFromRbChain(*chain, db);
        break;
    }
    if (chain != nullptr)
        (void)ktutRelRb(chain);
    (void)xrecord->close();
    return es;
}
} // namespace

Tavo::ErrorStatus KtDbViewTableRecordImp::getCategoryName(wchar_t *&name) const
{
    return viewRecordInfoText(viewInfoChain(), 290, 300, name);
}

Tavo::ErrorStatus KtDbViewTableRecordImp::getLayerState(wchar_t *&name) const
{
    return viewRecordInfoText(viewInfoChain(), 292, 302, name);
}

// Creates the xrecord if needed, then turns the category item into 300 with a text, or into 290
// for a null or empty name. The code itself carries the state, so the item stays in its slot and
// the chain keeps its length.
Tavo::ErrorStatus KtDbViewTableRecordImp::setCategoryName(const wchar_t *name)
{
    return viewRecordEditInfoItem(viewInfoXrecord(true), database(), 290, 300,
                                  [name](resbuf *rb, bool &) {
                                      if (name != nullptr && *name != L'\0')
                                          return viewRecordSetTextItem(rb, 300, name);
                                      viewRecordSetAbsentItem(rb, 290);
                                      return Tavo::eOk;
                                  });
}

// Differs from setCategoryName() in how clearing is reported. From 302 "Plan", an empty name
// changes the item to 292, stores the chain and still returns eNullPtr; from 292 nothing is stored
// and the answer is again eNullPtr.
Tavo::ErrorStatus KtDbViewTableRecordImp::setLayerState(const wchar_t *name)
{
    return viewRecordEditInfoItem(viewInfoXrecord(true), database(), 292, 302,
                                  [name](resbuf *rb, bool &storeAnyway) {
                                      if (name != nullptr && *name != L'\0')
                                          return viewRecordSetTextItem(rb, 302, name);
                                      // Clearing answers eNullPtr, also when it stores.
                                      if (rb->restype == 302) {
                                          viewRecordSetAbsentItem(rb, 292);
                                          // Without this request viewRecordEditInfoItem() would
                                          // drop the change, because the status returned below is
                                          // a failure.
                                          storeAnyway = true;
                                      }
                                      return Tavo::eNullPtr;
                                  });
}

// Answers eOk even when no layout is stored, so a null layoutId is the sign of absence.
Tavo::ErrorStatus KtDbViewTableRecordImp::getLayout(KtDbObjectId &layoutId) const
{
    layoutId = KtDbObjectId();
    resbuf *chain = viewInfoChain();
    for (resbuf *rb = chain; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype == 330) {
            (void)ktdbGetObjectId(layoutId, rb->resval.rlname);
            break;
        }
        if (rb->restype == 293)
            break;
    }
    if (chain != nullptr)
        (void)ktutRelRb(chain);
    return Tavo::eOk;
}

// A layout is kept as an object name in rlname, inside the item itself, so switching between 330
// and 293 leaves no string to be freed.
Tavo::ErrorStatus KtDbViewTableRecordImp::setLayout(KtDbObjectId layoutId)
{
    return viewRecordEditInfoItem(viewInfoXrecord(true), database(), 293, 330,
                                  [layoutId](resbuf *rb, bool &) {
                                      if (layoutId.isNull()) {
                                          rb->restype = 293;
                                          rb->resval.rint = 0;
                                          return Tavo::eOk;
                                      }
                                      rb->restype = 330;
                                      // A failed conversion is not eOk, so the half-changed chain
                                      // is discarded and the xrecord keeps its former layout.
                                      return ktdbGetHqsName(rb->resval.rlname, layoutId);
                                  });
}

bool KtDbViewTableRecordImp::isViewAssociatedToViewport() const
{
    bool associated = false;
    resbuf *chain = viewInfoChain();
    for (resbuf *rb = chain; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype == 294) {
            associated = rb->resval.rint != 0;
            break;
        }
    }
    if (chain != nullptr)
        (void)ktutRelRb(chain);
    return associated;
}

// True and false share the code 294, so it is passed for both and just the integer changes.
Tavo::ErrorStatus KtDbViewTableRecordImp::setViewAssociatedToViewport(bool associated)
{
    return viewRecordEditInfoItem(viewInfoXrecord(true), database(), 294, 294,
                                  [associated](resbuf *rb, bool &) {
                                      rb->resval.rint = associated ? 1 : 0;
                                      return Tavo::eOk;
                                  });
}

// ---- The view information as a whole -------------------------------------------------------

namespace {
// Frees the old string before copying, so text must not point into target itself. A null text is
// the way to clear: it leaves target null and answers eOk.
Tavo::ErrorStatus viewDataCopyText(wchar_t *&target, const wchar_t *text)
{
    void *old = target;
    ktutDelBuffer(old);
    target = nullptr;
    return text != nullptr ? ktutNewString(text, target) : Tavo::eOk;
}
} // namespace

// Gives this object its own copies of both strings, so either object can be cleared without
// touching the other. The self check matters because a name would otherwise be freed just before
// it is copied.
KtDbViewDataEx &KtDbViewDataEx::operator=(const KtDbViewDataEx &other)
{
    if (this == &other)
        return *this;
    layoutId = other.layoutId;
    associatedToViewport = other.associatedToViewport;
    (void)viewDataCopyText(categoryName, other.categoryName);
    (void)viewDataCopyText(layerStateName, other.layerStateName);
    return *this;
}

void KtDbViewDataEx::freeStrings()
{
    (void)viewDataCopyText(categoryName, nullptr);
    (void)viewDataCopyText(layerStateName, nullptr);
}

void KtDbViewDataEx::reinit()
{
    freeStrings();
    layoutId = KtDbObjectId();
    associatedToViewport = false;
}

Tavo::ErrorStatus KtDbViewDataEx::setCategoryName(const wchar_t *name)
{
    return viewDataCopyText(categoryName, name);
}

Tavo::ErrorStatus KtDbViewDataEx::setLayerStateName(const wchar_t *name)
{
    return viewDataCopyText(layerStateName, name);
}

// Reads the chain strictly by position, unlike the single getters, which search. With 300 "Plans",
// 292, 330, 294 = 1, the result has a category, a null layer state, a layout id and the
// association set.
Tavo::ErrorStatus KtDbViewTableRecordImp::getViewDataEx(KtDbViewDataEx &data) const
{
    assertReadEnabled();
    // Clears earlier content first, so an absent item can simply be skipped and a record without
    // stored information gives the defaults with eOk.
    data.reinit();
    resbuf *chain = viewInfoChain();
    if (chain == nullptr)
        return Tavo::eOk;
    // Parallel tables: slot i must hold either present[i] or absent[i]. The viewport slot lists
    // 294 twice because one code serves both states.
    const short present[] = {300, 302, 330, 294};
    const short absent[] = {290, 292, 293, 294};
    Tavo::ErrorStatus es = Tavo::eOk;
    const resbuf *rb = chain;
    for (int i = 0; i < 4 && es == Tavo::eOk; ++i, rb = rb->rbnext) {
        // A chain with fewer than four items ends here with rb null; items after the fourth are
        // not looked at.
        if (rb == nullptr || (rb->restype != present[i] && rb->restype != absent[i])) {
            es = Tavo::eBadDxfSequence;
            break;
        }
        // 290, 292 and 293 match no branch, and the defaults set by reinit() stand.
        if (rb->restype == 300)
            es = data.setCategoryName(rb->resval.rstring);
        else if (rb->restype == 302)
            es = data.setLayerStateName(rb->resval.rstring);
        else if (rb->restype == 330)
            (void)ktdbGetObjectId(data.layoutId, rb->resval.rlname);
        else if (rb->restype == 294)
            data.associatedToViewport = rb->resval.rint != 0;
    }
    (void)ktutRelRb(chain);
    // Wipes the settings read before the bad item, so a failure does not hand out half a result.
    if (es != Tavo::eOk)
        data.reinit();
    return es;
}

// Builds a new four-item chain to replace the whole content, where the single setters edit one
// item. Storing comes last, so a failure while building leaves existing settings unchanged.
Tavo::ErrorStatus KtDbViewTableRecordImp::setViewDataEx(const KtDbViewDataEx &data)
{
    (void)assertWriteEnabled(true, true);
    KtDbXrecord *xrecord = viewInfoXrecord(true);
    if (xrecord == nullptr)
        return Tavo::eNullObjectId;
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    bool built = true;
    // The first item becomes head and later ones are linked behind tail. A null item adds nothing
    // but clears built for good, so one check at the end covers the lot.
    auto append = [&](resbuf *rb) {
        built = built && rb != nullptr;
        if (rb == nullptr)
            return;
        (tail != nullptr ? tail->rbnext : head) = rb;
        tail = rb;
    };
    auto text = [&](short code, const wchar_t *value) {
        resbuf *rb = ktutNewRb(code);
        if (rb != nullptr && !ktutBuildRbStringImp(rb, value)) {
            (void)ktutRelRb(rb);
            rb = nullptr;
        }
        append(rb);
    };
    auto flag = [&](short code, bool value) {
        resbuf *rb = ktutNewRb(code);
        if (rb != nullptr)
            rb->resval.rint = value ? 1 : 0;
        append(rb);
    };
    // Slots are appended in the order getViewDataEx() demands. The test is for null, so an empty
    // but non-null name is stored as 300 with an empty text, whereas setCategoryName() turns it
    // into 290.
    if (data.categoryName != nullptr)
        text(300, data.categoryName);
    else
        flag(290, false);
    if (data.layerStateName != nullptr)
        text(302, data.layerStateName);
    else
        flag(292, false);
    Tavo::ErrorStatus es = Tavo::eOk;
    if (!data.layoutId.isNull()) {
        resbuf *rb = ktutNewRb(330);
        if (rb != nullptr)
            es = ktdbGetHqsName(rb->resval.rlname, data.layoutId);
        append(rb);
    } else {
        flag(293, false);
    }
    flag(294, data.associatedToViewport);
    if (es == Tavo::eOk && !built)
        es = Tavo::eOutOfMemory;
    // eOk here means four items were built, so head is not null and can be dereferenced.
    if (es == Tavo::eOk)
        es = xrecord->setFromRbChain(*head, database());
    (void)ktutRelRb(head);
    (void)xrecord->close();
    return es;
}

KtDbXrecord *KtDbViewTableRecordImp::thumbnail(bool create)
{
    return KtDbImpXrecord::open(facade(), KtString(L"ADSK_XREC_VTRTHUMBNAIL"), create ? 1 : 0,
                                KtDb::kDrcIgnore);
}

// ---- The view of a viewport -----------------------------------------------------------------

double ktdbCalcProperViewWidthFromDbVp(double viewHeight, double width, double height)
{
    // Near-zero sides would divide by zero or make the ratio useless, so 8 by 0 gives 12.0. Sides
    // of opposite sign fail the next test: 8 by -4 has ratio -2 and also gives 12.0.
    if (std::fabs(width) <= 1e-10 || std::fabs(height) <= 1e-10)
        return 12.0;
    const double ratio = width / height;
    if (ratio <= 1e-10)
        return 12.0;
    // A viewport 8 wide and 4 high with view height 10 has ratio 2 and yields width 20, which
    // keeps the viewport's proportions.
    return viewHeight * ratio;
}

// Copies the viewport's view into this record. The checks and the reading come before the first
// setter, so an early return leaves the view values as they were.
Tavo::ErrorStatus KtDbViewTableRecordImp::setParametersFromViewport(KtDbObjectId viewportId)
{
    if (!viewportId.isValid())
        return Tavo::eInvalidObjectId;
    (void)assertWriteEnabled(true, true);
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, viewportId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbViewportViewValues vp;
    // The reader is a function pointer that starts as null, so the answer is eNotThatKindOfClass
    // until one has been installed. The values are gathered in vp, which lets the object be closed
    // before they are used.
    const bool isViewport = ktdbViewReadViewport != nullptr && ktdbViewReadViewport(object, vp);
    (void)object->close();
    if (!isViewport)
        return Tavo::eNotThatKindOfClass;
    setHeight(vp.viewHeight);
    // vp.width and vp.height serve just as proportions here: the stored width is scaled to the
    // view height set above.
    setWidth(ktdbCalcProperViewWidthFromDbVp(vp.viewHeight, vp.width, vp.height));
    setLensLength(vp.lensLength);
    setCenterPoint(vp.viewCenter);
    setTarget(vp.viewTarget);
    setViewDirection(vp.viewDirection);
    setViewTwist(vp.twistAngle);
    (void)setElevation(vp.elevation);
    setViewModeBit(KtDbViewInfo::kBackClip, vp.backClipOn);
    setBackClipDistance(vp.backClipDistance);
    setViewModeBit(KtDbViewInfo::kFrontClip, vp.frontClipOn);
    setFrontClipDistance(vp.frontClipDistance);
    setViewModeBit(KtDbViewInfo::kFrontClipAtEye, vp.frontClipAtEye);
    setViewModeBit(KtDbViewInfo::kPerspective, vp.perspectiveOn);
    setRenderMode(vp.renderMode);
    (void)setUcs(vp.ucsOrigin, vp.ucsXAxis, vp.ucsYAxis);
    return Tavo::eOk;
}
