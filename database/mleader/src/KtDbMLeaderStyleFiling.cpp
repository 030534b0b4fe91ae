// The multileader style's DWG record. The style keeps its description, text style, leader
// linetype, text attachments, break size and dogleg length; the other fields of the record are
// written with the values of a new style and read past.

#include "KtCmColor.h"
#include "KtDbDwgFiler.h"
#include "KtDbMLeaderStyle.h"
#include "TavoResBuf.h"

namespace {

constexpr int kMLeaderStyleClassVersion = 2;
constexpr int kMLeaderStyleVersioned = 28;    // the record starts with its class version
constexpr int kMLeaderStyleExtendLeader = 30; // the record ends with the extend-leader flag

struct MLeaderStyleVersion
{
    int version = 0;
    int release = 0;
};

MLeaderStyleVersion mleaderStyleVersion(const KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return {static_cast<int>(version), static_cast<int>(release)};
}

KtCmColor mleaderStyleByBlock()
{
    KtCmColor color;
    (void)color.setColorMethod(KtCmEntityColor::kByBlock);
    return color;
}

} // namespace

Tavo::ErrorStatus KtDbMLeaderStyle::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = mleaderStyleVersion(filer).version;
    const KtCmColor byBlock = mleaderStyleByBlock();
    if (version >= kMLeaderStyleVersioned)
        (void)filer->writeInt16(kMLeaderStyleClassVersion);
    (void)filer->writeInt16(2); // content: multiline text
    (void)filer->writeInt16(1);
    (void)filer->writeInt16(0);
    (void)filer->writeInt32(2); // leader segment points
    (void)filer->writeDouble(0.0);
    (void)filer->writeDouble(0.0);
    (void)filer->writeInt16(1); // straight leader lines
    (void)byBlock.dwgOut(filer);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_leaderLineType));
    (void)filer->writeInt32(-2); // lineweight by block
    (void)filer->writeBool(true);
    (void)filer->writeDouble(0.4);
    (void)filer->writeBool(true);
    (void)filer->writeDouble(m_doglegLength);
    (void)filer->writeString(m_description);
    (void)filer->writeHardPointerId(KtDbHardPointerId());
    (void)filer->writeDouble(0.18);
    (void)filer->writeString(KtString());
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_textStyleId));
    (void)filer->writeInt16(static_cast<short>(m_textAttachment[0]));
    (void)filer->writeInt16(static_cast<short>(m_textAttachment[1]));
    (void)filer->writeInt16(1); // text angle type
    (void)filer->writeInt16(0);
    (void)byBlock.dwgOut(filer);
    (void)filer->writeDouble(0.2);
    (void)filer->writeBool(false);
    (void)filer->writeBool(false); // text always left-aligned
    (void)filer->writeDouble(5.0);
    (void)filer->writeHardPointerId(KtDbHardPointerId());
    (void)byBlock.dwgOut(filer);
    for (int i = 0; i < 3; ++i)
        (void)filer->writeDouble(1.0);
    (void)filer->writeBool(true);
    (void)filer->writeDouble(0.0);
    (void)filer->writeBool(true);
    (void)filer->writeInt16(0);
    (void)filer->writeDouble(1.0);
    (void)filer->writeBool(false);
    (void)filer->writeBool(false);
    (void)filer->writeDouble(m_breakSize);
    if (version >= kMLeaderStyleVersioned) {
        (void)filer->writeInt16(0);
        (void)filer->writeInt16(static_cast<short>(m_textAttachment[2]));
        (void)filer->writeInt16(static_cast<short>(m_textAttachment[3]));
    }
    if (version >= kMLeaderStyleExtendLeader)
        (void)filer->writeBool(false);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbMLeaderStyle::dwgInFields(KtDbDwgFiler *filer)
{
    assertWriteEnabled();
    Tavo::ErrorStatus es = KtDbObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    const MLeaderStyleVersion version = mleaderStyleVersion(filer);
    short word = 0;
    int value = 0;
    double real = 0.0;
    bool flag = false;
    KtCmColor color;
    if (version.version >= kMLeaderStyleVersioned) {
        (void)filer->readInt16(&word);
        if ((es = filer->filerStatus()) != Tavo::eOk)
            return es;
        if (word != kMLeaderStyleClassVersion)
            return Tavo::eMakeMeProxy;
    }
    // Files before 2010 carry the text angle and left alignment only when a writer marked them.
    bool marked = version.version >= kMLeaderStyleVersioned
                  || (version.version == 27 && version.release > 21);
    if (!marked) {
        resbuf *mark = xData(L"ACAD_MLEADERVER");
        marked = mark != nullptr;
        (void)ktutRelRb(mark);
    }
    KtDbHardPointerId linetype;
    KtDbHardPointerId textStyle;
    KtDbHardPointerId block;
    KtString description;
    KtString contents;
    int attachment[4] = {m_textAttachment[0], m_textAttachment[1], m_textAttachment[2],
                         m_textAttachment[3]};
    double dogleg = 0.0;
    double breakSize = 0.0;
    for (int i = 0; i < 3; ++i)
        (void)filer->readInt16(&word);
    (void)filer->readInt32(&value);
    (void)filer->readDouble(&real);
    (void)filer->readDouble(&real);
    (void)filer->readInt16(&word);
    (void)color.dwgIn(filer);
    (void)filer->readHardPointerId(&linetype);
    (void)filer->readInt32(&value);
    (void)filer->readBool(&flag);
    (void)filer->readDouble(&real);
    (void)filer->readBool(&flag);
    (void)filer->readDouble(&dogleg);
    (void)filer->readString(description);
    (void)filer->readHardPointerId(&block);
    (void)filer->readDouble(&real);
    (void)filer->readString(contents);
    (void)filer->readHardPointerId(&textStyle);
    (void)filer->readInt16(&word);
    attachment[0] = word;
    (void)filer->readInt16(&word);
    attachment[1] = word;
    if (marked)
        (void)filer->readInt16(&word);
    (void)filer->readInt16(&word);
    (void)color.dwgIn(filer);
    (void)filer->readDouble(&real);
    (void)filer->readBool(&flag);
    if (marked)
        (void)filer->readBool(&flag);
    (void)filer->readDouble(&real);
    (void)filer->readHardPointerId(&block);
    (void)color.dwgIn(filer);
    for (int i = 0; i < 3; ++i)
        (void)filer->readDouble(&real);
    (void)filer->readBool(&flag);
    (void)filer->readDouble(&real);
    (void)filer->readBool(&flag);
    (void)filer->readInt16(&word);
    (void)filer->readDouble(&real);
    (void)filer->readBool(&flag);
    (void)filer->readBool(&flag);
    (void)filer->readDouble(&breakSize);
    if (version.version >= kMLeaderStyleVersioned) {
        (void)filer->readInt16(&word);
        (void)filer->readInt16(&word);
        attachment[2] = word;
        (void)filer->readInt16(&word);
        attachment[3] = word;
    }
    if (version.version >= kMLeaderStyleExtendLeader)
        (void)filer->readBool(&flag);
    if ((es = filer->filerStatus()) != Tavo::eOk)
        return es;
    m_description = description;
    m_leaderLineType = linetype;
    m_textStyleId = textStyle;
    for (int i = 0; i < 4; ++i)
        m_textAttachment[i] = attachment[i];
    m_doglegLength = dogleg;
    m_breakSize = breakSize;
    return Tavo::eOk;
}
