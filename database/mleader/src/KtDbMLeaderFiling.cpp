// The multileader's DWG record and DXF groups, and how a multileader of an older file takes its
// newer data back from the round-trip record a save left in its extension dictionary.

#include "KtCmColor.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbMLeader.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbMLeaderObjectContextDataImp.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtDbUtil.h"
#include "KtDbXrecord.h"
#include "KtRxModuleGlobal.h"
#include "PvCharMapper.h"
#include "PvException.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cwchar>
#include <string>

namespace {

// Version values of the filers' version enumeration.
constexpr int kMLeaderFileLast2007 = 27;
constexpr int kMLeaderFileFirst2010 = 28;
constexpr int kMLeaderFileFirst2013 = 30;

/// Arrowheads and labels are counted by the record; no multileader holds more than its indexes
/// can number.
constexpr int kMLeaderFileCountLimit = 5000;

const wchar_t kMLeaderFileRoundTrip[] = L"ACAD_XREC_ROUNDTRIP";

/// A count of the DWG record: refused when negative, above the limit or beyond what the record
/// has left (perItem values an item at least).
bool mleaderFileCountFits(const KtDbDwgFiler *filer, int count, int perItem)
{
    if (count < 0 || count > kMLeaderFileCountLimit)
        return false;
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    return left < 0 || static_cast<long long>(count) * perItem <= left;
}

KtDbObjectId mleaderFileId(const resbuf &rb)
{
    KtDbObjectId id;
    if (rb.resval.rlname[0] != 0)
        (void)ktdbGetObjectId(id, rb.resval.rlname);
    return id;
}

void mleaderFileSetColor(KtCmColor &color, const resbuf &rb)
{
    (void)color.setColor(static_cast<unsigned int>(rb.resval.rlong));
}

bool mleaderFileIsText(const resbuf *rb, const wchar_t *text)
{
    return rb && rb->restype == 102 && rb->resval.rstring
           && std::wcscmp(rb->resval.rstring, text) == 0;
}

/// "Leaderline", alone or followed by decimal digits.
bool mleaderFileIsLineSection(const resbuf *rb)
{
    static const wchar_t kName[] = L"Leaderline";
    const std::size_t length = sizeof(kName) / sizeof(kName[0]) - 1;
    if (!rb || rb->restype != 102 || !rb->resval.rstring
        || std::wcsncmp(rb->resval.rstring, kName, length) != 0)
        return false;
    for (const wchar_t *c = rb->resval.rstring + length; *c; ++c) {
        if (*c < L'0' || *c > L'9')
            return false;
    }
    return true;
}

/// The line at position among the lines of all leaders, counted leader by leader; null past the
/// last.
ML_Leader *mleaderFileLineAt(KtDbMLeaderObjectContextData *context, int position)
{
    KtArray<ML_LeaderRoot *> *roots = context ? context->LeaderRootPtr() : nullptr;
    if (!roots || position < 0)
        return nullptr;
    for (int r = 0; r < roots->length(); ++r) {
        ML_LeaderRoot *root = (*roots)[r];
        if (!root)
            continue;
        for (int l = 0; l < root->leaderLines.length(); ++l) {
            if (!root->leaderLines[l])
                continue;
            if (position-- == 0)
                return root->leaderLines[l];
        }
    }
    return nullptr;
}

/// The checksum of a text as the round-trip record stores it: from R2007 on through the
/// character mapper, before by the same sum taken here.
double mleaderFileCheckSum(const wchar_t *text, int version)
{
    if (!text)
        return 0.0;
    const int count = static_cast<int>(std::wcslen(text));
    if (version >= kMLeaderFileLast2007)
        return PvCharMapper::getCheckSumUnicode(text, count);
    return dbmleaderi::computeCheckSum(text);
}

} // namespace

// ---- DWG ----------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    if (!KtDbMLeader::cast(facade()) || !m_mleaderContextData)
        return Tavo::eNullPtr;
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = filerVersion(filer);
    if (version >= kMLeaderFileFirst2010)
        (void)filer->writeInt16(m_version);
    (void)m_mleaderContextData->dwgOut(filer);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_mleaderStyleId));
    (void)filer->writeInt32(static_cast<int>(m_overrideFlags));
    (void)filer->writeInt16(static_cast<short>(m_leaderLineType));
    (void)m_leaderLineColor.dwgOut(filer);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_leaderLineTypeId));
    (void)filer->writeInt32(static_cast<int>(m_leaderLineWeight));
    (void)filer->writeBool(m_enableLanding);
    (void)filer->writeBool(m_enableDogleg);
    (void)filer->writeDouble(m_doglegLength);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_arrowSymbolId));
    (void)filer->writeDouble(m_arrowSize);
    (void)filer->writeInt16(static_cast<short>(m_contentType));
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_textStyleId));
    (void)filer->writeInt16(static_cast<short>(m_textLeftAttachmentType));
    (void)filer->writeInt16(static_cast<short>(m_textRightAttachmentType));
    (void)filer->writeInt16(static_cast<short>(m_textAngleType));
    (void)filer->writeInt16(static_cast<short>(m_textAlignmentType));
    (void)m_textColor.dwgOut(filer);
    (void)filer->writeBool(m_enableFrameText);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_blockContentId));
    (void)m_blockColor.dwgOut(filer);
    (void)filer->writeDouble(m_blockScale.sx);
    (void)filer->writeDouble(m_blockScale.sy);
    (void)filer->writeDouble(m_blockScale.sz);
    (void)filer->writeDouble(m_blockRotation);
    (void)filer->writeInt16(static_cast<short>(m_blockConnectionType));
    (void)filer->writeBool(m_enableAnnotationScale);
    if (version <= kMLeaderFileLast2007) {
        (void)filer->writeInt32(static_cast<int>(m_arrowHeads.size()));
        for (const auto &entry : m_arrowHeads) {
            (void)filer->writeBool(entry.second.isDefault);
            (void)filer->writeHardPointerId(KtDbHardPointerId(entry.second.arrowHeadId));
        }
    }
    int labels = 0;
    for (int i = 0; i < m_blockLabels.length(); ++i)
        labels += m_blockLabels[i] ? 1 : 0;
    (void)filer->writeInt32(labels);
    for (int i = 0; i < m_blockLabels.length(); ++i) {
        const ML_Label *label = m_blockLabels[i];
        if (!label)
            continue;
        (void)filer->writeSoftPointerId(KtDbSoftPointerId(label->attDefId));
        (void)filer->writeString(label->text ? label->text : L"");
        (void)filer->writeInt16(label->uiIndex);
        (void)filer->writeDouble(label->width);
    }
    (void)filer->writeBool(m_textDirectionNegative);
    (void)filer->writeInt16(m_textAlignInIpe);
    (void)filer->writeInt16(m_textAttachmentPoint);
    (void)filer->writeDouble(m_scale);
    if (version >= kMLeaderFileFirst2010) {
        (void)filer->writeInt16(static_cast<short>(m_textAttachmentDirection));
        (void)filer->writeInt16(static_cast<short>(m_textTopAttachmentType));
        (void)filer->writeInt16(static_cast<short>(m_textBottomAttachmentType));
    }
    if (version >= kMLeaderFileFirst2013)
        (void)filer->writeBool(m_extendLeaderToText);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbMLeaderImp::dwgInFields(KtDbDwgFiler *filer)
{
    if (!isNewObject())
        (void)assertWriteEnabled(true, true);
    if (!KtDbMLeader::cast(facade()) || !m_mleaderContextData)
        return Tavo::eNullPtr;
    Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = filerVersion(filer);
    short word = 0;
    int value = 0;
    KtDbHardPointerId id;
    if (version >= kMLeaderFileFirst2010)
        (void)filer->readInt16(&m_version);
    if ((es = m_mleaderContextData->dwgIn(filer)) != Tavo::eOk)
        return es;
    (void)filer->readHardPointerId(&id);
    m_mleaderStyleId = id;
    (void)filer->readInt32(&value);
    m_overrideFlags = static_cast<std::uint32_t>(value);
    (void)filer->readInt16(&word);
    m_leaderLineType = static_cast<KtDbMLeaderStyle::LeaderType>(word);
    (void)m_leaderLineColor.dwgIn(filer);
    (void)filer->readHardPointerId(&id);
    m_leaderLineTypeId = id;
    (void)filer->readInt32(&value);
    m_leaderLineWeight = static_cast<KtDb::LineWeight>(value);
    (void)filer->readBool(&m_enableLanding);
    (void)filer->readBool(&m_enableDogleg);
    (void)filer->readDouble(&m_doglegLength);
    (void)filer->readHardPointerId(&id);
    m_arrowSymbolId = id;
    (void)filer->readDouble(&m_arrowSize);
    (void)filer->readInt16(&word);
    m_contentType = static_cast<KtDbMLeaderStyle::ContentType>(word);
    (void)filer->readHardPointerId(&id);
    m_textStyleId = id;
    (void)filer->readInt16(&word);
    m_textLeftAttachmentType = static_cast<KtDbMLeaderStyle::TextAttachmentType>(word);
    (void)filer->readInt16(&word);
    m_textRightAttachmentType = static_cast<KtDbMLeaderStyle::TextAttachmentType>(word);
    (void)filer->readInt16(&word);
    m_textAngleType = static_cast<KtDbMLeaderStyle::TextAngleType>(word);
    (void)filer->readInt16(&word);
    m_textAlignmentType = static_cast<KtDbMLeaderStyle::TextAlignmentType>(word);
    (void)m_textColor.dwgIn(filer);
    (void)filer->readBool(&m_enableFrameText);
    (void)filer->readHardPointerId(&id);
    m_blockContentId = id;
    (void)m_blockColor.dwgIn(filer);
    (void)filer->readDouble(&m_blockScale.sx);
    (void)filer->readDouble(&m_blockScale.sy);
    (void)filer->readDouble(&m_blockScale.sz);
    (void)filer->readDouble(&m_blockRotation);
    (void)filer->readInt16(&word);
    m_blockConnectionType = static_cast<KtDbMLeaderStyle::BlockConnectionType>(word);
    (void)filer->readBool(&m_enableAnnotationScale);
    if (version <= kMLeaderFileLast2007) {
        int count = 0;
        (void)filer->readInt32(&count);
        if (filer->filerStatus() != Tavo::eOk)
            return filer->filerStatus();
        if (!mleaderFileCountFits(filer, count, 2))
            return Tavo::eFilerError;
        m_arrowHeads.clear();
        for (int i = 0; i < count; ++i) {
            ML_ArrowHeadPool pool;
            (void)filer->readBool(&pool.isDefault);
            (void)filer->readHardPointerId(&id);
            pool.arrowHeadId = id;
            (void)m_arrowHeads.emplace(i, pool);
        }
    }
    clearBlockLabels();
    int labels = 0;
    (void)filer->readInt32(&labels);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    if (!mleaderFileCountFits(filer, labels, 4))
        return Tavo::eFilerError;
    const bool translating = filer->filerType() == KtDb::kIdXlateFiler;
    for (int i = 0; i < labels && filer->filerStatus() == Tavo::eOk; ++i) {
        auto *label = new ML_Label;
        KtDbSoftPointerId definition;
        KtString text;
        (void)filer->readSoftPointerId(&definition);
        (void)filer->readString(text);
        (void)filer->readInt16(&label->uiIndex);
        (void)filer->readDouble(&label->width);
        label->attDefId = definition;
        (void)ktutNewString(text.kwszPtr(), label->text);
        if (translating && !label->attDefId.isValid()) {
            int index = label->uiIndex;
            KtDbObjectId found;
            if (!findAttributeDefiniton(m_blockContentId, found, index, false)) {
                delete label;
                continue;
            }
            label->attDefId = found;
        }
        m_blockLabels.append(label);
    }
    (void)filer->readBool(&m_textDirectionNegative);
    (void)filer->readInt16(&m_textAlignInIpe);
    (void)filer->readInt16(&m_textAttachmentPoint);
    (void)filer->readDouble(&m_scale);
    if (version >= kMLeaderFileFirst2010) {
        (void)filer->readInt16(&word);
        m_textAttachmentDirection = static_cast<KtDbMLeaderStyle::TextAttachmentDirection>(word);
        (void)filer->readInt16(&word);
        m_textTopAttachmentType = static_cast<KtDbMLeaderStyle::TextAttachmentType>(word);
        (void)filer->readInt16(&word);
        m_textBottomAttachmentType = static_cast<KtDbMLeaderStyle::TextAttachmentType>(word);
    }
    if (version >= kMLeaderFileFirst2013)
        (void)filer->readBool(&m_extendLeaderToText);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // A file's multileader may sit on the layer of one of its scales; copies and undo leave
    // the scales as they are.
    if (version >= kMLeaderFileFirst2010 && filer->filerType() == KtDb::kFileFiler
        && contextDataManager())
        composeAnnotationsFromSavefidelityRepresentation(facade());
    return filer->filerStatus();
}

// ---- DXF ----------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    KtDbMLeaderObjectContextDataImp *context = mleaderContextImp();
    if (!KtDbMLeader::cast(facade()) || !m_mleaderContextData || !context)
        return Tavo::eNullPtr;
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = filerVersion(filer);
    (void)filer->writeString(100, KtDbMLeader::desc()->name());
    if (version >= kMLeaderFileFirst2010)
        (void)filer->writeInt16(270, m_version);
    (void)context->dxfOutFieldsForFiler(filer, false);
    (void)filer->writeObjectId(340, m_mleaderStyleId);
    (void)filer->writeInt32(90, static_cast<int>(m_overrideFlags));
    (void)filer->writeInt16(170, static_cast<short>(m_leaderLineType));
    (void)filer->writeInt32(91, static_cast<int>(m_leaderLineColor.color()));
    (void)filer->writeObjectId(341, m_leaderLineTypeId);
    (void)filer->writeInt16(171, static_cast<short>(m_leaderLineWeight));
    (void)filer->writeBool(290, m_enableLanding);
    (void)filer->writeBool(291, m_enableDogleg);
    (void)filer->writeDouble(41, m_doglegLength);
    if (!m_arrowSymbolId.isNull())
        (void)filer->writeObjectId(342, m_arrowSymbolId);
    if (std::fabs(m_arrowSize) > 1e-10)
        (void)filer->writeDouble(42, m_arrowSize);
    (void)filer->writeInt16(172, static_cast<short>(m_contentType));
    (void)filer->writeObjectId(343, m_textStyleId);
    (void)filer->writeInt16(173, static_cast<short>(m_textLeftAttachmentType));
    (void)filer->writeInt32(95, static_cast<int>(m_textRightAttachmentType));
    (void)filer->writeInt16(174, static_cast<short>(m_textAngleType));
    (void)filer->writeInt16(175, static_cast<short>(m_textAlignmentType));
    (void)filer->writeInt32(92, static_cast<int>(m_textColor.color()));
    (void)filer->writeBool(292, m_enableFrameText);
    if (!m_blockContentId.isNull())
        (void)filer->writeObjectId(344, m_blockContentId);
    (void)filer->writeInt32(93, static_cast<int>(m_blockColor.color()));
    (void)filer->writeScale3d(10, m_blockScale);
    (void)filer->writeDouble(43, m_blockRotation);
    (void)filer->writeInt16(176, static_cast<short>(m_blockConnectionType));
    (void)filer->writeBool(293, m_enableAnnotationScale);
    if (version <= kMLeaderFileLast2007) {
        for (const auto &entry : m_arrowHeads) {
            (void)filer->writeInt32(94, entry.second.isDefault ? 1 : 0);
            (void)filer->writeObjectId(345, entry.second.arrowHeadId);
        }
    }
    for (int i = 0; i < m_blockLabels.length(); ++i) {
        const ML_Label *label = m_blockLabels[i];
        if (!label)
            continue;
        (void)filer->writeObjectId(330, label->attDefId);
        (void)filer->writeInt16(177, label->uiIndex);
        (void)filer->writeDouble(44, label->width);
        (void)filer->writeString(302, label->text ? label->text : L"");
    }
    (void)filer->writeBool(294, m_textDirectionNegative);
    (void)filer->writeInt16(178, m_textAlignInIpe);
    (void)filer->writeInt16(179, m_textAttachmentPoint);
    (void)filer->writeDouble(45, m_scale);
    if (version >= kMLeaderFileFirst2010) {
        (void)filer->writeInt16(271, static_cast<short>(m_textAttachmentDirection));
        (void)filer->writeInt16(272, static_cast<short>(m_textBottomAttachmentType));
        (void)filer->writeInt16(273, static_cast<short>(m_textTopAttachmentType));
    }
    if (version >= kMLeaderFileFirst2013)
        (void)filer->writeBool(295, m_extendLeaderToText);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbMLeaderImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    KtDbMLeaderObjectContextDataImp *context = mleaderContextImp();
    if (!KtDbMLeader::cast(facade()) || !m_mleaderContextData || !context)
        return Tavo::eNullPtr;
    Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk || !filer->atSubclassData(KtDbMLeader::desc()->name()))
        return filer->filerStatus();
    const int version = filerVersion(filer);
    resbuf rb{};
    try {
        if (version >= kMLeaderFileFirst2010) {
            if (filer->readResBuf(&rb) != Tavo::eOk || rb.restype != 270)
                return Tavo::eInvalidInput;
            m_version = rb.resval.rint;
        }
        es = context->dxfInFieldsForFiler(filer, false);
        if (es != Tavo::eOk)
            return es;
        // What this read brings replaces what the multileader held.
        clearBlockLabels();
        const bool arrowHeads = version <= kMLeaderFileLast2007;
        if (arrowHeads)
            m_arrowHeads.clear();
        int nextKey = 0;
        int lastKey = -1;
        while (filer->readResBuf(&rb) == Tavo::eOk) {
            switch (rb.restype) {
            case 10:
                m_blockScale.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
                break;
            case 41:
                m_doglegLength = rb.resval.rreal;
                break;
            case 42:
                m_arrowSize = rb.resval.rreal;
                break;
            case 43:
                m_blockRotation = rb.resval.rreal;
                break;
            case 45:
                m_scale = rb.resval.rreal;
                break;
            case 90:
                m_overrideFlags = static_cast<std::uint32_t>(rb.resval.rlong);
                break;
            case 91:
                mleaderFileSetColor(m_leaderLineColor, rb);
                break;
            case 92:
                mleaderFileSetColor(m_textColor, rb);
                break;
            case 93:
                mleaderFileSetColor(m_blockColor, rb);
                break;
            case 95:
                m_textRightAttachmentType =
                        static_cast<KtDbMLeaderStyle::TextAttachmentType>(rb.resval.rlong);
                break;
            case 170:
                m_leaderLineType = static_cast<KtDbMLeaderStyle::LeaderType>(rb.resval.rint);
                break;
            case 171:
                m_leaderLineWeight = static_cast<KtDb::LineWeight>(rb.resval.rint);
                break;
            case 172:
                m_contentType = static_cast<KtDbMLeaderStyle::ContentType>(rb.resval.rint);
                break;
            case 173:
                m_textLeftAttachmentType =
                        static_cast<KtDbMLeaderStyle::TextAttachmentType>(rb.resval.rint);
                break;
            case 174:
                m_textAngleType = static_cast<KtDbMLeaderStyle::TextAngleType>(rb.resval.rint);
                break;
            case 175:
                m_textAlignmentType =
                        static_cast<KtDbMLeaderStyle::TextAlignmentType>(rb.resval.rint);
                break;
            case 176:
                m_blockConnectionType =
                        static_cast<KtDbMLeaderStyle::BlockConnectionType>(rb.resval.rint);
                break;
            case 178:
                m_textAlignInIpe = rb.resval.rint;
                break;
            case 179:
                m_textAttachmentPoint = rb.resval.rint;
                break;
            case 271:
                m_textAttachmentDirection =
                        static_cast<KtDbMLeaderStyle::TextAttachmentDirection>(rb.resval.rint);
                break;
            case 272:
                m_textBottomAttachmentType =
                        static_cast<KtDbMLeaderStyle::TextAttachmentType>(rb.resval.rint);
                break;
            case 273:
                m_textTopAttachmentType =
                        static_cast<KtDbMLeaderStyle::TextAttachmentType>(rb.resval.rint);
                break;
            case 290:
                m_enableLanding = rb.resval.rint != 0;
                break;
            case 291:
                m_enableDogleg = rb.resval.rint != 0;
                break;
            case 292:
                m_enableFrameText = rb.resval.rint != 0;
                break;
            case 293:
                m_enableAnnotationScale = rb.resval.rint != 0;
                break;
            case 294:
                m_textDirectionNegative = rb.resval.rint != 0;
                break;
            case 295:
                m_extendLeaderToText = rb.resval.rint != 0;
                break;
            case 340:
                m_mleaderStyleId = mleaderFileId(rb);
                break;
            case 341:
                m_leaderLineTypeId = mleaderFileId(rb);
                break;
            case 342:
                m_arrowSymbolId = mleaderFileId(rb);
                break;
            case 343:
                m_textStyleId = mleaderFileId(rb);
                break;
            case 344:
                m_blockContentId = mleaderFileId(rb);
                break;
            case 94:
                if (arrowHeads && nextKey < kMLeaderFileCountLimit) {
                    ML_ArrowHeadPool pool;
                    pool.isDefault = rb.resval.rlong != 0;
                    lastKey = nextKey++;
                    m_arrowHeads[lastKey] = pool;
                }
                break;
            case 345:
                if (!arrowHeads)
                    break;
                if (m_arrowHeads.empty() && nextKey < kMLeaderFileCountLimit) {
                    ML_ArrowHeadPool pool;
                    pool.arrowHeadId = mleaderFileId(rb);
                    lastKey = nextKey++;
                    m_arrowHeads[lastKey] = pool;
                } else if (lastKey >= 0) {
                    m_arrowHeads[lastKey].arrowHeadId = mleaderFileId(rb);
                }
                break;
            case 330: {
                if (m_blockLabels.length() >= kMLeaderFileCountLimit)
                    return Tavo::eInvalidDxfCode;
                auto *label = new ML_Label;
                label->attDefId = mleaderFileId(rb);
                m_blockLabels.append(label);
                int filled = 0;
                while (filled < 3 && filer->readResBuf(&rb) == Tavo::eOk) {
                    if (rb.restype == 44) {
                        label->width = rb.resval.rreal;
                    } else if (rb.restype == 177) {
                        label->uiIndex = rb.resval.rint;
                    } else if (rb.restype == 302) {
                        void *old = label->text;
                        ktutDelBuffer(old);
                        label->text = nullptr;
                        (void)ktutNewString(rb.resval.rstring ? rb.resval.rstring : L"",
                                            label->text);
                    } else if (rb.restype == 330) {
                        // The next label: this one has all it will get.
                        (void)filer->pushBackItem();
                        break;
                    } else {
                        continue;
                    }
                    ++filled;
                }
                break;
            }
            default:
                break;
            }
        }
    } catch (const PvException &) {
        return Tavo::eInvalidDxfCode;
    }
    return filer->filerStatus();
}

// ---- attribute definitions of block content ------------------------------------------------------

bool KtDbMLeaderImp::findAttributeDefiniton(KtDbObjectId blockId, KtDbObjectId &attDefId,
                                            int &index, bool byId) const
{
    if (!blockId.isValid())
        return false;
    KtDbBlockTableRecord *block = nullptr;
    if (ktdbOpenObjectAs(blockId, block, KtDb::kForRead) != Tavo::eOk || !block)
        return false;
    bool found = false;
    if (block->hasAttributeDefinitions()) {
        KtDbBlockTableRecordIterator *it = nullptr;
        (void)block->newIterator(it, true, true);
        int count = 0;
        for (; it && !it->done() && !found; it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
                continue;
            if (KtDbAttributeDefinition::cast(entity) && !entity->isErased()) {
                ++count;
                if (byId && entity->objectId() == attDefId) {
                    index = count;
                    found = true;
                } else if (!byId && count == index) {
                    attDefId = entity->objectId();
                    found = true;
                }
            }
            (void)entity->close();
        }
        delete it;
    }
    (void)block->close();
    return found;
}

// ---- older files --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::composeForLoad(KtDbObject *object, int fileType,
                                                 KtDb::KtDbDwgVersion version)
{
    const Tavo::ErrorStatus es = KtDbEntityImp::composeForLoad(object, fileType, version);
    if (es != Tavo::eOk)
        return es;
    // After a save of this session the multileader takes back what it was, not the record.
    if (takeBackFromSave())
        return Tavo::eOk;
    KtDbObject *self = object ? object : facade();
    if (!self || self->extensionDictionary().isNull())
        return Tavo::eOk;
    KtDbDictionary *dictionary = nullptr;
    if (ktdbOpenObjectAs(self->extensionDictionary(), dictionary, KtDb::kForWrite) != Tavo::eOk
        || !dictionary)
        return Tavo::eOk;
    KtDbObject *entry = nullptr;
    if (dictionary->getAt(kMLeaderFileRoundTrip, entry, KtDb::kForWrite) != Tavo::eOk || !entry) {
        (void)dictionary->close();
        return Tavo::eOk;
    }
    KtDbDatabase *db = database();
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    // An entry of that name that is no xrecord is not the round-trip record: left alone.
    const KtDbXrecord *xrecord = KtDbXrecord::cast(entry);
    if (!xrecord) {
        (void)entry->close();
        (void)dictionary->close();
        return Tavo::eOk;
    }
    resbuf *chain = nullptr;
    (void)xrecord->rbChain(&chain, db);
    KtDbMLeaderObjectContextData *context = m_mleaderContextData;
    KtDbMLeaderObjectContextDataImp *contextImp = mleaderContextImp();
    KtArray<ML_LeaderRoot *> *roots = context ? context->LeaderRootPtr() : nullptr;
    const int number = static_cast<int>(version);
    const resbuf *rb = chain;
    while (rb && rb->restype == 102 && contextImp) {
        const resbuf *section = rb;
        rb = rb->rbnext;
        if (mleaderFileIsText(section, L"ROUNDTRIP_MLCONTEXT")) {
            int position = -1;
            for (; rb && rb->restype != 102; rb = rb->rbnext) {
                switch (rb->restype) {
                case 91:
                    position = rb->resval.rlong;
                    break;
                case 40:
                    if (roots && position >= 0 && position < roots->length() && (*roots)[position])
                        (*roots)[position]->doglegLength = rb->resval.rreal;
                    break;
                case 174:
                    contextImp->m_styleLeftAttachment =
                            static_cast<KtDbMLeaderStyle::TextAttachmentType>(rb->resval.rint);
                    break;
                case 175:
                    contextImp->m_styleRightAttachment =
                            static_cast<KtDbMLeaderStyle::TextAttachmentType>(rb->resval.rint);
                    break;
                case 272:
                    for (int i = 0; roots && i < roots->length(); ++i) {
                        if ((*roots)[i])
                            (*roots)[i]->attachmentDirection = rb->resval.rint;
                    }
                    break;
                case 273:
                    contextImp->m_styleTopAttachment =
                            static_cast<KtDbMLeaderStyle::TextAttachmentType>(rb->resval.rint);
                    break;
                case 274:
                    contextImp->m_styleBottomAttachment =
                            static_cast<KtDbMLeaderStyle::TextAttachmentType>(rb->resval.rint);
                    break;
                default:
                    break;
                }
            }
            (void)composeFromR21(context, 0, 0);
        } else if (mleaderFileIsLineSection(section)) {
            // The position counts the lines of all leaders in order, as the save writes it.
            ML_Leader *line = nullptr;
            if (rb && rb->restype == 91)
                line = mleaderFileLineAt(context, rb->resval.rlong);
            if (!line)
                break;
            for (rb = rb->rbnext; rb && rb->restype != 102; rb = rb->rbnext) {
                switch (rb->restype) {
                case 40:
                    line->arrowSize = rb->resval.rreal;
                    break;
                case 92:
                    (void)line->lineColor.setColor(static_cast<unsigned int>(rb->resval.rlong));
                    break;
                case 93:
                    line->lineOverrideFlags = static_cast<unsigned int>(rb->resval.rlong);
                    break;
                case 170:
                    line->leaderType = static_cast<KtDbMLeaderStyle::LeaderType>(rb->resval.rint);
                    break;
                case 171:
                    line->lineWeight = static_cast<KtDb::LineWeight>(rb->resval.rint);
                    break;
                case 340:
                    line->lineTypeId = mleaderFileId(*rb);
                    break;
                case 341:
                    line->arrowSymbolId = mleaderFileId(*rb);
                    break;
                default:
                    break;
                }
            }
        } else if (mleaderFileIsText(section, L"ACAD_ROUNDTRIP_2010_MLEADER")) {
            for (; rb && rb->restype != 102; rb = rb->rbnext) {
                switch (rb->restype) {
                case 41:
                    m_doglegLength = rb->resval.rreal;
                    break;
                case 173:
                    contextImp->m_styleLeftAttachment =
                            static_cast<KtDbMLeaderStyle::TextAttachmentType>(rb->resval.rint);
                    break;
                case 174:
                    contextImp->m_styleRightAttachment =
                            static_cast<KtDbMLeaderStyle::TextAttachmentType>(rb->resval.rint);
                    break;
                case 272:
                    m_textAttachmentDirection =
                            static_cast<KtDbMLeaderStyle::TextAttachmentDirection>(rb->resval.rint);
                    break;
                case 273:
                    contextImp->m_styleBottomAttachment =
                            static_cast<KtDbMLeaderStyle::TextAttachmentType>(rb->resval.rint);
                    break;
                case 274:
                    contextImp->m_styleTopAttachment =
                            static_cast<KtDbMLeaderStyle::TextAttachmentType>(rb->resval.rint);
                    break;
                default:
                    break;
                }
            }
        } else if (mleaderFileIsText(section, L"ACAD_ROUNDTRIP_2012_MLEADER")) {
            for (; rb && rb->restype != 102; rb = rb->rbnext) {
                if (rb->restype == 295)
                    m_extendLeaderToText = rb->resval.rint != 0;
            }
        } else if (mleaderFileIsText(section, L"ACAD_STRIKETHROUGH_RT")) {
            // The codes a save took out of the text, and the checksum of what it left. The
            // record names no object to erase: a file never erases anything of the drawing.
            std::wstring joined;
            double checksum = -1.0;
            bool hasChecksum = false;
            for (; rb && rb->restype != 102; rb = rb->rbnext) {
                if (rb->restype == 1 && rb->resval.rstring)
                    joined += rb->resval.rstring;
                else if (rb->restype == 40) {
                    checksum = rb->resval.rreal;
                    hasChecksum = true;
                }
            }
            if (KtDbMText *mtext = contextImp->m_mtext) {
                wchar_t *contents = mtext->contents();
                const double current = mleaderFileCheckSum(contents, number);
                void *buffer = contents;
                ktutDelBuffer(buffer);
                if (hasChecksum && std::fabs(current - checksum) <= 1e-10)
                    (void)mtext->setContents(joined.c_str());
            }
        } else {
            break;
        }
    }
    (void)ktutRelRb(chain);
    (void)dictionary->remove(kMLeaderFileRoundTrip);
    (void)entry->erase(true);
    (void)entry->close();
    (void)dictionary->close();
    (void)releaseExtensionDictionary();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::composeFromR21(KtDbMLeaderObjectContextData *context, short,
                                                 short)
{
    auto *imp = context ? static_cast<KtDbMLeaderAnnotContextImp *>(
                        KtDbSystemInternals::getImpObject(context))
                        : nullptr;
    if (!imp)
        return Tavo::eOk;
    const bool top = imp->m_styleTopAttachment == KtDbMLeaderStyle::kAttachCenterWithLine;
    const bool bottom = imp->m_styleBottomAttachment == KtDbMLeaderStyle::kAttachCenterWithLine;
    if (top || bottom) {
        if (!imp->m_mtext)
            return Tavo::eOk;
        KtArray<KtGePoint3d> corners;
        imp->m_mtext->getBoundingPoints(corners);
        if (corners.length() >= 3) {
            const double h = imp->m_textHeight;
            const KtGeVector3d u = corners[1] - corners[0];
            const KtGeVector3d v = corners[2] - corners[0];
            const double w = u.length();
            const KtGeVector3d uHat = u.normal();
            const KtGeVector3d vHat = v.normal();
            imp->m_contentBasePoint += (imp->m_landingGap + w / 2.0) * uHat;
            bool stopped = false;
            if (top) {
                const KtGePoint3d a = corners[0] + (w / 2.0) * uHat;
                const KtGePoint3d b = corners[2] + (w / 2.0) * uHat;
                for (int i = 0; i < imp->m_leaderRoots.length() && !stopped; ++i) {
                    const ML_LeaderRoot *root = imp->m_leaderRoots[i];
                    if (!root)
                        continue;
                    const KtGeVector3d toA = root->lastLeaderPoint - a;
                    const KtGeVector3d toB = root->lastLeaderPoint - b;
                    stopped = toA.lengthSqrd() > toB.lengthSqrd();
                }
            }
            // The save moved the text down only for an overlined top that every landing
            // meets from above; an underlined bottom alone stays where it is.
            if (top && !stopped)
                imp->m_contentBasePoint += (h + 2.0 * 0.1 * h) * vHat;
        }
    }
    for (int i = 0; i < imp->m_leaderRoots.length(); ++i) {
        ML_LeaderRoot *root = imp->m_leaderRoots[i];
        if (root)
            root->lastLeaderPoint -= root->doglegLength * root->baseVector;
    }
    return Tavo::eOk;
}
