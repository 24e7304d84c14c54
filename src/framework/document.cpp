#include "framework/document.h"

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <fstream>

#include "base/codepage.h"
#include "base/resources.h"
#include "framework/app.h"
#include "framework/frame.h"
#include "framework/view.h"

// ---------------------------------------------------------------------------------------------
// CDocument

CDocument::~CDocument() = default;

void CDocument::SetTitle(std::string title) {
  title_ = std::move(title);
  for (CView* view : views_) {
    if (CMDIChildWnd* frame = view->GetParentFrame())
      frame->OnUpdateFrameTitle(true);
  }
  if (CFrameWnd* main = AfxGetMainWnd())
    main->OnUpdateFrameTitle(true);
}

void CDocument::SetPathName(const std::string& path) {
  pathName_ = path;
  const QString fileName = QFileInfo(QString::fromLocal8Bit(path.c_str())).fileName();
  SetTitle(codepage::ToCp932Lossy(fileName));
}

void CDocument::UpdateAllViews(CView* sender, long hint, void* hintObject) {
  for (CView* view : views_) {
    if (view != sender)
      view->OnUpdate(sender, hint, hintObject);
  }
}

void CDocument::AddView(CView* view) {
  if (std::find(views_.begin(), views_.end(), view) == views_.end())
    views_.push_back(view);
}

void CDocument::RemoveView(CView* view) {
  std::erase(views_, view);
  if (views_.empty())
    OnCloseDocument();
}

bool CDocument::OnNewDocument() {
  pathName_.clear();
  SetModifiedFlag(false);
  return true;
}

bool CDocument::OnOpenDocument(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    const QString name = QString::fromLocal8Bit(path.c_str());
    AfxMessageBox(LoadResourceString(AFX_IDP_FAILED_TO_OPEN_DOC).value_or(QString()).arg(name),
                  MB_ICONEXCLAMATION);
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

void CDocument::OnCloseDocument() {
  if (template_ != nullptr)
    template_->CloseDocument(this);
}

// ---------------------------------------------------------------------------------------------
// CDocTemplate

CDocTemplate::CDocTemplate(unsigned resourceId, DocumentFactory document, FrameFactory frame,
                           ViewFactory view)
    : resourceId_(resourceId),
      makeDocument_(std::move(document)),
      makeFrame_(std::move(frame)),
      makeView_(std::move(view)) {}

CDocTemplate::~CDocTemplate() = default;

std::string CDocTemplate::GetDocString(int index) const {
  const QString text = LoadResourceString(resourceId_).value_or(QString());
  return codepage::ToCp932Lossy(text.section(u'\n', index, index));
}

CMDIChildWnd* CDocTemplate::CreateNewFrame(CDocument& document) {
  auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  if (main == nullptr)
    return nullptr;
  std::unique_ptr<CView> view = makeView_();
  view->AttachDocument(&document);
  // The main frame owns the frame from here on; it is deleted with its window.
  return CMDIChildWnd::Create(makeFrame_(), main, std::move(view), FindMenu(resourceId_));
}

void CDocTemplate::InitialUpdateFrame(CMDIChildWnd& frame, CDocument&) {
  if (CView* view = frame.GetActiveView())
    view->OnInitialUpdate();
  frame.OnUpdateFrameTitle(true);
  frame.GetMDIFrame()->PlaceNewChild(frame);
  frame.subWindow()->show();
  frame.GetMDIFrame()->MDIActivate(&frame);
}

CDocument* CDocTemplate::OpenDocumentFile(const std::string* path) {
  std::unique_ptr<CDocument> owned = makeDocument_();
  CDocument* document = owned.get();
  document->SetDocTemplate(this);
  documents_.push_back(std::move(owned));

  CMDIChildWnd* frame = CreateNewFrame(*document);
  if (frame == nullptr) {
    CloseDocument(document);
    return nullptr;
  }
  if (path == nullptr) {
    // A new document is named like "Tavlo1" until it names itself.
    document->SetTitle(GetDocString(1) + std::to_string(++untitledCount_));
  }
  const bool ready = path == nullptr ? document->OnNewDocument() : document->OnOpenDocument(*path);
  if (!ready) {
    frame->DestroyWindow();  // takes the document with its last view
    return nullptr;
  }
  if (path != nullptr)
    document->SetPathName(*path);
  InitialUpdateFrame(*frame, *document);
  return document;
}

std::vector<CDocument*> CDocTemplate::GetDocuments() const {
  std::vector<CDocument*> list;
  for (const auto& document : documents_)
    list.push_back(document.get());
  return list;
}

void CDocTemplate::CloseDocument(CDocument* document) {
  std::erase_if(documents_, [document](const auto& owned) { return owned.get() == document; });
}
