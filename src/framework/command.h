#pragma once
// Command targets and command maps. A command (a menu item, an accelerator, a bar button) or a
// control notification carries an id and a notification code; targets offer it along a routing
// chain, and the first target whose command map has an entry for it handles it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "framework/ids.h"

// The state of one menu item or bar control being updated. Handlers call Enable and SetCheck;
// the framework then applies what they set.
class CCmdUI {
 public:
  explicit CCmdUI(unsigned id) : m_nID(id) {}
  virtual ~CCmdUI() = default;
  CCmdUI(const CCmdUI&) = delete;
  CCmdUI& operator=(const CCmdUI&) = delete;

  virtual void Enable(bool on = true);
  virtual void SetCheck(int check = 1);
  // A menu item's text (UTF-8), for items that name what they stand for; an empty text hides
  // the item. Bar controls keep their own text.
  virtual void SetText(std::string_view utf8);

  unsigned m_nID;
  bool enabled = true;
  int checked = 0;
  bool enableChanged = false;  // a handler called Enable
  bool checkChanged = false;   // a handler called SetCheck
  std::string text;            // what SetText gave
};

class CCmdTarget;

// One entry of a command map: an id or id range, a notification code and a member handler.
template <class T>
struct CommandEntry {
  unsigned first;
  unsigned last;
  int code;
  std::variant<void (T::*)(), void (T::*)(unsigned), void (T::*)(CCmdUI*)> handler;
};

// Shorthands that keep command maps readable as tables.
template <class T>
constexpr CommandEntry<T> OnCommand(unsigned id, void (T::*handler)()) {
  return {id, id, kCommand, handler};
}
template <class T>
constexpr CommandEntry<T> OnCommandRange(unsigned first, unsigned last,
                                         void (T::*handler)(unsigned)) {
  return {first, last, kCommand, handler};
}
template <class T>
constexpr CommandEntry<T> OnUpdate(unsigned id, void (T::*handler)(CCmdUI*)) {
  return {id, id, kUpdateCommandUi, handler};
}
template <class T>
constexpr CommandEntry<T> OnUpdateRange(unsigned first, unsigned last,
                                        void (T::*handler)(CCmdUI*)) {
  return {first, last, kUpdateCommandUi, handler};
}
template <class T>
constexpr CommandEntry<T> OnNotify(unsigned id, int code, void (T::*handler)()) {
  return {id, id, code, handler};
}

class CCmdTarget {
 public:
  CCmdTarget() = default;
  virtual ~CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;

  // Offers a command or notification to this target and the targets it routes to. With `ui` set
  // and code kUpdateCommandUi it runs an update handler. With `probe` true nothing runs: the
  // answer says whether some handler would take it. Returns true when a handler took it.
  // The default routes to this target's own command maps only.
  virtual bool OnCmdMsg(unsigned id, int code, CCmdUI* ui, bool probe = false);

  // This target's own command maps, the derived class's first: each override dispatches its own
  // table and then asks its base class.
  virtual bool OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe);

 protected:
  // Looks the message up in one command map and runs the handler it names.
  template <class T>
  static bool Dispatch(T& target, std::span<const CommandEntry<T>> map, unsigned id, int code,
                       CCmdUI* ui, bool probe) {
    for (const CommandEntry<T>& entry : map) {
      if (entry.code != code || id < entry.first || id > entry.last)
        continue;
      if (probe)
        return true;
      if (auto plain = std::get_if<void (T::*)()>(&entry.handler)) {
        (target.**plain)();
      } else if (auto ranged = std::get_if<void (T::*)(unsigned)>(&entry.handler)) {
        (target.**ranged)(id);
      } else if (auto update = std::get_if<void (T::*)(CCmdUI*)>(&entry.handler)) {
        if (ui == nullptr)
          return false;
        (target.**update)(ui);
      }
      return true;
    }
    return false;
  }
};

// Runs the update of one item along `target`'s routing. When no update handler set the enabled
// state and `disableIfNoHandler` is true, the item is enabled exactly when some command handler
// would take it. Returns true when an update handler answered.
bool DoUpdate(CCmdUI& ui, CCmdTarget& target, bool disableIfNoHandler);
