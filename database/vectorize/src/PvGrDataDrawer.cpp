// Replaying a graphics metafile on a world draw; the bounds picture of a drawable.
#include "PvGrDataDrawer.h"

#include "KtCmEntityColor.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbEntity.h"
#include "KtDbExtents.h"
#include "KtDbHandle.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTable.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtDbProxyEntity.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtGeContext.h"
#include "KtGiClipBoundary.h"
#include "KtGiContext.h"
#include "KtGiEdgeData.h"
#include "KtGiFaceData.h"
#include "KtGiMapper.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiTextStyle.h"
#include "KtGiVertexData.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtMTextLayout.h"
#include "KtRxClass.h"
#include "PvDwgStreamFiler.h"
#include "PvFlatMemBuf.h"

#include <memory>

using PvGrData::PvGrDataReader;

const wchar_t *const PvGrDataDrawer::kEndOfFile = L"eEndOfFile";
const wchar_t *const PvGrDataDrawer::kInvalidInput = L"eInvalidInput";
const wchar_t *const PvGrDataDrawer::kOutOfStreamBuffer = L"Out of stream buffer!";

namespace {

// The DWG stream filer of the lightweight-polyline records, shared by every player.
PvDwgStreamFiler &playerStreamFiler()
{
    static PvDwgStreamFiler *filer = new PvDwgStreamFiler();
    return *filer;
}

KtGiWorldGeometry &geometryOf(KtGiWorldDraw *worldDraw)
{
    return worldDraw->geometry();
}

KtGiSubEntityTraits &traitsOf(KtGiWorldDraw *worldDraw)
{
    return worldDraw->subEntityTraits();
}

KtDbObjectId linetypeAt(KtDbDatabase *db, unsigned int position)
{
    KtDbObjectId id;
    KtDbSymbolTable *table = nullptr;
    if (db != nullptr && db->getLinetypeTable(table, KtDb::kForRead) == Tavo::eOk && table) {
        id = KtDbSymbolUtilities::getSymbolTableRecordIdByIndex(table, static_cast<int>(position));
        (void)table->close();
    }
    return id.convertToRedirectedId();
}

// ---- Handlers -----------------------------------------------------------------------------

void drawUnknown(PvGrDataDrawer &, KtGiWorldDraw *) {}

void drawExtents(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    KtGePoint3d box[2];
    d.check(d.reader().readTwoPoints(box[0], box[1]));
    geometryOf(w).setExtents(box);
}

void drawCircle(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    KtGePoint3d center;
    double radius = 0.0;
    KtGeVector3d normal;
    d.check(d.reader().readCircle(center, radius, normal));
    if (normal.isZeroLength(KtGeContext::gTol))
        return;
    (void)geometryOf(w).circle(center, radius, normal);
}

void drawCircle3pt(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    KtGePoint3d p[3];
    d.check(d.reader().readThreePoints(p[0], p[1], p[2]));
    (void)geometryOf(w).circle(p[0], p[1], p[2]);
}

void drawCircArc(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    KtGePoint3d center;
    double radius = 0.0;
    double sweep = 0.0;
    KtGeVector3d normal;
    KtGeVector3d start;
    std::int32_t arcType = 0;
    d.check(d.reader().readCircArc(center, radius, normal, start, sweep, arcType));
    (void)geometryOf(w).circularArc(center, radius, normal, start, sweep,
                                    static_cast<KtGiArcType>(arcType));
}

void drawCircArc3pt(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    KtGePoint3d p[3];
    std::int32_t arcType = 0;
    d.check(d.reader().readCircArc3pt(p[0], p[1], p[2], arcType));
    (void)geometryOf(w).circularArc(p[0], p[1], p[2], static_cast<KtGiArcType>(arcType));
}

void drawPolyline(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    const bool withNormal = d.type() == PvGrData::kPolylineWithNormal;
    std::vector<KtGePoint3d> points;
    KtGeVector3d normal;
    d.check(d.reader().readPolyline(withNormal, points, normal));
    (void)geometryOf(w).polyline(static_cast<std::uint32_t>(points.size()), points.data(),
                                 withNormal ? &normal : nullptr, -1);
}

void drawPolygon(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    std::vector<KtGePoint3d> points;
    KtGeVector3d unused;
    d.check(d.reader().readPolyline(false, points, unused));
    (void)geometryOf(w).polygon(static_cast<std::uint32_t>(points.size()), points.data());
}

// The attribute arrays of a mesh or shell, alive until the geometry call returns.
struct PvGrDrawAttributes
{
    KtGiEdgeData edges;
    KtGiFaceData faces;
    KtGiVertexData vertices;
    std::vector<KtDbObjectId> edgeLayers;
    std::vector<KtDbObjectId> edgeLinetypes;
    std::vector<KtDbObjectId> faceLayers;
    bool hasEdges = false;
    bool hasFaces = false;
    bool hasVertices = false;

    void fill(PvGrData::AttributeBlocks &blocks, KtDbDatabase *db,
              const KtDbObjectId &layerFallback)
    {
        using PvGrData::AttributeBlock;
        PvGrData::AttributeBlock &e = blocks.edges;
        if (e.flags != 0) {
            hasEdges = true;
            if (e.has(PvGrData::kColors))
                edges.setColors(e.colors.data());
            if (e.has(PvGrData::kLayers)) {
                for (std::uint16_t index : e.layers)
                    edgeLayers.push_back(PvGrDataDrawer::layerIdByIndex(db, index, layerFallback));
                edges.setLayers(edgeLayers.data());
            }
            if (e.has(PvGrData::kLinetypes)) {
                for (std::uint16_t index : e.linetypes)
                    edgeLinetypes.push_back(linetypeAt(db, index));
                edges.setLineTypes(edgeLinetypes.data());
            }
            if (e.has(PvGrData::kMarkers))
                edges.setSelectionMarkers(e.markers.data());
            if (e.has(PvGrData::kVisibility))
                edges.setVisibility(e.visibility.data());
        }
        PvGrData::AttributeBlock &f = blocks.faces;
        if (f.flags != 0) {
            hasFaces = true;
            if (f.has(PvGrData::kColors))
                faces.setColors(f.colors.data());
            if (f.has(PvGrData::kLayers)) {
                for (std::uint16_t index : f.layers)
                    faceLayers.push_back(PvGrDataDrawer::layerIdByIndex(db, index, layerFallback));
                faces.setLayers(faceLayers.data());
            }
            if (f.has(PvGrData::kMarkers))
                faces.setSelectionMarkers(f.markers.data());
            if (f.has(PvGrData::kNormals))
                faces.setNormals(f.normals.data());
            if (f.has(PvGrData::kVisibility))
                faces.setVisibility(f.visibility.data());
        }
        PvGrData::AttributeBlock &v = blocks.vertices;
        if (v.flags != 0) {
            hasVertices = true;
            if (v.has(PvGrData::kNormals))
                vertices.setNormals(v.normals.data());
            if (v.has(PvGrData::kOrientation))
                vertices.setOrientationFlag(static_cast<KtGiOrientationType>(v.orientation));
        }
    }
};

void drawMesh(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
    std::vector<KtGePoint3d> points;
    PvGrData::AttributeBlocks blocks;
    d.check(d.reader().readMesh(rows, columns, points, blocks));
    KtDbDatabase *db = d.database();
    PvGrDrawAttributes data;
    data.fill(blocks, db, db ? db->layerZero() : KtDbObjectId::kNull);
    (void)geometryOf(w).mesh(rows, columns, points.data(), data.hasEdges ? &data.edges : nullptr,
                             data.hasFaces ? &data.faces : nullptr,
                             data.hasVertices ? &data.vertices : nullptr, true);
}

void drawShell(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    std::vector<KtGePoint3d> points;
    std::vector<std::int32_t> faceList;
    PvGrData::AttributeBlocks blocks;
    d.check(d.reader().readShell(points, faceList, blocks));
    PvGrDrawAttributes data;
    data.fill(blocks, d.database(), KtDbObjectId::kNull);
    (void)geometryOf(w).shell(static_cast<std::uint32_t>(points.size()), points.data(),
                              static_cast<std::uint32_t>(faceList.size()), faceList.data(),
                              data.hasEdges ? &data.edges : nullptr,
                              data.hasFaces ? &data.faces : nullptr,
                              data.hasVertices ? &data.vertices : nullptr, nullptr, true);
}

KtString widen(const std::wstring &text)
{
    return KtString(text.c_str());
}

void drawText(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    const bool wide = d.type() == PvGrData::kUnicodeText;
    PvGrData::PlainText text;
    d.check(d.reader().readText(wide, text));
    (void)text.normal.normalize(KtGeContext::gTol);
    (void)text.direction.normalize(KtGeContext::gTol);
    const KtString message = wide ? widen(text.text16) : KtString(text.text8.c_str());
    (void)geometryOf(w).text(text.position, text.normal, text.direction, text.height, text.width,
                             text.oblique, message.kwszPtr());
}

void applyStyleFields(KtGiTextStyle &style, const PvGrData::TextStyleFields &fields)
{
    style.setTextSize(fields.textSize);
    style.setXScale(fields.xScale);
    style.setObliquingAngle(fields.obliquingAngle);
    style.setTrackingPercent(fields.trackingPercent);
    style.setBackward(fields.backward != 0);
    style.setUpsideDown(fields.upsideDown != 0);
    style.setVertical(fields.vertical != 0);
    style.setUnderlined(fields.underlined != 0);
    style.setOverlined(fields.overlined != 0);
}

void drawText2(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    const bool wide = d.type() == PvGrData::kUnicodeText2;
    PvGrData::StyledText text;
    d.check(d.reader().readText2(wide, text));
    KtGiTextStyle style;
    applyStyleFields(style, text.style);
    KtString message;
    if (wide) {
        message = widen(text.text16);
        if (!text.typeface16.empty()) {
            (void)style.setFont(text.typeface16.c_str(), text.trueType.bold != 0,
                                text.trueType.italic != 0, text.trueType.charset,
                                text.trueType.pitchAndFamily);
        } else {
            if (!text.fontFile16.empty())
                style.setFileName(text.fontFile16.c_str());
            if (!text.bigFontFile16.empty())
                style.setBigFontFileName(text.bigFontFile16.c_str());
        }
    } else {
        message = KtString(text.text8.c_str());
        if (!text.fontFile8.empty() || !text.bigFontFile8.empty()) {
            const KtString font(text.fontFile8.c_str());
            const KtString bigFont(text.bigFontFile8.c_str());
            style.setFileName(font.kwszPtr());
            style.setBigFontFileName(bigFont.kwszPtr());
        }
    }
    (void)text.normal.normalize(KtGeContext::gTol);
    (void)text.direction.normalize(KtGeContext::gTol);
    (void)geometryOf(w).text(text.position, text.normal, text.direction, message.kwszPtr(),
                             message.length(), text.raw != 0, style);
}

void drawXline(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    KtGePoint3d p[2];
    d.check(d.reader().readTwoPoints(p[0], p[1]));
    (void)geometryOf(w).xline(p[0], p[1]);
}

void drawRay(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    KtGePoint3d p[2];
    d.check(d.reader().readTwoPoints(p[0], p[1]));
    (void)geometryOf(w).ray(p[0], p[1]);
}

void drawSubentColor(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    const std::int32_t value = d.readLong();
    traitsOf(w).setColor(static_cast<std::uint16_t>(value & 0xFFFF));
}

void drawSubentLayerName(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    KtDbDatabase *db = d.database();
    KtDbLayerTable *table = nullptr;
    if (db == nullptr || db->getLayerTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return;
    std::unique_ptr<KtDbLayerTable, void (*)(KtDbLayerTable *)> closer(
            table, [](KtDbLayerTable *t) { (void)t->close(); });
    const KtString name(d.readText8().c_str());
    KtDbLayerTableRecord *record = nullptr;
    if (table->getAt(name.kwszPtr(), record, KtDb::kForRead) == Tavo::eOk && record) {
        traitsOf(w).setLayer(record->objectId());
        (void)record->close();
    }
}

void drawSubentLayer(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    const std::int32_t index = d.readLong();
    const KtDbObjectId id = PvGrDataDrawer::layerIdByIndex(d.database(), index, KtDbObjectId());
    if (!id.isNull())
        traitsOf(w).setLayer(id);
}

void drawSubentLineTypeName(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    KtDbDatabase *db = d.database();
    KtDbSymbolTable *table = nullptr;
    if (db == nullptr || db->getLinetypeTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return;
    std::unique_ptr<KtDbSymbolTable, void (*)(KtDbSymbolTable *)> closer(
            table, [](KtDbSymbolTable *t) { (void)t->close(); });
    const KtString name(d.readText8().c_str());
    KtDbObjectId id;
    if (table->getAt(name.kwszPtr(), id) == Tavo::eOk)
        traitsOf(w).setLineType(id);
}

void drawSubentLinetype(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    const std::int32_t index = d.readLong();
    traitsOf(w).setLineType(linetypeAt(
            d.database(), static_cast<unsigned int>(PvGrData::linetypeTablePosition(index))));
}

void drawSubentMarker(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    const std::int32_t marker = d.readLong();
    traitsOf(w).setSelectionMarker(static_cast<std::int64_t>(marker));
}

void drawSubentFillon(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    traitsOf(w).setFillType(static_cast<KtGiFillType>(d.readLong()));
}

void drawSubentTruecolor(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    std::uint32_t word = 0;
    d.check(d.reader().readUInt32(word));
    KtCmEntityColor color;
    std::uint16_t index = 0;
    switch (PvGrData::trueColorFromWord(word, color, index)) {
    case PvGrData::kSetTrueColor:
        traitsOf(w).setTrueColor(color);
        break;
    case PvGrData::kSetColorIndex:
        traitsOf(w).setColor(index);
        break;
    default:
        break;
    }
}

void drawSubentLnweight(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    traitsOf(w).setLineWeight(static_cast<KtDb::LineWeight>(d.readLong()));
}

void drawSubentLtscale(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    traitsOf(w).setLineTypeScale(d.readDouble());
}

void drawSubentThickness(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    traitsOf(w).setThickness(d.readDouble());
}

void drawSubentPlstName(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    const std::int32_t type = d.readLong();
    const std::int32_t index = d.readLong();
    traitsOf(w).setPlotStyleName(static_cast<KtDb::PlotStyleNameType>(type),
                                 PvGrDataDrawer::plotstyleIdByIndex(d.database(), index));
}

void drawPushClip(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    KtGiClipBoundary boundary;
    d.check(d.reader().readClip(boundary));
    (void)geometryOf(w).pushClipBoundary(&boundary);
}

void drawPopClip(PvGrDataDrawer &, KtGiWorldDraw *w)
{
    geometryOf(w).popClipBoundary();
}

void drawPushModelTransform(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    KtGeMatrix3d matrix;
    d.readMatrix3d(matrix);
    (void)geometryOf(w).pushModelTransform(matrix);
    ++d.pushCount();
}

void drawPushModelTransform2(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    const KtGeVector3d normal = d.readVector3d();
    (void)geometryOf(w).pushModelTransform(normal);
    ++d.pushCount();
}

void drawPopModelTransform(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    if (d.pushCount() <= 0)
        return;
    --d.pushCount();
    (void)geometryOf(w).popModelTransform();
}

void drawPline(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    std::vector<unsigned char> data;
    d.check(d.reader().readPline(data));
    PvFlatMemBuf buffer;
    if (!data.empty())
        buffer.writeBytes(data.data(), static_cast<std::uint32_t>(data.size()));
    buffer.rewind();
    PvDwgStreamFiler &filer = playerStreamFiler();
    KtDbPolyline polyline;
    auto *imp = static_cast<KtDbPolylineImp *>(KtDbSystemInternals::getImpObject(&polyline));
    Tavo::ErrorStatus es = Tavo::eOk;
    filer.openR(&buffer);
    try {
        (void)filer.seek(0LL, 0);
        es = imp->dwgInPolyline(&filer);
    } catch (...) {
        filer.close();
        throw;
    }
    filer.close();
    if (es != Tavo::eOk)
        throw PvGrDataDrawer::kInvalidInput;
    (void)polyline.worldDraw(w);
}

void drawSubentMaterial(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    traitsOf(w).setMaterial(d.readObjectId());
}

void drawSubentMapper(PvGrDataDrawer &d, KtGiWorldDraw *w)
{
    PvGrData::MapperFields fields;
    d.check(d.reader().readMapper(fields));
    KtGiMapper mapper;
    mapper.setProjection(static_cast<KtGiMapper::Projection>(fields.projection));
    mapper.setUTiling(static_cast<KtGiMapper::Tiling>(fields.tiling));
    mapper.setVTiling(static_cast<KtGiMapper::Tiling>(fields.tiling));
    mapper.setAutoTransform(static_cast<KtGiMapper::AutoTransform>(fields.autoTransform));
    mapper.setTransform(fields.transform);
    traitsOf(w).setMapper(&mapper);
}

} // namespace

const PvGrDataDrawer::DrawFunc PvGrDataDrawer::m_drawFuncs[PvGrData::kOpcodeCount] = {
        drawUnknown,             // 0
        drawExtents,             // 1
        drawCircle,              // 2
        drawCircle3pt,           // 3
        drawCircArc,             // 4
        drawCircArc3pt,          // 5
        drawPolyline,            // 6
        drawPolygon,             // 7
        drawMesh,                // 8
        drawShell,               // 9
        drawText,                // 10
        drawText2,               // 11
        drawXline,               // 12
        drawRay,                 // 13
        drawSubentColor,         // 14
        drawSubentLayerName,     // 15
        drawSubentLayer,         // 16
        drawSubentLineTypeName,  // 17
        drawSubentLinetype,      // 18
        drawSubentMarker,        // 19
        drawSubentFillon,        // 20
        drawUnknown,             // 21
        drawSubentTruecolor,     // 22
        drawSubentLnweight,      // 23
        drawSubentLtscale,       // 24
        drawSubentThickness,     // 25
        drawSubentPlstName,      // 26
        drawPushClip,            // 27
        drawPopClip,             // 28
        drawPushModelTransform,  // 29
        drawPushModelTransform2, // 30
        drawPopModelTransform,   // 31
        drawPolyline,            // 32
        drawPline,               // 33
        drawSubentMaterial,      // 34
        drawSubentMapper,        // 35
        drawText,                // 36
        drawUnknown,             // 37
        drawText2,               // 38
};

PvGrDataDrawer::PvGrDataDrawer(const void *buffer, std::uint32_t length, KtDbDatabase *db)
    : m_pBuffer(static_cast<const unsigned char *>(buffer)),
      m_length(buffer ? length : 0),
      m_pDatabase(db),
      m_reader(buffer, buffer ? length : 0)
{}

PvGrDataDrawer::~PvGrDataDrawer() = default;

bool PvGrDataDrawer::isEOS() const
{
    return m_reader.atEnd();
}

std::uint32_t PvGrDataDrawer::tell() const
{
    return static_cast<std::uint32_t>(m_reader.position());
}

std::uint64_t PvGrDataDrawer::length() const
{
    return m_length;
}

void PvGrDataDrawer::rewind()
{
    m_reader.rewind();
    m_recordEnd = 0;
}

const void *PvGrDataDrawer::buffer() const
{
    return m_pBuffer;
}

void PvGrDataDrawer::moveTo(std::uint64_t position)
{
    if (position > m_length)
        throw kOutOfStreamBuffer;
    m_reader.rewind();
    (void)m_reader.skip(position);
}

void PvGrDataDrawer::check(bool ok) const
{
    if (ok)
        return;
    switch (m_reader.status()) {
    case PvGrDataReader::kOk:
        return;
    case PvGrDataReader::kPastRecord:
        throw kInvalidInput;
    case PvGrDataReader::kPastBuffer:
        throw kEndOfFile;
    case PvGrDataReader::kBadData:
    default:
        // A count or index that contradicts the record: the record is not replayed.
        throw kInvalidInput;
    }
}

void PvGrDataDrawer::popLeftTransforms(KtGiWorldDraw *worldDraw)
{
    for (; m_pushCount > 0; --m_pushCount)
        (void)worldDraw->geometry().popModelTransform();
    m_pushCount = 0;
}

bool PvGrDataDrawer::worldDraw(KtGiWorldDraw *worldDraw)
{
    m_errors = false;
    if (m_length == 0 || worldDraw == nullptr)
        return true;
    m_pushCount = 0;
    rewind();
    if (m_pDatabase == nullptr) {
        if (KtGiContext *context = worldDraw->context())
            m_pDatabase = context->database();
    }
    const wchar_t *stop = nullptr;
    std::int32_t totalLength = 0;
    std::int32_t recordCount = 0;
    if (!m_reader.readBufferHeader(totalLength, recordCount))
        stop = kEndOfFile;
    while (stop == nullptr && !isEOS()) {
        PvGrDataReader::RecordHead head;
        const PvGrDataReader::RecordStatus status = m_reader.beginRecord(head);
        m_type = head.opcode;
        if (status == PvGrDataReader::kRecordTruncated) {
            stop = kEndOfFile;
            break;
        }
        if (status == PvGrDataReader::kRecordTooShort) {
            // The opcode already lies beyond the record's end.
            stop = kInvalidInput;
            break;
        }
        if (status == PvGrDataReader::kRecordBeyondBuffer) {
            // Refused before its handler reads anything.
            stop = kOutOfStreamBuffer;
            break;
        }
        m_recordEnd = static_cast<std::uint64_t>(head.end());
        bool overrun = false;
        if (PvGrData::hasHandler(m_type)) {
            try {
                m_drawFuncs[m_type](*this, worldDraw);
            } catch (const wchar_t *text) {
                // A read beyond the record that the buffer holds: the record cannot be trusted
                // to delimit what follows.
                if (m_reader.status() == PvGrDataReader::kPastRecord)
                    overrun = true;
                else
                    m_errors = true;
                (void)text;
            } catch (...) {
                m_errors = true;
            }
        }
        if (overrun) {
            stop = kInvalidInput;
            break;
        }
        if (!m_reader.endRecord(head))
            m_errors = true;
    }
    // The transforms the replay left pushed are taken off again on any failure, so that the
    // world draw is left as it was found.
    if (m_errors || stop != nullptr)
        popLeftTransforms(worldDraw);
    if (stop != nullptr) {
        m_errors = true;
        throw stop;
    }
    return true;
}

// ---- Reading primitives -------------------------------------------------------------------

double PvGrDataDrawer::readDouble()
{
    double value = 0.0;
    check(m_reader.readDouble(value));
    return value;
}

KtGePoint3d PvGrDataDrawer::readPoint3d()
{
    KtGePoint3d point;
    check(m_reader.readPoint(point));
    return point;
}

KtGeVector3d PvGrDataDrawer::readVector3d()
{
    KtGeVector3d vector;
    check(m_reader.readVector(vector));
    return vector;
}

void PvGrDataDrawer::readPoints(std::uint64_t count, std::vector<KtGePoint3d> &points)
{
    check(m_reader.readPoints(count, points));
}

void PvGrDataDrawer::readVectors(std::uint64_t count, std::vector<KtGeVector3d> &vectors)
{
    check(m_reader.readVectors(count, vectors));
}

void PvGrDataDrawer::read2dPoints(std::uint64_t count, std::vector<KtGePoint2d> &points)
{
    check(m_reader.readPoints2d(count, points));
}

void PvGrDataDrawer::readMatrix3d(KtGeMatrix3d &matrix)
{
    check(m_reader.readMatrix(matrix));
}

void PvGrDataDrawer::readShorts(std::uint64_t count, std::vector<short> &values)
{
    check(m_reader.readInt16Array(count, values));
}

void PvGrDataDrawer::readLongs(std::uint64_t count, std::vector<std::int32_t> &values)
{
    check(m_reader.readInt32s(count, values));
}

void PvGrDataDrawer::readULongs(std::uint64_t count, std::vector<std::uint32_t> &values)
{
    std::vector<std::int32_t> signedValues;
    check(m_reader.readInt32s(count, signedValues));
    values.assign(signedValues.begin(), signedValues.end());
}

std::int32_t PvGrDataDrawer::readLong()
{
    std::int32_t value = 0;
    check(m_reader.readInt32(value));
    return value;
}

void PvGrDataDrawer::getBytes(void *destination, std::uint64_t count)
{
    check(m_reader.readBytes(destination, count));
}

KtDbHandle PvGrDataDrawer::readHandle()
{
    std::uint64_t value = 0;
    check(m_reader.readHandle(value));
    return KtDbHandle(value);
}

KtDbObjectId PvGrDataDrawer::readObjectId()
{
    const KtDbHandle handle = readHandle();
    KtDbObjectId id;
    if (m_pDatabase == nullptr || m_pDatabase->getKtDbObjectId(id, false, handle, 0) != Tavo::eOk)
        return KtDbObjectId();
    return id;
}

std::string PvGrDataDrawer::readText8()
{
    std::string text;
    check(m_reader.readText8(text));
    return text;
}

KtString PvGrDataDrawer::readText16()
{
    std::wstring text;
    check(m_reader.readText16(text));
    return KtString(text.c_str());
}

// ---- Lookups ------------------------------------------------------------------------------

KtDbObjectId PvGrDataDrawer::layerIdByIndex(KtDbDatabase *db, int index,
                                            const KtDbObjectId &fallback)
{
    KtDbSymbolTable *table = nullptr;
    if (db == nullptr || db->getLayerTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return fallback;
    KtDbObjectId id = KtDbSymbolUtilities::getSymbolTableRecordIdByIndex(table, index);
    (void)table->close();
    if (id.isNull())
        id = fallback;
    return id.convertToRedirectedId();
}

KtDbObjectId PvGrDataDrawer::linetypeIdByIndex(KtDbDatabase *db, int index, const KtDbObjectId &)
{
    if (index < 0)
        return KtDbObjectId();
    return linetypeAt(db, static_cast<unsigned int>(index));
}

KtDbObjectId PvGrDataDrawer::linetypeByLayerId(KtDbDatabase *db)
{
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    return services && db ? services->linetypeByLayerId(db) : KtDbObjectId();
}

KtDbObjectId PvGrDataDrawer::plotstyleIdByIndex(KtDbDatabase *db, int index)
{
    if (db == nullptr)
        return KtDbObjectId();
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, db->plotStyleNameDictionaryId(), KtDb::kForRead) != Tavo::eOk
        || object == nullptr)
        return KtDbObjectId();
    KtDbObjectId id;
    bool found = false;
    if (auto *dictionary = KtDbDictionary::cast(object)) {
        std::unique_ptr<KtDbDictionaryIterator> it(dictionary->newIterator());
        for (int passed = 0; it && !it->done(); it->next(), ++passed) {
            if (passed == index) {
                id = it->objectId();
                found = true;
                break;
            }
        }
        if (!found) {
            if (auto *withDefault = KtDbDictionaryWithDefault::cast(object))
                id = withDefault->defaultId();
        }
    }
    (void)object->close();
    return id.convertToRedirectedId();
}

// ---- Bounds picture -----------------------------------------------------------------------

Tavo::ErrorStatus drawEntityBounds(const KtGiDrawable *drawable, KtGiWorldDraw *worldDraw,
                                   KtDbDatabase *db)
{
    const KtDbEntity *entity = KtDbEntity::cast(drawable);
    if (entity == nullptr || worldDraw == nullptr)
        return Tavo::eNotApplicable;
    KtDbExtents extents;
    const Tavo::ErrorStatus es = entity->getGeomExtents(extents);
    if (es != Tavo::eOk)
        return es;
    const wchar_t *name = nullptr;
    if (entity->isA() == KtDbProxyEntity::desc())
        name = static_cast<const KtDbProxyEntity *>(entity)->originalClassName();
    else
        name = entity->isA()->name();
    KtGiTextStyle style;
    if (db != nullptr) {
        if (const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc())
            (void)giFromDbTextStyle(services->textStyleStandardId(db), style);
    }
    KtGiWorldGeometry &geometry = worldDraw->geometry();
    const KtGePoint3d lo = extents.minPoint();
    const KtGePoint3d hi = extents.maxPoint();
    (void)geometry.text(lo, KtGeVector3d::kZAxis, KtGeVector3d::kXAxis, name ? name : L"", -1,
                        false, style);
    auto rectangle = [&](double z) {
        const KtGePoint3d points[5] = {KtGePoint3d(lo.x, lo.y, z), KtGePoint3d(hi.x, lo.y, z),
                                       KtGePoint3d(hi.x, hi.y, z), KtGePoint3d(lo.x, hi.y, z),
                                       KtGePoint3d(lo.x, lo.y, z)};
        (void)geometry.polyline(5, points, nullptr, -1);
    };
    rectangle(lo.z);
    if (lo.z == hi.z)
        return Tavo::eOk;
    rectangle(hi.z);
    const double corners[4][2] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    for (const auto &corner : corners) {
        const KtGePoint3d edge[2] = {KtGePoint3d(corner[0], corner[1], lo.z),
                                     KtGePoint3d(corner[0], corner[1], hi.z)};
        (void)geometry.polyline(2, edge, nullptr, -1);
    }
    return Tavo::eOk;
}
