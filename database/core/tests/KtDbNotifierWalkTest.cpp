#include "KtDbNotifierWalk.h"

#include "KtDbHandleTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_walkLog;

// A database object that is notified as a persistent reactor, and an object whose reactors are
// told. Names of the notification members follow the object facade.
class WalkObject
{
public:
    void cancelled(const WalkObject *) { g_walkLog.push_back(name + ".cancelled"); }

    void goodbye(const WalkObject *) { g_walkLog.push_back(name + ".goodbye"); }

    void modified(const WalkObject *) { g_walkLog.push_back(name + ".modified"); }

    void modifiedXData(const WalkObject *) { g_walkLog.push_back(name + ".modifiedXData"); }

    void erased(const WalkObject *, bool erasing)
    {
        g_walkLog.push_back(name + ".erased(" + (erasing ? "1" : "0") + ")");
    }

    void copied(const WalkObject *, const WalkObject *copy)
    {
        g_walkLog.push_back(name + ".copied(" + copy->name + ")");
    }

    void subObjModified(const WalkObject *, const WalkObject *sub)
    {
        g_walkLog.push_back(name + ".subObjModified(" + sub->name + ")");
    }

    void objectClosed(KtDbObjectId id)
    {
        g_walkLog.push_back(name + ".objectClosed(" + std::to_string(id.handle().value()) + ")");
    }

    std::string name;
    KtDbReactorCollection *list = nullptr;
    std::uint32_t state = 0;
    bool isErased = false;
    bool notifying = false;
    bool readsFromFile = false;
    bool notReadingDxf = true;
    std::vector<std::string> forceRemoved;
};

class WalkReactor
{
public:
    explicit WalkReactor(std::string n) : name(std::move(n)) {}

    virtual ~WalkReactor() = default;

    virtual void cancelled(const WalkObject *obj)
    {
        g_walkLog.push_back(name + ".cancelled" + (obj->notifying ? "" : " (not notifying)"));
        if (onCall)
            onCall();
    }

    virtual void goodbye(const WalkObject *) { g_walkLog.push_back(name + ".goodbye"); }

    virtual void modified(const WalkObject *) { g_walkLog.push_back(name + ".modified"); }

    virtual void modifiedXData(const WalkObject *) { g_walkLog.push_back(name + ".modifiedXData"); }

    virtual void erased(const WalkObject *, bool erasing)
    {
        g_walkLog.push_back(name + ".erased(" + (erasing ? "1" : "0") + ")");
    }

    virtual void copied(const WalkObject *, const WalkObject *copy)
    {
        g_walkLog.push_back(name + ".copied(" + copy->name + ")");
    }

    virtual void subObjModified(const WalkObject *, const WalkObject *sub)
    {
        g_walkLog.push_back(name + ".subObjModified(" + sub->name + ")");
    }

    virtual void objectClosed(KtDbObjectId) { g_walkLog.push_back(name + ".objectClosed"); }

    virtual bool isEntityReactor() const { return false; }

    std::string name;
    std::function<void()> onCall;
};

class WalkEntityReactor : public WalkReactor
{
public:
    using WalkReactor::WalkReactor;

    bool isEntityReactor() const override { return true; }
};

// Persistent reactor objects by stub, and the status an open of each gives.
std::map<KtDbStub *, std::pair<WalkObject *, Tavo::ErrorStatus>> g_walkObjects;

struct WalkTraits
{
    using Object = WalkObject;
    using Reactor = WalkReactor;

    static KtDbReactorCollection *reactors(WalkObject *obj) { return obj->list; }

    static bool readsFromFile(WalkObject *obj) { return obj->readsFromFile; }

    static bool notReadingDxf(WalkObject *obj) { return obj->notReadingDxf; }

    static void setIsNotifying(WalkObject *obj, bool on) { obj->notifying = on; }

    static Tavo::ErrorStatus openForNotify(WalkObject *&out, KtDbObjectId id)
    {
        auto found = g_walkObjects.find(id);
        if (found == g_walkObjects.end())
            return Tavo::eUnknownHandle;
        out = found->second.second == Tavo::eOk ? found->second.first : nullptr;
        if (out)
            g_walkLog.push_back("open " + out->name);
        return found->second.second;
    }

    static void close(WalkObject *obj) { g_walkLog.push_back("close " + obj->name); }

    static void forceRemovePersistentReactor(WalkObject *obj, KtDbObjectId id)
    {
        obj->forceRemoved.push_back(std::to_string(id.handle().value()));
        (void)obj->list->erase(id);
    }

    static bool isEntityReactor(WalkReactor *reactor) { return reactor->isEntityReactor(); }

    static std::uint32_t state(const WalkObject *obj) { return obj->state; }

    static bool isErased(const WalkObject *obj) { return obj->isErased; }
};

using ObjectNote = KtDbObjectNotification<WalkTraits>;

class ObjectWalkFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_walkLog.clear();
        g_walkObjects.clear();
        KtDbHandle h;
        m_objectId = KtDbObjectId(m_table.allocStub(h)); // handle 1
        m_object.name = "obj";
        m_object.list = &m_list;
    }

    // A persistent reactor object with its own stub, opened with the given status.
    KtDbObjectId addPersistent(WalkObject &reactorObject, Tavo::ErrorStatus openStatus)
    {
        KtDbHandle h;
        KtDbStub *stub = m_table.allocStub(h);
        g_walkObjects[stub] = {&reactorObject, openStatus};
        m_list.append(KtDbObjectId(stub), true);
        return KtDbObjectId(stub);
    }

    ObjectNote note(int kind)
    {
        ObjectNote n;
        n.object = &m_object;
        n.kind = kind;
        return n;
    }

    ObjectNote cancelledNote()
    {
        ObjectNote n = note(ObjectNote::kMember);
        n.persistentOp = &WalkObject::cancelled;
        n.transientOp = &WalkReactor::cancelled;
        return n;
    }

    KtDbHandleTable m_table{nullptr};
    KtDbObjectId m_objectId;
    KtDbReactorCollection m_list;
    WalkObject m_object;
};

} // namespace

using KtDbObjectNotificationTest = ObjectWalkFixture;

TEST_F(KtDbObjectNotificationTest, MemberPairReachesBothKindsInOrderWhileNotifying)
{
    WalkReactor t1("t1"), t2("t2");
    WalkObject p1;
    p1.name = "p1";
    m_list.append(reinterpret_cast<KtDbObjectReactor *>(&t1), true);
    addPersistent(p1, Tavo::eOk);
    m_list.append(reinterpret_cast<KtDbObjectReactor *>(&t2), true);

    cancelledNote().send(m_objectId);
    EXPECT_EQ(g_walkLog, (std::vector<std::string>{"t1.cancelled", "open p1", "p1.cancelled",
                                                   "close p1", "t2.cancelled"}));
    EXPECT_FALSE(m_object.notifying);

    // Without a valid id nothing is sent.
    g_walkLog.clear();
    cancelledNote().send(KtDbObjectId());
    KtDbHandle h;
    KtDbStub *freed = m_table.allocStub(h);
    m_table.freeStub(freed);
    cancelledNote().send(KtDbObjectId(freed));
    EXPECT_TRUE(g_walkLog.empty());
}

TEST_F(KtDbObjectNotificationTest, KindsCallTheirRows)
{
    WalkReactor plain("t");
    WalkEntityReactor entity("e");
    WalkObject copy;
    copy.name = "copy";
    m_list.append(reinterpret_cast<KtDbObjectReactor *>(&plain), true);
    m_list.append(reinterpret_cast<KtDbObjectReactor *>(&entity), true);

    struct Case
    {
        const char *name;
        ObjectNote note;
        std::uint32_t state;
        bool erased;
        std::vector<std::string> expected;
    };

    ObjectNote entityNote = cancelledNote();
    entityNote.kind = ObjectNote::kEntityMember;
    ObjectNote copied = note(ObjectNote::kCopied);
    copied.extra = &copy;
    ObjectNote twoObjects = note(ObjectNote::kMember2);
    twoObjects.extra = &copy;
    twoObjects.transientOp2 = &WalkReactor::subObjModified;
    const Case cases[] = {
            {"entity member skips other reactors", entityNote, 0, false, {"e.cancelled"}},
            {"closed", note(ObjectNote::kClosed), 0, false, {"t.objectClosed", "e.objectClosed"}},
            {"copied", copied, 0, false, {"t.copied(copy)", "e.copied(copy)"}},
            {"copied, erased",
             copied,
             0,
             true,
             {"t.copied(copy)", "t.erased(1)", "e.copied(copy)", "e.erased(1)"}},
            {"close batch, nothing changed", note(ObjectNote::kCloseBatch), 0x1, false, {}},
            {"close batch, all",
             note(ObjectNote::kCloseBatch),
             0x8006,
             false,
             {"t.modified", "t.erased(0)", "t.modifiedXData", "e.modified", "e.erased(0)",
              "e.modifiedXData"}},
            {"close batch, erased",
             note(ObjectNote::kCloseBatch),
             0x2,
             true,
             {"t.erased(1)", "e.erased(1)"}},
            {"second object",
             twoObjects,
             0,
             false,
             {"t.subObjModified(copy)", "e.subObjModified(copy)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g_walkLog.clear();
        m_object.state = c.state;
        m_object.isErased = c.erased;
        c.note.send(m_objectId);
        EXPECT_EQ(g_walkLog, c.expected);
    }
}

TEST_F(KtDbObjectNotificationTest, PersistentReactorsOnDiskAndPermanentlyErased)
{
    WalkObject onDisk, gone;
    onDisk.name = "disk";
    gone.name = "gone";
    const KtDbObjectId diskId = addPersistent(onDisk, Tavo::eOk);
    static_cast<KtDbStub *>(diskId)->setBits(KtDbStub::kStillInFile);
    addPersistent(gone, Tavo::ePermanentlyErased);
    ObjectNote bye = note(ObjectNote::kMember);
    bye.persistentOp = &WalkObject::goodbye;
    bye.transientOp = &WalkReactor::goodbye;

    struct Case
    {
        const char *name;
        bool readsFromFile;
        bool notReadingDxf;
        bool goodbye;
        std::vector<std::string> expected;
        std::size_t removed;
    };

    const Case cases[] = {
            {"file read: on disk skipped", false, true, false, {}, 1},
            {"file open: on disk read in",
             true,
             true,
             false,
             {"open disk", "disk.cancelled", "close disk"},
             1},
            {"goodbye skips on disk while the file is open", true, true, true, {}, 1},
            {"reading DXF keeps the erased entry",
             true,
             false,
             false,
             {"open disk", "disk.cancelled", "close disk"},
             0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g_walkLog.clear();
        if (!m_list.contains(KtDbObjectId(g_walkObjects.rbegin()->first)))
            m_list.append(KtDbObjectId(g_walkObjects.rbegin()->first), true);
        m_object.forceRemoved.clear();
        m_object.readsFromFile = c.readsFromFile;
        m_object.notReadingDxf = c.notReadingDxf;
        (c.goodbye ? bye : cancelledNote()).send(m_objectId);
        EXPECT_EQ(g_walkLog, c.expected);
        EXPECT_EQ(m_object.forceRemoved.size(), c.removed);
    }
}

TEST_F(KtDbObjectNotificationTest, ReactorsChangingTheListDuringTheWalk)
{
    WalkReactor first("first"), second("second"), late("late");
    auto *firstR = reinterpret_cast<KtDbObjectReactor *>(&first);
    auto *secondR = reinterpret_cast<KtDbObjectReactor *>(&second);
    m_list.append(firstR, true);
    m_list.append(secondR, true);
    // The first removes itself and adds another: the second is not skipped, the new one heard.
    first.onCall = [&] {
        (void)m_list.erase(firstR);
        m_list.append(reinterpret_cast<KtDbObjectReactor *>(&late), true);
    };
    cancelledNote().send(m_objectId);
    EXPECT_EQ(g_walkLog,
              (std::vector<std::string>{"first.cancelled", "second.cancelled", "late.cancelled"}));
}

namespace {

class WalkDatabase;

class WalkDbReactor
{
public:
    explicit WalkDbReactor(std::string n) : name(std::move(n)) {}

    void objectAppended(const WalkDatabase *, const WalkObject *obj) { log("appended", obj); }

    void objectModified(const WalkDatabase *, const WalkObject *obj) { log("modified", obj); }

    void objectErased(const WalkDatabase *, const WalkObject *obj, bool erasing)
    {
        log(erasing ? "erased(1)" : "erased(0)", obj);
    }

    void headerSysVarWillChange(const WalkDatabase *, const wchar_t *var)
    {
        g_walkLog.push_back(name + ".willChange " + std::string(var, var + wcslen(var)));
    }

    void headerSysVarChanged(const WalkDatabase *, const wchar_t *, bool success)
    {
        g_walkLog.push_back(name + ".changed " + (success ? "1" : "0"));
    }

    void proxyResurrectionCompleted(const WalkDatabase *, const wchar_t *,
                                    const std::vector<KtDbObjectId> &ids)
    {
        g_walkLog.push_back(name + ".resurrected " + std::to_string(ids.size()));
    }

    void goodbye(const WalkDatabase *);

    void log(const char *what, const WalkObject *obj)
    {
        g_walkLog.push_back(name + "." + what + " " + obj->name);
    }

    std::string name;
    std::function<void()> onCall;
};

class WalkDatabase
{
public:
    std::vector<WalkDbReactor *> reactors;
    bool enabled = true;
};

void WalkDbReactor::goodbye(const WalkDatabase *)
{
    g_walkLog.push_back(name + ".goodbye");
    if (onCall)
        onCall();
}

struct WalkDbTraits
{
    using Database = WalkDatabase;
    using Object = WalkObject;
    using Reactor = WalkDbReactor;
    using IdArray = std::vector<KtDbObjectId>;

    static bool notificationsEnabled(WalkDatabase *db) { return db->enabled; }

    static int reactorCount(WalkDatabase *db) { return int(db->reactors.size()); }

    static WalkDbReactor *reactorAt(WalkDatabase *db, int i)
    {
        return i < int(db->reactors.size()) ? db->reactors[size_t(i)] : nullptr;
    }
};

using DbNote = KtDbDatabaseNotification<WalkDbTraits>;

} // namespace

TEST(KtDbDatabaseNotification, KindsAndTheSwitch)
{
    g_walkLog.clear();
    WalkDatabase db;
    WalkDbReactor a("a"), b("b");
    db.reactors = {&a, nullptr, &b};
    WalkObject obj;
    obj.name = "obj";
    const std::vector<KtDbObjectId> ids(2);

    auto make = [&](int kind) {
        DbNote n;
        n.kind = kind;
        n.database = &db;
        n.object = &obj;
        n.name = L"LTSCALE";
        n.ids = &ids;
        return n;
    };
    DbNote appended = make(DbNote::kObjectOp);
    appended.objectOp = &WalkDbReactor::objectAppended;
    DbNote erased = make(DbNote::kErased);
    erased.flag = true;
    DbNote changed = make(DbNote::kChanged);
    changed.flag = true;
    const DbNote notes[] = {appended,
                            erased,
                            make(DbNote::kWillChange),
                            changed,
                            make(DbNote::kResurrected),
                            make(DbNote::kGoodbye)};

    for (const DbNote &n : notes)
        n.send();
    EXPECT_EQ(g_walkLog, (std::vector<std::string>{"a.appended obj", "b.appended obj",
                                                   "a.erased(1) obj", "b.erased(1) obj",
                                                   "a.willChange LTSCALE", "b.willChange LTSCALE",
                                                   "a.changed 1", "b.changed 1", "a.resurrected 2",
                                                   "b.resurrected 2", "a.goodbye", "b.goodbye"}));

    g_walkLog.clear();
    db.enabled = false;
    for (const DbNote &n : notes)
        n.send();
    EXPECT_TRUE(g_walkLog.empty()) << "a switched-off database tells no reactor, goodbye included";
}

TEST(KtDbDatabaseNotification, ReactorsRemovedDuringTheWalk)
{
    WalkDatabase db;
    WalkDbReactor a("a"), b("b"), c("c");
    db.reactors = {&a, &b, &c};
    // a removes itself and b: the count was fixed at three, so the walk reads past the end.
    a.onCall = [&] { db.reactors = {&c}; };
    g_walkLog.clear();
    DbNote n;
    n.kind = DbNote::kGoodbye;
    n.database = &db;
    n.send();
    EXPECT_EQ(g_walkLog, (std::vector<std::string>{"a.goodbye"}));
}
