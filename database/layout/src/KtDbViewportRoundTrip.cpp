// A viewport saved in an older version keeps what that version's record lacks in its "ACAD"
// extended data (the MVIEW block) and in the round-trip xrecord of its extension dictionary;
// loading takes the values back and removes what it consumed.

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpXrecord.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtDbViewportImp.h"
#include "KtDbXrecord.h"
#include "KtString.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cwchar>
#include <vector>

namespace {

// Carries view, UCS, clipping and display settings through files too old to hold them. Saving puts
// the view into the MVIEW block and the rest into named sections of one xrecord, each led by a 102
// marker; loading parses both, stores the values and unlinks what it used. Writer and reader share
// no table, so the item order and group codes in withMviewBlock and decomposeForSave must change
// together with vpRtReadMview and composeForLoad. Chains are singly linked resbuf lists released
// by hand, apart from those a VpRtChain holds.
const wchar_t *const kVpRtXrecordKey = L"ACAD_XREC_ROUNDTRIP";
const wchar_t *const kVpRtApp = L"ACAD";
const wchar_t *const kVpRtMview = L"MVIEW";

/// Builds a chain item by item; the chain is released unless taken.
class VpRtChain
{
public:
    VpRtChain() = default;
    // Copying is barred because two objects holding one head would both release it in their
    // destructors.
    VpRtChain(const VpRtChain &) = delete;
    VpRtChain &operator=(const VpRtChain &) = delete;

    ~VpRtChain() { (void)ktutRelRb(m_head); }

    resbuf *head() const { return m_head; }

    // Hands the chain over to the caller and empties the object, so the destructor no longer
    // releases these items. By contrast, head() only lends the chain, which still goes when the
    // VpRtChain leaves its scope.
    resbuf *take()
    {
        resbuf *head = m_head;
        m_head = m_tail = nullptr;
        return head;
    }

    void text(short code, const wchar_t *value) { ktutBuildRbString(add(code), value); }

    void real(short code, double value)
    {
        if (resbuf *rb = add(code))
            rb->resval.rreal = value;
    }

    void point(short code, double x, double y, double z)
    {
        if (resbuf *rb = add(code)) {
            rb->resval.rpoint[0] = x;
            rb->resval.rpoint[1] = y;
            rb->resval.rpoint[2] = z;
        }
    }

    // The value is narrowed to 16 bits. A circle side count of 40000 is stored as -25536, and the
    // cast to unsigned short in composeForLoad turns it back into 40000.
    void int16(short code, int value)
    {
        if (resbuf *rb = add(code))
            rb->resval.rint = static_cast<short>(value);
    }

    /// An object reference as an entity name; nothing for the null id.
    void id(short code, KtDbObjectId value)
    {
        // The name is fetched before an item is added, so an id that yields no name leaves the
        // chain unchanged instead of adding an item with an unset reference.
        long long name[2] = {0, 0};
        if (ktdbGetHqsName(name, value) != Tavo::eOk)
            return;
        if (resbuf *rb = add(code)) {
            rb->resval.rlname[0] = name[0];
            rb->resval.rlname[1] = name[1];
        }
    }

private:
    // Links a new item at the end: through the tail's rbnext, or as the head while the chain is
    // empty. A failed allocation returns null and leaves the chain as it was, which is why the
    // typed methods test the result before storing a value.
    resbuf *add(short code)
    {
        resbuf *rb = ktutNewRb(code);
        if (!rb)
            return nullptr;
        (m_tail ? m_tail->rbnext : m_head) = rb;
        m_tail = rb;
        return rb;
    }

    resbuf *m_head = nullptr;
    resbuf *m_tail = nullptr;
};

bool vpRtIsText(const resbuf *rb, short code, const wchar_t *text)
{
    // The group code is tested before the string is touched, because resval is a union and rstring
    // is meaningful only in an item of a text code. The comparison covers the whole string, so
    // looking for "VIEW" does not stop at "NEWVIEWCONTROL".
    return rb && rb->restype == code && rb->resval.rstring
           && std::wcscmp(rb->resval.rstring, text) == 0;
}

/// The item after the MVIEW block that starts at mview (its second closing brace's successor),
/// or mview itself when the block has no closing braces.
const resbuf *vpRtBlockEnd(const resbuf *mview)
{
    // The block nests two brace pairs, the outer one around everything and the inner one around
    // the frozen layer names. The first "}" therefore closes the layer list and the second the
    // block. A null result is also what a closed block gives when it is the last thing in the
    // chain.
    int closed = 0;
    for (const resbuf *rb = mview->rbnext; rb; rb = rb->rbnext) {
        if (vpRtIsText(rb, 1002, L"}") && ++closed == 2)
            return rb->rbnext;
    }
    return nullptr;
}

/// Takes the MVIEW block out of chain (starting at the application name); what followed the
/// block is linked to what preceded it. False when chain holds no MVIEW item.
bool vpRtCutBlock(resbuf *chain, const resbuf *blockEnd, resbuf *&cut)
{
    cut = nullptr;
    // The search looks one item ahead because a singly linked item can be unlinked only through
    // its predecessor. The first item of chain is never taken for the block, so the caller's head
    // pointer stays valid.
    for (resbuf *before = chain; before && before->rbnext; before = before->rbnext) {
        resbuf *mview = before->rbnext;
        if (!vpRtIsText(mview, 1000, kVpRtMview))
            continue;
        resbuf *last = mview;
        // A null blockEnd makes the cut run to the end of the chain. Otherwise blockEnd has to lie
        // after the MVIEW item, or the walk would miss it and take everything that follows.
        while (last->rbnext && last->rbnext != blockEnd)
            last = last->rbnext;
        before->rbnext = last->rbnext;
        // Ending the cut part here keeps a later release of it from running on into the items that
        // stay in the chain.
        last->rbnext = nullptr;
        cut = mview;
        return true;
    }
    return false;
}

/// The values of one MVIEW block, read before any is applied.
struct VpRtMviewValues
{
    KtGePoint3d target;
    KtGeVector3d direction;
    double twist = 0.0;
    double viewHeight = 0.0;
    KtGePoint2d viewCenter;
    double lensLength = 0.0;
    double frontClip = 0.0;
    double backClip = 0.0;
    // A mask rather than a number: composeForLoad tests bits 1, 2, 4, 8 and 16 for perspective,
    // front clip, back clip, UCS follow and front clip not at eye. A value of 6 thus turns on both
    // clips and turns the other three off.
    int viewMode = 0;
    int circleSides = 0;
    int ucsIcon = 0;
    int snapOn = 0;
    int gridOn = 0;
    int isometric = 0;
    int isoPair = 0;
    double snapAngle = 0.0;
    KtGePoint2d snapBase;
    KtGeVector2d snapIncrement;
    KtGeVector2d gridIncrement;
    int hideLines = 0;
    // Layers are kept by name, since the block holds names and not ids; composeForLoad looks them
    // up in the layer table.
    std::vector<KtString> frozenLayers;
};

/// Reads the block after the 1000 "MVIEW" item; eInvalidResBuf when an item carries another
/// group code than the table's or the block ends early.
Tavo::ErrorStatus vpRtReadMview(const resbuf *mview, VpRtMviewValues &values)
{
    const resbuf *rb = mview->rbnext;
    // Steps forward only when the code matches. On a mismatch rb stays on the offending item,
    // which lets the layer loop below stop at the closing brace without consuming it.
    const auto next = [&rb](short code) -> const resbuf * {
        if (!rb || rb->restype != code)
            return nullptr;
        const resbuf *item = rb;
        rb = rb->rbnext;
        return item;
    };
    const resbuf *item = nullptr;
    // Skips the opening brace and the 1070 item that withMviewBlock writes as 16; the number
    // itself is not checked.
    if (!next(1002) || !next(1070))
        return Tavo::eInvalidResBuf;
    if (!(item = next(1010)))
        return Tavo::eInvalidResBuf;
    values.target.set(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]);
    if (!(item = next(1010)))
        return Tavo::eInvalidResBuf;
    values.direction.set(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]);
    // These arrays fix which item goes to which member, since all seven carry the same code 1040.
    // Swapping two entries would still parse but would exchange their values, so the order has to
    // follow the writing loop in withMviewBlock.
    double *reals[] = {&values.twist,        &values.viewHeight, &values.viewCenter.x,
                       &values.viewCenter.y, &values.lensLength, &values.frontClip,
                       &values.backClip};
    for (double *value : reals) {
        if (!(item = next(1040)))
            return Tavo::eInvalidResBuf;
        *value = item->resval.rreal;
    }
    // Read only to keep the eight 1070 items in step. The writer puts 1 here, and the value is
    // dropped after reading.
    int fastZoom = 0;
    int *shorts[] = {&values.viewMode, &values.circleSides, &fastZoom,         &values.ucsIcon,
                     &values.snapOn,   &values.gridOn,      &values.isometric, &values.isoPair};
    for (int *value : shorts) {
        if (!(item = next(1070)))
            return Tavo::eInvalidResBuf;
        *value = item->resval.rint;
    }
    double *moreReals[] = {&values.snapAngle,       &values.snapBase.x,
                           &values.snapBase.y,      &values.snapIncrement.x,
                           &values.snapIncrement.y, &values.gridIncrement.x,
                           &values.gridIncrement.y};
    for (double *value : moreReals) {
        if (!(item = next(1040)))
            return Tavo::eInvalidResBuf;
        *value = item->resval.rreal;
    }
    if (!(item = next(1070)))
        return Tavo::eInvalidResBuf;
    values.hideLines = item->resval.rint;
    if (!next(1002))
        return Tavo::eInvalidResBuf;
    while ((item = next(1003)))
        values.frozenLayers.emplace_back(item->resval.rstring ? item->resval.rstring : L"");
    // Both closing braces must follow the names directly. The first test fails on a null rb, so
    // rb->rbnext is not evaluated when the chain ends early.
    if (!vpRtIsText(rb, 1002, L"}") || !vpRtIsText(rb->rbnext, 1002, L"}"))
        return Tavo::eInvalidResBuf;
    return Tavo::eOk;
}

/// Appends the chain to the round-trip xrecord of the viewport (made when missing); the id of
/// the xrecord, or null when it cannot be had.
KtDbObjectId vpRtAppend(KtDbObject *viewport, const resbuf *chain, KtDbDatabase *db)
{
    // With nothing to append, no xrecord is created, and so no extension dictionary entry is made
    // on behalf of an empty chain.
    if (!chain)
        return KtDbObjectId::kNull;
    // One save may come here up to three times, for the UCS and view sections, the shade plot and
    // the newer settings. The shared key gathers them in the same xrecord, where loading finds
    // each by its marker.
    KtDbXrecord *xrecord = createXrecord(viewport, kVpRtXrecordKey);
    if (!xrecord)
        return KtDbObjectId::kNull;
    if (auto *imp = static_cast<KtDbImpXrecord *>(KtDbSystemInternals::getImpObject(xrecord)))
        (void)imp->appendRbChain(*chain, db);
    // The id is read while the xrecord is still open; the pointer must not be used after close().
    const KtDbObjectId id = xrecord->objectId();
    (void)xrecord->close();
    return id;
}

KtDbObjectId vpRtIdOf(const resbuf *rb)
{
    KtDbObjectId id;
    // A reference that cannot be resolved becomes the null id. The item has to carry an entity
    // name, so callers check its group code first.
    if (ktdbGetObjectId(id, rb->resval.rlname) != Tavo::eOk)
        return KtDbObjectId::kNull;
    return id;
}

// Keeps references to erased objects out of the saved sections. The null test comes first, so
// isErased() is asked only of a real id.
bool vpRtLive(KtDbObjectId id)
{
    return !id.isNull() && !id.isErased();
}

} // namespace

// Takes over chain, which may be null, and returns the chain to use from then on. The head can
// differ from the one passed in, so callers must keep the result and release that. If the
// application item cannot be allocated, the chain comes back unchanged. Without frozen layers the
// block has 31 items, from the MVIEW name to the second closing brace, plus one 1003 item per
// layer name.
resbuf *KtDbViewportImp::withMviewBlock(resbuf *chain) const
{
    VpRtChain block;
    block.text(1000, kVpRtMview);
    block.text(1002, L"{");
    block.int16(1070, 16);
    block.point(1010, m_viewTarget.x, m_viewTarget.y, m_viewTarget.z);
    block.point(1010, m_viewDirection.x, m_viewDirection.y, m_viewDirection.z);
    for (double value : {m_twistAngle, m_viewHeight, m_viewCenter.x, m_viewCenter.y, m_lensLength,
                         m_frontClipDistance, m_backClipDistance})
        block.real(1040, value);
    // The masked flags are written without shifting, while loading tests them as bits 1 to 16.
    // This relies on these five constants having exactly those values in m_status.
    block.int16(
            1070,
            m_status & (kPerspective | kFrontClip | kBackClip | kUcsFollow | kFrontClipNotAtEye));
    block.int16(1070, m_circleSides);
    block.int16(1070, 1);
    // Two flags share one item: 1 for a visible icon, 2 for an icon at the origin. An icon that is
    // both is written as 3.
    block.int16(1070,
                ((m_status & kUcsIconVisible) ? 1 : 0) | ((m_status & kUcsIconAtOrigin) ? 2 : 0));
    block.int16(1070, (m_status & kSnapOn) ? 1 : 0);
    block.int16(1070, (m_status & kGridOn) ? 1 : 0);
    block.int16(1070, (m_status & kIsometricSnap) ? 1 : 0);
    block.int16(1070, m_snapIsoPair);
    for (double value : {m_snapAngle, m_snapBasePoint.x, m_snapBasePoint.y, m_snapIncrement.x,
                         m_snapIncrement.y, m_gridIncrement.x, m_gridIncrement.y})
        block.real(1040, value);
    block.int16(1070, (m_status & kHideLines) ? 1 : 0);
    block.text(1002, L"{");
    KtArray<KtDbObjectId> frozen;
    (void)getFrozenLayerList(frozen);
    for (int i = 0; i < frozen.length(); ++i) {
        KtDbObject *object = nullptr;
        // A layer that cannot be opened is left out of the list, and the rest of the block is
        // still written. Whatever does open is closed again, even if it is no layer record.
        if (ktdbOpenKtDbObject(object, frozen[i], KtDb::kForRead) != Tavo::eOk)
            continue;
        KtString name;
        if (auto *layer = KtDbLayerTableRecord::cast(object)) {
            if (layer->getName(name) == Tavo::eOk)
                block.text(1003, name.kwszPtr());
        }
        (void)object->close();
    }
    block.text(1002, L"}");
    block.text(1002, L"}");

    // The application starts the chain when the chain holds none.
    resbuf *app = chain;
    while (app && !vpRtIsText(app, 1001, kVpRtApp))
        app = app->rbnext;
    if (!app) {
        app = ktutNewRb(1001);
        if (!app)
            return chain;
        ktutBuildRbString(app, kVpRtApp);
        app->rbnext = chain;
        chain = app;
    }
    if (!block.head())
        return chain;
    // The search ends at the next 1001 item, so an item reading "MVIEW" in another application's
    // data is left alone.
    for (const resbuf *rb = app->rbnext; rb && rb->restype != 1001; rb = rb->rbnext) {
        if (!vpRtIsText(rb, 1000, kVpRtMview))
            continue;
        // A block without its closing braces ends with its application.
        const resbuf *oldEnd = vpRtBlockEnd(rb);
        // Runs only when vpRtBlockEnd gave null. For a closed block at the very end it finds no
        // further 1001 item and oldEnd stays null, which rightly means the end of the chain.
        for (const resbuf *next = rb->rbnext; !oldEnd && next; next = next->rbnext) {
            if (next->restype == 1001)
                oldEnd = next;
        }
        resbuf *old = nullptr;
        if (vpRtCutBlock(app, oldEnd, old))
            (void)ktutRelRb(old);
        // rb belonged to the block just released, so the loop must not advance from it.
        break;
    }
    // The remainder is saved first, because the next line overwrites the only link to it. Once the
    // block hangs on the application item, the last item reachable from there is the final brace,
    // and the remainder is joined to it. For "ACAD", X, Y the result is "ACAD", block, X, Y.
    resbuf *rest = app->rbnext;
    app->rbnext = block.take();
    ktutLastResBuf(app)->rbnext = rest;
    return chain;
}

Tavo::ErrorStatus KtDbViewportImp::dxfOut(KtDbDxfFiler *filer, bool allXdFlag,
                                          unsigned char *regAppTable) const
{
    // Other filers and newer file versions take the ordinary route. What follows is the complete
    // output for an older file, and the base dxfOut is not called for it.
    if (!filer || filer->filerType() != KtDb::kFileFiler || filerVersion(filer) >= 19)
        return KtDbEntityImp::dxfOut(filer, allXdFlag, regAppTable);
    // An R12 file knows the view of a viewport only from the MVIEW block of its "ACAD"
    // extended data, which the file gets whatever the drawing holds.
    const Tavo::ErrorStatus es = dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    // The stored extended data is fetched only when the caller asks for it by flag or table.
    // Otherwise the chain starts empty and ends up holding just the "ACAD" name and the MVIEW
    // block.
    resbuf *chain = withMviewBlock(allXdFlag || regAppTable ? xData(nullptr) : nullptr);
    (void)filer->writeXDataStart();
    for (const resbuf *rb = chain; rb; rb = rb->rbnext)
        (void)filer->writeResBuf(*rb);
    (void)ktutRelRb(chain);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbViewportImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                    KtDbObject *&replaceObj,
                                                    KtDbObjectId &replaceId, bool &exchangeXData)
{
    // The base status is kept and returned at the end; the steps below run even when it reports an
    // error.
    const Tavo::ErrorStatus es =
            KtDbEntityImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    KtDbDatabase *db = database();
    // Whether a dictionary exists has to be noted before the first vpRtAppend, since that may
    // create one. composeForLoad reads the flag to decide whether the dictionary may go.
    if (static_cast<int>(version) < 26) {
        // What is put aside for the older file is taken back once the save is done; an
        // extension dictionary made for it goes again then.
        m_xDictionaryBeforeSave = !facade()->extensionDictionary().isNull();
        if (KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr)
            imp->addToRecompose(objectId());
    }
    KtDbObject *sun = nullptr;
    // Opened up front for writing because two later steps need it: handing its ownership to the
    // xrecord and decomposing the sun itself. A sun that cannot be opened is treated as absent, so
    // no SUNID section is written.
    if (!m_sunId.isNull() && ktdbOpenKtDbObject(sun, m_sunId, KtDb::kForWrite) != Tavo::eOk)
        sun = nullptr;
    const int v = static_cast<int>(version);
    // The version tests are cumulative. A version below 22 gets the MVIEW block and every section
    // that applies, 22 and 23 get the shade plot and the newer settings, 24 and 25 only the newer
    // settings, and from 26 on nothing is put aside here.
    if (v < 22) {
        // The MVIEW block replaces an older one right after the application name; the other
        // items of the application stay.
        resbuf *chain = withMviewBlock(xData(kVpRtApp));
        if (chain) {
            (void)assertWriteEnabled(true, true);
            (void)facade()->setXData(chain);
        }
        (void)ktutRelRb(chain);

        VpRtChain trip;
        if (v < 20) {
            trip.text(102, L"VIEW");
        } else {
            // The items from 74 to 79 must keep this order, as loading walks them against a fixed
            // list of codes. The three 10 items are told apart by position alone: origin, X axis,
            // Y axis. Items 340 and 341 may be missing.
            trip.text(102, L"UCS");
            trip.int16(74, m_ucsIconAtUcsOrigin ? 1 : 0);
            trip.int16(71, m_ucsPerViewport ? 1 : 0);
            trip.point(10, m_ucsOrigin.x, m_ucsOrigin.y, m_ucsOrigin.z);
            trip.point(10, m_ucsXAxis.x, m_ucsXAxis.y, m_ucsXAxis.z);
            trip.point(10, m_ucsYAxis.x, m_ucsYAxis.y, m_ucsYAxis.z);
            trip.real(146, m_elevation);
            if (vpRtLive(m_ucsNameId))
                trip.id(340, m_ucsNameId);
            if (vpRtLive(m_ucsBaseId))
                trip.id(341, m_ucsBaseId);
            KtDb::OrthographicView ortho = KtDb::kNonOrthoView;
            (void)isUcsOrthographic(ortho);
            trip.int16(79, static_cast<int>(ortho));
            trip.text(102, L"VIEW");
        }
        // Both branches above end with the VIEW marker, so this item becomes the value of that
        // section in either case.
        trip.int16(281, m_renderMode);
        if (m_clipEntityId.isValid()) {
            trip.text(102, L"NONRECTVIEWCLIP");
            trip.id(330, m_clipEntityId);
        }
        trip.text(102, L"NEWVIEWCONTROL");
        // Packs three status flags as 1, 2 and 4. A viewport that is off and locked gives 3, which
        // loading unpacks into the same two flags.
        trip.int16(280, ((m_status & kOff) ? 1 : 0) | ((m_status & kLocked) ? 2 : 0)
                                | ((m_status & kAlways) ? 4 : 0));
        (void)vpRtAppend(facade(), trip.head(), db);
    }
    // The default 0 is not written, so a missing SHADEPLOT section leaves the member untouched on
    // loading.
    if (v < 24 && m_shadePlot != 0) {
        VpRtChain shade;
        shade.text(102, L"SHADEPLOT");
        shade.int16(70, m_shadePlot);
        (void)vpRtAppend(facade(), shade.head(), db);
    }
    if (v < 26) {
        VpRtChain newer;
        if (vpRtLive(m_backgroundId)) {
            newer.text(102, L"BACKGROUND");
            newer.id(330, m_backgroundId);
        }
        if (vpRtLive(m_visualStyleId)) {
            newer.text(102, L"VISUALSTYLE");
            newer.id(340, m_visualStyleId);
        }
        newer.text(102, L"GRIDDISPLAY");
        // Moves the four grid flags at bits 18 to 21 of m_status down to bits 0 to 3. With bits 18
        // and 20 set the item holds 5, and loading shifts 5 left by 18 to restore them.
        newer.int16(70, (m_status >> 18) & 0xF);
        newer.text(102, L"GRIDMAJOR");
        newer.int16(70, m_gridMajor);
        newer.text(102, L"DEFAULTLIGHTING");
        newer.int16(280, m_defaultLighting ? 1 : 0);
        newer.text(102, L"DEFAULTLIGHTINGTYPE");
        newer.int16(70, m_defaultLightingType);
        newer.text(102, L"BRIGHTNESS");
        newer.real(141, m_brightness);
        newer.text(102, L"CONTRAST");
        newer.real(142, m_contrast);
        if (sun) {
            newer.text(102, L"SUNID");
            newer.id(360, m_sunId);
        }
        if (vpRtLive(m_shadePlotId)) {
            newer.text(102, L"SHADEPLOTID");
            newer.id(330, m_shadePlotId);
        }
        const KtDbObjectId xrecordId = vpRtAppend(facade(), newer.head(), db);
        // While the older file is written, the sun belongs to the xrecord whose 360 item refers to
        // it. Loading makes the viewport its owner again.
        if (sun && !xrecordId.isNull())
            sun->setOwnerId(xrecordId);
    }
    if (sun) {
        (void)sun->decomposeForSave(version, replaceObj, replaceId, exchangeXData);
        (void)sun->close();
    }
    return es;
}

// The MVIEW block is applied first, then the base class runs, then the round-trip xrecord is read.
// The sun comes last because its id may have been restored from that xrecord a moment before. A
// failure in the MVIEW step does not keep the xrecord from being read.
Tavo::ErrorStatus KtDbViewportImp::composeForLoad(KtDbObject *object, int fileType,
                                                  KtDb::KtDbDwgVersion version)
{
    // The MVIEW block of the "ACAD" extended data.
    const auto composeMview = [this]() -> Tavo::ErrorStatus {
        resbuf *chain = xData(kVpRtApp);
        if (!chain)
            return Tavo::eOk;
        const resbuf *mview = nullptr;
        // Starts at the second item, as the first one is the application name.
        for (const resbuf *rb = chain->rbnext; rb && !mview; rb = rb->rbnext) {
            if (vpRtIsText(rb, 1000, kVpRtMview))
                mview = rb;
        }
        if (!mview) {
            (void)ktutRelRb(chain);
            return Tavo::eOk;
        }
        VpRtMviewValues values;
        const Tavo::ErrorStatus read = vpRtReadMview(mview, values);
        if (read != Tavo::eOk) {
            // A damaged block leaves the viewport and its extended data as they are.
            (void)ktutRelRb(chain);
            return read;
        }
        (void)setViewTarget(values.target);
        (void)setViewDirection(values.direction);
        (void)setTwistAngle(values.twist);
        // A zero, negative or vanishingly small height is ignored and the present one kept. The
        // snap increment below is guarded likewise: both components must exceed 1e-10 in size, so
        // (0.5, 0) changes nothing.
        if (values.viewHeight > 1e-10)
            (void)setViewHeight(values.viewHeight);
        (void)setViewCenter(values.viewCenter);
        (void)setLensLength(values.lensLength);
        (void)setFrontClipDistance(values.frontClip);
        (void)setBackClipDistance(values.backClip);
        (void)setStatusBit(kPerspective, (values.viewMode & 1) != 0);
        (void)setStatusBit(kFrontClip, (values.viewMode & 2) != 0);
        (void)setStatusBit(kBackClip, (values.viewMode & 4) != 0);
        (void)setStatusBit(kUcsFollow, (values.viewMode & 8) != 0);
        (void)setStatusBit(kFrontClipNotAtEye, (values.viewMode & 16) != 0);
        (void)setCircleSides(static_cast<unsigned short>(values.circleSides));
        (void)setStatusBit(kUcsIconVisible, (values.ucsIcon & 1) != 0);
        (void)setStatusBit(kUcsIconAtOrigin, (values.ucsIcon & 2) != 0);
        (void)setStatusBit(kSnapOn, values.snapOn != 0);
        (void)setStatusBit(kGridOn, values.gridOn != 0);
        (void)setStatusBit(kIsometricSnap, values.isometric != 0);
        (void)setSnapIsoPair(static_cast<unsigned short>(values.isoPair));
        (void)setSnapAngle(values.snapAngle);
        (void)setSnapBasePoint(values.snapBase);
        if (std::fabs(values.snapIncrement.x) > 1e-10 && std::fabs(values.snapIncrement.y) > 1e-10)
            (void)setSnapIncrement(values.snapIncrement);
        (void)setGridIncrement(values.gridIncrement);
        (void)setStatusBit(kHideLines, values.hideLines != 0);
        KtDbDatabase *db = database();
        KtDbLayerTable *layers = nullptr;
        if (db && !values.frozenLayers.empty()
            && db->getLayerTable(layers, KtDb::kForRead) == Tavo::eOk && layers) {
            KtArray<KtDbObjectId> ids;
            for (const KtString &name : values.frozenLayers) {
                KtDbObjectId id;
                // Names without a layer in this drawing are passed over, so one missing layer does
                // not stop the others from being frozen.
                if (layers->getAt(name.kwszPtr(), id) == Tavo::eOk && id.isValid())
                    ids.append(id);
            }
            (void)layers->close();
            if (!ids.isEmpty())
                (void)freezeLayersInViewport(ids);
        }
        resbuf *cut = nullptr;
        // mview points into chain and dangles once the cut block is released, so the block's end
        // is computed before the cut and mview is not used afterwards.
        if (vpRtCutBlock(chain, vpRtBlockEnd(mview), cut))
            (void)ktutRelRb(cut);
        // With only the application name left, this removes the application's data.
        (void)facade()->setXData(chain);
        (void)ktutRelRb(chain);
        return Tavo::eOk;
    };
    // The round-trip xrecord of the extension dictionary.
    const auto composeRoundTrip = [this]() {
        const KtDbObjectId dictId = facade()->extensionDictionary();
        KtDbObject *opened = nullptr;
        if (dictId.isNull() || ktdbOpenKtDbObject(opened, dictId, KtDb::kForWrite) != Tavo::eOk
            || !opened)
            return;
        // From here on the dictionary is open for writing, so each way out has to close opened,
        // and the xrecord too once it has been found.
        KtDbDictionary *dict = KtDbDictionary::cast(opened);
        KtDbObject *entry = nullptr;
        KtDbXrecord *xrecord = nullptr;
        if (dict && dict->getAt(kVpRtXrecordKey, entry, KtDb::kForWrite) == Tavo::eOk && entry) {
            xrecord = KtDbXrecord::cast(entry);
            if (!xrecord)
                (void)entry->close();
        }
        if (!xrecord) {
            (void)opened->close();
            return;
        }
        KtDbDatabase *db = database();
        resbuf *chain = nullptr;
        if (xrecord->rbChain(&chain, db) != Tavo::eOk)
            chain = nullptr;

        // Unlinks the items from the one after prev (the head when prev is null) up to, not
        // including, stop, and releases them.
        const auto drop = [&chain](resbuf *prev, resbuf *stop) {
            // stop must be an item after prev, or null for the end of the chain. Nothing lies
            // between them when first equals stop; without that test the walk below would already
            // be past stop and run off the end.
            resbuf *first = prev ? prev->rbnext : chain;
            if (first == stop)
                return;
            resbuf *last = first;
            while (last->rbnext != stop)
                last = last->rbnext;
            last->rbnext = nullptr;
            (prev ? prev->rbnext : chain) = stop;
            (void)ktutRelRb(first);
        };
        // The marker of a section and the item before it (null for the head).
        const auto find = [&chain](const wchar_t *name, resbuf *&prev) -> resbuf * {
            prev = nullptr;
            // Each search starts at the head, so sections are found in whatever order the xrecord
            // holds them. prev trails one item behind and is exactly what drop needs to unlink the
            // marker.
            for (resbuf *rb = chain; rb; prev = rb, rb = rb->rbnext) {
                if (vpRtIsText(rb, 102, name))
                    return rb;
            }
            return nullptr;
        };

        resbuf *prev = nullptr;
        if (resbuf *marker = find(L"UCS", prev)) {
            resbuf *rb = marker->rbnext;
            // A code that does not match is skipped without moving on in the chain, which
            // tolerates missing items. With neither a named nor a base UCS the item after 146 is
            // 79: 340 and 341 are passed over and 79 still matches. rb ends on the first item that
            // is not part of the section, and drop stops there.
            const short order[] = {74, 71, 10, 10, 10, 146, 340, 341, 79};
            int origins = 0;
            for (short code : order) {
                if (!rb || rb->restype != code)
                    continue;
                switch (code) {
                case 74:
                    m_ucsIconAtUcsOrigin = rb->resval.rint != 0;
                    break;
                case 71:
                    m_ucsPerViewport = rb->resval.rint != 0;
                    break;
                case 10: {
                    const KtGePoint3d p(rb->resval.rpoint[0], rb->resval.rpoint[1],
                                        rb->resval.rpoint[2]);
                    if (origins == 0)
                        m_ucsOrigin = p;
                    else if (origins == 1)
                        m_ucsXAxis = p.asVector();
                    else
                        m_ucsYAxis = p.asVector();
                    ++origins;
                    break;
                }
                case 146:
                    m_elevation = rb->resval.rreal;
                    break;
                case 340:
                    m_ucsNameId = vpRtIdOf(rb);
                    break;
                case 341:
                    m_ucsBaseId = vpRtIdOf(rb);
                    break;
                case 79:
                    m_orthographicType = rb->resval.rint;
                    break;
                default:
                    break;
                }
                rb = rb->rbnext;
            }
            drop(prev, rb);
        }
        if (resbuf *marker = find(L"SHADEPLOT", prev)) {
            resbuf *value = marker->rbnext;
            if (value)
                m_shadePlot = value->resval.rint;
            drop(prev, value ? value->rbnext : nullptr);
        }
        // Pairs a section name with the group code its single value must carry. A value of another
        // code is not stored in any member.
        struct OneValue
        {
            const wchar_t *name;
            short code;
        };
        const OneValue sections[] = {{L"VIEW", 281},
                                     {L"NONRECTVIEWCLIP", 330},
                                     {L"NEWVIEWCONTROL", 280},
                                     {L"BACKGROUND", 330},
                                     {L"VISUALSTYLE", 340},
                                     {L"GRIDMAJOR", 70},
                                     {L"DEFAULTLIGHTING", 280},
                                     {L"DEFAULTLIGHTINGTYPE", 70},
                                     {L"BRIGHTNESS", 141},
                                     {L"CONTRAST", 142},
                                     {L"SHADEPLOTID", 330},
                                     {L"GRIDDISPLAY", 70},
                                     {L"SUNID", 360}};
        for (const OneValue &section : sections) {
            resbuf *marker = find(section.name, prev);
            if (!marker)
                continue;
            resbuf *value = marker->rbnext;
            if (value && value->restype == section.code) {
                // Held as a std::wstring so that the comparisons below test characters; == between
                // two wide string pointers would compare addresses.
                const std::wstring name = section.name;
                if (name == L"VIEW") {
                    assertWriteWith(kRenderModeChanged);
                    m_renderMode = static_cast<std::uint8_t>(value->resval.rint);
                } else if (name == L"NONRECTVIEWCLIP") {
                    m_clipEntityId = vpRtIdOf(value);
                } else if (name == L"NEWVIEWCONTROL") {
                    const int bits = value->resval.rint;
                    // Clears the three flags before setting them, so a flag that is 0 in the file
                    // is turned off instead of keeping its present state.
                    m_status = (m_status & ~(kOff | kLocked | kAlways)) | ((bits & 1) ? kOff : 0)
                               | ((bits & 2) ? kLocked : 0) | ((bits & 4) ? kAlways : 0);
                } else if (name == L"BACKGROUND") {
                    m_backgroundId = vpRtIdOf(value);
                } else if (name == L"VISUALSTYLE") {
                    m_visualStyleId = vpRtIdOf(value);
                } else if (name == L"GRIDMAJOR") {
                    m_gridMajor = static_cast<std::uint16_t>(value->resval.rint);
                } else if (name == L"DEFAULTLIGHTING") {
                    m_defaultLighting = value->resval.rint != 0;
                } else if (name == L"DEFAULTLIGHTINGTYPE") {
                    m_defaultLightingType = static_cast<std::uint8_t>(value->resval.rint & 0xFF);
                } else if (name == L"BRIGHTNESS") {
                    m_brightness = value->resval.rreal;
                } else if (name == L"CONTRAST") {
                    m_contrast = value->resval.rreal;
                } else if (name == L"SHADEPLOTID") {
                    m_shadePlotId = vpRtIdOf(value);
                } else if (name == L"GRIDDISPLAY") {
                    const int bits = value->resval.rint;
                    const std::int32_t grid =
                            kGridBeyondLimits | kAdaptiveGrid | kGridSubdivisionFree | kGridFollow;
                    m_status = (m_status & ~grid) | ((bits & 0xF) << 18);
                } else if (name == L"SUNID") {
                    m_sunId = vpRtIdOf(value);
                    KtDbObject *sun = nullptr;
                    if (ktdbOpenKtDbObject(sun, m_sunId, KtDb::kForWrite) == Tavo::eOk && sun) {
                        // Undoes the change of owner made while saving. It has to happen before
                        // the xrecord is erased below, as that was the owner in the meantime.
                        sun->setOwnerId(objectId());
                        (void)sun->close();
                    }
                }
            }
            drop(prev, value ? value->rbnext : nullptr);
        }

        // An empty chain means every item was consumed, so the xrecord and its dictionary entry
        // go. Sections not recognised above are written back and survive the load.
        if (!chain) {
            (void)xrecord->erase();
            (void)xrecord->close();
            (void)dict->remove(kVpRtXrecordKey);
        } else {
            (void)xrecord->setFromRbChain(*chain, db);
            (void)xrecord->close();
            (void)ktutRelRb(chain);
        }
        (void)opened->close();
        // A dictionary the drawing had before a save stays, even when empty.
        if (!m_xDictionaryBeforeSave)
            (void)facade()->releaseExtensionDictionary();
        m_xDictionaryBeforeSave = false;

        // Frozen layers that are no layer records any more leave the list.
        for (int i = static_cast<int>(m_frozenLayers.length()) - 1; i >= 0; --i) {
            KtDbObject *object = nullptr;
            bool layer = false;
            if (ktdbOpenKtDbObject(object, m_frozenLayers[i], KtDb::kForRead) == Tavo::eOk
                && object) {
                layer = KtDbLayerTableRecord::cast(object) != nullptr;
                (void)object->close();
            }
            // An entry that cannot be opened for reading counts as gone, just like one that opens
            // as some other kind of object.
            if (!layer)
                m_frozenLayers.removeAt(i);
        }
    };

    (void)composeMview();
    (void)KtDbEntityImp::composeForLoad(object, fileType, version);
    composeRoundTrip();
    if (m_sunId.isNull())
        return Tavo::eOk;
    KtDbObject *sun = nullptr;
    const Tavo::ErrorStatus opened = ktdbOpenKtDbObject(sun, m_sunId, KtDb::kForWrite);
    if (opened != Tavo::eOk || !sun)
        return opened;
    // The sun is composed by a direct call from its viewport, with the same file type and version,
    // as the counterpart of the decomposeForSave call made on it when saving.
    if (KtDbImpObject *imp = KtDbSystemInternals::getImpObject(sun))
        (void)imp->composeForLoad(sun, fileType, version);
    (void)sun->close();
    return Tavo::eOk;
}
