// The custom controls' window onto the layers of the current drawing: the working database of
// the host application services.
#pragma once

#include "PvCustomControlExport.h"

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

class KtDbDatabase;
class KtDbLayerTableRecord;

namespace PvCc {

/// One layer as the layer item and the layer combo box show it.
struct PVCUSTOMCONTROL_EXPORT LayerItemData
{
    bool isOn = false;
    bool isLocked = false;
    bool isFrozen = false;
    /// Opaque RGB; invalid in a default record.
    QColor color;
    QString name;
};

} // namespace PvCc

/// The database last fetched as the current drawing; null at load.
extern PVCUSTOMCONTROL_EXPORT KtDbDatabase *pCurDb;

/// The working database of the host services, or null; stored in pCurDb.
PVCUSTOMCONTROL_EXPORT KtDbDatabase *getCurrentDb();
/// The layer of the current drawing called exactly name (letter case counts), open for read:
/// the caller closes it. Null when there is no drawing or no such layer.
PVCUSTOMCONTROL_EXPORT KtDbLayerTableRecord *getLayerByName(const QString &name);
/// The lineweight of an index of the lineweight table (the index taken as a byte); -1 above 31.
PVCUSTOMCONTROL_EXPORT int lineWeightByIndex(char index);
/// The display text of a lineweight value, or of a table index (its low byte) when isIndex.
PVCUSTOMCONTROL_EXPORT QString StringByLineWeight(int value, bool isIndex);
/// The text of a width of value hundredths of a millimetre, in millimetres ("0.25 mm") or in
/// inches (three decimals, a blank and the inch mark), whatever LWUNITS holds.
PVCUSTOMCONTROL_EXPORT QString lineWeightWidthText(int value, bool inches);

/// Lists the layers of the current drawing and switches their flags. Holds no state.
///
/// The layer row is 13 texts: current, name, on, thawed, unlocked, colour ("ll*" display name
/// ";" r,g,b), linetype, lineweight, plot style, plot, new-viewport freeze, viewport freeze,
/// description; flags are "true" or "false".
class PVCUSTOMCONTROL_EXPORT PvLayerUtility
{
public:
    PvLayerUtility() = default;
    virtual ~PvLayerUtility();

    /// A new list, owned by the caller, of one record per layer in table order.
    QList<PvCc::LayerItemData> *getAllLayer();
    /// Fills data from the current layer; false, data untouched, when there is none.
    bool getCurrentLayer(PvCc::LayerItemData &data);
    void setCurrenLayer(PvCc::LayerItemData data);
    void setLayerByData(PvCc::LayerItemData data);

    /// The setters answer true only when the flag was written: false when there is no drawing,
    /// no layer of that name, the record does not open for write or refuses the value.
    bool setLayerOff(const QString &name, bool on);
    bool setLayerLock(const QString &name, bool locked);
    bool setLayerFrozen(const QString &name, bool frozen);
    bool setLayerPlot(const QString &name, bool plottable);

    /// Appends one layer row per layer to rows (not cleared); the number appended.
    int getAllLayerDate(QList<QStringList> &rows);
    /// TILEMODE is 1.
    bool isModelSpace();
};

// Layer records travel in signals; queued connections and spies also register the type.
Q_DECLARE_METATYPE(PvCc::LayerItemData)
