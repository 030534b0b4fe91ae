// The stand-in solid modeler. A body read from a drawing is the bytes of its modeler data with
// their version; it is written back exactly as read and never converted. Bodies made by the
// builders of the hidden-line views keep the points of their edges. Everything that needs a
// real modeler (new solids, booleans, mass properties, slicing, faces and isolines) answers
// the defaults of the module interface: nothing, or eGeneralModelingFailure.

#include "PvSpaStandInModeler.h"

#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtGeCircArc3d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "PvCrtShims.h"
#include "PvDwgStreamFiler.h"
#include "PvFlatFiler.h"
#include "PvModelerPoints.h"
#include "PvSpaModelerExport.h"
#include "PvStreamBuf.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_set>
#include <utility>

namespace {

/// The stand-in entities alive: a pointer the stand-in did not make is never touched. The set
/// outlives every static object of the process, for entities that go at the process's end; it
/// goes when the module is unloaded.
std::unordered_set<const void *> *g_standInLive = nullptr;

std::unordered_set<const void *> &standInLive()
{
    if (!g_standInLive)
        g_standInLive = new std::unordered_set<const void *>;
    return *g_standInLive;
}

__attribute__((destructor)) void standInFreeLive()
{
    delete g_standInLive;
    g_standInLive = nullptr;
}

constexpr double kStandInTolerance = 1e-6;
// The data versions ACISOUTVER may name.
constexpr int kStandInOldestSaveVersion = 16;
constexpr int kStandInNewestSaveVersion = 120;
// What the builders are asked to make.
constexpr int kStandInBuildEdge = 0;
constexpr int kStandInBuildFace = 1;
constexpr int kStandInBuildEdgeAndRegion = 2;
// Pieces of data going through a filer.
constexpr std::size_t kStandInChunk = 4095;
constexpr std::size_t kStandInReadPiece = 65536;

PvSpaStandInEntity *standInData(const TavoSpaEntity *entity)
{
    PvSpaStandInEntity *e = PvSpaStandInEntity::from(entity);
    return e && e->kind == PvSpaStandInEntity::kData ? e : nullptr;
}

PvSpaStandInEntity *standInPoints(const TavoSpaEntity *entity)
{
    PvSpaStandInEntity *e = PvSpaStandInEntity::from(entity);
    return e && e->kind != PvSpaStandInEntity::kData ? e : nullptr;
}

/// The data of every entity of the list, one after the other; false when the list is empty or
/// holds an entity without modeler data.
bool standInJoin(const TavoSpaEntityList &entities, std::string &bytes, bool &binary)
{
    bytes.clear();
    binary = false;
    if (entities.isEmpty())
        return false;
    for (int i = 0; i < entities.length(); ++i) {
        const PvSpaStandInEntity *e = standInData(entities[i]);
        if (!e)
            return false;
        bytes += e->bytes;
        binary = binary || e->binary;
    }
    return true;
}

/// A byte coded for the chunks of a DWG object record: 33 to 126 become 159 minus it. The
/// reader turns 33 to 127 back and a tab into a space, so a tab and 127 have no coded form.
bool standInCodeByte(unsigned char byte, unsigned char &coded)
{
    if (byte == 9 || byte == 127)
        return false;
    coded = byte >= 33 && byte <= 126 ? static_cast<unsigned char>(159 - byte) : byte;
    return true;
}

unsigned char standInDecodeByte(unsigned char byte)
{
    if (byte == 9)
        return 32;
    return byte >= 33 && byte <= 127 ? static_cast<unsigned char>(159 - byte) : byte;
}

/// Whether the filer writes a data-storage record: a flat filer takes the data itself.
bool standInIsFlatFiler(const KtDbDwgFiler *filer)
{
    return dynamic_cast<const PvFlatFiler *>(filer) != nullptr;
}

Tavo::ErrorStatus standInWriteBytes(KtDbDwgFiler *filer, const std::string &bytes)
{
    for (std::size_t at = 0; at < bytes.size(); at += kStandInReadPiece) {
        const std::size_t n = std::min(kStandInReadPiece, bytes.size() - at);
        const Tavo::ErrorStatus es = filer->writeBytes(bytes.data() + at, static_cast<unsigned>(n));
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

// Binary data of versions above this one ends with "ASM" in place of "ACIS".
constexpr int kStandInAsmVersion = 21799;

/// Whether bytes[0, end) ends with the end marker of binary data: the tokens End, of, ACIS (or
/// ASM) and data, the first after its length byte, the others joined by "-" or by a string tag
/// 13 or 14 and their length byte.
bool standInEndsWithMarker(const std::string &bytes, std::size_t end, bool asmMarker)
{
    const char *tokens[4] = {"End", "of", asmMarker ? "ASM" : "ACIS", "data"};
    std::size_t at = end;
    for (int t = 3; t >= 0; --t) {
        const std::size_t n = std::strlen(tokens[t]);
        if (at < n || bytes.compare(at - n, n, tokens[t]) != 0)
            return false;
        at -= n;
        if (t == 0)
            return at >= 1 && static_cast<unsigned char>(bytes[at - 1]) == n;
        if (at >= 1 && bytes[at - 1] == '-') {
            at -= 1;
        } else if (at >= 2 && static_cast<unsigned char>(bytes[at - 1]) == n
                   && (bytes[at - 2] == 13 || bytes[at - 2] == 14)) {
            at -= 2;
        } else {
            return false;
        }
    }
    return false;
}

/// Whether binary data can go into an object record as it is: the reader takes it up to the
/// first end marker, so that marker must close the data.
bool standInIsRawWritable(const std::string &bytes)
{
    int version = 0;
    if (!pvSpaStandInIsBinary(bytes, &version))
        return false;
    const bool asmMarker = bytes.compare(0, 3, "ASM") == 0 || version > kStandInAsmVersion;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == 'a' && standInEndsWithMarker(bytes, i + 1, asmMarker))
            return i + 1 == bytes.size();
    return false;
}

/// Appends length bytes of the filer to bytes, piece by piece so that a damaged length reads
/// only as far as the filer's data goes.
Tavo::ErrorStatus standInReadBytes(KtDbDwgFiler *filer, std::size_t length, std::string &bytes)
{
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    if (left >= 0
        && static_cast<unsigned long long>(length) > static_cast<unsigned long long>(left))
        return Tavo::eDwgObjectImproperlyRead;
    char piece[kStandInReadPiece];
    while (length > 0) {
        const std::size_t n = std::min(length, sizeof piece);
        const Tavo::ErrorStatus es = filer->readBytes(piece, static_cast<unsigned>(n));
        if (es != Tavo::eOk)
            return es;
        bytes.append(piece, n);
        length -= n;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus standInReadChunks(KtDbDwgFiler *filer, std::string &bytes)
{
    for (;;) {
        int length = 0;
        const Tavo::ErrorStatus es = filer->readInt32(&length);
        if (es != Tavo::eOk)
            return es;
        if (length == 0)
            return Tavo::eOk;
        if (length < 0)
            return Tavo::eDwgObjectImproperlyRead;
        const std::size_t start = bytes.size();
        const Tavo::ErrorStatus read =
                standInReadBytes(filer, static_cast<std::size_t>(length), bytes);
        if (read != Tavo::eOk)
            return read;
        for (std::size_t i = start; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(standInDecodeByte(static_cast<unsigned char>(bytes[i])));
    }
}

/// Each entity of the list that the stand-in made, as a copy made by make.
template <typename Make> int standInBuildInto(TavoSpaEntityList &list, Make make)
{
    PvSpaStandInEntity *e = make();
    if (!e)
        return 0;
    list.append(e->handle());
    return 1;
}

int standInCurveBodies(const KtGeEllipArc3d &arc, const KtCmEntityColor &color, int kind,
                       TavoSpaBody *&edge, TavoSpaBody *&region)
{
    edge = nullptr;
    region = nullptr;
    if (kind != kStandInBuildEdge && kind != kStandInBuildEdgeAndRegion)
        return 0;
    bool closed = false;
    std::vector<KtGePoint3d> points = pvModelerSampleArc(arc, closed);
    if (points.size() < 2 || (kind == kStandInBuildEdgeAndRegion && !closed))
        return 0;
    if (kind == kStandInBuildEdgeAndRegion)
        region = PvSpaStandInEntity::makePoints(PvSpaStandInEntity::kRegion, points, color)
                         ->handle();
    edge = PvSpaStandInEntity::makePoints(PvSpaStandInEntity::kEdge, std::move(points), color)
                   ->handle();
    return region ? 2 : 1;
}

} // namespace

// ---- Entities ---------------------------------------------------------------------------------

PvSpaStandInEntity *PvSpaStandInEntity::makeData(std::string bytes)
{
    auto *e = new PvSpaStandInEntity;
    e->kind = kData;
    e->binary = pvSpaStandInIsBinary(bytes, &e->version);
    if (!e->binary)
        e->version = pvSpaStandInTextVersion(bytes);
    e->bytes = std::move(bytes);
    standInLive().insert(e);
    return e;
}

PvSpaStandInEntity *PvSpaStandInEntity::makePoints(Kind kind, std::vector<KtGePoint3d> points,
                                                   const KtCmEntityColor &color)
{
    auto *e = new PvSpaStandInEntity;
    e->kind = kind;
    e->points = std::move(points);
    e->color = color;
    standInLive().insert(e);
    return e;
}

PvSpaStandInEntity *PvSpaStandInEntity::from(const TavoSpaEntity *entity)
{
    if (!entity || standInLive().count(entity) == 0)
        return nullptr;
    return reinterpret_cast<PvSpaStandInEntity *>(const_cast<TavoSpaEntity *>(entity));
}

bool PvSpaStandInEntity::destroy(TavoSpaEntity *entity)
{
    PvSpaStandInEntity *e = from(entity);
    if (!e)
        return false;
    standInLive().erase(e);
    delete e;
    return true;
}

std::size_t PvSpaStandInEntity::liveCount()
{
    return standInLive().size();
}

bool pvSpaStandInIsBinary(const std::string &bytes, int *version)
{
    static const char kAcis[] = "ACIS BinaryFile";
    static const char kAsm[] = "ASM BinaryFile";
    std::size_t prefix = 0;
    if (bytes.compare(0, sizeof kAcis - 1, kAcis) == 0)
        prefix = sizeof kAcis - 1;
    else if (bytes.compare(0, sizeof kAsm - 1, kAsm) == 0)
        prefix = sizeof kAsm - 1;
    if (prefix == 0) {
        if (version)
            *version = 0;
        return false;
    }
    if (version) {
        *version = 0;
        if (bytes.size() >= prefix + 4) {
            std::uint32_t v = 0;
            for (int i = 3; i >= 0; --i)
                v = (v << 8) | static_cast<unsigned char>(bytes[prefix + i]);
            *version = static_cast<int>(v);
        }
    }
    return true;
}

int pvSpaStandInTextVersion(const std::string &bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()
           && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    long long value = 0;
    bool any = false;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && value < 100000000) {
        value = value * 10 + (bytes[i] - '0');
        any = true;
        ++i;
    }
    return any ? static_cast<int>(value) : 0;
}

// ---- The module object ------------------------------------------------------------------------

PvSpaStandInModeler::PvSpaStandInModeler() = default;

PvSpaStandInModeler::~PvSpaStandInModeler() = default;

void PvSpaStandInModeler::deleteEntity(TavoSpaEntity *entity)
{
    PvSpaStandInEntity::destroy(entity);
}

Tavo::ErrorStatus PvSpaStandInModeler::getGripPoints(const TavoSpaBody *body,
                                                     std::vector<KtGePoint3d> &points)
{
    // A body of bytes has no geometry the stand-in knows: no grips, and no error either.
    return PvSpaStandInEntity::from(body) ? Tavo::eOk : Tavo::eInvalidInput;
}

Tavo::ErrorStatus PvSpaStandInModeler::getExtents(const TavoSpaBody *body, KtGeExtents3d &extents)
{
    const PvSpaStandInEntity *e = standInPoints(body);
    if (!e || e->points.empty())
        return Tavo::eGeneralModelingFailure;
    extents = KtGeExtents3d();
    for (const KtGePoint3d &p : e->points)
        extents.addPoint(p);
    return Tavo::eOk;
}

void PvSpaStandInModeler::deleteBulletins() {}

bool PvSpaStandInModeler::isSolidBody(const TavoSpaBody *body)
{
    // Read data is whatever the file said; the stand-in cannot tell a solid from a sheet.
    return standInData(body) != nullptr;
}

double PvSpaStandInModeler::getDistanceTolerance()
{
    return kStandInTolerance;
}

bool PvSpaStandInModeler::isEmptyBody(const TavoSpaBody *body)
{
    const PvSpaStandInEntity *e = PvSpaStandInEntity::from(body);
    if (!e)
        return true;
    return e->kind == PvSpaStandInEntity::kData ? e->bytes.empty() : e->points.empty();
}

Tavo::ErrorStatus PvSpaStandInModeler::saveEntitiesToFile(const TavoSpaEntityList &entities,
                                                          const wchar_t *fileName, bool text)
{
    std::string bytes;
    bool binary = false;
    if (!fileName || !standInJoin(entities, bytes, binary))
        return Tavo::eInvalidInput;
    // Binary data has no text form here: it is never written where text is asked for, and
    // the caller learns that this form cannot hold it.
    if (text && binary)
        return Tavo::eNotApplicable;
    std::ofstream file(pvWideToUtf8(fileName), std::ios::binary | std::ios::trunc);
    if (!file)
        return Tavo::eFileAccessErr;
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return file ? Tavo::eOk : Tavo::eFileAccessErr;
}

Tavo::ErrorStatus PvSpaStandInModeler::saveEntitiesToFiler(const TavoSpaEntityList &entities,
                                                           KtDbDwgFiler *filer, int, int)
{
    std::string bytes;
    bool binary = false;
    if (!filer || !standInJoin(entities, bytes, binary))
        return Tavo::eInvalidInput;
    // A data-storage record: the data itself.
    if (standInIsFlatFiler(filer))
        return standInWriteBytes(filer, bytes);
    if (filer->filerType() != KtDb::kFileFiler) {
        // Undo, copy and paging filers: the length and the bytes, read back by
        // restoreEntitiesFromStream.
        if (bytes.size() > 0x7FFFFFFFu)
            return Tavo::eGeneralModelingFailure;
        Tavo::ErrorStatus es = filer->writeInt32(static_cast<int>(bytes.size()));
        return es == Tavo::eOk ? standInWriteBytes(filer, bytes) : es;
    }
    // A drawing's object record takes binary data as it is, header to end marker, as drawings
    // hold it: any byte can be carried. Other records and other data go in coded chunks.
    if (binary && dynamic_cast<PvDwgStreamFiler *>(filer) && standInIsRawWritable(bytes))
        return standInWriteBytes(filer, bytes);

    // An object record: coded chunks, each after its length, ending with length 0. Binary
    // data holding a byte the coding cannot carry is refused before anything is written.
    std::string coded(bytes.size(), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned char c = 0;
        if (!standInCodeByte(static_cast<unsigned char>(bytes[i]), c)) {
            if (binary)
                return Tavo::eNotApplicable;
            c = static_cast<unsigned char>(bytes[i]);
        }
        coded[i] = static_cast<char>(c);
    }
    for (std::size_t at = 0; at < coded.size(); at += kStandInChunk) {
        const std::size_t n = std::min(kStandInChunk, coded.size() - at);
        Tavo::ErrorStatus es = filer->writeInt32(static_cast<int>(n));
        if (es == Tavo::eOk)
            es = filer->writeBytes(coded.data() + at, static_cast<unsigned>(n));
        if (es != Tavo::eOk)
            return es;
    }
    return filer->writeInt32(0);
}

bool PvSpaStandInModeler::isBody(const TavoSpaEntity *entity)
{
    return PvSpaStandInEntity::from(entity) != nullptr;
}

Tavo::ErrorStatus PvSpaStandInModeler::attachColor(TavoSpaEntity *entity,
                                                   const KtCmEntityColor &color, int)
{
    PvSpaStandInEntity *e = PvSpaStandInEntity::from(entity);
    if (!e)
        return Tavo::eInvalidInput;
    e->color = color;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvSpaStandInModeler::restoreEntitiesFromFile(TavoSpaEntityList &list,
                                                               const wchar_t *fileName, bool)
{
    if (!fileName)
        return Tavo::eInvalidInput;
    std::ifstream file(pvWideToUtf8(fileName), std::ios::binary);
    if (!file)
        return Tavo::eCannotRestoreFromAcisFile;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return Tavo::eCannotRestoreFromAcisFile;
    if (!bytes.empty())
        list.append(PvSpaStandInEntity::makeData(std::move(bytes))->handle());
    return Tavo::eOk;
}

Tavo::ErrorStatus PvSpaStandInModeler::restoreEntitiesFromStream(TavoSpaEntityList &list,
                                                                 KtDbDwgFiler *filer,
                                                                 PvStreamBuf *stream, bool)
{
    std::string bytes;
    if (stream) {
        try {
            const std::uint64_t at = stream->tell();
            const std::uint64_t end = stream->length();
            if (end > at) {
                if (end - at > 0x7FFFFFFFu)
                    return Tavo::eInvalidInput;
                bytes.resize(static_cast<std::size_t>(end - at));
                stream->readBytes(&bytes[0], static_cast<std::uint32_t>(bytes.size()));
            }
        } catch (...) {
            return Tavo::eInvalidInput;
        }
    } else if (filer) {
        Tavo::ErrorStatus es = Tavo::eOk;
        if (filer->filerType() == KtDb::kFileFiler && !standInIsFlatFiler(filer)) {
            es = standInReadChunks(filer, bytes);
        } else {
            int length = 0;
            es = filer->readInt32(&length);
            if (es == Tavo::eOk && length < 0)
                es = Tavo::eDwgObjectImproperlyRead;
            if (es == Tavo::eOk)
                es = standInReadBytes(filer, static_cast<std::size_t>(length), bytes);
        }
        if (es != Tavo::eOk)
            return es;
    } else {
        return Tavo::eInvalidInput;
    }
    if (!bytes.empty())
        list.append(PvSpaStandInEntity::makeData(std::move(bytes))->handle());
    return Tavo::eOk;
}

Tavo::ErrorStatus PvSpaStandInModeler::getEdgeEndPoints(const TavoSpaEdge *edge, KtGePoint3d &start,
                                                        KtGePoint3d &end)
{
    const PvSpaStandInEntity *e = standInPoints(edge);
    if (!e || e->points.empty())
        return Tavo::eGeneralModelingFailure;
    start = e->points.front();
    end = e->points.back();
    return Tavo::eOk;
}

Tavo::ErrorStatus PvSpaStandInModeler::copyEntity(const TavoSpaEntity *entity, TavoSpaEntity *&copy)
{
    copy = nullptr;
    const PvSpaStandInEntity *e = PvSpaStandInEntity::from(entity);
    if (!e)
        return Tavo::eInvalidInput;
    PvSpaStandInEntity *made =
            e->kind == PvSpaStandInEntity::kData
                    ? PvSpaStandInEntity::makeData(e->bytes)
                    : PvSpaStandInEntity::makePoints(e->kind, e->points, e->color);
    made->color = e->color;
    copy = made->handle();
    return Tavo::eOk;
}

void PvSpaStandInModeler::setSaveVersion(int version)
{
    // Recorded only: the stand-in writes the data it read, in the version it was read.
    m_saveVersion = version;
}

bool PvSpaStandInModeler::isValidSaveVersion(int version)
{
    return version >= kStandInOldestSaveVersion && version <= kStandInNewestSaveVersion;
}

bool PvSpaStandInModeler::initialize()
{
    return true;
}

void PvSpaStandInModeler::terminate() {}

void PvSpaStandInModeler::setDeleteBulletins(bool on)
{
    m_deleteBulletins = on;
}

bool PvSpaStandInModeler::getDeleteBulletins()
{
    return m_deleteBulletins;
}

// The topology lists of read data are empty: the stand-in knows no faces, edges or vertices in
// it. A builder's body is its own one edge.
Tavo::ErrorStatus PvSpaStandInModeler::getEdgeFaces(const TavoSpaEdge *, TavoSpaEntityList &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus PvSpaStandInModeler::getEdgesOfFace(const TavoSpaFace *, TavoSpaEntityList &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus PvSpaStandInModeler::getVertexList(const TavoSpaBody *, TavoSpaEntityList &, int)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus PvSpaStandInModeler::getEdgeList(const TavoSpaBody *body,
                                                   TavoSpaEntityList &edges, int)
{
    if (PvSpaStandInEntity *e = standInPoints(body))
        edges.append(e->handle());
    return Tavo::eOk;
}

Tavo::ErrorStatus PvSpaStandInModeler::getFaceList(const TavoSpaBody *, TavoSpaEntityList &, int)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus PvSpaStandInModeler::getFaceEdgeList(const TavoSpaBody *body,
                                                       TavoSpaEntityList &edges)
{
    // A built region's boundary is its one face edge; read data has none the stand-in knows.
    PvSpaStandInEntity *e = standInPoints(body);
    if (e && e->kind == PvSpaStandInEntity::kRegion)
        edges.append(e->handle());
    return Tavo::eOk;
}

Tavo::ErrorStatus PvSpaStandInModeler::getWireEdgeList(const TavoSpaBody *body,
                                                       TavoSpaEntityList &edges)
{
    PvSpaStandInEntity *e = standInPoints(body);
    if (e && e->kind == PvSpaStandInEntity::kEdge)
        edges.append(e->handle());
    return Tavo::eOk;
}

Tavo::ErrorStatus PvSpaStandInModeler::transformBody(TavoSpaBody *body, const KtGeMatrix3d &matrix)
{
    // Bytes cannot be transformed without a modeler: the body stays as it is.
    PvSpaStandInEntity *e = standInPoints(body);
    if (!e)
        return Tavo::eGeneralModelingFailure;
    for (KtGePoint3d &p : e->points)
        p.transformBy(matrix);
    return Tavo::eOk;
}

bool PvSpaStandInModeler::hasEdgeGeometry(const TavoSpaEdge *edge)
{
    const PvSpaStandInEntity *e = standInPoints(edge);
    return e && e->points.size() >= 2;
}

int PvSpaStandInModeler::swapOption(int value)
{
    std::swap(m_option, value);
    return value;
}

bool PvSpaStandInModeler::getColor(const TavoSpaEntity *entity, KtCmEntityColor &color)
{
    // Builder bodies carry the colour they were made with; read data has no face colours.
    const PvSpaStandInEntity *e = standInPoints(entity);
    if (!e)
        return false;
    color = e->color;
    return true;
}

bool PvSpaStandInModeler::keepsSilhouette(const KtGeMatrix3d &)
{
    return false;
}

bool PvSpaStandInModeler::isLinearEdge(const TavoSpaEdge *edge)
{
    const PvSpaStandInEntity *e = standInPoints(edge);
    return e && e->kind == PvSpaStandInEntity::kEdge && e->points.size() == 2;
}

Tavo::ErrorStatus PvSpaStandInModeler::getLineEdgeData(const TavoSpaEdge *edge, KtGePoint3d &start,
                                                       KtGePoint3d &end)
{
    if (!isLinearEdge(edge))
        return Tavo::eGeneralModelingFailure;
    return getEdgeEndPoints(edge, start, end);
}

bool PvSpaStandInModeler::isClosedEdge(const TavoSpaEdge *edge)
{
    const PvSpaStandInEntity *e = standInPoints(edge);
    return e && e->points.size() >= 3 && e->points.front().isEqualTo(e->points.back());
}

Tavo::ErrorStatus PvSpaStandInModeler::getEdgeParamRange(const TavoSpaEdge *edge, double &start,
                                                         double &end)
{
    const PvSpaStandInEntity *e = standInPoints(edge);
    if (!e || e->points.size() < 2)
        return Tavo::eGeneralModelingFailure;
    start = 0.0;
    end = static_cast<double>(e->points.size() - 1);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvSpaStandInModeler::getEdgePointCount(const TavoSpaEdge *edge, double, double,
                                                         double, int maxPoints, int &count)
{
    const PvSpaStandInEntity *e = standInPoints(edge);
    if (!e || e->points.size() < 2)
        return Tavo::eGeneralModelingFailure;
    count = static_cast<int>(std::min<std::size_t>(
            e->points.size(), static_cast<std::size_t>(std::max(maxPoints, 2))));
    return Tavo::eOk;
}

Tavo::ErrorStatus PvSpaStandInModeler::getEdgePoints(const TavoSpaEdge *edge, double, double, int,
                                                     std::vector<KtGePoint3d> &points)
{
    // The stand-in's edges are their points: those are answered whatever the count.
    const PvSpaStandInEntity *e = standInPoints(edge);
    if (!e || e->points.size() < 2)
        return Tavo::eGeneralModelingFailure;
    points = e->points;
    return Tavo::eOk;
}

bool PvSpaStandInModeler::isEdge(const TavoSpaEntity *entity)
{
    return standInPoints(entity) != nullptr;
}

bool PvSpaStandInModeler::needsWireRegen(const KtGeMatrix3d &)
{
    // Wires read from a file can only be transformed: nothing here could make them again.
    return false;
}

bool PvSpaStandInModeler::isRegion(const TavoSpaBody *body)
{
    const PvSpaStandInEntity *e = PvSpaStandInEntity::from(body);
    return e && (e->kind == PvSpaStandInEntity::kData || e->kind == PvSpaStandInEntity::kRegion);
}

void PvSpaStandInModeler::adoptBody(TavoSpaBody *) {}

int PvSpaStandInModeler::createCircleArcEdgeOrRegion(const KtGeCircArc3d &arc,
                                                     const KtCmEntityColor &color, int kind,
                                                     TavoSpaBody *&edge, TavoSpaBody *&region)
{
    edge = nullptr;
    region = nullptr;
    if (!pvModelerCircleUsable(arc))
        return 0;
    return standInCurveBodies(KtGeEllipArc3d(arc), color, kind, edge, region);
}

int PvSpaStandInModeler::createEllipseEdgeOrRegion(const KtGeEllipArc3d &arc,
                                                   const KtCmEntityColor &color, int kind,
                                                   TavoSpaBody *&edge, TavoSpaBody *&region)
{
    return standInCurveBodies(arc, color, kind, edge, region);
}

int PvSpaStandInModeler::createPolylineEdgeOrRegion(int count, const KtGePoint3d *points,
                                                    const KtCmEntityColor &color, int kind,
                                                    TavoSpaEntityList &edges,
                                                    TavoSpaEntityList &regions, bool)
{
    if (!points || count < 2)
        return 0;
    std::vector<KtGePoint3d> chain(points, points + count);
    if (kind == kStandInBuildEdge)
        return standInBuildInto(edges, [&] {
            return PvSpaStandInEntity::makePoints(PvSpaStandInEntity::kEdge, std::move(chain),
                                                  color);
        });
    if (kind != kStandInBuildFace || count < 3)
        return 0;
    if (!chain.front().isEqualTo(chain.back()))
        chain.push_back(chain.front());
    return standInBuildInto(regions, [&] {
        return PvSpaStandInEntity::makePoints(PvSpaStandInEntity::kRegion, std::move(chain), color);
    });
}

extern "C" PVSPAMODELER_EXPORT TavoSpaModeler *createTavoSpaModeler()
{
    return new PvSpaStandInModeler;
}

/// For tests: the number of stand-in entities alive.
extern "C" PVSPAMODELER_EXPORT std::size_t pvSpaStandInLiveEntities()
{
    return PvSpaStandInEntity::liveCount();
}
