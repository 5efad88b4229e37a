/*
 * Loads skin XML through CDialogBuilder into a CPaintManagerUI and checks both the control tree
 * and the messages that come out. Create returns the root of the tree, or null with the reason in
 * the builder's GetError and in the process-wide GetLastSkinError; problems that do not stop a
 * load are collected as warnings in the manager. A root that was built is handed to AttachDialog
 * before controls are looked up by name. Elements the kit does not know are offered to an optional
 * callback. The resource path is also process-wide, so a test that changes it has to put it back.
 */
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include "kit_test_support.h"

namespace {

using kit_test::Narrow;
using kit_test::SkinDir;

// Joins the two without adding a separator, so SkinDir has to end in a slash.
CDuiString Fixture(const wchar_t* name) { return SkinDir() + name; }

TEST(SkinLoading, GoodSkinGivesWindowAttributesFontsAndControls) {
  CPaintManagerUI manager;
  CDialogBuilder builder;
  CControlUI* root = builder.Create(Fixture(L"good.xml"), nullptr, &manager);
  ASSERT_NE(root, nullptr) << Narrow(builder.GetError());
  // From here on the tests leave the tree to the manager and never delete root themselves.
  manager.AttachDialog(root);
  EXPECT_TRUE(builder.GetError().IsEmpty());
  EXPECT_TRUE(CPaintManagerUI::GetLastSkinError().IsEmpty());
  EXPECT_TRUE(manager.GetSkinWarnings().empty());

  EXPECT_EQ(manager.GetInitSize().cx, 400);
  EXPECT_EQ(manager.GetInitSize().cy, 300);
  EXPECT_EQ(manager.GetCaptionHeight(), 30);
  EXPECT_EQ(manager.GetSizeBox(), 4);
  EXPECT_EQ(manager.GetMinInfo().cx, 200);
  EXPECT_EQ(manager.GetMinInfo().cy, 150);
  EXPECT_EQ(manager.GetBkColor(), 0xFF102030u);
  ASSERT_TRUE(manager.HasFont(1));
  EXPECT_EQ(manager.GetFontInfo(1).iSize, 16);
  EXPECT_TRUE(manager.GetFontInfo(1).bBold);
  EXPECT_STREQ(manager.GetFontInfo(1).sFontName.GetData(), L"WenQuanYi Micro Hei");
  EXPECT_EQ(manager.GetFontInfo(7).iSize, 12);  // undefined ids fall back to font 0

  EXPECT_STREQ(root->GetClass(), L"VerticalLayoutUI");
  struct Expect {
    const wchar_t* name;
    const wchar_t* cls;
  } controls[] = {{L"titlebar", L"HorizontalLayoutUI"}, {L"title", L"LabelUI"},
                  {L"closebtn", L"ButtonUI"},           {L"body", L"ContainerUI"},
                  {L"picture", L"ControlUI"},           {L"status", L"LabelUI"}};
  // GetClass gives the class name with its "UI" suffix, while GetInterface below is asked for the
  // short name, "Label" or "Button".
  for (const Expect& e : controls) {
    CControlUI* c = manager.FindControl(e.name);
    ASSERT_NE(c, nullptr) << Narrow(e.name);
    EXPECT_STREQ(c->GetClass(), e.cls);
    EXPECT_EQ(c->GetManager(), &manager);
  }
  EXPECT_EQ(manager.FindControl(L"nosuchcontrol"), nullptr);
  EXPECT_STREQ(manager.FindControl(L"title")->GetText().GetData(), L"微端 Kit");
  EXPECT_EQ(manager.FindControl(L"titlebar")->GetFixedHeight(), 30);
  EXPECT_FALSE(manager.FindControl(L"restorebtn")->IsVisible());
  EXPECT_FALSE(manager.FindControl(L"offbtn")->IsEnabled());
  EXPECT_STREQ(manager.FindControl(L"minbtn")->GetToolTip().GetData(), L"Minimise");
  EXPECT_EQ(manager.FindControl(L"okbtn")->GetBorderRound(), 6);
  // GetInterface answers null when the control is not of the requested kind, as the picture shows
  // for "Button" below, so the result is checked before use.
  auto* status = static_cast<CLabelUI*>(manager.FindControl(L"status")->GetInterface(L"Label"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->GetTextAlign(), TextAlign::kRight);
  EXPECT_EQ(status->GetTextVAlign(), TextVAlign::kBottom);
  EXPECT_EQ(manager.FindControl(L"picture")->GetInterface(L"Button"), nullptr);
}

// Each broken skin names the file, the line of the fault and what is wrong, and gives no tree.
TEST(SkinLoading, BrokenSkinsAreReportedWithFileLineAndReason) {
  struct Case {
    const wchar_t* file;
    int line;  // 0: the file itself is the problem
    std::vector<std::string> mentions;
  } cases[] = {
      {L"malformed.xml", 5, {"malformed XML", "mismatch"}},
      {L"unknown_attribute.xml", 5, {"Button 'okbtn'", "unknown attribute 'colour'"}},
      {L"bad_value.xml", 2, {"Window", "'abc'", "'size'", "w,h"}},
      {L"bad_colour.xml", 6, {"Label 'status'", "'red'", "'textcolor'"}},
      {L"unknown_element.xml", 4, {"unknown element 'Slider'"}},
      {L"pos_in_layout.xml", 4, {"'pos'", "HorizontalLayout"}},
      {L"undefined_font.xml", 5, {"font 2 is not defined"}},
      {L"two_containers.xml", 4, {"second top-level element 'HorizontalLayout'"}},
      {L"wrong_root.xml", 2, {"'Dialog'", "'Window'"}},
      {L"no_such_skin.xml", 0, {"cannot open the skin file"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.file));
    CPaintManagerUI manager;
    CDialogBuilder builder;
    CControlUI* root = builder.Create(Fixture(c.file), nullptr, &manager);
    EXPECT_EQ(root, nullptr);
    // Normally a delete of null, which does nothing. EXPECT_EQ lets the test go on after a
    // failure, and then this frees the tree that should not have been built.
    delete root;
    const std::string error = Narrow(builder.GetError());
    // Appended piece by piece: GCC 12 at -O3 takes `":" + std::string` for an overlapping copy.
    std::string where = Narrow(Fixture(c.file));
    // Builds the expected start of the message. For malformed.xml it is the full path followed by
    // ":5: "; for no_such_skin.xml, whose line is 0, the number is left out and only ": " follows
    // the path.
    if (c.line > 0) {
      where += ':';
      where += std::to_string(c.line);
    }
    where += ": ";
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test:
    // 0 if the error starts with the location, npos otherwise.
    EXPECT_EQ(error.rfind(where, 0), 0u) << error;
    for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
    EXPECT_EQ(Narrow(CPaintManagerUI::GetLastSkinError()), error);
  }
}

TEST(SkinLoading, MissingImageIsReportedOnceAndTheSkinStillLoads) {
  CPaintManagerUI manager;
  CDialogBuilder builder;
  // The capture is closed again before the first ASSERT, since an early return in between would
  // leave stderr redirected for the tests that follow.
  testing::internal::CaptureStderr();
  CControlUI* root = builder.Create(Fixture(L"missing_image.xml"), nullptr, &manager);
  const std::string printed = testing::internal::GetCapturedStderr();
  ASSERT_NE(root, nullptr) << Narrow(builder.GetError());
  manager.AttachDialog(root);
  const std::string expected =
      Narrow(Fixture(L"missing_image.xml")) + ":5: image 'nowhere.png' not found";
  // An ASSERT, because the next check reads element 0.
  ASSERT_EQ(manager.GetSkinWarnings().size(), 1u);  // square.png is there
  EXPECT_EQ(Narrow(manager.GetSkinWarnings()[0]), expected);
  EXPECT_EQ(printed, expected + "\n");
  // The last error is static, and BrokenSkinsAreReportedWithFileLineAndReason leaves one behind
  // when it runs earlier in the same process. A load that succeeds must therefore clear it, and a
  // mere warning must not set it.
  EXPECT_TRUE(CPaintManagerUI::GetLastSkinError().IsEmpty());
}

// Made at run time: a file too deep to build recursively, and a number beyond any screen.
TEST(SkinLoading, HostileSkinsFailWithAReason) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* name;
    QByteArray xml;
    int line;
    std::string mention;
  } cases[] = {
      {"deep.xml",
       "<Window size=\"10,10\">\n" + QByteArray("<VerticalLayout>\n").repeated(300) +
           QByteArray("</VerticalLayout>\n").repeated(300) + "</Window>\n",
       202, "nested more than 200 deep"},
      {"huge.xml",
       "<Window size=\"10,10\">\n<HorizontalLayout>\n<Control width=\"5000000\"/>\n"
       "</HorizontalLayout>\n</Window>\n",
       3, "bad value '5000000' for attribute 'width'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile file(dir.filePath(c.name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.xml);
    // Closing flushes the buffered data, so that the builder, which opens the file by its path,
    // sees all of it.
    file.close();
    CPaintManagerUI manager;
    CDialogBuilder builder;
    const CDuiString path = file.fileName().toStdWString();
    EXPECT_EQ(builder.Create(path, nullptr, &manager), nullptr);
    const std::string error = Narrow(builder.GetError());
    EXPECT_EQ(error.rfind(Narrow(path) + ":" + std::to_string(c.line) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.mention), std::string::npos) << error;
  }
}

TEST(SkinLoading, InstanceAndResourcePathsEndInASlash) {
  EXPECT_EQ(Narrow(CPaintManagerUI::GetInstancePath()),
            QCoreApplication::applicationDirPath().toStdString() + "/");
  // Kept because the path is shared by the whole process: it is restored at the end so that later
  // tests still find their skins. The checks in between are EXPECTs, which do not return early and
  // skip the restore.
  const CDuiString saved = CPaintManagerUI::GetResourcePath();
  struct Case {
    const wchar_t* given;
    const wchar_t* kept;
  } cases[] = {{L"/opt/orvenhal/skin", L"/opt/orvenhal/skin/"},
               {L"/opt/orvenhal/skin/", L"/opt/orvenhal/skin/"},
               {L"", L""}};
  // A missing slash is added, an existing one is not doubled, and an empty path stays empty rather
  // than turning into "/", the root of the file system.
  for (const Case& c : cases) {
    CPaintManagerUI::SetResourcePath(c.given);
    EXPECT_STREQ(CPaintManagerUI::GetResourcePath().GetData(), c.kept);
  }
  CPaintManagerUI::SetResourcePath(saved);
}

// Element names the kit does not know go to the window's CreateControl.
class SliderUI : public CControlUI {
 public:
  LPCTSTR GetClass() const override { return L"SliderUI"; }
};

// Stands in for a window's CreateControl. It records each name it is asked for, and the knows flag
// decides whether it supplies the control or declines, so both outcomes run against the same skin.
class SliderFactory : public IDialogBuilderCallback {
 public:
  explicit SliderFactory(bool knows) : m_knows(knows) {}
  CControlUI* CreateControl(LPCTSTR pstrClass) override {
    asked.push_back(pstrClass);
    // The name is wrapped in a CDuiString to compare characters; comparing the two raw pointers
    // would compare addresses. Null tells the builder that the element is unknown here too.
    return m_knows && CDuiString(pstrClass) == L"Slider" ? new SliderUI : nullptr;
  }
  std::vector<std::wstring> asked;

 private:
  bool m_knows;
};

TEST(SkinLoading, UnknownElementsAreOfferedToTheCallback) {
  for (bool knows : {true, false}) {
    CPaintManagerUI manager;
    CDialogBuilder builder;
    SliderFactory factory(knows);
    CControlUI* root = builder.Create(Fixture(L"unknown_element.xml"), &factory, &manager);
    // Exactly one entry: the kit builds the elements it knows without asking, and asks once for
    // the one it does not.
    EXPECT_EQ(factory.asked, std::vector<std::wstring>{L"Slider"});
    EXPECT_EQ(root != nullptr, knows) << Narrow(builder.GetError());
    // Declined by the callback, the skin fails to load as it does without one, and there is no
    // tree to look into.
    if (!root) continue;
    manager.AttachDialog(root);
    ASSERT_NE(manager.FindControl(L"volume"), nullptr);
    EXPECT_STREQ(manager.FindControl(L"volume")->GetClass(), L"SliderUI");
  }
}

// The program's own skins must load with this kit and carry the controls the code looks up.
TEST(SkinLoading, TheProgramsSkinsLoad) {
  struct Skin {
    const wchar_t* file;
    std::vector<const wchar_t*> controls;
  } skins[] = {
      {L"FormLogin.xml", {L"officialbtn", L"rechargebtn", L"forumbtn", L"servicebtn", L"closebtn"}},
      {L"FormLoginBrowser.xml", {}},
      {L"FormGame.xml",
       {L"topBg", L"minbtn", L"maxbtn", L"restorebtn", L"closebtn", L"officialbtn", L"rechargebtn",
        L"forumbtn", L"servicebtn", L"bosskeybtn", L"fullscreenbtn"}},
      {L"FormFullScreen.xml", {L"FullScreen", L"fullscreenbtn"}},
  };
  int found = 0;
  for (const Skin& skin : skins) {
    // The empty wide literal in front turns the adjacent KIT_REAL_SKINS literal into a wide one.
    // The file name is appended directly, so the macro has to end in a slash.
    const CDuiString path = CDuiString(L"" KIT_REAL_SKINS) + skin.file;
    // Absent skins are passed over, so a partial set is still tested. Only when none of the four
    // is present does the test report itself as skipped instead of passing without having checked
    // anything.
    if (!QFile::exists(QString::fromStdWString(path.ToStdWString()))) continue;
    ++found;
    SCOPED_TRACE(Narrow(skin.file));
    CPaintManagerUI manager;
    CDialogBuilder builder;
    CControlUI* root = builder.Create(path, nullptr, &manager);
    ASSERT_NE(root, nullptr) << Narrow(builder.GetError());
    manager.AttachDialog(root);
    // The streamed part is evaluated only when the check fails, so element 0 is read only if there
    // is a warning.
    EXPECT_TRUE(manager.GetSkinWarnings().empty()) << Narrow(manager.GetSkinWarnings()[0]);
    EXPECT_GT(manager.GetInitSize().cx, 0);
    for (const wchar_t* name : skin.controls)
      EXPECT_NE(manager.FindControl(name), nullptr) << Narrow(name);
  }
  if (found == 0) GTEST_SKIP() << "skin/ holds none of the program's skins yet";
}

}  // namespace
