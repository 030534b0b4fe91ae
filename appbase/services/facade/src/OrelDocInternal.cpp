// The document service of the internal interface layer.

#include "OrelDocInternal.h"

#include "KtApImpDocument.h"
#include "KtDbDwgVersion.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoPickfirstProc.h"
#include "TavoRtCodes.h"
#include "TavoUndoController.h"

#include "CTavoDwgDoc.h"
#include "CUCSHistoryManager.h"
#include "UdEdSelectionSet.h"

namespace {

/// A DWG generation and the save format that writes it; the same pairs as the save road.
struct OrelVersionFormat
{
    int version;
    KtAp::SaveFormat format;
};

const OrelVersionFormat kOrelVersionFormats[] = {
        {KtDb::kDwgAC1027, KtAp::k2013Dwg}, {KtDb::kDwgAC1024, KtAp::k2010Dwg},
        {KtDb::kDwgAC1021, KtAp::k2007Dwg}, {KtDb::kDwgAC1018, KtAp::k2004Dwg},
        {KtDb::kDwgAC1015, KtAp::k2000Dwg}, {KtDb::kDwgAC1014, KtAp::kR14Dwg},
};

/// The generation a save format writes, DXF and template formats included; 0 for none.
int orelVersionOfFormat(int format)
{
    if (format == KtAp::kR12Dxf)
        return KtDb::kDwgAC1009;
    if (format == KtAp::kR14Dwg)
        return KtDb::kDwgAC1014;
    if (format == KtAp::k2000Dwg || format == KtAp::k2000Dxf)
        return KtDb::kDwgAC1015;
    // Each generation from 2004 owns the four format numbers from its DWG format on.
    if (format >= KtAp::k2004Dwg && format <= KtAp::k2004Dwg + 3)
        return KtDb::kDwgAC1018;
    if (format >= KtAp::k2007Dwg && format <= KtAp::k2007Dwg + 3)
        return KtDb::kDwgAC1021;
    if (format >= KtAp::k2010Dwg && format <= KtAp::k2010Dwg + 3)
        return KtDb::kDwgAC1024;
    if (format >= KtAp::k2013Dwg && format <= KtAp::k2013DwgVariant)
        return KtDb::kDwgAC1027;
    return 0;
}

CTavoDwgDoc *orelActiveShellDoc()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    return app ? app->ActiveTavoDocument() : nullptr;
}

KtApImpDocument *orelCurrentImpDocument()
{
    return KtApImpDocument::cast(GetTavoAppCtxActiveKtApDocument());
}

} // namespace

IOrelDocInternal::~IOrelDocInternal() = default;

OrelDocInternal::OrelDocInternal() : m_pUCSHistoryManager(new CUCSHistoryManager()) {}

OrelDocInternal::~OrelDocInternal()
{
    delete m_pUCSHistoryManager;
}

UdEdSelectionSet *OrelDocInternal::getPrevSSet()
{
    TavoSelectSet *active = GetActiveSelectionSetNoConst();
    return active ? UdEdSelectionSet::createObject(database(), active) : nullptr;
}

UdEdSelectionSet *OrelDocInternal::getPickFirstSSet()
{
    TavoPickfirstProc *process = tavoGetPickfirstProc();
    return process ? UdEdSelectionSet::createObject(database(), process->getPickfirst()) : nullptr;
}

KtDbDatabase *OrelDocInternal::database() const
{
    CTavoDwgDoc *shellDoc = orelActiveShellDoc();
    return shellDoc ? shellDoc->GetDatabase() : nullptr;
}

KtDbObjectId OrelDocInternal::getLastDimension() const
{
    CTavoDwgDoc *shellDoc = orelActiveShellDoc();
    // The shell keeps the id as the stub's address.
    return shellDoc ? KtDbObjectId(static_cast<KtDbStub *>(shellDoc->getLastDimension()))
                    : KtDbObjectId();
}

void OrelDocInternal::setLastDimension(const KtDbObjectId &id)
{
    if (CTavoDwgDoc *shellDoc = orelActiveShellDoc())
        shellDoc->setLastDimension(static_cast<KtDbStub *>(id));
}

KtDbObjectId OrelDocInternal::getLastAttributeDefinition() const
{
    return m_lastAttributeDefinition;
}

void OrelDocInternal::setLastAttributeDefinition(const KtDbObjectId &id)
{
    m_lastAttributeDefinition = id;
}

CUCSHistoryManager *OrelDocInternal::getUCSHistoryManager() const
{
    return m_pUCSHistoryManager;
}

bool OrelDocInternal::saveForZoomPrevious()
{
    return false;
}

bool OrelDocInternal::saveForZoomPrevious(const KtDbObjectId &)
{
    return false;
}

int OrelDocInternal::getDBModified() const
{
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    return data ? data->_dbmod : 0;
}

int OrelDocInternal::setDBModified(int bits)
{
    TavoUndoController *controller = curDocUndoController();
    if (!controller)
        return RTERROR;
    controller->setDocModifiedTypeBit(static_cast<short>(bits & 0xFFFF));
    return RTNORM;
}

int OrelDocInternal::GetFileType() const
{
    CTavoDwgDoc *shellDoc = orelActiveShellDoc();
    return shellDoc ? shellDoc->GetDocumentFileType() : 1;
}

void OrelDocInternal::SetFileType(int type)
{
    if (CTavoDwgDoc *shellDoc = orelActiveShellDoc())
        shellDoc->SetDocumentFileType(type);
}

int OrelDocInternal::setVersionForSave(int dwgVersion)
{
    KtApImpDocument *doc = orelCurrentImpDocument();
    if (!doc)
        return RTERROR;
    for (const OrelVersionFormat &row : kOrelVersionFormats) {
        if (row.version == dwgVersion) {
            doc->setFormatForSave(row.format);
            return RTNORM;
        }
    }
    return RTERROR;
}

int OrelDocInternal::versionForSave() const
{
    KtApImpDocument *doc = orelCurrentImpDocument();
    const int version = doc ? orelVersionOfFormat(doc->formatForSave()) : 0;
    return version != 0 ? version : int(KtDb::kDwgAC1027);
}
