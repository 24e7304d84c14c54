// The instrument command of the application, from the menu to the redrawn windows and the
// instrument of the next start.
#include "material_dlg_fixture.h"

namespace testing_shell {
namespace {

// ---------------------------------------------------------------------------------------------
// The instrument command of the application

// The running program with the real application object, real views and image strips.
class InstrumentCommandTest : public ShellFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartRealProgram(kLibrary, kPresets, kAppIni, QSize(900, 700)));
    // Two windows on different chord types, both visible.
    minor_ = NewWindow();
    SelectChord(1);
    major_ = NewWindow();
    SelectChord(0);
    main_->RunUserCommand(ID_WINDOW_TILE_VERT);
    new EventHook(main_->statusBar.GetSafeWidget(), [this](QEvent* event) {
      sentinelPaints_ += event->type() == QEvent::Paint ? 1 : 0;
      return false;
    });
    FlushPaints();
    for (CTvlDoc* doc : {minor_, major_}) {
      CView* view = doc->views().front();
      auto* area = static_cast<QAbstractScrollArea*>(view->GetSafeWidget());
      paints_.push_back(0);
      new EventHook(area->viewport(), [this, n = paints_.size() - 1](QEvent* event) {
        paints_[n] += event->type() == QEvent::Paint ? 1 : 0;
        return false;
      });
    }
  }
  // Runs the command; `drive` acts on the dialog while DoModal runs it.
  void RunInstrumentCommand(const std::function<void(CMaterialDlg&, DialogView&)>& drive) {
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* dialog = dynamic_cast<CMaterialDlg*>(CDialog::FromWindow(modal));
      if (dialog == nullptr) {
        ADD_FAILURE() << "no instrument dialog";
        if (modal != nullptr)
          modal->close();
        return;
      }
      // As a window manager activates a new dialog.
      EXPECT_TRUE(ActivateWindow(dialog->dialog()));
      DialogView view(*dialog);
      drive(*dialog, view);
      if (dialog->dialog()->isVisible()) {
        ADD_FAILURE() << "the dialog stayed open";
        dialog->dialog()->reject();
      }
    });
    tvlApp_->OnMaterial();
    std::fill(paints_.begin(), paints_.end(), 0);
    FlushPaints();
  }

  // Waits until the main window has painted what is waiting to be painted: a window paints all
  // its waiting parts in one go, so once the status bar, asked last, has painted, so have the
  // chord windows that were to.
  void FlushPaints() {
    const int before = sentinelPaints_;
    main_->statusBar.GetSafeWidget()->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentinelPaints_ > before; }));
  }

  // Which windows painted after the command returned.
  std::vector<bool> Painted() const {
    std::vector<bool> painted;
    for (int count : paints_)
      painted.push_back(count > 0);
    return painted;
  }

  CTvlDoc* minor_ = nullptr;
  CTvlDoc* major_ = nullptr;
  std::vector<int> paints_;
  int sentinelPaints_ = 0;
};

TEST_F(InstrumentCommandTest, PresetConfirmedRedrawsEveryWindowAndIsLoadedAtTheNextStart) {
  RunInstrumentCommand([](CMaterialDlg&, DialogView& view) {
    view.ChoosePreset("BASS");
    view.PressOnFocus(Qt::Key_Return);
  });
  EXPECT_EQ(tvlApp_->data.material.name, "BASS");
  EXPECT_EQ(tvlApp_->data.material.stringCount, 4);
  // Each window keeps its chord type: on the fourth string, now E, the major third of C.
  EXPECT_EQ(minor_->chordIndex, 1);
  EXPECT_EQ(major_->chordIndex, 0);
  EXPECT_EQ(major_->fretMarks[0][3], 5);
  EXPECT_EQ(minor_->fretMarks[0][3], 0);
  EXPECT_EQ(minor_->fretMarks[11][3], 4);  // D#, the minor third of C
  EXPECT_EQ(Painted(), (std::vector<bool>{true, true}));
  EXPECT_EQ(chordList().GetCurSel(), 0);  // the bars follow the active window

  tvlApp_->data.ExchangeSettings(false);
  TvlAppData nextStart;
  nextStart.folder = tvlApp_->data.folder;
  nextStart.ExchangeSettings(true);
  ExpectInstrument(nextStart.material, tvlApp_->data.material);
}

// Counts and tunings set by hand and confirmed are the instrument of the next start too.
TEST_F(InstrumentCommandTest, HandSetInstrumentIsTheNextStartsToo) {
  RunInstrumentCommand([](CMaterialDlg&, DialogView& view) {
    view.Type(ids::kStringsField, "7");
    view.PressOnFocus(Qt::Key_Tab);
    view.Tuning(6).SetCurSel(2);  // string 7 to D
    view.Type(ids::kFretsField, "21");
    view.PressOnFocus(Qt::Key_Return);
  });
  EXPECT_EQ(tvlApp_->data.material.stringCount, 7);
  tvlApp_->data.ExchangeSettings(false);
  TvlAppData nextStart;
  nextStart.folder = tvlApp_->data.folder;
  nextStart.ExchangeSettings(true);
  ExpectInstrument(nextStart.material, tvlApp_->data.material);
  EXPECT_EQ(nextStart.material.fretCount, 21);
  EXPECT_EQ(nextStart.material.tuning[6], 2);
}

TEST_F(InstrumentCommandTest, UnchangedOkStillRecomputesAndRedraws) {
  for (CTvlDoc* doc : {minor_, major_})
    for (auto& row : doc->fretMarks)
      row.fill(-1);
  const MaterialRecord before = tvlApp_->data.material;
  RunInstrumentCommand([](CMaterialDlg&, DialogView& view) { view.PressOnFocus(Qt::Key_Return); });
  ExpectInstrument(tvlApp_->data.material, before);
  EXPECT_EQ(major_->fretMarks[0][0], 5);  // E string, the major third of C
  EXPECT_EQ(minor_->fretMarks[0][0], 0);
  EXPECT_EQ(Painted(), (std::vector<bool>{true, true}));
}

TEST_F(InstrumentCommandTest, CancelChangesAndRedrawsNothing) {
  const MaterialRecord before = tvlApp_->data.material;
  RunInstrumentCommand([](CMaterialDlg&, DialogView& view) {
    view.ChoosePreset("BASS");
    view.PressOnFocus(Qt::Key_Escape);
  });
  ExpectInstrument(tvlApp_->data.material, before);
  // The active window may repaint as it gets the focus back; the other one has no reason to.
  EXPECT_FALSE(Painted()[0]);
}

}  // namespace
}  // namespace testing_shell
