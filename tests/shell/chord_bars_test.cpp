// The chord list filled from the library, on a real combo box.
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "framework/controls.h"
#include "model/chord_library.h"
#include "shell/chord_bars.h"

namespace {

class ChordListTest : public ::testing::Test {
 protected:
  // The library of a [VOICE] section of the given entry lines.
  void LoadVoice(const char* entries) {
    ASSERT_TRUE(dir_.isValid());
    const QString path = dir_.filePath(QStringLiteral("TAVLO.INI"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[VOICE]\r\n");
    file.write(entries);
    file.close();
    LoadChordLibrary(library_, path.toStdString());
  }

  QTemporaryDir dir_;
  ChordLibrary library_{};
};

TEST_F(ChordListTest, OffersTheChordsInLibraryOrderWithTheirIndexAndSelectsTheFirst) {
  LoadVoice("M=1\r\n\x83\x7d\x83\x43\x83\x69\x81\x5b=1\r\ne=\r\n");  // a Japanese name
  CComboBox list;
  ASSERT_TRUE(FillChordList(library_, list));
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetLBText(1), "\x83\x7d\x83\x43\x83\x69\x81\x5b");
  EXPECT_EQ(list.GetLBText(2), "e");
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(list.GetItemData(i), i);
  EXPECT_EQ(list.GetCurSel(), 0);
}

TEST_F(ChordListTest, EntryBeginningWithEqualsEndsTheList) {
  LoadVoice("M=1\r\n=10005\r\nafter=1000500800B\r\n");
  CComboBox list;
  ASSERT_TRUE(FillChordList(library_, list));
  EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(ChordListTest, EmptyLibraryLeavesTheListEmpty) {
  CComboBox list;
  EXPECT_TRUE(FillChordList(library_, list));
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetCurSel(), CB_ERR);
}

TEST_F(ChordListTest, ReportsFailureWhenTheListRefusesAnItem) {
  LoadVoice("M=1\r\nm=1\r\n7=1\r\n");
  CComboBox list;
  list.SetCapacityForTesting(2);
  EXPECT_FALSE(FillChordList(library_, list));
  EXPECT_EQ(list.GetCount(), 2);
}

}  // namespace
