// The application's internal services: short answers and forwards to the subsystems that own
// them, the polyline segment entity, the space switch and the palette helpers.
#include "TavoImpInternalServices.h"

#include "KtApDocImpManager.h"
#include "KtApDocument.h"
#include "KtCmEntityColor.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbArc.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbGlobals.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayout.h"
#include "KtDbLayoutManager.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbObjectIterator.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtDwgFileHandle.h"
#include "KtEdFlatFunctions.h"
#include "KtEditorImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGsView.h"
#include "KtRxDynLoadModuleProxy.h"
#include "KtRxModuleGlobal.h"
#include "PvAfxResource.h"
#include "PvCrtShims.h"
#include "PvHeap.h"
#include "PvKernel32.h"
#include "PvPlotUtils.h"
#include "PvSysvarAccess.h"
#include "PvSysvarStatics.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoCommandGlobal.h"
#include "TavoDisplayState.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoFindPathNameUtil.h"
#include "TavoGlobalVars.h"
#include "TavoGraphics.h"
#include "TavoHostText.h"
#include "TavoLayoutUtil.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSaveDrawing.h"
#include "TavoSnapshot.h"
#include "TavoUndoController.h"
#include "TavoXrefPathUtil.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <vector>

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"
#include "MorvaProduct.h"
#include "QPvMessageCenter.h"

namespace {

constexpr double kHostBulgeTolerance = 1e-6;
// The characters pvedfindFile may write, the terminating zero included.
constexpr std::size_t kHostFoundPathCapacity = 1024;
constexpr double kHostTwoPi = 6.283185307179586476925286766559;

// An angle brought into [0, 2pi) by removing whole turns.
double hostNormalisedAngle(double angle)
{
    angle = std::fmod(angle, kHostTwoPi);
    if (angle < 0.0)
        angle += kHostTwoPi;
    return angle;
}

// The product whose release numbers the services answer.
const MorvaProduct &hostProduct()
{
    static const MorvaProduct product;
    return product;
}

// What the services read of the active view of the active graphics.
struct HostViewState
{
    int viewingSpace = 0;
    double fieldHeight = 0.0;
    KtDbObjectId viewportId;
};

// The state of the active view; false without active graphics or view.
bool hostActiveView(HostViewState &state)
{
    TavoGraphics *graphics = GetActiveGraphics();
    KtGsView *active = graphics ? graphics->activeGsView() : nullptr;
    if (!active)
        return false;
    const auto *view = active;
    state.viewingSpace = view->viewingSpace();
    state.fieldHeight = view->fieldHeight();
    state.viewportId = view->getDbViewportObjectId();
    return true;
}

// The position of the vertex vertexId when it is of the kind that is asks for.
template <typename Vertex>
bool hostVertexPosition(const KtDbObjectId &vertexId, KtGePoint3d &position)
{
    Vertex *vertex = nullptr;
    if (ktdbOpenObjectAs(vertexId, vertex, KtDb::kForRead) != Tavo::eOk || !vertex)
        return false;
    position = vertex->position();
    (void)vertex->close();
    return true;
}

// The id of the vertex that follows vertexId in its polyline (the first after the last), or a
// null id when there is none.
template <typename Polyline>
KtDbObjectId hostFollowingVertex(const KtDbObjectId &ownerId, const KtDbObjectId &vertexId)
{
    Polyline *polyline = nullptr;
    if (ktdbOpenObjectAs(ownerId, polyline, KtDb::kForRead) != Tavo::eOk || !polyline)
        return KtDbObjectId();
    KtDbObjectIterator *vertices = polyline->vertexIterator();
    (void)polyline->close();
    if (!vertices)
        return KtDbObjectId();
    KtDbObjectId following;
    if (vertices->setPosition(vertexId) == Tavo::eOk) {
        vertices->step();
        if (vertices->done())
            vertices->start();
        if (!vertices->done())
            following = vertices->objectId();
    }
    delete vertices;
    return following == vertexId ? KtDbObjectId() : following;
}

} // namespace

// ---- Crash recorder ----

TavoCrashRecorder::~TavoCrashRecorder() = default;

void TavoCrashRecorder::recordEvent(const wchar_t *, Tavo::ErrorStatus, const char *, int) {}

ITavoCrashRecorder *pvCrashRecorder()
{
    static TavoCrashRecorder *recorder = new TavoCrashRecorder;
    return recorder;
}

// ---- The services ----

MorvaMainAppServices::~MorvaMainAppServices() = default;

TavoImpInternalServices::TavoImpInternalServices() = default;

TavoImpInternalServices::~TavoImpInternalServices() = default;

KtDbUndoController *TavoImpInternalServices::createDBUndoController(bool forDatabase,
                                                                    KtDbDatabase *db)
{
    KtApDocument *document = nullptr;
    if (!forDatabase) {
        KtApDocManager *manager = ktDocManagerPtr();
        document = manager ? manager->curDocument() : nullptr;
        db = document ? document->database() : nullptr;
        if (!db)
            return nullptr;
    }
    m_undoControllers.push_back(std::make_unique<TavoUndoController>(document, db));
    return m_undoControllers.back().get();
}

bool TavoImpInternalServices::handleNoMDIAwareAppLoad()
{
    return false;
}

void TavoImpInternalServices::allNoMDIAwareAppUnloaded() {}

KtRxDynLoadModuleProxy *TavoImpInternalServices::getCurrentLoadingModule()
{
    return m_pCurrentLoadingModule;
}

KtRxDynLoadModuleProxy *
TavoImpInternalServices::setCurrentLoadingModule(KtRxDynLoadModuleProxy *module)
{
    // The linker restores what it gets back once the module's message was handled.
    KtRxDynLoadModuleProxy *previous = m_pCurrentLoadingModule;
    m_pCurrentLoadingModule = module;
    return previous;
}

HINSTANCE TavoImpInternalServices::getDefaultResInstance()
{
    return AfxGetResourceHandle();
}

HPALETTE TavoImpInternalServices::createDCPalette(const COLORREF *colours, int count)
{
    if (!colours || count < 2)
        return nullptr;
    // A logical palette: version, entry count, then one red, green, blue, flags entry each.
    const std::size_t entries = static_cast<std::size_t>(count - 1);
    auto *logical = static_cast<unsigned char *>(_pvMalloc(4 + 4 * entries));
    if (!logical)
        return nullptr;
    logical[0] = 0x00;
    logical[1] = 0x03;
    logical[2] = static_cast<unsigned char>(entries & 0xFF);
    logical[3] = static_cast<unsigned char>((entries >> 8) & 0xFF);
    for (std::size_t i = 0; i < entries; ++i) {
        const COLORREF colour = colours[i + 1];
        unsigned char *entry = logical + 4 + 4 * i;
        entry[0] = static_cast<unsigned char>(colour & 0xFF);
        entry[1] = static_cast<unsigned char>((colour >> 8) & 0xFF);
        entry[2] = static_cast<unsigned char>((colour >> 16) & 0xFF);
        entry[3] = 0;
    }
    HPALETTE palette = CreatePalette(reinterpret_cast<const tagPALETTE *>(logical));
    _pvFree(logical);
    return palette;
}

void TavoImpInternalServices::deleteDCPalette(HPALETTE palette)
{
    if (palette)
        (void)DeleteObject(palette);
}

int TavoImpInternalServices::getNearestPaletteIndex(HPALETTE palette, COLORREF colour)
{
    if (!palette)
        return -1;
    return static_cast<int>(GetNearestPaletteIndex(palette, colour)) + 1;
}

bool TavoImpInternalServices::isCurrentModelSpace(int *code)
{
    HostViewState view;
    const int space = hostActiveView(view) ? view.viewingSpace : 0;
    const int answer = space == 0 ? 1 : space == 1 ? 2 : 0;
    if (code)
        *code = answer;
    return answer == 1;
}

// ---- External references and path names ----

bool TavoImpInternalServices::xrefFindFile(KtDbDatabase *db, const wchar_t *storedPath,
                                           const wchar_t *referencingPath, const wchar_t *,
                                           KtString &found)
{
    return tavoXrefFindFile(db, storedPath, referencingPath, found);
}

bool TavoImpInternalServices::getMappingXrefDwgFileHandle(HANDLE &mapped, HANDLE file)
{
    KtDwgFileHandle *out = nullptr;
    const bool ok = mappingXrefFile(out, static_cast<KtDwgFileHandle *>(file));
    mapped = out;
    return ok;
}

Tavo::ErrorStatus TavoImpInternalServices::getDrawingPath(wchar_t *&path)
{
    static const wchar_t kDefaultDrawing[] = L"drawing1.dwg";
    path = static_cast<wchar_t *>(std::malloc(sizeof kDefaultDrawing));
    if (!path)
        return Tavo::eOutOfMemory;
    std::wmemcpy(path, kDefaultDrawing, sizeof kDefaultDrawing / sizeof(wchar_t));
    return Tavo::eOk;
}

bool TavoImpInternalServices::hasOwnerPath(const wchar_t *text)
{
    return pvHasParentPath(text);
}

wchar_t *TavoImpInternalServices::ObtainName(const wchar_t *path)
{
    return pvGetPathString(path);
}

wchar_t *TavoImpInternalServices::ObtainNameFromBlockPath(const wchar_t *path)
{
    return pvGetBlockTableRecordName(path);
}

wchar_t *TavoImpInternalServices::ObtainDwgName(const wchar_t *path)
{
    return pvGetFileName(path);
}

bool TavoImpInternalServices::separatePathName(const wchar_t *path, KtString &folder,
                                               KtString &name, KtString &extension)
{
    return ::separatePathName(path, folder, name, extension);
}

namespace {

// A copy of the active document's name, or false without document or name.
bool hostActiveDocumentName(CKtUiPathname &name)
{
    ITavoAppInterface *app = GetTavoAppInterface();
    CTavoDwgDoc *active = app ? app->ActiveTavoDocument() : nullptr;
    const CKtUiPathname *documentName = active ? active->GetDocumentName() : nullptr;
    if (!documentName)
        return false;
    name.AssignCopy(*documentName);
    return true;
}

} // namespace

void TavoImpInternalServices::getDocumentFileName(KtString &name)
{
    name.setEmpty();
    CKtUiPathname path;
    if (!hostActiveDocumentName(path))
        return;
    path.RemoveExtensionIfMatch(L"dwg");
    CStdStr<wchar_t> last;
    path.GetBasename(last);
    name = last.c_str();
}

void TavoImpInternalServices::getCurrentDwgFileName(KtString &name)
{
    name.setEmpty();
    CKtUiPathname path;
    if (!hostActiveDocumentName(path))
        return;
    CStdStr<wchar_t> file;
    path.GetFilename(file);
    name = file.c_str();
}

const wchar_t *TavoImpInternalServices::getDocName()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    CTavoDwgDoc *active = app ? app->ActiveTavoDocument() : nullptr;
    if (!active)
        return nullptr;
    m_docName = active->GetDocumentNameStr();
    return m_docName.kwszPtr();
}

int TavoImpInternalServices::ktedGetSystemVar(const wchar_t *name, resbuf *value)
{
    return ktedGetVar(name, value) == RTNORMAL ? RTNORM : RTERROR;
}

bool TavoImpInternalServices::isDoingTransparentCmd()
{
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    return data && data->_transparentCommand;
}

void TavoImpInternalServices::SetAltUnitCurDoc(short units)
{
    if (TavoDocData *data = GetTavoAppCtxActiveDocData())
        data->_altUnit = units;
}

short TavoImpInternalServices::GetAltUnitCurDoc()
{
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    return data ? data->_altUnit : 0;
}

short TavoImpInternalServices::GetAltPrecisionCurDoc()
{
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    return data ? data->_altPrecision : 0;
}

void TavoImpInternalServices::SetAltPrecisionCurDoc(short precision)
{
    if (TavoDocData *data = GetTavoAppCtxActiveDocData())
        data->_altPrecision = precision;
}

void TavoImpInternalServices::fireSysvarChanged(const wchar_t *name, bool success)
{
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_sysVarChanged(name, success);
}

KtDbEntity *TavoImpInternalServices::pvGetSubEntFromPlineVertex(const KtDbObjectId &vertexId)
{
    // The vertex: its kind, its owner and what the segment starts from.
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, vertexId, KtDb::kForRead) != Tavo::eOk || !object)
        return nullptr;
    const KtDb2dVertex *vertex2d = KtDb2dVertex::cast(object);
    const KtDb3dPolylineVertex *vertex3d = vertex2d ? nullptr : KtDb3dPolylineVertex::cast(object);
    if (!vertex2d && !vertex3d) {
        (void)object->close();
        return nullptr;
    }
    const KtGePoint3d start = vertex2d ? vertex2d->position() : vertex3d->position();
    const double bulge = vertex2d ? vertex2d->bulge() : 0.0;
    const KtDbObjectId ownerId = object->ownerId();
    (void)object->close();

    // The owner: the plane of a 2D polyline.
    KtDbObject *owner = nullptr;
    if (ktdbOpenKtDbObject(owner, ownerId, KtDb::kForRead) != Tavo::eOk || !owner)
        return nullptr;
    KtGeVector3d normal = KtGeVector3d::kZAxis;
    double elevation = 0.0;
    if (const KtDb2dPolyline *polyline = KtDb2dPolyline::cast(owner)) {
        normal = polyline->normal();
        elevation = polyline->elevation();
    }
    (void)owner->close();

    // The following vertex, of the same kind.
    KtGePoint3d end;
    if (vertex2d) {
        const KtDbObjectId next = hostFollowingVertex<KtDb2dPolyline>(ownerId, vertexId);
        if (next.isNull() || !hostVertexPosition<KtDb2dVertex>(next, end))
            return nullptr;
        return createEntityFor2dVertex(start, end, bulge, elevation, normal);
    }
    const KtDbObjectId next = hostFollowingVertex<KtDb3dPolyline>(ownerId, vertexId);
    if (next.isNull() || !hostVertexPosition<KtDb3dPolylineVertex>(next, end))
        return nullptr;
    return createEntityFor3dPolylineVertex(start, end);
}

KtDbEntity *TavoImpInternalServices::createEntityFor3dPolylineVertex(const KtGePoint3d &start,
                                                                     const KtGePoint3d &end)
{
    auto *line = new KtDbLine(start, end);
    (void)line->setNormal(KtGeVector3d::kZAxis);
    return line;
}

KtDbEntity *TavoImpInternalServices::createEntityFor2dVertex(const KtGePoint3d &start,
                                                             const KtGePoint3d &end, double bulge,
                                                             double elevation,
                                                             const KtGeVector3d &normal)
{
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(normal);
    if (std::fabs(bulge) <= kHostBulgeTolerance) {
        KtGePoint3d from(start.x, start.y, elevation);
        KtGePoint3d to(end.x, end.y, elevation);
        from.transformBy(toWorld);
        to.transformBy(toWorld);
        auto *line = new KtDbLine(from, to);
        (void)line->setNormal(normal);
        return line;
    }
    const double k = (1.0 / bulge - bulge) / 2.0;
    const double cx = ((start.x + end.x) - k * (end.y - start.y)) / 2.0;
    const double cy = ((start.y + end.y) + k * (end.x - start.x)) / 2.0;
    const double radius = KtGePoint3d(cx, cy, 0.0).distanceTo(start);
    double startAngle = hostNormalisedAngle(std::atan2(start.y - cy, start.x - cx));
    double endAngle = hostNormalisedAngle(std::atan2(end.y - cy, end.x - cx));
    if (bulge < 0.0)
        std::swap(startAngle, endAngle);
    KtGePoint3d centre(cx, cy, elevation);
    centre.transformBy(toWorld);
    return new KtDbArc(centre, normal, radius, startAngle, endAngle);
}

const wchar_t *TavoImpInternalServices::getStdIndexedColor(int index, bool localised)
{
    static const wchar_t *const local[] = {L"ByLayer", L"ByBlock", L"Red",     L"Yellow", L"Green",
                                           L"Cyan",    L"Blue",    L"Magenta", L"White"};
    static const wchar_t *const global[] = {L"BYLAYER", L"BYBLOCK", L"RED",     L"YELLOW", L"GREEN",
                                            L"CYAN",    L"BLUE",    L"MAGENTA", L"WHITE"};
    if (index < 0 || index > 8)
        return nullptr;
    return localised ? local[index] : global[index];
}

KtApDocManager *TavoImpInternalServices::ktDocManagerPtr()
{
    return ::ktDocManagerPtr();
}

bool TavoImpInternalServices::wasPrintGenerated()
{
    return m_printGenerated;
}

bool TavoImpInternalServices::isUseFaceNewRat()
{
    return m_useFaceNewRatio;
}

COLORREF TavoImpInternalServices::getRGB(int colourIndex)
{
    if (colourIndex < 0 || colourIndex > 255)
        return 0;
    const unsigned int rgb = KtCmEntityColor::lookUpRGB(static_cast<unsigned char>(colourIndex));
    // 0x00RRGGBB to 0x00BBGGRR.
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

bool TavoImpInternalServices::isRecovering()
{
    return TavoCommandGlobal::getInstance()->isRecovering() != 0;
}

void TavoImpInternalServices::setIsRecovering(bool flag)
{
    TavoCommandGlobal::getInstance()->setIsRecovering(flag ? 1 : 0);
}

int TavoImpInternalServices::morvaReleaseMajorVer()
{
    return hostProduct().releaseMajorVer();
}

int TavoImpInternalServices::morvaReleaseMinorVer()
{
    return hostProduct().releaseMinorVer();
}

int TavoImpInternalServices::morvaBuildVer()
{
    return hostProduct().buildVer();
}

PvPlotConfigContext *TavoImpInternalServices::pvGetPlotConfigContext()
{
    const TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->plotConfigContext() : nullptr;
}

int TavoImpInternalServices::pvMessageBox(const wchar_t *text, unsigned int type)
{
    // The box offers OK, OK and cancel, yes, no and cancel, or yes and no; any other button set
    // shows OK. The icon and the default button are the caller's.
    unsigned int buttons = type & MB_TYPEMASK;
    if (buttons != MB_OK && buttons != MB_OKCANCEL && buttons != MB_YESNOCANCEL
        && buttons != MB_YESNO)
        buttons = MB_OK;
    const int answer =
            AfxMessageBox(text ? text : L"", buttons | (type & (MB_ICONMASK | MB_DEFMASK)));
    // Only a button of the box is answered; a box closed otherwise answers as its way out.
    switch (buttons) {
    case MB_OKCANCEL:
        return answer == IDOK ? IDOK : IDCANCEL;
    case MB_YESNOCANCEL:
        return answer == IDYES || answer == IDNO ? answer : IDCANCEL;
    case MB_YESNO:
        return answer == IDYES ? IDYES : IDNO;
    default:
        return IDOK;
    }
}

bool TavoImpInternalServices::pvChangeTilemodeTo(bool toModelSpace)
{
    const KtDbHeaderVar *header = tavoGetCurrentHeaderVar();
    KtDbGlobals *globals = s_pServices ? s_pServices->workingGlobals() : nullptr;
    if (!globals)
        globals = getDefaultGlobals();
    if (!header || !globals)
        return false;
    if (header->tilemode() == toModelSpace)
        return true;
    KtDbObjectId blockId =
            toModelSpace ? globals->modelSpaceBlockId() : globals->paperSpaceBlockId();
    // The globals name the spaces only while a drawing is being made; else the working
    // database's block table does.
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    KtDbDatabase *working = s_pServices ? s_pServices->workingDatabase() : nullptr;
    if (blockId.isNull() && symbols && working)
        blockId = toModelSpace ? symbols->blockModelSpaceId(working)
                               : symbols->blockPaperSpaceId(working);
    KtDbBlockTableRecord *block = nullptr;
    if (ktdbOpenObjectAs(blockId, block, KtDb::kForRead) != Tavo::eOk || !block)
        return false;
    const KtDbObjectId layoutId = block->getLayoutId();
    (void)block->close();
    if (!layoutId.isValid())
        return true;
    if (KtDbLayoutManager *manager = s_pServices ? s_pServices->layoutManager() : nullptr)
        (void)manager->setCurrentLayoutId(layoutId);
    return true;
}

void TavoImpInternalServices::pvSetIsDoingArcText(bool flag)
{
    m_doingArcText = flag;
}

bool TavoImpInternalServices::pvGetIsDoingArcText()
{
    return m_doingArcText;
}

double TavoImpInternalServices::pvGetViewHeight()
{
    HostViewState view;
    return hostActiveView(view) ? view.fieldHeight : 0.0;
}

int TavoImpInternalServices::pvGetSystemVar(const wchar_t *name, resbuf *value)
{
    return ktedGetSystemVar(name, value);
}

int TavoImpInternalServices::ktedGetEnvVar(const wchar_t *name, wchar_t *buffer, int length)
{
    return ktedGetEnvB(name, buffer, length);
}

Tavo::ErrorStatus TavoImpInternalServices::pvLoadLayoutViewports(KtDbDatabase *db,
                                                                 const KtDbObjectId &layoutId)
{
    if (!db)
        db = ktdbWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    KtDbLayout *layout = nullptr;
    Tavo::ErrorStatus es = ktdbOpenObjectAs(layoutId, layout, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    const KtDbObjectId blockId = layout->getBlockTableRecordId();
    (void)layout->close();
    // Model space never becomes the paper space.
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    if (blockId.isNull() || (symbols && blockId == symbols->blockModelSpaceId(db)))
        return Tavo::eInvalidInput;
    // The exchange works on the database alone; the host's manager adds nothing to it, so a
    // host without one exchanges through a manager of its own.
    KtDbLayoutManager *manager = s_pServices ? s_pServices->layoutManager() : nullptr;
    KtDbLayoutManagerBase local;
    es = (manager ? static_cast<KtDbLayoutManagerBase *>(manager) : &local)
                 ->exchangeLayout(db, blockId);
    if (es != Tavo::eOk)
        return es;
    TavoLayoutUtil::loadLayoutViewports(db, layoutId);
    return Tavo::eOk;
}

int TavoImpInternalServices::pvHighlightEntityAtVp(const KtDbObjectId &id, bool highlight,
                                                   bool flag)
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    if (!graphics || !graphics->activeTavoGsView())
        return 3;
    return graphics->highlightEntityAtVp(id, graphics->activeTavoGsView(), highlight, flag);
}

int TavoImpInternalServices::pvHighlightEntityInAllVp(const KtDbObjectId &id, bool highlight,
                                                      bool flag)
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    if (!graphics || !graphics->activeTavoGsView())
        return 3;
    return graphics->highlightEntityInAllVp(id, highlight, flag);
}

void TavoImpInternalServices::pvSetOPMState(short state)
{
    g_seOPMSTATE = state;
}

void TavoImpInternalServices::pvRegisterOPM(ITavoOPM *opm)
{
    m_pOPM = opm;
}

ITavoOPM *TavoImpInternalServices::pvGetOPM()
{
    return m_pOPM;
}

int TavoImpInternalServices::pvHatchUpdInfo(KtDbHatchUpdEvalInfo *)
{
    return 0;
}

void TavoImpInternalServices::setRecoverCmdFixed(bool fixed)
{
    TavoCommandGlobal::getInstance()->setRecoverCmdFixed(fixed ? 1 : 0);
}

bool TavoImpInternalServices::RecoverCmdFixed()
{
    return TavoCommandGlobal::getInstance()->recoverCmdFixed() != 0;
}

Tavo::ErrorStatus TavoImpInternalServices::pvApplyCurDwgLayerTableChanges()
{
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics)
        return static_cast<Tavo::ErrorStatus>(2);
    graphics->invalidate(4, true, true);
    graphics->drawCursor();
    return Tavo::eOk;
}

resbuf *TavoImpInternalServices::reservedResbuf()
{
    const TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    KtRxDynLoadModuleProxy *module = context ? context->rtExternalLispCmdModule() : nullptr;
    const RxHQSAppTableEntryType *data = module ? module->hqsAppData() : nullptr;
    return data ? data->arguments : nullptr;
}

KtEditorReactor *TavoImpInternalServices::getCurDimAssocReactor()
{
    return getDimAssocReactor();
}

KtGiWorldDraw *TavoImpInternalServices::pvGetEvaluateHatchWorldDraw(KtDbHatch *hatch)
{
    TavoGraphics *graphics = GetActiveGraphics();
    KtGsView *active = graphics ? graphics->activeGsView() : nullptr;
    if (!active)
        return nullptr;
    return active->hatchEvaluateWorldDraw(hatch);
}

ITavoCrashRecorder *TavoImpInternalServices::crashReporter()
{
    return pvCrashRecorder();
}

const wchar_t *TavoImpInternalServices::getWorkingProgramDirectory()
{
    // Callers read the text in place: it is replaced only when the folder changed.
    static CStdStr<wchar_t> folder;
    CStdStr<wchar_t> current;
    if (!g_CurrentDirPrefix.GetFullPath(current) || current.empty())
        return nullptr;
    if (current != folder)
        folder = current;
    return folder.c_str();
}

HWND TavoImpInternalServices::getMainFrameWnd()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    return app ? static_cast<HWND>(app->GetTavoMainFrame()) : nullptr;
}

int TavoImpInternalServices::pvedfindFile(const wchar_t *name, wchar_t *buffer)
{
    if (!name || !*name || !buffer)
        return RTERROR;
    CStdStr<wchar_t> found;
    if (!TavoFindPathNameUtil::FindExactFileName(name, &found))
        return RTERROR;
    return tavoHostCopyText(found.c_str(), buffer, kHostFoundPathCapacity) ? RTNORM : RTERROR;
}

int TavoImpInternalServices::setColorDialog(int &, bool, int)
{
    return 0;
}

int TavoImpInternalServices::pvdbSNValid(const wchar_t *, int)
{
    return -1;
}

int TavoImpInternalServices::setColorDialogTrueColor(KtCmColor &, bool, const KtCmColor &, int)
{
    return 0;
}

void TavoImpInternalServices::drawLineTypePattern(HDC, const KtDbObjectId &, const RECT &, bool) {}

void TavoImpInternalServices::pvSetWPFBar(PvWPFDialogBar *bar)
{
    m_pDialogBar = bar;
}

bool TavoImpInternalServices::pvIsUndoSnapshotOn()
{
    resbuf value{};
    if (!tavoGetRegVarValue(L"UNDOSNAPSHOT", &value))
        return false;
    bool on = false;
    if (value.restype == RTSHORT)
        on = value.resval.rint != 0;
    else if (value.restype == RTLONG)
        on = value.resval.rlong != 0;
    else if (value.restype == RTREAL)
        on = value.resval.rreal != 0.0;
    (void)ktutRelRbItemContent(value);
    return on;
}

HBITMAP TavoImpInternalServices::pvCreateUndoCommandSnapshot(int index, int width, int height)
{
    if (index == -1 || width <= 0 || height <= 0)
        return nullptr;
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    if (!context)
        return nullptr;
    TavoSnapshot *snapshot =
            context->snapshotManager()->getSnapshotAt(static_cast<std::uint32_t>(index));
    if (!snapshot)
        return nullptr;
    HBITMAP bitmap = snapshot->createHBmp(width, height, true);
    delete snapshot;
    return bitmap;
}

void TavoImpInternalServices::pvDestroyUndoCommandSnapshot(HBITMAP bitmap)
{
    if (bitmap)
        (void)DeleteObject(bitmap);
}

int TavoImpInternalServices::pvNumberofSavedUCS()
{
    return 0;
}

int TavoImpInternalServices::pvGetCircleSide()
{
    constexpr int kDefaultSides = 1000;
    const KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    HostViewState view;
    if (!db || !hostActiveView(view))
        return kDefaultSides;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, view.viewportId, KtDb::kForRead) != Tavo::eOk || !object)
        return kDefaultSides;
    // Model space shows a viewport table record, a layout a viewport entity.
    int sides = kDefaultSides;
    if (db->tilemode()) {
        if (const KtDbViewportTableRecord *record = KtDbViewportTableRecord::cast(object))
            sides = record->circleSides();
    } else if (const KtDbViewport *viewport = KtDbViewport::cast(object)) {
        sides = viewport->circleSides();
    }
    (void)object->close();
    return sides;
}

int TavoImpInternalServices::pvGetRegistryRootKey(KtString &)
{
    return 0;
}

HBITMAP TavoImpInternalServices::pvDrawLTypeBitmapFormRibbon(HDC, const KtDbObjectId &, int, int)
{
    return nullptr;
}

HBITMAP TavoImpInternalServices::pvDrawLWeightBitmapFormRibbon(HDC, int, int, int)
{
    return nullptr;
}

HBITMAP TavoImpInternalServices::pvDrawTextStyleBitmapFormRibbon(HDC, const KtDbObjectId &, int,
                                                                 int)
{
    return nullptr;
}

void TavoImpInternalServices::pvReleaseBitmap(HBITMAP) {}

bool TavoImpInternalServices::isMultiDocumentActivationEnabled()
{
    const TavoGlobalVars *globals = tavoGetGlobalVars();
    return globals && globals->multiDocumentActivation();
}

int TavoImpInternalServices::enableMultiDocumentActivation(bool enable)
{
    if (TavoGlobalVars *globals = tavoGetGlobalVars())
        globals->setMultiDocumentActivation(enable);
    return 1;
}

void TavoImpInternalServices::setDialogstatus(bool shown)
{
    ktedSetSessionVarDiaState(shown ? 1 : 0);
}

void TavoImpInternalServices::pvFloatingWindowsHook(HWND, bool) {}

bool TavoImpInternalServices::pvIsRibbonApp()
{
    return false;
}

bool TavoImpInternalServices::pvIsStartedByOLE()
{
    return false;
}

void TavoImpInternalServices::pvedCommandCancelled()
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (data && !data->_transparentCommand)
        (void)data->setStoredCommandName(nullptr);
}

void TavoImpInternalServices::updateRefeditToolbar() {}

// ---- Forwards to the subsystems that own the answers ----

namespace {

/// The names of records as a new RTSTR chain, newest first; null when there are none or memory
/// runs out (nothing is left allocated then).
resbuf *hostCommandNameChain(const std::vector<UndoCommandInfo> &records, int &count)
{
    resbuf *head = nullptr;
    resbuf **tail = &head;
    count = 0;
    for (const UndoCommandInfo &record : records) {
        const wchar_t *name = *record.localName ? record.localName : record.globalName;
        resbuf *item = ktutBuildList(RTSTR, name, 0);
        if (!item) {
            (void)ktutRelRb(head);
            count = 0;
            return nullptr;
        }
        *tail = item;
        tail = &item->rbnext;
        ++count;
    }
    return head;
}

/// ktedGetUndoRecentCmds or ktedGetRedoRecentCmds as the services' status and chain.
int hostCommandNames(bool (*recent)(std::vector<UndoCommandInfo> &, int), resbuf *&names,
                     int &count)
{
    names = nullptr;
    count = 0;
    std::vector<UndoCommandInfo> records;
    if (!recent(records, std::numeric_limits<int>::max()))
        return RTERROR;
    names = hostCommandNameChain(records, count);
    return names || records.empty() ? RTNORMAL : RTERROR;
}

} // namespace

KtDbUndoController *TavoImpInternalServices::getCurDocUndoController()
{
    return curDocUndoController();
}

bool TavoImpInternalServices::pvCurPanOrZoom()
{
    return tavoCurPanOrZoom();
}

void TavoImpInternalServices::readPrinterInfoToPlotSettings(const wchar_t *deviceName,
                                                            KtDbPlotSettings *settings)
{
    getPrinterInfoToPlotSettings(deviceName, settings);
}

HINSTANCE TavoImpInternalServices::getMorvaResourceInstance()
{
    return ktedGetTavoResourceInstance();
}

bool TavoImpInternalServices::isInputPending()
{
    return ktedIsInputPending();
}

HPALETTE TavoImpInternalServices::getTavoPaletteHandle()
{
    return nullptr;
}

int TavoImpInternalServices::setLineTypeDialog(const KtDbObjectId &linetypeId, bool flag,
                                               wchar_t *&name, KtDbObjectId &chosenId)
{
    KtString current;
    KtDbLinetypeTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(linetypeId, record, KtDb::kForRead) == Tavo::eOk && record) {
        (void)record->getName(current);
        (void)record->close();
    }
    // The dialog writes a symbol name: at most 255 characters.
    wchar_t chosen[256] = {};
    if (!ktedLinetypeDialog(current.kwszPtr(), flag, chosen) || !chosen[0])
        return RTERROR;
    chosen[255] = L'\0';
    KtDbDatabase *db = ktdbWorkingDatabase();
    KtDbLinetypeTable *table = nullptr;
    if (!db || db->getLinetypeTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return RTERROR;
    const Tavo::ErrorStatus es = table->getAt(chosen, chosenId);
    (void)table->close();
    if (es != Tavo::eOk)
        return RTERROR;
    const std::size_t length = std::wcslen(chosen) + 1;
    name = static_cast<wchar_t *>(std::malloc(length * sizeof(wchar_t)));
    if (!name)
        return RTERROR;
    std::wmemcpy(name, chosen, length);
    return RTNORMAL;
}

void TavoImpInternalServices::pvRegenEntitiesInLayers(const KtDbObjectId *layerIds, int count,
                                                      int flag)
{
    KtArray<KtDbObjectId> layers;
    for (int i = 0; layerIds && i < count; ++i)
        (void)layers.append(layerIds[i]);
    ktedRegenEntitiesInLayers(layers, flag != 0 ? 1 : 0);
}

int TavoImpInternalServices::pvGetUndoCommandNames(resbuf *&names, int &count)
{
    return hostCommandNames(ktedGetUndoRecentCmds, names, count);
}

int TavoImpInternalServices::pvGetRedoCommandNames(resbuf *&names, int &count)
{
    return hostCommandNames(ktedGetRedoRecentCmds, names, count);
}

bool TavoImpInternalServices::pvIsUndoAvailable()
{
    return ktedIsUndoAvailable();
}

bool TavoImpInternalServices::pvIsMultiRedoAvailable()
{
    return ktedIsMultiRedoAvailable();
}

bool TavoImpInternalServices::pvGetCommandStatus()
{
    const ITavoAppInterface *app = GetTavoAppInterface();
    return app && app->MorvaIsInQuiet();
}

int TavoImpInternalServices::pvGetCurrentView(KtDbViewTableRecord *view)
{
    return ktedGetCurrentView(view) == Tavo::eOk ? RTNORMAL : RTERROR;
}

void TavoImpInternalServices::pvSynchTavoDisplay()
{
    if (TavoGraphics *graphics = GetActiveGraphics())
        graphics->updateGraphics(nullptr);
}

// ---- The exported entry and the preview helpers ----

MorvaMainAppServices *morvaMainAppService()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    auto *host = app ? static_cast<KtDbHostApplicationServices *>(app->GetTavoHostAppService())
                     : nullptr;
    return host ? dynamic_cast<MorvaMainAppServices *>(host->tavoInternalServices()) : nullptr;
}

void getRedLinePoint(std::int32_t points[4][2], const RECT &rect,
                     const KtDbTextStyleTableRecord *style)
{
    const std::int32_t w = static_cast<std::int16_t>(rect.right);
    const std::int32_t h = static_cast<std::int16_t>(rect.bottom);
    if (style && style->isVertical()) {
        const std::int32_t t = h / 10;
        const std::int32_t ys[4] = {0, t - 1, h - (t - 1), h};
        for (int i = 0; i < 4; ++i) {
            points[i][0] = w / 2;
            points[i][1] = ys[i];
        }
        return;
    }
    const std::int32_t t = w / 10;
    const bool upsideDown = style && (style->flagBits() & 0x4) != 0;
    const std::int32_t y = upsideDown ? h / 3 : h - h / 3;
    const std::int32_t xs[4] = {0, t - 1, w - (t - 1), w};
    for (int i = 0; i < 4; ++i) {
        points[i][0] = xs[i];
        points[i][1] = y;
    }
}

HBITMAP CreateDIBmp(HDC, const RECT &)
{
    return nullptr;
}

void FillBkgColor(HDC, const RECT &) {}

Tavo::ErrorStatus TavoImpInternalServices::pvSaveAs(KtDbDatabase *db, const wchar_t *path,
                                                    int version, int maintenance,
                                                    const SecurityParams *securityParams)
{
    return morvaSaveAs(db, path, version, maintenance, securityParams);
}

resbuf *TavoImpInternalServices::ktdbEntGetX(const long long *entityName, const resbuf *apps)
{
    return ::ktdbEntGetX(entityName, apps);
}
