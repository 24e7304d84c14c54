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

#include "base/codepage.h"
#include "framework/event_hook.h"

namespace {

// Static texts show "&" as the mnemonic mark unless the control asks for it literally.
QString LabelText(const ControlTemplate& control) {
  QString text = codepage::FromUtf8(control.ShownText());
  if (control.style & kNoPrefix)
    return text;
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(u'&');
  text.replace(u'\x01', u'&');
  return text;
}

// The look of the controls of dialog templates: the style of the platform, except that a
// drop-down list's button is as wide as a scroll bar, as Windows draws it. The templates give a
// list the width its longest item needs beside such a button; a wider one would cut the item.
class TemplateStyle : public QProxyStyle {
 public:
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    if (control != CC_ComboBox || (part != SC_ComboBoxArrow && part != SC_ComboBoxEditField))
      return rect;
    const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
    const int spare = arrow.width() - pixelMetric(PM_ScrollBarExtent, option, widget);
    if (spare <= 0)
      return rect;
    const bool leftToRight = option->direction != Qt::RightToLeft;
    if (part == SC_ComboBoxArrow)
      return leftToRight ? rect.adjusted(spare, 0, 0, 0) : rect.adjusted(0, 0, -spare, 0);
    return leftToRight ? rect.adjusted(0, 0, spare, 0) : rect.adjusted(-spare, 0, 0, 0);
  }
};

QStyle* TemplateControlStyle() {
  static QPointer<QStyle> style;
  if (style == nullptr) {
    style = new TemplateStyle;
    style->setParent(qApp);  // goes with the application, after every widget
  }
  return style;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ControlSet

void ControlSet::Build(const DialogTemplate& dialog, QWidget* page, CWnd* owner) {
  units_ = std::make_unique<DialogUnits>(dialog.fontName, dialog.pointSize);
  page->setFont(units_->font());
  CWnd* previous = nullptr;
  for (const ControlTemplate& control : dialog.controls) {
    CWnd* made = Create(control, page, owner, previous);
    if (made == nullptr)
      continue;
    made->SetDlgCtrlID(control.id);
    made->SetOwner(owner);
    if (control.id >= 0) {
      byId_.emplace(control.id, made);
      ordered_.push_back(made);
    }
    previous = made;
  }
}

std::vector<CWnd*> ControlSet::All() const {
  std::vector<CWnd*> all;
  all.reserve(controls_.size());
  for (const std::unique_ptr<CWnd>& control : controls_)
    all.push_back(control.get());
  return all;
}

CWnd* ControlSet::Find(int id) const {
  const auto found = byId_.find(id);
  return found == byId_.end() ? nullptr : found->second;
}

namespace {

// A control made from its template: the wrapper, its widget, and whether it took a size of its
// own rather than the template's.
struct MadeControl {
  std::unique_ptr<CWnd> control;
  QWidget* widget = nullptr;
  bool placed = false;
};

// What every factory is given: the template, the page the control goes on, the template's
// rectangle in pixels and the control made before it.
struct ControlPlace {
  const ControlTemplate& control;
  QWidget* page;
  QRect rect;
  CWnd* previous;
};

MadeControl MakeButton(const ControlPlace& at) {
  auto* button = new QPushButton(codepage::FromUtf8(at.control.ShownText()), at.page);
  button->setDefault(at.control.kind == ControlKind::kDefPushButton);
  button->setAutoDefault(false);
  return {std::make_unique<CButton>(button), button};
}

// A drop-down list in the look of the templates. Its list of items (a view in a popup frame) is
// made when it is first dropped or asked for, not with the control: a new style would make it at
// once, for the item delegate the style asks for, though the view, made later, takes its delegate
// from the same style anyway.
class DropList : public QComboBox {
 public:
  explicit DropList(QWidget* parent) : QComboBox(parent) {
    givingStyle_ = true;
    setStyle(TemplateControlStyle());
    givingStyle_ = false;
  }

 protected:
  void changeEvent(QEvent* event) override {
    // Nothing of the control is laid out yet, and the template look measures as the platform's.
    if (givingStyle_ && event->type() == QEvent::StyleChange) {
      QWidget::changeEvent(event);  // NOLINT(bugprone-parent-virtual-call)
      return;
    }
    QComboBox::changeEvent(event);
  }

 private:
  bool givingStyle_ = false;
};

MadeControl MakeDropList(const ControlPlace& at) {
  auto* combo = new DropList(at.page);
  combo->setMaxVisibleItems(std::max(3, (at.rect.height() - 12) / 16));
  MadeControl made{std::make_unique<CComboBox>(combo), combo, true};
  // The template's height includes the dropped part; the closed list is one line high.
  combo->setGeometry(at.rect.x(), at.rect.y(), at.rect.width(), combo->sizeHint().height());
  return made;
}

MadeControl MakeEdit(const ControlPlace& at) {
  auto edit = std::make_unique<CEdit>(at.control.kind == ControlKind::kMultiLineEdit, at.page);
  QWidget* widget = edit->GetSafeWidget();
  if ((at.control.style & kNumberOnly) && edit->lineWidget()) {
    edit->lineWidget()->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), edit->lineWidget()));
  }
  return {std::move(edit), widget};
}

MadeControl MakePicture(const ControlPlace& at) {
  auto* label = new QLabel(at.page);
  const unsigned bitmap = codepage::FromUtf8(at.control.ShownText()).toUInt();
  const QPixmap pixmap =
      at.control.kind == ControlKind::kIcon
          ? QPixmap::fromImage(LoadPngResource(QStringLiteral(":/icons/%1").arg(bitmap)))
          : LoadBitmapResource(bitmap, at.page->devicePixelRatioF());
  label->setPixmap(pixmap);
  if (at.control.style & kSunken)
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  MadeControl made{std::make_unique<CStatic>(label), label, true};
  const int frame = label->frameWidth() * 2;
  const QSize size = pixmap.deviceIndependentSize().toSize();
  label->setGeometry(at.rect.x(), at.rect.y(), size.width() + frame, size.height() + frame);
  return made;
}

MadeControl MakeLabel(const ControlPlace& at) {
  const unsigned style = at.control.style;
  auto* label = new QLabel(LabelText(at.control), at.page);
  Qt::Alignment align = (style & kAlignRight)    ? Qt::AlignRight
                        : (style & kAlignCenter) ? Qt::AlignHCenter
                                                 : Qt::AlignLeft;
  align |= (style & kVCenter) ? Qt::AlignVCenter : Qt::AlignTop;
  label->setAlignment(align);
  label->setWordWrap(!(style & kVCenter));
  return {std::make_unique<CStatic>(label), label};
}

MadeControl MakeGroupBox(const ControlPlace& at) {
  auto* group = new QGroupBox(codepage::FromUtf8(at.control.ShownText()), at.page);
  return {std::make_unique<CStatic>(group), group};
}

MadeControl MakeSpin(const ControlPlace& at) {
  auto* spin = new QWidget(at.page);
  auto* column = new QVBoxLayout(spin);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* up = new QToolButton(spin);
  auto* down = new QToolButton(spin);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* arrow : {up, down}) {
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setAutoRepeat(true);
    arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(arrow);
  }
  auto* buddy = dynamic_cast<CEdit*>(at.previous);
  auto spinControl = std::make_unique<CSpinButtonCtrl>(spin, buddy);
  CSpinButtonCtrl* raw = spinControl.get();
  QObject::connect(up, &QToolButton::clicked, spin, [raw] { raw->Step(1); });
  QObject::connect(down, &QToolButton::clicked, spin, [raw] { raw->Step(-1); });
  MadeControl made{std::move(spinControl), spin};
  // Aligned to the right edge of its edit, which gives up that much of its width.
  if (buddy != nullptr && buddy->GetSafeWidget() != nullptr) {
    QWidget* edit = buddy->GetSafeWidget();
    const QRect editRect = edit->geometry();
    const int width = at.rect.width();
    edit->setGeometry(editRect.adjusted(0, 0, -width, 0));
    spin->setGeometry(editRect.right() - width + 1, editRect.y(), width, editRect.height());
    made.placed = true;
  }
  return made;
}

using ControlFactory = MadeControl (*)(const ControlPlace&);

constexpr std::pair<ControlKind, ControlFactory> kFactories[] = {
    {ControlKind::kPushButton, MakeButton},      {ControlKind::kDefPushButton, MakeButton},
    {ControlKind::kComboDropList, MakeDropList}, {ControlKind::kEdit, MakeEdit},
    {ControlKind::kMultiLineEdit, MakeEdit},     {ControlKind::kPicture, MakePicture},
    {ControlKind::kIcon, MakePicture},           {ControlKind::kLabel, MakeLabel},
    {ControlKind::kGroupBox, MakeGroupBox},      {ControlKind::kSpin, MakeSpin},
};

ControlFactory FactoryFor(ControlKind kind) {
  for (const auto& [made, factory] : kFactories) {
    if (made == kind)
      return factory;
  }
  return nullptr;
}

}  // namespace

CWnd* ControlSet::Create(const ControlTemplate& control, QWidget* page, CWnd*, CWnd* previous) {
  const ControlFactory factory = FactoryFor(control.kind);
  if (factory == nullptr)
    return nullptr;
  const QRect rect = units_->ToPixels(control.ShownRect());
  MadeControl made = factory({control, page, rect, previous});
  QWidget* widget = made.widget;
  if (widget == nullptr)
    return nullptr;
  if (!made.placed)
    widget->setGeometry(rect);
  // Static controls (pictures, labels, group boxes) are transparent to the mouse: a click or
  // the wheel goes to whatever lies under them, as a group box drawn over its lists.
  if (dynamic_cast<CStatic*>(made.control.get()) != nullptr)
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
  if (control.kind != ControlKind::kSpin)
    widget->setFocusPolicy((control.style & kTabStop) ? Qt::StrongFocus : Qt::NoFocus);
  widget->show();
  controls_.push_back(std::move(made.control));
  return controls_.back().get();
}
