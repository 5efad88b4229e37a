// CefRefPtr and IMPLEMENT_REFCOUNTING: counts, self-deletion, one count for an object with
// several interfaces, and atomic counting under concurrent use.
#include <cef_base.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Virtual inheritance gives Counted a single CefBase, so references through First and Second share
// one count.
class First : public virtual CefBase {};
class Second : public virtual CefBase {};

class Counted : public First, public Second {
 public:
  explicit Counted(int* deleted) : deleted_(deleted) {}
  // Counts deletions rather than setting a flag, so a double delete would show as 2. The int is
  // not owned and must outlive the object.
  ~Counted() override { ++*deleted_; }

 private:
  int* deleted_;
  IMPLEMENT_REFCOUNTING(Counted);
};

TEST(RefCount, ObjectLivesWhileAnyReferenceDoes) {
  int deleted = 0;
  Counted* raw = new Counted(&deleted);
  {
    CefRefPtr<Counted> one(raw);
    EXPECT_TRUE(one->HasOneRef());
    CefRefPtr<First> asFirst = one;
    CefRefPtr<Second> asSecond(one);
    // Three references are held now: one, asFirst and asSecond.
    EXPECT_FALSE(raw->HasOneRef());
    one = nullptr;
    asFirst = nullptr;
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(asSecond->HasOneRef());
    // The move hands over the last reference, leaving asSecond empty; the object dies when moved
    // leaves the block.
    CefRefPtr<Second> moved = std::move(asSecond);
    EXPECT_FALSE(asSecond);
    EXPECT_TRUE(moved);
  }
  EXPECT_EQ(deleted, 1);
}

TEST(RefCount, ReleaseSaysWhenItDeleted) {
  int deleted = 0;
  Counted* raw = new Counted(&deleted);
  raw->AddRef();
  raw->AddRef();
  // The count goes from 2 to 1 here, then to 0 in the next call, which deletes the object; raw
  // must not be used after that.
  EXPECT_FALSE(raw->Release());
  EXPECT_TRUE(raw->Release());
  EXPECT_EQ(deleted, 1);
}

TEST(RefCount, AssigningTheSameObjectKeepsIt) {
  int deleted = 0;
  CefRefPtr<Counted> p = new Counted(&deleted);
  // Releasing the old pointer before adding the new reference would drop the count from 1 to 0 and
  // delete the object being assigned.
  p = p.get();
  CefRefPtr<Counted>& same = p;  // self-assignment through an alias, as real code meets it
  p = same;
  EXPECT_EQ(deleted, 0);
  EXPECT_TRUE(p->HasOneRef());
}

TEST(RefCount, CountsStayExactUnderConcurrentCopies) {
  int deleted = 0;
  CefRefPtr<Counted> shared = new Counted(&deleted);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&shared] {
      for (int i = 0; i < 20000; ++i) {
        // Each pass adds and drops one reference, 160000 pairs over 8 threads; a lost update would
        // leave the final count off 1 or delete the object early.
        CefRefPtr<Counted> copy = shared;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(shared->HasOneRef());
  shared = nullptr;
  EXPECT_EQ(deleted, 1);
}

}  // namespace
