// Sub-entity ids of a modeler body and the walk over its faces.

#include "TavoSpaAcisSubEntity.h"

#include "PvSpaModelerMgr.h"

namespace {

TavoSpaModeler *subEntityModeler()
{
    TavoSpaModelerMgr *manager = getSpaModelerMgr();
    return manager ? manager->getTavoSpaModeler() : nullptr;
}

/// The table kind that holds sub-entities of the id type; -1 for any other type.
int subEntityKindOfType(std::uint32_t type)
{
    switch (type) {
    case TavoSpaAcisSubEntity::kFaceSubent:
        return TavoSpaAcisSubEntity::kFaceTable;
    case TavoSpaAcisSubEntity::kEdgeSubent:
        return TavoSpaAcisSubEntity::kEdgeTable;
    case TavoSpaAcisSubEntity::kVertexSubent:
        return TavoSpaAcisSubEntity::kVertexTable;
    default:
        return -1;
    }
}

} // namespace

TavoSpaAcisSubEntity::TavoSpaAcisSubEntity(TavoSpaBody *body) : m_body(body) {}

TavoSpaAcisSubEntity::TavoSpaAcisSubEntity(const TavoSpaAcisSubEntity &other) : m_body(other.m_body)
{}

TavoSpaAcisSubEntity &TavoSpaAcisSubEntity::operator=(const TavoSpaAcisSubEntity &other)
{
    if (this != &other) {
        clearData();
        m_body = other.m_body;
    }
    return *this;
}

TavoSpaAcisSubEntity::~TavoSpaAcisSubEntity()
{
    // Tables exist only when a modeler built them.
    if (m_tables[0] || m_tables[1] || m_tables[2])
        releaseTables();
}

void TavoSpaAcisSubEntity::releaseTables()
{
    if (m_tables[0] || m_tables[1] || m_tables[2]) {
        if (TavoSpaModeler *modeler = subEntityModeler())
            modeler->releaseSubentTables(m_tables, kReleaseAll);
    }
    m_tables[0] = m_tables[1] = m_tables[2] = nullptr;
}

void TavoSpaAcisSubEntity::clearData()
{
    releaseTables();
    m_vertexCount = m_edgeCount = m_faceCount = 0;
}

void TavoSpaAcisSubEntity::setBdyEnt(TavoSpaBody *body)
{
    if (body == m_body)
        return;
    clearData();
    m_body = body;
}

bool TavoSpaAcisSubEntity::operator==(const TavoSpaAcisSubEntity &other) const
{
    return m_body == other.m_body && m_tables[0] == other.m_tables[0]
           && m_tables[1] == other.m_tables[1] && m_tables[2] == other.m_tables[2]
           && m_vertexCount == other.m_vertexCount && m_edgeCount == other.m_edgeCount
           && m_faceCount == other.m_faceCount;
}

bool TavoSpaAcisSubEntity::isNotEqualTo(const TavoSpaAcisSubEntity &other) const
{
    return !(*this == other);
}

void TavoSpaAcisSubEntity::buildTable(int kind)
{
    if (m_tables[kind] || !m_body)
        return;
    TavoSpaModeler *modeler = subEntityModeler();
    if (!modeler)
        return;
    TavoSpaEntityList list;
    std::int32_t *count = nullptr;
    switch (kind) {
    case kVertexTable:
        (void)modeler->getVertexList(m_body, list, 0);
        count = &m_vertexCount;
        break;
    case kEdgeTable:
        (void)modeler->getEdgeList(m_body, list, 0);
        count = &m_edgeCount;
        break;
    default:
        (void)modeler->getFaceList(m_body, list, 0);
        count = &m_faceCount;
        break;
    }
    *count = list.length();
    m_tables[kind] = modeler->buildSubentTable(list);
}

void TavoSpaAcisSubEntity::calcVertexListData()
{
    buildTable(kVertexTable);
}

void TavoSpaAcisSubEntity::calcEdgeListData()
{
    buildTable(kEdgeTable);
}

void TavoSpaAcisSubEntity::calcFaceListData()
{
    buildTable(kFaceTable);
}

TavoSpaEntity *TavoSpaAcisSubEntity::getEntFromSubEntity(const KtDbSubentId &id)
{
    if (!m_body || id == KtDbSubentId())
        return nullptr;
    const int kind = subEntityKindOfType(id.type());
    if (kind < 0)
        return nullptr;
    buildTable(kind);
    TavoSpaModeler *modeler = subEntityModeler();
    if (!modeler || !m_tables[kind])
        return nullptr;
    return modeler->getSubentByIndex(m_tables, kind, id.index() - 1);
}

KtDbSubentId TavoSpaAcisSubEntity::getSubEntIdFromEntity(const TavoSpaEntity *entity)
{
    if (!entity || !m_body)
        return KtDbSubentId();
    TavoSpaModeler *modeler = subEntityModeler();
    if (!modeler)
        return KtDbSubentId();
    int kind = -1;
    std::uint32_t type = kNullSubent;
    if (modeler->isVertex(entity)) {
        kind = kVertexTable;
        type = kVertexSubent;
    } else if (modeler->isEdge(entity)) {
        kind = kEdgeTable;
        type = kEdgeSubent;
    } else if (modeler->isFace(entity)) {
        kind = kFaceTable;
        type = kFaceSubent;
    } else {
        return KtDbSubentId();
    }
    buildTable(kind);
    if (!m_tables[kind])
        return KtDbSubentId();
    const std::int64_t index = modeler->findSubentIndex(m_tables, kind, entity);
    if (index < 0)
        return KtDbSubentId();
    return KtDbSubentId(type, index + 1);
}

TavoAcisFaceEntItor::TavoAcisFaceEntItor(const TavoSpaBody *body) : m_body(body) {}

TavoSpaFace *TavoAcisFaceEntItor::getNextFaceData()
{
    if (!m_body)
        return nullptr;
    TavoSpaModeler *modeler = subEntityModeler();
    if (!modeler)
        return nullptr;
    m_start = true;
    TavoSpaLump *lump = nullptr;
    TavoSpaShell *shell = nullptr;
    if (m_facesReturned == -1) {
        lump = modeler->getFirstLump(m_body);
        m_currentFace = nullptr;
    } else {
        m_start = false;
        shell = m_currentFace ? modeler->getFaceShell(m_currentFace) : nullptr;
        lump = shell ? modeler->getShellLump(shell) : nullptr;
    }
    while (lump) {
        if (m_start)
            shell = modeler->getFirstShell(lump);
        while (shell) {
            TavoSpaFace *face =
                    m_start ? modeler->getFirstFace(shell) : modeler->getNextFace(m_currentFace);
            m_currentFace = face;
            m_start = true;
            if (face) {
                ++m_facesReturned;
                return face;
            }
            shell = modeler->getNextShell(shell);
        }
        lump = modeler->getNextLump(lump);
    }
    m_facesReturned = -1;
    m_currentFace = nullptr;
    return nullptr;
}
