#pragma once
// Modal dialogs laid out from dialog templates, with data exchange and validation.
#include <QDialog>
#include <memory>

#include "framework/controls.h"
#include "framework/ids.h"
#include "framework/window.h"

class CDialog;

// One run of the data exchange: values to the fields, or from the fields with validation. A
// failed validation has shown its message and put the focus on the field; Fail ends the run.
class CDataExchange {
 public:
  CDataExchange(CDialog& dialog, bool saveAndValidate)
      : dialog_(dialog), saveAndValidate(saveAndValidate) {}
  CDialog& dialog() const { return dialog_; }
  // The edit the following validation belongs to.
  CEdit* PrepareEditCtrl(int id);
  [[noreturn]] void Fail();

 private:
  CDialog& dialog_;
  int lastEdit_ = -1;

 public:
  const bool saveAndValidate;
};

// Exchanges an integer with an edit field. Read back, the text must be an optionally signed
// decimal number with blanks and tabs around it allowed; otherwise message 61712 is shown.
void DDX_Text(CDataExchange* dx, int id, int& value);
// Requires the value just exchanged to lie in [minimum, maximum]; otherwise message 61714.
void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum);

// Points `control` at the dialog's control of that id (null when there is none or it is of
// another kind), so that the dialog can talk to it through a member.
template <class Control>
void DDX_Control(CDataExchange* dx, int id, Control*& control);

class CDialog : public CWnd {
 public:
  // `parent` null makes the main window the owner.
  explicit CDialog(unsigned templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Builds the dialog, runs OnInitDialog and the modal loop; IDOK or IDCANCEL.
  virtual int DoModal();
  void EndDialog(int result);
  bool UpdateData(bool saveAndValidate = true);
  CWnd* GetDlgItem(int id) const override { return controls_.Find(id); }
  const ControlSet& controls() const { return controls_; }
  QDialog* dialog() const { return static_cast<QDialog*>(GetSafeWidget()); }

  // Builds the window without running it, for tests that drive the dialog themselves; DoModal
  // then runs the already built dialog.
  bool CreateForTesting();
  // The dialog whose window this is, or null; lets tests reach a dialog that DoModal runs.
  static CDialog* FromWindow(const QWidget* window);

  // While a data exchange runs, the dialog's controls' notifications are dropped: the exchange
  // moves the focus and shows messages, and a handler run from inside it would exchange again.
  bool OnCmdMsg(unsigned id, int code, CCmdUI* ui, bool probe = false) override;

 protected:
  virtual void DoDataExchange(CDataExchange* dx);
  virtual bool OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  bool OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) override;

 private:
  class Window;
  bool Build();
  unsigned templateId_;
  CWnd* parent_;
  ControlSet controls_;
  int result_ = 0;
  bool built_ = false;
  bool exchanging_ = false;
};

template <class Control>
void DDX_Control(CDataExchange* dx, int id, Control*& control) {
  control = dynamic_cast<Control*>(dx->dialog().GetDlgItem(id));
}
