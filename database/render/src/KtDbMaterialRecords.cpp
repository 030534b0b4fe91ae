// The records a material keeps in its extension dictionary for what its DWG and DXF forms cannot
// hold: channel textures, differing tilings, the advanced values and, for older files, the values
// of newer ones.

#include "KtDbDictionary.h"
#include "KtDbImpXrecord.h"
#include "KtDbMaterialImp.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbXrecDxfFiler.h"
#include "KtDbXrecord.h"
#include "KtGiMaterialTexture.h"
#include "KtGiVariant.h"
#include "TavoResBuf.h"

#include <cwchar>
#include <memory>

namespace {

// Indexed by channel number, in step with kMaterialSourceCodes and with the numbering that
// filedMap() and apiMap() take. Each name is also the dictionary key of that channel's texture
// record, so changing one leaves records in existing files unread.
const wchar_t *const kMaterialChannelNames[KtDbMaterialImp::kChannelCount] = {
        L"DIFFUSE", L"SPECULAR", L"REFLECTION", L"OPACITY", L"BUMP", L"REFRACTION"};
// Group code that carries each channel's map source. The round-trip record holds them in this
// order and loading insists on it. In a channel's own record the code also announces wood or
// marble entries. None of the values coincides with a code that materialReadTextureEntries
// handles, which lets that reader tell where a texture ends.
const short kMaterialSourceCodes[KtDbMaterialImp::kChannelCount] = {72, 77, 171, 175, 179, 273};
const wchar_t kMaterialRoundTripKey[] = L"ACAD_XREC_ROUNDTRIP";
const wchar_t kMaterialAdvancedKey[] = L"ADVMATERIAL";
// Marker string under group 300 that opens a channel texture record. Loading takes no texture from
// a record that lacks it.
const wchar_t kMaterialContainer[] = L"Container";

// Channel 0 gives "DIFFUSETILE", a key apart from the texture record "DIFFUSE". The string comes
// back by value, so a caller using kwszPtr() has to keep the KtString alive for as long as it uses
// the pointer.
KtString materialTileKey(int channel)
{
    KtString key(kMaterialChannelNames[channel]);
    key.append(L"TILE");
    return key;
}

// Tells the two layouts of a channel record apart: a source code right after the container marker
// means wood or marble entries, any other code already belongs to a generic definition.
bool materialIsSourceCode(short code)
{
    for (const short source : kMaterialSourceCodes)
        if (source == code)
            return true;
    return false;
}

// The xrecord under key in the dictionary open for write, opened for write; null when absent or
// of another class.
KtDbXrecord *materialOpenRecord(KtDbDictionary *dictionary, const wchar_t *key)
{
    KtDbObject *entry = nullptr;
    if (!dictionary || dictionary->getAt(key, entry, KtDb::kForWrite) != Tavo::eOk || !entry)
        return nullptr;
    // On success the record stays open and the caller must close it. An entry of another class is
    // closed here, since the caller gets null and could not do so.
    if (KtDbXrecord *xrecord = KtDbXrecord::cast(entry))
        return xrecord;
    (void)entry->close();
    return nullptr;
}

// Removes the entry under key and erases what it held.
void materialEraseEntry(KtDbDictionary *dictionary, const wchar_t *key)
{
    // The entry is taken out of the dictionary first, which also yields the id needed to open and
    // erase the object. A missing key ends here with nothing changed. The record must already be
    // closed by the caller, because it is opened for write again below.
    KtDbObjectId id;
    if (!dictionary || dictionary->remove(key, id) != Tavo::eOk || id.isNull())
        return;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite) == Tavo::eOk) {
        (void)object->erase();
        (void)object->close();
    }
}

// The texture entries of a record or of the compatibility chain: wood and marble by their
// codes. With toEnd false the first code that is none of them is pushed back and ends the
// reading. Null when no texture was made.
std::unique_ptr<KtGiProceduralTexture> materialReadTextureEntries(KtDbDxfFiler *filer, bool toEnd)
{
    // made owns the texture, while wood and marble are typed views of the same object. At most one
    // of them is non-null, and it shows which group codes currently apply.
    std::unique_ptr<KtGiProceduralTexture> made;
    KtGiWoodTexture *wood = nullptr;
    KtGiMarbleTexture *marble = nullptr;
    // A colour arrives as three separate entries: what 0 is the method, 1 the factor, 2 the colour
    // word. Each call changes one part of a copy of the current colour, so the parts set by
    // earlier entries survive.
    const auto changeColor = [](const KtGiMaterialColor &current, int what, const resbuf &rb) {
        KtGiMaterialColor color = current;
        if (what == 0) {
            color.setMethod(static_cast<KtGiMaterialColor::Method>(KtDbMaterialImp::groupInt(rb)));
        } else if (what == 1) {
            color.setFactor(KtDbMaterialImp::groupReal(rb));
        } else {
            // A word of no known method leaves the current colour (the entity colour would
            // store it all the same).
            KtCmEntityColor entityColor;
            if (entityColor.setColor(static_cast<unsigned int>(KtDbMaterialImp::groupInt(rb)))
                == Tavo::eOk)
                color.setColor(entityColor);
        }
        return color;
    };
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        const short code = rb.restype;
        switch (code) {
        // The type has to come before the entries it governs. A second 277 of type 0 or 1 replaces
        // the texture and clears the other view, which would otherwise point at a deleted object.
        // Other types, such as 2 or 20, make nothing and leave an earlier texture as it is.
        case 277: {
            const int type = KtDbMaterialImp::groupInt(rb);
            if (type == 0) {
                made.reset(wood = new KtGiWoodTexture);
                marble = nullptr;
            } else if (type == 1) {
                made.reset(marble = new KtGiMarbleTexture);
                wood = nullptr;
            }
            continue;
        }
        case 278:
        case 140:
        case 95:
        case 279:
        case 141:
        case 96: {
            // Wood codes that arrive while no wood texture is current are consumed and dropped, so
            // they do not end the reading.
            if (!wood)
                continue;
            const bool first = code == 278 || code == 140 || code == 95;
            // Code 141, for example, is not in the first group and gives what 1, so it changes the
            // factor of color2.
            const int what = (code == 278 || code == 279)   ? 0
                             : (code == 140 || code == 141) ? 1
                                                            : 2;
            if (first)
                wood->setColor1(changeColor(wood->color1(), what, rb));
            else
                wood->setColor2(changeColor(wood->color2(), what, rb));
            continue;
        }
        case 280:
        case 145:
        case 97:
        case 281:
        case 146:
        case 98: {
            if (!marble)
                continue;
            // Code 97, for example, selects the stone colour and what 2, its colour word; 146
            // selects the vein colour and its factor.
            const bool first = code == 280 || code == 145 || code == 97;
            const int what = (code == 280 || code == 281)   ? 0
                             : (code == 145 || code == 146) ? 1
                                                            : 2;
            if (first)
                marble->setStoneColor(changeColor(marble->stoneColor(), what, rb));
            else
                marble->setVeinColor(changeColor(marble->veinColor(), what, rb));
            continue;
        }
        case 142:
        case 143:
        case 144:
            if (wood) {
                const double value = KtDbMaterialImp::groupReal(rb);
                if (code == 142)
                    wood->setRadialNoise(value);
                else if (code == 143)
                    wood->setAxialNoise(value);
                else
                    wood->setGrainThickness(value);
            }
            continue;
        case 147:
        case 148:
            if (marble) {
                if (code == 147)
                    marble->setVeinSpacing(KtDbMaterialImp::groupReal(rb));
                else
                    marble->setVeinWidth(KtDbMaterialImp::groupReal(rb));
            }
            continue;
        default:
            // In the round-trip record the foreign code is the source code of the next channel,
            // for example 77 after the diffuse entries. Pushing it back lets the caller's channel
            // loop read it again. In a channel's own record nothing follows that matters, so
            // foreign codes are skipped.
            if (toEnd)
                continue;
            (void)filer->pushBackItem();
            return made;
        }
    }
    // Reached when the filer has no more entries; whatever was set up to then is returned.
    return made;
}

// Writes a colour as the three entries that changeColor in materialReadTextureEntries puts
// together again. The byte flag follows the DXF value types: codes 280 to 289 hold 8-bit integers,
// 270 to 279 hold 16-bit ones.
void materialWriteColorEntries(KtDbDxfFiler *filer, const KtGiMaterialColor &color,
                               short methodCode, short factorCode, short wordCode, bool byte)
{
    if (byte)
        (void)filer->writeUInt8(methodCode, static_cast<unsigned char>(color.method()));
    else
        (void)filer->writeUInt16(methodCode, static_cast<unsigned short>(color.method()));
    (void)filer->writeDouble(factorCode, color.factor());
    (void)filer->writeInt32(wordCode, static_cast<int>(color.color().color()));
}

// The procedural entries after the type 277 of a wood or marble texture.
void materialWriteProceduralEntries(KtDbDxfFiler *filer, const KtGiProceduralTexture &texture)
{
    // The counterpart of materialReadTextureEntries; codes must be changed in both. The type value
    // decides the downcasts below, 0 for wood and 1 for marble. For any other type the 277 entry
    // is all that is written.
    const int type = static_cast<int>(texture.type());
    (void)filer->writeInt16(277, static_cast<short>(type));
    if (type == 0) {
        const auto &wood = static_cast<const KtGiWoodTexture &>(texture);
        materialWriteColorEntries(filer, wood.color1(), 278, 140, 95, false);
        materialWriteColorEntries(filer, wood.color2(), 279, 141, 96, false);
        (void)filer->writeDouble(142, wood.radialNoise());
        (void)filer->writeDouble(143, wood.axialNoise());
        (void)filer->writeDouble(144, wood.grainThickness());
    } else if (type == 1) {
        const auto &marble = static_cast<const KtGiMarbleTexture &>(texture);
        materialWriteColorEntries(filer, marble.stoneColor(), 280, 145, 97, true);
        materialWriteColorEntries(filer, marble.veinColor(), 281, 146, 98, true);
        (void)filer->writeDouble(147, marble.veinSpacing());
        (void)filer->writeDouble(148, marble.veinWidth());
    }
}

// A null texture counts as neither, so callers need no check of their own.
bool materialIsWoodOrMarble(const KtGiMaterialTexture *texture)
{
    return texture
           && (ktrxIsKindOf(texture, KtGiWoodTexture::desc())
               || ktrxIsKindOf(texture, KtGiMarbleTexture::desc()));
}

// Starts the record under key afresh, open for write; null when it cannot be had.
KtDbXrecord *materialFreshRecord(KtDbObject *material, const wchar_t *key)
{
    // The record is created under the material itself, not through a dictionary the caller holds.
    // The caller fills the returned record and closes it.
    KtDbXrecord *xrecord = createXrecord(material, key);
    if (!xrecord)
        return nullptr;
    // Zero initialisation leaves the link to a next buffer null, so the chain handed over consists
    // of this single element.
    resbuf empty{};
    empty.restype = static_cast<short>(RB_NONE);
    (void)xrecord->setFromRbChain(empty, material->database());
    return xrecord;
}

} // namespace

// Answers from the list that decomposeForSave gathers before it writes anything. A key in the list
// names a record that was there before the save, which the save must neither overwrite nor erase.
bool KtDbMaterialImp::keptRecord(const wchar_t *key) const
{
    for (const std::wstring &kept : m_keptRecords)
        if (kept == key)
            return true;
    return false;
}

// Replaces the advanced record with the current values. composeForLoad reads them by group code in
// any order, so a new value needs a code of its own here and a case there.
void KtDbMaterialImp::writeAdvancedRecord(KtDb::KtDbDwgVersion version)
{
    if (static_cast<int>(version) <= 16 || keptRecord(kMaterialAdvancedKey))
        return;
    KtDbObject *self = facade();
    const KtDbObjectId dictionaryId = extensionDictionary();
    // The old record goes even when m_advanced is false, so a material that no longer has advanced
    // values does not file stale ones.
    if (!dictionaryId.isNull()) {
        KtDbDictionary *dictionary = nullptr;
        if (ktdbOpenObjectAs(dictionaryId, dictionary, KtDb::kForWrite) == Tavo::eOk) {
            materialEraseEntry(dictionary, kMaterialAdvancedKey);
            (void)dictionary->close();
        }
    }
    if (!m_advanced)
        return;
    KtDbXrecord *xrecord = materialFreshRecord(self, kMaterialAdvancedKey);
    if (!xrecord)
        return;
    {
        // The filer writes into xrecord, so the inner block ends its life before the record is
        // closed. The other record writers and readers here do the same.
        KtDbXrecDxfFiler filer(xrecord, database());
        (void)filer.writeDouble(460, m_colorBleedScale);
        (void)filer.writeDouble(461, m_indirectBumpScale);
        (void)filer.writeDouble(462, m_reflectanceScale);
        (void)filer.writeDouble(463, m_transmittanceScale);
        (void)filer.writeBool(290, m_twoSided);
        (void)filer.writeInt16(270, static_cast<short>(m_luminanceMode));
        (void)filer.writeDouble(464, m_luminance);
        (void)filer.writeBool(293, m_anonymous);
        (void)filer.writeInt16(272, static_cast<short>(m_globalIllumination));
        (void)filer.writeInt16(273, static_cast<short>(m_finalGather));
    }
    (void)xrecord->close();
}

// Prepares the filed maps and the records for one write. The API maps are copied to the filed
// maps, and whatever the target version cannot hold is moved out of the filed maps into records or
// dropped. The API maps are left untouched, because the drawing is restored from them afterwards.
Tavo::ErrorStatus KtDbMaterialImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                    KtDbObject *&replaceObj,
                                                    KtDbObjectId &replaceId, bool &exchangeXData)
{
    replaceObj = nullptr;
    replaceId.setNull();
    const int v = static_cast<int>(version);
    KtDbObject *self = facade();
    // Records hang on the extension dictionary, so a material without an object id gets none and
    // only its filed maps are prepared.
    const bool inDatabase = !objectId().isNull();
    // Opens the dictionary for one action and closes it straight after, so it is not held open
    // while materialFreshRecord runs between the calls. Without a dictionary, or when it cannot be
    // opened, the action is skipped silently.
    const auto withDictionary = [this](auto &&action) {
        const KtDbObjectId dictionaryId = extensionDictionary();
        if (dictionaryId.isNull())
            return;
        KtDbDictionary *dictionary = nullptr;
        if (ktdbOpenObjectAs(dictionaryId, dictionary, KtDb::kForWrite) != Tavo::eOk)
            return;
        action(dictionary);
        (void)dictionary->close();
    };
    m_keptRecords.clear();
    // This must run before any record is made, or the save's own records would be taken for
    // earlier ones. composeForLoad erases the records it takes in, so those found here were left
    // unread, such as a channel record without the container marker, or were added since.
    if (inDatabase && v > 16) {
        withDictionary([this](KtDbDictionary *dictionary) {
            std::vector<KtString> keys;
            for (int channel = 0; channel < kChannelCount; ++channel) {
                keys.emplace_back(kMaterialChannelNames[channel]);
                keys.push_back(materialTileKey(channel));
            }
            keys.emplace_back(kMaterialAdvancedKey);
            keys.emplace_back(kMaterialRoundTripKey);
            for (const KtString &key : keys)
                if (dictionary->has(key.kwszPtr()))
                    m_keptRecords.emplace_back(key.kwszPtr());
        });
    }
    for (int channel = 0; channel < kChannelCount; ++channel) {
        KtGiMaterialMap &filed = filedMap(channel);
        // From here on changes go to filed alone. Altering the API map instead would lose the
        // texture for the running drawing as well.
        filed = apiMap(channel);
        const KtGiMaterialTexture *texture = filed.texture();
        const bool procedural = texture && ktrxIsKindOf(texture, KtGiProceduralTexture::desc());
        // Up to version 16 no record is written, so a procedural texture is dropped from the file
        // and the map is filed as a file source without a texture.
        if (v <= 16) {
            if (texture && filed.source() == KtGiMaterialMap::kProcedural) {
                filed.setTexture(nullptr);
                filed.setSource(KtGiMaterialMap::kFile);
            }
            continue;
        }
        const bool kept = keptRecord(kMaterialChannelNames[channel]);
        if (!kept) {
            withDictionary([channel](KtDbDictionary *dictionary) {
                materialEraseEntry(dictionary, kMaterialChannelNames[channel]);
            });
        }
        // Only procedural textures have a form in a record; another kind stays in the map,
        // whose writers file it as no texture.
        if (!procedural || filed.source() != KtGiMaterialMap::kProcedural || !inDatabase || kept)
            continue;
        // A wood or marble diffuse texture is filed in place.
        if (channel == kDiffuseChannel && materialIsWoodOrMarble(texture))
            continue;
        if (KtDbXrecord *xrecord = materialFreshRecord(self, kMaterialChannelNames[channel])) {
            {
                KtDbXrecDxfFiler filer(xrecord, database());
                (void)filer.writeString(300, kMaterialContainer);
                const auto *procedure = static_cast<const KtGiProceduralTexture *>(texture);
                // A wood bump texture gives 300 "Container", 179, 277 with 0 and then the wood
                // entries. A generic texture gives 300 "Container" followed directly by its
                // variant groups. Loading tells them apart by the code after the marker.
                if (materialIsWoodOrMarble(texture)) {
                    (void)filer.writeInt16(kMaterialSourceCodes[channel], 2);
                    materialWriteProceduralEntries(&filer, *procedure);
                } else {
                    writeVariantGroups(&filer,
                                       KtDbMaterialImp::genericDefinition(
                                               static_cast<const KtGiGenericTexture *>(procedure)));
                }
            }
            (void)xrecord->close();
        }
        // Must follow the writing of the record, which still reads the texture obtained from this
        // map. When the record is loaded, it gives the API map its texture and the kProcedural
        // source back.
        filed.setTexture(nullptr);
        filed.setSource(KtGiMaterialMap::kFile);
    }
    if (v > 16 && inDatabase) {
        for (int channel = 0; channel < kChannelCount; ++channel) {
            const KtString key = materialTileKey(channel);
            if (keptRecord(key.kwszPtr()))
                continue;
            withDictionary([&key](KtDbDictionary *dictionary) {
                materialEraseEntry(dictionary, key.kwszPtr());
            });
            const KtGiMapper &mapper = filedMap(channel).mapper();
            // Equal tilings need no record, because the map itself can hold them. With different
            // ones, u goes under 270 and v under 271.
            if (mapper.uTiling() == mapper.vTiling())
                continue;
            if (KtDbXrecord *xrecord = materialFreshRecord(self, key.kwszPtr())) {
                {
                    KtDbXrecDxfFiler filer(xrecord, database());
                    (void)filer.writeInt16(270, static_cast<short>(mapper.uTiling()));
                    (void)filer.writeInt16(271, static_cast<short>(mapper.vTiling()));
                }
                (void)xrecord->close();
            }
        }
        writeAdvancedRecord(version);
    }
    // Versions 17 to 25 get the values of newer files in this record. It has to be written after
    // the channel loop, since it files the sources as that loop left them, and before the diffuse
    // source is changed further down.
    if (v >= 17 && v <= 25 && inDatabase && !keptRecord(kMaterialRoundTripKey)) {
        if (KtDbXrecord *xrecord = materialFreshRecord(self, kMaterialRoundTripKey)) {
            {
                // The order of entries is fixed: composeForLoad expects 102, 148, 149, 149, 93,
                // 94, 282 and then one source code per channel. The two 149 entries,
                // self-illumination and reflectivity, differ by position alone.
                KtDbXrecDxfFiler filer(xrecord, database());
                (void)filer.writeString(102, L"MATERIAL");
                (void)filer.writeDouble(148, m_translucence);
                (void)filer.writeDouble(149, m_selfIllumination);
                (void)filer.writeDouble(149, m_reflectivity);
                (void)filer.writeInt32(93, m_illuminationModel);
                (void)filer.writeInt32(94, m_channelFlags);
                (void)filer.writeUInt8(282, static_cast<unsigned char>(m_mode & 0xFF));
                for (int channel = 0; channel < kChannelCount; ++channel) {
                    const KtGiMaterialMap &filed = filedMap(channel);
                    (void)filer.writeInt16(kMaterialSourceCodes[channel],
                                           static_cast<short>(filed.source()));
                    // Texture entries follow the source code for the diffuse channel alone, whose
                    // wood or marble texture was left in the map instead of going to a record of
                    // its own.
                    if (channel != kDiffuseChannel
                        || filed.source() != KtGiMaterialMap::kProcedural)
                        continue;
                    const KtGiMaterialTexture *texture = filed.texture();
                    if (!texture || !ktrxIsKindOf(texture, KtGiProceduralTexture::desc()))
                        continue;
                    const auto *procedure = static_cast<const KtGiProceduralTexture *>(texture);
                    // A texture that is neither wood nor marble leaves just its type here, 2 or
                    // 20. The reader makes no texture from either value.
                    const int type = static_cast<int>(procedure->type());
                    if (type == 0 || type == 1)
                        materialWriteProceduralEntries(&filer, *procedure);
                    else
                        (void)filer.writeInt16(277, static_cast<short>(type == 2 ? 2 : 20));
                }
            }
            (void)xrecord->close();
        }
    }
    const Tavo::ErrorStatus es =
            KtDbImpObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    // No replacement object is handed out, whatever the base call set: the material itself is what
    // gets filed.
    replaceObj = nullptr;
    replaceId.setNull();
    // Must come after the round-trip record, which has by now stored the kProcedural source. Done
    // earlier, the record would say kFile and loading would not read the texture entries behind
    // it.
    if (v <= 25 && m_filedDiffuseMap.source() == KtGiMaterialMap::kProcedural)
        m_filedDiffuseMap.setSource(KtGiMaterialMap::kFile);
    // The filed maps and the records are for the file alone: the drawing takes its own state back
    // once the write is done.
    if (inDatabase) {
        // The flag sends the next composeForLoad down its restoring path, so it is set before the
        // take-back is asked for.
        m_restoreAfterSave = true;
        takeBackAfterSave();
    }
    // The base class answering that it has nothing implemented counts as success; other errors are
    // passed on.
    return es == Tavo::eNotImplementedYet ? Tavo::eOk : es;
}

// Serves two ends. After a save it removes the records that save made and restores the filed maps.
// Otherwise it reads the records into the members and maps, erasing those it has used. The reading
// order matters: round-trip values and tilings change the filed maps, which are then copied to the
// API maps before the channel textures are applied.
Tavo::ErrorStatus KtDbMaterialImp::composeForLoad(KtDbObject *object, int fileType,
                                                  KtDb::KtDbDwgVersion version)
{
    (void)KtDbImpObject::composeForLoad(object, fileType, version);
    const int v = static_cast<int>(version);
    const KtDbObjectId dictionaryId = extensionDictionary();
    KtDbDictionary *dictionary = nullptr;
    // A dictionary that is missing, erased or cannot be opened leaves the pointer null, and the
    // load then goes by the maps alone. Otherwise it stays open for write until finish closes it.
    if (!dictionaryId.isNull() && !dictionaryId.isErased())
        (void)ktdbOpenObjectAs(dictionaryId, dictionary, KtDb::kForWrite);
    // Closes the dictionary before asking for its release. It captures the pointer by reference
    // and does nothing when that is null.
    const auto finish = [this, &dictionary](Tavo::ErrorStatus status) {
        if (dictionary) {
            (void)dictionary->close();
            (void)releaseExtensionDictionary();
        }
        return status;
    };

    if (m_restoreAfterSave) {
        // After a save: the records were written for the file; the maps come back from the API
        // maps, which the save left alone.
        m_restoreAfterSave = false;
        if (dictionary) {
            // Spares the records that decomposeForSave listed as present before the save, so
            // m_keptRecords may be cleared only after the last of these calls.
            const auto eraseMade = [this, dictionary](const wchar_t *key) {
                if (!keptRecord(key))
                    materialEraseEntry(dictionary, key);
            };
            for (int channel = 0; channel < kChannelCount; ++channel) {
                eraseMade(kMaterialChannelNames[channel]);
                eraseMade(materialTileKey(channel).kwszPtr());
            }
            eraseMade(kMaterialAdvancedKey);
            if (v <= 25)
                eraseMade(kMaterialRoundTripKey);
        }
        m_keptRecords.clear();
        // Brings back the textures, sources and tilings that the save had stripped from the filed
        // maps.
        copyApiMapsToFiled();
        return finish(Tavo::eOk);
    }
    // With no records to consult, the maps read from the file are the whole state. Nothing was
    // opened, so finish is not needed.
    if (!dictionary) {
        copyFiledMapsToApi();
        return Tavo::eOk;
    }

    if (v <= 25) {
        if (KtDbXrecord *xrecord = materialOpenRecord(dictionary, kMaterialRoundTripKey)) {
            bool malformed = false;
            {
                KtDbXrecDxfFiler filer(xrecord, database());
                resbuf rb{};
                bool found = false;
                // Skips entries until the "MATERIAL" marker. The string pointer is tested before
                // the comparison, as wcscmp must not be given null.
                while (!found && filer.readResBuf(&rb) == Tavo::eOk)
                    found = rb.restype == 102 && rb.resval.rstring
                            && std::wcscmp(rb.resval.rstring, L"MATERIAL") == 0;
                if (found) {
                    // Position gives the meaning, not the code alone. The sequence 148, 149, 93
                    // fails at index 2, where the second 149 is due; the two values read before it
                    // remain assigned.
                    const short order[] = {148, 149, 149, 93, 94, 282};
                    for (int index = 0; index < 6 && !malformed; ++index) {
                        if (filer.readResBuf(&rb) != Tavo::eOk || rb.restype != order[index]) {
                            malformed = true;
                            break;
                        }
                        switch (index) {
                        case 0:
                            m_translucence = groupReal(rb);
                            break;
                        case 1:
                            m_selfIllumination = groupReal(rb);
                            break;
                        case 2:
                            m_reflectivity = groupReal(rb);
                            break;
                        case 3:
                            m_illuminationModel = groupInt(rb);
                            break;
                        case 4:
                            m_channelFlags = groupInt(rb);
                            break;
                        default:
                            // Keeps the low byte, matching the 8-bit value the save writes: 0x101
                            // would become 1.
                            m_mode = groupInt(rb) & 0xFF;
                            break;
                        }
                    }
                    for (int channel = 0; channel < kChannelCount && !malformed; ++channel) {
                        // Every channel must be present and in array order. This relies on the
                        // texture reader having pushed back the code that ended the previous
                        // channel's entries.
                        if (filer.readResBuf(&rb) != Tavo::eOk
                            || rb.restype != kMaterialSourceCodes[channel]) {
                            malformed = true;
                            break;
                        }
                        KtGiMaterialMap &filed = filedMap(channel);
                        filed.setSource(static_cast<KtGiMaterialMap::Source>(groupInt(rb)));
                        if (filed.source() != KtGiMaterialMap::kProcedural)
                            continue;
                        // If the diffuse entries are just 277 with 20, no texture is made, 77 is
                        // pushed back and the loop reads it as the source of channel 1. The null
                        // result then leaves the map without a texture.
                        const std::unique_ptr<KtGiProceduralTexture> texture =
                                materialReadTextureEntries(&filer, false);
                        filed.setTexture(texture.get());
                    }
                }
            }
            if (malformed) {
                // The record stays for a later look; what was opened is closed.
                (void)xrecord->close();
                (void)dictionary->close();
                dictionary = nullptr;
                // The maps read from the file still answer through the interface.
                copyFiledMapsToApi();
                // On this path the advanced, tiling and channel records are not read and stay in
                // the dictionary, and the status tells the caller that the load was incomplete.
                return Tavo::eNotImplementedYet;
            }
            (void)xrecord->erase();
            (void)xrecord->close();
        }
    }

    if (KtDbXrecord *xrecord = materialOpenRecord(dictionary, kMaterialAdvancedKey)) {
        {
            KtDbXrecDxfFiler filer(xrecord, database());
            resbuf rb{};
            // Entries may come in any order. Unknown codes are skipped, and a value without an
            // entry keeps what the member held before.
            while (filer.readResBuf(&rb) == Tavo::eOk) {
                switch (rb.restype) {
                case 270:
                    m_luminanceMode = groupInt(rb);
                    break;
                case 272:
                    m_globalIllumination = groupInt(rb);
                    break;
                case 273:
                    m_finalGather = groupInt(rb);
                    break;
                case 290:
                    m_twoSided = groupInt(rb) != 0;
                    break;
                case 293:
                    m_anonymous = groupInt(rb) != 0;
                    break;
                case 460:
                    m_colorBleedScale = groupReal(rb);
                    break;
                case 461:
                    m_indirectBumpScale = groupReal(rb);
                    break;
                case 462:
                    m_reflectanceScale = groupReal(rb);
                    break;
                case 463:
                    m_transmittanceScale = groupReal(rb);
                    break;
                case 464:
                    m_luminance = groupReal(rb);
                    break;
                default:
                    break;
                }
            }
        }
        (void)xrecord->close();
        // Done after the close above, since erasing opens the same record for write again.
        materialEraseEntry(dictionary, kMaterialAdvancedKey);
        // The mere presence of the record sets this, whatever it contains, and makes the next save
        // to a version above 16 write one again.
        m_advanced = true;
    }

    for (int channel = 0; channel < kChannelCount; ++channel) {
        const KtString key = materialTileKey(channel);
        KtDbXrecord *xrecord = materialOpenRecord(dictionary, key.kwszPtr());
        if (!xrecord)
            continue;
        // Starting from the map's own mapper keeps the rest of the mapping, and a record with just
        // 270 changes u while v stays as filed.
        KtGiMapper mapper = filedMap(channel).mapper();
        {
            KtDbXrecDxfFiler filer(xrecord, database());
            resbuf rb{};
            while (filer.readResBuf(&rb) == Tavo::eOk) {
                if (rb.restype == 270)
                    mapper.setUTiling(static_cast<KtGiMapper::Tiling>(groupInt(rb)));
                else if (rb.restype == 271)
                    mapper.setVTiling(static_cast<KtGiMapper::Tiling>(groupInt(rb)));
            }
        }
        filedMap(channel).setMapper(mapper);
        (void)xrecord->close();
        materialEraseEntry(dictionary, key.kwszPtr());
    }

    Tavo::ErrorStatus status = Tavo::eOk;
    for (int channel = 0; channel < kChannelCount; ++channel) {
        // Copied for every channel, with or without a record. It must come after the round-trip
        // and tiling passes, whose results are in the filed maps, and before the record's texture
        // is set on the API map.
        apiMap(channel) = filedMap(channel);
        KtDbXrecord *xrecord = materialOpenRecord(dictionary, kMaterialChannelNames[channel]);
        if (!xrecord)
            continue;
        std::unique_ptr<KtGiMaterialTexture> texture;
        bool container = false;
        {
            KtDbXrecDxfFiler filer(xrecord, database());
            resbuf rb{};
            while (!container && filer.readResBuf(&rb) == Tavo::eOk)
                container = rb.restype == 300 && rb.resval.rstring
                            && std::wcscmp(rb.resval.rstring, kMaterialContainer) == 0;
            // Looks at one entry after the marker. A source code such as 179 is consumed and its
            // value ignored, because the entries behind it name the texture type. Any other code
            // is pushed back, since it is the first group of the generic definition.
            if (container && filer.readResBuf(&rb) == Tavo::eOk) {
                if (materialIsSourceCode(rb.restype))
                    texture = materialReadTextureEntries(&filer, true);
                else
                    (void)filer.pushBackItem();
            }
            // Also taken when a source code was followed by no wood or marble type, so a record
            // with the marker yields some texture in either case.
            if (container && !texture) {
                auto generic = std::make_unique<KtGiGenericTexture>();
                KtGiVariant definition;
                const Tavo::ErrorStatus es = readVariantGroups(&filer, definition);
                if (es != Tavo::eOk)
                    status = es;
                (void)generic->setDefinition(definition);
                texture = std::move(generic);
            }
        }
        (void)xrecord->close();
        // Without the marker the record is not erased, so a later save to a version above 16 finds
        // it and leaves it as it is.
        if (!container)
            continue;
        KtGiMaterialMap &api = apiMap(channel);
        // Undoes what the save did to the filed map, where the texture was removed and the source
        // set to kFile.
        api.setTexture(texture.get());
        api.setSource(KtGiMaterialMap::kProcedural);
        materialEraseEntry(dictionary, kMaterialChannelNames[channel]);
    }
    (void)status; // a broken definition leaves an empty one; the object stays loadable
    // The loaders may compose an object more than once; once the records are gone, the filed
    // maps must not take back what the records gave the API maps.
    copyApiMapsToFiled();
    return finish(Tavo::eOk);
}
