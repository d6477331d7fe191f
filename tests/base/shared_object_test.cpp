#include "base/shared_object.h"

#include <gtest/gtest.h>

#include <memory>

namespace vrt {
namespace {

struct Node : CSharedObject {
  RefPtr<CSharedObject> Clone() const override { return indivisible ? Self() : MakeRef<Node>(*this); }

  bool indivisible = false;
  RefPtr<Node> child;
  std::shared_ptr<int> life = std::make_shared<int>();
};

TEST(RefPtr, MakeUniqueCopiesOnlyWhatIsSharedAndDivisible) {
  RefPtr<Node> first = MakeRef<Node>();
  Node* const node = first.get();
  EXPECT_EQ(first.MakeUnique(), node);

  RefPtr<Node> second = first;
  node->indivisible = true;
  EXPECT_EQ(second.MakeUnique(), node);
  EXPECT_EQ(node->ref_count(), 2u);

  node->indivisible = false;
  EXPECT_NE(second.MakeUnique(), node);
  EXPECT_EQ(node->ref_count(), 1u);
  EXPECT_EQ(second->ref_count(), 1u);
}

TEST(RefPtr, AnObjectCanBeReplacedByOneThatOnlyItKeepsAlive) {
  RefPtr<Node> holder = MakeRef<Node>();
  holder->child = MakeRef<Node>();
  const std::weak_ptr<int> parent = holder->life, child = holder->child->life;
  holder.Assign(holder->child.get());
  EXPECT_TRUE(parent.expired());
  EXPECT_FALSE(child.expired());
  holder.Release();
  EXPECT_TRUE(child.expired());
}

}  // namespace
}  // namespace vrt
