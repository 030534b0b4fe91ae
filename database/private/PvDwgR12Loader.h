#pragma once

// Not public: the loader of R12 and older files.

#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDwgFileController.h"

#include <vector>

/// The loader of R12 and older files. Until its reader is built it recognises the file only:
/// loading answers eNotImplementedYet and reads nothing.
class PVDATABASE_EXPORT PvDwgR12FileLoader : public PvDwgFileController
{
public:
    KTRX_DECLARE_CLASS(PvDwgR12FileLoader)

    PvDwgR12FileLoader();
    ~PvDwgR12FileLoader() override;

    /// Stores the database and the meter; eNotImplementedYet.
    Tavo::ErrorStatus startDbLoading(KtDbDatabase *database,
                                     KtDbHostApplicationProgressMeter *meter) override;
    /// False: everything is read at once.
    bool supportsPartialLoading() const override;

    /// A registered application or layer of the file, marked when an item refers to it.
    struct AppName
    {
        KtString name;
        bool referenced = false;
    };

    struct LayerEntry
    {
        KtDbObjectId id;
        bool referenced = false;
    };

    /// The registered-application names in file order; extended-data items name them by index.
    std::vector<AppName> &appNames() { return m_appNames; }

    /// The layer ids in file order; 1003 items name them by index.
    std::vector<LayerEntry> &layerIds() { return m_layerIds; }

private:
    std::vector<AppName> m_appNames;
    std::vector<LayerEntry> m_layerIds;
};

/// The R12 loader the version selection makes.
class PVDATABASE_EXPORT PvDwgR12Loader : public PvDwgR12FileLoader
{
public:
    KTRX_DECLARE_CLASS(PvDwgR12Loader)

    PvDwgR12Loader();
    ~PvDwgR12Loader() override;
};
