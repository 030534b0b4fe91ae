#pragma once

// The round trip of a whole drawing through every format the database writes: load a DXF or DWG
// file, take its digest (every object's handle and type, each entity's block, layer and key
// values, the entities counted by type in each block, the layer names), save it in a format,
// check that the drawing in memory is as before, load the file written and compare its digest.
// Shared by the round-trip test and the round-trip tool that the peer checks drive.

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbProxyClass.h"
#include "KtDbProxyInfo.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtDbVXTable.h"
#include "KtDbVXTableRecord.h"
#include "KtRxClass.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvDwgTestSupport.h"
#include "TavoErrorStatusText.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

/// A format the database writes.
struct PvRoundTripFormat
{
    const char *name;
    bool dwg;
    KtDb::KtDbDwgVersion version;
    bool binary;
    /// The database reads the format back (it refuses R12 DXF).
    bool reloads;

    std::string extension() const { return dwg ? ".dwg" : ".dxf"; }
};

/// The thirteen formats, DXF first.
inline const std::vector<PvRoundTripFormat> &pvRoundTripFormats()
{
    static const std::vector<PvRoundTripFormat> formats = {
            {"dxf-R12", false, KtDb::kDwgAC1009, false, false},
            {"dxf-2000", false, KtDb::kDwgAC1015, false, true},
            {"dxf-2004", false, KtDb::kDwgAC1018, false, true},
            {"dxf-2007", false, KtDb::kDwgAC1021, false, true},
            {"dxf-2010", false, KtDb::kDwgAC1024, false, true},
            {"dxf-2013", false, KtDb::kDwgAC1027, false, true},
            {"dxfb-2013", false, KtDb::kDwgAC1027, true, true},
            {"dwg-AC1014", true, KtDb::kDwgAC1014, false, true},
            {"dwg-AC1015", true, KtDb::kDwgAC1015, false, true},
            {"dwg-AC1018", true, KtDb::kDwgAC1018, false, true},
            {"dwg-AC1021", true, KtDb::kDwgAC1021, false, true},
            {"dwg-AC1024", true, KtDb::kDwgAC1024, false, true},
            {"dwg-AC1027", true, KtDb::kDwgAC1027, false, true},
    };
    return formats;
}

/// The format of a name; null when there is none.
inline const PvRoundTripFormat *pvRoundTripFormat(const std::string &name)
{
    for (const PvRoundTripFormat &format : pvRoundTripFormats())
        if (name == format.name)
            return &format;
    return nullptr;
}

/// An entity as the round trip compares it.
struct PvRoundTripEntity
{
    /// The block that owns it, or the type and handle of the entity that owns it.
    std::string owner;
    std::string type;
    /// Handle, class, layer and key values (points, text, block name); see saveLoadDescribe.
    std::string text;

    bool operator==(const PvRoundTripEntity &other) const
    {
        return owner == other.owner && type == other.type && text == other.text;
    }
};

/// What the round trip compares of a drawing.
struct PvRoundTripDigest
{
    /// The version of the file the drawing was read from.
    int version = 0;
    /// Handle: type of every object that opens (a placeholder's is the DXF name of its class).
    std::map<std::string, std::string> objects;
    std::map<std::string, PvRoundTripEntity> entities;
    std::set<std::string> layers;
    /// The DXF names of the classes held as placeholders.
    std::set<std::string> placeholders;
    /// The handles of the viewport-entity (VX) table and its records, which are among objects.
    std::set<std::string> viewportIndex;
    /// The handles of the variable dictionary and the header's round-trip dictionary with
    /// their entries, which are among objects.
    std::set<std::string> headerStore;
    /// The drawing was read from a DWG file.
    bool dwg = false;

    bool operator==(const PvRoundTripDigest &other) const
    {
        return objects == other.objects && entities == other.entities && layers == other.layers;
    }
};

/// The entities counted by type in each owner.
inline std::map<std::string, std::map<std::string, int>>
pvRoundTripCounts(const std::map<std::string, PvRoundTripEntity> &entities)
{
    std::map<std::string, std::map<std::string, int>> counts;
    for (const auto &entity : entities)
        ++counts[entity.second.owner][entity.second.type];
    return counts;
}

/// The type name an object is written under: a placeholder's is the DXF name of its class.
inline std::string pvRoundTripTypeName(const KtDbObject *object, bool *placeholder = nullptr)
{
    const KtDbProxyClass *record = nullptr;
    if (const auto *entity = KtDbUndeadEntity::cast(object))
        record = entity->proxyInfo().originalClass();
    else if (const auto *undead = KtDbUndeadObject::cast(object))
        record = undead->proxyInfo().originalClass();
    if (placeholder)
        *placeholder = record != nullptr;
    if (record && record->m_pDxfName)
        return saveLoadNarrow(record->m_pDxfName);
    const wchar_t *name = object->isA() ? object->isA()->dxfName() : nullptr;
    return name && *name ? saveLoadNarrow(name) : saveLoadNarrow(object->isA()->name());
}

/// text with the numbers of magnitude below 1e-10 written as 0: a text file keeps 16 decimals,
/// so such a value comes back as 0 or with fewer digits.
inline std::string pvRoundTripRoundTiny(const std::string &text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const bool start = (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '-')
                           && (i == 0 || text[i - 1] == '(' || text[i - 1] == ',');
        if (!start) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] != ',' && text[end] != ')' && text[end] != ' ')
            ++end;
        const std::string number = text.substr(i, end - i);
        char *rest = nullptr;
        const double value = std::strtod(number.c_str(), &rest);
        out += rest && *rest == '\0' && value != 0 && std::fabs(value) < 1e-10 ? "0" : number;
        i = end;
    }
    return out;
}

/// The digest of a drawing. The drawing properties that a save as 2000 or older files in the
/// named-objects dictionary ("DWGPROPS") are left out: the save keeps them there for good.
/// dwg tells that db was read from a DWG file.
inline PvRoundTripDigest pvRoundTripDigest(KtDbDatabase &db, bool dwg)
{
    PvRoundTripDigest digest;
    digest.version = db.originalFileVersion();
    digest.dwg = dwg;
    KtDbHandleTable *table = KtDbSystemInternals::getImpDatabase(&db)->handleTable();
    if (table == nullptr)
        return digest;
    std::string properties;
    KtDbDictionary *named = nullptr;
    if (db.getNamedObjectsDictionary(named, KtDb::kForRead) == Tavo::eOk) {
        KtDbObjectId id;
        if (named->getAt(L"DWGPROPS", id) == Tavo::eOk)
            properties = saveLoadHandle(id);
        for (const wchar_t *key : {L"AcDbVariableDictionary", L"ACDBHEADERROUNDTRIPXREC"}) {
            KtDbObject *store = nullptr;
            if (named->getAt(key, store, KtDb::kForRead) != Tavo::eOk)
                continue;
            digest.headerStore.insert(saveLoadHandle(store->objectId()));
            if (auto *dict = KtDbDictionary::cast(store)) {
                KtDbDictionaryIterator *entry = dict->newIterator();
                for (; entry != nullptr && !entry->done(); entry->next())
                    digest.headerStore.insert(saveLoadHandle(entry->objectId()));
                delete entry;
            }
            (void)store->close();
        }
        (void)named->close();
    }
    std::vector<KtDbHandle> handles;
    KtDbStubTableIterator it(table);
    for (KtDbStub *stub = it.stub(); stub != nullptr; stub = it.next())
        if (!stub->isSet(KtDbStub::kErased))
            handles.push_back(stub->handle());
    // The owners' names, looked up once.
    std::map<std::string, std::string> owners;
    auto ownerName = [&](KtDbObjectId id) {
        const std::string handle = saveLoadHandle(id);
        const auto found = owners.find(handle);
        if (found != owners.end())
            return found->second;
        std::string name = "#" + handle;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) == Tavo::eOk) {
            if (auto *record = KtDbBlockTableRecord::cast(object)) {
                const wchar_t *text = nullptr;
                if (record->getName(text) == Tavo::eOk)
                    name = saveLoadNarrow(text);
            } else {
                name = pvRoundTripTypeName(object) + name;
            }
            (void)object->close();
        }
        owners[handle] = name;
        return name;
    };
    for (const KtDbHandle &handle : handles) {
        KtDbObjectId id;
        if (db.getKtDbObjectId(id, false, handle) != Tavo::eOk || id.isNull())
            continue;
        const std::string key = saveLoadHandle(id);
        if (key == properties)
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        // The application of the version mark that multileader styles carry in files of 2007
        // and older: such a save registers it, and a load keeps it.
        if (const auto *app = KtDbRegAppTableRecord::cast(object)) {
            const wchar_t *name = nullptr;
            if (app->getName(name) == Tavo::eOk && name
                && std::wstring(name) == L"ACAD_MLEADERVER") {
                (void)object->close();
                continue;
            }
        }
        bool placeholder = false;
        const std::string type = pvRoundTripTypeName(object, &placeholder);
        digest.objects[key] = type;
        if (KtDbVXTable::cast(object) || KtDbVXTableRecord::cast(object))
            digest.viewportIndex.insert(key);
        if (placeholder)
            digest.placeholders.insert(type);
        if (auto *entity = KtDbEntity::cast(object)) {
            digest.entities[key] = {ownerName(entity->ownerId()), type,
                                    pvRoundTripRoundTiny(saveLoadDescribe(entity))};
        } else if (auto *layer = KtDbLayerTableRecord::cast(object)) {
            const wchar_t *name = nullptr;
            if (layer->getName(name) == Tavo::eOk)
                digest.layers.insert(saveLoadNarrow(name));
        }
        (void)object->close();
    }
    return digest;
}

/// The digest as lines: "O handle type", "E handle owner type description", "L layer",
/// "P placeholder-class".
inline std::string pvRoundTripDigestText(const PvRoundTripDigest &digest)
{
    std::string text;
    for (const auto &object : digest.objects)
        text += "O " + object.first + " " + object.second + "\n";
    for (const auto &entity : digest.entities)
        text += "E " + entity.first + " " + entity.second.owner + " " + entity.second.type + " "
                + entity.second.text + "\n";
    for (const std::string &layer : digest.layers)
        text += "L " + layer + "\n";
    for (const std::string &name : digest.placeholders)
        text += "P " + name + "\n";
    return text;
}

/// The first few differences between two maps, as "-key value" (only in before), "+key value"
/// (only in after) and "~key before => after"; empty when they are equal.
template <class Value>
std::string pvRoundTripDiff(const std::map<std::string, Value> &before,
                            const std::map<std::string, Value> &after,
                            std::string (*show)(const Value &))
{
    std::string text;
    int shown = 0;
    int more = 0;
    auto add = [&](const std::string &line) {
        if (shown++ < 6)
            text += (text.empty() ? "" : "; ") + line;
        else
            ++more;
    };
    for (const auto &entry : before) {
        const auto found = after.find(entry.first);
        if (found == after.end())
            add("-" + entry.first + " " + show(entry.second));
        else if (!(found->second == entry.second))
            add("~" + entry.first + " " + show(entry.second) + " => " + show(found->second));
    }
    for (const auto &entry : after)
        if (before.find(entry.first) == before.end())
            add("+" + entry.first + " " + show(entry.second));
    if (more)
        text += "; and " + std::to_string(more) + " more";
    return text;
}

inline std::string pvRoundTripShowText(const std::string &text)
{
    return text;
}

inline std::string pvRoundTripShowEntity(const PvRoundTripEntity &entity)
{
    return entity.owner + " " + entity.type + " " + entity.text;
}

inline std::string pvRoundTripShowCounts(const std::map<std::string, int> &counts)
{
    std::string text = "{";
    for (const auto &entry : counts)
        text += (text.size() > 1 ? " " : "") + entry.first + ":" + std::to_string(entry.second);
    return text + "}";
}

/// A check of the round trip that failed, with what differs.
struct PvRoundTripFailure
{
    std::string check;
    std::string detail;
};

/// An entity's description without its class name (the second word) where either side's class
/// does not tell the kind: a placeholder whose class the file did not name, or a proxy.
inline bool pvRoundTripSameText(const std::string &before, const std::string &after)
{
    if (before == after)
        return true;
    auto split = [](const std::string &text, std::string &cls, std::string &rest) {
        const std::size_t first = text.find(' ');
        const std::size_t second = text.find(' ', first == std::string::npos ? first : first + 1);
        if (first == std::string::npos || second == std::string::npos)
            return false;
        cls = text.substr(first + 1, second - first - 1);
        rest = text.substr(0, first) + text.substr(second);
        return true;
    };
    std::string beforeClass, beforeRest, afterClass, afterRest;
    if (!split(before, beforeClass, beforeRest) || !split(after, afterClass, afterRest))
        return false;
    auto vague = [](const std::string &cls) {
        return cls == "KtDbUndeadEntity" || cls.find("Proxy") != std::string::npos;
    };
    return beforeRest == afterRest && (vague(beforeClass) || vague(afterClass));
}

/// The checks of a reloaded drawing against the drawing saved: "handles" (every entity's
/// handle and type), "counts" (entities by type in each owner), "values" (each entity's owner,
/// layer and key values, and the layer names), "objects" (the handle and type of every other
/// object). With proxies (the drawing was saved in another kind or version of file than its
/// own), a placeholder may come back as a proxy: it counts as what it stands for.
inline std::vector<PvRoundTripFailure> pvRoundTripCompare(const PvRoundTripDigest &before,
                                                          PvRoundTripDigest after, bool proxies)
{
    if (proxies) {
        for (auto &object : after.objects) {
            const auto found = before.objects.find(object.first);
            if ((object.second == "ACAD_PROXY_ENTITY" || object.second == "ACAD_PROXY_OBJECT")
                && found != before.objects.end() && before.placeholders.count(found->second)) {
                object.second = found->second;
                const auto entity = after.entities.find(object.first);
                if (entity != after.entities.end())
                    entity->second.type = found->second;
            }
        }
    }
    // Only DWG files up to 2000 carry the viewport-entity table: DXF files and later DWG files
    // have no place for it, and a reader builds its records anew from the paper-space
    // viewports. Between other files it is no part of the drawing that has to come back.
    auto carriesIndex = [](const PvRoundTripDigest &digest) {
        return digest.dwg && digest.version <= KtDb::kDwgAC1015;
    };
    const bool compareIndex = carriesIndex(before) && carriesIndex(after);
    // The header variables a file has no field for travel as dictionary variables and in the
    // round-trip dictionary, which a file of another kind or version holds otherwise: between
    // such files those objects are the header's, not part of the drawing that has to come back.
    const bool compareStore = !proxies;
    auto compared = [&](const PvRoundTripDigest &digest, const std::string &key) {
        return (compareIndex || !digest.viewportIndex.count(key))
               && (compareStore || !digest.headerStore.count(key));
    };
    std::vector<PvRoundTripFailure> failures;
    std::map<std::string, std::string> beforeTypes, afterTypes, beforeOthers, afterOthers;
    for (const auto &object : before.objects)
        if (compared(before, object.first))
            (before.entities.count(object.first) ? beforeTypes : beforeOthers).insert(object);
    for (const auto &object : after.objects)
        if (compared(after, object.first))
            (after.entities.count(object.first) ? afterTypes : afterOthers).insert(object);
    if (beforeTypes != afterTypes)
        failures.push_back(
                {"handles", pvRoundTripDiff(beforeTypes, afterTypes, pvRoundTripShowText)});
    const auto beforeCounts = pvRoundTripCounts(before.entities);
    const auto afterCounts = pvRoundTripCounts(after.entities);
    if (beforeCounts != afterCounts)
        failures.push_back(
                {"counts", pvRoundTripDiff(beforeCounts, afterCounts, pvRoundTripShowCounts)});
    // Key values of the entities both drawings hold; the lost ones are the handle check's.
    std::map<std::string, PvRoundTripEntity> beforeValues, afterValues;
    for (const auto &entity : before.entities) {
        const auto found = after.entities.find(entity.first);
        if (found != after.entities.end()
            && (found->second.owner != entity.second.owner
                || !pvRoundTripSameText(entity.second.text, found->second.text))) {
            beforeValues.insert(entity);
            afterValues.insert(*found);
        }
    }
    if (!beforeValues.empty() || before.layers != after.layers) {
        std::string detail = pvRoundTripDiff(beforeValues, afterValues, pvRoundTripShowEntity);
        if (before.layers != after.layers) {
            std::map<std::string, std::string> beforeLayers, afterLayers;
            for (const std::string &layer : before.layers)
                beforeLayers[layer] = "layer";
            for (const std::string &layer : after.layers)
                afterLayers[layer] = "layer";
            detail += (detail.empty() ? "" : "; ")
                      + pvRoundTripDiff(beforeLayers, afterLayers, pvRoundTripShowText);
        }
        failures.push_back({"values", detail});
    }
    if (beforeOthers != afterOthers)
        failures.push_back(
                {"objects", pvRoundTripDiff(beforeOthers, afterOthers, pvRoundTripShowText)});
    return failures;
}

/// The file at path is a DWG file: it starts with "AC".
inline bool pvRoundTripIsDwg(const std::string &path)
{
    char magic[2] = {};
    std::ifstream(path, std::ios::binary).read(magic, 2);
    return magic[0] == 'A' && magic[1] == 'C';
}

/// The DXF or DWG file at path loaded into db, every object of a DWG file pulled in; the
/// reader's status, or the status of pulling the objects in.
inline Tavo::ErrorStatus pvRoundTripLoad(KtDbDatabase &db, const std::string &path)
{
    if (pvRoundTripIsDwg(path)) {
        const PvDwgLoad load = pvDwgReadAndClose(db, path);
        return load.read != Tavo::eOk ? load.read : load.close;
    }
    return db.dxfIn(std::filesystem::path(path).wstring().c_str());
}

/// Saves db at path in format; the writer's status.
inline Tavo::ErrorStatus pvRoundTripSave(KtDbDatabase &db, const PvRoundTripFormat &format,
                                         const std::string &path)
{
    const std::wstring wide = std::filesystem::path(path).wstring();
    if (format.dwg)
        return db.saveAs(wide.c_str(), false, format.version);
    return db.dxfOut(wide.c_str(), format.binary ? -1 : 16, format.version);
}

inline std::string pvRoundTripStatus(Tavo::ErrorStatus es)
{
    return saveLoadNarrow(tavoErrorStatusText(es));
}

/// Loads input afresh (its digest is before), saves it at path in format and loads the file
/// written where the database reads the format: the checks that failed, "load" (the input no
/// longer loads), "save", "memory" (the drawing in memory is not as before the save), "reload"
/// or those of pvRoundTripCompare. Each format starts from a fresh load, so that what one save
/// does to the drawing in memory shows under that format alone.
inline std::vector<PvRoundTripFailure> pvRoundTripFormatCheck(const std::string &input,
                                                              const PvRoundTripDigest &before,
                                                              const PvRoundTripFormat &format,
                                                              const std::string &path)
{
    std::vector<PvRoundTripFailure> failures;
    KtDbDatabase db(false, true);
    const Tavo::ErrorStatus loaded = pvRoundTripLoad(db, input);
    if (loaded != Tavo::eOk) {
        failures.push_back({"load", pvRoundTripStatus(loaded)});
        return failures;
    }
    const Tavo::ErrorStatus saved = pvRoundTripSave(db, format, path);
    if (saved != Tavo::eOk)
        failures.push_back({"save", pvRoundTripStatus(saved)});
    const PvRoundTripDigest kept = pvRoundTripDigest(db, before.dwg);
    if (!(kept == before)) {
        std::string detail = pvRoundTripDiff(before.objects, kept.objects, pvRoundTripShowText);
        if (detail.empty())
            detail = pvRoundTripDiff(before.entities, kept.entities, pvRoundTripShowEntity);
        failures.push_back({"memory", detail});
    }
    if (saved != Tavo::eOk || !format.reloads)
        return failures;
    KtDbDatabase reloaded(false, true);
    const Tavo::ErrorStatus read = pvRoundTripLoad(reloaded, path);
    if (read != Tavo::eOk) {
        failures.push_back({"reload", pvRoundTripStatus(read)});
        return failures;
    }
    for (PvRoundTripFailure &failure : pvRoundTripCompare(
                 before, pvRoundTripDigest(reloaded, format.dwg),
                 format.dwg != pvRoundTripIsDwg(input) || format.version != before.version))
        failures.push_back(std::move(failure));
    return failures;
}
