#pragma once

// The differences of the layers' properties since the graphics last caught up with them: one
// entry per changed layer, with what the layer was at the last synchronisation and what it is
// now, classified into the kind of redraw the change needs.

#include "KtCmColor.h"
#include "KtDb.h"
#include "KtDbObjectId.h"
#include "KtHeapOperators.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <map>
#include <vector>

class KtDbBlockReference;
class KtDbDatabase;
class KtDbEntity;
class KtDbLayerTableRecord;

/// What the graphics glue asks of the layer differences.
class PVDATABASE_EXPORT ITavoLayerStateDiffManager
{
public:
    /// The properties of one layer at the last synchronisation and now.
    struct DiffLayerState
    {
        KtCmColor oldColor;
        KtDbObjectId oldLinetype;
        std::int32_t oldLineWeight = 0;
        /// 0x1 off, 0x2 frozen, 0x4 locked.
        std::uint8_t oldFlags = 0;
        KtCmColor newColor;
        KtDbObjectId newLinetype;
        std::int32_t newLineWeight = 0;
        /// As oldFlags, plus the marks 0x8 colour set, 0x10 lineweight set, 0x20 linetype set.
        std::uint8_t newFlags = 0;
        /// 0 none, 1 repaint, 2 redraw, 3 redraw with the layer frozen now, 4 redraw with the
        /// layer thawed now.
        std::int32_t changeKind = 0;
    };

    enum {
        kOff = 0x1,
        kFrozen = 0x2,
        kLocked = 0x4,
        kColorSet = 0x8,
        kLineWeightSet = 0x10,
        kLinetypeSet = 0x20
    };

    virtual ~ITavoLayerStateDiffManager() = default;
    /// Sets (on) or clears bits of the layer's new flags.
    virtual void setLayerState(KtDbLayerTableRecord *layer, std::uint16_t bits, bool on) = 0;
    virtual void setLayerColor(KtDbLayerTableRecord *layer, const KtCmColor &color) = 0;
    virtual void setLayerLinetype(KtDbLayerTableRecord *layer, KtDbObjectId linetype) = 0;
    virtual void setLayerLineweight(KtDbLayerTableRecord *layer, KtDb::LineWeight weight) = 0;
    /// The change kind that touches the entity (a block reference: through its contents).
    virtual std::int32_t getObjectGraphicModifiedType(KtDbObjectId entity, bool resolve) = 0;
    /// Classifies the entries when a synchronisation is due; twice each kind ORed into bits.
    virtual void beginToGraphic(std::uint32_t &bits) = 0;
    virtual void endToGraphic() = 0;
    virtual bool isNeedUpdateLayer() const = 0;
    virtual void setNeedUpdateLayer(bool need) = 0;
    /// An update is asked for and some layer changed.
    virtual bool needSyncToGraphic() const = 0;
};

/// The database's layer differences; made empty on the first request that may create it.
class PVDATABASE_EXPORT TavoLayerStateDiffMagager : public ITavoLayerStateDiffManager,
                                                    public KtHeapOperators
{
public:
    void setLayerState(KtDbLayerTableRecord *layer, std::uint16_t bits, bool on) override;
    void setLayerColor(KtDbLayerTableRecord *layer, const KtCmColor &color) override;
    void setLayerLinetype(KtDbLayerTableRecord *layer, KtDbObjectId linetype) override;
    void setLayerLineweight(KtDbLayerTableRecord *layer, KtDb::LineWeight weight) override;
    std::int32_t getObjectGraphicModifiedType(KtDbObjectId entity, bool resolve) override;
    void beginToGraphic(std::uint32_t &bits) override;
    void endToGraphic() override;

    bool isNeedUpdateLayer() const override { return m_needUpdate; }

    void setNeedUpdateLayer(bool need) override { m_needUpdate = need; }

    bool needSyncToGraphic() const override { return m_needUpdate && !m_states.empty(); }

    /// The entry of the layer, made from the record as it is now when it has none.
    DiffLayerState &findLayerState(KtDbLayerTableRecord *layer);
    static void initLayerState(KtDbLayerTableRecord *layer, DiffLayerState &state);
    static void checkSingleLayerState(DiffLayerState &state);
    /// Classifies every entry and ORs twice its kind into bits, which are not cleared first.
    void updateGraphicModifiedType(std::uint32_t &bits);
    /// An update is asked for and a layer of db has changed.
    bool isDbLayerChanged(const KtDbDatabase *db) const;
    /// Accepts the changes (an update was asked for) or drops them.
    void resetLayerState();
    std::int32_t getEntityGraphicModifiedType(const KtDbEntity *entity, bool resolve) const;
    std::int32_t getBlcokRefGraphicModifiedType(const KtDbBlockReference *reference, bool resolve);

    /// The entry of the layer id; null when the layer has not changed.
    const DiffLayerState *stateOf(KtDbObjectId layer) const;

    bool isEmpty() const { return m_states.empty(); }

    bool isDirty() const { return m_dirty; }

private:
    std::int32_t kindOfLayer(KtDbObjectId layer, bool resolve) const;

    std::map<KtDbObjectId, DiffLayerState> m_states;
    /// The blocks whose entities are being examined, outermost first.
    std::vector<KtDbObjectId> m_blockPath;
    bool m_needUpdate = false;
    bool m_dirty = false;
};

/// The manager of db, made on the first request; null for a null database.
PVDATABASE_EXPORT TavoLayerStateDiffMagager *ktdbGetLayerStateDiffManager(KtDbDatabase *db);
