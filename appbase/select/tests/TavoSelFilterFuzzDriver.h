// Drives the filter lists over a fuzzer's bytes. The bytes are read as groups of a filter list,
// at most 64: a byte picks the code (from a table of the codes the filter knows, or, for a byte
// of 0xF0 and above, the code of the next two bytes), then the value follows as the code's type
// wants it: a text as a length byte and that many characters (a length of 0x80 and above picks a
// word of a table: operators, names, patterns, attribute properties), 16- and 32-bit integers as
// two and four bytes, a real as one byte (below 0xF0 a value of a table, else eight bytes of a
// double), a point as three reals, bytes as a length byte and the bytes, an entity name as eight
// bytes (its check word made right when the first byte is even). The list runs against every
// entity of a small drawing (texts, an MText, circles, lines on layers, a lightweight polyline,
// an attribute definition, a block reference with and without attributes), whole and group by
// group: value comparisons of every kind, the entity's own values, point tests, attribute
// properties, the search flag and the string fields. A first byte of 0x4D makes the rest a mode
// string and two typed arguments instead, parsed as a mode-string selection parses them.
#pragma once

#include "KtDbAttributeDefinition.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDxfCode.h"
#include "KtDbImpObject.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPolyline.h"
#include "KtDbText.h"
#include "KtGePoint2d.h"
#include "KtRxClass.h"
#include "PvDbFuzzRuntime.h"
#include "TavoEntExcludeHandler.h"
#include "TavoMemory.h"
#include "TavoObtainSelectionSet.h"
#include "TavoResBuf.h"
#include "TavoSelFilter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace TavoSelFilterFuzz {

constexpr int kMaxGroups = 64;
/// A first byte that makes the rest a mode string with its arguments.
constexpr std::uint8_t kModeStringMark = 0x4D;

/// The codes a byte picks.
constexpr short kCodes[] = {-4,  -4,  -4,  -4,  -3,   -2,   -1,   0,    0,    1,    2,    3,
                            5,   6,   7,   8,   8,    10,   11,   39,   40,   41,   48,   60,
                            62,  66,  67,  70,  90,   100,  290,  310,  330,  370,  380,  390,
                            410, 420, 430, 440, 1000, 1001, 1005, 1071, 5001, 5003, 5005, 5011};

/// The words a text may be.
const wchar_t *const kWords[] = {L"*",
                                 L"=",
                                 L"!=",
                                 L"/=",
                                 L"<>",
                                 L"<",
                                 L"<=",
                                 L">",
                                 L">=",
                                 L"&",
                                 L"&=",
                                 L"<AND",
                                 L"AND>",
                                 L"<OR",
                                 L"OR>",
                                 L"<XOR",
                                 L"XOR>",
                                 L"<NOT",
                                 L"NOT>",
                                 L"<and",
                                 L"or>",
                                 L"=,<,>",
                                 L"*,*",
                                 L"=,=,=,=",
                                 L"A",
                                 L"B",
                                 L"0",
                                 L"a*",
                                 L"abc",
                                 L"ABC",
                                 L"TEXT",
                                 L"CIRCLE",
                                 L"LINE",
                                 L"LWPOLYLINE",
                                 L"INSERT",
                                 L"AcDbLine",
                                 L"AcDbEntity",
                                 L"MyClass",
                                 L"BLK",
                                 L"Model",
                                 L"Layout1",
                                 L"CONTINUOUS",
                                 L"Attribute,Text:Tag",
                                 L"Attribute,Text:Prompt",
                                 L"Attribute,Text:Value",
                                 L"Attribute,Text:Style",
                                 L"Attribute,Text:Justify",
                                 L"Attribute,Text:Height",
                                 L"Attribute,Text:Text alignment",
                                 L"Attribute,Misc:Invisible",
                                 L"Attribute,3D Visualization:Material",
                                 L"Attribute,",
                                 L"Attribute,Nothing",
                                 L"x,ab?,",
                                 L",",
                                 L"",
                                 L"[",
                                 L"~*",
                                 L"`#",
                                 L"APP",
                                 L"1F"};

const double kReals[] = {0.0,
                         1.0,
                         2.0,
                         -1.0,
                         1.00000000005,
                         2.000000000001,
                         0.5,
                         1e300,
                         -1e300,
                         std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::denorm_min()};

/// Reads the fuzzer's bytes in order; past the end every read gives 0.
struct Reader
{
    const std::uint8_t *data;
    std::size_t size;
    std::size_t at = 0;

    bool done() const { return at >= size; }

    std::uint8_t byte() { return at < size ? data[at++] : 0; }

    std::uint32_t word(int bytes)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | byte();
        return value;
    }

    double real()
    {
        std::uint8_t pick = byte();
        if (pick < 0xF0)
            return kReals[pick % (sizeof(kReals) / sizeof(kReals[0]))];
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = bits << 8 | byte();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    std::wstring text()
    {
        std::uint8_t length = byte();
        if (length >= 0x80)
            return kWords[(length - 0x80) % (sizeof(kWords) / sizeof(kWords[0]))];
        std::wstring result;
        for (int i = 0; i < (length & 0x3F); ++i) {
            std::uint8_t c = byte();
            result += c >= 0x80 ? static_cast<wchar_t>(0x400 + c) : static_cast<wchar_t>(c);
        }
        return result;
    }
};

/// One group with the value its code's type asks for; null when memory runs out.
inline resbuf *readGroup(Reader &in)
{
    std::uint8_t pick = in.byte();
    short code = pick >= 0xF0 ? static_cast<short>(in.word(2))
                              : kCodes[pick % (sizeof(kCodes) / sizeof(kCodes[0]))];
    resbuf *rb = ktutNewRb(code);
    if (!rb)
        return nullptr;
    // Texts and bytes go where the result-buffer layer keeps (and frees) them; the other
    // values by the code's value type.
    const bool text = GetResvalTypeFromDxftype(code) == RB_STRING
                      || ktdbGroupCodeToType(code) == KtDb::kDataText;
    const bool bytes = GetResvalTypeFromDxftype(code) == RB_BINARY
                       || ktdbGroupCodeToType(code) == KtDb::kDataBinaryChunk;
    int type = code == 5011 ? KtDbDxfCode::kInt32 : KtDbDxfCode::_getType(code);
    if (text)
        type = KtDbDxfCode::kText;
    else if (bytes)
        type = KtDbDxfCode::kBinaryChunk;
    switch (type) {
    case KtDbDxfCode::kText:
        // A text group may also come without text.
        if (in.byte() & 1)
            rb->resval.rstring = tavo__strdup(in.text().c_str());
        break;
    case KtDbDxfCode::kSymbolName:
    case KtDbDxfCode::kLayerName:
    case KtDbDxfCode::kHandleText:
        break;
    case KtDbDxfCode::kBool:
    case KtDbDxfCode::kInt8:
    case KtDbDxfCode::kInt16:
        rb->resval.rint = static_cast<short>(in.word(2));
        break;
    case KtDbDxfCode::kInt32:
        rb->resval.rlong = static_cast<std::int32_t>(in.word(4));
        break;
    case KtDbDxfCode::kInt64:
        rb->resval.rint64 = static_cast<std::int64_t>(in.word(4)) << 32 | in.word(4);
        break;
    case KtDbDxfCode::kReal:
    case KtDbDxfCode::kAngle:
        rb->resval.rreal = in.real();
        break;
    case KtDbDxfCode::kPoint:
        for (double &c : rb->resval.rpoint)
            c = in.real();
        break;
    case KtDbDxfCode::kBinaryChunk: {
        if (!bytes)
            break;
        std::uint8_t length = in.byte() & 0x3F;
        std::string chunk;
        for (int i = 0; i < length; ++i)
            chunk += static_cast<char>(in.byte());
        if (in.byte() & 1)
            ktutBuildRbBin(rb, length, chunk.data());
        break;
    }
    case KtDbDxfCode::kObjectHandle:
    case KtDbDxfCode::kSoftPointer:
    case KtDbDxfCode::kHardPointer:
    case KtDbDxfCode::kSoftOwner:
    case KtDbDxfCode::kHardOwner: {
        std::uint8_t first = in.byte();
        rb->resval.rlname[0] = static_cast<long long>(in.word(4)) << 32 | in.word(4);
        rb->resval.rlname[1] = static_cast<long long>(in.word(4));
        if ((first & 1) == 0)
            ktdbInitHqsNameKey(rb->resval.rlname);
        break;
    }
    default:
        break;
    }
    return rb;
}

/// A small drawing, built once for the process and only read afterwards.
struct Drawing
{
    PvDbFuzzServices services;
    std::unique_ptr<KtDbDatabase> db;
    std::vector<KtDbObjectId> entities;

    Drawing()
    {
        pvDbFuzzStartRuntime();
        static bool registered = false;
        if (!registered) {
            (void)KtDbDatabase::rxInit();
            ktrxBuildClassHierarchy();
            registered = true;
        }
        KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
        build();
        (void)KtDbImpObject::setDatabaseServices(former);
    }

    ~Drawing()
    {
        KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
        db.reset();
        (void)KtDbImpObject::setDatabaseServices(former);
    }

    Drawing(const Drawing &) = delete;
    Drawing &operator=(const Drawing &) = delete;

    void build()
    {
        db = std::make_unique<KtDbDatabase>(true, true);
        KtDbObjectId layerA = addLayer(L"A");
        KtDbObjectId layerB = addLayer(L"B");
        KtDbObjectId block = addBlock(L"BLK");
        add(new KtDbText(KtGePoint3d(0, 0, 0), L"abc"), layerA);
        add(new KtDbText(KtGePoint3d(0, 5, 0), L"ABC"), layerB);
        auto *mtext = new KtDbMText;
        (void)mtext->setContents(L"a\\Pb");
        add(mtext, layerA);
        add(new KtDbCircle(KtGePoint3d(1, 2, 0), KtGeVector3d(0, 0, 1), 1.00000000005), layerA);
        add(new KtDbCircle(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 0, 1), 2.1), layerB);
        auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
        (void)line->setThickness(2.0);
        add(line, layerB);
        auto *pline = new KtDbPolyline;
        (void)pline->addVertexAt(0, KtGePoint2d(0, 0));
        (void)pline->addVertexAt(1, KtGePoint2d(1, 1));
        (void)pline->setWidthsAt(0, 0.5, 1.0);
        add(pline, layerA);
        add(new KtDbAttributeDefinition(KtGePoint3d(0, 0, 0), L"value", L"T1", L"Tag?"), layerA);
        add(new KtDbBlockReference(KtGePoint3d(3, 3, 0), block), layerB);
        if (!db->paperSpaceVportId().isNull())
            entities.push_back(db->paperSpaceVportId());
    }

    KtDbObjectId addLayer(const wchar_t *name)
    {
        KtDbLayerTable *layers = nullptr;
        KtDbObjectId id;
        if (db->getLayerTable(layers, KtDb::kForWrite) != Tavo::eOk)
            return id;
        auto *layer = new KtDbLayerTableRecord;
        (void)layer->setName(name);
        if (layers->add(id, layer) == Tavo::eOk)
            (void)layer->close();
        else
            delete layer;
        (void)layers->close();
        return id;
    }

    KtDbObjectId addBlock(const wchar_t *name)
    {
        KtDbBlockTable *blocks = nullptr;
        KtDbObjectId id;
        if (db->getBlockTable(blocks, KtDb::kForWrite) != Tavo::eOk)
            return id;
        auto *record = new KtDbBlockTableRecord;
        (void)record->setName(name);
        if (blocks->add(id, record) == Tavo::eOk)
            (void)record->close();
        else
            delete record;
        (void)blocks->close();
        return id;
    }

    void add(KtDbEntity *entity, KtDbObjectId layer)
    {
        entity->setDatabaseDefaults(db.get());
        KtDbBlockTableRecord *model = nullptr;
        if (ktdbOpenObjectAs(db->currentSpaceId(), model, KtDb::kForWrite) != Tavo::eOk) {
            delete entity;
            return;
        }
        KtDbObjectId id;
        if (model->appendKtDbEntity(id, entity) == Tavo::eOk) {
            (void)entity->setLayer(layer);
            (void)entity->close();
            entities.push_back(id);
        } else {
            delete entity;
        }
        (void)model->close();
    }
};

inline Drawing &drawing()
{
    static Drawing shared;
    return shared;
}

/// Runs the list against one open entity; every list built here is released again.
inline void exercise(KtDbEntity *entity, const resbuf *list, std::uint8_t kinds)
{
    (void)TavoEntExcludeHandler::applyFilter(entity, list);
    (void)applyRelationalFilter(list, entity, entity->database());
    int kind = kinds;
    for (const resbuf *rb = list; rb; rb = rb->rbnext) {
        resbuf *own = GetRbForDxf(entity, rb);
        (void)matchRbValues(own, rb, kind % 12, nullptr);
        (void)matchRbValues(list, rb, kind % 12, nullptr);
        ktutRelRb(own);
        if (KtDbDxfCode::_getType(rb->restype) == KtDbDxfCode::kPoint)
            (void)pointGroupTest(list, rb, L"=,<,>=", nullptr);
        if (isCurrentAttributeFilter(rb) || (rb->restype == 1 && rb->resval.rstring)) {
            // Both kinds of group keep a text.
            resbuf *property = ktutNewRb(RB_NONE);
            if (property) {
                const wchar_t *name = std::wcschr(rb->resval.rstring, L',');
                (void)PropertyValueGet_FromAttDef(entity, name ? name + 1 : rb->resval.rstring,
                                                  property, false);
                ktutRelRb(property);
            }
        }
        ++kind;
    }
}

/// The mode strings a text may be.
const wchar_t *const kModes[] = {L"_W", L"W",  L"+.:S", L"-W",    L"CP", L"WP", L"F",  L".",
                                 L"M",  L"CL", L":$",   L":K",    L"X",  L"A",  L"_X", L":L",
                                 L"-M", L":E", L":N",   L":R",    L":U", L":V", L"I",  L"P",
                                 L"L",  L"G",  L"C",    L"_:S:E", L"+.", L"-",  L"",   L"_"};

/// A typed argument of a mode-string selection: none, a point, a list of points, the two texts
/// of ":$" or the keyword text of ":K".
inline TavoSSGetArgument readModeArgument(Reader &in, double (&point)[3], resbuf *&list,
                                          std::wstring &first, std::wstring &second)
{
    switch (in.byte() % 5) {
    case 1:
        for (double &c : point)
            c = in.real();
        return TavoSSGetArgument::point(point);
    case 2: {
        resbuf *tail = nullptr;
        for (int i = in.byte() % 6; i > 0; --i) {
            resbuf *rb = ktutNewRb(in.byte() & 1 ? RB_POINT3D : RB_STRING);
            if (!rb)
                break;
            if (rb->restype == RB_POINT3D) {
                for (double &c : rb->resval.rpoint)
                    c = in.real();
            } else {
                rb->resval.rstring = tavo__strdup(in.text().c_str());
            }
            (tail ? tail->rbnext : list) = rb;
            tail = rb;
        }
        return TavoSSGetArgument::list(list);
    }
    case 3:
        first = in.text();
        second = in.text();
        return TavoSSGetArgument::prompts(first, second);
    case 4:
        first = in.text();
        return TavoSSGetArgument::text(first);
    default:
        return TavoSSGetArgument();
    }
}

/// The mode string, then two typed arguments, parsed as a mode-string selection does before it
/// selects.
inline void runModeString(Reader &in)
{
    std::wstring mode;
    for (int i = in.byte() % 4; i >= 0 && !in.done(); --i) {
        std::uint8_t pick = in.byte();
        mode += pick >= 0x80 ? in.text() : kModes[pick % (sizeof(kModes) / sizeof(kModes[0]))];
    }
    double p1[3] = {};
    double p2[3] = {};
    resbuf *l1 = nullptr;
    resbuf *l2 = nullptr;
    std::wstring t1, t2, t3, t4;
    TavoSSGetArgument a1 = readModeArgument(in, p1, l1, t1, t2);
    TavoSSGetArgument a2 = readModeArgument(in, p2, l2, t3, t4);
    {
        TavoObtainSelectionSet selection(a1, a2, mode.c_str(), nullptr);
        selection.initData();
        (void)selection.getSelModeByStrParams();
        (void)selection.modeFlags();
        (void)selection.params().mark;
    }
    ktutRelRb(l1);
    ktutRelRb(l2);
}

/// 0 after a run; the sanitizers and the fuzzer report what breaks.
inline int run(const std::uint8_t *data, std::size_t size)
{
    Drawing &d = drawing();
    Reader in{data, size};
    const std::uint8_t kinds = in.byte();
    if (kinds == kModeStringMark) {
        runModeString(in);
        return 0;
    }
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    for (int i = 0; i < kMaxGroups && !in.done(); ++i) {
        resbuf *rb = readGroup(in);
        if (!rb)
            break;
        (tail ? tail->rbnext : head) = rb;
        tail = rb;
    }
    for (const KtDbObjectId &id : d.entities) {
        KtDbEntity *entity = nullptr;
        if (ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk)
            continue;
        exercise(entity, head, kinds);
        (void)entity->close();
    }
    (void)getSearchFlag(head);
    (void)matchStrFields(head, head);
    ktutRelRb(head);
    return 0;
}

} // namespace TavoSelFilterFuzz
