#include "framework/printing.h"

#include <string>

#include "base/module_file.h"
#include "framework/app.h"
#include "framework/ids.h"

namespace printing {
namespace {

PrintSupport* LoadModule() {
  std::string error;
  void* const module =
      modules::OpenModule(TAVLO_PRINT_MODULE_NAME, TAVLO_PRINT_MODULE_BUILT, error);
  auto entry =
      reinterpret_cast<PrintSupportEntry>(modules::EntryPoint(module, kPrintSupportEntry, error));
  return entry != nullptr ? entry() : nullptr;
}

}  // namespace

PrintSupport* LoadPrintSupport() {
  static PrintSupport* const support = LoadModule();
  // A print command that can do nothing says so, each time it is chosen.
  if (support == nullptr)
    AfxMessageBox(AFX_IDP_NO_PRINT_MODULE, MB_ICONEXCLAMATION);
  return support;
}

}  // namespace printing
