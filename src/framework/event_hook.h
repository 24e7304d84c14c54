#pragma once
// Lets a framework object see the events of a widget it does not subclass.
#include <QEvent>
#include <QObject>
#include <functional>

class EventHook : public QObject {
 public:
  // Installs itself on `watched` and is deleted with it. `handler` answers true to consume.
  EventHook(QObject* watched, std::function<bool(QEvent*)> handler)
      : QObject(watched), handler_(std::move(handler)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return watched == parent() && handler_(event);
  }

 private:
  std::function<bool(QEvent*)> handler_;
};
