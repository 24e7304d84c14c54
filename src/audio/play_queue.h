#pragma once
// Hands plays from the thread that gives the play commands to the audio thread: one writer, one
// reader, a fixed ring of slots, no lock and no allocation, so the audio thread never waits.
#include <array>
#include <atomic>
#include <cstddef>

#include "audio/performer.h"

namespace audio {

class PlayQueue {
 public:
  // Writer side. False when the reader has not yet taken every slot's play.
  bool Push(const PlayBatch& play) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) == kSlots)
      return false;
    slots_[head % kSlots] = play;
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

  // Reader side. False when nothing is waiting.
  bool Pop(PlayBatch& play) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire))
      return false;
    play = slots_[tail % kSlots];
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

 private:
  static constexpr std::size_t kSlots = 8;
  std::array<PlayBatch, kSlots> slots_{};
  std::atomic<std::size_t> head_{0};  // plays written
  std::atomic<std::size_t> tail_{0};  // plays taken
};

}  // namespace audio
