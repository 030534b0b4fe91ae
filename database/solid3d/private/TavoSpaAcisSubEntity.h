#pragma once

// Sub-entity ids of a modeler body: faces, edges and vertices named by a type and a 1-based
// index, turned into the modeler's own entities and back through lookup tables the modeler
// builds per body; and the walk over a body's faces in their fixed order.

#include "KtDbSubentId.h"
#include "PvDatabaseExport.h"
#include "TavoSpaModeler.h"

#include <cstdint>

/// Lookup tables of one body's sub-entities. The tables are built lazily, one kind at a time,
/// and released through the modeler; they are never shared between two objects. Indexes are
/// positions in the modeler's lists plus 1, valid only while the body is unchanged: the owning
/// entity calls clearData on every geometric change.
class PVDATABASE_EXPORT TavoSpaAcisSubEntity
{
public:
    /// Table kinds as the modeler's lookups take them; kReleaseAll releases all three.
    enum TableKind : int { kVertexTable = 0, kEdgeTable = 1, kFaceTable = 2, kReleaseAll = 3 };

    /// Sub-entity types of the ids.
    enum SubentType : std::uint32_t {
        kNullSubent = 0,
        kFaceSubent = 1,
        kEdgeSubent = 2,
        kVertexSubent = 3
    };

    explicit TavoSpaAcisSubEntity(TavoSpaBody *body = nullptr);
    /// Takes only the other's body; the tables start empty.
    TavoSpaAcisSubEntity(const TavoSpaAcisSubEntity &other);
    /// Releases this object's tables, then takes only the other's body.
    TavoSpaAcisSubEntity &operator=(const TavoSpaAcisSubEntity &other);
    /// Releases the tables when the modeler is loaded.
    ~TavoSpaAcisSubEntity();

    /// Releases the tables and zeroes tables and counts; the body stays.
    void clearData();
    /// Another body drops the tables and is stored; the same body changes nothing.
    void setBdyEnt(TavoSpaBody *body);

    TavoSpaBody *bdyEnt() const { return m_body; }

    bool operator==(const TavoSpaAcisSubEntity &other) const;

    bool operator!=(const TavoSpaAcisSubEntity &other) const { return isNotEqualTo(other); }

    bool isNotEqualTo(const TavoSpaAcisSubEntity &other) const;

    /// Each builds its table from the modeler's list when it is still null.
    void calcVertexListData();
    void calcEdgeListData();
    void calcFaceListData();

    /// The modeler entity of the id: null without body, for the null id or an unknown type.
    TavoSpaEntity *getEntFromSubEntity(const KtDbSubentId &id);
    /// The id of a vertex, edge or face of the body; the null id for anything else or when not
    /// found.
    KtDbSubentId getSubEntIdFromEntity(const TavoSpaEntity *entity);

    /// The table of a kind (0 vertex, 1 edge, 2 face), null until built.
    const TavoSpaTable *table(int kind) const
    {
        return kind >= 0 && kind < 3 ? m_tables[kind] : nullptr;
    }

    int vertexCount() const { return m_vertexCount; }

    int edgeCount() const { return m_edgeCount; }

    int faceCount() const { return m_faceCount; }

private:
    void releaseTables();
    /// Builds the table of kind from the modeler's list when it is still null.
    void buildTable(int kind);

    TavoSpaBody *m_body = nullptr;
    /// Vertex, edge and face table, handed to the modeler as one group.
    TavoSpaTableGroup m_tables = {nullptr, nullptr, nullptr};
    std::int32_t m_vertexCount = 0;
    std::int32_t m_edgeCount = 0;
    std::int32_t m_faceCount = 0;
};

/// Walks the faces of a body: lumps in modeler order, within a lump its shells, within a shell
/// its faces. The i-th face returned (from 0) carries the isoline marker -(i + 1).
class PVDATABASE_EXPORT TavoAcisFaceEntItor
{
public:
    explicit TavoAcisFaceEntItor(const TavoSpaBody *body);

    /// The next face; null at the end (the next call starts over) and without a body.
    TavoSpaFace *getNextFaceData();

    /// The position (from 0) of the face returned last; -1 before the start and after the end.
    int facesReturned() const { return m_facesReturned; }

private:
    const TavoSpaBody *m_body = nullptr;
    TavoSpaFace *m_currentFace = nullptr;
    std::int32_t m_facesReturned = -1;
    bool m_start = true;
};
