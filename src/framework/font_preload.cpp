// Reading the system's font configuration (fontconfig's XML files and its caches) is the largest
// single step of a start, and it needs nothing the program does before its first font. So it runs
// on a thread of its own while the program connects to the display; Qt's font database, which
// asks fontconfig for the same configuration, then finds it read.
#include <fontconfig/fontconfig.h>
#include <malloc.h>

#include <clocale>
#include <cstdlib>
#include <initializer_list>
#include <system_error>
#include <thread>

#include "framework/app.h"

namespace {

class FontConfigurationPreload {
 public:
  FontConfigurationPreload() = default;
  FontConfigurationPreload(const FontConfigurationPreload&) = delete;
  FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;
  // Never left running: a program that ends before its first font still waits for the thread.
  ~FontConfigurationPreload() { Wait(); }

  void Start();
  void Wait() {
    if (thread_.joinable())
      thread_.join();
  }

 private:
  std::thread thread_;
  bool started_ = false;
};

// The thread reads numbers, character classes and messages in a locale of its own: the one the
// environment names, which QApplication is about to make the program's while the thread runs.
// Setting the program's locale then changes nothing under it.
void ReadFontConfiguration(locale_t locale) {
  uselocale(locale);
  FcInit();
  uselocale(LC_GLOBAL_LOCALE);
  freelocale(locale);
  // Reading leaves most of what the thread's own heap took free, and nothing else reuses it.
  malloc_trim(0);
}

void FontConfigurationPreload::Start() {
  if (started_)
    return;
  started_ = true;
  // Connecting to the display takes the launcher's start-up id (X) or activation token
  // (Wayland) out of the environment, which fontconfig reads from while it loads; then Qt reads
  // the configuration itself, after.
  for (const char* launcherVariable : {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"}) {
    if (std::getenv(launcherVariable) != nullptr)
      return;
  }
  const locale_t locale = newlocale(LC_ALL_MASK, "", nullptr);
  if (locale == nullptr)
    return;
  try {
    thread_ = std::thread(ReadFontConfiguration, locale);
  } catch (const std::system_error&) {
    // No thread to spare: Qt reads the configuration at the first font, as it would anyway.
    freelocale(locale);
  }
}

FontConfigurationPreload& Preload() {
  static FontConfigurationPreload preload;
  return preload;
}

}  // namespace

void PreloadFontConfiguration() {
  Preload().Start();
}

void WaitForFontConfiguration() {
  Preload().Wait();
}
