// The multileader style's DWG and DXF records.

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbMLeaderStyleImp.h"
#include "TavoResBuf.h"

namespace {

constexpr int kMLeaderStyleVersioned = 28;    // the record starts with its class version
constexpr int kMLeaderStyleExtendLeader = 30; // the record ends with the extend-leader flag
constexpr const wchar_t *kMLeaderStyleVersionApp = L"ACAD_MLEADERVER";

struct MLeaderStyleFilerVersion
{
    int version = 0;
    int release = 0;
};

MLeaderStyleFilerVersion mleaderStyleFilerVersion(const KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return {static_cast<int>(version), static_cast<int>(release)};
}

template <typename Enum> Enum mleaderStyleEnum(short value)
{
    return static_cast<Enum>(value);
}

} // namespace

Tavo::ErrorStatus KtDbMLeaderStyleImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = mleaderStyleFilerVersion(filer).version;
    if (version >= kMLeaderStyleVersioned)
        (void)filer->writeInt16(m_Version);
    (void)filer->writeInt16(m_contentType);
    (void)filer->writeInt16(m_drawMLeaderOrder);
    (void)filer->writeInt16(m_drawLeaderOrder);
    (void)filer->writeInt32(m_maxLeaderPoints);
    (void)filer->writeDouble(m_firstSegmentAngle);
    (void)filer->writeDouble(m_secondSegmentAngle);
    (void)filer->writeInt16(m_leaderType);
    (void)m_leaderColor.dwgOut(filer);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_leaderLinetypeId));
    (void)filer->writeInt32(static_cast<int>(m_leaderLineWeight));
    (void)filer->writeBool(m_enableLanding);
    (void)filer->writeDouble(m_landingGap);
    (void)filer->writeBool(m_enableDogleg);
    (void)filer->writeDouble(m_doglegLength);
    (void)filer->writeString(m_description);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_arrowId));
    (void)filer->writeDouble(m_arrowSize);
    (void)filer->writeString(m_defaultContents);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_textStyleId));
    (void)filer->writeInt16(m_textAttachment[0]);
    (void)filer->writeInt16(m_textAttachment[1]);
    (void)filer->writeInt16(m_textAngleType);
    (void)filer->writeInt16(m_textAlignment);
    (void)m_textColor.dwgOut(filer);
    (void)filer->writeDouble(m_textHeight);
    (void)filer->writeBool(m_enableFrameText);
    (void)filer->writeBool(m_textAlwaysLeft);
    (void)filer->writeDouble(m_alignSpace);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_blockId));
    (void)m_blockColor.dwgOut(filer);
    (void)filer->writeDouble(m_blockScale.sx);
    (void)filer->writeDouble(m_blockScale.sy);
    (void)filer->writeDouble(m_blockScale.sz);
    (void)filer->writeBool(m_enableBlockScale);
    (void)filer->writeDouble(m_blockRotation);
    (void)filer->writeBool(m_enableBlockRotation);
    (void)filer->writeInt16(m_blockConnection);
    (void)filer->writeDouble(m_scale);
    (void)filer->writeBool(m_annotative);
    (void)filer->writeBool(m_propChanged);
    (void)filer->writeDouble(m_breakSize);
    if (version >= kMLeaderStyleVersioned) {
        (void)filer->writeInt16(m_attachmentDirection);
        (void)filer->writeInt16(m_textAttachment[2]);
        (void)filer->writeInt16(m_textAttachment[3]);
    }
    if (version >= kMLeaderStyleExtendLeader)
        (void)filer->writeBool(m_extendLeaderToText);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    const MLeaderStyleFilerVersion version = mleaderStyleFilerVersion(filer);
    short word = 0;
    if (version.version >= kMLeaderStyleVersioned) {
        (void)filer->readInt16(&word);
        if ((es = filer->filerStatus()) != Tavo::eOk)
            return es;
        if (word != m_Version)
            return Tavo::eMakeMeProxy;
    }
    // Before 2010 the text angle and left alignment are there only when the writer marked them;
    // the mark comes with the object's common data, read before these fields.
    bool marked = version.version >= kMLeaderStyleVersioned
                  || (version.version == 27 && version.release > 21);
    if (!marked) {
        resbuf *mark = xData(kMLeaderStyleVersionApp);
        marked = mark != nullptr;
        (void)ktutRelRb(mark);
    }
    int value = 0;
    bool flag = false;
    KtDbHardPointerId id;
    (void)filer->readInt16(&word);
    m_contentType = mleaderStyleEnum<KtDbMLeaderStyle::ContentType>(word);
    (void)filer->readInt16(&word);
    m_drawMLeaderOrder = mleaderStyleEnum<KtDbMLeaderStyle::DrawMLeaderOrderType>(word);
    (void)filer->readInt16(&word);
    m_drawLeaderOrder = mleaderStyleEnum<KtDbMLeaderStyle::DrawLeaderOrderType>(word);
    (void)filer->readInt32(&m_maxLeaderPoints);
    (void)filer->readDouble(&m_firstSegmentAngle);
    (void)filer->readDouble(&m_secondSegmentAngle);
    (void)filer->readInt16(&word);
    m_leaderType = mleaderStyleEnum<KtDbMLeaderStyle::LeaderType>(word);
    (void)m_leaderColor.dwgIn(filer);
    (void)filer->readHardPointerId(&id);
    m_leaderLinetypeId = id;
    (void)filer->readInt32(&value);
    m_leaderLineWeight = static_cast<KtDb::LineWeight>(value);
    (void)filer->readBool(&m_enableLanding);
    (void)filer->readDouble(&m_landingGap);
    (void)filer->readBool(&m_enableDogleg);
    (void)filer->readDouble(&m_doglegLength);
    (void)filer->readString(m_description);
    (void)filer->readHardPointerId(&id);
    m_arrowId = id;
    (void)filer->readDouble(&m_arrowSize);
    (void)filer->readString(m_defaultContents);
    (void)filer->readHardPointerId(&id);
    m_textStyleId = id;
    (void)filer->readInt16(&word);
    m_textAttachment[0] = mleaderStyleEnum<KtDbMLeaderStyle::TextAttachmentType>(word);
    (void)filer->readInt16(&word);
    m_textAttachment[1] = mleaderStyleEnum<KtDbMLeaderStyle::TextAttachmentType>(word);
    if (marked) {
        (void)filer->readInt16(&word);
        m_textAngleType = mleaderStyleEnum<KtDbMLeaderStyle::TextAngleType>(word);
    }
    (void)filer->readInt16(&word);
    m_textAlignment = mleaderStyleEnum<KtDbMLeaderStyle::TextAlignmentType>(word);
    (void)m_textColor.dwgIn(filer);
    (void)filer->readDouble(&m_textHeight);
    (void)filer->readBool(&m_enableFrameText);
    if (marked)
        (void)filer->readBool(&m_textAlwaysLeft);
    (void)filer->readDouble(&m_alignSpace);
    (void)filer->readHardPointerId(&id);
    m_blockId = id;
    (void)m_blockColor.dwgIn(filer);
    (void)filer->readDouble(&m_blockScale.sx);
    (void)filer->readDouble(&m_blockScale.sy);
    (void)filer->readDouble(&m_blockScale.sz);
    (void)filer->readBool(&m_enableBlockScale);
    (void)filer->readDouble(&m_blockRotation);
    (void)filer->readBool(&m_enableBlockRotation);
    (void)filer->readInt16(&word);
    m_blockConnection = mleaderStyleEnum<KtDbMLeaderStyle::BlockConnectionType>(word);
    (void)filer->readDouble(&m_scale);
    (void)filer->readBool(&m_annotative);
    (void)filer->readBool(&flag);
    m_propChanged = flag;
    (void)filer->readDouble(&m_breakSize);
    if (version.version >= kMLeaderStyleVersioned) {
        (void)filer->readInt16(&word);
        m_attachmentDirection = mleaderStyleEnum<KtDbMLeaderStyle::TextAttachmentDirection>(word);
        (void)filer->readInt16(&word);
        m_textAttachment[2] = mleaderStyleEnum<KtDbMLeaderStyle::TextAttachmentType>(word);
        (void)filer->readInt16(&word);
        m_textAttachment[3] = mleaderStyleEnum<KtDbMLeaderStyle::TextAttachmentType>(word);
    }
    if (version.version >= kMLeaderStyleExtendLeader)
        (void)filer->readBool(&m_extendLeaderToText);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbImpObject::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbImpObject::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::audit(KtDbAuditInfo *auditInfo)
{
    return KtDbImpObject::audit(auditInfo);
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::composeForLoad(KtDbObject *object, int fileType,
                                                      KtDb::KtDbDwgVersion version)
{
    return KtDbImpObject::composeForLoad(object, fileType, version);
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                        KtDbObject *&replaceObj,
                                                        KtDbObjectId &replaceId,
                                                        bool &exchangeXData)
{
    return KtDbImpObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::fixVersionXData(KtDbObject *)
{
    return Tavo::eNotImplementedYet;
}

void KtDbMLeaderStyleImp::setColorFromDxf(KtCmColor &color, std::int32_t value)
{
    (void)color.setColor(static_cast<unsigned int>(value));
}
