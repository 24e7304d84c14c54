#include "audio/performer.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace audio {

namespace {

std::int64_t MsToSamples(std::int64_t ms) {
  return ms * kSampleRate / 1000;
}

}  // namespace

PlayBatch MakePlay(int program, std::span<const sound::NoteEvent> notes) {
  PlayBatch play;
  play.program = program;
  play.count = static_cast<int>(std::min<std::size_t>(notes.size(), kMaxPlayNotes));
  std::copy_n(notes.begin(), play.count, play.notes.begin());
  return play;
}

void Performer::Start(const PlayBatch& play) {
  synth_.ReleaseAll();
  synth_.SetProgram(play.program);
  count_ = 0;
  next_ = 0;
  for (int i = 0; i < play.count; ++i) {
    const sound::NoteEvent& event = play.notes[static_cast<std::size_t>(i)];
    if (event.note < 0 || event.note > 127 || event.startMs < 0 || event.lengthMs <= 0)
      continue;
    const std::int64_t start = clock_ + MsToSamples(event.startMs);
    steps_[static_cast<std::size_t>(count_++)] = {start, event.note, true};
    steps_[static_cast<std::size_t>(count_++)] = {start + MsToSamples(event.lengthMs), event.note,
                                                  false};
  }
  // At one sample a key let go comes before one struck, so a repeated note sounds again.
  // (std::sort allocates nothing, unlike a stable sort: this may run on the audio thread.)
  std::sort(steps_.begin(), steps_.begin() + count_, [](const Step& a, const Step& b) {
    return a.at != b.at ? a.at < b.at : (!a.on && b.on);
  });
}

void Performer::ApplyDue(std::int64_t now) {
  for (; next_ < count_ && steps_[static_cast<std::size_t>(next_)].at <= now; ++next_) {
    const Step& step = steps_[static_cast<std::size_t>(next_)];
    if (step.on)
      synth_.NoteOn(step.note);
    else
      synth_.NoteOff(step.note);
  }
}

void Performer::Render(float* left, float* right, int frames) {
  int done = 0;
  while (done < frames) {
    ApplyDue(clock_);
    const std::int64_t nextAt = next_ < count_ ? steps_[static_cast<std::size_t>(next_)].at
                                               : std::numeric_limits<std::int64_t>::max();
    const int span = static_cast<int>(std::min<std::int64_t>(frames - done, nextAt - clock_));
    synth_.Render(left + done, right + done, span);
    done += span;
    clock_ += span;
  }
}

}  // namespace audio
