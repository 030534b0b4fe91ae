/*
 * Checks KtResBuf, a list node that carries one typed value whose kind is chosen by its integer
 * code. The tests give a node a code through setRestype or newRb, push values through the setters,
 * and expect the getters of other kinds to report zero, null or empty. Single values mostly live
 * in stack nodes, while nodes from newRb are handed back through relRb. The chain test links
 * several such nodes and passes only the head to relRb.
 */
#include "KtResBuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(KtResBuf, NewItems)
{
    KtResBuf plain;
    EXPECT_EQ(plain.restype(), RB_NO_CODE);
    EXPECT_EQ(plain.next(), nullptr);

    KtResBuf *rb = KtResBuf::newRb(-3);
    EXPECT_EQ(rb->restype(), -3); // sign-extended
    EXPECT_EQ(rb->getResBuf(), nullptr);
    // A node with this code does not even equal itself, so isEqualTo cannot serve as an identity
    // check.
    EXPECT_FALSE(rb->isEqualTo(rb));
    EXPECT_EQ(KtResBuf::relRb(rb), RS_NORMAL);
    EXPECT_EQ(KtResBuf::relRb(nullptr), RS_NORMAL);
}

// Every setter is called on every kind: only the one that fits the code may store, and only
// the getters of that kind read it back.
TEST(KtResBuf, TypedAccessorsActOnlyOnTheirKind)
{
    // A row holds the code and what each getter must return once all setters have run; z serves
    // both the point and the vector getter.
    struct Case
    {
        int code;
        double real;
        int int32;
        short int16;
        char int8;
        bool boolean;
        long long int64;
        double z;
    };

    // The 64-bit getter also widens smaller integers: code 90 gives -70000 from getInt32 and from
    // getInt64.
    const Case cases[] = {
            {40, 2.5, 0, 0, 0, false, 0, 0.0},           // real
            {90, 0.0, -70000, 0, 0, false, -70000, 0.0}, // 32-bit
            {70, 0.0, 0, -300, 0, false, -300, 0.0},     // 16-bit
            {280, 0.0, 0, 0, -5, true, -5, 0.0},         // 8-bit, sign-extended into 64 bits
            {160, 0.0, 0, 0, 0, false, 1LL << 40, 0.0},  // 64-bit
            {10, 0.0, 0, 0, 0, false, 0, 3.0},           // three reals
            {20, 0.0, 0, 0, 0, false, 0, 0.0},           // not recognised
            {1000, 0.0, 0, 0, 0, false, 0, 0.0},         // text
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        KtResBuf rb;
        rb.setRestype(c.code);
        rb.setDouble(2.5);
        rb.setInt32(-70000);
        rb.setInt16(-300);
        // The flag and the 8-bit number share one value, so order matters: code 280 ends with -5
        // from the next call, and getBool reads that non-zero value as true.
        rb.setBool(true);
        rb.setInt8(-5);
        rb.setInt64(1LL << 40);
        rb.setPoint3d(KtGePoint3d(1.0, 2.0, 3.0));
        // Code 10 must still show z as 3.0 afterwards, so the 2D setter may not overwrite the
        // three reals.
        rb.setPoint2d(KtGePoint2d(7.0, 7.0));
        KtCmColor red;
        ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
        rb.setColor(red);
        EXPECT_EQ(rb.restype(), c.code);
        EXPECT_EQ(rb.getDouble(), c.real);
        EXPECT_EQ(rb.getInt32(), c.int32);
        EXPECT_EQ(rb.getInt16(), c.int16);
        EXPECT_EQ(rb.getInt8(), c.int8);
        EXPECT_EQ(rb.getBool(), c.boolean);
        EXPECT_EQ(rb.getInt64(), c.int64);
        EXPECT_EQ(rb.getPoint3d().z, c.z);
        EXPECT_EQ(rb.getVector3d().z, c.z);
        EXPECT_EQ(rb.getPoint2d().x, 0.0);
        EXPECT_EQ(rb.getColor().color(), 0xC0000000u); // no colour kept: ByLayer
    }

    KtResBuf flag;
    flag.setRestype(290);
    flag.setBool(false);
    EXPECT_FALSE(flag.getBool());
    flag.setVector3d(KtGeVector3d(1.0, 0.0, 0.0));
    EXPECT_EQ(flag.getInt8(), 0);
}

TEST(KtResBuf, TextAndHandle)
{
    KtResBuf *rb = KtResBuf::newRb(1005);
    EXPECT_TRUE(rb->getString().isEmpty());
    rb->setString(KtString(L"1F"));
    rb->setString(KtString(L"2A")); // the first text is released
    EXPECT_STREQ(rb->getString().kwszPtr(), L"2A");
    // The node already holds text, so the handle is dropped: getHandle stays null and "2A"
    // survives.
    rb->setHandle(KtDbHandle(0x1Fu));
    EXPECT_TRUE(rb->getHandle().isNull());
    EXPECT_STREQ(rb->getString().kwszPtr(), L"2A");
    rb->setString(KtString());
    EXPECT_TRUE(rb->getString().isEmpty());

    KtResBuf number;
    number.setRestype(70);
    number.setString(KtString(L"ignored"));
    EXPECT_TRUE(number.getString().isEmpty());
    EXPECT_EQ(number.getInt16(), 0);
    KtResBuf::relRb(rb);
}

TEST(KtResBuf, BinaryChunk)
{
    KtResBuf *rb = KtResBuf::newRb(310);
    char first[] = {1, 2, 3};
    char second[] = {4, 5};
    rb->setBChunk({3, first});
    rb->setBChunk({2, second}); // the first bytes are released

    // The array comes from new[] because getBChunk releases whatever out holds on entry.
    hqs_binary out{1, new char[1]};
    rb->getBChunk(out); // out's old array is released
    ASSERT_EQ(out.clen, 2);
    // A different address with equal bytes shows that the caller receives its own copy.
    EXPECT_NE(out.buf, second);
    EXPECT_EQ(std::memcmp(out.buf, second, 2), 0);

    KtResBuf text;
    text.setRestype(1);
    text.setBChunk({2, second});
    text.getBChunk(out);
    EXPECT_EQ(out.clen, 0);
    EXPECT_EQ(out.buf, nullptr);
    KtResBuf::relRb(rb);
}

TEST(KtResBuf, BinaryData)
{
    KtResBuf *rb = KtResBuf::newRb(1004);
    rb->setBinaryChunk({7, 8, 9});
    // The old byte shows that the getter replaces the contents and does not append.
    PvBinaryData out{1};
    rb->getBinaryChunk(out);
    EXPECT_EQ(out, (PvBinaryData{7, 8, 9}));

    rb->setBinaryChunk({}); // empty data leaves no bytes
    rb->getBinaryChunk(out);
    EXPECT_TRUE(out.empty());
    // 0x8000 is 32768, one more than 0x7FFF, so one byte is cut off.
    rb->setBinaryChunk(PvBinaryData(0x8000, 1)); // the count holds 0x7FFF bytes at most
    rb->getBinaryChunk(out);
    EXPECT_EQ(out.size(), 0x7FFFu);

    KtResBuf text;
    text.setRestype(1);
    text.setBinaryChunk({1, 2});
    out = {5};
    text.getBinaryChunk(out);
    EXPECT_TRUE(out.empty());
    KtResBuf::relRb(rb);
}

TEST(KtResBuf, ChainInsertAndRelease)
{
    KtResBuf *a = KtResBuf::newRb(1);
    KtResBuf *b = KtResBuf::newRb(2);
    a->setNext(b);
    KtResBuf *c = KtResBuf::newRb(3);
    c->setNext(KtResBuf::newRb(4));
    // Inserts the whole chain 3, 4 behind the first node and joins its tail to the old successor,
    // which gives 1, 3, 4, 2.
    EXPECT_EQ(a->insert(c), c);

    std::vector<int> codes;
    for (KtResBuf *rb = a; rb; rb = rb->next())
        codes.push_back(rb->restype());
    EXPECT_EQ(codes, (std::vector<int>{1, 3, 4, 2}));
    EXPECT_EQ(a->last(), b);
    EXPECT_EQ(KtResBuf::relRb(a), RS_NORMAL);
}

TEST(KtResBuf, ObjectIds)
{
    int anchor = 0;
    // The id is only stored and compared, so the address of a local variable is enough as a
    // distinct non-null value.
    const KtDbObjectId id(reinterpret_cast<KtDbStub *>(&anchor));

    KtResBuf owner;
    owner.setRestype(330);
    owner.setObjectId(id);
    EXPECT_EQ(owner.getObjectId(nullptr), id);
    EXPECT_EQ(owner.getEntName(), id);
    owner.setObjectId(KtDbObjectId::kNull);
    EXPECT_TRUE(owner.getObjectId(nullptr).isNull());

    // Other kinds keep no id; an unset name fails its check word.
    KtResBuf number;
    number.setRestype(70);
    number.setObjectId(id);
    EXPECT_TRUE(number.getObjectId(nullptr).isNull());
    EXPECT_TRUE(number.getEntName().isNull());
}
