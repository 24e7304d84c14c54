#include "framework/controls.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QRegularExpressionValidator>
#include <QStyleOptionComplex>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "base/codepage.h"
#include "framework/event_hook.h"

// ---------------------------------------------------------------------------------------------
// CComboBox

CComboBox::CComboBox() {
  AttachWidget(new QComboBox, true);
  Connect();
}

CComboBox::CComboBox(QComboBox* widget) {
  AttachWidget(widget, false);
  Connect();
}

void CComboBox::Connect() {
  QObject::connect(widget(), qOverload<int>(&QComboBox::activated), widget(), [this](int index) {
    if (index != lastSelection_) {
      lastSelection_ = index;
      NotifyOwner(CBN_SELCHANGE);
    }
    NotifyOwner(CBN_SELENDOK);
  });
}

int CComboBox::AddString(std::string_view cp932Text) {
  if (!widget() || (capacity_ >= 0 && GetCount() >= capacity_))
    return CB_ERR;
  widget()->addItem(codepage::FromCp932(cp932Text));
  // A drop list shows no selection until one is made.
  if (lastSelection_ == CB_ERR)
    widget()->setCurrentIndex(-1);
  return GetCount() - 1;
}

int CComboBox::SetItemData(int index, std::intptr_t data) {
  if (!widget() || index < 0 || index >= GetCount())
    return CB_ERR;
  widget()->setItemData(index, QVariant::fromValue<qlonglong>(data));
  return 0;
}

std::intptr_t CComboBox::GetItemData(int index) const {
  if (!widget() || index < 0 || index >= GetCount())
    return CB_ERR;
  return static_cast<std::intptr_t>(widget()->itemData(index).toLongLong());
}

int CComboBox::GetCurSel() const {
  if (!widget())
    return CB_ERR;
  const int index = widget()->currentIndex();
  return index < 0 ? CB_ERR : index;
}

int CComboBox::SetCurSel(int index) {
  if (!widget())
    return CB_ERR;
  const bool inside = index >= 0 && index < GetCount();
  const QSignalBlocker quiet(widget());
  widget()->setCurrentIndex(inside ? index : -1);
  lastSelection_ = inside ? index : CB_ERR;
  return inside ? index : CB_ERR;
}

int CComboBox::GetCount() const {
  return widget() ? widget()->count() : 0;
}

std::string CComboBox::GetLBText(int index) const {
  if (!widget() || index < 0 || index >= GetCount())
    return {};
  return codepage::ToCp932Lossy(widget()->itemText(index));
}

int CComboBox::SelectString(int startAfter, std::string_view cp932Prefix) {
  const int count = GetCount();
  const QString prefix = codepage::FromCp932(cp932Prefix);
  for (int step = 1; step <= count; ++step) {
    const int index = ((startAfter < 0 ? -1 : startAfter) + step) % count;
    if (widget()->itemText(index).startsWith(prefix, Qt::CaseInsensitive)) {
      return SetCurSel(index);
    }
  }
  return CB_ERR;
}

void CComboBox::ResetContent() {
  if (!widget())
    return;
  widget()->clear();
  lastSelection_ = CB_ERR;
}

// ---------------------------------------------------------------------------------------------
// CEdit

CEdit::CEdit(bool multiLine, QWidget* parent) {
  if (multiLine) {
    plain_ = new QPlainTextEdit(parent);
    plain_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    plain_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    plain_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    plain_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plain_->setTabChangesFocus(true);
    AttachWidget(plain_, parent == nullptr);
    // The document tells of each change before the field tells of its text. Any other change,
    // made while a change is told, makes the lines read for it stale.
    connections_.push_back(QObject::connect(plain_->document(), &QTextDocument::contentsChange,
                                            plain_, [this](int position, int removed, int added) {
                                              changedLines_.reset();
                                              if (!settingFromCode_)
                                                changePending_ = true;
                                              lastChange_ = {position, removed, added};
                                              ++changesSinceAccepted_;
                                            }));
    connections_.push_back(QObject::connect(plain_, &QPlainTextEdit::textChanged, plain_, [this] {
      if (!settingFromCode_)
        OnUserChange();
    }));
    // The document tells of a change before the cursor it moves does.
    const auto moved = [this] {
      if (!changePending_)
        RememberPlace();
    };
    connections_.push_back(
        QObject::connect(plain_, &QPlainTextEdit::cursorPositionChanged, plain_, moved));
    connections_.push_back(
        QObject::connect(plain_, &QPlainTextEdit::selectionChanged, plain_, moved));
  } else {
    line_ = new QLineEdit(parent);
    AttachWidget(line_, parent == nullptr);
    connections_.push_back(
        QObject::connect(line_, &QLineEdit::textEdited, line_, [this] { OnUserChange(); }));
    // An input method's text moves the cursor before the field tells of the edit: only a place
    // in the accepted text is where the user left the cursor.
    const auto moved = [this] {
      if (!settingFromCode_ && line_->text() == acceptedText_)
        RememberPlace();
    };
    connections_.push_back(
        QObject::connect(line_, &QLineEdit::cursorPositionChanged, line_, moved));
    connections_.push_back(QObject::connect(line_, &QLineEdit::selectionChanged, line_, moved));
  }
  hook_ = new EventHook(GetSafeWidget(), [this](QEvent* event) {
    if (event->type() == QEvent::FocusOut)
      NotifyOwner(EN_KILLFOCUS);
    return false;
  });
}

CEdit::~CEdit() {
  for (const QMetaObject::Connection& connection : connections_)
    QObject::disconnect(connection);
  delete hook_.data();
}

void CEdit::SetUnicodeText(const QString& text) {
  ++fill_;
  filling_ = false;
  insertedBreaks_ = 0;
  settingFromCode_ = true;
  if (plain_) {
    // Line breaks come as "\r\n" from the model, as a multi-line field takes them.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain_->setPlainText(lines);
  } else if (line_) {
    line_->setText(text);
  }
  settingFromCode_ = false;
  acceptedText_ = GetUnicodeText();
  changesSinceAccepted_ = 0;
  changePending_ = false;
  RememberPlace();
}

void CEdit::RememberPlace() {
  if (plain_) {
    const QTextCursor cursor = plain_->textCursor();
    place_ = {cursor.anchor(), cursor.position()};
  } else if (line_) {
    const int cursor = line_->cursorPosition();
    int anchor = cursor;
    if (line_->hasSelectedText())
      anchor = cursor == line_->selectionStart() ? line_->selectionEnd() : line_->selectionStart();
    place_ = {anchor, cursor};
  }
}

namespace {

// The first part of a long text is shown at once, enough for any window; the rest follows in
// parts that each take a few milliseconds to add.
constexpr qsizetype kFirstPart = 4096;
constexpr qsizetype kLaterPart = 8192;
// Qt lays a paragraph out whole each time text is added to it, in a time that grows faster than
// its length. A paragraph longer than this is added in parts of this size, and the field's last
// paragraph is cut where its last lines but two begin whenever it grows longer.
constexpr qsizetype kLongParagraph = 2048;
// The lines kept open at the end of the last paragraph while it is filled: a line's end can
// depend on the text that follows it up to the next word boundary.
constexpr int kOpenLines = 2;

// Where a part that starts at `from` ends: at the end of the paragraph that reaches `size`
// characters, for a paragraph is laid out whole each time text is added to it; inside a long
// paragraph, `size` characters on (a surrogate pair kept whole).
qsizetype PartEnd(const QString& lines, qsizetype from, qsizetype size) {
  if (lines.size() - from <= size)
    return lines.size();
  // Only as far as a paragraph end that still makes a short part is looked for.
  const qsizetype lineEnd = QStringView(lines).mid(from + size, kLongParagraph).indexOf(u'\n');
  if (lineEnd >= 0)
    return from + size + lineEnd + 1;
  const qsizetype cut = from + std::min(size, kLongParagraph);
  if (cut >= lines.size())
    return lines.size();
  return lines[cut - 1].isHighSurrogate() ? cut + 1 : cut;
}

}  // namespace

void CEdit::SetUnicodeTextInSteps(const QString& text) {
  if (plain_ == nullptr || text.size() <= kFirstPart) {
    SetUnicodeText(text);
    return;
  }
  QString lines = text;
  if (lines.contains(u'\r'))
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const qsizetype first = PartEnd(lines, 0, kFirstPart);
  SetUnicodeText(lines.left(first));
  if (first == lines.size())
    return;
  filling_ = true;
  // The parts added are no edits the user could undo.
  plain_->setUndoRedoEnabled(false);
  FillFrom(std::move(lines), first, fill_);
}

void CEdit::FillFrom(QString lines, qsizetype from, unsigned fill) {
  // The hook goes with this control or its widget, whichever goes first, and the step with it.
  QTimer::singleShot(0, hook_.data(), [this, lines = std::move(lines), from, fill] {
    if (fill != fill_)
      return;
    const qsizetype part = PartEnd(lines, from, kLaterPart) - from;
    settingFromCode_ = true;
    QTextCursor end(plain_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(lines.mid(from, part));
    acceptedText_ += QStringView(lines).mid(from, part);
    if (from + part < lines.size() && lines[from + part - 1] != u'\n')
      CutLastParagraph();
    settingFromCode_ = false;
    if (from + part < lines.size()) {
      FillFrom(lines, from + part, fill);
      return;
    }
    filling_ = false;
    acceptedText_ = GetUnicodeText();
    changesSinceAccepted_ = 0;
    plain_->setUndoRedoEnabled(true);
  });
}

// Ends the field's last paragraph, while a long one is still being added to it, where a
// displayed line begins, so that Qt never lays out more than a part of it again. The lines look
// as they did, and each line break stands where the field wrapped, so the note is stored as it
// would have been. Without lines to cut at (no width yet), the paragraph is cut at its end.
void CEdit::CutLastParagraph() {
  const QTextBlock last = plain_->document()->lastBlock();
  if (last.length() - 1 <= kLongParagraph)
    return;
  plain_->document()->documentLayout()->blockBoundingRect(last);  // lays it out
  const QTextLayout* layout = last.layout();
  int at = last.length() - 1;
  if (layout != nullptr && layout->lineCount() > kOpenLines)
    at = layout->lineAt(layout->lineCount() - kOpenLines).textStart();
  const int position = last.position() + at;
  QTextCursor cursor(plain_->document());
  cursor.setPosition(position);
  cursor.insertBlock();
  acceptedText_.insert(position, u'\n');
  ++insertedBreaks_;
}

void CEdit::SetText(std::string_view cp932Text) {
  SetUnicodeText(codepage::FromCp932(cp932Text));
}

QString CEdit::GetUnicodeText() const {
  if (changedText_)
    return *changedText_;  // while a change is judged: the text is read once for it
  if (plain_)
    return plain_->toPlainText();
  return line_ ? line_->text() : QString();
}

std::string CEdit::GetText() const {
  return codepage::ToCp932Lossy(GetUnicodeText());
}

void CEdit::SetSel(int start, int end) {
  if (line_) {
    const int last = end < 0 ? static_cast<int>(line_->text().size()) : end;
    line_->setSelection(start, last - start);
  } else if (plain_) {
    QTextCursor cursor = plain_->textCursor();
    cursor.setPosition(start);
    cursor.movePosition(end < 0 ? QTextCursor::End : QTextCursor::Start, QTextCursor::KeepAnchor);
    if (end >= 0)
      cursor.setPosition(end, QTextCursor::KeepAnchor);
    plain_->setTextCursor(cursor);
  }
}

namespace {

// Calls fn(block, position, start, length) for every displayed line of a plain-text field: every
// visual line of every paragraph, with the paragraph's position in the document and the line's
// start and length within the paragraph; an empty field gives one empty line of an invalid block
// at position -1. A paragraph too short to wrap at the field's width is one line without being
// laid out, so that a note of many short lines costs one pass over its paragraphs.
template <typename Fn>
void ForEachDisplayedLine(const QPlainTextEdit& edit, Fn&& fn) {
  QAbstractTextDocumentLayout* layout = edit.document()->documentLayout();
  // The width lines wrap at, as the last paragraph laid out was given it; all paragraphs are laid
  // out anew when it changes.
  qreal width = 0;
  // Twice the widest character of the font: characters drawn from a fallback font may be wider.
  const qreal widest = 2 * QFontMetricsF(edit.document()->defaultFont()).maxWidth();
  // Paragraphs follow one another, each with its separator: counting is cheaper than asking each
  // paragraph for its position.
  int position = 0;
  for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
    const int length = block.length() - 1;
    const int at = position;
    position += length + 1;
    const QTextLayout* text = block.layout();
    if (text != nullptr && text->lineCount() == 0 && width > 0 && length * widest < width) {
      fn(block, at, 0, length);
      continue;
    }
    layout->blockBoundingRect(block);  // lays the paragraph out if it has not been yet
    if (text == nullptr || text->lineCount() == 0) {
      fn(block, at, 0, length);
      continue;
    }
    width = text->lineAt(0).width();
    for (int i = 0; i < text->lineCount(); ++i) {
      const QTextLine line = text->lineAt(i);
      fn(block, at, line.textStart(), line.textLength());
    }
  }
  if (position == 0)
    fn(QTextBlock(), -1, 0, 0);
}

}  // namespace

int CEdit::GetLineCount() const {
  if (!plain_)
    return 1;
  int count = 0;
  ForEachDisplayedLine(*plain_, [&count](const QTextBlock&, int, int, int) { ++count; });
  return count;
}

QString CEdit::GetUnicodeLine(int index) const {
  if (!plain_)
    return index == 0 && line_ ? line_->text() : QString();
  QString found;
  int i = 0;
  ForEachDisplayedLine(*plain_, [&](const QTextBlock& block, int position, int start, int length) {
    if (i++ == index && position >= 0)
      found = block.text().mid(start, length);
  });
  return found;
}

QString CEdit::GetDisplayedText(QChar separator, int capacity) const {
  if (!plain_)
    return line_ ? line_->text().left(capacity) : QString();
  const int width = plain_->viewport()->width();
  if (changedLines_ && changedLines_->separator == separator &&
      changedLines_->capacity == capacity && changedLines_->width == width)
    return changedLines_->text;
  // One copy of the whole text, sliced by paragraph positions: no string per paragraph.
  const QString all = plain_->document()->toRawText();
  QString joined;
  joined.reserve(all.size() + 16);
  bool first = true;
  ForEachDisplayedLine(*plain_, [&](const QTextBlock&, int position, int start, int length) {
    if (!first)
      joined += separator;
    first = false;
    if (position >= 0)
      joined += QStringView(all).mid(position + start, std::min(length, capacity));
  });
  if (changing_)
    changedLines_ = DisplayedLines{separator, capacity, width, joined};
  return joined;
}

std::string CEdit::GetLine(int index, int capacity) const {
  return codepage::ToCp932Lossy(GetUnicodeLine(index).left(capacity));
}

void CEdit::SetGuard(Guard guard, std::function<void(const QString&)> onRefused) {
  guard_ = std::move(guard);
  onRefused_ = std::move(onRefused);
  acceptedText_ = GetUnicodeText();
  changesSinceAccepted_ = 0;
}

namespace {

// The characters that QTextDocument::toPlainText gives in place of those the document holds.
QString AsPlainText(QString text) {
  for (QChar& c : text) {
    switch (c.unicode()) {
      case 0xFDD0:  // beginning of a frame
      case 0xFDD1:  // end of a frame
      case QChar::ParagraphSeparator:
      case QChar::LineSeparator:
        c = u'\n';
        break;
      case QChar::Nbsp:
        c = u' ';
        break;
      default:
        break;
    }
  }
  return text;
}

}  // namespace

// The whole text is read unless the change is the only one since the accepted text was the
// field's and its extent fits both texts.
QString CEdit::TextAfterUserChange() const {
  if (!plain_ || changesSinceAccepted_ != 1)
    return GetUnicodeText();
  const auto [position, removed, added] = lastChange_;
  const qsizetype size = acceptedText_.size() - removed + added;
  if (position < 0 || removed < 0 || added < 0 || position + removed > acceptedText_.size() ||
      size != plain_->document()->characterCount() - 1)
    return GetUnicodeText();
  QTextCursor part(plain_->document());
  part.setPosition(position);
  part.setPosition(position + added, QTextCursor::KeepAnchor);
  QString text = acceptedText_;
  text.replace(position, removed, AsPlainText(part.selectedText()));
  return text;
}

void CEdit::OnUserChange() {
  changedLines_.reset();
  changedText_ = TextAfterUserChange();
  changing_ = true;
  if (guard_) {
    if (std::optional<QString> reason = guard_(*this)) {
      Revert();
      if (onRefused_)
        onRefused_(*reason);
      return;
    }
  }
  acceptedText_ = std::move(*changedText_);
  changesSinceAccepted_ = 0;
  changedText_.reset();
  changePending_ = false;
  RememberPlace();
  NotifyOwner(EN_CHANGE);
  changing_ = false;
  changedLines_.reset();
}

namespace {

// A refused key in a long note leaves all but a character or two of it as it was: the texts are
// compared a run of characters at a time.
constexpr qsizetype kCompareRun = 256;

qsizetype CommonPrefix(QStringView a, QStringView b) {
  const qsizetype size = std::min(a.size(), b.size());
  qsizetype same = 0;
  while (size - same >= kCompareRun &&
         std::memcmp(a.data() + same, b.data() + same, kCompareRun * sizeof(QChar)) == 0)
    same += kCompareRun;
  while (same < size && a[same] == b[same])
    ++same;
  return same;
}

qsizetype CommonSuffix(QStringView a, QStringView b) {
  const qsizetype size = std::min(a.size(), b.size());
  const QChar* endA = a.data() + a.size();
  const QChar* endB = b.data() + b.size();
  qsizetype same = 0;
  while (size - same >= kCompareRun &&
         std::memcmp(endA - same - kCompareRun, endB - same - kCompareRun,
                     kCompareRun * sizeof(QChar)) == 0)
    same += kCompareRun;
  while (same < size && endA[-same - 1] == endB[-same - 1])
    ++same;
  return same;
}

}  // namespace

// Puts the field back as it was before the refused change, cursor included. Only the changed
// part is put back, so that refusing a key in a long note costs no more than comparing texts.
void CEdit::Revert() {
  const QString now = GetUnicodeText();
  changedText_.reset();
  changing_ = false;
  changedLines_.reset();
  settingFromCode_ = true;
  if (plain_) {
    const QStringView changed(now), accepted(acceptedText_);
    const qsizetype prefix = CommonPrefix(changed, accepted);
    const qsizetype suffix = CommonSuffix(changed.sliced(prefix), accepted.sliced(prefix));
    QTextCursor cursor(plain_->document());
    cursor.setPosition(static_cast<int>(prefix));
    cursor.setPosition(static_cast<int>(now.size() - suffix), QTextCursor::KeepAnchor);
    cursor.insertText(acceptedText_.mid(prefix, acceptedText_.size() - suffix - prefix));
    const int size = static_cast<int>(acceptedText_.size());
    QTextCursor place = plain_->textCursor();
    place.setPosition(std::clamp(place_.anchor, 0, size));
    place.setPosition(std::clamp(place_.cursor, 0, size), QTextCursor::KeepAnchor);
    plain_->setTextCursor(place);
    changesSinceAccepted_ = 0;  // the field holds the accepted text again
  } else if (line_) {
    line_->setText(acceptedText_);
    const int size = static_cast<int>(acceptedText_.size());
    const int anchor = std::clamp(place_.anchor, 0, size);
    line_->setSelection(anchor, std::clamp(place_.cursor, 0, size) - anchor);
  }
  changePending_ = false;
  settingFromCode_ = false;
}

// ---------------------------------------------------------------------------------------------
// CButton, CStatic, CSpinButtonCtrl

CButton::CButton(QPushButton* widget) {
  AttachWidget(widget, false);
  QObject::connect(widget, &QPushButton::clicked, widget, [this] { NotifyOwner(BN_CLICKED); });
}

CStatic::CStatic(QWidget* widget) {
  AttachWidget(widget, false);
}

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* widget, CEdit* buddy) : buddy_(buddy) {
  AttachWidget(widget, false);
  if (buddy_ == nullptr || buddy_->lineWidget() == nullptr)
    return;
  new EventHook(buddy_->lineWidget(), [this](QEvent* event) {
    if (event->type() != QEvent::KeyPress)
      return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down)
      return false;
    Step(key == Qt::Key_Up ? 1 : -1);
    return true;
  });
}

void CSpinButtonCtrl::Step(int delta) {
  if (buddy_ == nullptr)
    return;
  bool ok = false;
  // Wide enough that stepping past the largest integer gives a number the field's validation
  // rejects, rather than overflowing.
  const qlonglong value = buddy_->GetUnicodeText().trimmed().toLongLong(&ok);
  buddy_->SetUnicodeText(QString::number((ok ? value : 0) + delta));
  buddy_->SetSel(0, -1);
}
