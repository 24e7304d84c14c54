#pragma once
// Documents and document templates. A document holds what its views show; a template makes a
// document, its frame and its view together, and owns the documents it made.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/command.h"

class CView;
class CFrameWnd;
class CMDIChildWnd;
class CDocTemplate;

class CDocument : public CCmdTarget {
 public:
  CDocument() = default;
  ~CDocument() override;

  // The document's title in code page 932, shown in the caption of every frame on it.
  void SetTitle(std::string title);
  const std::string& GetTitle() const { return title_; }
  const std::string& GetPathName() const { return pathName_; }
  // Records the file as the document's path; its file name becomes the title.
  void SetPathName(const std::string& path);

  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }

  // Has every view but `sender` update itself.
  void UpdateAllViews(CView* sender, long hint = 0, void* hintObject = nullptr);
  const std::vector<CView*>& views() const { return views_; }
  void AddView(CView* view);
  void RemoveView(CView* view);

  CDocTemplate* GetDocTemplate() const { return template_; }
  void SetDocTemplate(CDocTemplate* owner) { template_ = owner; }

  virtual bool OnNewDocument();
  // Opens the file for reading; a file that cannot be opened is reported.
  virtual bool OnOpenDocument(const std::string& path);
  // The last view went away.
  virtual void OnCloseDocument();

 private:
  std::string title_;
  std::string pathName_;
  bool modified_ = false;
  std::vector<CView*> views_;
  CDocTemplate* template_ = nullptr;
};

// Makes documents with their frames and views: one kind of document, the program's one.
class CDocTemplate {
 public:
  using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
  using FrameFactory = std::function<std::unique_ptr<CMDIChildWnd>()>;
  using ViewFactory = std::function<std::unique_ptr<CView>()>;

  // `resourceId` names the frames' menu and the template string, whose seven fields separated
  // by line feeds are: window title, document name, new-file name, filter name, extension,
  // registry type id, registry type name.
  CDocTemplate(unsigned resourceId, DocumentFactory document, FrameFactory frame, ViewFactory view);
  virtual ~CDocTemplate();
  CDocTemplate(const CDocTemplate&) = delete;
  CDocTemplate& operator=(const CDocTemplate&) = delete;

  unsigned resourceId() const { return resourceId_; }
  // Field `index` (0 to 6) of the template string.
  std::string GetDocString(int index) const;

  // A new document in a new frame (no path), or the named file in one. Null when that fails;
  // the frame and document made for it are destroyed again.
  CDocument* OpenDocumentFile(const std::string* path);
  // A further frame onto an existing document.
  CMDIChildWnd* CreateNewFrame(CDocument& document);
  void InitialUpdateFrame(CMDIChildWnd& frame, CDocument& document);

  std::vector<CDocument*> GetDocuments() const;
  // The document's last view has gone: the document goes too.
  void CloseDocument(CDocument* document);

 private:
  unsigned resourceId_;
  DocumentFactory makeDocument_;
  FrameFactory makeFrame_;
  ViewFactory makeView_;
  std::vector<std::unique_ptr<CDocument>> documents_;
  int untitledCount_ = 0;
};

// The multiple-document template: many documents, each in frames inside the main frame.
class CMultiDocTemplate : public CDocTemplate {
 public:
  using CDocTemplate::CDocTemplate;
};
