// The metafile player and writers behind the proxy graphics hooks.
#include "PvGrDataHooks.h"

#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbProxyConversion.h"
#include "KtGrDataSaver.h"
#include "PvGrDataDrawer.h"
#include "PvPageMemBuf.h"

#include <cstdint>
#include <memory>

namespace {

bool grDataPlay(const unsigned char *bytes, std::size_t length, KtDbDatabase *db,
                KtGiWorldDraw *worldDraw)
{
    // A metafile's offsets are 32-bit: a longer buffer cannot be one.
    if (bytes == nullptr || length == 0 || length > UINT32_MAX)
        return true;
    PvGrDataDrawer drawer(bytes, static_cast<std::uint32_t>(length), db);
    return drawer.worldDraw(worldDraw);
}

// Writes the header placeholders, lets record draw into writer, patches the header and takes
// the bytes out.
template <class Record>
bool grDataRecord(KtGrDataSaver &writer, KtDbDatabase *db, int saveType,
                  std::vector<unsigned char> &bytes, Record record)
{
    writer.init(new PvPageMemBuf(4096), db, static_cast<KtDb::SaveType>(saveType));
    (void)writer.writeInt32(0);
    (void)writer.writeInt32(0);
    record();
    const long long total = writer.tell();
    if (total < 8 || total > INT32_MAX)
        return false;
    (void)writer.seek(0, 0);
    (void)writer.writeInt32(static_cast<int>(total));
    (void)writer.writeInt32(writer.numObjects());
    std::vector<unsigned char> out(static_cast<std::size_t>(total));
    (void)writer.seek(0, 0);
    (void)writer.readBytes(out.data(), static_cast<unsigned int>(total));
    bytes.swap(out);
    return true;
}

bool grDataRecordGraphics(KtDbEntity *entity, int saveType, std::vector<unsigned char> &bytes)
{
    if (entity == nullptr || entity->database() == nullptr)
        return false;
    KtGrDataSaver writer;
    return grDataRecord(writer, entity->database(), saveType, bytes,
                        [&] { (void)writer.save(entity); });
}

void grDataTransformGraphics(KtDbEntity *placeholder, std::vector<unsigned char> &bytes,
                             const KtGeMatrix3d &xform, int saveType)
{
    if (placeholder == nullptr || bytes.empty())
        return;
    KtDbDatabase *db = placeholder->database();
    const int version = db ? db->originalFileVersion() : PvGrData::kDefaultFileVersion;
    std::unique_ptr<KtGrDataTransformer> writer;
    if (version < PvGrData::kFirstVersionWithPolylineNormal)
        writer = std::make_unique<KtGrDataSaverR14>(xform);
    else
        writer = std::make_unique<KtGrDataTransformer>(xform);
    std::vector<unsigned char> made;
    if (grDataRecord(*writer, db, saveType, made, [&] { (void)writer->saveGraphics(placeholder); }))
        bytes.swap(made);
}

} // namespace

void ktgiGrDataStartUp()
{
    PvDbProxyGraphicsHooks hooks = PvDbProxyGraphicsHooks::current();
    hooks.play = grDataPlay;
    hooks.transformGraphics = grDataTransformGraphics;
    hooks.recordGraphics = grDataRecordGraphics;
    (void)PvDbProxyGraphicsHooks::install(&hooks);
}

void ktgiGrDataShutDown()
{
    PvDbProxyGraphicsHooks hooks = PvDbProxyGraphicsHooks::current();
    if (hooks.play == grDataPlay)
        hooks.play = nullptr;
    if (hooks.transformGraphics == grDataTransformGraphics)
        hooks.transformGraphics = nullptr;
    if (hooks.recordGraphics == grDataRecordGraphics)
        hooks.recordGraphics = nullptr;
    (void)PvDbProxyGraphicsHooks::install(&hooks);
}
