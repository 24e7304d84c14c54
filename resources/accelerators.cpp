// Accelerator table 128, used by the main frame and by every chord window.
#include <Qt>

#include "framework/ids.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"

namespace tavlo_resources {
namespace {

constexpr unsigned kAlt = Accelerator::kAlt;

// A key with modifiers.
constexpr Accelerator Key(int key, unsigned modifiers, unsigned command) {
  return Accelerator{.key = key, .character = 0, .modifiers = modifiers, .command = command};
}

// A character typed with Alt, whatever key produces it.
constexpr Accelerator AltCharacter(char16_t character, unsigned command) {
  return Accelerator{.key = 0, .character = character, .modifiers = kAlt, .command = command};
}

constexpr Accelerator kMain[] = {
    // Roots: Alt+1 to Alt+9 and Alt+0 by key, "-" and "^" by the character typed, since their
    // keys differ between keyboard layouts.
    Key(Qt::Key_1, kAlt, ids::kFirstRoot + 0),
    Key(Qt::Key_2, kAlt, ids::kFirstRoot + 1),
    Key(Qt::Key_3, kAlt, ids::kFirstRoot + 2),
    Key(Qt::Key_4, kAlt, ids::kFirstRoot + 3),
    Key(Qt::Key_5, kAlt, ids::kFirstRoot + 4),
    Key(Qt::Key_6, kAlt, ids::kFirstRoot + 5),
    Key(Qt::Key_7, kAlt, ids::kFirstRoot + 6),
    Key(Qt::Key_8, kAlt, ids::kFirstRoot + 7),
    Key(Qt::Key_9, kAlt, ids::kFirstRoot + 8),
    Key(Qt::Key_0, kAlt, ids::kFirstRoot + 9),
    AltCharacter(u'-', ids::kFirstRoot + 10),
    AltCharacter(u'^', ids::kFirstRoot + 11),
    // Bars and point modes.
    Key(Qt::Key_C, kAlt, ids::kToggleChordBar),
    Key(Qt::Key_K, kAlt, ids::kToggleKeyboardBar),
    Key(Qt::Key_N, kAlt, ids::kToggleNoteBar),
    Key(Qt::Key_Q, kAlt, ids::kFirstPointMode + 0),
    Key(Qt::Key_W, kAlt, ids::kFirstPointMode + 1),
    Key(Qt::Key_E, kAlt, ids::kFirstPointMode + 2),
    // Sound: F5 strums, Shift+F5 sounds the chord at once.
    Key(Qt::Key_F5, Accelerator::kNone, ids::kPlayStrum),
    Key(Qt::Key_F5, Accelerator::kShift, ids::kPlayBlock),
    // Chord shapes: the next and the previous one, and back to the plain marks.
    Key(Qt::Key_Right, kAlt, ids::kNextShape),
    Key(Qt::Key_Left, kAlt, ids::kPreviousShape),
    Key(Qt::Key_Escape, Accelerator::kNone, ids::kEndShapes),
    // Framework commands.
    Key(Qt::Key_N, Accelerator::kCtrl, ID_FILE_NEW),
    Key(Qt::Key_W, Accelerator::kCtrl, ID_WINDOW_TILE_HORZ),
    Key(Qt::Key_F6, Accelerator::kNone, ID_NEXT_PANE),
    Key(Qt::Key_F6, Accelerator::kShift, ID_PREV_PANE),
};

constexpr AcceleratorTable kTables[] = {
    {ids::kMainFrame, kMain},
};

}  // namespace

std::span<const AcceleratorTable> AcceleratorTables() {
  return kTables;
}

}  // namespace tavlo_resources
