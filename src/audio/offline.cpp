#include "audio/offline.h"

#include <algorithm>
#include <memory>

#include "audio/performer.h"

namespace audio {

namespace {

constexpr int kBlock = 1024;

std::size_t FramesFor(std::span<const sound::NoteEvent> notes) {
  std::int64_t endMs = 0;
  for (const sound::NoteEvent& note : notes)
    endMs = std::max<std::int64_t>(endMs, std::int64_t{note.startMs} + note.lengthMs);
  return static_cast<std::size_t>((endMs + kReleaseTailMs) * kSampleRate / 1000);
}

}  // namespace

Rendering RenderOffline(int program, std::span<const sound::NoteEvent> notes,
                        const std::string& soundFont) {
  Rendering rendering;
  const std::unique_ptr<Synth> synth = Synth::Open(soundFont, rendering.problem);
  if (!synth)
    return rendering;
  Performer performer(*synth);
  performer.Start(MakePlay(program, notes));
  const std::size_t frames = FramesFor(notes);
  rendering.left.resize(frames);
  rendering.right.resize(frames);
  for (std::size_t done = 0; done < frames; done += kBlock) {
    const int block = static_cast<int>(std::min<std::size_t>(kBlock, frames - done));
    performer.Render(rendering.left.data() + done, rendering.right.data() + done, block);
  }
  return rendering;
}

}  // namespace audio
