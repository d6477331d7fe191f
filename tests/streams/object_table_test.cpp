/*
 * Checks the table through which a stream's records refer back to earlier objects. An object is
 * entered under a positive id and looked up under the negated id together with the type expected.
 * The tests read no bytes, so an empty stream is enough; they watch the returned pointers, the
 * reference count of node_ and the stream's error state to see what the table holds and when it
 * refuses.
 */
#include "streams/object_table.h"

#include <gtest/gtest.h>

#include "support/test_streams.h"

namespace vrt::test {
namespace {

struct Node : CSharedObject {
  RefPtr<CSharedObject> Clone() const override { return Self(); }
};

struct Other : CSharedObject {
  RefPtr<CSharedObject> Clone() const override { return Self(); }
};

class Objects : public testing::Test {
 protected:
  bool Nest(int depth) {
    return depth == 0 || stream_.ReadNested([&] { return Nest(depth - 1); });
  }

  // Reads objects 1 to `count`, each of which refers `references` times to the one before it.
  template <typename Lookup>
  void Chain(int count, int references, Lookup lookup) {
    for (int id = 1; id <= count && !stream_.HasError(); ++id) {
      EXPECT_TRUE(stream_.ReadNested([&] {
        stream_.SetObject(id, MakeRef<Node>().get());
        // Object 3 looks up -2, the object before it, while object 1 looks up 0, which finds
        // nothing.
        for (int i = 0; i < references; ++i) (stream_.*lookup)(1 - id);
        return true;
      }));
    }
  }

  PositionalStream stream_{{}};
  RefPtr<Node> node_ = MakeRef<Node>();
};

TEST_F(Objects, AreFoundOnlyByTheirNegatedIdAndKind) {
  EXPECT_EQ(stream_.AddObject(MakeRef<Other>().get()), 2);
  EXPECT_EQ(stream_.SetObject(5, node_.get()), 5);
  EXPECT_EQ(stream_.GetObject<Node>(-5), node_.get());
  EXPECT_EQ(stream_.GetObject<Other>(-5), nullptr);
  // Id 5 is in use but given without its minus sign, ids 1 and 6 are unused, and INT32_MIN has no
  // negation in 32 bits.
  for (const int32_t reference : {5, 0, -1, -6, INT32_MIN}) EXPECT_EQ(stream_.GetObject<Node>(reference), nullptr);
  EXPECT_EQ(stream_.AddObject(node_.get()), -5);

  EXPECT_EQ(stream_.SetObject(INT32_MAX, node_.get()), INT32_MAX);
  EXPECT_EQ(stream_.GetObject<Node>(-INT32_MAX), node_.get());
  // One reference is node_ itself, the others belong to the ids 5 and INT32_MAX.
  EXPECT_EQ(node_->ref_count(), 3u);
  stream_.ResetObjectTable();
  EXPECT_EQ(node_->ref_count(), 1u);
  EXPECT_EQ(stream_.AddObject(node_.get()), 1);
}

TEST_F(Objects, CannotContainThemselvesAndVanishWhenTheyFail) {
  // The inner body succeeds, which makes the outer one return false, so object 1 leaves the table
  // and object 2 stays. Until then object 1 is unfinished, and only the linked lookup may return
  // it.
  EXPECT_FALSE(stream_.ReadNested([&] {
    stream_.SetObject(1, node_.get());
    return !stream_.ReadNested([&] {
      stream_.SetObject(2, MakeRef<Other>().get());
      EXPECT_EQ(stream_.GetObject<Node>(-1), nullptr);
      EXPECT_EQ(stream_.GetLinkedObject<Node>(-1), node_.get());
      return true;
    });
  }));
  EXPECT_EQ(node_->ref_count(), 1u);
  EXPECT_NE(stream_.GetObject<Other>(-2), nullptr) << "a finished part outlives its failed container";
  EXPECT_FALSE(stream_.HasError());
}

TEST_F(Objects, NestUpToTheLimit) {
  EXPECT_TRUE(Nest(kMaxNestingDepth));
  EXPECT_FALSE(stream_.HasError());
  EXPECT_FALSE(Nest(kMaxNestingDepth + 1));
  EXPECT_TRUE(stream_.HasError());
}

TEST_F(Objects, CountDepthBuiltThroughBackReferences) {
  // These bodies run one after another, yet object n counts as n levels deep because it contains
  // object n - 1. Reaching the last one from inside one more body is a level too many.
  Chain(kMaxNestingDepth, 1, &CRecordStream::GetObject<Node>);
  EXPECT_FALSE(stream_.HasError());
  EXPECT_FALSE(stream_.ReadNested([&] { return stream_.GetLinkedObject<Node>(-kMaxNestingDepth) != nullptr; }));
  EXPECT_TRUE(stream_.HasError());
}

TEST_F(Objects, CannotMultiplyWithoutBound) {
  // Written out in full, object n would hold 2^n - 1 objects: 4095 for 12, but about 10^12 for 40.
  // Links do not add up this way, so 40 of them pass.
  Chain(40, 2, &CRecordStream::GetLinkedObject<Node>);
  Chain(12, 2, &CRecordStream::GetObject<Node>);
  EXPECT_FALSE(stream_.HasError());
  Chain(40, 2, &CRecordStream::GetObject<Node>);
  EXPECT_TRUE(stream_.HasError());
}

}  // namespace
}  // namespace vrt::test
