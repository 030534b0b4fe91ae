// The multileader's scale-dependent data and its leader records.

#include "KtDbMLeaderObjectContextData.h"

#include "KtDbBlockReference.h"
#include "KtDbMLeaderObjectContextDataImp.h"
#include "KtDbMText.h"
#include "KtDbSystemInternals.h"
#include "KtGeContext.h"
#include "KtRxClass.h"
#include "PvAssert.h"
#include "TavoMemory.h"

namespace {
// Going through one helper lets the const getters below share the same access as the setters; it
// casts constness away, so keeping a const method free of changes is up to that method. The static
// cast relies on the facade holding this kind of implementation.
KtDbMLeaderObjectContextDataImp *mleaderCtxImpOf(const KtDbMLeaderObjectContextData *data)
{
    return static_cast<KtDbMLeaderObjectContextDataImp *>(
            const_cast<KtDbImpObject *>(KtDbSystemInternals::getImpObject(data)));
}
} // namespace

// ---- leader records ----------------------------------------------------------------------

bool ML_Leader::isLastLeaderPoint() const
{
    PV_ASSERT(root && "a leader line without its leader");
    // The assertion reports a line without its leader, and the test still answers false in that
    // case instead of following a null pointer.
    return root && root->hasLastLeaderPoint;
}

// Despite its name this clears the flag. The stored point keeps its value, but the leader no
// longer answers it from its own getLastLeaderPoint.
Tavo::ErrorStatus ML_Leader::setLastLeaderPointFlag()
{
    if (!root)
        return Tavo::eInvalidContext;
    root->hasLastLeaderPoint = false;
    return Tavo::eOk;
}

Tavo::ErrorStatus ML_Leader::getLastLeaderPoint(KtGePoint3d &point) const
{
    if (!root)
        return Tavo::eInvalidContext;
    // The point is copied without looking at the flag, so a caller who needs to know whether it is
    // set should ask isLastLeaderPoint first. The leader's own getter refuses an unset point.
    point = root->lastLeaderPoint;
    return Tavo::eOk;
}

// The landing point is kept in the leader and not in the line, so setting it through one line
// moves it for all the lines of that leader.
Tavo::ErrorStatus ML_Leader::setLastLeaderPoint(const KtGePoint3d &point)
{
    if (!root)
        return Tavo::eInvalidContext;
    root->setLastLeaderPoint(point);
    return Tavo::eOk;
}

// The leader owns its lines, so a line pointer taken from it is valid only as long as the leader
// lives.
ML_LeaderRoot::~ML_LeaderRoot()
{
    for (ML_Leader *line : leaderLines)
        delete line;
    leaderLines.setLogicalLength(0);
}

// Point and flag are set together. Code that writes the point alone must know that the flag is on
// already.
void ML_LeaderRoot::setLastLeaderPoint(const KtGePoint3d &point)
{
    lastLeaderPoint = point;
    hasLastLeaderPoint = true;
}

Tavo::ErrorStatus ML_LeaderRoot::getLastLeaderPoint(KtGePoint3d &point) const
{
    // An unset point is reported, and the caller's variable keeps its value.
    if (!hasLastLeaderPoint)
        return Tavo::eInvalidContext;
    point = lastLeaderPoint;
    return Tavo::eOk;
}

Tavo::ErrorStatus ML_LeaderRoot::setBaseVector(const KtGeVector3d &vector)
{
    // Only the direction is kept: (3, 4, 0) is stored as (0.6, 0.8, 0) and the length 5 is lost. A
    // caller that needs the length has to put it in doglegLength itself.
    baseVector = vector.normal(KtGeContext::gTol);
    hasBaseVector = true;
    return Tavo::eOk;
}

ML_Label::~ML_Label()
{
    // The release function takes the pointer by reference as a void pointer, so a local of that
    // type is needed; the member is then cleared separately.
    void *buffer = text;
    ktutDelBuffer(buffer);
    text = nullptr;
}

// ---- the implementation ------------------------------------------------------------------

KtDbMLeaderAnnotContextImp::KtDbMLeaderAnnotContextImp(KtDbObject *facade)
    : KtDbAnnotScaleObjectContextDataImp(facade)
{}

// The context owns its leaders, its MText and its block reference, and they are deleted with it.
KtDbMLeaderAnnotContextImp::~KtDbMLeaderAnnotContextImp()
{
    removeAllLeaderRoots();
    delete m_mtext;
    m_mtext = nullptr;
    delete m_blockRef;
    m_blockRef = nullptr;
}

Tavo::ErrorStatus KtDbMLeaderAnnotContextImp::copyFrom(const KtDbMLeaderAnnotContextImp *)
{
    return Tavo::eOk;
}

// The search goes by the index stored in the leader, not by its place in the array. With leaders
// numbered 0 and 2, asking for 2 finds the second entry and asking for 1 gives null. If a number
// occurs twice, the first one wins.
ML_LeaderRoot *KtDbMLeaderAnnotContextImp::getLeaderRoot(int index) const
{
    for (ML_LeaderRoot *root : m_leaderRoots)
        if (root && root->leaderIndex == index)
            return root;
    return nullptr;
}

// Line numbers are looked up across all leaders, so one number should belong to one line in the
// whole context; otherwise the first match hides the later ones.
ML_Leader *KtDbMLeaderAnnotContextImp::getLeaderLineByLeaderLineIndex(int index) const
{
    for (ML_LeaderRoot *root : m_leaderRoots) {
        if (!root)
            continue;
        for (ML_Leader *line : root->leaderLines)
            if (line && line->leaderLineIndex == index)
                return line;
    }
    return nullptr;
}

// Deleting a leader deletes its lines too. The array is then emptied, so that neither a later call
// nor the destructor deletes them a second time.
void KtDbMLeaderAnnotContextImp::removeAllLeaderRoots()
{
    for (ML_LeaderRoot *root : m_leaderRoots)
        delete root;
    m_leaderRoots.setLogicalLength(0);
}

void KtDbMLeaderAnnotContextImp::replaceMText(KtDbMText *mtext)
{
    // Passing in the text already held must do nothing, because the delete below would destroy the
    // very object being stored.
    if (mtext == m_mtext)
        return;
    delete m_mtext;
    // From here on the context owns the new text. A null is allowed and simply leaves the context
    // without one.
    m_mtext = mtext;
}

// The same ownership rule applies as for the text: the old reference is deleted, the new one is
// taken over, and null removes it.
void KtDbMLeaderAnnotContextImp::replaceBlockRef(KtDbBlockReference *blockRef)
{
    if (blockRef == m_blockRef)
        return;
    delete m_blockRef;
    m_blockRef = blockRef;
}

KtDbMLeaderObjectContextDataImp::KtDbMLeaderObjectContextDataImp(KtDbObject *facade)
    : KtDbMLeaderAnnotContextImp(facade)
{}

KtDbMLeaderObjectContextDataImp::~KtDbMLeaderObjectContextDataImp() = default;

Tavo::ErrorStatus KtDbMLeaderObjectContextDataImp::copyFrom(const KtRxObject *other)
{
    // The copy's own failure is not passed on: a record of another class is simply not copied.
    if (other && other->isA() == facade()->isA())
        (void)KtDbImpObject::copyFrom(other);
    return Tavo::eOk;
}

// ---- the facade --------------------------------------------------------------------------

namespace {
// The class registration uses this function to create an object of the class; each call gives a
// new one.
KtRxObject *makeKtDbMLeaderObjectContextData()
{
    return new KtDbMLeaderObjectContextData;
}
} // namespace

// The names and numbers here are repeated in the registration with a callback below, and rxInit
// looks the class up by the first name, so a change has to be made in each place.
KTRX_DEFINE_CLASS(KtDbMLeaderObjectContextData, KtDbAnnotScaleObjectContextData,
                  L"AcDbMLeaderObjectContextData", L"AcDbAnnotScaleObjectContextData", 27, 0, 1153,
                  makeKtDbMLeaderObjectContextData, L"ACDB_MLEADEROBJECTCONTEXTDATA_CLASS",
                  L"VuzoduDED Classes")

KtRxClass *KtDbMLeaderObjectContextData::rxInit(AppNameChangeFuncPtr callback)
{
    // Without a callback there is nothing to add to the plain registration.
    if (!callback)
        return rxInit();
    // A class kept and still registered is checked and answered as by the plain registration;
    // otherwise the class is made anew, so that the callback is not lost.
    if (gpDesc && ktrxFindClass(L"AcDbMLeaderObjectContextData"))
        return rxInit();
    // The new descriptor is stored before it is returned, so later calls find the class through
    // gpDesc.
    return gpDesc = newKtRxClass(
                   L"AcDbMLeaderObjectContextData", L"AcDbAnnotScaleObjectContextData", 27, 0, 1153,
                   makeKtDbMLeaderObjectContextData, L"ACDB_MLEADEROBJECTCONTEXTDATA_CLASS",
                   L"VuzoduDED Classes", callback);
}

// The base is built without an implementation, because the implementation needs the address of
// this facade. It is attached in the body, and the accessors below can't be used before that.
KtDbMLeaderObjectContextData::KtDbMLeaderObjectContextData()
    : KtDbAnnotScaleObjectContextData(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbMLeaderObjectContextDataImp(this));
}

// No implementation is created here; the one passed in must be of the multileader context kind, as
// the accessors cast to it without a check.
KtDbMLeaderObjectContextData::KtDbMLeaderObjectContextData(KtDbSystemInternals *internals)
    : KtDbAnnotScaleObjectContextData(internals)
{}

KtDbMLeaderObjectContextData::~KtDbMLeaderObjectContextData() = default;

Tavo::ErrorStatus KtDbMLeaderObjectContextData::copyFrom(const KtRxObject *other)
{
    return mleaderCtxImpOf(this)->copyFrom(other);
}

Tavo::ErrorStatus KtDbMLeaderObjectContextData::dwgInFields(KtDbDwgFiler *filer)
{
    return mleaderCtxImpOf(this)->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbMLeaderObjectContextData::dwgOutFields(KtDbDwgFiler *filer) const
{
    return mleaderCtxImpOf(this)->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbMLeaderObjectContextData::dxfInFields(KtDbDxfFiler *filer)
{
    return mleaderCtxImpOf(this)->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbMLeaderObjectContextData::dxfOutFields(KtDbDxfFiler *filer) const
{
    return mleaderCtxImpOf(this)->dxfOutFields(filer);
}

// This reads through the context record routine of the implementation, not through dwgInFields.
// dwgOut is its counterpart, and the two have to keep the same layout.
Tavo::ErrorStatus KtDbMLeaderObjectContextData::dwgIn(KtDbDwgFiler *filer)
{
    return mleaderCtxImpOf(this)->dwgInContextRecord(filer);
}

Tavo::ErrorStatus KtDbMLeaderObjectContextData::dwgOut(KtDbDwgFiler *filer) const
{
    return mleaderCtxImpOf(this)->dwgOutContextRecord(filer);
}

// As with the binary pair, this goes to a context routine of its own, with dxfOut as its
// counterpart.
Tavo::ErrorStatus KtDbMLeaderObjectContextData::dxfIn(KtDbDxfFiler *filer)
{
    return mleaderCtxImpOf(this)->dxfInContext(filer);
}

Tavo::ErrorStatus KtDbMLeaderObjectContextData::dxfOut(KtDbDxfFiler *filer) const
{
    return mleaderCtxImpOf(this)->dxfOutContext(filer);
}

// The context keeps ownership, so the caller must not delete the text. The pointer becomes invalid
// once setMtext puts another text in its place.
KtDbMText *KtDbMLeaderObjectContextData::mtext() const
{
    return mleaderCtxImpOf(this)->m_mtext;
}

// The text passed in becomes the context's property and the old one is deleted at once, so a
// pointer obtained earlier from mtext() must not be used afterwards.
Tavo::ErrorStatus KtDbMLeaderObjectContextData::setMtext(KtDbMText *mtext)
{
    mleaderCtxImpOf(this)->replaceMText(mtext);
    return Tavo::eOk;
}

KtDbBlockReference *KtDbMLeaderObjectContextData::blockRef() const
{
    return mleaderCtxImpOf(this)->m_blockRef;
}

// Ownership passes to the context here too. The block transform kept beside the reference is not
// updated and has to be set separately, as transformBy does.
Tavo::ErrorStatus KtDbMLeaderObjectContextData::setBlockRef(KtDbBlockReference *blockRef)
{
    mleaderCtxImpOf(this)->replaceBlockRef(blockRef);
    return Tavo::eOk;
}

double KtDbMLeaderObjectContextData::landingGap() const
{
    return mleaderCtxImpOf(this)->m_landingGap;
}

Tavo::ErrorStatus KtDbMLeaderObjectContextData::setLandingGap(double gap)
{
    mleaderCtxImpOf(this)->m_landingGap = gap;
    return Tavo::eOk;
}

double KtDbMLeaderObjectContextData::textHeight() const
{
    return mleaderCtxImpOf(this)->m_textHeight;
}

// The stored height always changes, and the MText follows only when asked. That lets a caller who
// has scaled the MText already update the number alone.
Tavo::ErrorStatus KtDbMLeaderObjectContextData::setTextHeight(bool applyToMText, double height)
{
    KtDbMLeaderObjectContextDataImp *imp = mleaderCtxImpOf(this);
    imp->m_textHeight = height;
    if (applyToMText && imp->m_mtext)
        (void)imp->m_mtext->setTextHeight(height);
    return Tavo::eOk;
}

KtDbMLeaderStyle::TextAlignmentType KtDbMLeaderObjectContextData::textAlignmentType() const
{
    return mleaderCtxImpOf(this)->m_textAlignmentType;
}

Tavo::ErrorStatus
KtDbMLeaderObjectContextData::setTextAlignmentType(KtDbMLeaderStyle::TextAlignmentType type)
{
    // Only the value is stored. The attachment and location of the text follow when the
    // multileader lays itself out.
    mleaderCtxImpOf(this)->m_textAlignmentType = type;
    return Tavo::eOk;
}

KtDbMLeaderStyle::BlockConnectionType KtDbMLeaderObjectContextData::blockConnectionType() const
{
    return mleaderCtxImpOf(this)->m_blockConnectionType;
}

Tavo::ErrorStatus
KtDbMLeaderObjectContextData::setblockConnectionType(KtDbMLeaderStyle::BlockConnectionType type)
{
    mleaderCtxImpOf(this)->m_blockConnectionType = type;
    return Tavo::eOk;
}

// The plane is returned by value, so a caller can go on using the old one after a new one has been
// set.
KtGePlane KtDbMLeaderObjectContextData::gePlanet() const
{
    return mleaderCtxImpOf(this)->m_plane;
}

Tavo::ErrorStatus KtDbMLeaderObjectContextData::setgePlanet(const KtGePlane &plane)
{
    mleaderCtxImpOf(this)->m_plane = plane;
    return Tavo::eOk;
}

// In spite of the name this is the content base point, from which the text location and the leader
// ends are worked out.
KtGePoint3d KtDbMLeaderObjectContextData::toleranceLocation() const
{
    return mleaderCtxImpOf(this)->m_contentBasePoint;
}

Tavo::ErrorStatus KtDbMLeaderObjectContextData::setToleranceLocation(const KtGePoint3d &point)
{
    // Nothing is laid out again here; the text and the leaders stay where they are until the
    // multileader recomputes them.
    mleaderCtxImpOf(this)->m_contentBasePoint = point;
    return Tavo::eOk;
}

double KtDbMLeaderObjectContextData::scaleOverAll() const
{
    return mleaderCtxImpOf(this)->m_scaleOverAll;
}

// The sizes held beside the scale are not converted, so a caller that changes it has to adjust the
// arrowhead size, the landing gap and the text height as needed.
Tavo::ErrorStatus KtDbMLeaderObjectContextData::setScaleOverAll(double scale)
{
    mleaderCtxImpOf(this)->m_scaleOverAll = scale;
    return Tavo::eOk;
}

double KtDbMLeaderObjectContextData::arrowHeadSize() const
{
    return mleaderCtxImpOf(this)->m_arrowHeadSize;
}

Tavo::ErrorStatus KtDbMLeaderObjectContextData::setArrowHeadSize(double size)
{
    mleaderCtxImpOf(this)->m_arrowHeadSize = size;
    return Tavo::eOk;
}

KtGeMatrix3d KtDbMLeaderObjectContextData::blockTransform() const
{
    // This is the stored matrix and is not read from the block reference, so the two agree only if
    // each change to the reference is followed by setBlockTransform.
    return mleaderCtxImpOf(this)->m_blockTransform;
}

Tavo::ErrorStatus KtDbMLeaderObjectContextData::setBlockTransform(const KtGeMatrix3d &transform)
{
    mleaderCtxImpOf(this)->m_blockTransform = transform;
    return Tavo::eOk;
}

KtDbMLeaderStyle::TextAttachmentType KtDbMLeaderObjectContextData::styleLeftAttachment() const
{
    return mleaderCtxImpOf(this)->m_styleLeftAttachment;
}

// This stores the type and does no more. The underline code in the text and the layout are handled
// by setObjectContextTextAttachmentType of the multileader, which calls this setter.
Tavo::ErrorStatus
KtDbMLeaderObjectContextData::setStyleLeftAttachment(KtDbMLeaderStyle::TextAttachmentType type)
{
    mleaderCtxImpOf(this)->m_styleLeftAttachment = type;
    return Tavo::eOk;
}

KtDbMLeaderStyle::TextAttachmentType KtDbMLeaderObjectContextData::styleRightAttachment() const
{
    return mleaderCtxImpOf(this)->m_styleRightAttachment;
}

Tavo::ErrorStatus
KtDbMLeaderObjectContextData::setStyleRightAttachment(KtDbMLeaderStyle::TextAttachmentType type)
{
    mleaderCtxImpOf(this)->m_styleRightAttachment = type;
    return Tavo::eOk;
}

KtDbMLeaderStyle::TextAttachmentType KtDbMLeaderObjectContextData::styleTopAttachment() const
{
    return mleaderCtxImpOf(this)->m_styleTopAttachment;
}

Tavo::ErrorStatus
KtDbMLeaderObjectContextData::setStyleTopAttachment(KtDbMLeaderStyle::TextAttachmentType type)
{
    mleaderCtxImpOf(this)->m_styleTopAttachment = type;
    return Tavo::eOk;
}

KtDbMLeaderStyle::TextAttachmentType KtDbMLeaderObjectContextData::styleBottomAttachment() const
{
    return mleaderCtxImpOf(this)->m_styleBottomAttachment;
}

Tavo::ErrorStatus
KtDbMLeaderObjectContextData::setStyleBottomAttachment(KtDbMLeaderStyle::TextAttachmentType type)
{
    mleaderCtxImpOf(this)->m_styleBottomAttachment = type;
    return Tavo::eOk;
}

// The count is of leaders, not of leader lines, and takes in null entries of the array too.
int KtDbMLeaderObjectContextData::numberMLeaders() const
{
    return mleaderCtxImpOf(this)->m_leaderRoots.length();
}

// The caller gets the live array, so a change to it takes effect at once. The context deletes what
// the array holds, so an entry taken out becomes the caller's to delete, and one put in must have
// been created with new.
KtArray<ML_LeaderRoot *> *KtDbMLeaderObjectContextData::LeaderRootPtr()
{
    return &mleaderCtxImpOf(this)->m_leaderRoots;
}

// The index is the leader's stored number, so it should not be used as a position for walking the
// array.
ML_LeaderRoot *KtDbMLeaderObjectContextData::getLeaderRoot(int index) const
{
    return mleaderCtxImpOf(this)->getLeaderRoot(index);
}

ML_Leader *KtDbMLeaderObjectContextData::getLeaderLineByLeaderLineIndex(int index) const
{
    return mleaderCtxImpOf(this)->getLeaderLineByLeaderLineIndex(index);
}

// The answer is the y axis of the stored plane. The origin and the x axis are fetched only because
// getCoordSystem delivers all three together.
KtGeVector3d KtDbMLeaderObjectContextData::getAxis() const
{
    KtGePoint3d origin;
    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    mleaderCtxImpOf(this)->m_plane.getCoordSystem(origin, xAxis, yAxis);
    return yAxis;
}
