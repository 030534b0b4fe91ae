// The common data of every entity in DWG and DXF files and in memory filers.

#include "KtCmColor.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbDxfInFiler.h"
#include "KtDbEntity.h"
#include "KtDbEntityImp.h"
#include "KtDbFilerController.h"
#include "KtDbHandleTable.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayout.h"
#include "KtDbObject.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtGiLineAttrUtils.h"
#include "KtRxClass.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgFieldReader.h"
#include "PvDwgFieldWriter.h"
#include "TavoResBuf.h"

#include <cstring>
#include <typeinfo>

namespace {

// A filed transparency word, taken as it is.
KtCmTransparency entityFilingTransparency(unsigned int word)
{
    KtCmTransparency transparency;
    transparency.serializeIn(word);
    return transparency;
}

// The colour word holds the index in its low nine bits and these flags above them. The object
// value contains the raw bit, so a reader tests 0x8000 first and then 0x4000 to tell a colour
// reference from a raw colour.
constexpr short kColorWordTransparency = 0x2000;
constexpr short kColorWordRaw = static_cast<short>(0x8000);
constexpr short kColorWordObject = static_cast<short>(0xC000);

/// Indices above 257, taken as unsigned 16-bit, read as ByLayer.
short fixEntityColorIndex(short index)
{
    // The unsigned cast folds negative values into the same test: -1 becomes 65535 and gives 256,
    // as 300 does, while 256 and 257 pass unchanged.
    return static_cast<unsigned short>(index) > 257 ? static_cast<short>(256) : index;
}

/// 0 by layer, 1 by block, 2 continuous, 3 any other linetype.
int linetypeKind(KtDbDatabase *db, KtDbObjectId id)
{
    // Without a database no standard linetype can be recognised, so the caller has to file the id
    // itself as a reference.
    if (!db)
        return 3;
    if (id == db->byLayerLinetype())
        return 0;
    if (id == db->byBlockLinetype())
        return 1;
    if (id == db->continuousLinetype())
        return 2;
    return 3;
}

KtDbObjectId linetypeOfKind(KtDbDatabase *db, int kind)
{
    // The inverse of linetypeKind for kinds 0 to 2. Kind 3 must not come here, since its id
    // follows in the file as a reference and the default case would give continuous instead.
    if (!db)
        return KtDbObjectId();
    switch (kind) {
    case 0:
        return db->byLayerLinetype();
    case 1:
        return db->byBlockLinetype();
    default:
        return db->continuousLinetype();
    }
}

/// The lineweight a file takes: one outside the standard set, such as the not-set value of an
/// entity that never met a database, goes out by layer.
KtDb::LineWeight fileLineWeight(std::int16_t weight)
{
    // By layer, the usual value, is one of the set.
    if (weight == KtDb::kLnWtByLayer)
        return KtDb::kLnWtByLayer;
    // The set is checked before the cast, so a value outside it never becomes an enumerator.
    return KtDbDatabase::isValidLineWeight(weight) ? static_cast<KtDb::LineWeight>(weight)
                                                   : KtDb::kLnWtByLayer;
}

/// The index of the lineweight a file takes; that of by layer is looked up once.
signed char fileLineWeightIndex(std::int16_t weight)
{
    // The static is set on the first call and kept, so the usual by-layer weight costs a
    // comparison instead of a table search for each entity written.
    static const signed char byLayer = KtGiLineAttrUtils::ktgiLineWeightToIndex(KtDb::kLnWtByLayer);
    const KtDb::LineWeight filed = fileLineWeight(weight);
    return filed == KtDb::kLnWtByLayer ? byLayer : KtGiLineAttrUtils::ktgiLineWeightToIndex(filed);
}

} // namespace

// The filer's type chooses between two unrelated layouts: the file layout changes with the
// version, the memory layout does not. dwgInFields makes the same choice, so data must be read
// through a filer of the same sort as the one that took it.
Tavo::ErrorStatus KtDbEntityImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    if (!filer)
        return Tavo::eNullPtr;
    if (filer->filerType() != KtDb::kFileFiler)
        return dwgOutMemoryFields(filer);
    KtDb::KtDbDwgVersion version;
    KtDb::MaintenanceReleaseVersion release;
    (void)filer->dwgVersion(version, release);
    return dwgOutFileFields(filer, version);
}

// Write is enabled before the filer is even checked, because both readers store straight into
// members and rely on it having been done here.
Tavo::ErrorStatus KtDbEntityImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    if (!filer)
        return Tavo::eNullPtr;
    if (filer->filerType() != KtDb::kFileFiler)
        return dwgInMemoryFields(filer);
    KtDb::KtDbDwgVersion version;
    KtDb::MaintenanceReleaseVersion release;
    (void)filer->dwgVersion(version, release);
    return dwgInFileFields(filer, version);
}

// Writes the layout that dwgInFileFields reads, field for field and with the same version limits.
// A field added, moved or made conditional in one has to change in the other too, or whatever
// follows it in the entity is read from the wrong bits.
Tavo::ErrorStatus KtDbEntityImp::dwgOutFileFields(KtDbDwgFiler *filer,
                                                  KtDb::KtDbDwgVersion version) const
{
    KtDbDatabase *db = database();
    KtDbObjectId modelSpace;
    KtDbObjectId paperSpace;
    if (db) {
        const KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
        modelSpace = header.modelSpace();
        paperSpace = header.paperSpace();
    }
    // The null checks matter when there is no database: both space ids are null then, and an
    // entity without an owner would otherwise compare equal to the model space.
    const bool inModel = !ownerId().isNull() && ownerId() == modelSpace;
    const bool inPaper = !inModel && !ownerId().isNull() && ownerId() == paperSpace;
    // The flags and short codes between the references go out as runs of bits where the filer
    // allows.
    PvDwgFieldWriter out(filer);
    // The high bit goes out first: model space gives 2, read back as true then false, paper space
    // gives 1, and another owner gives 0.
    out.writeBoolPair((inModel ? 2 : 0) | (inPaper ? 1 : 0));
    // With either space flagged, the reader takes the owner from its own header variables, so
    // dwgOutRefs is enough here. Other owners need the full object data of the base class.
    Tavo::ErrorStatus es = (inModel || inPaper) ? dwgOutRefs(out.filer())
                                                : KtDbImpObject::dwgOutFields(out.filer());
    if (es != Tavo::eOk)
        return es;

    const KtDbObjectId linetype = linetypeId();
    // Up to version 21 the layer and linetype stand here, ahead of the links and the colour. Later
    // versions put them after the linetype scale.
    if (version <= 21) {
        // References go straight to the filer and not through the field writer, so the writer is
        // told first; otherwise bits it still gathers could land behind the reference.
        out.beforeReference();
        (void)filer->writeHardPointerId(m_layerId);
        const bool byLayer = db && linetype == db->byLayerLinetype();
        out.writeBool(byLayer);
        if (!byLayer) {
            out.beforeReference();
            (void)filer->writeHardPointerId(linetype);
        }
    }
    // Up to version 23 an entity names its neighbours in the chain of its block.
    if (version <= 23) {
        if (!objectId().isNull()) {
            KtDbObjectId previous;
            KtDbObjectId next;
            // The neighbours the block's record noted in the writer's filer, else those held.
            PvDwgFSplitStreamFiler *split = out.splitFiler();
            if (split == nullptr || !split->takeChainLinks(objectId(), previous, next)) {
                if (const auto links = chainLinks()) {
                    previous = links->previous;
                    next = links->next;
                }
            }
            // Neighbours whose handles lie directly on both sides need no references. With an own
            // handle of 80, previous 79 and next 81 a single true bit is written; with next 95 the
            // bit is false and both references follow, previous first.
            const std::uint64_t own = objectId().handle().value();
            const bool noLinks =
                    previous.handle().value() + 1 == own && next.handle().value() == own + 1;
            out.writeBool(noLinks);
            if (!noLinks) {
                out.beforeReference();
                if (split != nullptr) {
                    split->writeRelativeSoftPointerId(objectId(), previous);
                    split->writeRelativeSoftPointerId(objectId(), next);
                } else {
                    (void)filer->writeSoftPointerId(previous);
                    (void)filer->writeSoftPointerId(next);
                }
            }
            // The links held are given up once filed, wherever the written ones came from. This
            // changes state although the method is const, so code after this point must not expect
            // to find them.
            dropChainLinks();
        } else {
            // An entity without an id has no neighbours to name, and two zero integers fill the
            // place with no flag in front. The reader decides by its own objectId(), so both sides
            // must agree on whether the entity has one.
            out.writeInt32(0);
            out.writeInt32(0);
        }
    }
    if (version < 24) {
        out.writeInt16(m_color.colorIndex());
    } else {
        // Nine bits are enough for 0 to 257, so by layer, 256, survives the mask and the bits
        // above stay free for the flags.
        short word = static_cast<short>(m_color.colorIndex() & 0x1FF);
        if (transparency().method() != 0)
            word |= kColorWordTransparency;
        // An erased colour object is not referred to; the entity then files its raw colour if the
        // method asks for one.
        const bool objectValid = !rareColorId().isNull() && !rareColorId().isErased();
        const KtCmEntityColor::ColorMethod method = m_color.colorMethod();
        if (objectValid)
            word |= kColorWordObject;
        else if (method == KtCmEntityColor::kByColor || method == KtCmEntityColor::kByPen)
            word |= kColorWordRaw;
        // The word announces what follows it, in a fixed order: the colour reference or the raw
        // colour, never both, and then the transparency. Index 5 alone is the word 5 with nothing
        // after it; with a transparency it is 0x2005 and one integer.
        out.writeInt16(word);
        if (objectValid) {
            out.beforeReference();
            (void)filer->writeHardPointerId(rareColorId());
        } else if (word & kColorWordRaw) {
            out.writeInt32(static_cast<int>(m_color.color()));
        }
        if (word & kColorWordTransparency)
            out.writeInt32(static_cast<int>(transparency().serializeOut()));
    }
    out.writeDouble(linetypeScale());
    // Older files end here with the visibility. The gathered bits must be flushed before the
    // status is asked, so that it covers them too.
    if (version <= 21) {
        out.writeInt16(static_cast<short>(visibility()));
        out.flush();
        return filer->filerStatus();
    }
    out.beforeReference();
    (void)filer->writeHardPointerId(m_layerId);
    // Two bits stand for the three standard linetypes, and just kind 3 costs a reference.
    const int ltKind = linetypeKind(db, linetype);
    out.writeBoolPair(ltKind);
    if (ltKind == 3) {
        out.beforeReference();
        (void)filer->writeHardPointerId(linetype);
    }
    if (version >= 26) {
        // Kind 3, a reference, is the fallback. An id that matches a standard material of the
        // database is shortened to its kind, and without a database the id goes out as it is.
        int kind = 3;
        const int type = materialType();
        // A material told by its type alone needs no id looked up.
        KtDbObjectId material;
        if (rareMaterialId().isNull() && type < 3) {
            kind = type;
        } else {
            material = materialId();
            if (db && material == db->byLayerMaterial())
                kind = 0;
            else if (db && material == db->byBlockMaterial())
                kind = 1;
            else if (db && material == db->globalMaterial())
                kind = 2;
        }
        out.writeBoolPair(kind);
        if (kind == 3) {
            out.beforeReference();
            (void)filer->writeHardPointerId(material);
        }
        // The two lowest flag bits are the shadow setting, which the reader puts back into the
        // same place.
        out.writeUInt8(static_cast<unsigned char>(m_flags & 3));
    }
    KtDbObjectId plotStyleId;
    // The call fills plotStyleId as well as giving the type. Type 1 is turned into the pair value
    // 2, so that its low bit leads: true, then false. Types 0 and 3 read the same either way
    // round.
    const int plotType = getPlotStyleNameId(plotStyleId);
    // The low bit first.
    out.writeBoolPair(((plotType & 1) << 1) | ((plotType >> 1) & 1));
    if (plotType == 3) {
        out.beforeReference();
        (void)filer->writeHardPointerId(plotStyleId);
    }
    if (version >= 28) {
        // Each of the three styles has a presence bit followed by its reference, so an entity with
        // none costs three bits.
        for (int type = 0; type < 3; ++type) {
            const KtDbObjectId style = rareVisualStyle(type);
            out.writeBool(!style.isNull());
            if (!style.isNull()) {
                out.beforeReference();
                (void)filer->writeHardPointerId(style);
            }
        }
    }
    out.writeInt16(static_cast<short>(visibility()));
    // The weight is filed as a one-byte index into the standard set, so it has to pass through
    // fileLineWeightIndex first; a weight outside the set has no index of its own.
    out.writeInt8(fileLineWeightIndex(m_lineWeight));
    out.flush();
    return filer->filerStatus();
}

// Reads what dwgOutFileFields writes, in the same order. A run must be open whenever a run method
// is called and ended before a reference or a long read, so each branch that ends a run opens it
// again before the paths meet. The layer and linetype are gathered in locals and stored at the
// end, since their place in the data depends on the version.
Tavo::ErrorStatus KtDbEntityImp::dwgInFileFields(KtDbDwgFiler *filer, KtDb::KtDbDwgVersion version)
{
    KtDbDatabase *db = database();
    // The header's values come a dozen an entity: read without a call each where the filer
    // allows.
    PvDwgFieldReader in(filer);
    // Runs of short fields are read from one look at the data, ended before each reference
    // and each longer read.
    in.beginRun();
    const bool inModel = in.runBool();
    const bool inPaper = in.runBool();
    in.endRun();
    if (inModel || inPaper) {
        // Without a database the owner is left as it was. Should both bits be set, paper space
        // wins.
        if (db) {
            const KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
            (void)setOwnerId(inPaper ? header.paperSpace() : header.modelSpace(), false);
        }
        (void)dwgInRefs(filer);
    } else {
        (void)KtDbImpObject::dwgInFields(filer);
    }

    // These stay null if nothing is read into them, which the tests at the end rely on for the
    // layer.
    KtDbHardPointerId layer;
    KtDbHardPointerId linetype;
    if (version <= 21) {
        (void)in.readHardPointerId(layer);
        bool byLayer = false;
        (void)in.readBool(byLayer);
        if (byLayer)
            linetype = db ? db->byLayerLinetype() : KtDbObjectId();
        else
            (void)in.readHardPointerId(linetype);
    }
    in.beginRun();
    if (version <= 23) {
        if (!objectId().isNull()) {
            const bool noLinks = in.runBool();
            KtDbObjectId previous;
            KtDbObjectId next;
            if (noLinks) {
                // The true bit stands for the handles directly before and after the entity's own:
                // 80 means 79 and 81.
                const std::uint64_t own = objectId().handle().value();
                if (db) {
                    // The neighbours lie mostly on the pages the handle table answered last:
                    // looked up there in place, as getKtDbObjectId looks them up first.
                    const KtDbHandleTable *table =
                            KtDbSystemInternals::getImpDatabase(db)->handleTable();
                    // The recent pages are tried first because this runs for each entity of an
                    // older file; a miss goes the ordinary way through the database.
                    auto neighbour = [db, table](std::uint64_t handle, KtDbObjectId &id) {
                        if (KtDbStub *stub = table->recentLiveStub(handle))
                            id = KtDbObjectId(stub);
                        else
                            (void)db->getKtDbObjectId(id, true, KtDbHandle(handle));
                    };
                    // Handle 1 has no predecessor: own - 1 would be 0, which names no object, so
                    // previous stays null.
                    if (own > 1)
                        neighbour(own - 1, previous);
                    neighbour(own + 1, next);
                }
            } else {
                in.endRun();
                KtDbSoftPointerId readPrevious;
                KtDbSoftPointerId readNext;
                (void)in.readSoftPointerId(readPrevious);
                (void)in.readSoftPointerId(readNext);
                previous = readPrevious;
                next = readNext;
                in.beginRun();
            }
            // Links to the neighbours by handle are found again when they are taken.
            const bool byHandle = noLinks && db && !next.isNull()
                                  && (!previous.isNull() || objectId().handle().value() <= 1);
            // A mark is enough here, because both neighbours can be worked out again from the
            // entity's own handle; no pair of ids is held for the many entities filed in handle
            // order. Links already held are dropped first so that they do not contradict the mark.
            if (byHandle) {
                dropChainLinks();
                m_linksByHandle = true;
            } else {
                // Links given by reference, or not fully resolved, cannot be derived later and are
                // kept as ids.
                attachEntityStub(previous, next);
            }
            // The loader reaches the rest of the chain through the next entity.
            if (!next.isNull()) {
                if (KtDbFilerController *controller = filer->controller())
                    controller->addReference(next, KtDb::kSoftOwnershipRef);
            }
        } else {
            // The counterpart of the two zero integers written for an entity without an id. They
            // are read only to move past them.
            in.endRun();
            int skipped = 0;
            (void)in.readInt32(skipped);
            (void)in.readInt32(skipped);
            in.beginRun();
        }
    }
    // A run is open here whichever way the links were read, or if there were none.
    if (version < 24) {
        // By layer is the value that stands if the read leaves the index untouched.
        short index = 256;
        in.runInt16(index);
        (void)m_color.setColorIndex(fixEntityColorIndex(index));
    } else {
        // The index is stored first and a raw colour may then replace it. After masking, an index
        // such as 300 reads as by layer. The run is broken only for a word that announces longer
        // data, so a plain indexed colour stays within the run.
        short word = 256;
        in.runInt16(word);
        (void)m_color.setColorIndex(fixEntityColorIndex(static_cast<short>(word & 0x1FF)));
        if (word & (kColorWordRaw | kColorWordTransparency))
            in.endRun();
        if (word & kColorWordRaw) {
            // Bit 0x4000 is looked at only together with the raw bit, as the object flag contains
            // both.
            if (word & 0x4000) {
                KtDbHardPointerId colorId;
                (void)in.readHardPointerId(colorId);
                storeColorId(colorId);
            } else {
                int raw = 0;
                (void)in.readInt32(raw);
                (void)m_color.setColor(static_cast<unsigned int>(raw));
            }
        }
        // The transparency comes after the colour data, whichever form that had.
        if (word & kColorWordTransparency) {
            int raw = 0;
            (void)in.readInt32(raw);
            storeTransparency(entityFilingTransparency(static_cast<unsigned int>(raw)));
        }
        if (word & (kColorWordRaw | kColorWordTransparency))
            in.beginRun();
    }
    double scale = 1.0;
    in.runDouble(scale);
    // A scale of 1 is what an entity without the optional member has, so the member is not made
    // for it. False tells setOptional that the value is to be held.
    if (scale != 1.0)
        setOptional(kHasLinetypeScale, &scale, false);
    // The older layout ends here, as it does in the writer. Layer and linetype were read further
    // up.
    if (version <= 21) {
        // Only the lowest bit of the filed number counts as the invisible flag.
        short invisible = 0;
        in.runInt16(invisible);
        in.endRun();
        (void)setVisibility(invisible & 1, false);
        // Files before 2000 hold no lineweight: by layer, unless the round-trip data of a
        // later save gives one back when the entity is composed.
        m_lineWeight = KtDb::kLnWtByLayer;
    } else {
        in.endRun();
        (void)in.readHardPointerId(layer);
        // A kind of 3 and a present visual style are followed by a reference.
        in.beginRun();
        const int ltKind = in.runBoolPair();
        if (ltKind == 3) {
            in.endRun();
            (void)in.readHardPointerId(linetype);
            in.beginRun();
        } else {
            linetype = linetypeOfKind(db, ltKind);
        }
        if (version >= 26) {
            // For kinds 0 to 2 no reference follows and the material id stays null: the kind alone
            // tells the material.
            const int kind = in.runBoolPair();
            KtDbHardPointerId material;
            if (kind == 3) {
                in.endRun();
                (void)in.readHardPointerId(material);
                in.beginRun();
            }
            // A new object had its write enabled by dwgInFields already, and its material
            // type is set next: the id goes in directly.
            if (isNewObject())
                storeMaterialId(material);
            else
                (void)setMaterial(material, false);
            // The kind is put into the flag byte after the material was stored, so the filed kind
            // stands whatever setMaterial made of it. Kind 2, for example, sets 0x10.
            m_flags = static_cast<std::uint8_t>((m_flags & ~kMaterialTypeMask) | (kind << 3));
            unsigned char shadows = 0;
            in.runUInt8(shadows);
            m_flags = static_cast<std::uint8_t>((m_flags & ~3) | (shadows & 3));
        }
        // The plot style type's low bit comes first.
        const bool low = in.runBool();
        const bool high = in.runBool();
        const int plotType = (high ? 2 : 0) | (low ? 1 : 0);
        KtDbHardPointerId plotStyleId;
        if (plotType == 3) {
            in.endRun();
            (void)in.readHardPointerId(plotStyleId);
            in.beginRun();
        }
        (void)setPlotStyleName(plotType, plotStyleId, false);
        if (version >= 28) {
            // An absent style is stored as null, so a style the entity held before does not
            // outlive the read.
            for (int type = 0; type < 3; ++type) {
                KtDbHardPointerId id;
                if (in.runBool()) {
                    in.endRun();
                    (void)in.readHardPointerId(id);
                    in.beginRun();
                }
                storeVisualStyle(type, id);
            }
        }
        short invisible = 0;
        in.runInt16(invisible);
        (void)setVisibility(invisible & 1, false);
        // Whether plain char is signed depends on the platform, so the byte is cast to signed char
        // before the lookup; negative indices would otherwise turn into large ones on some of
        // them.
        char index = 0;
        in.runInt8(index);
        in.endRun();
        m_lineWeight = static_cast<std::int16_t>(
                KtGiLineAttrUtils::ktgiIndexToLineWeight(static_cast<signed char>(index)));
    }
    // A null or invalid layer id is not taken, and the entity keeps the layer it had.
    if (!layer.isNull() && layer.isValid())
        m_layerId = layer;
    // A new object records no undo: its linetype goes in directly.
    if (isNewObject())
        m_linetypeId = linetype;
    else
        (void)setLinetype(linetype, false);
    return filer->filerStatus();
}

// Writes a fixed sequence without version limits, which dwgInMemoryFields reads back in the same
// order. Null ids are written too, so the number of fields up to the lineweight does not depend on
// the entity. Values go out as held: the lineweight is not fitted to the standard set, and one
// that was never set comes back so.
Tavo::ErrorStatus KtDbEntityImp::dwgOutMemoryFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeHardPointerId(rareColorId());
    (void)filer->writeInt32(static_cast<int>(m_color.color()));
    (void)filer->writeInt32(static_cast<int>(transparency().serializeOut()));
    (void)filer->writeDouble(linetypeScale());
    (void)filer->writeHardPointerId(m_layerId);
    (void)filer->writeHardPointerId(linetypeId());
    // The type must be written before the id, and not only for the order of the data: the call
    // that gives the type also fills plotStyleId.
    KtDbObjectId plotStyleId;
    (void)filer->writeUInt8(static_cast<unsigned char>(getPlotStyleNameId(plotStyleId)));
    (void)filer->writeHardPointerId(plotStyleId);
    for (int type = 0; type < 3; ++type)
        (void)filer->writeHardPointerId(rareVisualStyle(type));
    (void)filer->writeHardPointerId(rareMaterialId());
    (void)filer->writeUInt8(static_cast<unsigned char>(m_flags & ~kReservedBit));
    (void)filer->writeInt16(m_lineWeight);
    // What follows the lineweight depends on the filer's type. dwgInMemoryFields tests the same
    // types, so a change to either list needs the same change in the other.
    const int kind = filer->filerType();
    const bool withGraphics = kind == KtDb::kCopyFiler || kind == KtDb::kUndoFiler
                              || kind == KtDb::kBagFiler || kind == KtDb::kDeepCloneFiler
                              || kind == KtDb::kWblockCloneFiler || kind == KtDb::kPageFiler;
    // The chain links go along only when the entity is paged; a copy or clone gets none from here.
    if (kind == KtDb::kPageFiler) {
        const auto links = chainLinks();
        (void)filer->writeSoftPointerId(links ? links->previous : KtDbObjectId());
        (void)filer->writeSoftPointerId(links ? links->next : KtDbObjectId());
    }
    // The byte count is written even when it is 0, because the reader expects one for these filer
    // types.
    if (withGraphics) {
        const std::vector<unsigned char> &graphics = proxyGraphics();
        (void)filer->writeInt32(static_cast<int>(graphics.size()));
        if (!graphics.empty())
            (void)filer->writeBytes(graphics.data(), static_cast<unsigned int>(graphics.size()));
    }
    (void)filer->writeBool(false);
    return filer->filerStatus();
}

// Takes a count and then that many bytes, and replaces the graphics held. If the filer fails
// partway, the whole chunks read up to then are kept; if none came, the graphics are cleared.
void KtDbEntityImp::readProxyGraphics(KtDbDwgFiler *filer)
{
    int count = 0;
    (void)filer->readInt32(&count);
    // A count the filer cannot hold is not taken: the bytes read are bounded by what the
    // filer still answers.
    if (count <= 0 || filer->filerStatus() != Tavo::eOk) {
        // A count of 0 is the normal case of an entity without graphics, and old graphics must not
        // remain after it.
        clearProxyGraphics();
        return;
    }
    std::vector<unsigned char> bytes;
    // The buffer grows by at most this much ahead of the data. A count of 10000 is read as 4096,
    // 4096 and 1808 bytes, and a huge false count ends at the first read that fails instead of
    // reserving its full size.
    constexpr unsigned int kChunk = 4096;
    unsigned int left = static_cast<unsigned int>(count);
    while (left > 0 && filer->filerStatus() == Tavo::eOk) {
        const unsigned int step = left < kChunk ? left : kChunk;
        const size_t at = bytes.size();
        bytes.resize(at + step);
        if (filer->readBytes(bytes.data() + at, step) != Tavo::eOk) {
            // The room made for the failed chunk is taken back, so no zero bytes are left at the
            // end as if they had been read.
            bytes.resize(at);
            break;
        }
        left -= step;
    }
    // rareData() is asked for only when there are bytes to hold.
    if (bytes.empty())
        clearProxyGraphics();
    else
        rareData().proxyGraphics.swap(bytes);
}

// Restores the fields of dwgOutMemoryFields. Most values go straight into members and not through
// the setters, since the state is taken over as a whole.
Tavo::ErrorStatus KtDbEntityImp::dwgInMemoryFields(KtDbDwgFiler *filer)
{
    markGraphicsModified();
    (void)KtDbImpObject::dwgInFields(filer);
    KtDbHardPointerId id;
    (void)filer->readHardPointerId(&id);
    // The colour object's id is stored even when null, which removes an earlier one, and the raw
    // colour follows separately.
    storeColorId(id);
    int raw = 0;
    (void)filer->readInt32(&raw);
    (void)m_color.setColor(static_cast<unsigned int>(raw));
    raw = 0;
    (void)filer->readInt32(&raw);
    storeTransparency(entityFilingTransparency(static_cast<unsigned int>(raw)));
    double scale = 1.0;
    (void)filer->readDouble(&scale);
    (void)setLinetypeScale(scale, true);
    // The id is set to null before each further read, so that a read that fails gives a null id
    // and not the one of the field before.
    id = KtDbHardPointerId();
    (void)filer->readHardPointerId(&id);
    m_layerId = id;
    id = KtDbHardPointerId();
    (void)filer->readHardPointerId(&id);
    m_linetypeId = id;
    // The plot style type is kept in a local because the flag byte that holds it is replaced as a
    // whole further down.
    unsigned char plotType = 0;
    (void)filer->readUInt8(&plotType);
    id = KtDbHardPointerId();
    (void)filer->readHardPointerId(&id);
    const KtDbObjectId plotStyleId = id;
    // A null id tells setOptional that there is nothing to hold.
    setOptional(kHasPlotStyleId, &plotStyleId, plotStyleId.isNull());
    for (int type = 0; type < 3; ++type) {
        id = KtDbHardPointerId();
        (void)filer->readHardPointerId(&id);
        storeVisualStyle(type, id);
    }
    id = KtDbHardPointerId();
    (void)filer->readHardPointerId(&id);
    storeMaterialId(id);
    unsigned char flags = 0;
    (void)filer->readUInt8(&flags);
    // The whole byte is taken over first, and the type read earlier then goes into bits 6 and 7:
    // type 3 gives 0xC0. The other way round the type would be overwritten.
    m_flags = flags;
    m_flags = static_cast<std::uint8_t>((m_flags & ~kPlotStyleTypeMask) | ((plotType & 3) << 6));
    // If the read fails, the weight is left unset instead of taking a value by chance.
    short weight = kUnsetLineWeight;
    (void)filer->readInt16(&weight);
    m_lineWeight = weight;
    const int kind = filer->filerType();
    if (kind == KtDb::kPageFiler) {
        KtDbSoftPointerId previous;
        KtDbSoftPointerId next;
        (void)filer->readSoftPointerId(&previous);
        (void)filer->readSoftPointerId(&next);
        // Two null links mean the entity had none when it was paged out, so nothing is attached.
        if (!previous.isNull() || !next.isNull())
            attachEntityStub(previous, next);
    }
    if (kind == KtDb::kCopyFiler || kind == KtDb::kUndoFiler || kind == KtDb::kBagFiler
        || kind == KtDb::kDeepCloneFiler || kind == KtDb::kWblockCloneFiler
        || kind == KtDb::kPageFiler)
        readProxyGraphics(filer);
    // The writer ends its fields with a false. It is read only so that the filer stands at
    // whatever follows the common data.
    bool ignored = false;
    (void)filer->readBool(&ignored);
    return filer->filerStatus();
}

// DXF.

namespace {

KtDb::KtDbDwgVersion dxfEntityVersion(const KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version;
    KtDb::MaintenanceReleaseVersion release;
    (void)filer->dwgVersion(version, release);
    return version;
}

KtDbObjectId dxfEntityGroupId(const resbuf &rb)
{
    // A first word of 0 means no object, and the null id is returned without asking for a
    // conversion.
    KtDbObjectId id;
    if (rb.resval.rlname[0] != 0)
        (void)ktdbGetObjectId(id, rb.resval.rlname);
    return id;
}

/// The name of the symbol table record id; empty when it is erased or does not open as one.
KtString dxfEntityRecordName(KtDbObjectId id)
{
    KtString name;
    if (id.isNull() || id.isErased())
        return name;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return name;
    // An object of another class leaves the name empty but is closed all the same.
    if (KtDbSymbolTableRecord *record = KtDbSymbolTableRecord::cast(object))
        (void)record->getName(name);
    (void)object->close();
    return name;
}

/// The name of the symbol table record id as a group code, written while the record is open;
/// nothing for a missing or erased record or an empty name.
void dxfEntityWriteRecordName(KtDbDxfFiler *filer, short code, KtDbObjectId id)
{
    if (id.isNull() || id.isErased())
        return;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return;
    // The pointer belongs to the open record. The name must therefore go out before the close
    // below, which also saves a copy for each entity.
    const wchar_t *name = nullptr;
    if (KtDbSymbolTableRecord *record = KtDbSymbolTableRecord::cast(object))
        if (record->getName(name) != Tavo::eOk)
            name = nullptr;
    if (name && *name)
        (void)filer->writeString(code, name);
    (void)object->close();
}

/// The linetype's DXF name: the standard ones spelt as the version spells them.
KtString dxfEntityLinetypeName(KtDbDatabase *db, KtDbObjectId id, bool older)
{
    // With a database the callers leave out a by-layer linetype beforehand, so only these two
    // names need a spelling by version; other linetypes use the name in their record.
    if (db && id == db->continuousLinetype())
        return KtString(older ? L"CONTINUOUS" : L"Continuous");
    if (db && id == db->byBlockLinetype())
        return KtString(older ? L"BYBLOCK" : L"ByBlock");
    return dxfEntityRecordName(id);
}

/// The id of name in the table that getTable opens; null when it is missing.
template <typename GetTable> KtDbObjectId dxfEntityLookUp(GetTable getTable, const wchar_t *name)
{
    // Taking the opening step as a callable lets one function serve both the layer and the
    // linetype table. The table is opened and closed within the call, so the caller may open it
    // for write afterwards.
    KtDbSymbolTable *table = nullptr;
    KtDbObjectId id;
    if (getTable(table) != Tavo::eOk || !table)
        return id;
    // The id is reset on failure, whatever getAt may have left in it, because the callers test it
    // for null.
    if (table->getAt(name, id) != Tavo::eOk)
        id = KtDbObjectId();
    (void)table->close();
    return id;
}

/// The name of the layout of block, the owner block of an entity; false when the block or its
/// layout does not open.
bool dxfEntityLayoutName(KtDbObjectId block, KtString &name)
{
    KtDbObject *object = nullptr;
    if (block.isNull() || ktdbOpenKtDbObject(object, block, KtDb::kForRead) != Tavo::eOk || !object)
        return false;
    const KtDbBlockTableRecord *record = KtDbBlockTableRecord::cast(object);
    // Only the layout's id is needed from the block, so the block is closed before the layout is
    // opened and the same object pointer can be used again.
    const KtDbObjectId layoutId = record ? record->getLayoutId() : KtDbObjectId();
    (void)object->close();
    if (layoutId.isNull() || ktdbOpenKtDbObject(object, layoutId, KtDb::kForRead) != Tavo::eOk
        || !object)
        return false;
    const wchar_t *text = nullptr;
    const KtDbLayout *layout = KtDbLayout::cast(object);
    const bool named = layout && layout->getLayoutName(text) == Tavo::eOk;
    // The name is copied while the layout is open, since text points into it.
    name = text ? text : L"";
    (void)object->close();
    return named;
}

std::wstring dxfEntityTrimmed(const wchar_t *text)
{
    // Takes the blanks off both ends and keeps those within: "  Wall A " gives "Wall A". A null
    // pointer or a text of blanks alone gives an empty name.
    std::wstring name(text ? text : L"");
    const std::size_t first = name.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return std::wstring();
    const std::size_t last = name.find_last_not_of(L" \t\r\n");
    return name.substr(first, last - first + 1);
}

} // namespace

// Writes the common groups after the subclass marker and leaves out most values that equal their
// default, unless the filer asks for defaults. A reader must therefore start from those defaults,
// as a missing group says nothing more.
Tavo::ErrorStatus KtDbEntityImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    if (!filer)
        return Tavo::eNullPtr;
    if (KtDbImpObject::dxfOutFields(filer) != Tavo::eOk)
        return filer->filerStatus();
    const KtDb::KtDbDwgVersion version = dxfEntityVersion(filer);
    const bool defaults = filer->includesDefaultValues();
    KtDbDatabase *db = database();
    (void)filer->writeString(100, KtDbEntity::desc()->name());
    if (filer->filerType() == KtDb::kBagFiler) {
        // A bag filer names the layout of the owner block when that layout opens.
        KtString layoutName;
        const bool named = dxfEntityLayoutName(ownerId(), layoutName);
        // Group 67 is written for a bag filer even when it is 0. It is 1 only for an owner whose
        // layout could be named and that is not the model space.
        const bool inModel =
                db
                && ownerId() == KtDbSystemInternals::getImpDatabase(db)->headerVar().modelSpace();
        (void)filer->writeInt16(67, named && !inModel ? 1 : 0);
        if (named)
            (void)filer->writeString(410, layoutName.kwszPtr());
    } else if (db && !ownerId().isNull()
               && ownerId() == KtDbSystemInternals::getImpDatabase(db)->headerVar().paperSpace()) {
        (void)filer->writeInt16(67, 1);
    }
    dxfEntityWriteRecordName(filer, 8, m_layerId);
    const KtDbObjectId linetype = linetypeId();
    // The by-layer linetype is left out. Without a database it cannot be recognised, so the
    // record's name is then written if there is one.
    if (!linetype.isNull() && (!db || linetype != db->byLayerLinetype())) {
        const KtString name = dxfEntityLinetypeName(db, linetype, version < 22);
        if (!name.isEmpty())
            (void)filer->writeString(6, name.kwszPtr());
    }
    // A null material id with type 0 is already by layer, and testing that first saves looking up
    // the effective material for most entities.
    if (version >= 26) {
        // The effective material, unless it is the by-layer one that a reader falls back on.
        if (defaults || !db
            || ((!rareMaterialId().isNull() || materialType() != 0)
                && materialId() != db->byLayerMaterial()))
            (void)filer->writeObjectId(347, materialId());
    }
    // A by-layer colour, what most entities have, writes nothing.
    if (defaults || !m_color.isByLayer()) {
        // The colour is worked on as a copy because the method is const. A method beyond kByColor
        // with index 257 is turned into by layer, 256, and then goes out only when defaults are
        // wanted.
        KtCmColor color;
        (void)color.setColor(m_color.color());
        if (color.colorMethod() > KtCmEntityColor::kByColor && color.colorIndex() == 257)
            (void)color.setColorIndex(256);
        if (!color.isByLayer() || defaults)
            (void)color.dxfOut(filer);
    }
    if (version >= 24 && transparency().method() != 0)
        (void)filer->writeInt32(440, static_cast<int>(transparency().serializeOut()));
    // Group 60 marks an invisible entity; a visible one has none, even when defaults are asked
    // for.
    if (visibility())
        (void)filer->writeInt16(60, 1);
    const double scale = linetypeScale();
    // Scales within a millionth of 1 count as 1: 1.0000005 is left out and 1.00001 is written.
    if (scale - 1.0 > 1e-6 || 1.0 - scale > 1e-6 || defaults)
        (void)filer->writeDouble(48, scale);
    if (version >= 22) {
        // Both by layer and a weight outside the standard set come out as by layer here, and
        // neither writes a group.
        const KtDb::LineWeight weight = fileLineWeight(m_lineWeight);
        if (weight != KtDb::kLnWtByLayer)
            (void)filer->writeInt16(370, static_cast<short>(weight));
        KtDbObjectId plotStyleId;
        // Type 0 writes nothing, types 1 and 2 write their number, and type 3 writes just the id:
        // the reader concludes the type from group 390 itself.
        const int type = getPlotStyleNameId(plotStyleId);
        if (type == 1 || type == 2)
            (void)filer->writeInt16(380, static_cast<short>(type));
        else if (type == 3)
            (void)filer->writeObjectId(390, plotStyleId);
    }
    if (version >= 26 && ((m_flags & 3) != 0 || defaults))
        (void)filer->writeUInt8(284, static_cast<unsigned char>(m_flags & 3));
    return filer->filerStatus();
}

// Applies one group to the entity and is shared by both group-reading methods. The status returned
// is the filer's, so a value that a setter turns down does not end the loop of the caller.
Tavo::ErrorStatus KtDbEntityImp::dxfReadData(KtDbDxfFiler *filer, int code, const resbuf &rb)
{
    switch (code) {
    case 6: {
        KtDbDatabase *db = database();
        if (!db)
            break;
        const KtDbObjectId id = dxfEntityLookUp(
                [db](KtDbSymbolTable *&table) { return db->getLinetypeTable(table); },
                rb.resval.rstring);
        (void)setLinetype(id, true);
        break;
    }
    case 8:
        dxfReadLayer(rb.resval.rstring);
        break;
    case 48:
        (void)setLinetypeScale(rb.resval.rreal, true);
        break;
    case 60:
        (void)setVisibility(rb.resval.rint ? 1 : 0, true);
        break;
    // The group just read is handed back so that dxfIn can read the colour from its first group
    // on. Index 257 is turned into by layer just as in dxfOutFields.
    case 62:
    case 420:
    case 430: {
        (void)filer->pushBackItem();
        KtCmColor color;
        (void)color.dxfIn(filer);
        if (color.colorMethod() > KtCmEntityColor::kByColor && color.colorIndex() == 257)
            (void)color.setColorIndex(256);
        // setColor keeps a colour-book name that came with the groups.
        (void)setColor(color, true);
        break;
    }
    // The flag moves the entity only between the two spaces: 1 takes it from model to paper space,
    // 0 the other way. An entity in another block keeps its owner.
    case 67: {
        KtDbDatabase *db = database();
        if (db) {
            const KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
            if (rb.resval.rint != 0 && ownerId() == header.modelSpace())
                (void)setOwnerId(header.paperSpace(), false);
            else if (rb.resval.rint == 0 && ownerId() == header.paperSpace())
                (void)setOwnerId(header.modelSpace(), false);
        }
        break;
    }
    case 284:
        m_flags = static_cast<std::uint8_t>((m_flags & ~3) | (rb.resval.rint & 3));
        break;
    case 310:
        // Long graphics are spread over several groups, so each one is appended. This works only
        // because dxfInFields clears the old graphics before its loop.
        if (rb.resval.rbinary.clen > 0 && rb.resval.rbinary.buf) {
            std::vector<unsigned char> &graphics = rareData().proxyGraphics;
            graphics.insert(graphics.end(), rb.resval.rbinary.buf,
                            rb.resval.rbinary.buf + rb.resval.rbinary.clen);
        }
        break;
    case 347:
        (void)setMaterial(dxfEntityGroupId(rb), true);
        break;
    case 348:
        storeVisualStyle(0, dxfEntityGroupId(rb));
        break;
    // The weight is stored unchecked here; dxfInFields tests it against the standard set once the
    // groups are read, for files only.
    case 370:
        m_lineWeight = rb.resval.rint;
        break;
    case 380:
        m_flags = static_cast<std::uint8_t>((m_flags & ~kPlotStyleTypeMask)
                                            | ((rb.resval.rint & 3) << 6));
        break;
    case 390: {
        const KtDbObjectId id = dxfEntityGroupId(rb);
        // An id implies type 3, so both type bits are set even when no group 380 was read.
        m_flags = static_cast<std::uint8_t>(m_flags | kPlotStyleTypeMask);
        setOptional(kHasPlotStyleId, &id, id.isNull());
        break;
    }
    case 440:
        storeTransparency(entityFilingTransparency(static_cast<unsigned int>(rb.resval.rlong)));
        break;
    default:
        break;
    }
    return filer->filerStatus();
}

// Finds the layer for a name in stages: an empty name gives layer zero, then the name is tried as
// written, then without its outer blanks, and at last a layer of the trimmed name is made.
void KtDbEntityImp::dxfReadLayer(const wchar_t *text)
{
    KtDbDatabase *db = database();
    if (!db)
        return;
    auto forRead = [db](KtDbSymbolTable *&table) { return db->getLayerTable(table); };
    if (!text || !*text) {
        (void)setLayer(db->layerZero(), true, false);
        return;
    }
    KtDbObjectId id = dxfEntityLookUp(forRead, text);
    if (!id.isNull()) {
        (void)setLayer(id, true, false);
        return;
    }
    const std::wstring trimmed = dxfEntityTrimmed(text);
    id = dxfEntityLookUp(forRead, trimmed.c_str());
    if (id.isNull()) {
        // A layer the drawing lacks is made.
        KtDbSymbolTable *table = nullptr;
        // The lookups above have closed the table again, so it can be opened for write here, and
        // this is done only when a layer is really missing.
        if (db->getLayerTable(table, KtDb::kForWrite) != Tavo::eOk || !table)
            return;
        auto *record = KtDbLayerTableRecord::cast(KtDbLayerTableRecord::desc()->create());
        // Once add succeeds the table owns the record, which must then be closed and not deleted.
        // If any step fails the record is still ours and is deleted, and the entity goes to layer
        // zero.
        if (record && record->setName(trimmed.c_str()) == Tavo::eOk
            && table->add(id, record) == Tavo::eOk) {
            (void)record->close();
        } else {
            delete record;
            id = db->layerZero();
        }
        (void)table->close();
    }
    (void)setLayer(id, true, false);
}

// Applies the common values that the input filer gathered by itself. It runs after the group loop,
// so these values win over what dxfReadData stored. Each value has its own mark for not given, and
// a value that is turned down is reported on the filer while the rest are still applied.
void KtDbEntityImp::setAttFromFilerCache(KtDbDxfInFiler *filer)
{
    KtDbDatabase *db = database();
    // The filer remembers what each name found: the tables stay closed for the names seen.
    auto lookUp = [db, filer](bool layer, const wchar_t *name) {
        if (!db)
            return KtDbObjectId();
        KtDbObjectId id = filer->knownSymbolId(db, layer, name);
        // A null answer counts as not known, so a name that was missing is looked up in the table
        // again next time. That is how a layer made by dxfReadLayer for one entity is found, and
        // then remembered, for the next.
        if (!id.isNull())
            return id;
        id = dxfEntityLookUp(
                [db, layer](KtDbSymbolTable *&table) {
                    return layer ? db->getLayerTable(table) : db->getLinetypeTable(table);
                },
                name);
        filer->rememberSymbolId(db, layer, name, id);
        return id;
    };
    const wchar_t *layerName = filer->layerName();
    if (layerName && *layerName) {
        const KtDbObjectId id = lookUp(true, layerName);
        if (id.isNull()) {
            dxfReadLayer(layerName); // made when the drawing lacks it, as in the group read
        } else if (isNewObject()) {
            // Write is enabled already: the layer goes in as the setter stores it.
            m_layerId = id;
            markGraphicsModified();
        } else if (setLayer(id, true, false) != Tavo::eOk) {
            (void)filer->setError(Tavo::eBadLayerName, L"");
        }
    }
    const wchar_t *linetypeName = filer->linetypeName();
    if (linetypeName && *linetypeName) {
        // Unlike a layer, a missing linetype is not made: it is reported as an error.
        const KtDbObjectId id = lookUp(false, linetypeName);
        if (id.isNull() || setLinetype(id, true) != Tavo::eOk)
            (void)filer->setError(Tavo::eBadLinetypeName, L"");
    }
    // Index 257 means that the colour is not given by an index; it is then taken whole from the
    // filer, and a method of kNone leaves the entity's colour alone.
    if (filer->colorIndex() == 257) {
        if (filer->color().colorMethod() != KtCmEntityColor::kNone)
            (void)setColor(filer->color(), true);
    } else if (isNewObject()) {
        // Write is enabled already: the index is checked and stored as the setter does.
        if (m_color.setColorIndex(static_cast<short>(filer->colorIndex())) == Tavo::eOk) {
            // An index replaces a colour object, so an id held from before must go, or it would
            // still count as the entity's colour when filed.
            storeColorId(KtDbObjectId());
            markGraphicsModified();
        } else {
            (void)filer->setError(Tavo::eBadColorIndex, L"");
        }
    } else if (setColorIndex(static_cast<short>(filer->colorIndex()), true) != Tavo::eOk) {
        (void)filer->setError(Tavo::eBadColorIndex, L"");
    }
    if (filer->flags() & KtDbDxfInFiler::kTransparencyGiven)
        (void)setTransparency(filer->transparency(), true);
    // Here 0.0 stands for no scale given, as -9999 does for the visibility and lineweight below.
    if (filer->linetypeScale() != 0.0
        && setLinetypeScale(filer->linetypeScale(), true) != Tavo::eOk)
        (void)filer->setError(Tavo::eBadLinetypeScale, L"");
    if (filer->visibility() != -9999 && setVisibility(filer->visibility(), true) != Tavo::eOk)
        (void)filer->setError(Tavo::eBadVisibilityValue, L"");
    if (filer->lineweight() != -9999
        && setLineWeight(static_cast<KtDb::LineWeight>(filer->lineweight()), true) != Tavo::eOk)
        (void)filer->setError(Tavo::eBadLineWeightValue, L"");
    // The type bits are replaced even if the filer's type is 0, so a type set by group 380 or 390
    // in the loop gives way to the filer's. The id is touched only for a type by id.
    const int plotType = filer->plotStyleType() & 3;
    m_flags = static_cast<std::uint8_t>((m_flags & ~kPlotStyleTypeMask) | (plotType << 6));
    if (plotType == KtDb::kPlotStyleNameById) {
        const KtDbObjectId id = filer->plotStyleId();
        setOptional(kHasPlotStyleId, &id, id.isNull());
    }
}

// Sets in one step what an entity gets from a record without common groups. It works only on an
// entity without an object id and otherwise returns false with nothing changed. A null layer or
// linetype leaves the present one in place.
bool KtDbEntityImp::dxfTakeRecordDefaults(KtDbObjectId layer, KtDbObjectId linetype)
{
    if (!objectId().isNull())
        return false;
    if (!layer.isNull())
        m_layerId = layer;
    // By layer, the word setColorIndex(256) stores, without its check of the index.
    m_color = KtCmEntityColor(static_cast<unsigned int>(KtCmEntityColor::kByLayer) << 24);
    storeColorId(KtDbObjectId());
    if (!linetype.isNull())
        m_linetypeId = linetype;
    m_lineWeight = static_cast<std::int16_t>(KtDb::kLnWtByLayer);
    // Without the member held the scale is 1 already.
    if ((m_optionalBits & kHasLinetypeScale) && linetypeScale() != 1.0) {
        const double one = 1.0;
        setOptional(kHasLinetypeScale, &one, true);
    }
    m_flags = static_cast<std::uint8_t>(m_flags & ~kInvisible);
    markGraphicsModified();
    return true;
}

// Reads groups until the filer has no more of this subclass, then settles the lineweight and
// applies the filer's own values. The steps exist twice: once with the direct calls of the known
// input filer and once for other filers. A change to one loop normally belongs in the other as
// well.
Tavo::ErrorStatus KtDbEntityImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    if (!filer)
        return Tavo::eNullPtr;
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (KtDbDxfInFiler *in = KtDbDxfInFiler::exactly(filer)) {
        // The file's own input filer, asked in place.
        if (es != Tavo::eOk || !in->atSubclassDataServed(KtDbEntity::desc()))
            return in->statusServed();
        // Group 310 appends to the graphics, so old ones must be gone before the first group is
        // read.
        clearProxyGraphics();
        for (;;) {
            resbuf rb;
            // Each group starts from a zeroed buffer, so no field, such as the first word of an
            // id, can be left over from the group before.
            memset(&rb, 0, sizeof rb);
            if (in->readServed(&rb) != Tavo::eOk)
                break;
            if (dxfReadData(filer, rb.restype, rb) != Tavo::eOk)
                return in->statusServed();
        }
        // This also catches a weight that was never set, when the file gave none. It has to come
        // before the filer's own weight is applied below.
        if (m_lineWeight != KtDb::kLnWtByLayer && !KtDbDatabase::isValidLineWeight(m_lineWeight))
            m_lineWeight = KtDb::kLnWtByLayer;
        setAttFromFilerCache(in);
        return in->statusServed();
    }
    if (es != Tavo::eOk || !filer->atSubclassData(KtDbEntity::desc()->name()))
        return filer->filerStatus();
    clearProxyGraphics();
    for (;;) {
        resbuf rb;
        memset(&rb, 0, sizeof rb);
        if (filer->readResBuf(&rb) != Tavo::eOk)
            break;
        if (dxfReadData(filer, rb.restype, rb) != Tavo::eOk)
            return filer->filerStatus();
    }
    // For other filer types the weight stays as read, and there are no gathered values to apply.
    if (filer->filerType() == KtDb::kFileFiler) {
        // A file leaves out a lineweight by layer, and one outside the standard set is none.
        if (m_lineWeight != KtDb::kLnWtByLayer && !KtDbDatabase::isValidLineWeight(m_lineWeight))
            m_lineWeight = KtDb::kLnWtByLayer;
        // The file's own input filer is told by its type before the search of the hierarchy.
        auto *inFiler = typeid(*filer) == typeid(KtDbDxfInFiler)
                                ? static_cast<KtDbDxfInFiler *>(filer)
                                : dynamic_cast<KtDbDxfInFiler *>(filer);
        if (inFiler)
            setAttFromFilerCache(inFiler);
    }
    return filer->filerStatus();
}

// The older format has no subclass markers, so groups are taken from where the filer stands. The
// loop ends only when a read fails, which is the normal end of the data, and so the result is eOk
// for a non-null filer.
Tavo::ErrorStatus KtDbEntityImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    if (!filer)
        return Tavo::eNullPtr;
    for (;;) {
        resbuf rb;
        memset(&rb, 0, sizeof rb);
        if (filer->readResBuf(&rb) != Tavo::eOk)
            break;
        (void)dxfReadData(filer, rb.restype, rb);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    if (!filer)
        return Tavo::eNullPtr;
    (void)KtDbImpObject::dxfOutFields_R12(filer);
    return dxfOutCommonFields_R12(filer, true);
}

Tavo::ErrorStatus KtDbEntityImp::dxfOutCommonFields_R12(KtDbDxfFiler *filer, bool withHandle) const
{
    KtDbDatabase *db = database();
    const KtDb::KtDbDwgVersion version = dxfEntityVersion(filer);
    // From version 14 on the handle is written for all entities, in versions 12 and 13 for all but
    // a block end, and before 12 for none. The façade may be null, in which case the entity does
    // not count as a block end.
    const bool blockEnd =
            facade() && facade()->isA() && facade()->isA()->isDerivedFrom(KtDbBlockEnd::desc());
    if (withHandle && !objectId().isNull() && (version >= 14 || (version >= 12 && !blockEnd)))
        (void)filer->writeKtDbHandle(5, objectId().handle());
    if (db) {
        // Paper space when the owner chain reaches it before the model space.
        const KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
        KtDbObjectId owner = ownerId();
        // The owner may be another entity and not the space itself, so the chain is climbed step
        // by step: for an entity owned by one in paper space, the second step finds it. The limit
        // of 64 ends the climb if the owners form a circle.
        for (int depth = 0; !owner.isNull() && depth < 64; ++depth) {
            if (owner == header.paperSpace()) {
                (void)filer->writeInt16(67, 1);
                break;
            }
            if (owner == header.modelSpace())
                break;
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, owner, KtDb::kForRead) != Tavo::eOk || !object)
                break;
            // The next owner is taken while the object is open, since the object is not to be used
            // after the close.
            owner = object->ownerId();
            (void)object->close();
        }
    }
    const KtString layerName = dxfEntityRecordName(m_layerId);
    if (!layerName.isEmpty())
        (void)filer->writeString(8, layerName.kwszPtr());
    const KtDbObjectId linetype = linetypeId();
    // The upper-case spelling of the standard linetypes is asked for here whatever the filer's
    // version.
    if (!linetype.isNull() && (!db || linetype != db->byLayerLinetype())) {
        const KtString name = dxfEntityLinetypeName(db, linetype, true);
        if (!name.isEmpty())
            (void)filer->writeString(6, name.kwszPtr());
    }
    // Only an index can be written in this format, so a raw colour goes out as the index that
    // colorIndex() gives for it.
    if (m_color.colorMethod() != KtCmEntityColor::kByLayer)
        (void)filer->writeInt16(62, m_color.colorIndex());
    return filer->filerStatus();
}
