#include "framework/app.h"

#include <QAbstractEventDispatcher>
#include <QFileDialog>
#include <QFont>
#include <QImageReader>
#include <QMessageBox>
#include <QPointer>

#include "base/resources.h"
#include "framework/frame.h"
#include "framework/printing.h"

namespace {
CWinApp* theApp = nullptr;
MessageBoxHook messageBoxHook;
}  // namespace

// Gives the application the first look at every input event of the program.
class CWinApp::InputFilter : public QObject {
 public:
  explicit InputFilter(CWinApp& app) : app_(app) {}

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!IsPress(event->type()))
      return false;
    if (!receiver->isWidgetType()) {
      // Input from the window system reaches its window before any widget: a new event.
      // (Events live on the stack, so the next one may well have the last one's address.)
      lastSeen_ = nullptr;
      return false;
    }
    auto* widget = static_cast<QWidget*>(receiver);
    // A key or button event travels up the widget chain when ignored, one parent at a time;
    // only its first delivery, to the widget it was meant for, is looked at. An event sent
    // straight to a widget (as tests send them) may reuse the last one's address, but it does
    // not arrive at the last receiver's parent unless that is where it was sent.
    if (event == lastSeen_ && lastReceiver_ != nullptr && widget == lastReceiver_->parentWidget()) {
      lastReceiver_ = widget;
      return false;
    }
    lastSeen_ = event;
    lastReceiver_ = widget;
    return app_.PreTranslateMessage(receiver, event);
  }

 private:
  static bool IsPress(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::MouseButtonPress ||
           type == QEvent::MouseButtonDblClick || type == QEvent::NonClientAreaMouseButtonPress;
  }

  CWinApp& app_;
  QEvent* lastSeen_ = nullptr;
  QPointer<QWidget> lastReceiver_;
};

// ---------------------------------------------------------------------------------------------
// CCommandLineInfo

namespace {
bool IsSwitchName(const QString& name) {
  static const char16_t* const kSwitches[] = {u"Embedding", u"Automation", u"p",          u"pt",
                                              u"dde",       u"Unregister", u"Unregserver"};
  for (const char16_t* known : kSwitches) {
    if (name.compare(QStringView(known), Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}
}  // namespace

void CCommandLineInfo::ParseParam(const QString& param, bool flag, bool) {
  if (flag) {
    if (param.compare(QStringLiteral("Embedding"), Qt::CaseInsensitive) == 0 ||
        param.compare(QStringLiteral("Automation"), Qt::CaseInsensitive) == 0) {
      showSplash = false;
    } else if (param.compare(QStringLiteral("p"), Qt::CaseInsensitive) == 0) {
      shellCommand = FilePrint;
    } else if (param.compare(QStringLiteral("pt"), Qt::CaseInsensitive) == 0) {
      shellCommand = FilePrintTo;
    } else if (param.compare(QStringLiteral("dde"), Qt::CaseInsensitive) == 0) {
      shellCommand = FileDDE;
    } else if (param.compare(QStringLiteral("Unregister"), Qt::CaseInsensitive) == 0 ||
               param.compare(QStringLiteral("Unregserver"), Qt::CaseInsensitive) == 0) {
      shellCommand = AppUnregister;
    }
    return;
  }
  if (fileName.isEmpty()) {
    fileName = param;
    if (shellCommand == FileNew)
      shellCommand = FileOpen;
  } else if (shellCommand == FilePrintTo && printerName.isEmpty()) {
    printerName = param;
  }
}

// ---------------------------------------------------------------------------------------------
// CWinApp

CWinApp::CWinApp() {
  theApp = this;
}

CWinApp::~CWinApp() {
  if (idleConnection_)
    QObject::disconnect(idleConnection_);
  if (filter_ && qApp != nullptr)
    qApp->removeEventFilter(filter_.get());
  mainWnd_.reset();
  templates_.clear();
  if (theApp == this)
    theApp = nullptr;
}

void CWinApp::InitApplication() {}

bool CWinApp::InitInstance() {
  return true;
}

int CWinApp::ExitInstance() {
  return 0;
}

bool CWinApp::PreTranslateMessage(QObject* receiver, QEvent* event) {
  CFrameWnd* main = mainWnd();
  return main != nullptr && main->IsWindow() && main->PreTranslateMessage(receiver, event);
}

void CWinApp::OnIdle() {
  if (inIdle_)
    return;
  inIdle_ = true;
  if (CFrameWnd* main = mainWnd(); main != nullptr && main->IsWindow())
    main->OnIdleUpdateCmdUI();
  inIdle_ = false;
}

int CWinApp::Run() {
  // Qt asks every image format plugin about each icon file it reads, the menu bar's first: the
  // plugins are loaded here, while the font configuration is still being read, and are ready
  // by then.
  QImageReader::supportedImageFormats();
  InitApplication();
  UseDialogFont();
  InstallInputFilter();
  idleConnection_ = QObject::connect(QAbstractEventDispatcher::instance(),
                                     &QAbstractEventDispatcher::aboutToBlock, [this] { OnIdle(); });
  if (!InitInstance()) {
    DestroyMainWnd();
    return ExitInstance();
  }
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::exec();
  return ExitInstance();
}

void UseDialogFont() {
  // Qt would otherwise read the font configuration a second time, beside the thread reading it.
  WaitForFontConfiguration();
  // IPA P Gothic stands in for the Windows dialog font.
  QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                             {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")});
  // Menus and captions use the dialogs' font too, as a Japanese desktop does; their Japanese
  // text then needs no search through the system's fonts for a fallback. Named by the family
  // installed for it, which Qt finds without such a search too.
  QApplication::setFont(QFont(InstalledFamily(QStringLiteral("ＭＳ Ｐゴシック")), 9));
}

void CWinApp::InstallInputFilter() {
  if (filter_)
    return;
  filter_ = std::make_unique<InputFilter>(*this);
  qApp->installEventFilter(filter_.get());
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) const {
  for (qsizetype i = 0; i < commandLine.size(); ++i) {
    const QString& argument = commandLine[i];
    // "/" also begins every absolute path here, so it introduces only the switches known above;
    // anything else that starts with it is a file name.
    const bool flag =
        argument.startsWith(u'-') || (argument.startsWith(u'/') && IsSwitchName(argument.mid(1)));
    info.ParseParam(flag ? argument.mid(1) : argument, flag, i + 1 == commandLine.size());
  }
}

bool CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  switch (info.shellCommand) {
    case CCommandLineInfo::FileNew:
      OnFileNew();
      return !templates_.empty() && !templates_.front()->GetDocuments().empty();
    case CCommandLineInfo::FileOpen:
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
      if (templates_.empty())
        return false;
      const std::string path = info.fileName.toLocal8Bit().toStdString();
      return templates_.front()->OpenDocumentFile(&path) != nullptr;
    }
    case CCommandLineInfo::AppUnregister:
      // Nothing is registered with the desktop, so there is nothing to take back.
      return false;
    case CCommandLineInfo::FileDDE:
    case CCommandLineInfo::FileNothing:
      return true;
  }
  return true;
}

void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate) {
  templates_.push_back(std::move(docTemplate));
}

void CWinApp::SetMainWnd(std::unique_ptr<CFrameWnd> frame) {
  mainWnd_ = std::move(frame);
}

void CWinApp::DestroyMainWnd() {
  mainWnd_.reset();
}

QString CWinApp::appTitle() const {
  return LoadResourceString(AFX_IDS_APP_TITLE).value_or(QCoreApplication::applicationName());
}

bool CWinApp::OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) {
  static constexpr CommandEntry<CWinApp> kMap[] = {
      OnCommand(ID_FILE_NEW, &CWinApp::OnFileNew),
      OnCommand(ID_FILE_OPEN, &CWinApp::OnFileOpen),
      OnCommand(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup),
      OnCommand(ID_APP_EXIT, &CWinApp::OnAppExit),
  };
  return Dispatch<CWinApp>(*this, kMap, id, code, ui, probe) ||
         CCmdTarget::OnCommandMap(id, code, ui, probe);
}

void CWinApp::OnFileNew() {
  // With a single template a new document is made without asking for its type.
  if (!templates_.empty())
    templates_.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  if (templates_.empty())
    return;
  CDocTemplate& docTemplate = *templates_.front();
  const QString filter =
      QString::fromLocal8Bit(docTemplate.GetDocString(3)) + QStringLiteral(";;*");
  QWidget* parent = mainWnd() != nullptr ? mainWnd()->GetSafeWidget() : nullptr;
  const QString file = QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
  if (file.isEmpty())
    return;
  const std::string path = file.toLocal8Bit().toStdString();
  docTemplate.OpenDocumentFile(&path);
}

void CWinApp::OnFilePrintSetup() {
  if (printing::PrintSupport* support = printing::LoadPrintSupport())
    support->PageSetup(mainWnd() != nullptr ? mainWnd()->GetSafeWidget() : nullptr);
}

void CWinApp::OnAppExit() {
  if (CFrameWnd* main = mainWnd(); main != nullptr && main->GetSafeWidget() != nullptr) {
    main->GetSafeWidget()->close();
  }
}

CWinApp* AfxGetApp() {
  return theApp;
}

CFrameWnd* AfxGetMainWnd() {
  return theApp != nullptr ? theApp->mainWnd() : nullptr;
}

void SetMessageBoxHookForTesting(MessageBoxHook hook) {
  messageBoxHook = std::move(hook);
}

int AfxMessageBox(const QString& text, unsigned style) {
  if (messageBoxHook)
    return messageBoxHook(text, style);
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (style & 0xF0) {
    case MB_ICONHAND:
      icon = QMessageBox::Critical;
      break;
    case MB_ICONQUESTION:
      icon = QMessageBox::Question;
      break;
    case MB_ICONEXCLAMATION:
      icon = QMessageBox::Warning;
      break;
    case MB_ICONINFORMATION:
      icon = QMessageBox::Information;
      break;
    default:
      break;
  }
  const QString title = theApp != nullptr ? theApp->appTitle() : QString();
  // The box belongs to the dialog that is running, if one is, else to the main window.
  QWidget* parent = QApplication::activeModalWidget();
  if (parent == nullptr && AfxGetMainWnd() != nullptr)
    parent = AfxGetMainWnd()->GetSafeWidget();
  QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
  box.exec();
  return IDOK;
}

int AfxMessageBox(unsigned stringId, unsigned style) {
  return AfxMessageBox(LoadResourceString(stringId).value_or(QString()), style);
}
