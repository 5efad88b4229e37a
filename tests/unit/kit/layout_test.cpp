/*
 * Builds small control trees by hand, has a paint manager lay them out and compares the resulting
 * rectangles with worked-out numbers. Child() makes a leaf, Attach() gives the root its size and
 * hands it to the fixture's manager, and BoxOf() reads a position back. Several tests change the
 * tree after attaching it and read positions straight away, so they also require that a change
 * shows in GetPos() without an explicit layout call. The last test asks the same manager which
 * control lies under a point.
 */
#include <gtest/gtest.h>

#include "kit_test_support.h"

namespace {

// Holds edges, not sizes, and the right and bottom edges are exclusive: {10, 10, 190, 60} is 180
// wide and 50 high. Unlike RECT it can be compared with ==.
struct Box {
  LONG left, top, right, bottom;
  bool operator==(const Box&) const = default;
};

Box BoxOf(const CControlUI* c) {
  const RECT rc = c->GetPos();
  return Box{rc.left, rc.top, rc.right, rc.bottom};
}

// gtest finds this by argument-dependent lookup, so it must stay in Box's namespace; otherwise a
// failed check prints raw bytes.
void PrintTo(const Box& b, std::ostream* os) {
  *os << "{" << b.left << "," << b.top << "," << b.right << "," << b.bottom << "}";
}

// A fixed size of 0 leaves that dimension to the layout. Padding is left, top, right, bottom.
CControlUI* Child(int fixedWidth, int fixedHeight, RECT padding = {0, 0, 0, 0}) {
  auto* c = new CControlUI;
  c->SetFixedWidth(fixedWidth);
  c->SetFixedHeight(fixedHeight);
  c->SetPadding(padding);
  return c;
}

// A tree laid out by a paint manager without a window: the root gets the skin's size.
class LayoutTest : public testing::Test {
 protected:
  // Returns the root with its own type so that callers can go on using it. The size is set first,
  // as there is no window to take it from.
  template <class Root>
  Root* Attach(Root* root, int cx, int cy) {
    manager.SetInitSize(cx, cy);
    manager.AttachDialog(root);
    return root;
  }
  CPaintManagerUI manager;
};

TEST_F(LayoutTest, LinearLayoutsShareWhatFixedChildrenLeave) {
  // Same children along both axes: fixed 50, flexible with padding, flexible, fixed 20 with a
  // fixed cross size of 80; inset 10 all round, 5 between children.
  struct Case {
    bool vertical;
    // Vertical: 300 less 20 inset, 15 gaps, 70 fixed and 8 padding leaves 187, shared as 93 and
    // 94, so the last flexible child takes the odd pixel. Horizontal: the padding takes 6, which
    // leaves 189, shared as 94 and 95.
    std::vector<Box> expected;
  } cases[] = {
      {true, {{10, 10, 190, 60}, {12, 68, 186, 161}, {10, 171, 190, 265}, {10, 270, 90, 290}}},
      {false, {{10, 10, 60, 290}, {67, 12, 161, 285}, {170, 10, 265, 290}, {270, 10, 290, 90}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vertical ? "vertical" : "horizontal");
    CContainerUI* root = c.vertical ? static_cast<CContainerUI*>(new CVerticalLayoutUI)
                                    : static_cast<CContainerUI*>(new CHorizontalLayoutUI);
    root->SetInset(RECT{10, 10, 10, 10});
    root->SetChildPadding(5);
    if (c.vertical) {
      root->Add(Child(0, 50));
      root->Add(Child(0, 0, RECT{2, 3, 4, 5}));
      root->Add(Child(0, 0));
      root->Add(Child(80, 20));
    } else {
      root->Add(Child(50, 0));
      root->Add(Child(0, 0, RECT{2, 2, 4, 5}));
      root->Add(Child(0, 0));
      root->Add(Child(20, 80));
    }
    Attach(root, c.vertical ? 200 : 300, 300);
    for (int i = 0; i < root->GetCount(); ++i)
      EXPECT_EQ(BoxOf(root->GetItemAt(i)), c.expected[static_cast<size_t>(i)]) << "child " << i;
  }
}

TEST_F(LayoutTest, HiddenChildrenTakeNoSpaceAndComeBack) {
  auto* root = Attach(new CVerticalLayoutUI, 100, 100);
  CControlUI* top = Child(0, 30);
  CControlUI* middle = Child(0, 0);
  CControlUI* bottom = Child(0, 0);
  root->Add(top);
  root->Add(middle);
  root->Add(bottom);
  // The fixed 30 leaves 70, so each flexible child gets 35.
  EXPECT_EQ(BoxOf(middle), (Box{0, 30, 100, 65}));
  EXPECT_EQ(BoxOf(bottom), (Box{0, 65, 100, 100}));
  middle->SetVisible(false);
  EXPECT_EQ(BoxOf(bottom), (Box{0, 30, 100, 100}));
  top->SetFixedHeight(10);
  EXPECT_EQ(BoxOf(bottom), (Box{0, 10, 100, 100}));
  middle->SetVisible(true);
  // The top is now 10 high, so 90 is left and each gets 45.
  EXPECT_EQ(BoxOf(middle), (Box{0, 10, 100, 55}));
  EXPECT_EQ(BoxOf(bottom), (Box{0, 55, 100, 100}));
}

TEST_F(LayoutTest, FixedSizesBeyondTheSpaceLeaveFlexibleChildrenEmpty) {
  auto* root = Attach(new CHorizontalLayoutUI, 100, 40);
  root->Add(Child(70, 0));
  CControlUI* flexible = Child(0, 0);
  root->Add(flexible);
  root->Add(Child(60, 0));
  // 70 + 60 exceeds 100, so nothing is left to share: the flexible child has zero width, and the
  // last one keeps its 60 and runs past the root's edge.
  EXPECT_EQ(BoxOf(flexible), (Box{70, 0, 70, 40}));
  EXPECT_EQ(BoxOf(root->GetItemAt(2)), (Box{70, 0, 130, 40}));
}

TEST_F(LayoutTest, ContainerPlacesChildrenAtTheirPositionsOrOverTheInnerArea) {
  auto* root = Attach(new CContainerUI, 200, 300);
  root->SetInset(RECT{10, 10, 10, 10});
  CControlUI* placed = Child(0, 0);
  // Left, top, width, height, counted from the inner area: 10 + 20 and 10 + 30 give the corner 30,
  // 40.
  placed->SetFloatPos(20, 30, 50, 40);
  CControlUI* filling = Child(0, 0, RECT{1, 2, 3, 4});
  root->Add(placed);
  root->Add(filling);
  EXPECT_EQ(BoxOf(placed), (Box{30, 40, 80, 80}));
  // The inner area is 10 to 190 by 10 to 290, and the padding is taken off that.
  EXPECT_EQ(BoxOf(filling), (Box{11, 12, 187, 286}));
  root->SetPos(RECT{100, 100, 300, 400});
  EXPECT_EQ(BoxOf(placed), (Box{130, 140, 180, 180}));
}

// What the game window does with its top strip: SetPos on a container lays its children out
// again in the new rectangle.
TEST_F(LayoutTest, SetPosOnAContainerMovesItsChildren) {
  auto* root = Attach(new CVerticalLayoutUI, 300, 200);
  auto* strip = new CHorizontalLayoutUI;
  strip->SetFixedHeight(32);
  strip->Add(Child(0, 0));
  strip->Add(Child(30, 0));
  strip->Add(Child(30, 0));
  root->Add(strip);
  root->Add(Child(0, 0));
  EXPECT_EQ(BoxOf(strip->GetItemAt(2)), (Box{270, 0, 300, 32}));
  // Wider than the 300 of the root, and not cut back to it: 500 less the two fixed 30s gives the
  // flexible child 440.
  strip->SetPos(RECT{0, 0, 500, strip->GetHeight()});
  EXPECT_EQ(strip->GetHeight(), 32);
  EXPECT_EQ(BoxOf(strip->GetItemAt(0)), (Box{0, 0, 440, 32}));
  EXPECT_EQ(BoxOf(strip->GetItemAt(1)), (Box{440, 0, 470, 32}));
  EXPECT_EQ(BoxOf(strip->GetItemAt(2)), (Box{470, 0, 500, 32}));
}

TEST_F(LayoutTest, HitTestingFindsTheTopmostVisibleControl) {
  auto* root = Attach(new CContainerUI, 200, 200);
  auto* under = new CButtonUI;
  under->SetName(L"under");
  under->SetFloatPos(0, 0, 100, 100);
  auto* over = new CLabelUI;
  over->SetName(L"over");
  over->SetFloatPos(50, 50, 100, 100);
  // Order matters: the control added later lies on top where the two overlap, from 50 to 100.
  root->Add(under);
  root->Add(over);
  struct Case {
    POINT pt;
    const wchar_t* control;
    const wchar_t* button;
  } cases[] = {
      {{10, 10}, L"under", L"under"},
      {{60, 60}, L"over", L"under"},  // a label on top does not hide the button from the mouse
      {{120, 120}, L"over", nullptr},
      {{190, 10}, L"", nullptr},  // the root itself
  };
  for (const Case& c : cases) {
    CControlUI* hit = manager.FindControl(c.pt);
    ASSERT_NE(hit, nullptr);
    EXPECT_STREQ(hit->GetName().GetData(), c.control);
    CControlUI* button = manager.FindButton(c.pt);
    // A null button and a null expectation both become an empty string, so "no button here"
    // compares equal.
    EXPECT_EQ(button ? button->GetName() : CDuiString(), CDuiString(c.button));
  }
  over->SetVisible(false);
  EXPECT_STREQ(manager.FindControl(POINT{60, 60})->GetName().GetData(), L"under");
}

}  // namespace
