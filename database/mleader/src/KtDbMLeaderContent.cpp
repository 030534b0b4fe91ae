// The multileader's content: MText, block content and attribute values.

#include "KtDbMLeaderImp.h"

Tavo::ErrorStatus KtDbMLeaderImp::setContentType(KtDbMLeaderStyle::ContentType)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setTextStyleId(KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}

KtDbObjectId KtDbMLeaderImp::textStyleId() const
{
    return m_textStyleId;
}

Tavo::ErrorStatus KtDbMLeaderImp::setTextAttachmentType(KtDbMLeaderStyle::TextAttachmentType,
                                                        KtDbMLeaderStyle::LeaderDirectionType)
{
    return Tavo::eNotImplementedYet;
}

KtDbMLeaderStyle::TextAttachmentType
KtDbMLeaderImp::textAttachmentType(KtDbMLeaderStyle::LeaderDirectionType) const
{
    return KtDbMLeaderStyle::kAttachTopOfTopLine;
}

Tavo::ErrorStatus KtDbMLeaderImp::setTextAttachmentType(KtDbMLeaderStyle::TextAttachmentType)
{
    return Tavo::eNotImplementedYet;
}

KtDbMLeaderStyle::TextAttachmentType KtDbMLeaderImp::textAttachmentType() const
{
    return KtDbMLeaderStyle::kAttachTopOfTopLine;
}

Tavo::ErrorStatus KtDbMLeaderImp::setTextAngleType(KtDbMLeaderStyle::TextAngleType)
{
    return Tavo::eNotImplementedYet;
}

KtDbMLeaderStyle::TextAngleType KtDbMLeaderImp::textAngleType() const
{
    return m_textAngleType;
}

Tavo::ErrorStatus KtDbMLeaderImp::setTextAlignmentType(KtDbMLeaderStyle::TextAlignmentType)
{
    return Tavo::eNotImplementedYet;
}

KtDbMLeaderStyle::TextAlignmentType KtDbMLeaderImp::textAlignmentType() const
{
    return m_textAlignmentType;
}

Tavo::ErrorStatus KtDbMLeaderImp::setTextColor(const KtCmColor &)
{
    return Tavo::eNotImplementedYet;
}

KtCmColor KtDbMLeaderImp::textColor() const
{
    return m_textColor;
}

Tavo::ErrorStatus KtDbMLeaderImp::setTextHeight(double)
{
    return Tavo::eNotImplementedYet;
}

double KtDbMLeaderImp::textHeight() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbMLeaderImp::setEnableFrameText(bool)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbMLeaderImp::enableFrameText() const
{
    return m_enableFrameText;
}

Tavo::ErrorStatus KtDbMLeaderImp::setMText(const KtDbMText *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setExtendLeaderToText(bool)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbMLeaderImp::extendLeaderToText() const
{
    return m_extendLeaderToText;
}

Tavo::ErrorStatus KtDbMLeaderImp::setBlockContentId(KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}

KtDbObjectId KtDbMLeaderImp::blockContentId() const
{
    return m_blockContentId;
}

Tavo::ErrorStatus KtDbMLeaderImp::setBlockColor(const KtCmColor &)
{
    return Tavo::eNotImplementedYet;
}

KtCmColor KtDbMLeaderImp::blockColor() const
{
    return m_blockColor;
}

Tavo::ErrorStatus KtDbMLeaderImp::setBlockScale(const KtGeScale3d &)
{
    return Tavo::eNotImplementedYet;
}

KtGeScale3d KtDbMLeaderImp::blockScale() const
{
    return m_blockScale;
}

Tavo::ErrorStatus KtDbMLeaderImp::setBlockRotation(double)
{
    return Tavo::eNotImplementedYet;
}

double KtDbMLeaderImp::blockRotation() const
{
    return m_blockRotation;
}

Tavo::ErrorStatus KtDbMLeaderImp::setBlockConnectionType(KtDbMLeaderStyle::BlockConnectionType)
{
    return Tavo::eNotImplementedYet;
}

KtDbMLeaderStyle::BlockConnectionType KtDbMLeaderImp::blockConnectionType() const
{
    return m_blockConnectionType;
}

Tavo::ErrorStatus KtDbMLeaderImp::getBlockAttributeValue(KtDbObjectId, KtDbAttribute *&) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getBlockAttributeValue(KtDbObjectId, wchar_t *&) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setBlockAttributeValue(KtDbObjectId, const KtDbAttribute *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setBlockAttributeValue(KtDbObjectId, const wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setObjectContextTextAngleType(KtDbObjectContextData *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus
KtDbMLeaderImp::setObjectContextTextAlignmentType(KtDbObjectContextData *,
                                                  KtDbMLeaderStyle::TextAlignmentType)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setObjectContextTextHeight(double, KtDbObjectContextData *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus
KtDbMLeaderImp::setObjectContextBlockConnectionType(KtDbObjectContextData *,
                                                    KtDbMLeaderStyle::BlockConnectionType)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setObjectContextTextDir(KtDbObjectContextData *,
                                                          const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

double KtDbMLeaderImp::calcTextHeightWithAdjustFactor(const KtDbObjectContextData *) const
{
    return 0.0;
}

bool KtDbMLeaderImp::checkBlockContentSuccess(KtDbObjectId) const
{
    return false;
}

const wchar_t *KtDbMLeaderImp::getMTextContentPrefixString(short)
{
    return L"";
}

const wchar_t *KtDbMLeaderImp::getContentsWithoutPrefix(const wchar_t *text, short &index)
{
    index = 0;
    return text;
}

ML_Label *KtDbMLeaderImp::blockLabelOf(KtDbObjectId) const
{
    return nullptr;
}
