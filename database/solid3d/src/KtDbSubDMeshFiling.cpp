// The subdivision mesh in DWG and DXF files.

#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbSubDMeshImp.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {
/// The record version written to both formats.
constexpr short kSubDMeshVersion = 2;
/// A DXF count only reserves room, and never more than this many entries: a count is not
/// trusted with memory before its groups have come.
constexpr int kSubDMeshDxfReserve = 1 << 16;

/// Whether count items of at least perItem values each can still follow in the record; a
/// negative count, one whose values overflow or one beyond the data left sets
/// eDwgObjectImproperlyRead.
bool subDMeshCountFits(KtDbDwgFiler *filer, int count, long long perItem)
{
    // The callers ignore the result of the read that gave count, so a failed read shows up here
    // first. Without this test a leftover count would be taken as real.
    if (filer->filerStatus() != Tavo::eOk)
        return false;
    // A negative answer is taken as not known, and then only the sign and the int range are
    // tested.
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    // The product is formed in 64 bits so that it cannot wrap. A count of 1,000,000,000 points
    // gives 3,000,000,000, which is above the int maximum and is refused; 10 points with 29 values
    // left need 30 and are refused too.
    if (count < 0 || static_cast<long long>(count) * perItem > std::numeric_limits<int>::max()
        || (left >= 0 && static_cast<long long>(count) * perItem > left)) {
        // The callers return filer->filerStatus() after a false answer, so the status has to be
        // set here for the failure to reach them.
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return false;
    }
    return true;
}

// A count of 100000 reserves 65536 entries and a negative one reserves none. The arrays still grow
// through append when more groups come than were reserved.
int subDMeshReserve(int count)
{
    return std::clamp(count, 0, kSubDMeshDxfReserve);
}

/// The next group into rb when it has code; any other group is pushed back. False at the end
/// of the object's groups too.
bool subDMeshNextIs(KtDbDxfFiler *filer, resbuf &rb, int code)
{
    // rb is the caller's own buffer and is overwritten even when the answer is false. A caller
    // that still needs the value of the previous group must copy it before calling.
    if (filer->readResBuf(&rb) != Tavo::eOk)
        return false;
    // On a match the group stays consumed and its value is in rb for the caller to store.
    if (rb.restype == code)
        return true;
    (void)filer->pushBackItem();
    // The pushed back group is the next one the caller's loop reads, so a run can end at a foreign
    // group without losing it.
    return false;
}
} // namespace

// ---- DWG --------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbSubDMeshImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // The entity's own fields come first in the record. If they fail, the mesh keeps what it held,
    // because clear() has not run yet.
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // The lists below are filled by append, so old contents would otherwise stay in front of the
    // new ones.
    clear();
    const Tavo::ErrorStatus items = dwgInItems(filer);
    // This runs after a broken record as well, as long as no edge entry came in before the break.
    if (m_edges.isEmpty())
        updateEdges();
    // A count the record cannot hold is reported; what came before it stays.
    return items == Tavo::eDwgObjectImproperlyRead ? items : es;
}

// Reads the fields in exactly the order dwgOutFields writes them. The stream carries no codes to
// tell fields apart, so a field added, dropped or moved in one method has to change in the other
// too. Each list is a count followed by its entries, and the count is tested before any room is
// reserved for it.
Tavo::ErrorStatus KtDbSubDMeshImp::dwgInItems(KtDbDwgFiler *filer)
{
    // The version is read to move the filer on to the next field; no branch depends on it.
    short version = 0;
    (void)filer->readInt16(&version);
    bool blend = false;
    (void)filer->readBool(&blend);
    m_blendCrease = blend ? 1u : 0u;
    int level = 0;
    (void)filer->readInt32(&level);
    // The level is filed as a 32-bit integer but held in one byte, so just the low eight bits are
    // kept.
    m_level = static_cast<std::uint8_t>(level & 0xFF);

    // This one variable takes the count of each list in turn, and each subDMeshCountFits call must
    // come before the next count is read into it.
    int count = 0;
    (void)filer->readInt32(&count);
    // A point is three values.
    if (!subDMeshCountFits(filer, count, 3))
        return filer->filerStatus();
    m_vertices.setPhysicalLength(count);
    for (int i = 0; i < count; ++i) {
        KtGePoint3d point;
        (void)filer->readPoint3d(&point);
        m_vertices.append(point);
    }

    (void)filer->readInt32(&count);
    // The face list is filed flat, one integer per entry, so its count is the number of entries
    // and not of faces.
    if (!subDMeshCountFits(filer, count, 1))
        return filer->filerStatus();
    m_faceList.setPhysicalLength(count);
    for (int i = 0; i < count; ++i) {
        int entry = 0;
        (void)filer->readInt32(&entry);
        m_faceList.append(entry);
    }

    (void)filer->readInt32(&count);
    // The edge count is in pairs: 12 edges are 24 integers. Testing with two values per item also
    // guarantees that 2 * count below stays within an int.
    if (!subDMeshCountFits(filer, count, 2))
        return filer->filerStatus();
    m_edges.setPhysicalLength(2 * count);
    for (int i = 0; i < 2 * count; ++i) {
        int entry = 0;
        (void)filer->readInt32(&entry);
        m_edges.append(entry);
    }

    (void)filer->readInt32(&count);
    if (!subDMeshCountFits(filer, count, 1))
        return filer->filerStatus();
    m_creases.setPhysicalLength(count);
    for (int i = 0; i < count; ++i) {
        double crease = 0.0;
        (void)filer->readDouble(&crease);
        m_creases.append(crease);
    }

    (void)filer->readInt32(&count);
    // An override takes at least two values, its marker and its property count. The properties
    // come on top and are tested one override at a time.
    if (!subDMeshCountFits(filer, count, 2))
        return filer->filerStatus();
    m_overrides.setPhysicalLength(count);
    for (int i = 0; i < count; ++i) {
        OverrideElem elem;
        (void)filer->readInt32(&elem.marker);
        int properties = 0;
        (void)filer->readInt32(&properties);
        // Each property has at least its type, so one value per item is the lower bound. The count
        // is checked inside the loop because it differs between overrides.
        if (!subDMeshCountFits(filer, properties, 1)) {
            // The marker has been read already, so the override is kept without properties before
            // the failure is returned.
            m_overrides.append(elem);
            return filer->filerStatus();
        }
        elem.data.setPhysicalLength(properties);
        for (int j = 0; j < properties; ++j) {
            // The type decides what follows it in the record. A type other than the three below
            // has no value read, and the next integer is then taken as the next property's type.
            OverrideData data;
            (void)filer->readInt32(&data.type);
            if (data.type == kColor) {
                (void)data.color.dwgIn(filer);
            } else if (data.type == kMaterial) {
                KtDbSoftPointerId id;
                (void)filer->readSoftPointerId(&id);
                data.material = id;
            } else if (data.type == kTransparency) {
                int word = 0;
                (void)filer->readInt32(&word);
                // The word travels as a signed integer and is turned back bit for bit: -1 in the
                // record becomes 4294967295 here.
                data.transparency = static_cast<std::uint32_t>(word);
            }
            elem.data.append(data);
        }
        m_overrides.append(elem);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSubDMeshImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt16(kSubDMeshVersion);
    (void)filer->writeBool(m_blendCrease != 0);
    (void)filer->writeInt32(m_level);
    (void)filer->writeInt32(m_vertices.length());
    for (int i = 0; i < m_vertices.length(); ++i)
        (void)filer->writePoint3d(m_vertices[i]);
    (void)filer->writeInt32(m_faceList.length());
    for (int i = 0; i < m_faceList.length(); ++i)
        (void)filer->writeInt32(m_faceList[i]);
    // Whole pairs are written. A list of 7 entries gives 3 edges and 6 integers, so the count and
    // the loop below agree and an odd last entry is left out.
    const int edgeCount = m_edges.length() / 2;
    (void)filer->writeInt32(edgeCount);
    for (int i = 0; i < 2 * edgeCount; ++i)
        (void)filer->writeInt32(m_edges[i]);
    (void)filer->writeInt32(m_creases.length());
    for (int i = 0; i < m_creases.length(); ++i)
        (void)filer->writeDouble(m_creases[i]);
    (void)filer->writeInt32(m_overrides.length());
    for (int i = 0; i < m_overrides.length(); ++i) {
        const OverrideElem &elem = m_overrides[i];
        (void)filer->writeInt32(elem.marker);
        (void)filer->writeInt32(elem.data.length());
        for (int j = 0; j < elem.data.length(); ++j) {
            // The branches must match those of dwgInItems: a value written for a type the reader
            // does not know would shift everything after it.
            const OverrideData &data = elem.data[j];
            (void)filer->writeInt32(data.type);
            if (data.type == kColor)
                (void)data.color.dwgOut(filer);
            else if (data.type == kMaterial)
                (void)filer->writeSoftPointerId(KtDbSoftPointerId(data.material));
            else if (data.type == kTransparency)
                (void)filer->writeInt32(static_cast<int>(data.transparency));
        }
    }
    return filer->filerStatus();
}

// ---- DXF --------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbSubDMeshImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    // Group 90 serves face entries, edge entries, the override count, property types and
    // transparency alike. Position alone tells them apart, so the order of the writes is part of
    // the format.
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbSubDMesh");
    (void)filer->writeInt16(71, kSubDMeshVersion);
    (void)filer->writeInt16(72, m_blendCrease != 0 ? 1 : 0);
    (void)filer->writeInt32(91, m_level);
    (void)filer->writeInt32(92, m_vertices.length());
    for (int i = 0; i < m_vertices.length(); ++i)
        (void)filer->writePoint3d(10, m_vertices[i]);
    (void)filer->writeInt32(93, m_faceList.length());
    for (int i = 0; i < m_faceList.length(); ++i)
        (void)filer->writeInt32(90, m_faceList[i]);
    // The count is in edges and the run after it has two 90 groups per edge; dxfInFields doubles
    // the count again to find the end of the run.
    const int edgeCount = m_edges.length() / 2;
    (void)filer->writeInt32(94, edgeCount);
    for (int i = 0; i < 2 * edgeCount; ++i)
        (void)filer->writeInt32(90, m_edges[i]);
    (void)filer->writeInt32(95, m_creases.length());
    for (int i = 0; i < m_creases.length(); ++i)
        (void)filer->writeDouble(140, m_creases[i]);
    (void)filer->writeInt32(90, m_overrides.length());
    for (int i = 0; i < m_overrides.length(); ++i) {
        // Codes 91 and 92 mean the marker and the property count here, but the level and the
        // vertex count earlier on. The reader keeps them apart because dxfInOverrides takes the 91
        // groups that directly follow the override count.
        const OverrideElem &elem = m_overrides[i];
        (void)filer->writeInt32(91, elem.marker);
        (void)filer->writeInt32(92, elem.data.length());
        for (int j = 0; j < elem.data.length(); ++j) {
            const OverrideData &data = elem.data[j];
            (void)filer->writeInt32(90, data.type);
            if (data.type == kColor)
                (void)data.color.dxfOut(filer, 1);
            else if (data.type == kMaterial)
                (void)filer->writeObjectId(330, data.material);
            else if (data.type == kTransparency)
                (void)filer->writeInt32(90, static_cast<int>(data.transparency));
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSubDMeshImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // A missing subclass marker is an error, and it is found before clear(), so the mesh then
    // keeps its old contents.
    if (!filer->atSubclassData(L"AcDbSubDMesh"))
        return Tavo::eBadDxfSequence;
    clear();
    resbuf rb{};
    // Each pass takes one leading group, and its case reads the whole run that belongs to it. The
    // loop ends when the filer has no more groups for the object.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        // The version is accepted and not kept. Without this case it would fall to default and the
        // mesh would be refused.
        case 71:
            break;
        case 72:
            m_blendCrease = rb.resval.rint != 0 ? 1u : 0u;
            break;
        case 91:
            m_level = static_cast<std::uint8_t>(rb.resval.rlong & 0xFF);
            break;
        case 92:
            // The count only sizes the array. The points are as many 10 groups as really follow,
            // whatever the count said.
            m_vertices.setPhysicalLength(m_vertices.length()
                                         + subDMeshReserve(static_cast<int>(rb.resval.rlong)));
            while (subDMeshNextIs(filer, rb, 10))
                m_vertices.append(
                        KtGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]));
            break;
        case 93:
        case 94: {
            // A 90 after the entries may be the next count (the edges' or the overrides'): a
            // run takes at most as many entries as its count gives.
            const bool faces = rb.restype == 93;
            KtArray<std::int32_t> &list = faces ? m_faceList : m_edges;
            const long long given = rb.resval.rlong;
            // A negative count sets no bound, so the run goes on to the first group that is not a
            // 90. For edges the bound is doubled: a count of 12 allows 24 entries.
            const long long limit =
                    given < 0 ? std::numeric_limits<long long>::max() : (faces ? given : 2 * given);
            const long long reserve =
                    given < 0 ? 0 : std::min<long long>(limit, kSubDMeshDxfReserve);
            list.setPhysicalLength(list.length() + static_cast<int>(reserve));
            // The bound is tested before the next group is read, so once the run is full the
            // following 90 stays in the filer for the outer loop.
            for (long long taken = 0; taken < limit && subDMeshNextIs(filer, rb, 90); ++taken)
                list.append(static_cast<std::int32_t>(rb.resval.rlong));
            break;
        }
        case 95:
            m_creases.setPhysicalLength(m_creases.length()
                                        + subDMeshReserve(static_cast<int>(rb.resval.rlong)));
            while (subDMeshNextIs(filer, rb, 140))
                m_creases.append(rb.resval.rreal);
            break;
        // A 90 arrives here when no face or edge run has claimed it, and it is then the override
        // count.
        case 90: {
            const Tavo::ErrorStatus overrides = dxfInOverrides(filer, rb.resval.rlong);
            if (overrides != Tavo::eOk)
                return overrides;
            break;
        }
        default:
            return Tavo::eBadDxfSequence;
        }
    }
    // The reserve is given back by setting the room to the real length: a count of 50000 followed
    // by 8 points ends with room for 8.
    m_vertices.setPhysicalLength(m_vertices.length());
    m_faceList.setPhysicalLength(m_faceList.length());
    m_edges.setPhysicalLength(m_edges.length());
    m_creases.setPhysicalLength(m_creases.length());
    m_overrides.setPhysicalLength(m_overrides.length());
    if (m_edges.isEmpty())
        updateEdges();
    return Tavo::eOk;
}

// The count reserves room and does not limit the loop, which takes an override for each 91 group
// that follows. On an error the overrides read so far, the broken one included, stay in
// m_overrides.
Tavo::ErrorStatus KtDbSubDMeshImp::dxfInOverrides(KtDbDxfFiler *filer, int count)
{
    m_overrides.setPhysicalLength(m_overrides.length() + subDMeshReserve(count));
    resbuf rb{};
    while (subDMeshNextIs(filer, rb, 91)) {
        OverrideElem elem;
        elem.marker = static_cast<std::int32_t>(rb.resval.rlong);
        if (!subDMeshNextIs(filer, rb, 92)) {
            m_overrides.append(elem);
            return Tavo::eBadDxfSequence;
        }
        elem.data.setPhysicalLength(subDMeshReserve(static_cast<int>(rb.resval.rlong)));
        // The 92 count is a reserve as well; the properties go on for as long as 90 groups follow.
        while (subDMeshNextIs(filer, rb, 90)) {
            OverrideData data;
            data.type = static_cast<std::int32_t>(rb.resval.rlong);
            // Becomes false when a type that needs a value group is not followed by it. A type
            // without a known value stays complete.
            bool complete = true;
            if (data.type == kColor) {
                (void)data.color.dxfIn(filer, 1);
            } else if (data.type == kMaterial) {
                complete = subDMeshNextIs(filer, rb, 330);
                // An empty handle text is a complete property too: the lookup is skipped and the
                // material keeps its initial value.
                if (complete && rb.resval.rlname[0] != 0)
                    (void)ktdbGetObjectId(data.material, rb.resval.rlname);
            } else if (data.type == kTransparency) {
                // This 90 is the value and not the next property's type, so it has to be consumed
                // before the loop looks for another 90.
                complete = subDMeshNextIs(filer, rb, 90);
                if (complete)
                    data.transparency = static_cast<std::uint32_t>(rb.resval.rlong);
            }
            // The unfinished property is dropped, while those before it stay with the override.
            if (!complete) {
                m_overrides.append(elem);
                return Tavo::eBadDxfSequence;
            }
            elem.data.append(data);
        }
        m_overrides.append(elem);
    }
    return Tavo::eOk;
}
