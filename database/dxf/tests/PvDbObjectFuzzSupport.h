#pragma once

// What the fuzz drivers of single database objects share: the first byte of an input picks DXF
// (bit 0 set) or DWG (bit 0 clear) for the rest, a DXF file is walked object by object, DWG
// fields are read by the file filer, and what was read is written back.

#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpObject.h"
#include "KtDbSystemInternals.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbFuzzRuntime.h"
#include "PvDbTestHost.h"
#include "PvDwgFileStreamFiler.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "TavoResBuf.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <string>

namespace PvDbObjectFuzz {

// DXF objects read from one input at most.
constexpr int kMaxObjects = 64;

// Runs one input in a database of its own: readDxf(db, data, size) when bit 0 of the first byte
// is set, else readDwg(db, form, data, size) with that byte as the form.
template <class ReadDxf, class ReadDwg>
int run(const std::uint8_t *data, std::size_t size, ReadDxf readDxf, ReadDwg readDwg)
{
    if (size == 0)
        return 0;
    pvDbFuzzStartRuntime();
    PvDbFuzzServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    {
        KtDbDatabase db(false, false);
        if (data[0] & 1)
            readDxf(db, data + 1, size - 1);
        else
            readDwg(db, data[0], data + 1, size - 1);
    }
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}

// A host that takes the LIST text of the objects read and drops it.
class ListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *, int) override { return Tavo::eOk; }
};

// As run, with a ListHost as the host application while the input is read, so that objects can
// be listed; the former host is restored after.
template <class ReadDxf, class ReadDwg>
int runListing(const std::uint8_t *data, std::size_t size, ReadDxf readDxf, ReadDwg readDwg)
{
    if (size == 0)
        return 0;
    pvDbFuzzStartRuntime();
    ListHost host;
    KtDbHostApplicationServices *formerHost = s_pServices;
    (void)ktdbSetHostApplicationServices(&host);
    const int result = run(data, size, readDxf, readDwg);
    (void)ktdbSetHostApplicationServices(formerHost);
    return result;
}

// Hands a file filer over the bytes, at version, to read.
template <class Read>
void readDwgBytes(KtDbDatabase &db, KtDb::KtDbDwgVersion version, const std::uint8_t *data,
                  std::size_t size, Read read)
{
    PvFlatMemBuf buf;
    if (size)
        buf.writeBytes(data, static_cast<std::uint32_t>(size));
    buf.rewind();
    // Only the file filer reads references as handles; the copy form holds addresses.
    PvDwgFileStreamFiler filer;
    (void)filer.setDatabase(&db);
    (void)filer.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
    filer.openR(&buf, nullptr);
    try {
        read(static_cast<KtDbDwgFiler *>(&filer));
    } catch (const PvException &) {
        // A read past the stream's end is thrown; the loader turns it into a status.
    }
}

// Hands a file filer that writes at each of versions to write.
template <class Write>
void writeDwg(KtDbDatabase &db, std::initializer_list<KtDb::KtDbDwgVersion> versions, Write write)
{
    for (KtDb::KtDbDwgVersion version : versions) {
        PvFlatMemBuf buf;
        PvDwgFileStreamFiler out;
        (void)out.setDatabase(&db);
        (void)out.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
        out.openW(&buf, nullptr);
        write(static_cast<KtDbDwgFiler *>(&out));
        out.close();
    }
}

// Writes the object (open for write, in db) to DXF in each of dxfVersions and to DWG in each of
// dwgVersions.
inline void writeBack(KtDbDatabase &db, KtDbObject *object,
                      std::initializer_list<KtDb::KtDbDwgVersion> dxfVersions,
                      std::initializer_list<KtDb::KtDbDwgVersion> dwgVersions)
{
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    for (KtDb::KtDbDwgVersion version : dxfVersions) {
        PvDbDxfSinkFiler sink(version);
        (void)imp->dxfOut(&sink, true, nullptr);
    }
    writeDwg(db, dwgVersions, [&](KtDbDwgFiler *filer) { (void)object->dwgOutFields(filer); });
}

// Writes the object (open for write, in db) to DXF in an old and a new version and to DWG in
// each of dwgVersions.
inline void writeBack(KtDbDatabase &db, KtDbObject *object,
                      std::initializer_list<KtDb::KtDbDwgVersion> dwgVersions)
{
    writeBack(db, object, {KtDb::kDwgAC1018, KtDb::kDwgAC1027}, dwgVersions);
}

// Writes the object (open for write, in db) to DXF and to DWG in an old and a new version.
inline void writeBack(KtDbDatabase &db, KtDbObject *object)
{
    writeBack(db, object, {KtDb::kDwgAC1018, KtDb::kDwgAC1027});
}

// Walks a DXF file (text or binary) and hands each object's name to read(filer, name), which
// reads what follows its group 0; false from read ends the walk. Whatever an object leaves
// unread up to the next group 0 is skipped.
template <class Read>
void readDxfObjects(KtDbDatabase &db, const std::uint8_t *data, std::size_t size, Read read)
{
    KtDbDxfInputStreamImp stream;
    stream.openBytes(data, size);
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return;
    KtDbDxfInFiler filer(&stream, nullptr, &db);
    resbuf rb{};
    int objects = 0;
    // Bounded by the data: every pass reads at least one group or stops.
    while (objects < kMaxObjects && filer.readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype != 0 || !rb.resval.rstring)
            continue;
        if (std::wcscmp(rb.resval.rstring, L"EOF") == 0)
            break;
        if (std::wcscmp(rb.resval.rstring, L"SECTION") == 0
            || std::wcscmp(rb.resval.rstring, L"ENDSEC") == 0)
            continue;
        ++objects;
        if (!read(static_cast<KtDbDxfFiler *>(&filer), rb.resval.rstring))
            break;
        filer.resetFilerStatus();
        while (filer.readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
        }
        if (filer.filerStatus() != Tavo::eOk || rb.restype != 0)
            break;
        (void)filer.pushBackItem();
    }
}

// The DWG version that bits 1-3 of form pick, for a driver that reads the fields of one object
// in the versions from R13 on.
inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1012, KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1018,
            KtDb::kDwgAC1021, KtDb::kDwgAC1024, KtDb::kDwgAC1027, KtDb::kDwgAC1013};
    return versions[(form >> 1) & 7];
}

// Puts the bytes after "0 name" in the ENTITIES section of a DXF file whose $ACADVER is
// acadVersion and hands the filer, at the first group after that name, to read; nothing where
// the file does not set up or the name is not found.
template <class Read>
void readDxfEntity(KtDbDatabase &db, const char *acadVersion, const char *name,
                   const std::uint8_t *data, std::size_t size, Read read)
{
    const std::string bytes = std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n") + acadVersion
                              + "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\n" + name + "\n"
                              + std::string(reinterpret_cast<const char *>(data), size)
                              + "\n0\nENDSEC\n0\nEOF\n";
    const std::wstring wideName(name, name + std::strlen(name));
    KtDbDxfInputStreamImp stream;
    stream.openBytes(bytes.data(), bytes.size());
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return;
    KtDbDxfInFiler filer(&stream, nullptr, &db);
    resbuf rb{};
    bool found = false;
    while (filer.readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 0 && rb.resval.rstring && wideName == rb.resval.rstring) {
            found = true;
            break;
        }
    }
    if (!found)
        return;
    filer.haltAtClassBoundries(true);
    read(static_cast<KtDbDxfFiler *>(&filer));
}

// Adds object to db and hands it to read, open for write; false, and object deleted, where db
// refuses it.
template <class Read> bool addAndRead(KtDbDatabase &db, KtDbObject *object, Read read)
{
    if (db.addKtDbObject(object) != Tavo::eOk) {
        delete object;
        return false;
    }
    read(object);
    return true;
}

/// The DWG form of a harness of one object class: the fields of a new T read in the version
/// that form picks, written back and closed.
template <class T>
void readDwgObjectOf(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data,
                     std::size_t size)
{
    (void)addAndRead(db, new T, [&](KtDbObject *object) {
        readDwgBytes(db, dwgVersion(form), data, size,
                     [&](KtDbDwgFiler *filer) { (void)object->dwgInFields(filer); });
        writeBack(db, object);
        (void)object->close();
    });
}

/// The DXF form of such a harness: each object of the file read by a new T (the whole record
/// when whole, its own fields otherwise), written back and closed.
template <class T, bool whole>
void readDxfObjectsAs(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    readDxfObjects(db, data, size, [&](KtDbDxfFiler *filer, const wchar_t *) {
        return addAndRead(db, new T, [&](KtDbObject *object) {
            (void)(whole ? object->dxfIn(filer) : object->dxfInFields(filer));
            writeBack(db, object);
            (void)object->close();
        });
    });
}

/// A harness of one object class, in the forms above.
template <class T, bool whole = true> int runObjectOf(const std::uint8_t *data, std::size_t size)
{
    return run(data, size, readDxfObjectsAs<T, whole>, readDwgObjectOf<T>);
}

} // namespace PvDbObjectFuzz
