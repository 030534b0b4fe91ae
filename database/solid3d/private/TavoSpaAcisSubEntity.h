#pragma once

// Sub-entity ids of a modeler body: faces, edges and vertices named by a type and a 1-based
// index, turned into the modeler's own entities and back through lookup tables the modeler
// builds per body; and the walk over a body's faces in their fixed order.

#include "KtDbSubentId.h"
#include "PvDatabaseExport.h"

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

    /// The three tables as the modeler receives them: the address of this group and a kind.
    struct Tables
    {
        void *vertex = nullptr;
        void *edge = nullptr;
        void *face = nullptr;
    };

    explicit TavoSpaAcisSubEntity(void *body = nullptr);
    /// Takes only the other's body; the tables start empty.
    TavoSpaAcisSubEntity(const TavoSpaAcisSubEntity &other);
    /// Releases this object's tables, then takes only the other's body.
    TavoSpaAcisSubEntity &operator=(const TavoSpaAcisSubEntity &other);
    /// Releases the tables when the modeler is loaded.
    ~TavoSpaAcisSubEntity();

    /// Releases the tables and zeroes tables and counts; the body stays.
    void clearData();
    /// Another body drops the tables and is stored; the same body changes nothing.
    void setBdyEnt(void *body);

    void *bdyEnt() const { return m_body; }

    bool operator==(const TavoSpaAcisSubEntity &other) const;

    bool operator!=(const TavoSpaAcisSubEntity &other) const { return isNotEqualTo(other); }

    bool isNotEqualTo(const TavoSpaAcisSubEntity &other) const;

    /// Each builds its table from the modeler's list when it is still null.
    void calcVertexListData();
    void calcEdgeListData();
    void calcFaceListData();

    /// The modeler entity of the id: null without body, for the null id or an unknown type.
    void *getEntFromSubEntity(const KtDbSubentId &id);
    /// The id of a vertex, edge or face of the body; the null id for anything else or when not
    /// found.
    KtDbSubentId getSubEntIdFromEntity(void *entity);

    const Tables &tables() const { return m_tables; }

    int vertexCount() const { return m_vertexCount; }

    int edgeCount() const { return m_edgeCount; }

    int faceCount() const { return m_faceCount; }

private:
    void releaseTables();

    void *m_body = nullptr;
    Tables m_tables;
    std::int32_t m_vertexCount = 0;
    std::int32_t m_edgeCount = 0;
    std::int32_t m_faceCount = 0;
};

/// Walks the faces of a body: lumps in modeler order, within a lump its shells, within a shell
/// its faces. The i-th face returned (from 0) carries the isoline marker -(i + 1).
class PVDATABASE_EXPORT TavoAcisFaceEntItor
{
public:
    explicit TavoAcisFaceEntItor(void *body);

    /// The next face; null at the end (the next call starts over) and without a body.
    void *getNextFaceData();

    /// How many faces the walk has returned so far; -1 before the start and after the end.
    int facesReturned() const { return m_facesReturned; }

private:
    void *m_body = nullptr;
    void *m_currentFace = nullptr;
    std::int32_t m_facesReturned = -1;
    bool m_start = true;
};
