// The material object in DWG and DXF: its record, the colour, map, mapper, texture and variant
// forms inside it, and the two flavours of DXF filing.

#include "KtCmColor.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbMaterialImp.h"
#include "KtDbWholeNumber.h"
#include "KtGeMatrix3d.h"
#include "KtGiMaterialTexture.h"
#include "KtGiVariant.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <memory>

namespace {

// The DXF group codes of one channel's map, in the order they are filed.
struct MaterialMapCodes
{
    short blend;
    short source;
    short fileName;
    short projection;
    short tiling;
    short autoTransform;
    short transform;
};

const MaterialMapCodes kMaterialMapCodes[KtDbMaterialImp::kChannelCount] = {
        {42, 72, 3, 73, 74, 75, 43},       {46, 77, 4, 78, 79, 170, 47},
        {48, 171, 6, 172, 173, 174, 49},   {141, 175, 7, 176, 177, 178, 142},
        {143, 179, 8, 270, 271, 272, 144}, {146, 273, 9, 274, 275, 276, 147},
};

// The type word a DWG texture record holds for a map of source 2 without a procedural texture:
// none of wood, marble or generic, so that the reader takes it as no texture.
constexpr short kMaterialNoTextureType = -1;

// Stray texture values. A diffuse texture value without its texture: a resbuf chain answers
// eNullObjectPointer to its caller, while a file's reading passes over the value and reads on.
// A file reader that met the status would keep the record only as a placeholder, which no DWG
// save writes, so one stray value would cost the drawing its material.

int materialFilerVersion(const KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

int materialDxfVersion(const KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

const KtGiProceduralTexture *materialProcedural(const KtGiMaterialMap &map)
{
    const KtGiMaterialTexture *texture = map.texture();
    if (!texture || !ktrxIsKindOf(texture, KtGiProceduralTexture::desc()))
        return nullptr;
    return static_cast<const KtGiProceduralTexture *>(texture);
}

// ---- DWG ----------------------------------------------------------------------------------------

void materialDwgOutColor(KtDbDwgFiler *filer, const KtGiMaterialColor &color)
{
    (void)filer->writeUInt8(static_cast<unsigned char>(color.method()));
    (void)filer->writeDouble(color.factor());
    if (color.method() == KtGiMaterialColor::kOverride)
        (void)filer->writeInt32(static_cast<int>(color.color().color()));
}

void materialDwgInColor(KtDbDwgFiler *filer, KtGiMaterialColor &color)
{
    unsigned char method = 0;
    double factor = 1.0;
    (void)filer->readUInt8(&method);
    color.setMethod(static_cast<KtGiMaterialColor::Method>(method));
    (void)filer->readDouble(&factor);
    color.setFactor(factor);
    if (method == KtGiMaterialColor::kOverride) {
        int word = 0;
        (void)filer->readInt32(&word);
        KtDbMaterialImp::setColorWord(color, static_cast<unsigned int>(word));
    }
}

void materialDwgOutMapper(KtDbDwgFiler *filer, const KtGiMapper &mapper)
{
    (void)filer->writeUInt8(static_cast<unsigned char>(mapper.projection()));
    (void)filer->writeUInt8(static_cast<unsigned char>(mapper.uTiling()));
    if (filer->filerType() != 0)
        (void)filer->writeUInt8(static_cast<unsigned char>(mapper.vTiling()));
    (void)filer->writeUInt8(static_cast<unsigned char>(mapper.autoTransform()));
    const KtGeMatrix3d &transform = mapper.transform();
    for (unsigned int row = 0; row < 4; ++row)
        for (unsigned int col = 0; col < 4; ++col)
            (void)filer->writeDouble(transform(row, col));
}

void materialDwgInMapper(KtDbDwgFiler *filer, KtGiMapper &mapper)
{
    unsigned char projection = 1;
    unsigned char uTiling = 1;
    unsigned char autoTransform = 1;
    (void)filer->readUInt8(&projection);
    (void)filer->readUInt8(&uTiling);
    unsigned char vTiling = uTiling;
    if (filer->filerType() != 0)
        (void)filer->readUInt8(&vTiling);
    (void)filer->readUInt8(&autoTransform);
    KtGeMatrix3d transform;
    for (unsigned int row = 0; row < 4; ++row)
        for (unsigned int col = 0; col < 4; ++col)
            (void)filer->readDouble(&transform(row, col));
    mapper.setProjection(static_cast<KtGiMapper::Projection>(projection));
    mapper.setUTiling(static_cast<KtGiMapper::Tiling>(uTiling));
    mapper.setVTiling(static_cast<KtGiMapper::Tiling>(vTiling));
    mapper.setAutoTransform(static_cast<KtGiMapper::AutoTransform>(autoTransform));
    mapper.setTransform(transform);
}

void materialDwgOutTexture(KtDbDwgFiler *filer, const KtGiMaterialMap &map)
{
    const KtGiProceduralTexture *texture = materialProcedural(map);
    if (!texture) {
        (void)filer->writeInt16(kMaterialNoTextureType);
        return;
    }
    const int type = static_cast<int>(texture->type());
    (void)filer->writeInt16(static_cast<short>(type));
    if (type == 0) {
        const auto *wood = static_cast<const KtGiWoodTexture *>(texture);
        materialDwgOutColor(filer, wood->color1());
        materialDwgOutColor(filer, wood->color2());
        (void)filer->writeDouble(wood->radialNoise());
        (void)filer->writeDouble(wood->axialNoise());
        (void)filer->writeDouble(wood->grainThickness());
    } else if (type == 1) {
        const auto *marble = static_cast<const KtGiMarbleTexture *>(texture);
        materialDwgOutColor(filer, marble->stoneColor());
        materialDwgOutColor(filer, marble->veinColor());
        (void)filer->writeDouble(marble->veinSpacing());
        (void)filer->writeDouble(marble->veinWidth());
    } else if (type == 2) {
        KtDbMaterialImp::writeVariantRecord(
                filer, KtDbMaterialImp::genericDefinition(
                               static_cast<const KtGiGenericTexture *>(texture)));
    }
}

void materialDwgInTexture(KtDbDwgFiler *filer, KtGiMaterialMap &map)
{
    short type = kMaterialNoTextureType;
    (void)filer->readInt16(&type);
    if (type == 0) {
        KtGiWoodTexture wood;
        KtGiMaterialColor color;
        materialDwgInColor(filer, color);
        wood.setColor1(color);
        materialDwgInColor(filer, color);
        wood.setColor2(color);
        double value = 0.0;
        (void)filer->readDouble(&value);
        wood.setRadialNoise(value);
        (void)filer->readDouble(&value);
        wood.setAxialNoise(value);
        (void)filer->readDouble(&value);
        wood.setGrainThickness(value);
        map.setTexture(&wood);
    } else if (type == 1) {
        KtGiMarbleTexture marble;
        KtGiMaterialColor color;
        materialDwgInColor(filer, color);
        marble.setStoneColor(color);
        materialDwgInColor(filer, color);
        marble.setVeinColor(color);
        double value = 0.0;
        (void)filer->readDouble(&value);
        marble.setVeinSpacing(value);
        (void)filer->readDouble(&value);
        marble.setVeinWidth(value);
        map.setTexture(&marble);
    } else if (type == 2) {
        // The definition follows the type; it is read whole so that the fields after it stay
        // in place.
        KtGiVariant definition;
        if (KtDbMaterialImp::readVariantRecord(filer, definition) != Tavo::eOk) {
            map.setTexture(nullptr);
            return;
        }
        KtGiGenericTexture generic;
        (void)generic.setDefinition(definition);
        map.setTexture(&generic);
    } else {
        map.setTexture(nullptr);
    }
}

void materialDwgOutMap(KtDbDwgFiler *filer, const KtGiMaterialMap &map)
{
    (void)filer->writeDouble(map.blendFactor());
    materialDwgOutMapper(filer, map.mapper());
    const int source = static_cast<int>(map.source());
    (void)filer->writeUInt8(static_cast<unsigned char>(source));
    if (source == 1)
        (void)filer->writeString(map.sourceFileName());
    else if (source == 2)
        materialDwgOutTexture(filer, map);
}

void materialDwgInMap(KtDbDwgFiler *filer, KtGiMaterialMap &map)
{
    double blend = 1.0;
    (void)filer->readDouble(&blend);
    map.setBlendFactor(blend);
    KtGiMapper mapper;
    materialDwgInMapper(filer, mapper);
    map.setMapper(mapper);
    unsigned char source = 1;
    (void)filer->readUInt8(&source);
    map.setSource(static_cast<KtGiMaterialMap::Source>(source));
    if (source == 1) {
        KtString name;
        (void)filer->readString(name);
        map.setSourceFileName(name.kwszPtr());
    } else if (source == 2) {
        materialDwgInTexture(filer, map);
    }
}

// ---- DXF ----------------------------------------------------------------------------------------

void materialDxfOutColor(KtDbDxfFiler *filer, const KtGiMaterialColor &color, short methodCode,
                         short factorCode, short wordCode)
{
    const bool all = filer->includesDefaultValues();
    if (all || color.method() != 0)
        (void)filer->writeInt16(methodCode, static_cast<short>(color.method()));
    if (all || color.factor() != 1.0)
        (void)filer->writeDouble(factorCode, color.factor());
    if (color.method() == KtGiMaterialColor::kOverride)
        (void)filer->writeInt32(wordCode, static_cast<int>(color.color().color()));
}

void materialDxfOutTiling(KtDbDxfFiler *filer, short code, const KtGiMapper &mapper)
{
    const int u = static_cast<int>(mapper.uTiling());
    const int v = static_cast<int>(mapper.vTiling());
    if (filer->filerType() == 0) {
        // A file holds one tiling; differing ones travel in a record of the extension
        // dictionary.
        if (u != 1)
            (void)filer->writeInt16(code, static_cast<short>(u));
        return;
    }
    const bool all = filer->includesDefaultValues();
    if (u != v) {
        (void)filer->writeInt16(code, static_cast<short>(u));
        (void)filer->writeInt16(code, static_cast<short>(v));
        return;
    }
    if (all || u != 1)
        (void)filer->writeInt16(code, static_cast<short>(u));
    if (all || v != 1)
        (void)filer->writeInt16(code, static_cast<short>(v));
}

void materialDxfOutMap(KtDbDxfFiler *filer, const KtGiMaterialMap &map,
                       const MaterialMapCodes &codes, int defaultSource)
{
    const bool all = filer->includesDefaultValues();
    if (all || map.blendFactor() != 1.0)
        (void)filer->writeDouble(codes.blend, map.blendFactor());
    if (all || static_cast<int>(map.source()) != defaultSource)
        (void)filer->writeInt16(codes.source, static_cast<short>(map.source()));
    const wchar_t *fileName = map.sourceFileName();
    if (all || (fileName && *fileName))
        (void)filer->writeString(codes.fileName, fileName ? fileName : L"");
    const KtGiMapper &mapper = map.mapper();
    if (all || mapper.projection() != 1)
        (void)filer->writeInt16(codes.projection, static_cast<short>(mapper.projection()));
    materialDxfOutTiling(filer, codes.tiling, mapper);
    if (all || mapper.autoTransform() != 1)
        (void)filer->writeInt16(codes.autoTransform, static_cast<short>(mapper.autoTransform()));
    const KtGeMatrix3d &transform = mapper.transform();
    if (!transform.isEqualTo(KtGeMatrix3d::kIdentity))
        for (unsigned int row = 0; row < 4; ++row)
            for (unsigned int col = 0; col < 4; ++col)
                (void)filer->writeDouble(codes.transform, transform(row, col));
}

void materialDxfOutTexture(KtDbDxfFiler *filer, const KtGiMaterialMap &map, int channel)
{
    const KtGiProceduralTexture *texture = materialProcedural(map);
    if (!texture)
        return;
    const bool chain = filer->filerType() != 0;
    if (chain) {
        (void)filer->writeBool(292, true);
        (void)filer->writeInt16(277, static_cast<short>(channel));
    }
    const int type = static_cast<int>(texture->type());
    (void)filer->writeUInt16(277, static_cast<unsigned short>(type));
    if (type == 0) {
        const auto *wood = static_cast<const KtGiWoodTexture *>(texture);
        const KtGiMaterialColor &one = wood->color1();
        const KtGiMaterialColor &two = wood->color2();
        (void)filer->writeUInt16(278, static_cast<unsigned short>(one.method()));
        (void)filer->writeDouble(460, one.factor());
        (void)filer->writeInt32(95, static_cast<int>(one.color().color()));
        (void)filer->writeUInt16(279, static_cast<unsigned short>(two.method()));
        (void)filer->writeDouble(461, two.factor());
        (void)filer->writeInt32(96, static_cast<int>(two.color().color()));
        (void)filer->writeDouble(462, wood->radialNoise());
        (void)filer->writeDouble(463, wood->axialNoise());
        (void)filer->writeDouble(464, wood->grainThickness());
    } else if (type == 1) {
        const auto *marble = static_cast<const KtGiMarbleTexture *>(texture);
        const KtGiMaterialColor &stone = marble->stoneColor();
        const KtGiMaterialColor &vein = marble->veinColor();
        // The method groups are written whatever their value: readers take the factor and the
        // word by position after them, and without them the colour would not come back.
        (void)filer->writeUInt8(280, static_cast<unsigned char>(stone.method()));
        (void)filer->writeDouble(465, stone.factor());
        (void)filer->writeInt32(97, static_cast<int>(stone.color().color()));
        (void)filer->writeUInt8(281, static_cast<unsigned char>(vein.method()));
        (void)filer->writeDouble(466, vein.factor());
        (void)filer->writeInt32(98, static_cast<int>(vein.color().color()));
        (void)filer->writeDouble(466, marble->veinSpacing());
        (void)filer->writeDouble(467, marble->veinWidth());
    } else if (type == 2) {
        KtDbMaterialImp::writeVariantGroups(
                filer, KtDbMaterialImp::genericDefinition(
                               static_cast<const KtGiGenericTexture *>(texture)));
    }
}

void materialFreeName(wchar_t *&name)
{
    void *buffer = name;
    ktutDelBuffer(buffer);
    name = nullptr;
}

// Reads one group into rb; false at the end of the data or on an error.
bool materialNextGroup(KtDbDxfFiler *filer, resbuf &rb)
{
    rb = resbuf{};
    return filer->readResBuf(&rb) == Tavo::eOk;
}

// The resbuf-chain form of a texture after its 292: channel, 277 and the type, then the values
// by position. eNullObjectPointer never; the filer's error for a broken definition.
Tavo::ErrorStatus materialDxfInChainTexture(KtDbMaterialImp &imp, KtDbDxfFiler *filer, int channel)
{
    resbuf rb{};
    if (!materialNextGroup(filer, rb) || rb.restype != 277)
        return Tavo::eOk;
    const int type = static_cast<unsigned short>(KtDbMaterialImp::groupInt(rb));
    if (type == 0xFFFF)
        return Tavo::eOk;
    KtGiMaterialMap scratch;
    KtGiMaterialMap &map = channel >= 0 && channel < KtDbMaterialImp::kChannelCount
                                   ? imp.filedMap(channel)
                                   : scratch;
    const auto readColor = [filer](KtGiMaterialColor &color) {
        resbuf group{};
        if (materialNextGroup(filer, group))
            color.setMethod(
                    static_cast<KtGiMaterialColor::Method>(KtDbMaterialImp::groupInt(group)));
        if (materialNextGroup(filer, group))
            color.setFactor(KtDbMaterialImp::groupReal(group));
        if (materialNextGroup(filer, group) && color.method() == KtGiMaterialColor::kOverride)
            KtDbMaterialImp::setColorWord(
                    color, static_cast<unsigned int>(KtDbMaterialImp::groupInt(group)));
    };
    const auto readReal = [filer]() {
        resbuf group{};
        return materialNextGroup(filer, group) ? KtDbMaterialImp::groupReal(group) : 0.0;
    };
    if (type == 0) {
        KtGiWoodTexture wood;
        KtGiMaterialColor color = wood.color1();
        readColor(color);
        wood.setColor1(color);
        color = wood.color2();
        readColor(color);
        wood.setColor2(color);
        wood.setRadialNoise(readReal());
        wood.setAxialNoise(readReal());
        wood.setGrainThickness(readReal());
        map.setTexture(&wood);
    } else if (type == 1) {
        KtGiMarbleTexture marble;
        KtGiMaterialColor color = marble.stoneColor();
        readColor(color);
        marble.setStoneColor(color);
        color = marble.veinColor();
        readColor(color);
        marble.setVeinColor(color);
        marble.setVeinSpacing(readReal());
        marble.setVeinWidth(readReal());
        map.setTexture(&marble);
    } else if (type == 2) {
        KtGiVariant definition;
        const Tavo::ErrorStatus es = KtDbMaterialImp::readVariantGroups(filer, definition);
        if (es != Tavo::eOk)
            return es;
        KtGiGenericTexture generic;
        (void)generic.setDefinition(definition);
        map.setTexture(&generic);
    } else {
        map.setTexture(nullptr);
    }
    return Tavo::eOk;
}

// The colour of a file's diffuse texture after its method group (version 26 on: method, factor
// and word by position).
void materialDxfInTextureColor(KtDbDxfFiler *filer, KtGiMaterialColor &color)
{
    (void)filer->pushBackItem();
    resbuf rb{};
    if (!materialNextGroup(filer, rb))
        return;
    color.setMethod(static_cast<KtGiMaterialColor::Method>(KtDbMaterialImp::groupInt(rb)));
    if (!materialNextGroup(filer, rb))
        return;
    color.setFactor(KtDbMaterialImp::groupReal(rb));
    if (!materialNextGroup(filer, rb))
        return;
    if (color.method() == KtGiMaterialColor::kOverride)
        KtDbMaterialImp::setColorWord(color,
                                      static_cast<unsigned int>(KtDbMaterialImp::groupInt(rb)));
}

// The map of a channel's code among the seven of its kind, or -1.
int materialChannelOf(short code, short MaterialMapCodes::*member)
{
    for (int channel = 0; channel < KtDbMaterialImp::kChannelCount; ++channel)
        if (kMaterialMapCodes[channel].*member == code)
            return channel;
    return -1;
}

} // namespace

// ---- Shared forms -------------------------------------------------------------------------------

KtGiVariant KtDbMaterialImp::genericDefinition(const KtGiGenericTexture *texture)
{
    KtGiVariant *copy = nullptr;
    if (texture)
        (void)texture->definition(copy);
    const std::unique_ptr<KtGiVariant> owned(copy);
    return owned ? *owned : KtGiVariant();
}

int KtDbMaterialImp::groupInt(const resbuf &rb)
{
    switch (ktdbGroupCodeToType(rb.restype)) {
    case KtDb::kDataInt32:
        return rb.resval.rlong;
    case KtDb::kDataInt16:
    case KtDb::kDataInt8:
        return rb.resval.rint;
    case KtDb::kDataReal:
        return ktdbWholeNumber(rb.resval.rreal);
    default:
        return 0;
    }
}

double KtDbMaterialImp::groupReal(const resbuf &rb)
{
    switch (ktdbGroupCodeToType(rb.restype)) {
    case KtDb::kDataReal:
        return rb.resval.rreal;
    case KtDb::kDataInt32:
        return rb.resval.rlong;
    case KtDb::kDataInt16:
    case KtDb::kDataInt8:
        return rb.resval.rint;
    default:
        return 0.0;
    }
}

void KtDbMaterialImp::setColorWord(KtGiMaterialColor &color, unsigned int word)
{
    // The entity colour stores even a word it refuses; one of no known method leaves the true
    // colour 0,0,0 that the colour starts from.
    KtCmEntityColor entityColor;
    KtCmEntityColor candidate;
    if (candidate.setColor(word) == Tavo::eOk)
        entityColor = candidate;
    color.setColor(entityColor);
}

void KtDbMaterialImp::writeVariantGroups(KtDbDxfFiler *filer, const KtGiVariant &value)
{
    switch (value.type()) {
    case KtGiVariant::kBoolean:
        (void)filer->writeBool(291, value.asBoolean());
        break;
    case KtGiVariant::kInt:
        (void)filer->writeInt16(271, static_cast<short>(value.asInt()));
        break;
    case KtGiVariant::kDouble:
        (void)filer->writeDouble(469, value.asDouble());
        break;
    case KtGiVariant::kColor:
        (void)value.asColor().dxfOut(filer);
        (void)filer->writeBool(291, false);
        break;
    case KtGiVariant::kString:
        (void)filer->writeString(301, value.asString());
        break;
    case KtGiVariant::kTable: {
        const int count = value.getElemCount();
        for (int index = 0; index < count; ++index) {
            wchar_t *name = nullptr;
            const KtGiVariant *element = value.getElemAt(index, name);
            if (element && element->type() != KtGiVariant::kUndefined) {
                (void)filer->writeString(300, name ? name : L"");
                writeVariantGroups(filer, *element);
            }
            materialFreeName(name);
        }
        (void)filer->writeBool(292, false);
        break;
    }
    default:
        break;
    }
}

Tavo::ErrorStatus KtDbMaterialImp::readVariantGroups(KtDbDxfFiler *filer, KtGiVariant &value,
                                                     int depth)
{
    if (depth > kMaxVariantDepth)
        return filer->setError(Tavo::eBadDxfSequence, L"Material texture nested too deep");
    resbuf rb{};
    while (materialNextGroup(filer, rb)) {
        switch (rb.restype) {
        case 62:
        case 420:
        case 430: {
            (void)filer->pushBackItem();
            KtCmColor color;
            (void)color.dxfIn(filer);
            value.set(color);
            // The 291 that closes a colour.
            if (materialNextGroup(filer, rb) && rb.restype != 291)
                (void)filer->pushBackItem();
            return Tavo::eOk;
        }
        case 271:
            value.set(groupInt(rb));
            return Tavo::eOk;
        case 291:
            value.set(groupInt(rb) != 0);
            return Tavo::eOk;
        case 469:
            value.set(groupReal(rb));
            return Tavo::eOk;
        case 301:
            value.set(rb.resval.rstring ? rb.resval.rstring : L"");
            return Tavo::eOk;
        case 300: {
            const KtString name(rb.resval.rstring ? rb.resval.rstring : L"");
            KtGiVariant element;
            const Tavo::ErrorStatus es = readVariantGroups(filer, element, depth + 1);
            if (es != Tavo::eOk)
                return es;
            value.setElem(name.kwszPtr(), element);
            break;
        }
        case 292:
            return Tavo::eOk;
        default:
            // Not a variant's group: it belongs to whoever reads on.
            (void)filer->pushBackItem();
            return Tavo::eOk;
        }
    }
    return Tavo::eOk;
}

void KtDbMaterialImp::writeVariantRecord(KtDbDwgFiler *filer, const KtGiVariant &value)
{
    (void)filer->writeInt16(static_cast<short>(value.type()));
    switch (value.type()) {
    case KtGiVariant::kBoolean:
        (void)filer->writeBool(value.asBoolean());
        break;
    case KtGiVariant::kInt:
        (void)filer->writeInt16(static_cast<short>(value.asInt()));
        break;
    case KtGiVariant::kDouble:
        (void)filer->writeDouble(value.asDouble());
        break;
    case KtGiVariant::kColor:
        (void)value.asColor().dwgOut(filer);
        break;
    case KtGiVariant::kString:
        (void)filer->writeString(value.asString());
        break;
    case KtGiVariant::kTable: {
        const int count = value.getElemCount();
        short defined = 0;
        for (int index = 0; index < count; ++index) {
            wchar_t *name = nullptr;
            const KtGiVariant *element = value.getElemAt(index, name);
            if (element && element->type() != KtGiVariant::kUndefined)
                ++defined;
            materialFreeName(name);
        }
        (void)filer->writeInt16(defined);
        for (int index = 0; index < count; ++index) {
            wchar_t *name = nullptr;
            const KtGiVariant *element = value.getElemAt(index, name);
            if (element && element->type() != KtGiVariant::kUndefined) {
                (void)filer->writeString(name ? name : L"");
                writeVariantRecord(filer, *element);
            }
            materialFreeName(name);
        }
        break;
    }
    default:
        break;
    }
}

Tavo::ErrorStatus KtDbMaterialImp::readVariantRecord(KtDbDwgFiler *filer, KtGiVariant &value,
                                                     int depth)
{
    if (depth > kMaxVariantDepth) {
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return Tavo::eDwgObjectImproperlyRead;
    }
    short type = 0;
    if (filer->readInt16(&type) != Tavo::eOk)
        return filer->filerStatus();
    switch (type) {
    case KtGiVariant::kBoolean: {
        bool flag = false;
        (void)filer->readBool(&flag);
        value.set(flag);
        break;
    }
    case KtGiVariant::kInt: {
        short number = 0;
        (void)filer->readInt16(&number);
        value.set(static_cast<int>(number));
        break;
    }
    case KtGiVariant::kDouble: {
        double number = 0.0;
        (void)filer->readDouble(&number);
        value.set(number);
        break;
    }
    case KtGiVariant::kColor: {
        KtCmColor color;
        (void)color.dwgIn(filer);
        value.set(color);
        break;
    }
    case KtGiVariant::kString: {
        KtString text;
        (void)filer->readString(text);
        value.set(text.kwszPtr());
        break;
    }
    case KtGiVariant::kTable: {
        short count = 0;
        (void)filer->readInt16(&count);
        if (count < 0) {
            filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
            return Tavo::eDwgObjectImproperlyRead;
        }
        // Every element takes at least its name and its type word, so a count beyond the data
        // ends at the first read that fails.
        for (short index = 0; index < count && filer->filerStatus() == Tavo::eOk; ++index) {
            KtString name;
            if (filer->readString(name) != Tavo::eOk)
                break;
            KtGiVariant element;
            const Tavo::ErrorStatus es = readVariantRecord(filer, element, depth + 1);
            if (es != Tavo::eOk)
                return es;
            value.setElem(name.kwszPtr(), element);
        }
        break;
    }
    default:
        break;
    }
    return filer->filerStatus();
}

// ---- The material's record ----------------------------------------------------------------------

Tavo::ErrorStatus KtDbMaterialImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(m_name);
    (void)filer->writeString(m_description);
    materialDwgOutColor(filer, m_ambient);
    materialDwgOutColor(filer, m_diffuse);
    materialDwgOutMap(filer, m_filedDiffuseMap);
    materialDwgOutColor(filer, m_specular);
    materialDwgOutMap(filer, m_filedSpecularMap);
    (void)filer->writeDouble(m_glossFactor);
    materialDwgOutMap(filer, m_filedReflectionMap);
    (void)filer->writeDouble(m_opacityPercentage);
    materialDwgOutMap(filer, m_filedOpacityMap);
    materialDwgOutMap(filer, m_filedBumpMap);
    (void)filer->writeDouble(m_refractionIndex);
    materialDwgOutMap(filer, m_filedRefractionMap);
    if (materialFilerVersion(filer) >= 26) {
        (void)filer->writeDouble(m_translucence);
        (void)filer->writeDouble(m_selfIllumination);
        (void)filer->writeDouble(m_reflectivity);
        (void)filer->writeInt32(m_illuminationModel);
        (void)filer->writeInt32(m_channelFlags);
        (void)filer->writeInt32(m_mode);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbMaterialImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readString(m_name);
    (void)filer->readString(m_description);
    materialDwgInColor(filer, m_ambient);
    materialDwgInColor(filer, m_diffuse);
    materialDwgInMap(filer, m_filedDiffuseMap);
    materialDwgInColor(filer, m_specular);
    materialDwgInMap(filer, m_filedSpecularMap);
    (void)filer->readDouble(&m_glossFactor);
    materialDwgInMap(filer, m_filedReflectionMap);
    (void)filer->readDouble(&m_opacityPercentage);
    materialDwgInMap(filer, m_filedOpacityMap);
    materialDwgInMap(filer, m_filedBumpMap);
    (void)filer->readDouble(&m_refractionIndex);
    materialDwgInMap(filer, m_filedRefractionMap);
    if (materialFilerVersion(filer) >= 26) {
        (void)filer->readDouble(&m_translucence);
        (void)filer->readDouble(&m_selfIllumination);
        (void)filer->readDouble(&m_reflectivity);
        (void)filer->readInt32(&m_illuminationModel);
        (void)filer->readInt32(&m_channelFlags);
        (void)filer->readInt32(&m_mode);
    }
    // A copy, an undo or a clone is composed by nobody: what it read is the material's whole
    // state. A file's records come later, through the composing.
    if (filer->filerType() != 0)
        copyFiledMapsToApi();
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbMaterialImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const bool chain = filer->filerType() != 0;
    if (chain)
        const_cast<KtDbMaterialImp *>(this)->copyApiMapsToFiled();
    const bool all = filer->includesDefaultValues();
    const int version = materialDxfVersion(filer);
    (void)filer->writeString(100, L"AcDbMaterial");
    // The key the material dictionary holds the material under names it in the file.
    KtString name = m_name;
    KtDbObject *owner = nullptr;
    if (!ownerId().isNull() && ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForRead) == Tavo::eOk) {
        if (const KtDbDictionary *dictionary = KtDbDictionary::cast(owner)) {
            KtString key;
            if (dictionary->nameAt(objectId(), key) == Tavo::eOk && !key.isEmpty())
                name = key;
        }
        (void)owner->close();
    }
    (void)filer->writeString(1, name);
    if (all || !m_description.isEmpty())
        (void)filer->writeString(2, m_description);
    materialDxfOutColor(filer, m_ambient, 70, 40, 90);
    materialDxfOutColor(filer, m_diffuse, 71, 41, 91);
    materialDxfOutMap(filer, m_filedDiffuseMap, kMaterialMapCodes[kDiffuseChannel], 1);
    if (version >= 26)
        materialDxfOutTexture(filer, m_filedDiffuseMap, kDiffuseChannel);
    if (all || m_glossFactor != 0.5)
        (void)filer->writeDouble(44, m_glossFactor);
    materialDxfOutColor(filer, m_specular, 76, 45, 92);
    materialDxfOutMap(filer, m_filedSpecularMap, kMaterialMapCodes[kSpecularChannel], 1);
    if (chain)
        materialDxfOutTexture(filer, m_filedSpecularMap, kSpecularChannel);
    materialDxfOutMap(filer, m_filedReflectionMap, kMaterialMapCodes[kReflectionChannel], 1);
    if (chain)
        materialDxfOutTexture(filer, m_filedReflectionMap, kReflectionChannel);
    if (all || m_opacityPercentage != 1.0)
        (void)filer->writeDouble(140, m_opacityPercentage);
    materialDxfOutMap(filer, m_filedOpacityMap, kMaterialMapCodes[kOpacityChannel], 1);
    if (chain)
        materialDxfOutTexture(filer, m_filedOpacityMap, kOpacityChannel);
    materialDxfOutMap(filer, m_filedBumpMap, kMaterialMapCodes[kBumpChannel], 1);
    if (chain)
        materialDxfOutTexture(filer, m_filedBumpMap, kBumpChannel);
    if (all || m_refractionIndex != 1.0)
        (void)filer->writeDouble(145, m_refractionIndex);
    materialDxfOutMap(filer, m_filedRefractionMap, kMaterialMapCodes[kRefractionChannel], 0);
    if (chain)
        materialDxfOutTexture(filer, m_filedRefractionMap, kRefractionChannel);
    if (version >= 26) {
        if (all || m_translucence != 0.0)
            (void)filer->writeDouble(148, m_translucence);
        if (all || m_selfIllumination != 0.0)
            (void)filer->writeDouble(149, m_selfIllumination);
        if (all || m_reflectivity != 0.0)
            (void)filer->writeDouble(468, m_reflectivity);
        if (all || m_illuminationModel != 0)
            (void)filer->writeInt32(93, m_illuminationModel);
        // Always: a reader without the group takes every channel on (127), so none (0) would
        // not come back.
        (void)filer->writeInt32(94, m_channelFlags);
        if (all || m_mode != 0)
            (void)filer->writeUInt8(282, static_cast<unsigned char>(m_mode));
    }
    if (chain) {
        (void)filer->writeBool(291, m_advanced);
        (void)filer->writeDouble(460, m_colorBleedScale);
        (void)filer->writeDouble(461, m_indirectBumpScale);
        (void)filer->writeDouble(462, m_reflectanceScale);
        (void)filer->writeDouble(463, m_transmittanceScale);
        (void)filer->writeBool(290, m_twoSided);
        (void)filer->writeInt16(270, static_cast<short>(m_luminanceMode));
        (void)filer->writeDouble(464, m_luminance);
        (void)filer->writeBool(293, m_anonymous);
        (void)filer->writeInt16(272, static_cast<short>(m_globalIllumination));
        (void)filer->writeInt16(273, static_cast<short>(m_finalGather));
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbMaterialImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbMaterial"))
        return Tavo::eOk;
    const bool chain = filer->filerType() != 0;
    const int version = materialDxfVersion(filer);
    resbuf rb{};
    while (materialNextGroup(filer, rb)) {
        const short code = rb.restype;
        const auto text = [&rb]() { return rb.resval.rstring ? rb.resval.rstring : L""; };
        int channel = -1;
        switch (code) {
        case 1:
            m_name = text();
            continue;
        case 2:
            m_description = text();
            continue;
        case 70:
        case 71:
        case 76: {
            KtGiMaterialColor &color = code == 70 ? m_ambient : code == 71 ? m_diffuse : m_specular;
            color.setMethod(static_cast<KtGiMaterialColor::Method>(groupInt(rb)));
            continue;
        }
        case 40:
        case 41:
        case 45: {
            KtGiMaterialColor &color = code == 40 ? m_ambient : code == 41 ? m_diffuse : m_specular;
            color.setFactor(groupReal(rb));
            continue;
        }
        case 90:
        case 91:
        case 92: {
            KtGiMaterialColor &color = code == 90 ? m_ambient : code == 91 ? m_diffuse : m_specular;
            setColorWord(color, static_cast<unsigned int>(groupInt(rb)));
            continue;
        }
        case 44:
            m_glossFactor = groupReal(rb);
            continue;
        case 140:
            m_opacityPercentage = groupReal(rb);
            continue;
        case 145:
            m_refractionIndex = groupReal(rb);
            continue;
        case 148:
            m_translucence = groupReal(rb);
            continue;
        case 149:
            m_selfIllumination = groupReal(rb);
            continue;
        case 468:
            m_reflectivity = groupReal(rb);
            continue;
        case 93:
            m_illuminationModel = groupInt(rb);
            continue;
        case 94:
            m_channelFlags = groupInt(rb);
            continue;
        case 282:
            m_mode = groupInt(rb) & 0xFF;
            continue;
        case 291:
            if (!chain)
                continue;
            {
                // The advanced block, by position.
                (void)filer->pushBackItem();
                double reals[11] = {};
                int ints[11] = {};
                int read = 0;
                for (; read < 11 && materialNextGroup(filer, rb); ++read) {
                    reals[read] = groupReal(rb);
                    ints[read] = groupInt(rb);
                }
                if (read < 11)
                    break;
                m_advanced = ints[0] != 0;
                m_colorBleedScale = reals[1];
                m_indirectBumpScale = reals[2];
                m_reflectanceScale = reals[3];
                m_transmittanceScale = reals[4];
                m_twoSided = ints[5] != 0;
                m_luminanceMode = ints[6];
                m_luminance = reals[7];
                m_anonymous = ints[8] != 0;
                m_globalIllumination = ints[9];
                m_finalGather = ints[10];
            }
            continue;
        case 292: {
            if (!chain)
                continue;
            if (!materialNextGroup(filer, rb))
                break;
            const Tavo::ErrorStatus texture = materialDxfInChainTexture(*this, filer, groupInt(rb));
            if (texture != Tavo::eOk)
                return texture;
            continue;
        }
        case 277: {
            if (chain) {
                // This group names the channel; the type follows in the next 277.
                const Tavo::ErrorStatus texture =
                        materialDxfInChainTexture(*this, filer, kDiffuseChannel);
                if (texture != Tavo::eOk)
                    return texture;
                continue;
            }
            const int type = groupInt(rb);
            if (type == 0) {
                const KtGiWoodTexture wood;
                m_filedDiffuseMap.setTexture(&wood);
            } else if (type == 1) {
                const KtGiMarbleTexture marble;
                m_filedDiffuseMap.setTexture(&marble);
            } else {
                m_filedDiffuseMap.setTexture(nullptr);
                if (type == 2) {
                    // A file keeps a generic diffuse texture in its record; the groups here are
                    // read past so that none of them is taken for a value of the material.
                    KtGiVariant dropped;
                    const Tavo::ErrorStatus definition = readVariantGroups(filer, dropped);
                    if (definition != Tavo::eOk)
                        return definition;
                }
            }
            continue;
        }
        case 278:
        case 279:
        case 280:
        case 281: {
            const KtGiMaterialTexture *texture = m_filedDiffuseMap.texture();
            if (!texture) {
                if (!chain)
                    continue; // a stray texture value (see the note at the top)
                // The maps read so far answer through the interface, as at a chain's end.
                copyFiledMapsToApi();
                return Tavo::eNullObjectPointer;
            }
            const bool first = code == 278 || code == 280;
            if (ktrxIsKindOf(texture, KtGiWoodTexture::desc())) {
                KtGiWoodTexture wood;
                (void)wood.copyFrom(texture);
                KtGiMaterialColor color = first ? wood.color1() : wood.color2();
                if (version >= 26)
                    materialDxfInTextureColor(filer, color);
                if (first)
                    wood.setColor1(color);
                else
                    wood.setColor2(color);
                m_filedDiffuseMap.setTexture(&wood);
            } else if (ktrxIsKindOf(texture, KtGiMarbleTexture::desc())) {
                KtGiMarbleTexture marble;
                (void)marble.copyFrom(texture);
                KtGiMaterialColor color = first ? marble.stoneColor() : marble.veinColor();
                if (version >= 26)
                    materialDxfInTextureColor(filer, color);
                if (first)
                    marble.setStoneColor(color);
                else
                    marble.setVeinColor(color);
                m_filedDiffuseMap.setTexture(&marble);
            }
            continue;
        }
        case 462:
        case 463:
        case 464:
        case 466:
        case 467: {
            const KtGiMaterialTexture *texture = m_filedDiffuseMap.texture();
            if (!texture) {
                if (!chain)
                    continue; // a stray texture value (see the note at the top)
                // The maps read so far answer through the interface, as at a chain's end.
                copyFiledMapsToApi();
                return Tavo::eNullObjectPointer;
            }
            const double value = groupReal(rb);
            if (ktrxIsKindOf(texture, KtGiWoodTexture::desc()) && code != 466 && code != 467) {
                KtGiWoodTexture wood;
                (void)wood.copyFrom(texture);
                if (code == 462)
                    wood.setRadialNoise(value);
                else if (code == 463)
                    wood.setAxialNoise(value);
                else
                    wood.setGrainThickness(value);
                m_filedDiffuseMap.setTexture(&wood);
            } else if (ktrxIsKindOf(texture, KtGiWoodTexture::desc())) {
                KtGiWoodTexture wood;
                (void)wood.copyFrom(texture);
                if (code == 466)
                    wood.setRadialNoise(value);
                else
                    wood.setAxialNoise(value);
                m_filedDiffuseMap.setTexture(&wood);
            } else if (ktrxIsKindOf(texture, KtGiMarbleTexture::desc()) && code != 464) {
                KtGiMarbleTexture marble;
                (void)marble.copyFrom(texture);
                if (code == 462 || code == 466)
                    marble.setVeinSpacing(value);
                else
                    marble.setVeinWidth(value);
                m_filedDiffuseMap.setTexture(&marble);
            }
            continue;
        }
        default:
            break;
        }
        if ((channel = materialChannelOf(code, &MaterialMapCodes::fileName)) >= 0) {
            filedMap(channel).setSourceFileName(text());
        } else if ((channel = materialChannelOf(code, &MaterialMapCodes::blend)) >= 0) {
            filedMap(channel).setBlendFactor(groupReal(rb));
        } else if ((channel = materialChannelOf(code, &MaterialMapCodes::source)) >= 0) {
            filedMap(channel).setSource(static_cast<KtGiMaterialMap::Source>(groupInt(rb)));
        } else if ((channel = materialChannelOf(code, &MaterialMapCodes::projection)) >= 0) {
            KtGiMapper mapper = filedMap(channel).mapper();
            mapper.setProjection(static_cast<KtGiMapper::Projection>(groupInt(rb)));
            filedMap(channel).setMapper(mapper);
        } else if ((channel = materialChannelOf(code, &MaterialMapCodes::autoTransform)) >= 0) {
            KtGiMapper mapper = filedMap(channel).mapper();
            mapper.setAutoTransform(static_cast<KtGiMapper::AutoTransform>(groupInt(rb)));
            filedMap(channel).setMapper(mapper);
        } else if ((channel = materialChannelOf(code, &MaterialMapCodes::tiling)) >= 0) {
            KtGiMapper mapper = filedMap(channel).mapper();
            const auto u = static_cast<KtGiMapper::Tiling>(groupInt(rb));
            mapper.setUTiling(u);
            mapper.setVTiling(u);
            if (chain && materialNextGroup(filer, rb)) {
                if (rb.restype == code)
                    mapper.setVTiling(static_cast<KtGiMapper::Tiling>(groupInt(rb)));
                else
                    (void)filer->pushBackItem();
            }
            filedMap(channel).setMapper(mapper);
        } else if ((channel = materialChannelOf(code, &MaterialMapCodes::transform)) >= 0) {
            KtGeMatrix3d transform;
            transform(0, 0) = groupReal(rb);
            for (int entry = 1; entry < 16; ++entry) {
                if (!materialNextGroup(filer, rb))
                    break;
                if (rb.restype != code) {
                    (void)filer->pushBackItem();
                    break;
                }
                transform(static_cast<unsigned int>(entry / 4),
                          static_cast<unsigned int>(entry % 4)) = groupReal(rb);
            }
            KtGiMapper mapper = filedMap(channel).mapper();
            mapper.setTransform(transform);
            filedMap(channel).setMapper(mapper);
        }
    }
    if (chain)
        copyFiledMapsToApi();
    return Tavo::eOk;
}
