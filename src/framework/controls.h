#pragma once
// The controls that dialogs and dialog bars are made of, each a CWnd over a Qt widget. Text
// crosses here: the controls take and give code page 932 bytes, as the model holds them.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/resources.h"
#include "framework/ids.h"
#include "framework/window.h"

// A drop-down list without edit field. Selecting from code sends no notification; a selection the
// user makes sends CBN_SELCHANGE (when the selection changed) and then CBN_SELENDOK.
class CComboBox : public CWnd {
 public:
  CComboBox();  // a standalone list with a window of its own
  explicit CComboBox(QComboBox* widget);
  QComboBox* widget() const { return static_cast<QComboBox*>(GetSafeWidget()); }

  int AddString(std::string_view cp932Text);
  int SetItemData(int index, std::intptr_t data);
  std::intptr_t GetItemData(int index) const;  // CB_ERR for an index outside the list
  int GetCurSel() const;                       // CB_ERR without selection
  int SetCurSel(int index);                    // CB_ERR (and no selection) outside the list
  int GetCount() const;
  std::string GetLBText(int index) const;
  // Selects the first item, after `startAfter` and wrapping round, whose text begins with
  // `prefix` without regard to case; returns its index, or CB_ERR leaving the selection alone.
  int SelectString(int startAfter, std::string_view cp932Prefix);
  void ResetContent();

  // Refuses further items once the list holds this many; a stand-in for a list that runs out of
  // memory, so that the refusal path can be tested.
  void SetCapacityForTesting(int capacity) { capacity_ = capacity; }

 private:
  void Connect();
  int capacity_ = -1;
  int lastSelection_ = CB_ERR;
};

// A single-line or multi-line edit. Setting the text from code is no edit and sends no
// notification; every change the user makes sends EN_CHANGE, and losing the focus EN_KILLFOCUS.
class CEdit : public CWnd {
 public:
  CEdit(bool multiLine, QWidget* parent);
  ~CEdit() override;
  bool IsMultiLine() const { return plain_ != nullptr; }
  QPlainTextEdit* plainWidget() const { return plain_; }
  QLineEdit* lineWidget() const { return line_; }

  void SetText(std::string_view cp932Text);
  std::string GetText() const;  // code page 932, characters it cannot hold as "?"
  QString GetUnicodeText() const;
  void SetUnicodeText(const QString& text);
  void SetSel(int start, int end);  // select characters start..end; end -1 for the end
  // As SetUnicodeText, but a long text reaches a multi-line field a part at a time over the
  // next turns of the event loop, so that showing it never holds the program up. Until all of
  // it is there IsFilling() is true; setting the text again ends the filling.
  // A paragraph too long for Qt to lay out whole in good time is cut into paragraphs where the
  // field wraps it; InsertedLineBreaks() counts those breaks, which the field's text now holds.
  void SetUnicodeTextInSteps(const QString& text);
  bool IsFilling() const { return filling_; }
  int InsertedLineBreaks() const { return insertedBreaks_; }

  // The lines as the field displays them (a wrapped paragraph gives several), EM_GETLINECOUNT
  // and EM_GETLINE: line `index` in code page 932, cut to `capacity` characters.
  int GetLineCount() const;
  std::string GetLine(int index, int capacity) const;
  QString GetUnicodeLine(int index) const;
  // Every displayed line, each cut to `capacity` characters, joined by `separator`: the lines of
  // GetUnicodeLine in one pass over the text, however many there are.
  QString GetDisplayedText(QChar separator, int capacity) const;

  // A guard asked before each change the user makes is kept: it answers nothing to accept the
  // change, or the reason for refusing it. A refused change is undone at once (the field keeps
  // the text it had), no EN_CHANGE is sent, and `onRefused` hears the reason.
  using Guard = std::function<std::optional<QString>(const CEdit&)>;
  void SetGuard(Guard guard, std::function<void(const QString&)> onRefused);

 private:
  void OnUserChange();
  QString TextAfterUserChange() const;
  void Revert();
  void RememberPlace();
  void FillFrom(QString lines, qsizetype from, unsigned fill);
  void CutLastParagraph();
  QPlainTextEdit* plain_ = nullptr;
  QLineEdit* line_ = nullptr;
  // What calls back here from the widget, which its window may keep after this control is gone.
  std::vector<QMetaObject::Connection> connections_;
  QPointer<QObject> hook_;
  bool settingFromCode_ = false;
  Guard guard_;
  std::function<void(const QString&)> onRefused_;
  QString acceptedText_;
  // Where the cursor and the selection's other end stood in acceptedText_ when the user last
  // left them there: a refused change puts them back, wherever the last accepted change left
  // the cursor.
  struct Place {
    int anchor = 0;
    int cursor = 0;
  };
  Place place_;
  // From the document's first word of a change by the user until it has been judged: the
  // cursor the change moves is not where the user left it.
  bool changePending_ = false;
  std::optional<QString> changedText_;  // the text of the change being judged
  // The displayed lines as read for the change being judged and told to the owner: the guard
  // and the owner both read them, and neither changes the field in between.
  struct DisplayedLines {
    QChar separator;
    int capacity = 0;
    int width = 0;  // of the area the lines wrap in, when they were read
    QString text;
  };
  bool changing_ = false;
  mutable std::optional<DisplayedLines> changedLines_;
  // The last change of the field's contents, and how many there were since acceptedText_ last
  // held all of the field's text: the text after a single one is the accepted text with the
  // changed part read from the field, which costs far less than the whole text of a long note.
  struct ContentsChange {
    int position = 0;
    int removed = 0;
    int added = 0;
  };
  ContentsChange lastChange_;
  int changesSinceAccepted_ = 0;
  unsigned fill_ = 0;  // counts the texts set; a step of an earlier one does nothing
  bool filling_ = false;
  int insertedBreaks_ = 0;
};

// A push button: a click sends its id as a command to the owner.
class CButton : public CWnd {
 public:
  explicit CButton(QPushButton* widget);
  QPushButton* widget() const { return static_cast<QPushButton*>(GetSafeWidget()); }
};

// A picture, a label or a group box.
class CStatic : public CWnd {
 public:
  explicit CStatic(QWidget* widget);
};

// An up-down control attached to the edit before it: its arrows, and the arrow keys in the edit,
// step the integer written in the edit.
class CSpinButtonCtrl : public CWnd {
 public:
  CSpinButtonCtrl(QWidget* widget, CEdit* buddy);
  void Step(int delta);
  CEdit* buddy() const { return buddy_; }

 private:
  CEdit* buddy_;
};

// The controls of one dialog template, built on a page widget in template order (which is also
// the tab order) and found by id.
class ControlSet {
 public:
  // Builds every control of `dialog` on `page`, sending notifications to `owner`.
  void Build(const DialogTemplate& dialog, QWidget* page, CWnd* owner);
  CWnd* Find(int id) const;
  const DialogUnits* units() const { return units_.get(); }
  // Every control with an id, in template order.
  const std::vector<CWnd*>& ordered() const { return ordered_; }
  // Every control, with an id or without, in template order: control i is the template's i.
  std::vector<CWnd*> All() const;

 private:
  CWnd* Create(const ControlTemplate& control, QWidget* page, CWnd* owner, CWnd* previous);
  std::unique_ptr<DialogUnits> units_;
  std::vector<std::unique_ptr<CWnd>> controls_;
  std::vector<CWnd*> ordered_;
  std::map<int, CWnd*> byId_;
};
