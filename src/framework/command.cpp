#include "framework/command.h"

void CCmdUI::Enable(bool on) {
  enabled = on;
  enableChanged = true;
}

void CCmdUI::SetText(std::string_view utf8) {
  text = utf8;
}

void CCmdUI::SetCheck(int check) {
  checked = check;
  checkChanged = true;
}

bool CCmdTarget::OnCmdMsg(unsigned id, int code, CCmdUI* ui, bool probe) {
  return OnCommandMap(id, code, ui, probe);
}

bool CCmdTarget::OnCommandMap(unsigned, int, CCmdUI*, bool) {
  return false;
}

bool DoUpdate(CCmdUI& ui, CCmdTarget& target, bool disableIfNoHandler) {
  ui.enableChanged = false;
  const bool answered = target.OnCmdMsg(ui.m_nID, kUpdateCommandUi, &ui);
  if (disableIfNoHandler && !ui.enableChanged) {
    ui.Enable(target.OnCmdMsg(ui.m_nID, kCommand, nullptr, true));
  }
  return answered;
}
