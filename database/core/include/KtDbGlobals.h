// The per-context globals of the database library: the model transform, the blocks of the
// current drawing's spaces, the working progress meter and the proxy statistics.
#pragma once

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"

#include <memory>

class KtDbHostApplicationProgressMeter;
class KtDbKrxProxyArray;
class KtDbLayerColorTable;
class KtDbModelTransform;

/// One default set for the process (getDefaultGlobals) and one per document context; the host
/// services create, install and hand them out.
class PVDATABASE_EXPORT KtDbGlobals
{
public:
    /// Identity model transform with an empty stack; both block ids and the progress meter null;
    /// an empty proxy statistics table.
    KtDbGlobals();
    virtual ~KtDbGlobals();
    KtDbGlobals(const KtDbGlobals &) = delete;
    KtDbGlobals &operator=(const KtDbGlobals &) = delete;

    /// There is no layer colour table: a layer's colour always comes from its record. Null.
    virtual const KtDbLayerColorTable *getLayerColorTable() const;

    /// Owned by the globals.
    KtDbModelTransform *modelTransform() const { return m_pModelTransform.get(); }

    /// The model-space block record of the current drawing.
    KtDbObjectId modelSpaceBlockId() const { return m_modelSpaceBlockId; }

    void setModelSpaceBlockId(const KtDbObjectId &id) { m_modelSpaceBlockId = id; }

    /// The paper-space block of the layout that is or becomes current.
    KtDbObjectId paperSpaceBlockId() const { return m_paperSpaceBlockId; }

    void setPaperSpaceBlockId(const KtDbObjectId &id) { m_paperSpaceBlockId = id; }

    /// Not owned; loaders and savers report progress through it when it is set.
    KtDbHostApplicationProgressMeter *progressMeter() const { return m_pProgressMeter; }

    void setProgressMeter(KtDbHostApplicationProgressMeter *meter) { m_pProgressMeter = meter; }

    /// The proxy statistics, owned by the globals; nothing in the library fills it.
    KtDbKrxProxyArray *proxyInfoContainer() const { return m_pProxyInfoContainer.get(); }

private:
    std::unique_ptr<KtDbModelTransform> m_pModelTransform;
    std::unique_ptr<KtDbKrxProxyArray> m_pProxyInfoContainer;
    KtDbObjectId m_modelSpaceBlockId;
    KtDbObjectId m_paperSpaceBlockId;
    KtDbHostApplicationProgressMeter *m_pProgressMeter = nullptr;
};

/// The process-wide default set, built when the library is loaded.
PVDATABASE_EXPORT KtDbGlobals *getDefaultGlobals();
