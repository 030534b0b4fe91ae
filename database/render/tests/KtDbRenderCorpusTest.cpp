// The render objects of real drawings: every visual style, material, sun and light of the
// corpus's text DXF files loads as its own class, and comes back whole from a DXF and a DWG save.

#include "KtDbDatabase.h"
#include "KtDbFilesUtil.h"
#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpLight.h"
#include "KtDbImpVisualStyle.h"
#include "KtDbLight.h"
#include "KtDbMaterial.h"
#include "KtDbProxyEntity.h"
#include "KtDbProxyObject.h"
#include "KtDbStub.h"
#include "KtDbSun.h"
#include "KtDbSystemInternals.h"
#include "KtDbVisualStyle.h"
#include "KtGiMaterialTexture.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbTestHost.h"
#include "PvDwgCorpusFixture.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The DXF names of the classes, in the order of the counts below.
const std::array<const char *, 4> kRenderCorpusTypes = {"VISUALSTYLE", "MATERIAL", "SUN", "LIGHT"};

using RenderCorpusCounts = std::array<int, 4>;

/// The index in kRenderCorpusTypes of the class object is (or is a placeholder of); -1 for any
/// other object. placeholder tells which of the two.
int renderCorpusKind(const KtDbObject *object, bool &placeholder)
{
    // Cleared first, so that a caller gets false along with -1 and with every real object; only a
    // proxy whose name matches sets it to true.
    placeholder = false;
    if (KtDbVisualStyle::cast(object))
        return 0;
    if (KtDbMaterial::cast(object))
        return 1;
    if (KtDbSun::cast(object))
        return 2;
    if (KtDbLight::cast(object))
        return 3;
    // A placeholder passes none of the casts above. What is left of its class is the DXF name the
    // proxy keeps, so that name decides the kind. An object that is no proxy either leaves dxfName
    // null and counts as another object.
    const wchar_t *dxfName = nullptr;
    if (const KtDbProxyObject *proxy = KtDbProxyObject::cast(object))
        dxfName = proxy->originalDxfName();
    else if (const KtDbProxyEntity *proxy = KtDbProxyEntity::cast(object))
        dxfName = proxy->originalDxfName();
    if (!dxfName)
        return -1;
    // The wide characters are taken one by one into a narrow string, as the names in
    // kRenderCorpusTypes are narrow.
    const std::string name(dxfName, dxfName + std::wcslen(dxfName));
    for (std::size_t i = 0; i < kRenderCorpusTypes.size(); ++i)
        if (name == kRenderCorpusTypes[i]) {
            placeholder = true;
            return static_cast<int>(i);
        }
    return -1;
}

/// Hands every object of the drawing that is not erased to visit, open for read.
void renderCorpusForEachObject(KtDbDatabase &db, const std::function<void(KtDbObject &)> &visit)
{
    // The walk goes through the handle table and not through dictionaries or blocks, so an object
    // is found whoever owns it. That is how the tests also see what a load adds on its own.
    KtDbHandleTable *handles = KtDbSystemInternals::getImpDatabase(&db)->handleTable();
    KtDbStubTableIterator walk(handles);
    for (walk.start(); !walk.done(); walk.next()) {
        KtDbStub *stub = walk.stub();
        KtDbObject *object = nullptr;
        // The erased bit is looked at before the open. An object that does not open is passed over
        // without a failure here; it shows later as "gone" in a comparison or as a shortfall in
        // the loaded counts.
        if (!stub || stub->isSet(KtDbStub::kErased)
            || ktdbOpenKtDbObject(object, KtDbObjectId(stub), KtDb::kForRead) != Tavo::eOk)
            continue;
        // The reference holds only for the length of the call, since the object is closed right
        // after it. The visitors here keep texts and counts, not pointers.
        visit(*object);
        (void)object->close();
    }
}

std::string renderCorpusText(const std::string &path)
{
    // Binary mode leaves line ends as they are in the file; renderCorpusForEachGroup drops the
    // carriage returns. A file that does not open gives an empty text, which has no records.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string renderCorpusNarrow(const wchar_t *text)
{
    // A null text gives an empty string. Each character from 128 up becomes one '?', which keeps
    // the failure messages plain ASCII.
    std::string narrow;
    for (const wchar_t *p = text; p && *p; ++p)
        narrow += *p < 128 ? static_cast<char>(*p) : '?';
    return narrow;
}

std::string renderCorpusNumber(double value)
{
    // Seventeen significant digits tell any two different doubles apart, so equal texts mean equal
    // values, with no tolerance: 0.1 becomes 0.10000000000000001. The longest such text, like
    // -1.7976931348623157e+308, takes 24 characters and its terminator, which fits in 32.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string renderCorpusHandle(const KtDbObjectId &id)
{
    // The result serves as a map key and is looked up among the group 5 values of the DXF text, so
    // the two must be spelled alike.
    wchar_t text[32];
    id.handle().getIntoAsciiBuffer(text);
    return renderCorpusNarrow(text);
}

std::string renderCorpusColor(const KtCmColor &color)
{
    // Both names go in beside the number, so that a colour that keeps its number but loses its
    // colour name or its book name still counts as changed.
    return std::to_string(color.color()) + "[" + renderCorpusNarrow(color.colorName()) + "|"
           + renderCorpusNarrow(color.bookName()) + "]";
}

std::string renderCorpusVariant(const KtGiVariant &value)
{
    // The leading letter keeps the types apart where the values look alike: true is b1, the
    // integer 1 is i1 and the double 1.0 is d1. A property that comes back with the right number
    // in the wrong type is thus a difference.
    switch (value.type()) {
    case KtGiVariant::kBoolean:
        return value.asBoolean() ? "b1" : "b0";
    case KtGiVariant::kInt:
        return "i" + std::to_string(value.asInt());
    case KtGiVariant::kDouble:
        return "d" + renderCorpusNumber(value.asDouble());
    case KtGiVariant::kColor:
        return "c" + renderCorpusColor(value.asColor());
    case KtGiVariant::kString:
        return "s'" + renderCorpusNarrow(value.asString().kwszPtr()) + "'";
    // A table is written as name=value pairs in braces, in the order of its elements, and calls
    // this function again for each of them, so tables within tables are covered. A missing element
    // is written as "-".
    case KtGiVariant::kTable: {
        std::string text = "{";
        for (int i = 0; i < value.getElemCount(); ++i) {
            wchar_t *name = nullptr;
            const KtGiVariant *element = value.getElemAt(i, name);
            text += renderCorpusNarrow(name) + "=" + (element ? renderCorpusVariant(*element) : "-")
                    + ";";
            // The name is a buffer to be freed once for each element. It has already been copied
            // into text here, so freeing it does no harm to the result.
            void *buffer = name;
            ktutDelBuffer(buffer);
        }
        return text + "}";
    }
    // Any type not listed above gives the same "u", with no value.
    default:
        return "u";
    }
}

std::string renderCorpusMaterialColor(const KtGiMaterialColor &color)
{
    return std::to_string(color.method()) + "/" + renderCorpusNumber(color.factor()) + "/"
           + std::to_string(color.color().color());
}

// The texture itself is compared by the map's operator==; its class shows here.
std::string renderCorpusMap(const KtGiMaterialMap &map)
{
    const KtGiMapper &mapper = map.mapper();
    std::string text =
            std::to_string(map.source()) + "/'" + renderCorpusNarrow(map.sourceFileName()) + "'/"
            + renderCorpusNumber(map.blendFactor()) + "/mapper "
            + std::to_string(mapper.projection()) + "," + std::to_string(mapper.uTiling()) + ","
            + std::to_string(mapper.vTiling()) + "," + std::to_string(mapper.autoTransform());
    // All sixteen entries go in, row by row, so that a matrix that comes back transposed differs
    // in text.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            text += "," + renderCorpusNumber(mapper.transform()(row, column));
    const KtGiMaterialTexture *texture = map.texture();
    return text + "/texture " + (texture ? renderCorpusNarrow(texture->isA()->name()) : "none");
}

std::string renderCorpusDescribeStyle(const KtDbVisualStyle &style)
{
    // The name and the extra value are read from the implementation object; the type, the
    // description and the properties come through the public class.
    const KtDbImpVisualStyle *imp = KtDbImpVisualStyle::of(&style);
    KtString name;
    (void)imp->name(name);
    std::string text = "name '" + renderCorpusNarrow(name.kwszPtr()) + "' type "
                       + std::to_string(style.type()) + " description '"
                       + renderCorpusNarrow(style.description()) + "' internal "
                       + std::to_string(style.isInternalUseOnly()) + " extra "
                       + renderCorpusNumber(imp->extraValue());
    // Each property gets a line of its own, because renderCorpusDifference compares by lines and
    // then reports just the properties that changed. Property 5 with the double 1.0 and operation
    // 1 reads "5 d1 op 1".
    for (int p = 0; p < KtGiVisualStyleProperties::kPropertyCount; ++p) {
        // Set anew for each property, so that the operation of the one before cannot show up again
        // if trait leaves the argument alone.
        KtDbVisualStyle::Operation operation = KtGiVisualStyleOperations::kInvalidOperation;
        const KtGiVariant &value =
                style.trait(static_cast<KtDbVisualStyle::Property>(p), &operation);
        text += "\n  " + std::to_string(p) + " " + renderCorpusVariant(value) + " op "
                + std::to_string(operation);
    }
    return text;
}

std::string renderCorpusDescribeMaterial(const KtDbMaterial &material)
{
    // These three are filled again by one getter after another, so each channel must be added to
    // the text before the next getter is called. Moving the calls together would describe the last
    // channel several times.
    KtGiMaterialColor color;
    KtGiMaterialMap map;
    double value = 0.0;
    std::string text = "name '" + renderCorpusNarrow(material.name()) + "' description '"
                       + renderCorpusNarrow(material.description()) + "'";
    material.ambient(color);
    text += "\n  ambient " + renderCorpusMaterialColor(color);
    material.diffuse(color, map);
    text += "\n  diffuse " + renderCorpusMaterialColor(color) + " " + renderCorpusMap(map);
    material.specular(color, map, value);
    text += "\n  specular " + renderCorpusMaterialColor(color) + " " + renderCorpusMap(map)
            + " gloss " + renderCorpusNumber(value);
    material.reflection(map);
    text += "\n  reflection " + renderCorpusMap(map);
    material.opacity(value, map);
    text += "\n  opacity " + renderCorpusNumber(value) + " " + renderCorpusMap(map);
    material.bump(map);
    text += "\n  bump " + renderCorpusMap(map);
    material.refraction(value, map);
    text += "\n  refraction " + renderCorpusNumber(value) + " " + renderCorpusMap(map);
    // The method starts at zero and the status is dropped: the description takes whatever the
    // three arguments hold after the call.
    KtGiMaterialTraits2::NormalMapMethod method{};
    (void)material.normalMap(map, method, value);
    text += "\n  normal " + std::to_string(method) + " " + renderCorpusNumber(value) + " "
            + renderCorpusMap(map);
    text += "\n  translucence " + renderCorpusNumber(material.translucence()) + " self "
            + renderCorpusNumber(material.selfIllumination()) + " reflectivity "
            + renderCorpusNumber(material.reflectivity()) + " model "
            + std::to_string(material.illuminationModel()) + " channels "
            + std::to_string(material.channelFlags()) + " mode " + std::to_string(material.mode());
    text += "\n  scales " + renderCorpusNumber(material.colorBleedScale()) + " "
            + renderCorpusNumber(material.indirectBumpScale()) + " "
            + renderCorpusNumber(material.reflectanceScale()) + " "
            + renderCorpusNumber(material.transmittanceScale()) + " two-sided "
            + std::to_string(material.twoSided()) + " luminance "
            + std::to_string(material.luminanceMode()) + " "
            + renderCorpusNumber(material.luminance()) + " anonymous "
            + std::to_string(material.isAnonymous()) + " gi "
            + std::to_string(material.globalIllumination()) + " fg "
            + std::to_string(material.finalGather());
    return text;
}

std::string renderCorpusDescribeSun(const KtDbSun &sun)
{
    // The date goes in as its two whole numbers, day and milliseconds, so it is compared exactly
    // and no time zone or date format comes into play. The whole sun is one line, so any change
    // reports all of it.
    const KtGiShadowParameters &shadow = sun.shadowParameters();
    return "on " + std::to_string(sun.isOn()) + " intensity " + renderCorpusNumber(sun.intensity())
           + " color " + renderCorpusColor(sun.sunColor()) + " shadows "
           + std::to_string(shadow.shadowsOn()) + "/" + std::to_string(shadow.shadowType()) + "/"
           + std::to_string(shadow.shadowMapSize()) + "/"
           + std::to_string(shadow.shadowMapSoftness()) + " date "
           + std::to_string(sun.dateTime().julianDay()) + "/"
           + std::to_string(sun.dateTime().msecsPastMidnight()) + " daylight saving "
           + std::to_string(sun.isDayLightSavingsOn());
}

std::string renderCorpusPoint(const KtGePoint3d &point)
{
    return renderCorpusNumber(point.x) + "," + renderCorpusNumber(point.y) + ","
           + renderCorpusNumber(point.z);
}

std::string renderCorpusDescribeLight(const KtDbLight &light)
{
    // The light is described from the fields its implementation object stores, since those are
    // what a save has to bring back. The const_cast only serves the call to getImpObject; the
    // result is const again and nothing is written through it.
    const auto &imp = *static_cast<const KtDbImpLight *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbLight *>(&light)));
    const KtGiLightAttenuation &attenuation = imp.storedAttenuation();
    const KtGiShadowParameters2 &shadow = imp.storedShadowParameters();
    const KtGeVector3d &rotation = imp.storedWebRotation();
    std::string text =
            "name '" + renderCorpusNarrow(imp.storedName().kwszPtr()) + "' version "
            + std::to_string(imp.formatVersion()) + " type " + std::to_string(imp.storedLightType())
            + " on " + std::to_string(imp.storedOn()) + " plot "
            + std::to_string(imp.storedPlotGlyph()) + " color "
            + renderCorpusColor(imp.storedLightColor()) + " intensity "
            + renderCorpusNumber(imp.storedIntensity()) + "\n  position "
            + renderCorpusPoint(imp.storedPosition()) + " target "
            + renderCorpusPoint(imp.storedTargetLocation()) + " has target "
            + std::to_string(imp.storedHasTarget()) + "\n  attenuation "
            + std::to_string(attenuation.attenuationType()) + "/"
            + std::to_string(attenuation.useLimits()) + "/"
            + renderCorpusNumber(attenuation.startLimit()) + "/"
            + renderCorpusNumber(attenuation.endLimit()) + " hotspot "
            + renderCorpusNumber(imp.storedHotspotAngle()) + " falloff "
            + renderCorpusNumber(imp.storedFalloffAngle()) + "\n  shadows "
            + std::to_string(shadow.shadowsOn()) + "/" + std::to_string(shadow.shadowType()) + "/"
            + std::to_string(shadow.shadowMapSize()) + "/"
            + std::to_string(shadow.shadowMapSoftness()) + "/"
            + std::to_string(shadow.shadowSamples()) + "/"
            + std::to_string(shadow.shapeVisibility()) + "/"
            + std::to_string(shadow.extendedLightShape()) + "/"
            + renderCorpusNumber(shadow.extendedLightLength()) + "/"
            + renderCorpusNumber(shadow.extendedLightWidth()) + "/"
            + renderCorpusNumber(shadow.extendedLightRadius()) + "\n  photometric "
            + std::to_string(imp.hasPhotometricData()) + " "
            + std::to_string(imp.storedPhysicalIntensityMethod()) + "/"
            + renderCorpusNumber(imp.storedPhysicalIntensity()) + "/"
            + renderCorpusNumber(imp.storedIlluminanceDistance()) + " lamp "
            + std::to_string(imp.storedLampColorType()) + "/"
            + renderCorpusNumber(imp.storedLampColorTemp()) + "/"
            + std::to_string(imp.storedLampColorPreset()) + " web '"
            + renderCorpusNarrow(imp.storedWebFile().kwszPtr()) + "' "
            + renderCorpusNumber(rotation.x) + "," + renderCorpusNumber(rotation.y) + ","
            + renderCorpusNumber(rotation.z) + " further " + std::to_string(imp.furtherInteger());
    // The six values follow the integer on the same line, so an integer 1 with six zeros reads
    // "further 1,0,0,0,0,0,0".
    for (int i = 0; i < 6; ++i)
        text += "," + renderCorpusNumber(imp.furtherValues()[i]);
    return text;
}

/// Every property of a render object, with its class and owner; empty for any other object.
std::string renderCorpusDescribe(const KtDbObject &object)
{
    bool placeholder = false;
    const int kind = renderCorpusKind(&object, placeholder);
    if (kind < 0)
        return std::string();
    // The text opens with the class, the word owner and the owner's handle, as in "MATERIAL owner
    // 1F ". renderCorpusExpectSame cuts off these three words by counting blanks, and the R12 test
    // counts styles by the first one, so the form must stay.
    std::string text = std::string(kRenderCorpusTypes[kind]) + " owner "
                       + renderCorpusHandle(object.ownerId()) + " ";
    // This has to come before the casts. A proxy fails all of them and would reach the last line,
    // which dereferences the light cast unchecked. The round-trip test finds placeholders by this
    // very word.
    if (placeholder)
        return text + "placeholder";
    if (const KtDbVisualStyle *style = KtDbVisualStyle::cast(&object))
        return text + renderCorpusDescribeStyle(*style);
    if (const KtDbMaterial *material = KtDbMaterial::cast(&object))
        return text + renderCorpusDescribeMaterial(*material);
    if (const KtDbSun *sun = KtDbSun::cast(&object))
        return text + renderCorpusDescribeSun(*sun);
    // Only a light is left here: the kind is one of the four, it is no placeholder, and the other
    // three classes have returned.
    return text + renderCorpusDescribeLight(*KtDbLight::cast(&object));
}

/// The render objects of a drawing by handle, each described in full.
std::map<std::string, std::string> renderCorpusObjects(KtDbDatabase &db)
{
    std::map<std::string, std::string> objects;
    // Objects of other classes give an empty text and stay out, so two such maps can be compared
    // entry by entry without regard to the rest of the drawing.
    renderCorpusForEachObject(db, [&](KtDbObject &object) {
        std::string text = renderCorpusDescribe(object);
        if (!text.empty())
            objects[renderCorpusHandle(object.objectId())] = std::move(text);
    });
    return objects;
}

/// What the description leaves to the values' own comparisons: the textures of the material
/// channels and the face, edge and display styles. Expects the object of handle in read to
/// equal the one in source.
void renderCorpusExpectSameValues(KtDbDatabase &source, KtDbDatabase &read,
                                  const std::string &handle)
{
    KtDbObjectId sourceId, readId;
    // A handle is plain hexadecimal digits, so widening it character by character is enough.
    const KtDbHandle key(std::wstring(handle.begin(), handle.end()).c_str());
    // A handle missing on either side ends the comparison quietly, because renderCorpusExpectSame
    // has already run on the same two drawings and reports lost objects there.
    if (source.getKtDbObjectId(sourceId, false, key) != Tavo::eOk
        || read.getKtDbObjectId(readId, false, key) != Tavo::eOk)
        return;
    KtDbObject *a = nullptr;
    KtDbObject *b = nullptr;
    if (ktdbOpenKtDbObject(a, sourceId, KtDb::kForRead) != Tavo::eOk)
        return;
    // The first object is already open by now and must be closed on this way out too, or it would
    // stay open in the source drawing, which the caller goes on using.
    if (ktdbOpenKtDbObject(b, readId, KtDb::kForRead) != Tavo::eOk) {
        (void)a->close();
        return;
    }
    const KtDbMaterial *ma = KtDbMaterial::cast(a);
    const KtDbMaterial *mb = KtDbMaterial::cast(b);
    // Both sides must be real materials. Where one is a placeholder its cast is null and there is
    // nothing to compare, which is allowed for such handles.
    if (ma && mb) {
        // The getters demand a colour and a number along with the map. Both are filled and ignored
        // here, since the description has compared them already.
        KtGiMaterialColor color;
        KtGiMaterialMap mapA, mapB;
        double value = 0.0;
        ma->diffuse(color, mapA);
        mb->diffuse(color, mapB);
        EXPECT_TRUE(mapA == mapB) << "diffuse map of " << handle;
        ma->specular(color, mapA, value);
        mb->specular(color, mapB, value);
        EXPECT_TRUE(mapA == mapB) << "specular map of " << handle;
        ma->reflection(mapA);
        mb->reflection(mapB);
        EXPECT_TRUE(mapA == mapB) << "reflection map of " << handle;
        ma->opacity(value, mapA);
        mb->opacity(value, mapB);
        EXPECT_TRUE(mapA == mapB) << "opacity map of " << handle;
        ma->bump(mapA);
        mb->bump(mapB);
        EXPECT_TRUE(mapA == mapB) << "bump map of " << handle;
        ma->refraction(value, mapA);
        mb->refraction(value, mapB);
        EXPECT_TRUE(mapA == mapB) << "refraction map of " << handle;
    }
    const KtDbVisualStyle *sa = KtDbVisualStyle::cast(a);
    const KtDbVisualStyle *sb = KtDbVisualStyle::cast(b);
    // The same rule as for materials: a pair with a placeholder in it is passed over.
    if (sa && sb) {
        EXPECT_TRUE(sa->faceStyle() == sb->faceStyle()) << "face style of " << handle;
        EXPECT_TRUE(sa->edgeStyle() == sb->edgeStyle()) << "edge style of " << handle;
        EXPECT_TRUE(sa->displayStyle() == sb->displayStyle()) << "display style of " << handle;
    }
    (void)b->close();
    (void)a->close();
}

/// A render object's record in a DXF text: its class (an index in kRenderCorpusTypes) and its
/// groups.
struct RenderCorpusRecord
{
    // The value -1 stands for a record of another class or for no record yet; such a record is
    // never filed.
    int kind = -1;
    // One line for each group, "code value", beginning with the 0 group that names the class. Two
    // records can thus be compared line by line like the descriptions.
    std::string groups;
};

/// Calls group with each group of a DXF text: its code without the leading blanks, its value.
template <typename Group> void renderCorpusForEachGroup(const std::string &text, Group group)
{
    // A group is two lines, so the loop reads both or stops; a last code without its value is
    // dropped.
    std::istringstream lines(text);
    std::string code, value;
    while (std::getline(lines, code) && std::getline(lines, value)) {
        // Files with CR LF line ends were read in binary mode, so the CR is still here. Left in
        // place, "0\r" would match no code and "MATERIAL\r" no class.
        if (!code.empty() && code.back() == '\r')
            code.pop_back();
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        // Codes may be padded on the left, "  0" for 0, while callers compare with the bare
        // number. Values keep their blanks, as these belong to the data.
        const std::size_t first = code.find_first_not_of(' ');
        group(first == std::string::npos ? code : code.substr(first), value);
    }
}

/// The records of the render objects of a DXF text, by handle.
std::map<std::string, RenderCorpusRecord> renderCorpusRecords(const std::string &text)
{
    std::map<std::string, RenderCorpusRecord> records;
    std::string handle;
    RenderCorpusRecord record;
    // Files the record gathered so far if it is of one of the four classes, then starts afresh.
    // The handle has to be cleared as well, since an empty one is the sign that the next group 5
    // is still to be taken.
    const auto finish = [&]() {
        if (record.kind >= 0)
            records[handle] = record;
        record = RenderCorpusRecord();
        handle.clear();
    };
    renderCorpusForEachGroup(text, [&](const std::string &code, const std::string &value) {
        // A 0 group ends one record and begins the next, so the old one is filed before the class
        // of the new one is set. The CLASSES section names its classes in group 1 and not in group
        // 0, so those entries are not taken for objects.
        if (code == "0") {
            finish();
            for (std::size_t i = 0; i < kRenderCorpusTypes.size(); ++i)
                if (value == kRenderCorpusTypes[i])
                    record.kind = static_cast<int>(i);
        }
        // Groups outside the four classes are skipped, among them the header's own group 5, the
        // handle seed.
        if (record.kind < 0)
            return;
        // Only the first group 5 is the handle; a later one in the same record is kept among the
        // groups but does not rename the record.
        if (code == "5" && handle.empty())
            handle = value;
        record.groups += code + " " + value + "\n";
    });
    // No 0 group follows the last record, so it is filed here. After a regular end of file, whose
    // last group is 0 EOF, this does nothing.
    finish();
    return records;
}

/// The handles of the proxy object records of a DXF text.
std::set<std::string> renderCorpusProxyHandles(const std::string &text)
{
    std::set<std::string> handles;
    // The first flag tells whether the current record is a proxy object, the second whether its
    // handle has been taken. Without the second, a further group 5 in the proxy's data would be
    // counted as another handle.
    bool proxy = false;
    bool named = false;
    renderCorpusForEachGroup(text, [&](const std::string &code, const std::string &value) {
        if (code == "0") {
            proxy = value == "ACAD_PROXY_OBJECT";
            named = false;
        } else if (proxy && !named && code == "5") {
            handles.insert(value);
            named = true;
        }
    });
    return handles;
}

/// The groups of each render object of a DXF text, by handle.
std::map<std::string, std::string> renderCorpusWrittenObjects(const std::string &text)
{
    std::map<std::string, std::string> objects;
    // The kind may be dropped here, because the first line of the groups, such as "0 MATERIAL",
    // still names the class.
    for (const auto &record : renderCorpusRecords(text))
        objects[record.first] = record.second.groups;
    return objects;
}

/// The drawing of a corpus file: what dxfIn reads, or, for a file it refuses, what the
/// recovering read makes of it (recovered is then set); null when neither reads it.
std::unique_ptr<KtDbDatabase> renderCorpusLoad(const std::string &path, bool &recovered)
{
    recovered = false;
    auto db = std::make_unique<KtDbDatabase>(false, true);
    if (db->dxfIn(pvWiden(path).c_str()) == Tavo::eOk)
        return db;
    // Set before the recovering read is tried, so it is true as well when null is returned.
    // Callers look at the pointer first.
    recovered = true;
    // The refused read may have left part of the drawing behind, so the recovering read starts
    // with a new database.
    db = std::make_unique<KtDbDatabase>(false, true);
    if (ktdbAuditDxfFile(db.get(), pvWiden(path).c_str(), 0, true, true, nullptr) == Tavo::eOk)
        return db;
    return nullptr;
}

/// The lines in which two descriptions differ, each as "expected" -> "actual".
std::string renderCorpusDifference(const std::string &expected, const std::string &actual)
{
    std::istringstream a(expected), b(actual);
    std::string lineA, lineB, text;
    bool moreA = true, moreB = true;
    while (true) {
        moreA = moreA && static_cast<bool>(std::getline(a, lineA));
        moreB = moreB && static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB)
            break;
        if (!moreA)
            lineA = "<none>";
        if (!moreB)
            lineB = "<none>";
        if (lineA != lineB)
            text += "\n  '" + lineA + "' -> '" + lineB + "'";
    }
    return text;
}

/// Whether the object of handle holds a placeholder in its extension dictionary.
bool renderCorpusHasPlaceholderRecord(KtDbDatabase &db, const std::string &handle)
{
    KtDbObjectId id;
    if (db.getKtDbObjectId(id, false, KtDbHandle(pvWiden(handle).c_str())) != Tavo::eOk)
        return false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return false;
    // The id is all that is needed from the object, so it is closed before the dictionary is
    // opened. The id is null for an object without an extension dictionary.
    const KtDbObjectId dictionaryId = object->extensionDictionary();
    (void)object->close();
    KtDbDictionary *dictionary = nullptr;
    if (dictionaryId.isNull()
        || ktdbOpenObjectAs(dictionaryId, dictionary, KtDb::kForRead) != Tavo::eOk)
        return false;
    bool found = false;
    KtDbDictionaryIterator *it = dictionary->newIterator();
    // A failed open goes on to the next entry through the loop's own step. The walk ends at the
    // first placeholder, as one is enough.
    for (; it && !it->done() && !found; it->next()) {
        KtDbObject *entry = nullptr;
        if (it->getObject(entry, KtDb::kForRead) != Tavo::eOk)
            continue;
        // Any proxy object counts here, whatever class it stands for; the entry is closed whether
        // it is one or not.
        found = KtDbProxyObject::cast(entry) != nullptr;
        (void)entry->close();
    }
    // The iterator is deleted while its dictionary is still open, and only then is the dictionary
    // closed.
    delete it;
    (void)dictionary->close();
    return found;
}

/// Expects the same objects, by handle, with the same description. A placeholder of a class may
/// come back as an object of that class (a DWG file gives its data back in its own form), and
/// objects in addition to those expected are allowed only there.
void renderCorpusExpectSame(const std::map<std::string, std::string> &expected,
                            const std::map<std::string, std::string> &actual,
                            const std::set<std::string> &placeholders, const char *what)
{
    // The comparison runs several times for each drawing; the trace tells which of them a failure
    // belongs to.
    SCOPED_TRACE(what);
    for (const auto &object : expected) {
        const auto found = actual.find(object.first);
        if (found == actual.end()) {
            ADD_FAILURE() << "object " << object.first << " is gone";
            continue;
        }
        if (placeholders.count(object.first)) {
            // Its class and owner: the description's first three words.
            std::size_t classAndOwner = 0;
            // Finds the blank after the third word. In "MATERIAL owner 1F placeholder" the search
            // stops at 8, 14 and 17, so the first 17 characters, "MATERIAL owner 1F", must match
            // and what follows may differ.
            for (int word = 0; word < 3 && classAndOwner != std::string::npos; ++word)
                classAndOwner = object.second.find(' ', classAndOwner + 1);
            // With fewer than three blanks there is no such beginning to compare, and that counts
            // as a failure rather than as a match.
            if (classAndOwner == std::string::npos
                || found->second.compare(0, classAndOwner, object.second, 0, classAndOwner) != 0)
                ADD_FAILURE() << "object " << object.first << " is now " << found->second;
            continue;
        }
        if (found->second != object.second)
            ADD_FAILURE() << "object " << object.first << ":"
                          << renderCorpusDifference(object.second, found->second);
    }
    // The other direction: an object that nobody expected is a failure too, unless its handle is
    // among the placeholders.
    for (const auto &object : actual)
        if (!expected.count(object.first) && !placeholders.count(object.first))
            ADD_FAILURE() << "object " << object.first << " is new";
}

// Runs the corpus tests with a host of their own. SetUp puts m_host in place of the current host
// services and TearDown puts the former ones back, so tests that run afterwards find the services
// as they were. The tests themselves set the working database on m_host.
class KtDbRenderCorpusTest : public PvDwgCorpusSaveFixture
{
protected:
    void SetUp() override
    {
        PvDwgCorpusSaveFixture::SetUp();
        // The former services are kept before the pointer is overwritten, as they could not be
        // restored otherwise. m_host is a member of the fixture, so the pointer must not outlast
        // the test.
        m_former = s_pServices;
        s_pServices = &m_host;
    }

    void TearDown() override
    {
        s_pServices = m_former;
        // A test can end, or leave early at a failed assertion, with its own local database still
        // set as the working one. That database is gone by now, so the pointer is cleared before
        // the base class cleans up.
        m_host.setWorkingDatabase(nullptr);
        PvDwgCorpusSaveFixture::TearDown();
    }

    PvDbTestHost m_host;
    KtDbHostApplicationServices *m_former = nullptr;
};

// The R13 and R14 files of the corpus also hold visual styles as proxy records of their class;
// read, those become visual styles, as from the DWG twins, and are not counted here.
TEST_F(KtDbRenderCorpusTest, EveryRenderObjectOfTheCorpusLoadsAsItsClass)
{
    // One place for each class: the records in the DXF texts, the objects that came in as their
    // class, and the files with at least one record. The first comes from the text alone, so it
    // checks the reader independently.
    RenderCorpusCounts inFiles{}, loaded{}, files{};
    std::vector<std::string> recoveredFiles;
    std::map<std::string, int> added;
    // The range runs from R13 to the 2013 format. The callback returns true after a failure as
    // well, so one bad file does not hide the results of the others.
    pvDbForEachCorpusDxf("AC1012", "AC1027", [&](const std::string &path, const std::string &) {
        const std::string full = m_dir + "/" + path;
        const std::string text = renderCorpusText(full);
        const std::map<std::string, RenderCorpusRecord> records = renderCorpusRecords(text);
        const std::set<std::string> proxies = renderCorpusProxyHandles(text);
        RenderCorpusCounts fileCounts{};
        // The kind can index the array directly, because renderCorpusRecords files no record with
        // -1.
        for (const auto &record : records)
            ++fileCounts[record.second.kind];
        for (std::size_t i = 0; i < kRenderCorpusTypes.size(); ++i) {
            inFiles[i] += fileCounts[i];
            files[i] += fileCounts[i] > 0;
        }
        bool recovered = false;
        const std::unique_ptr<KtDbDatabase> db = renderCorpusLoad(full, recovered);
        if (!db) {
            ADD_FAILURE() << "does not load";
            return true;
        }
        if (recovered)
            recoveredFiles.push_back(path);
        renderCorpusForEachObject(*db, [&](KtDbObject &object) {
            bool placeholder = false;
            const int kind = renderCorpusKind(&object, placeholder);
            if (kind < 0)
                return;
            const std::string handle = renderCorpusHandle(object.objectId());
            // Loading keeps the handles of the file, so an object and its record are matched by
            // handle.
            const auto found = records.find(handle);
            // An object without a record is sorted three ways. A material is counted by name for
            // the last check. A placeholder, or an object whose handle belongs to a proxy record,
            // is accepted. Anything else is a failure.
            if (found == records.end()) {
                // Made by the load itself.
                if (const KtDbMaterial *material = KtDbMaterial::cast(&object))
                    ++added[renderCorpusNarrow(material->name())];
                else if (!placeholder && proxies.count(handle) == 0)
                    ADD_FAILURE() << kRenderCorpusTypes[kind] << " " << handle << " is no record";
                return;
            }
            EXPECT_EQ(kind, found->second.kind) << handle;
            EXPECT_FALSE(placeholder) << kRenderCorpusTypes[kind] << " " << handle;
            // Counted only if the class is right and the object is real, so a placeholder lowers
            // the total as well as failing on its own.
            loaded[kind] += !placeholder && kind == found->second.kind;
        });
        return true;
    });
    // In the order of kRenderCorpusTypes: 1972 visual styles, 320 materials, 79 suns and 5 lights.
    // These totals belong to this corpus and change when a drawing in the version range is added
    // or removed.
    EXPECT_EQ(inFiles, (RenderCorpusCounts{1972, 320, 79, 5}));
    EXPECT_EQ(files, (RenderCorpusCounts{81, 103, 42, 5}));
    // Also catches what the walk above cannot see: a record for which no object was made at all.
    EXPECT_EQ(loaded, inFiles);
    // Every file loads through the plain read, "*U" model-space record and all.
    EXPECT_EQ(recoveredFiles, std::vector<std::string>{});
    // Drawings without materials get the three default ones.
    EXPECT_EQ(added, (std::map<std::string, int>{{"ByBlock", 8}, {"ByLayer", 8}, {"Global", 8}}));
}

// Each drawing is described in memory, saved as DXF and as DWG, and read back from both. What
// comes back is compared with the first description, then by the values' own operators, and
// finally by writing it to DXF again and comparing the groups with those of the first DXF save.
TEST_F(KtDbRenderCorpusTest, RenderObjectsComeBackWholeFromDxfAndDwgSaves)
{
    PvTempDir temp("pvrendercorpus");
    ASSERT_TRUE(temp.isValid());
    // Checked at the end, so that a corpus that is absent or skipped does not pass for a good one.
    int compared = 0;
    pvDbForEachCorpusDxf("AC1012", "AC1027", [&](const std::string &path, const std::string &) {
        const std::string full = m_dir + "/" + path;
        // The text alone shows whether there is anything to compare, which spares loading the
        // other drawings.
        if (renderCorpusRecords(renderCorpusText(full)).empty())
            return true;
        bool recovered = false;
        const std::unique_ptr<KtDbDatabase> loaded = renderCorpusLoad(full, recovered);
        // The lambda returns a bool, and the ASSERT macros of GoogleTest need a void function.
        // Failures are therefore recorded and the file is left by hand.
        if (!loaded) {
            ADD_FAILURE() << "does not load";
            return true;
        }
        KtDbDatabase &source = *loaded;
        m_host.setWorkingDatabase(&source);
        // Taken before the saves, so that the same description can show afterwards that saving did
        // not change the drawing.
        const std::map<std::string, std::string> objects = renderCorpusObjects(source);
        std::set<std::string> placeholders;
        for (const auto &object : objects)
            if (object.second.find(" placeholder") != std::string::npos)
                placeholders.insert(object.first);
        // A material record the load could not read (a placeholder in an R13 file) is filed as
        // it came; a DWG file gives it back as a record, which the material then reads.
        std::set<std::string> unreadRecords = placeholders;
        // Adds the objects with a placeholder in their extension dictionary. They are held to
        // class and owner only when read from the DWG; from the DXF they must match in full.
        for (const auto &object : objects)
            if (renderCorpusHasPlaceholderRecord(source, object.first))
                unreadRecords.insert(object.first);
        ++compared;

        // The file names are the same for every drawing, so each one overwrites the files of the
        // one before.
        const std::string dxf = temp.path("saved.dxf");
        EXPECT_EQ(source.dxfOut(pvWiden(dxf).c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
        // The groups of the first save, against which the second save of both read-back drawings
        // is measured.
        const std::map<std::string, std::string> written =
                renderCorpusWrittenObjects(renderCorpusText(dxf));
        const std::string dwg = temp.path("saved.dwg");
        EXPECT_EQ(source.saveAs(pvWiden(dwg).c_str(), false, KtDb::kDwgAC1027), Tavo::eOk);
        // The set of exceptions is empty here: in memory even a placeholder must keep its whole
        // description.
        renderCorpusExpectSame(objects, renderCorpusObjects(source), {}, "after the saves");

        for (const bool fromDwg : {false, true}) {
            SCOPED_TRACE(fromDwg ? "DWG" : "DXF");
            // A new database for each of the two formats, so nothing from the DXF round can stand
            // in for something the DWG lost.
            KtDbDatabase read(false, true);
            if (fromDwg) {
                const PvDwgLoad load = pvDwgReadAndClose(read, dwg);
                EXPECT_EQ(load.close, Tavo::eOk);
                if (load.read != Tavo::eOk) {
                    ADD_FAILURE() << "the saved drawing does not load";
                    continue;
                }
            } else if (read.dxfIn(pvWiden(dxf).c_str()) != Tavo::eOk) {
                ADD_FAILURE() << "the saved drawing does not load";
                continue;
            }
            // Switched only once the read has succeeded. The two continue statements above leave
            // the source as the working database, so they have nothing to put back.
            m_host.setWorkingDatabase(&read);
            renderCorpusExpectSame(objects, renderCorpusObjects(read),
                                   fromDwg ? unreadRecords : placeholders, "as read back");
            // Comes after the comparison of the descriptions, which has already reported any
            // handle that is missing in the drawing read back.
            for (const auto &object : objects)
                renderCorpusExpectSameValues(source, read, object.first);
            // Written again, each object has the very groups of the first save.
            const std::string again = temp.path("again.dxf");
            EXPECT_EQ(read.dxfOut(pvWiden(again).c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
            // Here the smaller set applies in both rounds, so objects with an unread record must
            // write the same groups even after the DWG.
            renderCorpusExpectSame(written, renderCorpusWrittenObjects(renderCorpusText(again)),
                                   placeholders, "as written again");
            // The drawing read back is destroyed at the end of this round, so the working database
            // has to point elsewhere before that.
            m_host.setWorkingDatabase(&source);
        }
        // The same for the source, which is freed when the callback returns.
        m_host.setWorkingDatabase(nullptr);
        return true;
    });
    // Every file with a visual style, a material, a sun or a light.
    EXPECT_EQ(compared, 103);
}

// A release-12 file has no objects section and no lights: it holds none of them, and the drawing
// in memory keeps every one as it was.
TEST_F(KtDbRenderCorpusTest, AnR12SaveLeavesOutTheRenderObjectsAndKeepsThemInTheDrawing)
{
    const std::string path = m_dir + "/dxf/libredwg/test__test-data__example_2013.dxf";
    // Without this drawing there is nothing to test, so the test is skipped rather than failed.
    // The fixed counts below hold for this file only.
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "example_2013.dxf is not in the corpus";
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(pvWiden(path).c_str()), Tavo::eOk);
    m_host.setWorkingDatabase(&db);
    // Taken before the save, to be compared with the same drawing after it.
    const std::map<std::string, std::string> before = renderCorpusObjects(db);
    PvTempDir temp("pvrenderr12");
    ASSERT_TRUE(temp.isValid());
    const std::string saved = temp.path("r12.dxf");
    ASSERT_EQ(db.dxfOut(pvWiden(saved).c_str(), 16, KtDb::kDwgAC1009), Tavo::eOk);

    // No record of the four classes may be in the file, not even one without a counterpart in the
    // drawing.
    EXPECT_TRUE(renderCorpusRecords(renderCorpusText(saved)).empty());
    const std::map<std::string, std::string> after = renderCorpusObjects(db);
    // No placeholders are excepted, so every object must still have its full description.
    renderCorpusExpectSame(before, after, {}, "after the save");
    // Two empty maps would also compare equal, so the counts make sure that the drawing really
    // held visual styles and the light.
    int styles = 0, spotlights = 0;
    for (const auto &object : after) {
        // The lengths 12 and 6 are those of the class names with the blank after them, so only the
        // whole first word matches. Each true comparison adds one.
        styles += object.second.compare(0, 12, "VISUALSTYLE ") == 0;
        spotlights += object.second.compare(0, 6, "LIGHT ") == 0
                      && object.second.find("name 'Spotlight1'") != std::string::npos;
    }
    EXPECT_EQ(styles, 24);
    EXPECT_EQ(spotlights, 1);
}

} // namespace
