#pragma once

// The in-memory form of one layer state, its group streams, and the group filer over the
// lines of a layer-state file.

#include "KtCmColor.h"
#include "KtDb.h"
#include "KtDbXrecDxfFiler.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"
#include "TavoResBuf.h"

#include <cstdint>
#include <vector>

class KtDbDatabase;
class KtDbLayerTableRecord;
class KtDbViewport;
class KtDbXrecord;
class PvStreamBuf;

/// One layer state: its header and one entry per layer.
class PVDATABASE_EXPORT LayerStateData
{
public:
    /// The properties of one layer in a state.
    struct PVDATABASE_EXPORT LayerState
    {
        KtString name;
        /// 0x1 off, 0x2 frozen, 0x4 locked, 0x8 plottable, 0x10 frozen in new viewports,
        /// 0x200 frozen in the viewport given at capture.
        std::uint32_t flags = 0;
        KtCmColor color;
        KtDb::LineWeight lineWeight = KtDb::kLnWtByLwDefault;
        KtString linetype;
        KtString plotStyle;

        bool operator==(const LayerState &other) const;
        void from(const KtDbLayerTableRecord *layer, const KtDbViewport *viewport);
        /// Applies the properties that mask selects.
        void to(KtDbLayerTableRecord *layer, std::uint32_t mask, KtDbViewport *viewport) const;
        /// Reads one entry; throws eInvalidDxfCode when it does not start with group 8 or 330.
        void dxfIn(KtDbDxfFiler *filer);
        void dxfOut(KtDbDxfFiler *filer, KtDbDatabase *db) const;
    };

    std::uint32_t mask = 0;
    KtString description;
    bool viewport = false;
    KtString currentLayer;
    std::vector<LayerState> layers;

    void from(KtDbDatabase *db, std::uint32_t mask, const KtString &description,
              const KtDbViewport *viewport);
    /// A mask of 0xFFFFFFFF applies the stored mask.
    void to(KtDbDatabase *db, std::uint32_t mask, KtDbViewport *viewport) const;
    /// Reads the groups up to the filer's end; throws eInvalidDxfCode for a malformed entry.
    void dxfIn(KtDbDxfFiler *filer);
    void dxfOut(KtDbDxfFiler *filer, KtDbDatabase *db) const;
    /// Reads the xrecord; eInvalidDxfCode, data left as it was, when it is malformed.
    Tavo::ErrorStatus readFrom(const KtDbXrecord *xrecord, KtDbDatabase *db);
    /// Replaces the xrecord's items with the state.
    void writeTo(KtDbXrecord *xrecord, KtDbDatabase *db) const;
    /// Adds a default layer for every entry name the drawing lacks.
    void createMissingLayersIn(KtDbDatabase *db) const;
};

/// The filer of a layer-state file: it reports filer type -1, so entries are written in the
/// name form; writes collect in its chain, reads walk the groups it was given.
class PVDATABASE_EXPORT KtDbLayerStateFileFiler : public KtDbXrecDxfFiler
{
public:
    KtDbLayerStateFileFiler() = default;
    ~KtDbLayerStateFileFiler() override;
    KtDbLayerStateFileFiler(const KtDbLayerStateFileFiler &) = delete;
    KtDbLayerStateFileFiler &operator=(const KtDbLayerStateFileFiler &) = delete;

    int filerType() const override { return -1; }

    Tavo::ErrorStatus readResBuf(resbuf *rb) override;
    Tavo::ErrorStatus pushBackItem() override;
    bool atEOF() override;

    /// Reads every group of the text in stream (a code line, then a value line; UTF-8 with its
    /// mark, or other encodings that the mark names). eInvalidDxfCode for a code that is not a
    /// number of a known kind, a value that does not fit its kind, or a code without value.
    /// In a text value "^ " is a caret and "^J" and the like control characters, as in DXF.
    /// Takes the stream.
    Tavo::ErrorStatus readGroups(PvStreamBuf *stream);
    /// The groups written so far as lines of text in UTF-8 with its mark, into stream; a text's
    /// control characters and carets written as readGroups reads them.
    Tavo::ErrorStatus writeGroups(PvStreamBuf *stream);

    std::size_t groupCount() const { return m_groups.size(); }

private:
    std::vector<resbuf *> m_groups;
    std::size_t m_next = 0;
    bool m_backed = false;
};
