#include "KtPlPlotConfigImp.h"

#include "KtGeBoundBlock2d.h"
#include "KtGePoint2d.h"
#include "PvPlotConfigData.h"
#include "PvPlotConfigParser.h"
#include "PvPlotConfigText.h"

KtPlPlotConfigImp::KtPlPlotConfigImp(KtPlObject *owner, const PvPlotConfigData *record)
    : KtPlObjectImp(owner), m_pRecord(record ? new PvPlotConfigData(*record) : nullptr)
{
    deriveFileSettings();
}

KtPlPlotConfigImp::~KtPlPlotConfigImp()
{
    delete m_pRecord;
}

void KtPlPlotConfigImp::deriveFileSettings()
{
    m_plotToFileCapability = 0;
    m_defaultExtension = L"plt";
    if (!m_pRecord)
        return;
    const PvPlotConfigData &record = *m_pRecord;
    if (!pvPlotSameNoCase(record.plotConfig, L"None"))
        m_plotToFileCapability =
                (record.printerType == 2 || pvPlotSameNoCase(record.portName, L"FILE:")) ? 2 : 1;
    if (pvPlotSameNoCase(record.plotConfig, L"MORVA Virtual Eps Plotter 1.0"))
        m_defaultExtension = L"eps";
    if (record.printerType == 2) {
        m_defaultExtension = record.plotDevice;
        m_defaultExtension.MakeLower();
    }
}

Tavo::ErrorStatus KtPlPlotConfigImp::copyFrom(const KtPlPlotConfigImp *other)
{
    if (!other)
        return Tavo::eInvalidInput;
    if (other->m_pRecord) {
        if (m_pRecord)
            *m_pRecord = *other->m_pRecord;
        else
            m_pRecord = new PvPlotConfigData(*other->m_pRecord);
    }
    m_plotToFileCapability = other->m_plotToFileCapability;
    m_defaultExtension = other->m_defaultExtension;
    return Tavo::eOk;
}

void KtPlPlotConfigImp::getDescriptionFields(const wchar_t *&description, const wchar_t *&text2,
                                             const wchar_t *&text3, const wchar_t *&port,
                                             const wchar_t *&text5, const wchar_t *&text6) const
{
    if (!m_pRecord)
        return;
    description = m_pRecord->deviceDescription;
    text2 = m_pRecord->descriptionText2;
    text3 = m_pRecord->descriptionText3;
    port = m_pRecord->portName;
    text5 = m_pRecord->descriptionText5;
    text6 = m_pRecord->descriptionText6;
}

const wchar_t *KtPlPlotConfigImp::deviceName() const
{
    return m_pRecord ? m_pRecord->plotConfig.c_str() : nullptr;
}

const wchar_t *KtPlPlotConfigImp::fullPath() const
{
    if (!m_pRecord)
        return nullptr;
    m_fullPath = m_pRecord->deviceFolder;
    m_fullPath += m_pRecord->plotDevice;
    return m_fullPath;
}

int KtPlPlotConfigImp::maxDeviceDPI() const
{
    return m_pRecord ? m_pRecord->maxDeviceDPI : 0;
}

int KtPlPlotConfigImp::deviceType() const
{
    if (!m_pRecord)
        return -1;
    if (m_pRecord->printerType == 1)
        return 0;
    return pvPlotIsPc5Name(m_pRecord->plotConfig) ? 1 : -1;
}

void KtPlPlotConfigImp::getCanonicalMediaNameList(KtArray<const wchar_t *> &names) const
{
    if (!m_pRecord)
        return;
    const PvVector<CPaperInfo> &papers = m_pRecord->papers; // const: the list stays unshared
    for (const CPaperInfo &paper : papers)
        names.append(paper.name.c_str());
}

void KtPlPlotConfigImp::getLocalMediaName(const wchar_t *canonicalName,
                                          const wchar_t *&localName) const
{
    if (!m_pRecord)
        return;
    const PvVector<CPaperInfo> &papers = m_pRecord->papers;
    for (const CPaperInfo &paper : papers)
        if (pvPlotSameNoCase(paper.name, canonicalName))
            localName = paper.localName.c_str();
}

void KtPlPlotConfigImp::getMediaBounds(const wchar_t *canonicalName, KtGePoint2d &paperSize,
                                       KtGeBoundBlock2d &printableArea) const
{
    if (!m_pRecord)
        return;
    const PvVector<CPaperInfo> &papers = m_pRecord->papers;
    for (const CPaperInfo &paper : papers) {
        if (!pvPlotSameNoCase(paper.name, canonicalName))
            continue;
        paperSize.set(paper.sizeX, paper.sizeY);
        printableArea.set(KtGePoint2d(paper.llx, paper.lly), KtGePoint2d(paper.urx, paper.ury));
    }
}

void KtPlPlotConfigImp::refreshMediaNameList()
{
    if (!m_pRecord)
        return;
    PvPlotConfigParser parser(m_pRecord);
    (void)parser.readPapersInfo(m_pRecord);
}

bool KtPlPlotConfigImp::isPlotToFile() const
{
    return m_pRecord && m_pRecord->plotToFile != 0;
}

Tavo::ErrorStatus KtPlPlotConfigImp::setPlotToFile(bool on)
{
    if (m_pRecord)
        m_pRecord->plotToFile = on ? 1 : 0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtPlPlotConfigImp::getDefaultFileExtension(const wchar_t *&extension) const
{
    extension = m_defaultExtension;
    return Tavo::eOk;
}

int KtPlPlotConfigImp::plotToFileCapability() const
{
    return m_plotToFileCapability;
}

bool KtPlPlotConfigImp::saveToPC3(const wchar_t *path)
{
    // The parser writes no device file; a context's parser would answer the same.
    if (!m_pRecord)
        return false;
    PvPlotConfigParser parser(m_pRecord);
    return parser.writePc5File(path, m_pRecord);
}

PvPlotConfigData *KtPlPlotConfigImp::plotConfig() const
{
    return m_pRecord;
}
