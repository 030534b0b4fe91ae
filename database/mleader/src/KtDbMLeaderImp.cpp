// The multileader's records: construction, destruction, override bits, the current context
// data and the exported helpers.

#include "KtDbMLeaderImp.h"

#include "KtCmEntityColor.h"
#include "KtDbMLeaderObjectContextDataImp.h"
#include "KtDbObjectContextData.h"
#include "KtDbSystemInternals.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "TavoMemory.h"

namespace {
/// The collection whose current context data every operation of a multileader works on.
const wchar_t *const kMLeaderAnnoScales = L"ACDB_ANNOTATIONSCALES";
/// The override word holds bits 0 to 30.
constexpr int kMLeaderLastOverrideBit = 30;

// The method is set on a local and the result returned by value, so the constructor can use one
// source for its three colour members.
KtCmColor mleaderByBlockColor()
{
    KtCmColor color;
    (void)color.setColorMethod(KtCmEntityColor::kByBlock);
    return color;
}

// The cast to unsigned lets one comparison refuse both ends of the range: -1 becomes 4294967295,
// which is above 30, just as 31 is. It has to run before a shift by the type, since shifting a
// 32-bit word by 32 or more is undefined.
void mleaderCheckOverrideType(KtDbMLeader::PropertyOverrideType type)
{
    // A type outside the word is a caller's misuse, not data: it is raised, not reported.
    if (static_cast<unsigned>(type) > static_cast<unsigned>(kMLeaderLastOverrideBit))
        _ExceptionMaker(L"");
}
} // namespace

KtDbMLeaderImp::KtDbMLeaderImp(KtDbObject *facade)
    : KtDbEntityImp(facade),
      m_leaderLineColor(mleaderByBlockColor()),
      m_textColor(mleaderByBlockColor()),
      m_blockColor(mleaderByBlockColor()),
      m_mleaderContextData(new KtDbMLeaderObjectContextData)
{
    // The context holds its sizes multiplied by its overall scale (1 here): the arrowhead a new
    // multileader answers is its own.
    (void)m_mleaderContextData->setArrowHeadSize(m_arrowSize
                                                 * m_mleaderContextData->scaleOverAll());
    // This runs last, when the multileader's own context data exists and holds its arrowhead size.
    createContextDataManager();
}

// The labels and the context data belong to this object and go with it. The context's own
// destructor in turn deletes the MText, the block reference and the leader records it holds.
KtDbMLeaderImp::~KtDbMLeaderImp()
{
    clearBlockLabels();
    delete m_mleaderContextData;
    m_mleaderContextData = nullptr;
    m_arrowHeads.clear();
}

// This reaches the implementation behind the multileader's own context data, which is not
// necessarily the data of the current scale; that comes from currentContextData.
KtDbMLeaderObjectContextDataImp *KtDbMLeaderImp::mleaderContextImp() const
{
    return static_cast<KtDbMLeaderObjectContextDataImp *>(
            KtDbSystemInternals::getImpObject(m_mleaderContextData));
}

// Without an object context protocol the multileader falls back on its own record. With one, the
// answer passes through a class cast and can be null, so the callers test it before use.
KtDbMLeaderObjectContextData *KtDbMLeaderImp::currentContextData() const
{
    KtDbObject *object = facade();
    KtDbObjectContextPE *protocol = KtDbObjectContextPE::getObjectContextPE(object);
    if (!protocol)
        return m_mleaderContextData;
    return KtDbMLeaderObjectContextData::cast(
            protocol->getCurrentContextDataEx(object, KtString(kMLeaderAnnoScales), true));
}

// The type is checked first, so a misuse is raised even when the object can't be opened for
// writing. A refused write leaves the flags as they were.
Tavo::ErrorStatus KtDbMLeaderImp::setOverride(KtDbMLeader::PropertyOverrideType type,
                                              bool isOverride)
{
    mleaderCheckOverrideType(type);
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Type 3 gives 1 << 3 = 8: setting it turns flags 5 into 13, and clearing it turns 13 back
    // into 5. The other bits stay untouched.
    const std::uint32_t bit = 1u << static_cast<unsigned>(type);
    if (isOverride)
        m_overrideFlags |= bit;
    else
        m_overrideFlags &= ~bit;
    return Tavo::eOk;
}

bool KtDbMLeaderImp::isOverride(KtDbMLeader::PropertyOverrideType type) const
{
    mleaderCheckOverrideType(type);
    assertReadEnabled();
    return (m_overrideFlags & (1u << static_cast<unsigned>(type))) != 0;
}

// Unlike setOverride this makes no write check of its own, so the caller must have the multileader
// open for writing already, as transformBy does.
void KtDbMLeaderImp::markOverride(KtDbMLeader::PropertyOverrideType type)
{
    mleaderCheckOverrideType(type);
    m_overrideFlags |= 1u << static_cast<unsigned>(type);
}

// Each label releases its text buffer in its destructor. The length is then set to zero so that
// the array keeps no pointers to deleted labels.
void KtDbMLeaderImp::clearBlockLabels()
{
    for (ML_Label *label : m_blockLabels)
        delete label;
    m_blockLabels.setLogicalLength(0);
}

// ---- exported helpers ---------------------------------------------------------------------

double dbmleaderi::computeCheckSum(const wchar_t *text)
{
    // A null text and an empty one both give 0.0.
    if (!text)
        return 0.0;
    // Each character is weighted by its position, counted from 1, so the order matters as well as
    // the content: "AB" gives 65 * 1 + 66 * 2 = 197, while "BA" gives 66 * 1 + 65 * 2 = 196.
    double sum = 0.0;
    // wchar_t is 32-bit here: each code unit is one character.
    for (std::size_t position = 1; text[position - 1] != L'\0'; ++position)
        sum += static_cast<double>(static_cast<std::uint32_t>(text[position - 1]))
               * static_cast<double>(position);
    return sum;
}

// Left and right swap, and so do top and bottom; applying it twice gives back one of these four
// directions. Other values become unknown.
KtDbMLeaderStyle::LeaderDirectionType getReverseDir(KtDbMLeaderStyle::LeaderDirectionType direction)
{
    switch (direction) {
    case KtDbMLeaderStyle::kDirectionLeft:
        return KtDbMLeaderStyle::kDirectionRight;
    case KtDbMLeaderStyle::kDirectionRight:
        return KtDbMLeaderStyle::kDirectionLeft;
    case KtDbMLeaderStyle::kDirectionTop:
        return KtDbMLeaderStyle::kDirectionBottom;
    case KtDbMLeaderStyle::kDirectionBottom:
        return KtDbMLeaderStyle::kDirectionTop;
    default:
        return KtDbMLeaderStyle::kDirectionUnknown;
    }
}

// The work is handed to the target's implementation, which pulls the data from the source's. A
// null object or a missing implementation on either side is reported before anything is copied.
Tavo::ErrorStatus ktdbCopyField(const KtDbObject *source, KtDbObject *target)
{
    if (!source || !target)
        return Tavo::eInvalidInput;
    KtDbImpObject *targetImp = KtDbSystemInternals::getImpObject(target);
    // The copy reads the source only, through a non-const interface.
    KtDbImpObject *sourceImp =
            const_cast<KtDbImpObject *>(KtDbSystemInternals::getImpObject(source));
    if (!targetImp || !sourceImp)
        return Tavo::eInvalidInput;
    return targetImp->CopyFieldFrom(sourceImp);
}

KtDbMLeaderObjectContextData *getMLeaderAnnoScaleDefaultContextData(const KtDbObject *object)
{
    // The class cast refuses objects that are not multileaders, and the static cast of the
    // implementation below depends on that.
    const KtDbMLeader *mleader = KtDbMLeader::cast(object);
    if (!mleader)
        return nullptr;
    const auto *imp =
            static_cast<const KtDbMLeaderImp *>(KtDbSystemInternals::getImpObject(mleader));
    return imp ? imp->getMleaderContextData() : nullptr;
}
