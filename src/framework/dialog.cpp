#include "framework/dialog.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>
#include <utility>

#include "base/codepage.h"
#include "base/resources.h"
#include "framework/app.h"
#include "framework/frame.h"

// The dialog's window: Enter presses the focused push button or else runs OK, Esc and the close
// box Cancel, and all go through the dialog's handlers rather than closing it behind their back.
class CDialog::Window : public QDialog {
 public:
  Window(CDialog& owner, QWidget* parent) : QDialog(parent), owner_(owner) {}
  void accept() override { owner_.OnCmdMsg(IDOK, kCommand, nullptr); }
  void reject() override { owner_.OnCmdMsg(IDCANCEL, kCommand, nullptr); }
  void Finish(int result) { QDialog::done(result); }
  CDialog& owner() const { return owner_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // A push button with the focus stands in for the default button.
      if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
        button->click();
      else
        accept();
      return;
    }
    QDialog::keyPressEvent(event);
  }

 private:
  CDialog& owner_;
};

namespace {

// Thrown by a failed validation, caught by the UpdateData that ran the exchange.
struct ExchangeFailed {};

}  // namespace

CEdit* CDataExchange::PrepareEditCtrl(int id) {
  lastEdit_ = id;
  return dynamic_cast<CEdit*>(dialog_.GetDlgItem(id));
}

void CDataExchange::Fail() {
  if (auto* edit = dynamic_cast<CEdit*>(dialog_.GetDlgItem(lastEdit_))) {
    edit->SetFocus();
    edit->SetSel(0, -1);
    // An exchange run while the focus is leaving the field ends before the field has finished
    // losing it, which drops the selection: select again once that is done, whether or not the
    // dialog has been activated again yet after a message.
    QWidget* widget = edit->GetSafeWidget();
    QTimer::singleShot(0, widget, [edit, widget] {
      if (widget->window()->focusWidget() == widget)
        edit->SetSel(0, -1);
    });
  }
  throw ExchangeFailed{};
}

namespace {

// An optionally signed decimal number with blanks and tabs around it; nothing for other text or
// a number out of the integer range.
std::optional<int> ParseInteger(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("^[ \\t]*([+-]?[0-9]+)[ \\t]*$"));
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch())
    return std::nullopt;
  bool ok = false;
  const int value = match.captured(1).toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

void DDX_Text(CDataExchange* dx, int id, int& value) {
  CEdit* edit = dx->PrepareEditCtrl(id);
  if (edit == nullptr)
    return;
  if (!dx->saveAndValidate) {
    edit->SetUnicodeText(QString::number(value));
    return;
  }
  const std::optional<int> parsed = ParseInteger(edit->GetUnicodeText());
  if (!parsed) {
    AfxMessageBox(AFX_IDP_PARSE_INT, MB_OK);
    dx->Fail();
  }
  value = *parsed;
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum) {
  if (!dx->saveAndValidate || (value >= minimum && value <= maximum))
    return;
  const QString format = LoadResourceString(AFX_IDP_PARSE_INT_RANGE).value_or(QString());
  AfxMessageBox(format.arg(minimum).arg(maximum), MB_ICONEXCLAMATION);
  dx->Fail();
}

CDialog::CDialog(unsigned templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}

CDialog::~CDialog() {
  CWnd::DestroyWindow();
}

bool CDialog::Build() {
  if (built_)
    return true;
  const DialogTemplate* dialog = FindDialogTemplate(templateId_);
  if (dialog == nullptr)
    return false;
  CWnd* owner = parent_ != nullptr ? parent_ : AfxGetMainWnd();
  auto* window = new Window(*this, owner != nullptr ? owner->GetSafeWidget() : nullptr);
  window->setWindowTitle(codepage::FromUtf8(dialog->ShownCaption()));
  // A title bar with the system menu and the close box; the size is fixed.
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  controls_.Build(*dialog, window, this);
  window->setFixedSize(controls_.units()->ToPixels(dialog->ShownSize()));
  AttachWidget(window, true);
  built_ = true;
  // Focus starts on the first control of the tab order unless OnInitDialog moves it.
  if (!OnInitDialog())
    return true;
  for (CWnd* control : controls_.ordered()) {
    QWidget* widget = control->GetSafeWidget();
    if (widget->focusPolicy() != Qt::NoFocus && widget->isEnabled()) {
      widget->setFocus(Qt::TabFocusReason);
      break;
    }
  }
  return true;
}

bool CDialog::CreateForTesting() {
  return Build();
}

int CDialog::DoModal() {
  if (!Build())
    return -1;
  dialog()->exec();
  return result_;
}

void CDialog::EndDialog(int result) {
  result_ = result;
  if (auto* window = static_cast<Window*>(dialog()))
    window->Finish(result);
}

bool CDialog::UpdateData(bool saveAndValidate) {
  CDataExchange dx(*this, saveAndValidate);
  struct Lockout {
    bool& flag;
    const bool before = std::exchange(flag, true);
    ~Lockout() { flag = before; }
  } lockout{exchanging_};
  try {
    DoDataExchange(&dx);
  } catch (const ExchangeFailed&) {
    return false;
  }
  return true;
}

bool CDialog::OnCmdMsg(unsigned id, int code, CCmdUI* ui, bool probe) {
  if (exchanging_ && code != kUpdateCommandUi)
    return true;
  return CWnd::OnCmdMsg(id, code, ui, probe);
}

CDialog* CDialog::FromWindow(const QWidget* window) {
  const auto* own = dynamic_cast<const Window*>(window);
  return own != nullptr ? &own->owner() : nullptr;
}

void CDialog::DoDataExchange(CDataExchange*) {}

bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::OnOK() {
  if (!UpdateData(true))
    return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

bool CDialog::OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) {
  static constexpr CommandEntry<CDialog> kMap[] = {
      OnCommand(IDOK, &CDialog::OnOK),
      OnCommand(IDCANCEL, &CDialog::OnCancel),
  };
  return Dispatch<CDialog>(*this, kMap, id, code, ui, probe) ||
         CWnd::OnCommandMap(id, code, ui, probe);
}
